#include "platform/controls/camponumerico.h"
#include "platform/controls/didascalie.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace controlli {

namespace {

// The whole part of a typed text, without its sign: what the dots group.
QString parteintera(const QString& testo) { return testo.section(',', 0, 0).remove('-'); }

// "1.234.567" and "12": dots between groups of three digits, or none.
bool gruppicorretti(const QString& intere) {
    if (!intere.contains('.')) return true;
    const QStringList gruppi = intere.split('.');
    if (gruppi[0].isEmpty() || gruppi[0].size() > 3) return false;
    for (qsizetype i = 1; i < gruppi.size(); ++i)
        if (gruppi[i].size() != 3) return false;
    return true;
}

// "1.", "1.23", "1.234.5": groups that more digits typed can still make
// whole.
bool gruppiincompleti(const QString& intere) {
    const QStringList gruppi = intere.split('.');
    if (gruppi.size() < 2 || gruppi[0].isEmpty() || gruppi[0].size() > 3) return false;
    for (qsizetype i = 1; i + 1 < gruppi.size(); ++i)
        if (gruppi[i].size() != 3) return false;
    return gruppi.back().size() < 3;
}

// The one dot of a text without a comma, where it cannot group thousands
// ("1.5", "12.50", "1."), is the decimal mark: the keyboard's point typed for
// a comma.
bool puntodecimale(const QString& testo) {
    return !testo.contains(',') && testo.count('.') == 1 && !gruppicorretti(QString(testo).remove('-'));
}

// The digits, sign and comma of a text whose dots, if any, group thousands.
QValidator::State statocifre(const QString& testo, int cifreintere, int cifredecimali, double minimo,
                             double massimo) {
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
            // a thousands group, checked by the caller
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

// A text that is a number in a field of any size: only its digits or its
// value are too many for this one. Signs and commas follow the field: a
// minus only where numbers below 0 go.
bool numeroinognimisura(const QString& testo, int cifredecimali, double minimo);

// A value as amounts show: dots between thousands, a comma before the
// decimals.
QString raggruppa(const QString& numero) {
    QString segno, t = numero;
    if (t.startsWith('-')) {
        segno = QStringLiteral("-");
        t.remove(0, 1);
    }
    const qsizetype punto = t.indexOf('.');
    QString intere = punto < 0 ? t : t.left(punto);
    const QString decimali = punto < 0 ? QString() : t.mid(punto + 1);
    for (qsizetype i = intere.size() - 3; i > 0; i -= 3) intere.insert(i, '.');
    return segno + intere + (decimali.isEmpty() ? QString() : QStringLiteral(",") + decimali);
}

}  // namespace

QValidator::State statonumero(const QString& testo, int cifreintere, int cifredecimali, double minimo,
                              double massimo) {
    // A comma typed where no decimals go stays in the text, as a point does,
    // and the field refuses to be left with it: dropped, it would make 15 of
    // "1,5".
    if (cifredecimali <= 0 && testo.count(',') == 1) {
        const QString dopo = testo.section(',', 1);
        for (const QChar c : dopo)
            if (!c.isDigit() || c.unicode() >= 128) return QValidator::Invalid;
        return statonumero(testo.section(',', 0, 0), cifreintere, 0, minimo, massimo) == QValidator::Invalid
                   ? QValidator::Invalid
                   : QValidator::Intermediate;
    }
    const QString intere = parteintera(testo);
    if (gruppicorretti(intere)) return statocifre(testo, cifreintere, cifredecimali, minimo, massimo);
    QValidator::State s = QValidator::Invalid;
    if (puntodecimale(testo))
        s = statocifre(QString(testo).replace('.', ','), cifreintere, cifredecimali, minimo, massimo);
    // Not a decimal mark the field takes ("1.5" where no decimals go): the
    // dots may still be groups on their way ("1.500"), if the digits that
    // make the last group whole have room.
    if (s == QValidator::Invalid && !testo.contains(',') && gruppiincompleti(intere)) {
        const QString completo = QString(testo).remove('.') + QString(3 - intere.section('.', -1).size(), '0');
        if (statocifre(completo, cifreintere, cifredecimali, minimo, massimo) != QValidator::Invalid)
            s = QValidator::Intermediate;
    }
    return s;
}

namespace {
bool numeroinognimisura(const QString& testo, int cifredecimali, double minimo) {
    constexpr int cifre = 99;
    constexpr double oltre = std::numeric_limits<double>::max();
    return statonumero(testo, cifre, cifredecimali > 0 ? cifre : 0, minimo < 0 ? -oltre : 0, oltre) !=
           QValidator::Invalid;
}
}  // namespace

double valoretesto(const QString& testo) {
    bool ok = false;
    QString t = testo;
    if (puntodecimale(t)) t.replace('.', ',');
    const double v = t.remove('.').replace(',', '.').toDouble(&ok);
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
        State s = statonumero(testo, campo_->cifreintere(), campo_->cifredecimali(), *minimo_, *massimo_);
        // A digit typed into or taken out of an amount grouped by thousands
        // ("1.234,50") breaks its groups: the dots go and the digits stay. A
        // dot typed (a group begun, or the decimal mark) stays, or the key
        // that cannot follow it is refused.
        if (!gruppicorretti(parteintera(testo)) && raggruppato(precedente_) &&
            testo.count('.') <= precedente_.count('.')) {
            QString senza = testo;
            senza.remove('.');
            const State t = statonumero(senza, campo_->cifreintere(), campo_->cifredecimali(), *minimo_, *massimo_);
            if (t != Invalid) {
                posizione -= int(testo.left(posizione).count('.'));
                testo = senza;
            }
            s = t;
        }
        // A digit beyond the field's size, or a value beyond its bounds,
        // goes in as typed: refused at the keystroke, the rest of the typing
        // would go on and leave a tenth or ten times what was meant. The
        // field refuses the whole value when it is left.
        if (s == Invalid && numeroinognimisura(testo, campo_->cifredecimali(), *minimo_)) s = Intermediate;
        if (s != Invalid) precedente_ = testo;
        return s;
    }

private:
    static bool raggruppato(const QString& testo) {
        const QString intere = parteintera(testo);
        return intere.contains('.') && gruppicorretti(intere);
    }

