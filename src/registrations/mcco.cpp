/*
 * Enters a day's takings, either as a new registration or as the revision of a stored one.
 * FinestraCorrispettivo gathers the fields into an Immissione, has it checked, asks for the
 * confirmations and posts it. CorpoCorrispettivo changes that path only through the virtual
 * methods: it keeps the loaded date, names the registration to replace, warns against what was
 * loaded and closes the dialog when done. The modal mcco2 owns that body, loads it by
 * `chiavericerca` and exposes the body's own widgets through its pointers.
 */
#include "registrations/mcco.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/misure.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

using namespace registrazioni;

// In lire the taxable amount takes up to nine digits.
FinestraCorrispettivo::FinestraCorrispettivo(QWidget* parent, bool incorporata)
    : FinestraRighe(Genere::corrispettivo, parent, incorporata) {
    Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Data reg.:"));
    text1 = controlli::campo(this, QStringLiteral("text1"));
    text1->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    Label4 = controlli::etichetta(this, QStringLiteral("Label4"), QStringLiteral("Descrizione :"));
    text4 = controlli::campo(this, QStringLiteral("text4"));
    crearighe(9);

    auto* testata = new QGridLayout;
    testata->addWidget(Label1, 0, 0);
    controlli::larghezzafissa(text1, 1300);
    testata->addWidget(text1, 0, 1, Qt::AlignLeft);
    testata->addWidget(Label4, 1, 0);
    testata->addWidget(text4, 1, 1);
    QGridLayout* griglia = grigliarighe();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(testata);
    v->addLayout(griglia);
    v->addLayout(pulsanti);
    // The window takes the size its layout asks for and cannot be resized by hand.
    v->setSizeConstraint(QLayout::SetFixedSize);

    QList<QWidget*> ordine{text1, text4};
    ordinerighe(ordine);
    ordine << Command1 << Command4;
    // Links each widget to the one before: two header fields, 36 row fields and two buttons make
    // 40 widgets and 39 links.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);
    for (QWidget* w : ordine) w->installEventFilter(this);

    for (int i = 0; i < 9; ++i)
        connect(importoiva[size_t(i)], &controlli::CampoTesto::tastogiu, this, [this, i](int& t, int) {
            // Key 117 is F6, the split offered in the status bar while a VAT amount has the focus.
            if (t == 117) importoiva_F6(i);
        });
    connect(Command1, &QPushButton::clicked, this, &FinestraCorrispettivo::Command1_Click);
    // The slot is virtual, so this one connection closes the plain window but annuls the
    // registration in the revision.
    connect(Command4, &QPushButton::clicked, this, &FinestraCorrispettivo::Command4_Click);
    // Inside the revision "&Annulla" annuls: never the cancel button, the
    // dialog's own Escape leaves without a change.
    if (!incorporata) controlli::tastipredefiniti(this, nullptr, Command4);
    controlli::installamenumodifica(this);

    // ---- Load ----
    text4->setText(QStringLiteral("Corrispettivo"));
    if (!incorporata) controlli::centra(this, 8);
}

Immissione FinestraCorrispettivo::immissione() const {
    Immissione r;
    r.datareg = text1->testo();
    r.descrizione = text4->text();
    leggirighe(r);
    return r;
}

// The rows are tried first. Of the header only the date can be asked for; another field leaves the
// focus where it is.
void FinestraCorrispettivo::fuoco(Fuoco campo, int riga) {
    if (!fuocoriga(campo, riga) && campo == Fuoco::datareg) text1->setFocus();
}

bool FinestraCorrispettivo::eventFilter(QObject* o, QEvent* e) {
    const bool entrata = controlli::entratanelcampo(e);
    const bool uscita = controlli::uscitadalcampo(e, o);
    // Events other than entering or leaving a field go straight on. The ones handled below are
    // passed on as well, so the fields still get them.
    if (!entrata && !uscita) return QWidget::eventFilter(o, e);
    if (o == text1) {
        if (entrata) text1_GotFocus();
        else text1_LostFocus();
        return QWidget::eventFilter(o, e);
    }
    // The VAT amounts are looked at only when eventoriga did not know the field; their F6 hint
    // appears on entry and is blanked on exit.
    if (!eventoriga(o, entrata))
        for (controlli::CampoNumerico* c : importoiva)
            if (o == c) impostapannello(2, entrata ? QStringLiteral("F6 scorporo iva") : QString());
    return QWidget::eventFilter(o, e);
}

// Entering the date of a new registration replaces what stood there with mascheradata; the
// revision overrides this to keep the loaded date.
void FinestraCorrispettivo::text1_GotFocus() { text1->impostatesto(mascheradata); }

void FinestraCorrispettivo::text1_LostFocus() {
    QString data = text1->testo();
    const bool valida = escedatareg(data);
    // The text goes back into the field even when refused, since escedatareg works on the local
    // copy.
    text1->impostatesto(data);
    if (!valida) text1->setFocus();
    // Told whether the date passed or not, as the entry goes on.
    avvisogiornale(data);
}

