#pragma once
// "Trasferimento documenti sospesi": the order confirmations and supplier
// orders still open at the end of the previous year, copied whole into the
// working year's documents under new keys, once per company and year.
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

// Positions of the transfer's reports.
inline constexpr qint16 posizioneconfermetradocs = 2304;  // previous "xx": open and read, confirmations
inline constexpr qint16 posizioneordinitradocs = 2313;    // the same, supplier orders
inline constexpr qint16 posizionelettureesercizio = 1077; // "ct" record "1": lock and read
inline constexpr qint16 posizionescritturaesercizio = 1085; // "ct" record "1": rewrite, and the commit

enum class EsitoTrasferimentoDocumenti {
    trasferito,      // copies, counter and mark written
    annoassente,     // the previous year's "ct" does not open: nothing written
    giaeffettuato,   // the mark says it was done: nothing written
    fallito,         // reported; nothing written, the mark not set
};

// Copies the open order confirmations (key 2, when `conferme`) and then the
// open supplier orders (key 10, when `ordini`) of year `annoprecedente`'s
// "xx" whole into the working year's "xx", each under the next value of
// counter "xx", and marks `documentitrasferiti` "n" in "ct" record "1" (the
// other five fields as read), also when neither is asked.
//
// The locks on "xx" of "pr" and on "1" of "ct" are taken first and held to
// the end; the copies, the counter and the mark are one transaction over
// "pr", "xx" and "ct": a failed read of either walk, of the counter or of
// "ct", or a failed write, is reported and leaves everything as it was.
// The previous year's archives are only read.
EsitoTrasferimentoDocumenti trasferiscidocumenti(const QString& annoprecedente, bool conferme, bool ordini);

class TRADOCS : public QDialog {
    Q_OBJECT
public:
    explicit TRADOCS(QWidget* parent = nullptr);

    QLabel* Label4;
    QLabel* Label6;
    QCheckBox* Check1;
    QCheckBox* Check4;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};