    const CampoNumerico* campo_;
    const double* minimo_;
    const double* massimo_;
    // The text the field held before the change being checked.
    mutable QString precedente_;
};
}  // namespace

CampoNumerico* numero(QWidget* padre, const QString& nome, int intere, int decimali, bool negativi) {
    auto* c = new CampoNumerico(padre);
    c->setObjectName(nome);
    cifre(c, intere, decimali, negativi);
    c->setAlignment(Qt::AlignRight);
    return c;
}

void cifre(CampoNumerico* c, int intere, int decimali, bool negativi) {
    c->impostacifre(intere, decimali);
    const double massimo = std::pow(10.0, intere) - std::pow(10.0, -decimali);
    c->impostalimiti(negativi ? -massimo : 0, massimo);
}

namespace {

// The digits a number field shows for its widest value: no more than its
// bounds let it reach.
int cifrepiene(const CampoNumerico* c, double limite) {
    const double l = std::floor(std::abs(limite));
    if (l >= 1e15) return c->cifreintere();
    return std::min(c->cifreintere(), std::max(1, int(QString::number(l, 'f', 0).size())));
}

}  // namespace

QString CampoNumerico::piulungo() const {
    const bool negativi = minimo() < 0;
    const int intere = std::max(cifrepiene(this, massimo()), negativi ? cifrepiene(this, minimo()) : 0);
    QString s = QString(intere, QLatin1Char('9'));
    if (cifredecimali() > 0) s += QLatin1Char(',') + QString(cifredecimali(), QLatin1Char('9'));
    return negativi ? QLatin1Char('-') + s : s;
}

CampoNumerico::CampoNumerico(QWidget* parent) : CampoTesto(parent) {
    setValidator(new ValidatoreNumero(this, &minimo_, &massimo_));
    setAlignment(Qt::AlignRight);
}

void CampoNumerico::impostacifre(int cifreintere, int cifredecimali) {
    intere_ = std::max(1, cifreintere);
    decimali_ = std::max(0, cifredecimali);
    updateGeometry();
}

void CampoNumerico::impostalimiti(double minimo, double massimo) {
    minimo_ = minimo;
    massimo_ = massimo;
    updateGeometry();
}

int CampoNumerico::carattere(const QKeyEvent* e) const {
    if ((e->modifiers() & Qt::KeypadModifier) && (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma))
        return ',';
    return CampoTesto::carattere(e);
}

bool CampoNumerico::puntononletto() const {
    // Neither the bounds nor the number of digits have a say here: only how
    // the dots and the comma read.
    constexpr int cifre = 99;
    return (text().contains('.') || text().contains(',')) &&
           statonumero(text(), cifre, decimali_ > 0 ? cifre : 0, std::min(minimo_, 0.0),
                       std::numeric_limits<double>::max()) != QValidator::Acceptable;
}

