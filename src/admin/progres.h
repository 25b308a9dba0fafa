#pragma once
// "Progressivi contabili": the numbering counters of the current company and
// year, shown read-only until "&Variazione", written back on "OK"; and the
// last months of the VAT registers printed in final form.
#include <QWidget>

#include <array>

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

class Progres : public QWidget {
    Q_OBJECT
public:
    explicit Progres(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    std::array<controlli::CampoNumerico*, 7> campi_{};
    QLabel* ria;
    QLabel* riv;
    QPushButton* Command1;
    QPushButton* Command2;
};
