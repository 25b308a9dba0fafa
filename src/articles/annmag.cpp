/*
 * Deletes one article from the archive, provided that its stock quantities are all zero. Leaving
 * the code field looks the article up and shows its description, so the user sees what is about to
 * go. The delete button does not rely on that lookup: it locks the record, reads it again, tests
 * it and only then deletes. Messages wait until the lock is released. The record travels in the
 * shared buffer bufmar, which each read overwrites.
 */
#include "articles/annmag.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "articles/ricercam.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"

bool articoloannullabile(const recarticolo& a) {
    // Tests the movements as well as the balance: an article with 5 loaded and 5 unloaded has
    // nothing in stock, yet its carico of 5 still refuses the deletion. Comparing at the quantity
    // precision keeps a tiny binary remainder from counting as stock.
    for (double q : {a.esistenzainiziale, a.carico, a.scarico, a.resoclienti, a.resofornitori, a.esistenza,
                     a.impegnato, a.ordinato})
        if (confrontaadecimali(q, 0, decimaliquantita) != 0) return false;
    return true;
}

ANNMAG::ANNMAG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNMAG"));
    setWindowTitle(QStringLiteral("Annullamento articolo di magazzino"));
    controlli::bordofisso(this, Qt::Dialog);
    text1 = campocodicearticolo(this, QStringLiteral("text1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(9.75);
    Label2->setFont(f);
    Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label2->setMinimumWidth(controlli::twip(0, 0, 4200, 0).width());
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Elimina"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    // No default button: Enter in the code field deletes nothing.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Codice articolo"), this), 0, 0);
    g->addWidget(text1, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 0, 1);
    g->addWidget(Label2, 1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    text1->installEventFilter(this);
    connect(text1, &controlli::CampoTesto::tastogiu, this, &ANNMAG::text1_KeyDown);
    connect(Command1, &QPushButton::clicked, this, &ANNMAG::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ANNMAG::Command2_Click);
    controlli::installamenumodifica(this);
    controlli::centra(this, 2);
}

bool ANNMAG::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) statoricercaf5f6();
    if (o == text1 && controlli::uscitadalcampo(e, o)) text1_LostFocus();
    return QDialog::eventFilter(o, e);
}

// Escape, the window's close box and Command2_Click all end in this override, so the status line
// is cleared whichever way the dialog closes.
void ANNMAG::done(int esito) {
    puliscistato();
    QDialog::done(esito);
}

void ANNMAG::text1_LostFocus() {
    puliscistato();
    // An empty code is accepted quietly, so the user can leave the field without choosing an
    // article.
    if (text1->text().isEmpty()) return;
    if (cercaarticolo(text1->text()) == 0) {
        Label2->setText(bufmar.descrizione);
        return;
    }
    // Reached on any status other than 0, a failed read included, not just for a code that does
    // not exist.
    ui::beep();
    text1->setFocus();
}

void ANNMAG::text1_KeyDown(int& codice, int) {
    // A code filled in by the search has not made the field lose the focus, so the lookup is run
    // directly to show the description.
    if (ricercaarticolo(text1, codice)) text1_LostFocus();
}

void ANNMAG::svuota() {
    text1->clear();
    Label2->clear();
    text1->setFocus();
}

void ANNMAG::Command1_Click() {
    const QString codice = text1->text();
    if (codice.isEmpty()) return;
    // A next year opened already keeps the article: told before the lock,
    // for an article that can go (the refusal of one that cannot needs no
    // warning first); the lock reads it again.
    if (cercaarticolo(codice) == 0 && articoloannullabile(bufmar) && !confermaavvisi(avvisoannoaperto())) return;
    // From here on, every way out has to pass through chiudima.
    aprima();
    // Under the article's lock, so that no posting lands between the test of
    // the quantities and the delete.
    statoisam = bloccarecord(hma, codice);
    if (statoisam != 0) {
        erroriarchivi(5, 14, posizionebloccoannmag);
        chiudima();
        return;
    }
    QString trovata, chiave;
    const qint16 lettura = VmxGet(hma, 0, 1, codice, trovata, chiave, bufmar);
    // lettura keeps the outcome of the read while stato goes on to hold that of the whole
    // operation. A missing article gives lettura 1 and stato 0: the delete is skipped, no error is
    // shown and the window is simply cleared.
    qint16 stato = lettura;
    bool annullabile = true;
    if (lettura == 0)
        annullabile = articoloannullabile(bufmar);
    else if (lettura == 1)
        stato = 0;  // no such article: nothing to delete
    if (stato == 0 && annullabile && lettura == 0) {
        stato = VmxDelete(hma, codice);
        // Flushed while the lock is still held, before another station can take the record.
        VmxFlush(hma);
    }
    VmxUnlock(hma, codice);
    // The lock is released before any box is shown.
    if (stato != 0) {
        statoisam = stato;
        // lettura tells which step failed: a read error is reported as operation 5 at position
        // 1831, a delete that failed after a good read as operation 6 at 1830.
        erroriarchivi(lettura != 0 ? 5 : 6, 14, lettura != 0 ? posizionebloccoannmag : posizionecancellazioneannmag);
        chiudima();
        return;
    }
    if (!annullabile) {
        chiudima();
        controlli::rifiuto(QStringLiteral("L'articolo non può essere annullato"), QStringLiteral("Attenzione"));
        return;
    }
    // Reached after a deletion or for a missing article; the window stays open, ready for the next
    // code.
    chiudima();
    svuota();
}

void ANNMAG::Command2_Click() { close(); }
