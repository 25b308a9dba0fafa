#pragma once
// "Scheda fornitore": one supplier's data, deadlines, documents and notes,
// read-only.
#include <QString>
#include <QStringList>
#include <QWidget>

#include "accounts/schedaparte.h"
#include "archives/tracciati.h"

class QLabel;
class QListWidget;
class QRadioButton;
class QTabWidget;
namespace controlli {
class CampoRicco;
class CampoTesto;
}  // namespace controlli

// A deadline of the card: number, invoice date, amount, due date, payment
// date (10 blanks when none) and, after four blanks, the kind.
QString rigascadenzafornitore(const recscadenzafornitore& s, bool ineuro);
// The deadlines of supplier `codice` in "sf" (opened and closed here) in
// due-date order, as the filter asks. A failing read ends the list.
ScadenzeScheda scadenzefornitore(const QString& codice, FiltroScadenze filtro, bool ineuro);

// The three lines of a document of the card: the order and goods-in note
// numbers, their dates, the separator.
QStringList righedocumentofornitore(const recdocumento& d);
// Every document of supplier `codice` in "xx" (opened and closed here), in
// the order of the party key, each line with the record key a double click
// on it opens. A failing read ends the list.
QList<RigaDocumentoScheda> documentifornitore(const QString& codice);

class visforn : public QWidget {
    Q_OBJECT
public:
    explicit visforn(QWidget* parent = nullptr);

    QLabel* Label26;
    controlli::CampoTesto* text1;
    QTabWidget* SSTab1;
    QLabel *Label1, *Label2, *Label5, *Label7, *Label8, *Label9, *Label13, *Label17, *Label25, *Label27, *Label29;
    QRadioButton *Option1, *Option2, *Option3;
    QLabel* Label14;
    QListWidget* List2;
    QLabel* Label83;
    QLabel* Label16;
    QListWidget* List1;
    controlli::CampoRicco* RichTextBox1;

    // The supplier shown: its code, and the key of its first document.
    QString codice;
    QString primodocumento;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void text1_KeyDown(int& codice, int maiuscole);
    void text1_KeyPress(int& carattere);
    void caricafornitore();
    void elencascadenze(FiltroScadenze filtro);
    void List1_DblClick();

private:
    // The name in `text1` as a supplier's, read into `bufpcr`; else a beep
    // and the focus back in the field.
    bool cercafornitore(QString& trovato);
};
