#pragma once
// What every registration screen with rows shares (invoices, credit notes,
// takings): the nine rows of account, taxable amount, VAT code and VAT
// amount under their headings, "&Registra" and "&Annulla", and the rows'
// field exits, which call the registration core.
#include <QWidget>

#include <array>

#include "registrations/registrazioni.h"
#include "registrations/revisione.h"

class QGridLayout;
class QLabel;
class QPushButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class FinestraRighe : public QWidget {
    Q_OBJECT
public:
    std::array<QLabel*, 4> colonne{};   // the account's heading, "Imponibile", "Codice iva", "Importo iva"
    std::array<controlli::CampoTesto*, 9> controp{};
    std::array<controlli::CampoNumerico*, 9> imponibile{};
    std::array<controlli::CampoTesto*, 9> codiva{};
    std::array<controlli::CampoNumerico*, 9> importoiva{};
    QPushButton *Command1, *Command4;

protected:
    // The window of `genere`, framed unless `incorporata` (inside a revision
    // dialog).
    FinestraRighe(registrazioni::Genere genere, QWidget* parent, bool incorporata);
    // The rows and the two commands, made after the window's own header
    // fields (the order the window's focus starts in). In lire the taxable
    // amount takes `cifreimponibile` digits and the VAT eleven; in euro both
    // six and two decimals.
    void crearighe(int cifreimponibile);

    const registrazioni::Tipo& tipo_;

    // A euro or lire amount field as the rows have them.
    controlli::CampoNumerico* importo(const QString& nome, int cifrelire);
    // The rows under their headings, laid out; their fields in tab order.
    QGridLayout* grigliarighe();
    void ordinerighe(QList<QWidget*>& ordine) const;
    // The rows' texts and values as the core takes them.
    void leggirighe(registrazioni::Immissione& r) const;
    // The focus on a row's field; false for a field that is not a row's.
    bool fuocoriga(registrazioni::Fuoco campo, int riga);
    void svuotarighe();
    // Rows filled from a stored registration as stored, no field exit, no
    // VAT: each row's VAT stands at the rate it was registered at (a row
    // without one, at its code's rate now), so a rate changed since then is
    // refused by "&Registra" until the code is entered again.
    void caricarighe(const std::array<RigaRevisione, 9>& righe);
    // Entering or leaving a row's account or code; false for another field.
    bool eventoriga(QObject* o, bool entrata);

    // Each row's code's rate as its VAT was computed (leaving the code, the
    // gross split); none while not computed.
    std::array<std::optional<double>, 9> aliquote_{};

private:
    void controp_LostFocus(int i);
    void codiva_LostFocus(int i);
};
