#pragma once
// The "Anagrafica" and "Note" tabs of a party: name, address and fiscal
// data, payment condition, discounts, price list and the notes in rich
// text. The customer registration adds its destinations tab; the supplier
// windows use the same two tabs.
#include <QTabWidget>

#include "archives/tracciati.h"
#include "platform/ui/ui.h"

class QCheckBox;
class QComboBox;
class QListWidget;
namespace controlli {
class CampoRicco;
class CampoTesto;
class PulsanteComando;
}  // namespace controlli

// A discount field's text as a number: "-05" -> -5, "+10" -> 10, "" -> 0.
qint16 valoresconto(const QString& testo);

class AnagraficaNote : public QTabWidget {
    Q_OBJECT
public:
    explicit AnagraficaNote(QWidget* parent = nullptr);

    // Reads the payment conditions of "cpag" in key order; nothing selected.
    void caricapagamenti();
    // Selects "Rimessa diretta a vista" when it is listed.
    void pagamentopredefinito();
    // Fields 1 to 9 and 14 to 21 of `r` from the controls.
    void registra(recconto& r) const;
    // Empties every text field, the discounts and the notes.
    void svuota();

    controlli::CampoTesto *text1, *text2, *text3, *text5, *text6, *text4, *TEXT7, *text9, *text13, *text14;
    controlli::CampoTesto *sconto1, *sconto2, *sconto3;
    QCheckBox* Check1;
    QListWidget* List1;
    QComboBox* Combo1;
    controlli::CampoRicco* RichTextBox1;
    controlli::PulsanteComando *CSCmdBtn1, *CSCmdBtn2, *CSCmdBtn3, *CSCmdBtn4;

signals:
    // "Ragione sociale" left with a name already in the chart.
    void nomeregistrato();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void solocifre(int& carattere);
    void List1_DblClick();
    void CSCmdBtn1_Click();

private:
    ui::Carattere carattere_;  // the font dialog's last values
};
