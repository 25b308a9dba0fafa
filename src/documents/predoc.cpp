/*
 * Runs the window that issues the next document of a chain from one issued before. Control follows
 * clicks and focus: a previous kind opens the kinds that may follow it, leaving text1 looks the
 * document up and shows its data, entering text2 proposes a number and leaving it tests whether
 * that number is taken. Command1 gathers the fields into a Seguito, has it checked and registered,
 * and then opens the print that Command2 carries out. The handlers share tipoprecedente_, set by
 * the lookup and used again at registration, numerorifiutato_, which passes a refusal from one
 * focus change to the next, and iddocumento_, which carries the stored key to the print.
 */
#include "documents/predoc.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/date.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "documents/campispedizione.h"
#include "documents/tipi.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/misure.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/stampamodulo.h"
#include "shell/cornice.h"

namespace {




// A number field; more digits than five so that a number above 99999 is
// refused by its check rather than cut while typing.
controlli::CampoTesto* camponumero(QWidget* padre, const QString& nome) {
    controlli::CampoTesto* c = controlli::campo(padre, nome, 9);
    c->impostasolonumeri(true);
    c->setAlignment(Qt::AlignRight);
    controlli::larghezzafissa(c, 1100);
    return c;
}



// Folds the value into a range the callers can test: above 99999 it becomes 100000, below 0 it
// becomes 0, and a fraction is cut by the cast. So 123456 gives 100000, which text2_LostFocus lets
// pass as out of range, and -3 gives 0, which counts as no number. The limits are tested before
// the cast because a double too large for qint32 has no defined conversion.
qint32 numerocampo(const QString& testo) {
    const double n = controlli::valoretesto(testo);
    return n > 99999 ? 100000 : n < 0 ? 0 : qint32(n);
}

}  // namespace