bool CampoNumerico::testorifiutato() const {
    return puntononletto() || oltremisura() ||
           statonumero(text(), intere_, decimali_, std::min(minimo_, 0.0), std::numeric_limits<double>::max()) ==
               QValidator::Invalid;
}

bool CampoNumerico::oltremisura() const {
    return !puntononletto() && statonumero(text(), intere_, decimali_, minimo_, massimo_) == QValidator::Invalid &&
           numeroinognimisura(text(), decimali_, minimo_);
}

namespace {
// The largest (or, `minimo`, least) value a field of `intere` and `decimali`
// digits within `limite` holds: its digits' own limit, or the bound when
// that is nearer 0.
QString limitecampo(int intere, int decimali, double limite, bool minimo) {
    const QString cifre = QString(intere, '9') + (decimali > 0 ? QStringLiteral(".") + QString(decimali, '9') : "");
    const double dallecifre = cifre.toDouble();
    const QString testo = std::fabs(limite) < dallecifre ? QString::number(std::fabs(limite), 'f', decimali) : cifre;
    return raggruppa((minimo ? QStringLiteral("-") : QString()) + testo);
}
}  // namespace

QString CampoNumerico::testomassimo() const { return limitecampo(intere_, decimali_, massimo_, false); }

QString CampoNumerico::testooltremisura() const {
    // Too many decimals in a value whose whole digits fit and that, cut to
    // the field's decimals, stays within the bounds: what was passed is the
    // decimals, not the largest value.
    constexpr int cifre = 99;
    constexpr double oltre = std::numeric_limits<double>::max();
    const bool decimali = decimali_ > 0 &&
                          statonumero(text(), cifre, decimali_, minimo_ < 0 ? -oltre : 0, oltre) == QValidator::Invalid &&
                          statonumero(text(), intere_, cifre, minimo_, massimo_) != QValidator::Invalid;
    const bool sotto = minimo_ < 0 && valore() < 0;
    QString limite;
    if (decimali)
        limite = decimali_ == 1 ? QStringLiteral("al massimo 1 decimale")
                                : QStringLiteral("al massimo %1 decimali").arg(decimali_);
    else if (sotto)
        limite = QStringLiteral("il minimo è ") + limitecampo(intere_, decimali_, minimo_, true);
    else
        limite = QStringLiteral("il massimo è ") + testomassimo();
    const QString n = nome();
    return n.isEmpty() ? QStringLiteral("Valore non ammesso: ") + limite
                       : n + QStringLiteral(": valore non ammesso, ") + limite;
}

bool CampoNumerico::rifiutaoltremisura() {
    if (!oltremisura()) return false;
    setFocus(Qt::OtherFocusReason);
    rifiuto(testooltremisura());
    return true;
}

void CampoNumerico::impostanome(const QString& nome, int riga) { controlli::impostanome(this, nome, riga); }

QString CampoNumerico::nome() const { return didascalia(this); }

void CampoNumerico::focusInEvent(QFocusEvent* e) {
    CampoTesto::focusInEvent(e);
    // The focus the program gives selects the figure, as Tab does: what is
    // typed then replaces it rather than being refused after its decimals.
    // Given while a pop-up or a box held the keyboard, it comes with the
    // window made active again, to a field that was not the one left.
    const bool ritorno = e->reason() == Qt::ActiveWindowFocusReason && finestralasciata_;
    finestralasciata_ = false;
    if (e->reason() == Qt::OtherFocusReason || (e->reason() == Qt::ActiveWindowFocusReason && !ritorno))
        selectAll();
}

void CampoNumerico::focusOutEvent(QFocusEvent* e) {
    // A check of the window that took the focus back has already refused.
    if (!hasFocus()) finestralasciata_ = e->reason() == Qt::ActiveWindowFocusReason;
    const bool lasciato = focuslasciato(e, this) && !hasFocus();
    const bool rifiuta = lasciato && puntononletto();
    // Nothing is stored on the way to the cancel button: no box for it.
    const QWidget* verso = QApplication::focusWidget();
    const bool troppo = lasciato && !rifiuta && oltremisura() && !(verso && verso->property("annulla").toBool());
    CampoTesto::focusOutEvent(e);
    if (!troppo && !rifiuta) return;
    riprendifocus(this);
    if (troppo) {
        rifiuto(testooltremisura());
        return;
    }
    ui::beep();
}

}  // namespace controlli
