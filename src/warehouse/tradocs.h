#pragma once
// "Trasferimento documenti sospesi": the order confirmations and supplier
// orders still open in the previous year, copied whole into the working
// year's documents under new keys (their figures turned from lire to euro
// when asked), each once: a run may be repeated at any time and carries
// what the runs before it have not; the working year's committed and
// ordered quantities then follow the documents it holds.
#include <QDialog>
#include <QString>

#include <vector>

#include "platform/ui/ui.h"

class QCheckBox;
class QLabel;
class QPushButton;

// Positions of the transfer's reports.
inline constexpr qint16 posizioneconfermetradocs = 2304;  // previous "xx": open and read, confirmations
inline constexpr qint16 posizioneordinitradocs = 2313;    // the same, supplier orders
inline constexpr qint16 posizionelettureesercizio = 1077; // "ct" record "1": lock and read
inline constexpr qint16 posizionescritturaesercizio = 1085; // "ct" record "1": rewrite, and the commit

enum class EsitoTrasferimentoDocumenti {
    trasferito,      // copies, counter and marks written (perhaps no copy)
    annoassente,     // the previous year's "ct" does not open: nothing written
    fallito,         // reported; nothing written, the mark not set
    fuoriordine,     // a year before or after is out of order (ordineriporti): nothing written
    inuso,           // a lock held at another workstation past the wait: said in words, nothing written
};

// "I documenti dell'anno 2003 sono in uso in un'altra postazione: riprovare
// tra poco": a lock of the transfer on year `anno`'s archives held elsewhere
// past the wait.
QString testodocumentiinuso(const QString& anno);

// A carried document whose number the working year already held.
struct Rinumerazione {
    qint16 tipo = 0;   // 2 confirmation, 10 supplier order
    QString numero;    // its number, five digits
    QString data;      // its date, yyyymmdd
    QString nuovo;     // the number it takes, five digits
};

// Copies the open order confirmations (key 2, when `conferme`) and then the
// open supplier orders (key 10, when `ordini`) of year `annoprecedente`'s
// "xx" that no earlier run carried into this instance of the working year
// whole into the working year's "xx", each under the next value of counter
// "xx", each copy recording where it came from (origineriporto); marks each
// record carried in the previous year's "xx" (field `riservato43`,
// segnoriporto: the working year, the run's id and the copy's key), and each
// one whose copy the working year holds already (never carried twice);
// records the run in "ct" record "1" when it marked anything with it
// (nuovacorsa) and marks `documentitrasferiti` "n" there (the other fields
// as read) as run at least once, also when neither is asked. `trasferiti`
// (when given) gets how many were copied.
//
// With `converti`, each copy's prices, amounts, VAT slots and totals are
// turned from lire to euro (documentoineuro) before it is written: the
// previous year was kept in lire, this one is kept in euro.
//
// A copy whose number the working year holds in its kind's series takes the
// first number held neither there nor by any copy of the run, the kind's
// counter raised to it as an issue raises it; each such copy is added to
// `rinumerati`. The other copies keep their numbers.
//
// The locks on "xx" of "pr" and on "1" of "ct", then on "xx" of the previous
// year's "pr", are taken first and held to the end; the copies, the
// counters, the marks of both years and the committed and ordered
// quantities of the articles are one transaction over "pr", "xx", "ct", "ma"
// and the previous "xx": the quantities the opening carried become those of
// the open documents the working year holds with the copies
// (ricalcolaordini). A failed read of either walk, of a counter, of "ct", of
// "ma" or of "xx" while the quantities are summed, or a failed write, is
// reported and leaves everything as it was; a crash leaves the years before
// the run or after it. `avanzamento` hears the records of the previous "xx"
// looked at out of those its walks go through.
//
// A lock held at another workstation past the wait (a posting of documents
// of either year, or another run) ends the run with nothing written:
// `rifiuto` (when given) gets testodocumentiinuso naming the year.
//
// Refused before anything is locked while the years are out of order
// (ordineriporti): `rifiuto` (when given) gets the refusal's text; when the
// year after has run its own already, it copies and `rifiuto` gets the words
// that tell to run that year's again (testoriportodaripetere), "" otherwise.
EsitoTrasferimentoDocumenti trasferiscidocumenti(const QString& annoprecedente, bool conferme, bool ordini,
                                                 std::vector<Rinumerazione>* rinumerati = nullptr,
                                                 bool converti = false, QString* rifiuto = nullptr,
                                                 const ui::Avanzamento& avanzamento = {},
                                                 qint64* trasferiti = nullptr);

// The box's line for a renumbered copy: "Conferma ordine n. 5 del
// 05/09/2002: nuovo n. 6".
QString rigarinumerazione(const Rinumerazione& r);

class TRADOCS : public QDialog {
    Q_OBJECT
public:
    explicit TRADOCS(QWidget* parent = nullptr);

    QLabel* Label4;
    QLabel* Label6;
    QCheckBox* Check1;
    QCheckBox* Check4;
    QCheckBox* Check2;  // "Converti in Euro", unticked when the window opens
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};