// Creates and wires all controls first and sets the starting state last, because
// disattivaspedizione walks a list that is filled only after Frame3 is complete.
PREDOC::PREDOC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PREDOC"));
    setWindowTitle(QStringLiteral("Emissione documento da precedente documento"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);

    // ---- the previous document ----
    Frame1 = new QGroupBox(QStringLiteral("Documento precedente"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(Frame1);
    int riga = 0;
    for (const TipoPrecedente& t : tipiprecedenti()) {
        // The table's index picks the array slot while riga counts the grid rows. Indexes that the
        // table skips leave null pointers in Option1 but no gap on screen, so loops over the
        // buttons must go through tipiprecedenti() and not over the array.
        const int i = t.indice;
        Option1[size_t(i)] = controlli::opzione(Frame1, controlli::nomeriga("Option1", i), t.didascalia);
        g1->addWidget(Option1[size_t(i)], riga++, 0);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    text1 = camponumero(Frame1, QStringLiteral("text1"));
    Label4 = controlli::valore(Frame1, QStringLiteral("Label4"), 1300);
    g1->addWidget(controlli::etichetta(Frame1, QStringLiteral("Label1"), QStringLiteral("Numero")), 0, 1);
    g1->addWidget(text1, 0, 2);
    g1->addWidget(controlli::etichetta(Frame1, QStringLiteral("Label5"), QStringLiteral("Data")), 1, 1);
    g1->addWidget(Label4, 1, 2);

    Label6 = controlli::etichetta(this, QStringLiteral("Label6"), QStringLiteral("Cliente"));
    Label7 = controlli::valore(this, QStringLiteral("Label7"), 3500);

    // ---- the document to issue ----
    Frame2 = new QGroupBox(QStringLiteral("Documento da emettere"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(Frame2);
    riga = 0;
    for (const TipoSeguito& t : tipiseguito()) {
        const int i = t.indice;
        Option2[size_t(i)] = controlli::opzione(Frame2, controlli::nomeriga("Option2", i), t.didascalia);
        g2->addWidget(Option2[size_t(i)], riga++, 0);
        // clicked comes from the user's action and not from setChecked, so unselecting these
        // buttons in Option1_Click does not run Option2_Click.
        connect(Option2[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    Label2 = controlli::etichetta(Frame2, QStringLiteral("Label2"), QStringLiteral("Numero"));
    text2 = camponumero(Frame2, QStringLiteral("text2"));
    Label3 = controlli::etichetta(Frame2, QStringLiteral("Label3"), QStringLiteral("Data"));
    text3 = controlli::campo(Frame2, QStringLiteral("text3"));
    text3->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    controlli::larghezzafissa(text3, 1300);
    g2->addWidget(Label2, 0, 1);
    g2->addWidget(text2, 0, 2);
    g2->addWidget(Label3, 1, 1);
    g2->addWidget(text3, 1, 2);

    // ---- shipping ----
    Frame3 = new QGroupBox(QStringLiteral("Dati spedizione"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    text10 = controlli::campo(Frame3, QStringLiteral("text10"), 30);
    Option12 = controlli::opzione(Frame3, QStringLiteral("Option12"), QStringLiteral("Mittente"));
    Option13 = controlli::opzione(Frame3, QStringLiteral("Option13"), QStringLiteral("Vettore"));
    Option14 = controlli::opzione(Frame3, QStringLiteral("Option14"), QStringLiteral("Destinat."));
    Option15 = controlli::opzione(Frame3, QStringLiteral("Option15"), QStringLiteral("Porto franco"));
    Option16 = controlli::opzione(Frame3, QStringLiteral("Option16"), QStringLiteral("Porto ass."));
    // Radio buttons under one parent exclude each other. The two groups split the five, so that
    // one of Option12 to Option14 and one of Option15 and Option16 can be selected together.
    auto* mezzo = new QButtonGroup(this);
    for (QRadioButton* o : {Option12, Option13, Option14}) mezzo->addButton(o);
    auto* porto = new QButtonGroup(this);
    for (QRadioButton* o : {Option15, Option16}) porto->addButton(o);
    text11 = controlli::campo(Frame3, QStringLiteral("text11"), 40);
    text12 = controlli::campo(Frame3, QStringLiteral("text12"), 40);
    aspetto = controlli::campo(Frame3, QStringLiteral("aspetto"), 30);
    text13 = controlli::numero(Frame3, QStringLiteral("text13"), 5, 0);
    text14 = controlli::numero(Frame3, QStringLiteral("text14"), 9, 2);
    text15 = controlli::numero(Frame3, QStringLiteral("text15"), 9, 2);
    for (QLineEdit* w : {text13, text14, text15}) controlli::larghezzafissa(w, 1500);
    // Created without a mask, unlike text3; mostraspedizione sets the mask when the previous
    // document carries a transport date.
    text16 = controlli::campo(Frame3, QStringLiteral("text16"));
    controlli::larghezzafissa(text16, 1300);
    text17 = controlli::campo(Frame3, QStringLiteral("text17"));
    controlli::larghezzafissa(text17, 800);
    Riganote = controlli::campo(Frame3, QStringLiteral("Riganote"), 80);
    QLabel* Label10 = controlli::etichetta(Frame3, QStringLiteral("Label10"), QStringLiteral("Causale trasporto"));
    Label11 = controlli::etichetta(Frame3, QStringLiteral("Label11"), QStringLiteral("Nominativo vettore"));
    Label12 = controlli::etichetta(Frame3, QStringLiteral("Label12"), QStringLiteral("Indirizzo"));
    QLabel* Label13 = controlli::etichetta(Frame3, QStringLiteral("Label13"), QStringLiteral("Aspetto esteriore"));
    QLabel* Label14 = controlli::etichetta(Frame3, QStringLiteral("Label14"), QStringLiteral("N.colli"));
    QLabel* Label15 = controlli::etichetta(Frame3, QStringLiteral("Label15"), QStringLiteral("Peso netto"));
    QLabel* Label16 = controlli::etichetta(Frame3, QStringLiteral("Label16"), QStringLiteral("Peso lordo"));
    QLabel* Label17 = controlli::etichetta(Frame3, QStringLiteral("Label17"), QStringLiteral("Data"));
    QLabel* Label18 = controlli::etichetta(Frame3, QStringLiteral("Label18"), QStringLiteral("Ora"));
    QLabel* Label19 = controlli::etichetta(Frame3, QStringLiteral("Label19"), QStringLiteral("Riga di note"));
    auto* g3 = new QGridLayout(Frame3);
    g3->addWidget(Label10, 0, 0);
    g3->addWidget(text10, 0, 1, 1, 3);
    auto* opzioni = new QHBoxLayout;
    for (QRadioButton* o : {Option12, Option13, Option14, Option15, Option16}) opzioni->addWidget(o);
    g3->addLayout(opzioni, 1, 0, 1, 4);
    g3->addWidget(Label11, 2, 0);
    g3->addWidget(text11, 2, 1, 1, 3);
    g3->addWidget(Label12, 3, 0);
    g3->addWidget(text12, 3, 1, 1, 3);
    g3->addWidget(Label13, 4, 0);
    g3->addWidget(aspetto, 4, 1, 1, 3);
    g3->addWidget(Label14, 5, 0);
    g3->addWidget(text13, 5, 1);
    g3->addWidget(Label17, 5, 2);
    g3->addWidget(text16, 5, 3);
    g3->addWidget(Label15, 6, 0);
    g3->addWidget(text14, 6, 1);
    g3->addWidget(Label18, 6, 2);
    g3->addWidget(text17, 6, 3);
    g3->addWidget(Label16, 7, 0);
    g3->addWidget(text15, 7, 1);
    g3->addWidget(Label19, 8, 0);
    g3->addWidget(Riganote, 8, 1, 1, 3);
    // Frame3 belongs to the list because raccogli reads its enabled state as the sign that
    // shipping applies. The children are listed too: one that was disabled by itself stays
    // disabled when only its parent is enabled again.
    spedizione_ = {Frame3,  text10,  text11,  text12,  text13,  text14,  text15,  text16,  text17,
                   aspetto, Option12, Option13, Option14, Option15, Option16, Label10, Label11, Label12,
                   Label13, Label14, Label15, Label16, Label17, Label18, Riganote, Label19};

    // ---- commands ----
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Stampa"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Annulla"));
    Label9 = controlli::etichetta(this, QStringLiteral("Label9"), QStringLiteral("N: copie:"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Label9);
    pulsanti->addWidget(Combo1);
    pulsanti->addStretch();
    for (QPushButton* b : {Command1, Command2, Command3}) pulsanti->addWidget(b);
    auto* parte = new QHBoxLayout;
    parte->addWidget(Label6);
    parte->addWidget(Label7);
    parte->addStretch();
    auto* v = new QVBoxLayout(this);
    auto* alto = new QHBoxLayout;
    alto->addWidget(Frame1);
    alto->addWidget(Frame2);
    v->addLayout(alto);
    v->addLayout(parte);
    v->addWidget(Frame3);
    v->addLayout(pulsanti);
    // Holds the window at the size its layout asks for, which is worked out again when Label9 and
    // Combo1 are shown or hidden.
    v->setSizeConstraint(QLayout::SetFixedSize);

    QList<QWidget*> ordine;
    for (const TipoPrecedente& t : tipiprecedenti()) ordine << Option1[size_t(t.indice)];
    ordine << text1;
    for (const TipoSeguito& t : tipiseguito()) ordine << Option2[size_t(t.indice)];
    ordine << text2 << text3 << text10 << Option12 << Option13 << Option14 << Option15 << Option16 << text11
           << text12 << aspetto << text13 << text14 << text15 << text16 << text17 << Riganote << Command1
           << Command2 << Command3 << Combo1;
    // setTabOrder links just two widgets, so the chain is built pair by pair and the list must
    // stand in the order wanted.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);

    // eventFilter sees the focus events of these fields alone. A field given a branch there must
    // also be listed here, or the branch never runs.
    for (QWidget* w : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text2), static_cast<QWidget*>(text3),
                       static_cast<QWidget*>(text13), static_cast<QWidget*>(text16), static_cast<QWidget*>(text17)})
        w->installEventFilter(this);
    for (QRadioButton* o : {Option12, Option13, Option14}) connect(o, &QRadioButton::clicked, this, &PREDOC::Option12_Click);
    connect(Command1, &QPushButton::clicked, this, &PREDOC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PREDOC::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &PREDOC::Command3_Click);
    controlli::tastipredefiniti(this, nullptr, Command3);

    // ---- load ----
    for (const TipoSeguito& t : tipiseguito()) Option2[size_t(t.indice)]->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(text2), static_cast<QWidget*>(text3), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Frame2)})
        w->setEnabled(false);
    for (int c = 1; c <= 9; ++c) Combo1->addItem(QString::number(c));
    Combo1->setCurrentIndex(0);
    // Set although the field is still disabled, so that a date already stands there when
    // Option1_Click opens it.
    text3->impostatesto(oggi);
    disattivaspedizione();
    Command2->setEnabled(false);
    Label9->hide();
    Combo1->hide();
    controlli::centra(this, 8);
}

// ---- events ----------------------------------------------------------------

bool PREDOC::eventFilter(QObject* o, QEvent* e) {
    // The focus coming back from a box or from another window is no entry.
    const bool entrata = controlli::entratanelcampo(e);
    const bool uscita = controlli::uscitadalcampo(e, o);
    if (entrata || uscita) {
        // text3 and text13 have a rule for leaving only, hence their test on uscita; the other
        // four fields have a handler for both directions.
        if (o == text1) entrata ? text1_GotFocus() : text1_LostFocus();
        else if (o == text2) entrata ? text2_GotFocus() : text2_LostFocus();
        else if (o == text3 && uscita) text3_LostFocus();
        else if (o == text13 && uscita) text13_LostFocus();
        else if (o == text16) entrata ? text16_GotFocus() : text16_LostFocus();
        else if (o == text17) entrata ? text17_GotFocus() : text17_LostFocus();
    }
    // The event is passed on and not consumed, so the field still does its own focus handling,
    // such as showing the cursor.
    return QWidget::eventFilter(o, e);
}

// Starts the entry over for another previous kind: the following kinds are all disabled and
// unselected first, then the ones listed in p->emissioni are enabled. Without the unselecting, a
// kind that may not follow the new choice would stay marked.
void PREDOC::Option1_Click(int indice) {
    for (const TipoSeguito& t : tipiseguito()) {
        QRadioButton* o = Option2[size_t(t.indice)];
        o->setEnabled(false);
        // Radio buttons of one group unselect only with exclusivity off.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    Frame2->setEnabled(true);
    const TipoPrecedente* p = tipoprecedente(qint16(indice));
    Label6->setText(p && p->fornitore ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"));
    // An index the table does not know leaves every following kind disabled.
    if (p)
        for (qint16 k : p->emissioni) Option2[size_t(k)]->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(text2), static_cast<QWidget*>(text3), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3)})
        w->setEnabled(true);
    // Number, date and name belonged to a document of the kind selected before; the same number
    // under another kind is another document and needs its own lookup.
    text2->clear();
    text1->clear();
    Label4->clear();
    Label7->clear();
}

void PREDOC::Option2_Click(int indice) {
    // Everything is enabled first and taken back for a kind without shipping, so the result does
    // not depend on the kind selected before.
    attivaspedizione();
    const TipoSeguito* t = tiposeguito(qint16(indice));
    if (t && !t->spedizione) disattivaspedizione();
    // The proposal depends on the kind, so the old number goes and text2_GotFocus asks for a new
    // one.
    text2->clear();
    // Fills an empty reason only: one that was typed, or taken over from the previous document by
    // mostraspedizione, is kept.
    if (t && t->spedizione && text10->text().isEmpty()) text10->setText(QStringLiteral("Vendita"));
}

// One handler serves the three buttons, so it reads the state of Option13 and not the sender.
// Carrier name and address are open with Option13 alone; mostraspedizione calls it too.
void PREDOC::Option12_Click() {
    const bool vettore = Option13->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(text11), static_cast<QWidget*>(text12), static_cast<QWidget*>(Label11),
                       static_cast<QWidget*>(Label12)})
        w->setEnabled(vettore);
}

void PREDOC::attivaspedizione() {
    for (QWidget* w : spedizione_) w->setEnabled(true);
    // Enabling the whole list has opened the carrier fields as well, so they are closed again for
    // Option12 and Option14. With Option13, or with none of the three selected, they stay open.
    if (Option12->isChecked() || Option14->isChecked()) Option12_Click();
}

// Only the enabled state changes. The texts stay in the fields and are still read by raccogli,
// which passes the frame's state along with them.
void PREDOC::disattivaspedizione() {
    for (QWidget* w : spedizione_) w->setEnabled(false);
}

// A new entry withdraws what hung on the old number: the proposed number, the date and name shown,
// and the offer to print the document registered last.
void PREDOC::text1_GotFocus() {
    text2->clear();
    Label4->clear();
    Label7->clear();
    Command2->setEnabled(false);
    Label9->hide();
    Combo1->hide();
}

void PREDOC::text1_LostFocus() {
    const qint32 n = numerocampo(text1->text());
    // An empty field or 0 leaves without a lookup, so the user can move on before typing a number.
    if (n == 0) return;
    // The kind is taken from the buttons at the moment of the lookup. With none selected the
    // member keeps its value, 0 at the start. raccogli hands on this same value, so the
    // registration works on the kind that was looked up.
    for (const TipoPrecedente& t : tipiprecedenti())
        if (Option1[size_t(t.indice)]->isChecked()) tipoprecedente_ = t.indice;
    const TipoPrecedente* p = tipoprecedente(tipoprecedente_);
    // Before any previous kind there is nothing to find.
    const Precedente trovato = p ? cercaprecedente(p->tipodocumento, n) : Precedente{};
    idprecedente_ = trovato.id;
    // Each refusal sends the focus back and returns before name, date or shipping data are filled.
    // A missing document also puts 0 in the field, which the test on n above lets through, so the
    // user is not held there.
    switch (trovato.esito) {
    case EsitoPrecedente::mancante:
        ui::beep();
        text1->setText(QStringLiteral("0"));
        text1->setFocus();
        return;
    case EsitoPrecedente::successivo:
        controlli::rifiuto(QStringLiteral("Documento successivo già emesso"));
        text1->setFocus();
        return;
    case EsitoPrecedente::senzaconto:
        controlli::rifiuto(QStringLiteral("Non è stato trovato il cliente/forn. corrispondente nel piano dei conti"));
        text1->setFocus();
        return;
    case EsitoPrecedente::trovato: break;
    }
    // Only a document that was found, has no successor and has its account reaches this point.
    Label7->setText(trovato.nome);
    Label4->setText(trovato.data);
    mostraspedizione(trovato.documento);
}

// Offers the shipping data of the previous document as a starting point. Choices and texts the
// record leaves empty do not touch the window, while packages and weights are written even when
// they are 0.
void PREDOC::mostraspedizione(const recdocumento& d) {
    // 1, 2 and 3 select Option12, Option13 and Option14; with 0 or another value the pointer is
    // null and the present selection stays.
    QRadioButton* mezzo = d.amezzo == 1 ? Option12 : d.amezzo == 2 ? Option13 : d.amezzo == 3 ? Option14 : nullptr;
    if (mezzo) {
        mezzo->setChecked(true);
        // setChecked sends no clicked, so the handler that opens or closes the carrier fields has
        // to be called by hand.
        Option12_Click();
    }
    if (d.porto == 1) Option15->setChecked(true);
    if (d.porto == 2) Option16->setChecked(true);
    const std::pair<controlli::CampoTesto*, const QString*> testi[] = {
        {text11, &d.vettorenome}, {text12, &d.vettorevia}, {aspetto, &d.aspetto},
        {text10, &d.causale},     {text17, &d.oratrasporto}, {Riganote, &d.riganote}};
    for (const auto& [c, t] : testi)
        if (!t->isEmpty()) c->impostatesto(*t);
    if (!d.datatrasporto.isEmpty()) {
        // The mask goes on before the text because text16 is created without one. chiaveadata
        // turns the stored key back into the form shown in the field.
        text16->impostamaschera(QStringLiteral("%%/%%/%%%%"));
        text16->impostatesto(chiaveadata(d.datatrasporto));
    }
    text13->impostavalore(d.colli);
    text14->impostavalore(d.pesonetto);
    text15->impostavalore(d.pesolordo);
}

// A kind counts only if its button is both checked and enabled. isEnabled is also false while
// Frame2 is disabled, so before a previous kind is picked the result is null, which each caller
// has to handle.
const TipoSeguito* PREDOC::seguitoscelto() const {
    for (const TipoSeguito& t : tipiseguito()) {
        const QRadioButton* o = Option2[size_t(t.indice)];
        if (o->isChecked() && o->isEnabled()) return &t;
    }
    return nullptr;
}

void PREDOC::text2_GotFocus() {
    // The number to issue is proposed only once a previous number stands in text1.
    if (numerocampo(text1->text()) == 0) return;
    // After a refusal the focus comes back here with the flag still set: the field is emptied
    // instead of filled with a proposal. Leaving it again lowers the flag, so the following entry
    // proposes as usual.
    if (numerorifiutato_) {
        text2->clear();
        return;
    }
    // Before a kind to issue there is nothing to propose.
    const TipoSeguito* t = seguitoscelto();
    if (!t) return;
    codiceemissione_ = t->codice;
    const qint32 n = numeroproposto(*t);
    // Each entry that gets this far writes the proposal over what the field held, a typed number
    // too. A proposal of 0 or less leaves it empty.
    text2->setText(n > 0 ? QString::number(n) : QString());
}

void PREDOC::text2_LostFocus() {
    // Lowered before any return, so that only a refusal made in this very call leaves it set. If
    // 57 is taken, the flag is raised and text2_GotFocus clears the field; leaving it empty then
    // gives n = 0, and the user gets away.
    numerorifiutato_ = false;
    const qint32 n = numerocampo(text2->text());
    const TipoSeguito* t = seguitoscelto();
    // Empty passes here, above 99999 too: the registration refuses them.
    if (!t || n == 0 || n > 99999) return;
    const TitolareNumero titolare = titolarenumero(t->tipodocumento, n);
    if (!titolare.preso) return;
    // A holder of type 0 gets a beep only; for the others the text built from titolare is shown.
    if (titolare.tipo != 0) controlli::rifiuto(testonumeropreso(titolare));
    else ui::beep();
    // Raised before the focus moves, because text2_GotFocus reads it on the way back.
    numerorifiutato_ = true;
    text2->setFocus();
}

// A mask left unfilled counts as no date and is replaced by oggi. The text is compared with both
// mascheradata and the form written with underscores.
void PREDOC::text3_LostFocus() {
    const QString t = text3->testo();
    if (t == mascheradata || t == QLatin1String("__/__/____")) text3->impostatesto(oggi);
}

// Hands the field alone to a free function, as the handlers of text16 and text17 do, so these
// rules depend on no member of this window.
void PREDOC::text13_LostFocus() { uscitacolli(text13); }

void PREDOC::text16_GotFocus() { entratadatatrasporto(text16); }

void PREDOC::text16_LostFocus() { uscitadatatrasporto(text16); }

void PREDOC::text17_GotFocus() { entrataoratrasporto(text17); }

void PREDOC::text17_LostFocus() { uscitaoratrasporto(text17); }

// ---- commands --------------------------------------------------------------

Seguito PREDOC::raccogli() const {
    Seguito s;
    // The kind of the last lookup, not the button selected now. The two keep together because
    // Option1_Click clears text1, so another kind needs another number and with it another lookup.
    s.precedente = tipoprecedente_;
    // Numbers go over as typed and not through numerocampo, so that the check sees the real entry:
    // 123456 arrives as such and not as 100000.
    s.numeroprecedente = text1->text();
    const TipoSeguito* t = seguitoscelto();
    // 0 stands for no kind chosen; leaving the refusal to controllaseguito keeps this method free
    // of messages.
    s.emissione = t ? t->indice : 0;
    s.numero = text2->text();
    s.data = text3->testo();
    // The controls are matched by position: Option15 and Option16 first, then the three means.
    // Neighbours have the same type, so two swapped entries would compile and fill the wrong
    // values.
    s.spedizione = leggispedizione({Option15, Option16, Option12, Option13, Option14, text11, text12, aspetto, text13,
                                    text14, text15, text10, text16, text17});
    s.spedizioneattiva = Frame3->isEnabled();
    s.riganote = Riganote->text();
    return s;
}

void PREDOC::Command1_Click() {
    // Check, registration and print values all work on this one copy of the fields, so clearing
    // the window further down cannot disturb them.
    Seguito s = raccogli();
    const EsitoControllo controllo = controllaseguito(s);
    // A message takes precedence over the beep, and a check with neither stays silent. The focus
    // moves only for the three fields named below; for another value of campo it stays where it
    // is.
    if (!controllo.superato) {
        if (!controllo.messaggio.isEmpty())
            controlli::rifiuto(controllo.messaggio);
        else if (controllo.segnale)
            ui::beep();
        if (controllo.campo == CampoEmissione::numero) text2->setFocus();
        if (controllo.campo == CampoEmissione::data) text3->setFocus();
        if (controllo.campo == CampoEmissione::colli) text13->setFocus();
        return;
    }
    // The next year, opened already, will not follow it, or takes what it
    // leaves open by a further carry-over: told first.
    const TipoSeguito* seguito = tiposeguito(s.emissione);
    if (!confermaavvisi(avvisoannoaperto(generatidocumento(seguito ? seguito->tipodocumento : 0)))) return;
    // The function is passed as the question to ask if the number was taken in the meantime. With
    // any outcome but registrato the fields stay filled, so the user can correct them and try
    // again.
    const Registrazione esito = registraseguito(s, domandanumerosuccessivo);
    if (esito.esito != EsitoRegistrazione::registrato) return;
    iddocumento_ = esito.iddocumento;
    // Prepares the shared shipping texts for the print from the values just registered.
    valorispedizione(s.spedizione, s.spedizioneattiva);
    if (codiceemissione_ == QLatin1String("fv")) codiceemissione_ = QStringLiteral("fv1");
    // Number, packages, weights and note belong to the one document and are cleared; reason,
    // carrier and transport date stay in the window.
    text2->clear();
    text13->clear();
    text14->clear();
    text15->clear();
    Riganote->clear();
    // Enabled before it is given the focus below, since a disabled button cannot take it.
    Command2->setEnabled(true);
    Label9->show();
    Combo1->show();
    Command2->setFocus();
}

void PREDOC::Command2_Click() {
    const TipoSeguito* t = seguitoscelto();
    // The window keeps its own key and copies it into the shared iddocumento only when printing,
    // because registradocumento writes that variable too.
    iddocumento = iddocumento_;
    codicestampa = t ? t->codicestampa : QString();
    modulialternativi = 0;
    anteprima = 0;
    // The list holds 1 to 9 as text, and each copy is a print of its own: choosing 3 calls
    // stampamodulo three times.
    const int copie = Combo1->currentText().toInt();
    // A copy that no printer took stops the print, and the offer stays.
    for (int c = 1; c <= copie; ++c)
        if (!stampamodulo(iddocumento, codicestampa, 0, 0)) return;
    // Reached only when every copy was printed. The offer is withdrawn, and the focus goes to
    // text1 for the next document.
    Command2->setEnabled(false);
    Label9->hide();
    Combo1->hide();
    text1->clear();
    text1->setFocus();
    // A box of the print leaves the window to be activated again later, and
    // that focus counts as no entry.
    if (!text1->hasFocus()) text1_GotFocus();
}

void PREDOC::Command3_Click() {
    // Inside an MDI area the parent is the frame around this window, and that frame is what has to
    // close. With another parent, or none, the window closes itself.
    auto* c = qobject_cast<QMdiSubWindow*>(parentWidget());
    (c ? static_cast<QWidget*>(c) : this)->close();
}
