/*
 * Builds the invoice registration screen and carries what is typed to the registration core. Each
 * field is checked as it is left, through one event filter that calls a handler for the field; a
 * refused value gets the focus back. The register button then gathers all the values into one
 * Immissione, checks them again as a whole, asks for confirmation and posts. The handlers declared
 * virtual are where a revision behaves differently, with sostituita() naming the registration
 * being replaced. `propostadata_` and `codiceintestatario_` remember between events what the
 * fields alone cannot tell.
 */
#include "registrations/finestraregistrazione.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

using namespace registrazioni;

namespace {

// `text1` has this mask from the start, while `text3` gets it only when entered or when
// Command1_Click writes a date into it.
const QString mascheradate = QStringLiteral("%%/%%/%%%%");

}  // namespace

// In lire the total takes up to nine digits, the rows' amounts eleven.
FinestraRegistrazione::FinestraRegistrazione(Genere genere, QWidget* parent, bool incorporata)
    : FinestraRighe(genere, parent, incorporata) {
    Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Data reg.:"));
    text1 = controlli::campo(this, QStringLiteral("text1"));
    text1->impostamaschera(mascheradate);
    // Only purchases have a protocol. For the other kinds `Label7` and `text7` stay null, which is
    // why each later use tests the pointer or runs only from the field's own events.
    if (tipo_.acquisti) {
        Label7 = controlli::etichetta(this, QStringLiteral("Label7"), QStringLiteral("Protocollo:"));
        text7 = controlli::campo(this, QStringLiteral("text7"), 5);
        text7->impostasolocifre();
    }
    Label2 = controlli::etichetta(this, QStringLiteral("Label2"), tipo_.etichettanumero);
    text2 = controlli::campo(this, QStringLiteral("text2"), tipo_.cifrenumero);
    text2->impostasolocifre();
    Label3 = controlli::etichetta(this, QStringLiteral("Label3"), tipo_.etichettadata);
    text3 = controlli::campo(this, QStringLiteral("text3"));
    if (tipo_.acquisti) text3->impostasolocifre();
    Label5 = controlli::etichetta(this, QStringLiteral("Label5"), tipo_.etichettaintestatario);
    text5 = controlli::campo(this, QStringLiteral("text5"), 30);
    Label6 = controlli::etichetta(this, QStringLiteral("Label6"), tipo_.etichettatotale);
    text6 = importo(QStringLiteral("text6"), 9);
    crearighe(11);

    auto* testata = new QGridLayout;
    int r = 0;
    const int corto = controlli::twip(0, 0, 1300, 0).width();
    // Each call fills one row of the grid and moves `r` on. A width of 0 leaves the field free to
    // take the whole column, as the party name does.
    const auto aggiungi = [&](QLabel* l, QWidget* c, int larghezza) {
        testata->addWidget(l, r, 0);
        if (larghezza > 0) c->setFixedWidth(larghezza);
        testata->addWidget(c, r++, 1, larghezza > 0 ? Qt::AlignLeft : Qt::Alignment());
    };
    aggiungi(Label1, text1, corto);
    if (text7) aggiungi(Label7, text7, corto);
    aggiungi(Label2, text2, corto);
    aggiungi(Label3, text3, corto);
    aggiungi(Label5, text5, 0);
    aggiungi(Label6, text6, controlli::twip(0, 0, 1700, 0).width());
    QGridLayout* griglia = grigliarighe();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(testata);
    v->addLayout(griglia);
    v->addLayout(pulsanti);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // One list gives both the tab order and the widgets the event filter watches, so a field
    // missing from it would be neither reached in order nor checked on leaving.
    QList<QWidget*> ordine{text1};
    if (text7) ordine << text7;
    ordine << text2 << text3 << text5 << text6;
    ordinerighe(ordine);
    ordine << Command1 << Command4;
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);
    for (QWidget* w : ordine) w->installEventFilter(this);

    connect(text5, &controlli::CampoTesto::tastogiu, this, [this](int& t, int) {
        if (t == 116) ricercafacilitata(text5, tipo_.ricerca);
    });
    connect(Command1, &QPushButton::clicked, this, &FinestraRegistrazione::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &FinestraRegistrazione::Command4_Click);
    // Inside a revision "&Elimina" takes this button's place: never the
    // cancel button, the dialog's own Escape leaves without a change.
    if (!incorporata) controlli::tastipredefiniti(this, nullptr, Command4);
    controlli::installamenumodifica(this);

    // ---- Load ----
    if (!incorporata) controlli::centra(this, 8);
}

