#pragma once
// The room a field needs for what it takes. Widths drawn in twips were drawn
// for a narrower font than the one the windows show: a field is as wide as
// its widest value in its own font, and never narrower than drawn.
#include <QString>

class QLineEdit;

namespace controlli {

// A field that says its widest text itself (testopiulungo): the number
// field, whose sign, digits and decimals only it knows. The measures never
// name its class.
class TestoPiuLungoProprio {
public:
    virtual QString piulungo() const = 0;

protected:
    ~TestoPiuLungoProprio() = default;
};

// The width, in pixels, of the part of the field where its text is drawn.
int areatesto(const QLineEdit* campo);
// The width the field needs to show `testo` whole, without scrolling it.
int larghezzaper(const QLineEdit* campo, const QString& testo);
// The widest text the field takes: a number field's sign, digits and
// decimals; a masked field's blank form; a digits-only field's digits; a
// text field's length in capitals. Empty for a text of any length.
QString testopiulungo(const QLineEdit* campo);
// The width that shows the field's widest text, at least `larghezza`.
int larghezzapiena(const QLineEdit* campo, int larghezza = 0);

// Fixes the field's width at `twips`, or wider when its widest text needs it.
void larghezzafissa(QLineEdit* campo, int twips);

}  // namespace controlli
