/*
 * Shared building blocks for the company windows. A window calls dialogofisso before adding its
 * fields and chiudidialogo after them, while the other functions serve single fields and lists.
 */
#include "companies/dialoghi.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/registroaziende.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"

QLineEdit* campotesto(QWidget* padre, const QString& nome, int massimo) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(nome);
    if (massimo > 0) t->setMaxLength(massimo);
    t->setMinimumWidth(300);
    controlli::mostrainizio(t);
    return t;
}

void dialogofisso(QDialog* d, const QString& nome, const QString& titolo) {
    d->setObjectName(nome);
    d->setWindowTitle(titolo);
    controlli::bordofisso(d, Qt::Dialog);
    d->setModal(true);
}

// Sets both pointers for the caller but connects just the cancel button; what "OK" does is for the
// window to connect afterwards.
void chiudidialogo(QDialog* d, QVBoxLayout* v, QPushButton*& Command1, QPushButton*& Command2) {
    Command1 = controlli::pulsante(d, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(d, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(Command2, &QPushButton::clicked, d, &QDialog::reject);
    controlli::centra(d, 2);
}

void riempianni(QComboBox* anni, const QString& nome, qint16 posizione, const QString& preselezione) {
    anni->clear();
    anni->addItems(annidellazienda(nome, posizione));
    // Filling an empty combo box selects its first item, so -1 clears that. findText also gives -1
    // for a year not listed.
    anni->setCurrentIndex(preselezione.isEmpty() ? -1 : anni->findText(preselezione));
}

bool ragionesocialevuota(QLineEdit* nome) {
    // A name of blanks alone counts as empty; the text in the box is left untrimmed.
    if (!nome->text().trimmed().isEmpty()) return false;
    controlli::rifiuto(QStringLiteral("La ragione sociale non è stata inserita"));
    nome->setFocus();
    return true;
}