// The party code is the one stored when `text5` was last left or loaded, not one looked up here.
// The total goes both as text and as a number.
Immissione FinestraRegistrazione::immissione() const {
    Immissione r;
    r.datareg = text1->testo();
    if (text7) r.protocollo = text7->text();
    r.numero = text2->text();
    r.datadocumento = text3->testo();
    r.intestatario = text5->text();
    r.codiceintestatario = codiceintestatario_;
    r.totale = text6->text();
    r.valoretotale = text6->valore();
    leggirighe(r);
    return r;
}

void FinestraRegistrazione::fuoco(Fuoco campo, int riga) {
    // The row fields are tried first; a true result means the focus is already placed. What
    // remains is a header field, and a `campo` with no case here moves nothing.
    if (fuocoriga(campo, riga)) return;
    switch (campo) {
    case Fuoco::datareg: text1->setFocus(); break;
    case Fuoco::protocollo:
        if (text7) text7->setFocus();
        break;
    case Fuoco::numero: text2->setFocus(); break;
    case Fuoco::datadocumento: text3->setFocus(); break;
    case Fuoco::intestatario: text5->setFocus(); break;
    case Fuoco::totale: text6->setFocus(); break;
    default: break;
    }
}

// The filter runs before the widget handles the event and then passes it on, so the field still
// gets its normal focus behaviour. The virtual handlers called here reach the overrides of a
// revision.
bool FinestraRegistrazione::eventFilter(QObject* o, QEvent* e) {
    const bool entrata = controlli::entratanelcampo(e);
    const bool uscita = controlli::uscitadalcampo(e, o);
    if (!entrata && !uscita) return QWidget::eventFilter(o, e);
    if (o == text1) {
        if (entrata) text1_GotFocus();
        else text1_LostFocus();
    } else if (o == text7 && text7) {
        if (entrata) text7_GotFocus();
        else text7_LostFocus();
    } else if (o == text2) {
        if (entrata) text2->selectAll();
        else text2_LostFocus();
    } else if (o == text3) {
        if (entrata) text3_GotFocus();
        else text3_LostFocus();
    } else if (o == text5) {
        if (entrata) statoricercaf5();
        else text5_LostFocus();
    } else {
        // The row fields end here, and so do `text6` and the two buttons, which are in the watched
        // list but have no branch of their own.
        eventoriga(o, entrata);
    }
    return QWidget::eventFilter(o, e);
}

void FinestraRegistrazione::text1_GotFocus() { text1->impostatesto(mascheradata); }

void FinestraRegistrazione::text1_LostFocus() {
    // The field is rewritten with the checked value whether or not it passed, and only then does a
    // refused date get the focus back.
    QString data = text1->testo();
    const bool valida = escedatareg(data);
    text1->impostatesto(data);
    if (!valida) text1->setFocus();
}

void FinestraRegistrazione::text2_LostFocus() {
    // The registration date is only proposed as the document date, where the
    // user sees it: never over a date typed, nor on the way to a command,
    // which would store it unseen.
    if (!controlli::versocomando() && propostadatadocumento(text3->testo(), propostadata_)) {
        // Remembering the proposal lets it follow a correction: a proposed 5th becomes the 6th if
        // the registration date is changed and the number left again, while a typed 1st stays.
        propostadata_ = text1->testo();
        text3->impostatesto(propostadata_);
    }
    const Sostituita* s = sostituita();
    // The number of the registration being replaced is passed along, or a revision would find its
    // own rows and refuse its unchanged number.
    if (numeroregistrato(text2->text(), s ? s->numreg : QString())) {
        rifiutanumero(QStringLiteral("Fattura già registrata"));
        text2->setFocus();
    }
}

