/*
 * Runs the window that enters a counter receipt, posts it and, on request, prints it. An article
 * code is looked up, a quantity turns it into a line, and the line goes both into the list and
 * into c_, which is what registracorrispettivo posts. Focus changes drive the entry: eventFilter
 * sends them to the handlers, which search, add the line and move on. trovato_ and articolo_ carry
 * the article from the search to the adding. The list and c_.righe must change together, because
 * the list's count is the only record of how many lines there are.
 */
#include "documents/docdoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/date.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "articles/ricercam.h"
#include "documents/posta.h"
#include "documents/tipi.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/intestazione.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/stampamodulo.h"
#include "shell/cornice.h"
#include "shell/registro.h"
#include "vat_deadlines/tabellaiva.h"

namespace {

// The line array has 101 elements and uses 1 to 100, while list rows start at 0: row i of List1 is
// always c_.righe[i + 1].
constexpr int righemassime = 100;



// A fixed-pitch font is needed because the list lines are aligned by padding with blanks, and the
// headings are placed by character column.
QFont fisso() {
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(9.75);
    return f;
}

}  // namespace

DOCDOC::DOCDOC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DOCDOC"));
    setWindowTitle(QStringLiteral("Documento scarico interno/corrispettivo ric.fiscale"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(Frame1);
    Label1 = controlli::etichetta(Frame1, QStringLiteral("Label1"), QStringLiteral("Numero:"));
    text1 = controlli::numero(Frame1, QStringLiteral("text1"), 5, 0);
    Label2 = controlli::etichetta(Frame1, QStringLiteral("Label2"), QStringLiteral("Data:"));
    text2 = new controlli::CampoTesto(Frame1);
    text2->setObjectName(QStringLiteral("text2"));
    text2->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    g1->addWidget(Label1, 0, 0);
    g1->addWidget(text1, 0, 1);
    g1->addWidget(Label2, 1, 0);
    g1->addWidget(text2, 1, 1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(Frame2);
    Label3 = controlli::etichetta(Frame2, QStringLiteral("Label3"), QStringLiteral("Listino:"));
    Combo1 = new QComboBox(Frame2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Label4 = controlli::etichetta(Frame2, QStringLiteral("Label4"), QStringLiteral("Sconto:"));
    Sconto1 = controlli::numero(Frame2, QStringLiteral("Sconto1"), 2, 0);
    Check1 = new QCheckBox(QStringLiteral("Quantità automatica \"1\""), Frame2);
    Check1->setObjectName(QStringLiteral("Check1"));
    g2->addWidget(Label3, 0, 0);
    g2->addWidget(Combo1, 0, 1);
    g2->addWidget(Label4, 1, 0);
    g2->addWidget(Sconto1, 1, 1);
    g2->addWidget(Check1, 2, 0, 1, 2);

    Label6 = controlli::etichetta(this, QStringLiteral("Label6"), QStringLiteral("Codice"));
    Label7 = controlli::etichetta(this, QStringLiteral("Label7"), QStringLiteral("Descrizione"));
    Label8 = controlli::etichetta(this, QStringLiteral("Label8"), QStringLiteral("Quantità"));
    Codice = campocodicearticolo(this, QStringLiteral("Codice"));
    Label5 = controlli::etichetta(this, QStringLiteral("Label5"));
    Label5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label5->setFont(fisso());
    Quantita = controlli::numero(this, QStringLiteral("Quantita"), 6, 0);
    Label9 = new controlli::IntestazioneColonne(QStringLiteral("Prezzo    Sc.        Importo"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFont(fisso());
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fisso());
    // A list line takes 14 + 30 + 9 + 9 + 2 + 2 + 9 = 75 characters, so a width of 78 leaves three
    // to spare.
    List1->setMinimumSize(QFontMetrics(fisso()).horizontalAdvance(QString(78, u'0')), 300);
    Label10 = controlli::etichetta(this, QStringLiteral("Label10"), QStringLiteral("Totale:"));
    Label11 = controlli::etichetta(this, QStringLiteral("Label11"));
    Label11->setFont(fisso());
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label50 = controlli::etichetta(this, QStringLiteral("Label50"));
    Label50->setFont(fisso());
    Label50->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label50->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label50->setMinimumWidth(controlli::twip(0, 0, 1800, 0).width());
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Stampa e registra"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("Solo &registrazione"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Cancella riga"));
    Command4 = controlli::pulsante(this, QStringLiteral("Command4"), QStringLiteral("A&zzera tutto"));

    auto* v = new QVBoxLayout(this);
    auto* alto = new QHBoxLayout;
    alto->addWidget(Frame1);
    alto->addWidget(Frame2);
    v->addLayout(alto);
    // The entry row stands over the lines it makes: the code, description and
    // quantity, with their headings, over the columns of the list that take
    // them.
    auto* voce = new QGridLayout;
    // No spacing between the cells, otherwise each field would stand a little further right than
    // the column it belongs to.
    voce->setHorizontalSpacing(0);
    voce->setContentsMargins(controlli::iniziocolonna(List1, 1), 0, 0, 0);
    // First columns of code, description and quantity, then the column after them: 1 + 14 = 15, 15
    // + 30 = 45, 45 + 9 = 54. They follow the widths in rigalistacorrispettivo and must change
    // with them, as must the end columns given to Label9 below.
    const int colonne[] = {1, 15, 45, 54};
    const QList<QList<QWidget*>> campi = {{Label6, Codice}, {Label7, Label5}, {Label8, Quantita}};
    for (int c = 0; c < 3; ++c) {
        const int larghezza =
            controlli::iniziocolonna(List1, colonne[c + 1]) - controlli::iniziocolonna(List1, colonne[c]);
        for (int r = 0; r < 2; ++r) {
            campi[c][r]->setFixedWidth(larghezza);
            voce->addWidget(campi[c][r], r, c);
        }
    }
    voce->setColumnStretch(3, 1);
    v->addLayout(voce);
    // Over the price, discount and amount columns of the list's lines, each
    // ending where its column ends.
    Label9->impostacolonne(List1, {62, 66, 75});
    v->addWidget(Label9);
    v->addWidget(List1);
    auto* totale = new QHBoxLayout;
    totale->addStretch();
    totale->addWidget(Label11);
    totale->addWidget(Label10);
    totale->addWidget(Label50);
    v->addLayout(totale);
    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) pulsanti->addWidget(b);
    v->addLayout(pulsanti);

    const QList<QWidget*> ordine = {text1, text2, Combo1, Sconto1, Check1, Codice, Quantita, List1,
                                    Command1, Command2, Command3, Command4};
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);

    // Only these four fields pass their events through eventFilter; another field that needs focus
    // handling must be added here as well as there.
    for (QWidget* w : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text2),
                       static_cast<QWidget*>(Codice), static_cast<QWidget*>(Quantita)})
        w->installEventFilter(this);
    connect(Codice, &controlli::CampoTesto::tastogiu, this, [this](int& t, int) { Codice_KeyDown(t); });
    connect(Codice, &controlli::CampoTesto::tastopremuto, this, &DOCDOC::Codice_KeyPress);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { List1_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, &DOCDOC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &DOCDOC::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &DOCDOC::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &DOCDOC::Command4_Click);
    controlli::tastipredefiniti(this, nullptr, nullptr);
    controlli::installamenumodifica(this);

    // ---- Load ----
    for (int k = 1; k <= 50; ++k) Combo1->addItem(QString::number(k));
    Combo1->setCurrentIndex(0);
    text2->impostatesto(oggi);
    proponinumero();
    // The VAT codes and rates are read once, when the window is built. azzeralinee leaves them
    // alone, and calcola3 zeroes each slot's amounts before summing, so those of the last receipt
    // do not carry over.
    c_.iva = slotdellatabella(leggitabellaiva(1263));
    azzeralinee();
    controlli::centra(this, 8);
}

