#include "platform/controls/campotesto.h"

#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include "platform/controls/tasti.h"

namespace controlli {

QString mascheraqt(const QString& maschera) {
    if (maschera.isEmpty()) return {};
    static const QString speciali = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    QString out;
    for (QChar c : maschera) {
        if (c == '%') {
            out += '0';
        } else {
            if (speciali.contains(c)) out += '\\';
            out += c;
        }
    }
    return out + QStringLiteral(";_");
}

CampoTesto::CampoTesto(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &CampoTesto::cambiato);
}

void CampoTesto::impostamaschera(const QString& maschera) {
    maschera_ = maschera;
    setInputMask(mascheraqt(maschera));
}

QString CampoTesto::testo() const { return maschera_.isEmpty() ? text() : displayText(); }

void CampoTesto::impostatesto(const QString& t) { setText(t); }

void CampoTesto::impostasolonumeri(bool solonumeri) {
    setValidator(solonumeri ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this)
                            : nullptr);
}

int CampoTesto::carattere(const QKeyEvent* e) const {
    const QString t = e->text();
    return t.size() == 1 ? t[0].unicode() : 0;
}

void CampoTesto::keyPressEvent(QKeyEvent* e) {
    gestiscitasto(
        e, carattere(e), [this](int& c, int m) { emit tastogiu(c, m); }, [this](int& c) { emit tastopremuto(c); },
        [this](QKeyEvent* k) { QLineEdit::keyPressEvent(k); });
}

void CampoTesto::mousePressEvent(QMouseEvent* e) {
    emit mousegiu(codicepulsante(e->button()), statomaiuscole(e->modifiers()), e->position().toPoint());
    QLineEdit::mousePressEvent(e);
    // A click beyond what was typed in a masked field would leave the cursor
    // after the last place, where typing does nothing: it goes to the first
    // empty place instead (the start of an empty field).
    if (!maschera_.isEmpty() && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier)) {
        const qsizetype vuoto = displayText().indexOf(QLatin1Char('_'));
        if (vuoto >= 0 && cursorPosition() > vuoto) setCursorPosition(int(vuoto));
    }
}

}  // namespace controlli
