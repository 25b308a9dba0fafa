/*
 * Stacks two auto-repeating arrow buttons that step an integer by one. Clicks and outside calls
 * alike pass through impostavalore, which clamps the value and signals a change.
 */
#include "platform/controls/spin.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "platform/controls/didascalie.h"

namespace controlli {

Spin::Spin(QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto freccia = [&](const char* nome, Qt::ArrowType tipo, int passo) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setArrowType(tipo);
        b->setAutoRepeat(true);
        b->setFixedSize(17, 11);
        // The step is captured by value because the slot outlives this constructor.
        connect(b, &QToolButton::clicked, this, [this, passo] { impostavalore(valore_ + passo); });
        l->addWidget(b);
    };
    freccia("su", Qt::UpArrow, +1);
    freccia("giu", Qt::DownArrow, -1);
    // Comes after both buttons exist, since impostanomi finds them by object name.
    impostanomi(QStringLiteral("Valore successivo"), QStringLiteral("Valore precedente"));
}

void Spin::impostanomi(const QString& su, const QString& giu) {
    if (auto* b = findChild<QToolButton*>(QStringLiteral("su"))) impostanome(b, su);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("giu"))) impostanome(b, giu);
}

void Spin::impostavalore(int v) {
    v = std::clamp(v, minimo_, massimo_);
    // At a bound nothing is signalled: with 100 as maximum, 100 + 1 clamps back to 100.
    if (v == valore_) return;
    valore_ = v;
    emit cambiato(v);
}

void Spin::impostalimiti(int minimo, int massimo) {
    minimo_ = minimo;
    // Keeps the range valid for std::clamp: limits 5 and 2 become 5 and 5.
    massimo_ = std::max(minimo, massimo);
    impostavalore(valore_);
}

}  // namespace controlli