// The taxable field must hold the gross amount when F6 is pressed. With 122 typed and a code at 22
// per cent, it becomes 100 and the VAT 22. Without a code, or when scorporariga declines, the row
// stays as it was.
void FinestraCorrispettivo::importoiva_F6(int i) {
    const size_t n = size_t(i);
    if (codiva[n]->text().isEmpty()) {
        ui::beep();
        return;
    }
    double netto = 0, iva = 0, aliquota = 0;
    if (!scorporariga(codiva[n]->text(), imponibile[n]->valore(), netto, iva, &aliquota)) return;
    imponibile[n]->impostavalore(netto);
    importoiva[n]->impostavalore(iva);
    // This VAT did not come from leaving the code field, so its rate has to be recorded here for
    // leggirighe.
    aliquote_[n] = aliquota;
}

// Each stop returns before registra is called, so nothing is written until the checks have passed
// and the confirmations have been given. confermata is asked before the next-year notice, which is
// skipped if the first answer is no.
void FinestraCorrispettivo::Command1_Click() {
    Immissione r = immissione();
    if (const Esito e = caricatacambiata(tipo_, sostituita()); !e.superato) {
        mostra(e);
        return;
    }
    const Esito e = controlla(tipo_, r);
    // Written back before the result is looked at, so the field shows the date held in r, the one
    // that would be posted.
    text1->impostatesto(r.datareg);
    if (!e.superato) {
        mostra(e);
        fuoco(e.campo, e.riga);
        return;
    }
    // Then a next year opened already, which will not follow it.
    if (!confermata(r) || !registrazioni::confermaavvisi(avvisoannoaperto())) return;
    // A posting that failed was reported; what is typed stays, to try again.
    const Registrazione esito = registra(tipo_, r, sostituita());
    // The posting can still refuse the entry and name a field, which is then focused as after the
    // checks.
    if (!esito.rifiuto.superato) {
        mostra(esito.rifiuto);
        fuoco(esito.rifiuto.campo, esito.rifiuto.riga);
        return;
    }
    if (esito.registrata) registrata();
}

void FinestraCorrispettivo::registrata() {
    svuotarighe();
    text1->setFocus();
    // Run by hand because setFocus sends no focus event when the date already has the focus.
    text1_GotFocus();
}

void FinestraCorrispettivo::Command4_Click() { close(); }

mcco::mcco(QWidget* parent) : FinestraCorrispettivo(parent) {}

// ---- the revision ----

CorpoCorrispettivo::CorpoCorrispettivo(mcco2* finestra) : FinestraCorrispettivo(finestra, true), finestra_(finestra) {
    setObjectName(QStringLiteral("corpo"));
}

void CorpoCorrispettivo::carica(const FatturaRevisione& f) {
    caricata_ = f;
    // The leading :: is needed: inside the class the plain name would find the member function of
    // the same name.
    sostituita_ = ::sostituita(f);
    // Removes the description set by the base constructor, which would otherwise remain when no
    // registration was found.
    text4->clear();
    if (f.trovata) {
        text1->impostatesto(f.datareg);
        text4->setText(f.descrizione);
    }
    caricarighe(f.righe);
}

bool CorpoCorrispettivo::confermata(const Immissione& r) {
    return confermarevisione(tipo(Genere::corrispettivo), caricata_, r);
}

// The base version is not called: the rows need no emptying in a window that closes.
void CorpoCorrispettivo::registrata() { finestra_->accept(); }

void CorpoCorrispettivo::Command4_Click() { finestra_->Command4_Click(); }

mcco2::mcco2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mcco2"));
    setWindowTitle(QStringLiteral("Revisione corrispettivo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // The body comes first, because the four pointers below are taken from it.
    corpo = new CorpoCorrispettivo(this);
    text1 = corpo->text1;
    text4 = corpo->text4;
    Command1 = corpo->Command1;
    Command4 = corpo->Command4;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(corpo);
    v->setSizeConstraint(QLayout::SetFixedSize);
    // Buttons in a QDialog are auto-default, so without this Enter in a field could press one of
    // them.
    for (QPushButton* p : {Command1, Command4}) p->setAutoDefault(false);

    // ---- Load ----
    corpo->carica(caricarevisionecorrispettivo(chiavericerca));
    text1->setFocus();
}

void mcco2::showEvent(QShowEvent* e) {
    // Only the first showing by the program centres the window. Later ones, or those caused by the
    // window system, leave it where the user put it.
    if (!e->spontaneous() && !centrata_) {
        centrata_ = true;
        controlli::centra(this, 2);
    }
    QDialog::showEvent(e);
}

// After an annulment exec returns Rejected, as it does after Escape; Accepted means the
// registration was posted again.
void mcco2::Command4_Click() {
    // Stopped at a warning, the window stays.
    if (annullarevisione(tipo(Genere::corrispettivo), corpo->caricata())) QDialog::done(QDialog::Rejected);
}

int aprirevisionecorrispettivo(const QString& numreg) {
    // Must be set before the window is built, since its constructor reads it to load the
    // registration.
    chiavericerca = numreg;
    mcco2 w;
    return w.exec();
}