void FinestraRegistrazione::rifiutanumero(const QString& messaggio) {
    // The revised registration's own number, taken by its new copy made
    // elsewhere: the change is told, not the number.
    const Esito e = caricatacambiata(tipo_, sostituita());
    if (!e.superato) mostra(e);
    else controlli::rifiuto(messaggio);
}

void FinestraRegistrazione::text7_GotFocus() { text7->setText(QString::number(propostaprotocollo())); }

void FinestraRegistrazione::text7_LostFocus() {
    const Sostituita* s = sostituita();
    if (protocolloregistrato(text7->text(), s ? s->numreg : QString())) {
        rifiutanumero(QStringLiteral("Protocollo già registrato"));
        text7->setFocus();
        // A refused protocol must not go on to the counter or the register warning below.
        return;
    }
    // A working copy: whatever the warning does with it is not written back to `text1`.
    QString data = text1->testo();
    impostacontatoreprotocollo(tipo_);
    avvisoregistroacquisti(data);
}

void FinestraRegistrazione::text3_GotFocus() {
    text3->impostamaschera(mascheradate);
    text3->impostatesto(mascheradata);
}

void FinestraRegistrazione::text3_LostFocus() {
    QString data = text3->testo();
    // The registration date goes in as well, since the document date is judged against it.
    const bool valida = escedatadocumento(data, text1->testo());
    text3->impostatesto(data);
    if (!valida) text3->setFocus();
}

void FinestraRegistrazione::text5_LostFocus() {
    puliscistato();
    // A name that passes leaves its code in `codiceintestatario_`, which immissione() later sends
    // with the name.
    if (intestatarioammesso(tipo_, text5->text(), &codiceintestatario_)) return;
    ui::beep();
    text5->setFocus();
}

// The steps run from harmless to final: a change made elsewhere, the checks, the user's
// confirmations, then the posting. Any of them can stop it with the typed values still on screen.
void FinestraRegistrazione::Command1_Click() {
    Immissione r = immissione();
    const Sostituita* s = sostituita();
    // A registration changed or gone elsewhere since it was loaded is told
    // so first: its number would pass for another invoice's.
    if (const Esito e = caricatacambiata(tipo_, s); !e.superato) {
        mostra(e);
        return;
    }
    const Esito e = controlla(tipo_, r, s ? s->numreg : QString());
    // The dates as their checks left them (the document date's default).
    text1->impostatesto(r.datareg);
    // A date field never entered has no mask yet. It gets one only if there is a date to show, so
    // an empty field stays plainly empty.
    if (text3->maschera().isEmpty() && !r.datadocumento.isEmpty()) text3->impostamaschera(mascheradate);
    text3->impostatesto(r.datadocumento);
    if (!e.superato) {
        mostra(e);
        fuoco(e.campo, e.riga);
        return;
    }
    // Then a next year opened already, which will not follow it.
    if (!confermata(r) ||
        !registrazioni::confermaavvisi(avvisoannoaperto(tipo_.scadenze ? Generati::scadenze : Generati::nulla)))
        return;
    const Registrazione esito = registra(tipo_, r, s);
    // Two outcomes are told apart: a refusal by the core, which names a field to go back to, and a
    // posting that did not take place, where `registrata` is false and the screen is left as it
    // is.
    if (!esito.rifiuto.superato) {
        mostra(esito.rifiuto);
        fuoco(esito.rifiuto.campo, esito.rifiuto.riga);
        return;
    }
    // A posting that failed was reported; what is typed stays, to try again.
    if (esito.registrata) registrata(esito);
}

void FinestraRegistrazione::registrata(const Registrazione&) {
    svuota();
    text1->setFocus();
}

void FinestraRegistrazione::svuota() {
    // Cleared with the fields, or the next registration could carry the last party's code or
    // compare its document date with an old proposal.
    propostadata_.clear();
    for (controlli::CampoTesto* c : {text2, text5}) c->clear();
    codiceintestatario_.clear();
    if (text7) text7->clear();
    // Without its mask `text3` is back in the state it had before it was first entered, which
    // Command1_Click tests for.
    text3->impostamaschera(QString());
    text3->clear();
    text6->clear();
    svuotarighe();
}

void FinestraRegistrazione::Command4_Click() { close(); }