// ---- helpers ---------------------------------------------------------------

bool DOCDOC::ineuro() const { return euro == 1; }

// The list is the line counter; c_.righe is of fixed size and cannot tell how many of its elements
// are in use.
int DOCDOC::quanterighe() const { return List1->count(); }

// Reads counter "co1" afresh on each call, so that after a posting the proposal moves on. On a
// failed read the field is left empty.
void DOCDOC::proponinumero() {
    QString trovata, primaria;
    statoisam = VmxGet(hpr, 0, 1, QStringLiteral("co1"), trovata, primaria, bufprr);
    erroriarchivi(5, 4, 1288);
    // A counter that could not be read proposes nothing rather than the
    // value of another counter left in the buffer.
    // Past the numbers the receipts hold already: a proposal is never refused.
    const qint32 proposto = statoisam == 0 ? numerodaproporre(12, bufprr.valore) : 0;
    text1->setText(proposto > 0 ? QString::number(proposto) : QString());
}

// Empties the list and the array together, since a line left in only one of them would break their
// pairing. The quantity is not touched here; Codice_GotFocus sets it to 0.
void DOCDOC::azzeralinee() {
    List1->clear();
    Codice->clear();
    Label5->clear();
    Label50->clear();
    Label11->clear();
    c_.righe = {};
    trovato_ = false;
}

