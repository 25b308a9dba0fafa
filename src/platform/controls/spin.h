#pragma once
// The spin control: two arrows, no text of its own (a label beside it shows
// the value). Each arrow steps the value by one within its bounds, without
// wrapping; `cambiato` follows every change of the value.
#include <QWidget>

class QToolButton;

namespace controlli {

class Spin : public QWidget {
    Q_OBJECT
public:
    explicit Spin(QWidget* parent = nullptr);

    int valore() const { return valore_; }
    void impostavalore(int v);
    void impostalimiti(int minimo, int massimo);
    int minimo() const { return minimo_; }
    int massimo() const { return massimo_; }
    // What each arrow does, as a screen reader names it ("Riga successiva",
    // "Riga precedente"): the up arrow steps up, the down arrow down.
    void impostanomi(const QString& su, const QString& giu);

signals:
    void cambiato(int valore);

private:
    int valore_ = 0;
    int minimo_ = 0;
    int massimo_ = 100;
};

}  // namespace controlli
