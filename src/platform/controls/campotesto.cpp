#include "platform/controls/campotesto.h"

#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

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

int CampoTesto::primoposto() const {
    const qsizetype vuoto = displayText().indexOf(QLatin1Char('_'));
    if (vuoto >= 0) return int(vuoto);
    return int(std::max<qsizetype>(maschera_.indexOf(QLatin1Char('%')), 0));
}

void CampoTesto::keyPressEvent(QKeyEvent* e) {
    // A modifier pressed alone (Shift before "/") is not yet a key typed.
    const bool modificatore = e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control || e->key() == Qt::Key_Alt ||
                              e->key() == Qt::Key_AltGr || e->key() == Qt::Key_Meta;
    if (dopoclic_ && !modificatore) {
        dopoclic_ = false;
        const int c = carattere(e);
        const bool scrive = c >= 32 && c != 127 && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (scrive && !maschera_.isEmpty()) {
            deselect();
            setCursorPosition(primoposto());
        }
    }
    gestiscitasto(
        e, carattere(e), [this](int& c, int m) { emit tastogiu(c, m); }, [this](int& c) { emit tastopremuto(c); },
        [this](QKeyEvent* k) { QLineEdit::keyPressEvent(k); });
}

void CampoTesto::mousePressEvent(QMouseEvent* e) {
    emit mousegiu(codicepulsante(e->button()), statomaiuscole(e->modifiers()), e->position().toPoint());
    QLineEdit::mousePressEvent(e);
    // The cursor shows where typing will start; a drag may still select, and
    // the first key typed starts there all the same.
    if (!maschera_.isEmpty() && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier)) {
        setCursorPosition(primoposto());
        dopoclic_ = true;
    }
}

void CampoTesto::focusOutEvent(QFocusEvent* e) {
    dopoclic_ = false;
    QLineEdit::focusOutEvent(e);
}

}  // namespace controlli