// With trovato_ false, Quantita_LostFocus cannot add the previous article a second time: a new
// search has to succeed first.
void DOCDOC::svuotariga() {
    Codice->clear();
    Label5->clear();
    Quantita->impostavalore(0);
    trovato_ = false;
}

// Looks the text up on index 0 and, failing that, on index 3. True means that an article is
// waiting for its quantity. False means either that none was found or that the automatic quantity
// has already dealt with it; in both cases the focus is on the code and the caller must not move
// on.
bool DOCDOC::cercaarticolo() {
    const QString testo = Codice->text();
    // A code taken back from the list carries its blanks: the article is
    // the one whose code is the text without them.
    QString codice = testo;
    while (codice.endsWith(u' ')) codice.chop(1);
    aprima();
    QString trovata, primaria;
    statoisam = VmxGet(hma, 0, 1, codice, trovata, primaria, bufmar);
    if (statoisam != 0) statoisam = VmxGet(hma, 3, 1, codice, trovata, primaria, bufmar);
    // The outcome is copied before the archive is closed, so the test below does not depend on
    // what the shared statoisam holds by then.
    const qint16 stato = statoisam;
    chiudima();
    if (stato != 0) {
        trovato_ = false;
        ui::beep();
        Codice->clear();
        Codice->setFocus();
        return false;
    }
    // bufmar is a shared buffer that other reads refill, the posting's among them, so the article
    // is copied for the line still to be made.
    articolo_ = bufmar;
    trovato_ = true;
    // The field takes the article's own code, also when index 3 found it, so that Codice_LostFocus
    // can recognise it and skip a second search.
    Codice->setText(bufmar.codice);
    Label5->setText(bufmar.descrizione);
    if (Check1->isChecked()) {
        Quantita->impostavalore(1);
        aggiungiriga();
        svuotariga();
        Codice->setFocus();
        return false;
    }
    return true;
}

// False only when the amount is refused, which tells Quantita_LostFocus to keep the entry for
// correction. A full list gives true although nothing is added, and the entry is then cleared.
bool DOCDOC::aggiungiriga() {
    if (quanterighe() >= righemassime) {
        controlli::rifiuto(QStringLiteral("Non si possono inserire più di 100 articoli"), ui::titoloapplicazione());
        return true;
    }
    // The first entry of the combo, index 0, is price list 1, and articolo_.listino is indexed by
    // that same number.
    const int listino = Combo1->currentIndex() + 1;
    // For example, 3 pieces at 10,00 with a discount of 10 make a line of 30,00 - 3,00 = 27,00.
    const RigaDocumento r = rigacorrispettivo(articolo_.codice, articolo_.descrizione, Quantita->valore(),
                                              articolo_.listino[size_t(listino)], int(Sconto1->valore()), ineuro());
    // With three lines in the list the new one becomes element 4 of the array and row 3 of the
    // list.
    const int n = quanterighe() + 1;
    // The line goes into the array before the check because importicorrispettivo judges the
    // receipt as a whole, total included; a refusal takes it out again.
    c_.righe[size_t(n)] = r;
    if (!importicorrispettivo(c_.righe, c_.iva, ineuro())) {
        // A line whose amount, or the total with it, money cannot hold is
        // not added.
        c_.righe[size_t(n)] = {};
        controlli::rifiuto(QString::fromLatin1(importotroppogrande));
        return false;
    }
    List1->addItem(rigalistacorrispettivo(r, ineuro()));
    List1->setCurrentRow(n - 1);
    aggiornatotale();
    return true;
}

