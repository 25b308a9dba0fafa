#include "platform/controls/misure.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>


namespace controlli {

namespace {

// What a line edit leaves on each side of its text inside its contents.
constexpr int marginetesto = 2;

// `n` capitals, as the names and descriptions are typed.
QString maiuscole(int n) {
    static const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString s;
    while (s.size() < n) s += alfabeto;
    return s.left(n);
}

}  // namespace

int areatesto(const QLineEdit* campo) {
    // As the line edit draws: its contents from the style, less its text
    // margins, less its own margin on each side.
    QStyleOptionFrame opzione;
    opzione.initFrom(campo);
    opzione.rect = campo->contentsRect();
    opzione.lineWidth =
        campo->hasFrame() ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, campo) : 0;
    opzione.midLineWidth = 0;
    opzione.state |= QStyle::State_Sunken;
    QRect r = campo->style()->subElementRect(QStyle::SE_LineEditContents, &opzione, campo);
    r = r.marginsRemoved(campo->textMargins());
    return r.width() - 2 * marginetesto;
}

int larghezzaper(const QLineEdit* campo, const QString& testo) {
    // The text scrolls once it and the cursor's column pass the area.
    const int testoeCursore = campo->fontMetrics().horizontalAdvance(testo) + 2;
    return campo->width() - areatesto(campo) + testoeCursore;
}

QString testopiulungo(const QLineEdit* campo) {
    if (const auto* proprio = dynamic_cast<const TestoPiuLungoProprio*>(campo)) return proprio->piulungo();
    if (!campo->inputMask().isEmpty()) {
        // Every place of the mask at its widest: a digit.
        QString s = campo->displayText();
        for (QChar& c : s)
            if (c == QLatin1Char('_') || c.isDigit()) c = QLatin1Char('9');
        return s;
    }
    if (campo->maxLength() >= 32767) return {};
    if (const auto* v = qobject_cast<const QRegularExpressionValidator*>(campo->validator());
        v && v->regularExpression().pattern() == QLatin1String("[0-9]*"))
        return QString(campo->maxLength(), QLatin1Char('9'));
    return maiuscole(campo->maxLength());
}

int larghezzapiena(const QLineEdit* campo, int larghezza) {
    const QString testo = testopiulungo(campo);
    return testo.isEmpty() ? larghezza : std::max(larghezza, larghezzaper(campo, testo));
}

void larghezzafissa(QLineEdit* campo, int twips) { campo->setFixedWidth(larghezzapiena(campo, twips / 15)); }

}  // namespace controlli
