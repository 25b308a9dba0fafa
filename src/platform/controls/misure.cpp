#include "platform/controls/misure.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

#include "platform/controls/camponumerico.h"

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

// The digits a number field shows for its widest value: no more than its
// bounds let it reach.
int cifrepiene(const CampoNumerico* c, double limite) {
    const double l = std::floor(std::abs(limite));
    if (l >= 1e15) return c->cifreintere();
    return std::min(c->cifreintere(), std::max(1, int(QString::number(l, 'f', 0).size())));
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
    if (const auto* n = qobject_cast<const CampoNumerico*>(campo)) {
        const bool negativi = n->minimo() < 0;
        const int intere = std::max(cifrepiene(n, n->massimo()), negativi ? cifrepiene(n, n->minimo()) : 0);
        QString s = QString(intere, QLatin1Char('9'));
        if (n->cifredecimali() > 0) s += QLatin1Char(',') + QString(n->cifredecimali(), QLatin1Char('9'));
        return negativi ? QLatin1Char('-') + s : s;
    }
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