// Sums all the lines again instead of adjusting the old total, so adding and removing need no
// arithmetic of their own.
void DOCDOC::aggiornatotale() {
    const double totale = totalecorrispettivo(c_.righe);
    Label50->setText(testototalecorrispettivo(totale, ineuro()));
    if (!ineuro()) Label11->setText(testoeurocorrispettivo(totale, false));
}

// Takes row indice out of the list and closes the gap in the array. Removing row 1 of three drops
// element 2: element 3 moves down to 2 and the empty element 4 to 3. Without the shift the later
// rows would no longer match their elements.
void DOCDOC::rimuoviriga(int indice) {
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete List1->takeItem(indice);
    for (int i = indice + 1; i < righemassime; ++i) c_.righe[size_t(i)] = c_.righe[size_t(i + 1)];
    // The loop ends by copying element 100 into 99; left as it was, element 100 would be counted
    // twice in a full receipt.
    c_.righe[righemassime] = {};
    aggiornatotale();
}

// ---- events ----------------------------------------------------------------

bool DOCDOC::eventFilter(QObject* o, QEvent* e) {
    // The date and the quantity react only to being left, the number and the code to both. The
    // event is passed on in every case, so the fields still do their own focus work.
    const bool entrata = controlli::entratanelcampo(e);
    const bool uscita = controlli::uscitadalcampo(e, o);
    if (entrata || uscita) {
        if (o == text1) entrata ? text1_GotFocus() : text1_LostFocus();
        else if (o == text2 && uscita) text2_LostFocus();
        else if (o == Codice) entrata ? Codice_GotFocus() : Codice_LostFocus();
        else if (o == Quantita && uscita) Quantita_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}

// The window can close while the code still has the focus, so the search hint that Codice_GotFocus
// put up is cleared here too.
void DOCDOC::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

// Back on the code, the quantity is 0 again, and Quantita_LostFocus adds nothing until a new one
// is typed.
void DOCDOC::Codice_GotFocus() {
    Label5->clear();
    Quantita->impostavalore(0);
    statoricercaf5f6();
}

// When ricercaarticolo returns true, the code now in the field is looked up just as if Enter had
// been pressed.
void DOCDOC::Codice_KeyDown(int& tasto) {
    if (!ricercaarticolo(Codice, tasto)) return;
    if (!Codice->text().isEmpty()) cercaarticolo();
}

// 13 is the Enter key, handed back as 0 through the reference. The result of the search is not
// used: going on to the quantity is left to Codice_LostFocus.
void DOCDOC::Codice_KeyPress(int& carattere) {
    if (carattere != 13) return;
    carattere = 0;
    if (!Codice->text().isEmpty()) cercaarticolo();
}

// An empty code lets the focus go where it was heading, so the list and the buttons can be reached
// without entering an article.
void DOCDOC::Codice_LostFocus() {
    puliscistato();
    if (Codice->text().isEmpty()) return;
    // Enter found it already: leaving goes on to the quantity.
    if (!(trovato_ && Codice->text() == articolo_.codice) && !cercaarticolo()) return;
    Quantita->setFocus();
}

// Leaving the quantity is what adds the line. A quantity of 0 adds nothing, and the focus returns
// to the code for the next article.
void DOCDOC::Quantita_LostFocus() {
    if (Quantita->valore() != 0) {
        if (trovato_ && !aggiungiriga()) {
            // Refused for its amount: the quantity stays to be corrected.
            Quantita->setFocus();
            return;
        }
        svuotariga();
    }
    Codice->setFocus();
}

// Takes a line back to be entered again: only its code returns to the field, while the quantity is
// typed anew and price and discount are those set at that time.
void DOCDOC::List1_DblClick() {
    const int i = List1->currentRow();
    // The index is tested first because without a current row currentItem() is null. A row can
    // also be current without being selected, and that does not count.
    if (i < 0 || !List1->currentItem()->isSelected()) {
        ui::beep();
        return;
    }
    // The code is copied before the removal, which moves the next line into this element.
    const QString codice = c_.righe[size_t(i + 1)].codice;
    rimuoviriga(i);
    trovato_ = false;
    Codice->setText(codice);
    Codice->setFocus();
}

// Each entry puts a fresh proposal in place of whatever number the field held.
void DOCDOC::text1_GotFocus() { proponinumero(); }

void DOCDOC::text1_LostFocus() {
    const double n = text1->valore();
    // The upper limit is checked before the number is cast to qint32 below, so the cast cannot
    // overflow.
    if (n > posta::numeromassimo || n == 0) {
        text1->setFocus();
        return;
    }
    // An early check for the user's benefit: another workstation can still take the number before
    // the posting, which then moves on to the next free one.
    if (const TitolareNumero t = titolarenumero(12, qint32(n)); t.preso) {
        if (t.tipo != 0) controlli::rifiuto(testonumeropreso(t));
        else ui::beep();
        text1->setFocus();
    }
}

void DOCDOC::text2_LostFocus() {
    const QString t = text2->testo();
    if (t == mascheradata || t == QLatin1String("__/__/____")) text2->impostatesto(oggi);
}

// Settles the date, wants at least one line, asks about the warnings and only then posts. True
// means that the receipt is stored; after a false the lines are still there to be corrected or
// tried again.
bool DOCDOC::registrazione() {
    const QString t = text2->testo();
    if (t.isEmpty() || t == mascheradata || t == QLatin1String("__/__/____")) text2->impostatesto(oggi);
    QString data = text2->testo();
    if (!controlladataanno(data)) {
        text2->setFocus();
        return false;
    }
    if (quanterighe() == 0) return false;
    // The next year, opened already, will not follow it: told first.
    if (!confermaavvisi(avvisoannoaperto())) return false;
    c_.numero = text1->text();
    c_.data = data;
    const RegistrazioneCorrispettivo esito = registracorrispettivo(c_, ineuro());
    // The number is shown again before the outcome is looked at, because the posting may have
    // changed it: if 15 was taken meanwhile, the field now shows 16.
    text1->setText(c_.numero);
    if (!esito.registrato) {
        // esito.riga counts from 1, with 0 for no line, while list rows count from 0.
        if (esito.numerorifiutato) text1->setFocus();
        else if (esito.riga > 0) List1->setCurrentRow(esito.riga - 1);
        return false;
    }
    iddocumento_ = esito.iddocumento;
    return true;
}

void DOCDOC::Command1_Click() {
    if (!registrazione()) return;
    // This window has no shipping fields and gives these texts no value, so they are emptied
    // before the print instead of keeping whatever they held.
    for (QString* v : {&spedporto, &spedamezzo, &spedaspetto, &spedcolli, &spedpesonetto, &spedpesolordo,
                       &spedcausale, &speddata, &spedora, &spedvettore, &spedvettorevia})
        v->clear();
    iddocumento = iddocumento_;
    codicestampa = QStringLiteral("rr");
    modulialternativi = 0;
    anteprima = 0;
    // The receipt is already stored at this point, so the window goes on to the next one whatever
    // comes of the print.
    stampamodulo(iddocumento, codicestampa, 0, 0);
    nuovodocumento();
}

void DOCDOC::Command2_Click() {
    if (registrazione()) nuovodocumento();
}

void DOCDOC::nuovodocumento() {
    // Date, price list, discount and the check box stay for the next one.
    azzeralinee();
    proponinumero();
    Codice->setFocus();
}

void DOCDOC::Command3_Click() {
    const int i = List1->currentRow();
    if (i < 0 || !List1->currentItem()->isSelected()) {
        ui::beep();
        return;
    }
    rimuoviriga(i);
    Codice->setFocus();
}

void DOCDOC::Command4_Click() {
    // Only an explicit yes clears the lines. Number, date, price list and discount stay as they
    // are, and nothing already posted is touched.
    if (ui::messaggio(QStringLiteral("Azzerare tutto  ?"), ui::sino, ui::domanda, ui::titoloapplicazione(), 2) !=
        ui::rsi)
        return;
    azzeralinee();
    Codice->setFocus();
}
