/*
 * Runs the form for payment conditions: a sorted list of descriptions on the left, the options
 * that make up a condition on the right. Selecting a line reads the record and sets the options
 * from it; adding goes the opposite way, from options to record. The toggled handlers keep the
 * options consistent whether the user or the code changes them, so the order in which List1_Click
 * sets them matters. `riempimento_` keeps changes to the list made by code from being taken for a
 * selection.
 */
#include "vat_deadlines/regpag.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/condizioni.h"

namespace {

constexpr const char* nomirate[] = {"rate0", "rate1", "rate2", "rate3", "rate4"};
constexpr const char* testirate[] = {"a vista", "1", "2", "3", "4"};
constexpr const char* nomisalto[] = {"salto30", "salto60", "salto90", "salto120", "salto150"};
constexpr const char* testisalto[] = {"30 gg.", "60 gg.", "90 gg.", "120 gg.", "150 gg."};
constexpr const char* nomigiorno[] = {"giornodf", "giorno10", "giorno15", "giorno20", "giornofm"};
constexpr const char* testigiorno[] = {"data fattura", "al 10", "al 15", "al 20", "fine mese"};
// The values stored in `giornoscadenza`, in the same order as the buttons: giorno[2], "al 15", is
// stored as 15, "data fattura" as 0 and "fine mese" as 30. The names, captions and values must
// stay aligned.
constexpr qint16 valorigiorno[] = {0, 10, 15, 20, 30};

QCheckBox* casella(QWidget* padre, const char* nome, const char* testo) {
    auto* c = new QCheckBox(QString::fromUtf8(testo), padre);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QGroupBox* cornice(QWidget* padre, const char* testo, std::initializer_list<QRadioButton*> opzioni, bool orizzontale) {
    auto* g = new QGroupBox(QString::fromUtf8(testo), padre);
    QBoxLayout* l = orizzontale ? static_cast<QBoxLayout*>(new QHBoxLayout(g)) : new QVBoxLayout(g);
    for (QRadioButton* o : opzioni) {
        // Radio buttons exclude each other among those with the same parent. Moving them into the
        // frame lets each frame keep one choice of its own; left on the window, all of them would
        // form a single group.
        o->setParent(g);
        l->addWidget(o);
    }
    return g;
}

}  // namespace

REGPAG::REGPAG(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGPAG"));
    setWindowTitle(QStringLiteral("Registrazione condizioni pagamento"));

    auto* Label1 = new QLabel(QStringLiteral("Descrizione"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    controlli::mostrainizio(text1);
    // No longer than the key of the description index of "cpag".
    text1->setMaxLength(tabellacampi<reccondizionepagamento>().front().campo.lunghezzachiave);
    text1->installEventFilter(this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // With sorting on, a description added later goes to its place in the list by itself.
    List1->setSortingEnabled(true);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSizeF(9.75);
    List1->setFont(fisso);

    tipord = opzione(this, "tipord", "Rimessa diretta");
    tiporb = opzione(this, "tiporb", "Ricevuta bancaria");
    for (int i = 0; i < 5; ++i) {
        rate[i] = opzione(this, nomirate[i], testirate[i]);
        salto[i] = opzione(this, nomisalto[i], testisalto[i]);
        giorno[i] = opzione(this, nomigiorno[i], testigiorno[i]);
    }
    cornici[0] = cornice(this, "Tipo", {tipord, tiporb}, false);
    cornici[1] = cornice(this, "Numero rate", {rate[0], rate[1], rate[2], rate[3], rate[4]}, false);
    cornici[2] = cornice(this, "Prima rata", {salto[0], salto[1], salto[2], salto[3], salto[4]}, false);
    cornici[3] = cornice(this, "Giorno scadenza", {giorno[0], giorno[1], giorno[2], giorno[3], giorno[4]}, false);
    Check1 = casella(this, "Check1", "Agosto a fine mese");
    Check2 = casella(this, "Check2", "Salta mese Agosto");
    Check4 = casella(this, "Check4", "Agosto e Dicembre al 15 successivo");
    Check3 = casella(this, "Check3", "Solo descrizione senza registrazione");
    auto* Label2 = new QLabel(QStringLiteral(" nello scadenzario"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command1 = new QPushButton(QStringLiteral("Agg&iungi"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Elimina"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command3->setObjectName(QStringLiteral("Command3"));

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Label1);
    sinistra->addWidget(text1);
    sinistra->addWidget(List1);
    auto* cornicilayout = new QHBoxLayout;
    for (QGroupBox* g : cornici) cornicilayout->addWidget(g);
    auto* destra = new QVBoxLayout;
    destra->addLayout(cornicilayout);
    auto* Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    destra->addWidget(Line1);
    destra->addWidget(Check1);
    destra->addWidget(Check2);
    destra->addWidget(Check4);
    destra->addWidget(Check3);
    destra->addWidget(Label2);
    destra->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);
    destra->addLayout(pulsanti);
    auto* h = new QHBoxLayout(this);
    h->addLayout(sinistra);
    h->addLayout(destra);

    // The starting choice is set before the signals are connected, so no handler runs for it:
    // direct remittance, one instalment, 30 days, invoice date.
    tipord->setChecked(true);
    rate[1]->setChecked(true);
    salto[0]->setChecked(true);
    giorno[0]->setChecked(true);

    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!riempimento_) List1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &REGPAG::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGPAG::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &REGPAG::Command3_Click);
    // toggled, not clicked: a box or option set from code acts as a click.
    connect(Check1, &QCheckBox::toggled, this, &REGPAG::Check1_Click);
    connect(Check2, &QCheckBox::toggled, this, &REGPAG::Check2_Click);
    connect(Check4, &QCheckBox::toggled, this, &REGPAG::Check4_Click);
    connect(Check3, &QCheckBox::toggled, this, &REGPAG::Check3_Click);
    // "a vista" has a handler of its own because it closes options that the other four open again.
    connect(rate[0], &QRadioButton::toggled, this, &REGPAG::rate0_Click);
    for (int i = 1; i < 5; ++i) connect(rate[i], &QRadioButton::toggled, this, &REGPAG::rate_Click);
    // Escape is "&Annulla"; Enter presses nothing: a condition is added
    // only by "Agg&iungi".
    controlli::tastipredefiniti(this, nullptr, Command3);
    controlli::installamenumodifica(this);

    riempilista();
}

// The flag covers both clearing and filling, since either may change the selection and List1_Click
// would then read a record in the middle of the refill.
void REGPAG::riempilista() {
    riempimento_ = true;
    List1->clear();
    List1->addItems(descrizionicondizioni());
    riempimento_ = false;
}

// Opens or closes everything that describes the terms. Check3 is left out on purpose: it is the
// box that opens them again. Opening takes no account of "a vista", which is why List1_Click
// applies that restriction afterwards.
void REGPAG::abilitacondizione(bool abilita) {
    for (QGroupBox* g : cornici) g->setEnabled(abilita);
    for (QCheckBox* c : {Check1, Check2, Check4}) c->setEnabled(abilita);
    for (QRadioButton* o : cornici[0]->findChildren<QRadioButton*>()) o->setEnabled(abilita);
    for (int i = 0; i < 5; ++i)
        for (QRadioButton* o : {rate[i], salto[i], giorno[i]}) o->setEnabled(abilita);
}

// Shows the selected condition. The record is searched by the text of the line, then copied out of
// the shared buffer before any control changes, because the handlers set off below run in between.
void REGPAG::List1_Click() {
    QListWidgetItem* voce = List1->currentItem();
    if (!voce) return;
    apricpag();
    QString trovata, primaria;
    statoisam = VmxGet(hcpag, 1, 1, voce->text(), trovata, primaria, bufcpagr);
    erroriarchivi(5, 20, 1149);
    chiudicpag();
    const reccondizionepagamento c = bufcpagr;
    text1->setText(c.descrizione);
    // An empty `tipo` marks a condition stored as a description only. The explicit call that
    // follows is needed because Check3_Click runs only when the box changes, not when two such
    // conditions are selected one after the other.
    Check3->setChecked(c.tipo.isEmpty());
    abilitacondizione(!c.tipo.isEmpty());
    if (c.tipo == QLatin1String("rd")) tipord->setChecked(true);
    if (c.tipo == QLatin1String("rb")) tiporb->setChecked(true);
    // `numerorate` is the index itself, while `primarata` counts from 1: a stored 3 selects
    // salto[2], "90 gg.". A value outside the range leaves the previous choice in place.
    if (c.numerorate >= 0 && c.numerorate <= 4) rate[c.numerorate]->setChecked(true);
    if (c.primarata >= 1 && c.primarata <= 5) salto[c.primarata - 1]->setChecked(true);
    for (int i = 0; i < 5; ++i)
        if (c.giornoscadenza == valorigiorno[i]) giorno[i]->setChecked(true);
    // `agosto` serves two boxes: 1 is Check1 and 2 is Check4. Each box that becomes checked clears
    // the other two through its handler, so if a record held both agosto 2 and saltaagosto 1,
    // Check4, set last, would remain.
    Check1->setChecked(c.agosto == 1);
    Check2->setChecked(c.saltaagosto == 1);
    Check4->setChecked(c.agosto == 2);
    // Applied again here because abilitacondizione has just opened every option, and rate0_Click
    // does not run when "a vista" was already selected. For a description-only condition the
    // frames are disabled, so their options stay closed whatever is set here.
    const bool vista = rate[0]->isChecked();
    for (int i = 0; i < 5; ++i) salto[i]->setEnabled(!vista);
    if (vista) giorno[0]->setChecked(true);
    for (int i = 1; i < 5; ++i) giorno[i]->setEnabled(!vista);
}

void REGPAG::Command1_Click() {
    const QString descrizione = text1->text();
    if (descrizione.isEmpty()) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stata inserita la descrizione"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        text1->setFocus();
        return;
    }
    reccondizionepagamento c;
    c.descrizione = descrizione;
    c.tipo = tipord->isChecked() ? QStringLiteral("rd") : QStringLiteral("rb");
    // Turns the positions of the buttons into stored values, the reverse of List1_Click: two
    // instalments, "60 gg." and "fine mese" give numerorate 2, primarata 2 and giornoscadenza 30.
    for (int i = 0; i < 5; ++i) {
        if (rate[i]->isChecked()) c.numerorate = static_cast<qint16>(i);
        if (salto[i]->isChecked()) c.primarata = static_cast<qint16>(i + 1);
        if (giorno[i]->isChecked()) c.giornoscadenza = valorigiorno[i];
    }
    c.agosto = Check1->isChecked() ? 1 : 0;
    // Check4 is tested after Check1 and takes precedence, storing 2 in the same field.
    if (Check4->isChecked()) c.agosto = 2;
    c.saltaagosto = Check2->isChecked() ? 1 : 0;
    // With Check3 the choices still visible in the closed options are discarded: an empty type and
    // zeros are what List1_Click recognises as a description only.
    if (Check3->isChecked()) {
        c.tipo.clear();
        c.numerorate = c.primarata = c.giornoscadenza = c.agosto = c.saltaagosto = 0;
    }
    // Only `registrata` goes past the switch. The other results leave the typed description and
    // the options as they are, with the focus in the description, so that the user can correct it
    // and try again.
    switch (aggiungicondizione(c)) {
    case EsitoCondizione::giapresente:
        ui::beep();
        ui::messaggio(QStringLiteral("Descrizione già registrata"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        text1->setFocus();
        return;
    case EsitoCondizione::codicinonliberi:
        ui::beep();
        ui::messaggio(QStringLiteral("Sono già registrate 2000 condizioni di pagamento"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        text1->setFocus();
        return;
    case EsitoCondizione::errore:
        // Reported already: the description is not listed, it was not stored.
        text1->setFocus();
        return;
    case EsitoCondizione::registrata: break;
    }
    // The new line is added under the flag so that it is not read back as a selection. Only the
    // description is cleared afterwards; the options stay, ready for a similar condition.
    riempimento_ = true;
    List1->addItem(descrizione);
    riempimento_ = false;
    text1->clear();
    text1->setFocus();
}

void REGPAG::Command2_Click() {
    QListWidgetItem* voce = List1->currentItem();
    // The current line may have lost its selection; acting on it then would delete a condition
    // that the user does not see highlighted.
    if (!voce || !voce->isSelected()) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stato selezionato nessun pagamento"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        return;
    }
    // This condition cannot be deleted from here: the request ends with a beep, before the archive
    // is opened.
    if (voce->text() == QLatin1String("Rimessa diretta a vista")) {
        ui::beep();
        return;
    }
    UsoCondizione uso;
    // A false result has two meanings, told apart by `uso`: with a description filled in, an
    // account still uses the condition and the list is left alone; otherwise the list is read
    // again.
    if (!eliminacondizione(voce->text(), uso) && !uso.descrizione.isEmpty()) {
        ui::beep();
        ui::messaggio(testocondizioneusata(uso), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
        return;
    }
    // Refilled in any case: a condition deleted elsewhere leaves the list too.
    riempilista();
    text1->clear();
}

void REGPAG::Command3_Click() { close(); }

// This box, Check2 and Check4 exclude each other, yet all three may be empty, which radio buttons
// would not allow. Clearing the others calls their handlers with false, which return at once, so
// the calls do not chase each other.
void REGPAG::Check1_Click(bool spuntata) {
    if (!spuntata) return;
    Check2->setChecked(false);
    Check4->setChecked(false);
}

void REGPAG::Check2_Click(bool spuntata) {
    if (!spuntata) return;
    Check1->setChecked(false);
    Check4->setChecked(false);
}

void REGPAG::Check4_Click(bool spuntata) {
    if (!spuntata) return;
    Check1->setChecked(false);
    Check2->setChecked(false);
}

// Acts in both directions, unlike the handlers above: checking closes the terms, clearing opens
// them again.
void REGPAG::Check3_Click(bool spuntata) {
    abilitacondizione(!spuntata);
    if (spuntata) text1->setFocus();
}

// Payment at sight leaves "data fattura" as the only open day, and it is selected before the
// others are closed so that no closed option remains chosen. The choice in `salto` is closed but
// not changed, and Command1_Click still stores it.
void REGPAG::rate0_Click(bool selezionata) {
    if (!selezionata) return;
    for (QRadioButton* o : salto) o->setEnabled(false);
    giorno[0]->setChecked(true);
    for (int i = 1; i < 5; ++i) giorno[i]->setEnabled(false);
}

void REGPAG::rate_Click(bool selezionata) {
    // A toggle also arrives, with false, from the button that loses the mark; only the one gaining
    // it reopens the options that "a vista" had closed.
    if (!selezionata || rate[0]->isChecked()) return;
    for (QRadioButton* o : salto) o->setEnabled(true);
    for (int i = 1; i < 5; ++i) giorno[i]->setEnabled(true);
}

bool REGPAG::eventFilter(QObject* o, QEvent* e) {
    // Selecting is put off until the event loop runs again, because a mouse press that gives the
    // focus also places the cursor and would undo the selection. With `text1` as context, the call
    // is dropped if the field is destroyed first.
    if (o == text1 && e->type() == QEvent::FocusIn) QTimer::singleShot(0, text1, [this] { text1->selectAll(); });
    return QWidget::eventFilter(o, e);
}
