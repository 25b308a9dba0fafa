#include "platform/controls/camponumerico.h"

#include <QKeyEvent>
#include <cmath>

namespace controlli {

namespace {

// "1.234.567" and "12": dots between groups of three digits, or none.
bool gruppicorretti(const QString& intere) {
    if (!intere.contains('.')) return true;
    const QStringList gruppi = intere.split('.');
    if (gruppi[0].isEmpty() || gruppi[0].size() > 3) return false;
    for (qsizetype i = 1; i < gruppi.size(); ++i)
        if (gruppi[i].size() != 3) return false;
    return true;
}

}  // namespace

QValidator::State statonumero(const QString& testo, int cifreintere, int cifredecimali, double minimo,
                              double massimo) {
    if (!gruppicorretti(testo.section(',', 0, 0).remove('-'))) return QValidator::Invalid;
    int i = 0;
    const bool negativo = testo.startsWith('-');
    if (negativo) {
        if (minimo >= 0) return QValidator::Invalid;
        i = 1;
    }
    int intere = 0, decimali = 0;
    bool virgola = false;
    for (; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c == ',') {
            if (virgola || cifredecimali <= 0) return QValidator::Invalid;
            virgola = true;
        } else if (c == '.' && !virgola) {
            // a thousands group, checked above
        } else if (c.isDigit() && c.unicode() < 128) {
            (virgola ? decimali : intere)++;
        } else {
            return QValidator::Invalid;
        }
    }
    if (intere > cifreintere || decimali > cifredecimali) return QValidator::Invalid;
    if (intere + decimali == 0) return QValidator::Intermediate;
    const double v = valoretesto(testo);
    // More digits only move a value away from zero: beyond a bound on the far
    // side of zero it can never come back; short of a bound on this side it can.
    if (v > massimo) return massimo >= 0 ? QValidator::Invalid : QValidator::Intermediate;
    if (v < minimo) return minimo <= 0 ? QValidator::Invalid : QValidator::Intermediate;
    return QValidator::Acceptable;
}

double valoretesto(const QString& testo) {
    bool ok = false;
    const double v = QString(testo).remove('.').replace(',', '.').toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString testovalore(double valore, int cifredecimali) {
    QString t = QString::number(valore, 'f', std::max(0, cifredecimali));
    if (t.startsWith('-') && valoretesto(t) == 0) t.remove(0, 1);  // no "-0,00"
    return t.replace('.', ',');
}

namespace {
class ValidatoreNumero : public QValidator {
public:
    ValidatoreNumero(const CampoNumerico* campo, const double* minimo, const double* massimo)
        : QValidator(const_cast<CampoNumerico*>(campo)), campo_(campo), minimo_(minimo), massimo_(massimo) {}
    State validate(QString& testo, int& posizione) const override {
        const State s = statonumero(testo, campo_->cifreintere(), campo_->cifredecimali(), *minimo_, *massimo_);
        if (s != Invalid || !testo.contains('.')) return s;
        // A digit typed into or taken out of a grouped amount ("1.234,50")
        // breaks its groups: the dots go and the digits stay.
        QString senza = testo;
        senza.remove('.');
        const State t = statonumero(senza, campo_->cifreintere(), campo_->cifredecimali(), *minimo_, *massimo_);
        if (t == Invalid) return t;
        posizione -= int(testo.left(posizione).count('.'));
        testo = senza;
        return t;
    }

private:
    const CampoNumerico* campo_;
    const double* minimo_;
    const double* massimo_;
};
}  // namespace

CampoNumerico::CampoNumerico(QWidget* parent) : CampoTesto(parent) {
    setValidator(new ValidatoreNumero(this, &minimo_, &massimo_));
    setAlignment(Qt::AlignRight);
}

void CampoNumerico::impostacifre(int cifreintere, int cifredecimali) {
    intere_ = std::max(1, cifreintere);
    decimali_ = std::max(0, cifredecimali);
}

void CampoNumerico::impostalimiti(double minimo, double massimo) {
    minimo_ = minimo;
    massimo_ = massimo;
}

int CampoNumerico::carattere(const QKeyEvent* e) const {
    if ((e->modifiers() & Qt::KeypadModifier) && (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma))
        return ',';
    return CampoTesto::carattere(e);
}

}  // namespace controlli
