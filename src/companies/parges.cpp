/*
 * Lets the user edit the program's settings on four pages and, on OK, stores them in the
 * parameters archive and the choice of data folder in the "rr" file. The constructor builds the
 * pages and ends with carica(), which fills them from bufparamr and keeps a copy of the record in
 * caricati_. Command1_Click makes its checks first, then fills bufparamw, replaces the stored
 * record if it still equals caricati_, applies the result and writes "rr" last. The reads go
 * through shared buffers (bufparamr, bufpcr) and the shared status statoisam, so a result must be
 * used or copied before the next read replaces it.
 */
#include "companies/parges.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "archives/archivi.h"
#include "archives/riscrittura.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/file/filecartella.h"
#include "platform/print/dimensione.h"
#include "platform/ui/ui.h"
#include "shell/avvio.h"
#include "shell/registro.h"

namespace {

const char* const testoricavi =
    "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture";

// Used both when the window loads and on OK: at loading it is a warning and the window opens all
// the same, on OK the save stops after it.
void avvisocontoricavi() {
    ui::beep();
    ui::messaggio(QString::fromUtf8(testoricavi), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}

// The account of that name in the open chart of accounts, into `bufpcr`.
bool cercaconto(const QString& nome, QString& codice) {
    // The name goes in as the search key and the account's code comes back in `codice`. The status
    // lands in the shared statoisam, so a caller still needing the status of an earlier read must
    // take it before calling this.
    QString trovata;
    statoisam = VmxGet(hpc, 1, 1, nome, trovata, codice, bufpcr);
    return statoisam == 0;
}

// Leaves the parameters archive open: the caller closes it with chiudiparam(). `posizione` only
// tells erroriarchivi which call was reading.
void leggiparametri(qint16 posizione) {
    apriparam();
    QString trovata, chiave;
    statoisam = VmxGet(hparam, 0, 1, QStringLiteral("1"), trovata, chiave, bufparamr);
    erroriarchivi(5, 22, posizione);
}

// Red goes in the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 + 128 *
// 256 = 33023. QColor::rgb() has red and blue the other way round and cannot stand in for it.
qint32 valorecolore(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Rounds to the nearest whole number before narrowing to 16 bits. The three-digit fields it is
// used on are limited to 999, well inside that range.
qint16 intero(double v) { return qint16(std::nearbyint(v)); }

// The print size is kept to what a page takes, 0 standing for the normal
// size: a size beyond it would print every line past the paper's edge.
bool dimensioneammessa(const controlli::CampoNumerico* c) {
    // Rounded exactly as OK stores it, so the value tested is the value written. A zero that
    // passes here is turned into 10 by Command1_Click.
    const int v = intero(c->valore());
    return v == 0 || (v >= stampa::dimensioneminima && v <= stampa::dimensionemassima);
}

QString testodimensione() {
    return QStringLiteral("Dimensione del carattere di stampa: valore non ammesso, da %1 a %2")
        .arg(stampa::dimensioneminima)
        .arg(stampa::dimensionemassima);
}

QCheckBox* casella(QWidget* padre, const char* nome, const char* testo) {
    auto* c = new QCheckBox(QString::fromUtf8(testo), padre);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

controlli::CampoNumerico* numero(QWidget* padre, const char* nome, int intere, int decimali) {
    auto* c = new controlli::CampoNumerico(padre);
    c->setObjectName(QString::fromLatin1(nome));
    // Three whole digits give a range from 0 to 10^3 - 1 = 999; five or more stop at 32767. The
    // nine-digit text1 also starts from here, but cifreminimoiva sets its digits again before
    // carica() puts a value in it.
    c->impostacifre(intere, decimali);
    // The whole-number fields store 16 bits.
    c->impostalimiti(0, intere >= 5 ? 32767 : std::pow(10.0, intere) - 1);
    c->setMaximumWidth(90);
    // A digit more than the stored value can hold is refused with a beep.
    return c;
}

}  // namespace

// Gives the folder with a closing "/", or "" when the path is not usable: "/srv/dati" becomes
// "/srv/dati/", "/srv/dati/" stays, "srv/dati" gives "". Callers take the empty result as a
// refusal, so it must not be used as a folder.
QString cartelladirete(const QString& percorso) {
    // A folder named from wherever the program happens to start would
    // change with it; "rr" holds one line.
    if (!percorso.startsWith(u'/') || percorso.contains(u'\n') || percorso.contains(u'\r')) return QString();
    return percorso.endsWith(u'/') ? percorso : percorso + u'/';
}

QString testosenzaarchivi(const QString& cartella) {
    return QStringLiteral("La cartella %1 non contiene gli archivi di Vesko (manca il registro delle aziende, "
                          "dataz): nulla è stato registrato")
        .arg(cartella);
}

// `riga` comes without a line end, which is added here. False means the choice was not recorded,
// and the caller has to tell the user.
bool scrivirr(const QString& riga) {
    // Written aside and then put in place: a write cut short never leaves an
    // empty "rr", which would name the program folder. Its folder synced
    // after the rename: a power cut soon after OK would otherwise bring back
    // the old "rr", and the next start would open the old data folder.
    return scriviintero(ui::cartellaprogramma() + QStringLiteral("/rr"), riga.toUtf8() + "\r\n");
}

Parges::Parges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Parges"));
    setWindowTitle(QStringLiteral("Parametri gestione"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The order of the pages matters twice. contabile() puts an event filter on text50, which
    // stampante() creates, so it must come after it; and the indices 0 to 3 are written out in
    // SSTab1_Click and Command1_Click, which have to change with any page moved or added.
    SSTab1->addTab(ambiente(), QStringLiteral("Ambiente"));
    SSTab1->addTab(stampante(), QStringLiteral("Stampante"));
    SSTab1->addTab(contabile(), QStringLiteral("Contabile"));
    SSTab1->addTab(rete(), QStringLiteral("Rete"));
    // Connected after the pages are added: the first addTab already changes the current page, and
    // SSTab1_Click uses Command1 and Command2, which do not exist until further down.
    connect(SSTab1, &QTabWidget::currentChanged, this, &Parges::SSTab1_Click);
    connect(Check2, &QCheckBox::toggled, this, &Parges::cifreminimoiva);

    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Parges::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Parges::Command2_Click);
    Command2->installEventFilter(this);
    controlli::tastipredefiniti(this, Command1, Command2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // Last, because it writes into fields of all four pages and relies on the connection of Check2
    // to cifreminimoiva.
    carica();
}

QWidget* Parges::ambiente() {
    auto* w = new QWidget;
    Check10 = casella(w, "Check10", "Mostra toolbar");
    Check12 = casella(w, "Check12", "Mostra agenda all'avvio del programma");
    Check11 = casella(w, "Check11", "Mostra barra di stato");
    Check2 = casella(w, "Check2", "Importi in Euro (con decimali)");
    text100 = numero(w, "text100", 3, 0);
    Check9 = casella(w, "Check9", "Visualizza anche descrizioni precedenti");
    Combo7 = new QComboBox(w);
    Combo7->setObjectName(QStringLiteral("Combo7"));
    // The position in the list plus 2 is the number of decimals: index 0 is 2, index 3 is 5.
    // carica() and Command1_Click both convert this way, so the entries must stay consecutive and
    // start from 2.
    Combo7->addItems({"2", "3", "4", "5"});
    Combo7->setCurrentIndex(0);
    Label22 = new QLabel(w);
    Label22->setObjectName(QStringLiteral("Label22"));
    Label22->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label22->setFixedSize(60, 22);
    // Without it the label would not paint its palette's Window colour, which is how mostracolore
    // shows the chosen colour.
    Label22->setAutoFillBackground(true);
    Command8 = controlli::pulsante(w, QStringLiteral("Command8"), QStringLiteral("..."));
    Command8->setFixedWidth(30);
    connect(Command8, &QPushButton::clicked, this, &Parges::Command8_Click);

    auto* f = new QFormLayout(w);
    for (QCheckBox* c : {Check10, Check12, Check11, Check2}) f->addRow(c);
    f->addRow(QStringLiteral("Numero massimo descrizioni nelle finestre di ricerca:"), text100);
    f->addRow(Check9);
    auto* decimali = new QHBoxLayout;
    decimali->addWidget(Combo7);
    auto* nota = new QLabel(QStringLiteral("(Il programma deve essere       riavviato per rendere effettiva la scelta)"), w);
    nota->setWordWrap(true);
    decimali->addWidget(nota, 1);
    f->addRow(QStringLiteral("Numero decimali prezzo unitario:"), decimali);
    auto* colore = new QHBoxLayout;
    colore->addWidget(Label22);
    colore->addWidget(Command8);
    colore->addStretch();
    f->addRow(QStringLiteral("Colore di sfondo:"), colore);
    return w;
}

QWidget* Parges::stampante() {
    auto* w = new QWidget;
    List3 = new QListWidget(w);
    List3->setObjectName(QStringLiteral("List3"));
    // Proportional families are listed as well; the red note under the list asks the user not to
    // pick one, and no check enforces it.
    List3->addItems(QFontDatabase::families());
    text50 = numero(w, "text50", 3, 0);
    text51 = numero(w, "text51", 3, 0);
    Combo5 = new QComboBox(w);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    // The zoom is kept as text, not as a number: carica() looks for the stored text among these
    // entries and OK stores the entry shown, so rewriting one ("75" as "75%") would stop stored
    // values from matching.
    Combo5->addItems({"30", "40", "50", "60", "70", "75", "80", "85", "90", "95", "100", "150"});
    Combo5->setMaximumWidth(90);
    Check1 = casella(w, "Check1", "Imposta stampante nell'emissione documenti");
    auto* nota = new QLabel(QStringLiteral("Il carattere non deve essere proporzionale"), w);
    nota->setStyleSheet(QStringLiteral("color: red;"));
    auto* v = new QVBoxLayout(w);
    v->addWidget(new QLabel(QStringLiteral("Carattere di stampa"), w));
    v->addWidget(List3);
    v->addWidget(nota);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Dimensione:"), text50);
    f->addRow(QStringLiteral("Numero righe per pagina:"), text51);
    f->addRow(QStringLiteral("Zoom anteprima:"), Combo5);
    v->addLayout(f);
    v->addWidget(Check1);
    return w;
}

QWidget* Parges::contabile() {
    auto* w = new QWidget;
    text1 = numero(w, "text1", 9, 0);
    text1->setMaximumWidth(140);
    Text30 = new controlli::CampoTesto(w);
    Text30->setObjectName(QStringLiteral("Text30"));
    Text30->setMaxLength(30);
    Text30->setMinimumWidth(260);
    Text30->installEventFilter(this);
    text50->installEventFilter(this);
    auto* v = new QVBoxLayout(w);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Importo minimo iva a debito:"), text1);
    v->addLayout(f);
    v->addWidget(new QLabel(QStringLiteral("Conto al quale imputare i ricavi dall'emissione fatture:"), w));
    v->addWidget(Text30);
    v->addStretch();
    return w;
}

QWidget* Parges::rete() {
    auto* w = new QWidget;
    cartellainuso = new QLabel(w);
    cartellainuso->setObjectName(QStringLiteral("cartellainuso"));
    cartellainuso->setWordWrap(true);
    // Option1 and Option2 have the same parent, which is what makes Qt untick one when the other
    // is ticked. Putting one of them inside Frame1 would break that.
    Option1 = new QRadioButton(QStringLiteral("Monoutente"), w);
    Option1->setObjectName(QStringLiteral("Option1"));
    cartellalocale = new QLabel(w);
    cartellalocale->setObjectName(QStringLiteral("cartellalocale"));
    cartellalocale->setWordWrap(true);
    Option2 = new QRadioButton(QStringLiteral("Rete "), w);
    Option2->setObjectName(QStringLiteral("Option2"));
    Frame1 = new QGroupBox(w);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label28 = new QLabel(QStringLiteral("Percorso completo della cartella dei dati sul server"), Frame1);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label29 = new controlli::CampoTesto(Frame1);
    Label29->setObjectName(QStringLiteral("Label29"));
    Label29->setMinimumWidth(360);
    Command9 = controlli::pulsante(Frame1, QStringLiteral("Command9"), QStringLiteral("Sfoglia"));
    auto* fv = new QVBoxLayout(Frame1);
    fv->addWidget(Label28);
    auto* riga = new QHBoxLayout;
    riga->addWidget(Label29, 1);
    riga->addWidget(Command9);
    fv->addLayout(riga);
    auto* Label8 =
        new QLabel(QStringLiteral("Dopo aver confermato riavviare  il programma per rendere effettiva la scelta"), w);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setStyleSheet(QStringLiteral("color: blue;"));
    auto* v = new QVBoxLayout(w);
    v->addWidget(cartellainuso);
    v->addSpacing(8);
    v->addWidget(Option1);
    auto* locale = new QHBoxLayout;
    locale->addSpacing(20);
    locale->addWidget(cartellalocale, 1);
    v->addLayout(locale);
    v->addWidget(Option2);
    v->addWidget(Frame1);
    v->addWidget(Label8);
    v->addStretch();
    // clicked comes from the user and not from setChecked, so carica() has to call Option_Click
    // itself after choosing the button.
    connect(Option1, &QRadioButton::clicked, this, &Parges::Option_Click);
    connect(Option2, &QRadioButton::clicked, this, &Parges::Option_Click);
    connect(Command9, &QPushButton::clicked, this, &Parges::Command9_Click);
    return w;
}

void Parges::carica() {
    leggiparametri(1316);
    chiudiparam();
    // Taken here for two reasons: cercaconto below replaces statoisam, and the default of 50
    // descriptions below changes bufparamr. A copy taken after that change would differ from the
    // stored record, and OK would report another workstation's save that never happened. It stays
    // empty when the record could not be read.
    caricati_ = statoisam == 0 ? std::optional<recparametri>(bufparamr) : std::nullopt;
    // Called directly because toggled fires only on a change: with lire stored, Check2 starts
    // unticked and stays so, and text1 would never get its format. It must come before text1
    // receives its value.
    cifreminimoiva(bufparamr.euro == 1);

    // The match is with the font in use, fontstampa. When that family is not installed no row is
    // chosen, and OK then stores "Courier New".
    for (int i = 0; i < List3->count(); ++i)
        if (List3->item(i)->text() == fontstampa) List3->setCurrentRow(i);
    Combo5->setCurrentIndex(Combo5->findText(bufparamr.zoom));
    text1->impostavalore(bufparamr.minimoiva);
    // The colour may be invalid; mostracolore then shows the window's own background, and OK keeps
    // the stored number as it was.
    colore_ = coloreparametro(bufparamr.coloresfondo);
    mostracolore(colore_);
    Check10->setChecked(bufparamr.toolbar == 1);
    Check11->setChecked(bufparamr.barrastato == 1);
    Check12->setChecked(bufparamr.agendaavvio == 1);
    Check1->setChecked(bufparamr.impostastampante == 1);
    Check2->setChecked(bufparamr.euro == 1);
    text50->impostavalore(bufparamr.dimensionefont);
    text51->impostavalore(bufparamr.righepagina);
    Check9->setChecked(bufparamr.descrizioniprecedenti == 1);
    // A stored 0 means no limit was ever set and is shown as 50. A 0 typed by the user is treated
    // differently: OK turns it into 2.
    if (bufparamr.maxdescrizioni == 0) bufparamr.maxdescrizioni = 50;
    text100->impostavalore(bufparamr.maxdescrizioni);
    const qint16 d = bufparamr.decimaliprezzo;
    // 3, 4 and 5 decimals select index 1, 2 and 3; any other stored value, 2 included, falls to
    // index 0, which is 2 decimals.
    Combo7->setCurrentIndex(d >= 3 && d <= 5 ? d - 2 : 0);

    QString codice;
    if (!cercaconto(bufparamr.descrizionecontoricavi, codice)) avvisocontoricavi();
    Text30->setText(bufparamr.descrizionecontoricavi);
    ui::impostapuntatore(ui::normale);

    // "mono", an empty line or no "rr": the archives beside the program are
    // this computer's; otherwise its own data folder is, and any other
    // folder named is a shared one.
    const QString voce = cartelladarr(testorr(ui::cartellaprogramma()));
    // With "mono" or nothing in "rr", Monoutente means the program's folder and is written back as
    // "mono". With "/srv/dati/" there, and this computer's own folder elsewhere, Rete is ticked
    // with that path, and Monoutente would write this computer's own folder.
    const bool accanto = voce.isEmpty() || voce == QStringLiteral("mono");
    localecartella_ = accanto ? ui::cartellaprogramma() + u'/' : cartelladatilocale();
    localeriga_ = accanto ? QStringLiteral("mono") : localecartella_;
    // What Command1_Click compares the new line with, to tell whether the folder is being changed.
    // An empty "rr" counts as "mono", so confirming without touching this page is no change.
    rigainiziale_ = accanto ? QStringLiteral("mono") : voce;
    const bool inrete = !accanto && !stessacartella(voce, localecartella_);
    Option2->setChecked(inrete);
    Option1->setChecked(!inrete);
    Label29->setText(inrete ? voce : QString());
    // Judged from dirdati, the folder open now, and not from "rr", which after an OK may already
    // name the folder of the next start.
    const bool questocomputer =
        stessacartella(dirdati, cartelladatilocale()) || stessacartella(dirdati, ui::cartellaprogramma());
    cartellainuso->setText(QStringLiteral("Cartella dei dati in uso: %1 (%2)")
                               .arg(dirdati, questocomputer ? QStringLiteral("di questo computer")
                                                            : QStringLiteral("in rete")));
    cartellalocale->setText(QStringLiteral("Cartella dei dati di questo computer: %1").arg(localecartella_));
    Option_Click();
    SSTab1->setCurrentIndex(0);
}

// The minimum VAT debit in euro has cents, in lire none: the field follows
// the currency ticked at once, its figure shown again in that currency's
// format (a text it cannot read stays, for "OK" to refuse). A double holds
// it: nine digits in lire, as many in euro with the cents.
void Parges::cifreminimoiva(bool ineuro) {
    const bool leggibile = !text1->text().isEmpty() && !text1->testorifiutato();
    // Read before controlli::cifre changes the format, since the text on show belongs to the old
    // one. The figure is carried over as it is: ticking euro does not convert an amount from lire.
    const double valore = text1->valore();
    controlli::cifre(text1, ineuro ? 7 : 9, ineuro ? 2 : 0);
    if (leggibile) text1->impostavalore(valore);
}

void Parges::mostracolore(const QColor& c) {
    QPalette p = Label22->palette();
    p.setColor(QPalette::Window, c.isValid() ? c : palette().color(QPalette::Window));
    Label22->setPalette(p);
}

// Only F5 in Text30 is consumed; other events go on to the base class, so the fields still handle
// their own focus and keys. The return from Command2 to the tabs is queued so that it runs after
// the focus change under way, which would otherwise have the last word.
bool Parges::eventFilter(QObject* o, QEvent* e) {
    // Leaving "Annulla" goes back to the tabs.
    if (o == Command2 && controlli::uscitadalcampo(e))
        QMetaObject::invokeMethod(SSTab1, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    // Nothing is stored on the way to "Annulla": no box for it.
    if (o == text50 && controlli::uscitadalcampo(e, o) && !dimensioneammessa(text50) &&
        !(QApplication::focusWidget() && QApplication::focusWidget()->property("annulla").toBool())) {
        controlli::riprendifocus(text50);
        controlli::rifiuto(testodimensione());
    }
    if (o == Text30) {
        // Undone by puliscistato() at the top of Text30_LostFocus, which therefore runs before the
        // early return for an empty field.
        if (e->type() == QEvent::FocusIn) statoricercaf5();
        if (controlli::uscitadalcampo(e)) Text30_LostFocus();
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
            Text30_F5();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Parges::Text30_LostFocus() {
    puliscistato();
    if (Text30->text().isEmpty()) return;
    QString codice;
    // The order of the two tests matters: bufpcr belongs to this name only when the search
    // succeeded, otherwise its `tipo` is left from another read. An empty name may be left here
    // without a beep, but OK refuses it.
    if (!cercaconto(Text30->text(), codice) || bufpcr.tipo != QStringLiteral("cc")) {
        ui::beep();
        Text30->setFocus();
    }
}

void Parges::Text30_F5() {
    // The ledger-account pick list; without it the field keeps its text.
    auto* elenco = qobject_cast<QDialog*>(caricafinestra(QStringLiteral("ricerca5")));
    if (!elenco) return;
    // The pick list gets the text through chiavericerca and answers through sceltaricerca. The
    // latter is cleared before the list opens, so the choice of an earlier search cannot be taken
    // for this one; if the list sets nothing, Text30 ends up empty.
    chiavericerca = Text30->text();
    Text30->clear();
    sceltaricerca.clear();
    elenco->exec();
    Text30->setText(sceltaricerca);
}

// The dialog opens on coloredialogo_, the last colour it returned, and not on colore_, the one
// loaded from the parameters.
void Parges::Command8_Click() {
    // A cancelled dialog still paints the swatch with the dialog's colour.
    coloredialogo_ = ui::dialogocolore(coloredialogo_);
    colore_ = coloredialogo_;
    mostracolore(colore_);
}

void Parges::Command9_Click() {
    // The company register picked in the shared folder names the folder.
    ui::DialogoFile d;
    d.filtro = QStringLiteral("(dataz.isd)|dataz.isd");
    d.indicefiltro = 1;
    // A text that is not a full path cannot be a starting folder, so the dialog then opens at the
    // root.
    d.cartellainiziale = cartelladirete(Label29->text()).isEmpty() ? QStringLiteral("/") : Label29->text();
    const QString scelto = ui::dialogofile(d);
    if (scelto.isEmpty()) return;
    // "/srv/dati/dataz.isd" gives "/srv/dati", to which the "/" is added. A register in the root
    // gives "/" already, hence the test.
    QString cartella = QFileInfo(scelto).path();
    if (!cartella.endsWith(u'/')) cartella += u'/';
    Label29->setText(cartella);
}

// The path is disabled but not cleared, so going to Monoutente and back keeps what was typed.
// Command1_Click must therefore look at Option2 before using Label29.
void Parges::Option_Click() {
    const bool inrete = Option2->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Command9),
                       static_cast<QWidget*>(Label29), static_cast<QWidget*>(Label28)})
        w->setEnabled(inrete);
}

void Parges::SSTab1_Click(int scheda) {
    QList<QWidget*> ordine;
    switch (scheda) {
    case 0: ordine = {SSTab1, Check10, Check11, Check12, Command1, Command2}; break;
    case 1: ordine = {SSTab1, List3, text50, text51, Combo5, Check1, Command1, Command2}; break;
    case 2: ordine = {SSTab1, text1, Text30, Command1, Command2}; break;
    // The network page keeps the order in which its widgets were created.
    default: return;
    }
    // Each call places the second widget right after the first, so the pairs must be chained from
    // the front: SSTab1 to List3, then List3 to text50, and so on.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);
}

void Parges::Command2_Click() { close(); }

// Up to the rewriting of the record a refusal returns with nothing stored and the window still
// open, so a new check belongs before that point.
void Parges::Command1_Click() {
    // The minimum is stored as it shows, in the currency ticked now.
    if (text1->testorifiutato()) {
        // The page is brought to the front first: a widget on a hidden page cannot take the focus.
        SSTab1->setCurrentIndex(2);
        text1->setFocus();
        controlli::rifiuto(Check2->isChecked()
                               ? QStringLiteral("L'importo minimo iva a debito non è valido: in euro ha al massimo "
                                                "7 cifre intere e 2 decimali")
                               : QStringLiteral("L'importo minimo iva a debito non è valido: in lire ha al massimo "
                                                "9 cifre e nessun decimale"));
        return;
    }
    // A size stored before it was kept to the page's is refused here too.
    if (!dimensioneammessa(text50)) {
        SSTab1->setCurrentIndex(1);
        text50->setFocus();
        controlli::rifiuto(testodimensione());
        return;
    }
    // The data folder "rr" will name must hold the archives, or the next
    // start finds none: checked before anything is written.
    QString cartella = localecartella_, riga = localeriga_;
    // Monoutente uses the pair prepared by carica(), where folder and line may differ (the
    // program's folder, but "mono"); for Rete the two are the same path.
    if (Option2->isChecked()) {
        cartella = riga = cartelladirete(Label29->text());
        QString rifiuto;
        // The text typed is tested first because cartelladirete gives "" both for an empty field
        // and for a path it refuses, and the two have different messages.
        if (Label29->text().isEmpty()) rifiuto = QStringLiteral("Non è stato inserito il percorso di rete");
        else if (cartella.isEmpty())
            rifiuto = QStringLiteral("Il percorso di rete deve essere il percorso completo di una cartella, a "
                                     "partire da /");
        if (!rifiuto.isEmpty()) {
            SSTab1->setCurrentIndex(3);
            Label29->setFocus();
            ui::messaggio(rifiuto, ui::ok, ui::esclamazione, QStringLiteral("Errore"));
            return;
        }
    }
    // The setting the program started with is the one in use: saving the
    // other pages keeps it as it is.
    if (riga != rigainiziale_ && !contienearchivi(cartella)) {
        SSTab1->setCurrentIndex(3);
        (Option2->isChecked() ? static_cast<QWidget*>(Label29) : Option1)->setFocus();
        ui::messaggio(testosenzaarchivi(cartella), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
        return;
    }

    // What the window does not edit is carried over or written empty.
    bufparamw = recparametri{};
    copiaparametri();
    // This step lays fields of an empty record over those just carried over, so it has to follow
    // copiaparametri(), and the window's own values have to be assigned after both or they could
    // be lost.
    copiacampi(recparametri{}, bufparamw, 4, 40);
    bufparamw.impostastampante = bufparamw.euro = bufparamw.descrizioniprecedenti = 0;

    bufparamw.minimoiva = text1->valore();
    // An invalid colour has no number of its own, so the stored one is written back.
    bufparamw.coloresfondo = colore_.isValid() ? valorecolore(colore_) : bufparamr.coloresfondo;
    bufparamw.toolbar = Check10->isChecked() ? 1 : 0;
    bufparamw.barrastato = Check11->isChecked() ? 1 : 0;
    bufparamw.agendaavvio = Check12->isChecked() ? 1 : 0;
    bufparamw.impostastampante = Check1->isChecked() ? 1 : 0;
    bufparamw.euro = Check2->isChecked() ? 1 : 0;
    bufparamw.descrizioniprecedenti = Check9->isChecked() ? 1 : 0;
    if (intero(text100->valore()) == 0) text100->impostavalore(2);
    bufparamw.maxdescrizioni = intero(text100->valore());
    // An item of the list can be current without being selected, for instance when the list merely
    // received the focus; only a selected one counts as a choice.
    bufparamw.fontstampa = List3->currentItem() && List3->currentItem()->isSelected() ? List3->currentItem()->text()
                                                                                      : QStringLiteral("Courier New");
    bufparamw.dimensionefont = intero(text50->valore());
    bufparamw.righepagina = intero(text51->valore());
    bufparamw.zoom = Combo5->currentText();
    // Zeros are replaced in the record, not in the fields: size 0 is stored as 10 and 0 lines per
    // page as 65.
    if (bufparamw.dimensionefont == 0) bufparamw.dimensionefont = 10;
    if (bufparamw.righepagina == 0) bufparamw.righepagina = 65;
    bufparamw.decimaliprezzo = qint16(Combo7->currentIndex() + 2);

    QString codice;
    // Searched again even though Text30 was checked on leaving it, because the name may have been
    // loaded and never touched. The search also gives `codice`, needed once the save is done.
    if (Text30->text().isEmpty() || !cercaconto(Text30->text(), codice)) {
        avvisocontoricavi();
        return;
    }
    bufparamw.descrizionecontoricavi = Text30->text();

    // Over the parameters as this window loaded them: another workstation's
    // save since is never undone.
    apriparam();
    std::optional<recparametri> attuali;
    const qint16 esito = riscrivisottoblocco<recparametri>(
        hparam, QStringLiteral("1"), attuali,
        [this](std::optional<recparametri>& p) {
            // Compares the record as it is now with the one carica() read. False gives up the
            // rewriting, which comes back as recordcambiato; true hands over bufparamw in its
            // place.
            if (!stessorecord(p, caricati_)) return false;
            p = bufparamw;
            return true;
        },
        PosizioniRiscrittura{22, 1311, 1311, 0});
    if (esito == recordcambiato) {
        // The archive is closed before the message, so it is not held open while the user reads.
        // caricati_ is not refreshed, so a second OK would meet the same difference: the window
        // has to be opened again.
        chiudiparam();
        controlli::rifiuto(QStringLiteral("I parametri sono stati modificati da un'altra postazione: chiudere la "
                                          "finestra e aprirla di nuovo"));
        return;
    }
    // Set only now, so a refused save leaves the account in use unchanged.
    contoricavi = codice;
    QString trovata, chiave;
    // Read back so that bufparamr holds the stored record before applicaparametri().
    // leggiparametri is not used because it would open the archive, which is still open here.
    statoisam = VmxGet(hparam, 0, 1, QStringLiteral("1"), trovata, chiave, bufparamr);
    erroriarchivi(5, 22, 1312);
    chiudiparam();
    applicaparametri();

    // The parameters are saved; a choice that did not reach "rr" would be
    // lost at the next start without a word.
    if (!scrivirr(rigarr(riga))) {
        // The parameters stay saved and the window closes all the same: only the choice of folder
        // has to be made again.
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stato possibile scrivere il file rr nella cartella del programma: "
                                     "la scelta Monoutente o Rete non è stata registrata"),
                      ui::ok, ui::esclamazione, QStringLiteral("Errore"));
    }
    close();
}
