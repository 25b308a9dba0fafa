#pragma once
// "Progressivi contabili": the numbering counters of the current company and
// year, shown read-only until "&Variazione"; "OK" stores the counters the
// user changed and closes. The last months of the VAT registers printed in
// final form.
#include <QWidget>

#include <array>
#include <map>

class QLabel;
class QPushButton;
namespace controlli {
class CampoNumerico;
}

// A counter field's value as the counter stores it: the nearest whole
// number, halves to the even one, within the 32-bit range.
qint32 valoreprogressivo(double valore);

// The month a register counter's text names ("01" ... "12"), "" otherwise.
QString mesestampato(const QString& testo);

// What a store of counters came to.
enum class EsitoContatori { registrati, cambiati, errore };

// Stores counters of "pr" (open in `hpr`), name to value, each over the
// value the caller read (`letti`, by name), under their locks and in one
// transaction: all or none. A counter that moved elsewhere since it was read
// is never put back: nothing is stored (`cambiati`). A failure is reported
// (operation 5 at `posizionelettura` for a lock or a read, 4 at
// `posizionescrittura` for the write) after the locks are given back. Each
// counter keeps its stored text.
EsitoContatori registracontatori(const std::map<QString, qint32>& valori, const std::map<QString, qint32>& letti,
                                 qint16 posizionelettura, qint16 posizionescrittura);

class Progres : public QWidget {
    Q_OBJECT
public:
    explicit Progres(QWidget* parent = nullptr);

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    // The seven counters read again into their fields.
    void leggicontatori();

    std::array<controlli::CampoNumerico*, 7> campi_{};
    std::array<qint32, 7> letti_{};  // each counter as read
    QLabel* ria;
    QLabel* riv;
    QPushButton* Command1;
    QPushButton* Command2;
};
