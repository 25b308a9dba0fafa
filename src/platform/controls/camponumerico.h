#pragma once
// The numeric field: at most `cifreintere` digits before the comma and
// `cifredecimali` after it, a minus sign only when the lower bound is
// negative, and values beyond the bounds refused as they are typed. The
// keypad's decimal key types ",".
#include <QValidator>

#include "platform/controls/campotesto.h"
#include "platform/controls/misure.h"

namespace controlli {

// How far a typed text is from a number the field takes: Acceptable, or
// Intermediate when more typing can make it one (empty, "-", "1," ...), or
// Invalid. Dots group the whole part by thousands ("1.234,50"), or are not
// there at all, or are one dot read as the decimal mark ("12.50").
QValidator::State statonumero(const QString& testo, int cifreintere, int cifredecimali, double minimo,
                              double massimo);
// The value of a field's text: comma as decimal separator, dots grouping the
// thousands, empty or "-" is 0. The one dot of a text without a comma that
// cannot group thousands ("1.5", "12.50", "1.") is the decimal mark.
double valoretesto(const QString& testo);
// The value as the field shows it: fixed decimals, comma, no grouping.
QString testovalore(double valore, int cifredecimali);

class CampoNumerico;

// A right-aligned number field of `intere` whole and `decimali` decimal
// digits, holding no more than those digits can write (and as much below 0
// with `negativi`).
CampoNumerico* numero(QWidget* padre, const QString& nome, int intere, int decimali, bool negativi = false);
// The digits and bounds of such a field, given again.
void cifre(CampoNumerico* c, int intere, int decimali, bool negativi = false);

class CampoNumerico : public CampoTesto, public TestoPiuLungoProprio {
    Q_OBJECT
public:
    explicit CampoNumerico(QWidget* parent = nullptr);

    void impostacifre(int cifreintere, int cifredecimali);
    void impostalimiti(double minimo, double massimo);
    int cifreintere() const { return intere_; }
    int cifredecimali() const { return decimali_; }
    double minimo() const { return minimo_; }
    double massimo() const { return massimo_; }

    double valore() const { return valoretesto(text()); }
    void impostavalore(double v) { setText(testovalore(v, decimali_)); }
    // The text holds a point read neither as a thousands separator nor as the
    // decimal mark ("1.5" where no decimals go, "1.234.5"), or a comma where
    // no decimals go ("1,5"): the field refuses to be left with it, with a
    // beep.
    bool puntononletto() const;
    // The text cannot be stored as the field shows it: a point or a comma
    // not read, or more digits than the field holds, or a value beyond its
    // bounds. A command that stores refuses it.
    bool testorifiutato() const;

    // A number that the field cannot hold: more whole or decimal digits than
    // its size, or beyond its bounds. It is typed as it is, so the field
    // never shows one value and keeps another, and the field refuses to be
    // left with it, with `testooltremisura` and the focus kept.
    bool oltremisura() const;
    // The limit the value passed, after the field's name: "Importo
    // corrispettivi: valore non ammesso, il massimo è 999.999.999,99" (or
    // the least value for a number below it) for too many digits or a value
    // beyond the bounds; "Prezzo, riga 1: valore non ammesso, al massimo 2
    // decimali" for a value within them with more decimals than the field
    // holds.
    QString testooltremisura() const;
    // Refuses a value beyond the field's size as its leave does: the focus
    // back in the field, the beep and the box. False when the value fits.
    bool rifiutaoltremisura();
    // The field's name in that message: its caption as the user reads it
    // (didascalia), the one a screen reader says. A grid whose rows are
    // labelled by their number, or a field labelled by a sign ("4°"), gives
    // its fields their names, with their row ("Prezzo, riga 1").
    void impostanome(const QString& nome, int riga = 0);
    QString nome() const;
    // The largest value the field holds, as amounts show: "999.999.999,99",
    // "99.999.999.999".
    QString testomassimo() const;

    // A point not read or a value beyond the field's size.
    bool rifiutauscita() const override { return puntononletto() || oltremisura(); }
    // The widest text its digits and bounds let it show: "-999.999,99" as
    // "-999999,99".
    QString piulungo() const override;

protected:
    int carattere(const QKeyEvent* e) const override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int intere_ = 9;
    int decimali_ = 0;
    double minimo_ = -1e15;
    double massimo_ = 1e15;
    // The focus went with the window, another one made active.
    bool finestralasciata_ = false;
};

}  // namespace controlli
