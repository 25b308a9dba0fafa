/*
 * Builds a three-page window for typing a document and keeps its fields in step with the edited
 * document `e_.editor`. Focus changes pass through `eventFilter`, which calls the entry or leaving
 * handler of the field. The line handlers store the field in the line given by `linea`, recompute
 * through `calcolariga` and show the totals, while `visual` goes the other way and draws the ten
 * lines of the page chosen in `Spin`. Party reads land in the shared buffer `bufpcr`, whose price
 * list and percentages `codice_LostFocus` then applies to the lines. A derived window calls
 * `caricapagine` once its controls exist, and before `raccogli` it calls `prendicampo`, so that
 * the field still being typed reaches the document.
 */
#include "documents/finestradocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/ricercam.h"
#include "documents/campispedizione.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/intestazione.h"
#include "platform/controls/misure.h"
#include "platform/controls/pulsantecomando.h"
#include "platform/controls/spin.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/stampamodulo.h"
#include "shell/cornice.h"
#include "shell/registro.h"
#include "vat_deadlines/tabellaiva.h"

namespace {

const char* const formatoquantita = "###,###,##0.00";
const char* const formatototale = "##,###,###,##0.00";






// The unit prices' decimals: those of the parameters, at least 2.
int decimaliprezzo() { return bufparamr.decimaliprezzo < 2 ? 2 : bufparamr.decimaliprezzo; }

// The leading whole number of a text ("3 copie" -> 3); 0 when there is none.
int numeroiniziale(const QString& testo) {
    // At most nine digits are captured, so `toInt` cannot overflow: 999999999 still fits an `int`.
    // A longer run of digits is cut to its first nine, and a text that starts with a letter or a
    // sign does not match and gives 0.
    const auto m = QRegularExpression(QStringLiteral("^\\s*(\\d{1,9})")).match(testo);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// "##": a blank for 0.
QString duecifre(int n) { return n == 0 ? QString() : QString::number(n); }

// Tests the text of a field, which may not have reached the line yet; `rigatesto` answers the same
// question for a line already stored.
bool testoriga(const QString& codice) { return codice == QLatin1String("*") || codice == QLatin1String("**"); }

}  // namespace

// A window of another subsystem opened by name, loaded again so that it
// takes `nominativo` as it loads; this window does not wait for it.
void riaprifinestra(const QString& nome) {
    // The old window is destroyed here and not by a deferred delete, so it is gone before the next
    // statement opens the window by name. Callers must set `nominativo` before calling.
    if (QWidget* w = finestracaricata(nome)) delete w;
    mostrafinestra(nome, Schema::figlia);
}

// Creates the controls of the three pages and connects them, but loads no data: the derived window
// does that by calling `caricapagine` at the end of its own constructor. The names of some
// controls on the lines' page come from `nomi`, so that derived windows can keep different ones.
// No layout is set on the window itself; the derived class places `SSTab1` together with its own
// commands.
FinestraDocumento::FinestraDocumento(const NomiPaginaRighe& nomi, QWidget* parent) : QWidget(parent) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* pagina0 = pagina0_ = new QWidget;
    auto* pagina1 = new QWidget;
    auto* pagina2 = new QWidget;
    SSTab1->addTab(pagina0, QStringLiteral("Documento"));
    SSTab1->addTab(pagina1, QStringLiteral(" Articoli   "));
    SSTab1->addTab(pagina2, QStringLiteral("Dati spedizione"));

    // ---- page "Documento" ----
    Frame1 = new QGroupBox(QStringLiteral("Documento"), pagina0);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* vk = new QVBoxLayout(Frame1);
    // `Option1` is indexed by the kind's own `indice`, not by its position in the list. Code that
    // visits the buttons therefore goes through `opzioniemissione()` and does not count from 0.
    for (const auto& o : opzioniemissione()) {
        Option1[o.indice] = controlli::opzione(Frame1, controlli::nomeriga("Option1", o.indice), o.didascalia);
        vk->addWidget(Option1[o.indice]);
        // The index is copied because the lambda runs long after the loop variable is gone.
        // `clicked` is emitted for a user's click and for `click()`, but not for `setChecked`, so
        // checking a button from code would not run `Option1_Click`.
        const int i = o.indice;
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Frame2 = new QGroupBox(QStringLiteral("Estremi documento"), pagina0);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label6 = controlli::etichetta(Frame2, QStringLiteral("Label6"), QStringLiteral("Numero:"));
    // Digits only; more than five so that a number above 99999 is refused
    // by the check rather than cut while typing.
    text1 = controlli::campo(Frame2, QStringLiteral("text1"), 9);
    text1->impostasolonumeri(true);
    text1->setAlignment(Qt::AlignRight);
    Label7 = controlli::etichetta(Frame2, QStringLiteral("Label7"), QStringLiteral("Data:"));
    text2 = controlli::campo(Frame2, QStringLiteral("text2"));
    text2->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    Label3 = controlli::etichetta(Frame2, QStringLiteral("Label3"), QStringLiteral("Cliente"));
    Text7 = controlli::campo(Frame2, QStringLiteral("Text7"), 30);
    Label34 = controlli::valore(Frame2, QStringLiteral("Label34"), 4500);
    Label35 = controlli::valore(Frame2, QStringLiteral("Label35"), 4500);
    Label36 = controlli::valore(Frame2, QStringLiteral("Label36"), 4500);
    auto* ge = new QGridLayout(Frame2);
    ge->addWidget(Label6, 0, 0);
    ge->addWidget(text1, 0, 1);
    ge->addWidget(Label7, 0, 2, Qt::AlignRight);
    ge->addWidget(text2, 0, 3);
    ge->addWidget(Label3, 1, 0);
    ge->addWidget(Text7, 1, 1, 1, 3);
    ge->addWidget(Label34, 2, 1, 1, 3);
    ge->addWidget(Label35, 3, 1, 1, 3);
    ge->addWidget(Label36, 4, 1, 1, 3);
    controlli::larghezzafissa(text1, 1100);
    controlli::larghezzafissa(text2, 1300);

    auto* Frame3 = new QGroupBox(QStringLiteral("Destinazione merce"), pagina0);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Label30 = controlli::valore(Frame3, QStringLiteral("Label30"), 4500);
    Label31 = controlli::valore(Frame3, QStringLiteral("Label31"), 4500);
    Label32 = controlli::valore(Frame3, QStringLiteral("Label32"), 4500);
    LabelSPIN = controlli::valore(Frame3, QStringLiteral("LabelSPIN"), 400);
    LabelSPIN->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Spin1 = new controlli::Spin(Frame3);
    Spin1->setObjectName(QStringLiteral("Spin1"));
    // Values 1-30 are the party's destinations and 0 is none. Element 0 of the destination arrays
    // is not filled by `copiadestinazioni`, so going down to 0 shows empty labels.
    Spin1->impostalimiti(0, 30);
    Spin1->impostanomi(QStringLiteral("Destinazione successiva"), QStringLiteral("Destinazione precedente"));
    auto* gd = new QGridLayout(Frame3);
    gd->addWidget(Label30, 0, 0);
    gd->addWidget(Label31, 1, 0);
    gd->addWidget(Label32, 2, 0);
    auto* hs = new QHBoxLayout;
    hs->addWidget(LabelSPIN);
    hs->addWidget(Spin1);
    gd->addLayout(hs, 0, 1);

    Command5 = controlli::pulsante(pagina0, QStringLiteral("Command5"), QStringLiteral("&Mostra scheda"));
    Command6 = controlli::pulsante(pagina0, QStringLiteral("Command6"), QStringLiteral("&Varia dati"));
    Command7 = controlli::pulsante(pagina0, QStringLiteral("Command7"), QStringLiteral("N&uovo cliente"));
    Label1 = controlli::etichetta(pagina0, QStringLiteral("Label1"), QStringLiteral("N. copie:"));
    Combo2 = new QComboBox(pagina0);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    controlli::elencoscrivibile(Combo2);
    for (int c = 1; c <= 9; ++c) Combo2->addItem(QString::number(c));
    auto* g0 = new QGridLayout(pagina0);
    g0->addWidget(Frame1, 0, 0, 2, 1);
    g0->addWidget(Frame2, 0, 1, 1, 2);
    g0->addWidget(Frame3, 1, 1, 1, 2);
    auto* pulsanti0 = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Command5), static_cast<QWidget*>(Command6),
                       static_cast<QWidget*>(Command7)})
        pulsanti0->addWidget(w);
    pulsanti0->addStretch();
    pulsanti0->addWidget(Label1);
    pulsanti0->addWidget(Combo2);
    g0->addLayout(pulsanti0, 2, 0, 1, 3);
    g0->setRowStretch(3, 1);

    // ---- page " Articoli   " ----
    // The rows line up under one heading in a fixed-pitch font, small
    // enough for every field to show its widest value on a 1024-pixel
    // screen; the heading's words stand over the fields they head.
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSizeF(8);
    auto* intestazione = new controlli::IntestazioneColonne(
        QStringLiteral("    Codice              Descrizione           Quantità    Prezzo   Sconto/Magg.  Importo"),
        pagina1);
    intestazione->setObjectName(QStringLiteral("Label9"));
    intestazione->setFont(fisso);
    auto* righe = new QGridLayout;
    righe->setHorizontalSpacing(0);
    righe->setVerticalSpacing(1);
    righe->addWidget(intestazione, 0, 0, 1, 9);
    // These decimals only serve to build the fields; `leggitabelle` sets the digits of the price
    // fields again whenever the parameters are read.
    const int decimali = decimaliprezzo();
    // Rows count from 1 to 10 to match the document's lines, which start at 1; element 0 of the
    // field arrays is not set here.
    for (int r = 1; r <= 10; ++r) {
        prog[r] = controlli::etichetta(pagina1, controlli::nomeriga("prog", r), QString());
        codice[r] = campocodicearticolo(pagina1, controlli::nomeriga("codice", r));
        des[r] = controlli::campo(pagina1, controlli::nomeriga("des", r), 40);
        quantita[r] = controlli::numero(pagina1, controlli::nomeriga("quantita", r), 9, 2, true);
        prezzo[r] = controlli::numero(pagina1, controlli::nomeriga("prezzo", r), 11, decimali, true);
        sconto1[r] = controlli::campo(pagina1, controlli::nomeriga("sconto1", r), 7);
        sconto2[r] = controlli::campo(pagina1, controlli::nomeriga("sconto2", r), 7);
        sconto3[r] = controlli::campo(pagina1, controlli::nomeriga("sconto3", r), 7);
        importo[r] = controlli::numero(pagina1, controlli::nomeriga("importo", r), 12, 2, true);
        QWidget* colonne[9] = {prog[r],    codice[r],  des[r],     quantita[r], prezzo[r],
                               sconto1[r], sconto2[r], sconto3[r], importo[r]};
        for (int c = 0; c < 9; ++c) {
            colonne[c]->setFont(fisso);
            righe->addWidget(colonne[c], r, c);
        }
        prog[r]->setFixedWidth(QFontMetrics(fisso).horizontalAdvance(QStringLiteral("100 ")));
        numerariga(r, r);
        for (auto* s : {sconto1[r], sconto2[r], sconto3[r]}) s->setAlignment(Qt::AlignRight);
    }
    larghezzerighe();
    // Six headings stand over eight fields: the three percentage fields share the single heading
    // "Sconto/Magg.", so they are passed as one group.
    intestazione->impostacampi({{codice[1]}, {des[1]}, {quantita[1]}, {prezzo[1]}, {sconto1[1], sconto2[1], sconto3[1]},
                                {importo[1]}});
    Spin = new controlli::Spin(pagina1);
    Spin->setObjectName(QStringLiteral("Spin"));
    Spin->impostalimiti(0, 9);
    // Tab can reach the pager, but a click on it does not take the focus from the field being
    // typed in. No leaving event comes to store that field, which is why `eventFilter` calls
    // `prendicampo` when an arrow is pressed.
    Spin->setFocusPolicy(Qt::TabFocus);
    controlli::impostanome(Spin, QStringLiteral("Righe del documento"));
    Spin->impostanomi(QStringLiteral("Riga successiva"), QStringLiteral("Riga precedente"));
    righe->addWidget(Spin, 1, 9, 10, 1, Qt::AlignVCenter);

    auto* Frame4 = new QGroupBox(QStringLiteral("Codice magazzino"), pagina1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    articolo_ = controlli::opzione(Frame4, QLatin1String(nomi.articolo), QStringLiteral("Articolo"));
    barre_ = controlli::opzione(Frame4, QLatin1String(nomi.barre), QStringLiteral("Barre"));
    fornitore_ = controlli::opzione(Frame4, QLatin1String(nomi.fornitore), QStringLiteral("Fornitore"));
    // One of the three buttons must be checked from the start, since `codice_LostFocus` chooses
    // the archive key from them; with neither of the other two checked it searches by article
    // code.
    articolo_->setChecked(true);
    auto* hm = new QHBoxLayout(Frame4);
    hm->addWidget(articolo_);
    hm->addWidget(barre_);
    hm->addWidget(fornitore_);
    esistenza_ = controlli::valore(pagina1, QLatin1String(nomi.esistenza), 1500);
    disponibilita_ = controlli::valore(pagina1, QLatin1String(nomi.disponibilita), 1500);
    totalemerce_ = controlli::valore(pagina1, QLatin1String(nomi.totalemerce), 1800);
    totalefattura_ = controlli::valore(pagina1, QLatin1String(nomi.totalefattura), 1800);
    for (QLabel* l : {esistenza_, disponibilita_, totalemerce_, totalefattura_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scontocassa_ = controlli::etichetta(pagina1, QLatin1String(nomi.scontocassa), QStringLiteral("Sc. cassa"));
    Combo1 = new QComboBox(pagina1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The items run from 0 to 20 in order, so the text of an item is the percentage itself. The
    // computations take it with `toInt` from the current text.
    for (int c = 0; c <= 20; ++c) Combo1->addItem(QString::number(c));
    // Column 1 is left free in both rows. A derived window reaches this grid through `sottorighe_`
    // and puts its own buttons there, as EMDOC does with "A-Z" and "Nuovo".
    auto* sotto = sottorighe_ = new QGridLayout;
    sotto->addWidget(Frame4, 0, 0, 2, 1);
    sotto->addWidget(controlli::etichetta(pagina1, QLatin1String(nomi.didascaliaesistenza), QStringLiteral("Esist.:")), 0, 2, Qt::AlignRight);
    sotto->addWidget(esistenza_, 0, 3);
    sotto->addWidget(controlli::etichetta(pagina1, QLatin1String(nomi.didascaliadisponibilita), QStringLiteral("Disp.:")), 1, 2, Qt::AlignRight);
    sotto->addWidget(disponibilita_, 1, 3);
    sotto->addWidget(scontocassa_, 0, 4, Qt::AlignRight);
    sotto->addWidget(Combo1, 0, 5);
    sotto->addWidget(controlli::etichetta(pagina1, QLatin1String(nomi.didascaliamerce), QStringLiteral("Totale merce:")), 0, 6,
                     Qt::AlignRight);
    sotto->addWidget(totalemerce_, 0, 7);
    sotto->addWidget(controlli::etichetta(pagina1, QLatin1String(nomi.didascaliatotale), QStringLiteral("Totale fattura:")), 1, 6,
                     Qt::AlignRight);
    sotto->addWidget(totalefattura_, 1, 7);
    sotto->setColumnStretch(2, 1);
    auto* v1 = new QVBoxLayout(pagina1);
    v1->addLayout(righe);
    v1->addLayout(sotto);
    v1->addStretch();

    // ---- page "Dati spedizione" ----
    auto* Frame5 = new QGroupBox(QStringLiteral("Porto"), pagina2);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Option16 = controlli::opzione(Frame5, QStringLiteral("Option16"), QStringLiteral("Franco"));
    Option17 = controlli::opzione(Frame5, QStringLiteral("Option17"), QStringLiteral("Assegnato"));
    Option16->setChecked(true);
    auto* vp = new QVBoxLayout(Frame5);
    vp->addWidget(Option16);
    vp->addWidget(Option17);
    auto* Frame6 = new QGroupBox(QStringLiteral("Spedizione a mezzo"), pagina2);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Option18 = controlli::opzione(Frame6, QStringLiteral("Option18"), QStringLiteral("Mittente"));
    Option19 = controlli::opzione(Frame6, QStringLiteral("Option19"), QStringLiteral("Vettore"));
    Option20 = controlli::opzione(Frame6, QStringLiteral("Option20"), QStringLiteral("Destinatario"));
    Option18->setChecked(true);
    auto* vm = new QVBoxLayout(Frame6);
    vm->addWidget(Option18);
    vm->addWidget(Option19);
    vm->addWidget(Option20);
    Frame7 = new QGroupBox(QStringLiteral("Vettore"), pagina2);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    Label40 = controlli::etichetta(Frame7, QStringLiteral("Label40"), QStringLiteral("Nominativo"));
    Label41 = controlli::etichetta(Frame7, QStringLiteral("Label41"), QStringLiteral("Indirizzo"));
    Vettorenome = controlli::campo(Frame7, QStringLiteral("Vettorenome"), 40);
    vettorevia = controlli::campo(Frame7, QStringLiteral("vettorevia"), 40);
    auto* gv = new QGridLayout(Frame7);
    gv->addWidget(Label40, 0, 0);
    gv->addWidget(Vettorenome, 0, 1);
    gv->addWidget(Label41, 1, 0);
    gv->addWidget(vettorevia, 1, 1);
    // Matches the initial choice of `Option18`: the carrier's name and address open when
    // `Option19` is chosen, and `Option18_Click` keeps the two in agreement afterwards.
    Frame7->setEnabled(false);
    auto* Frame8 = new QGroupBox(QStringLiteral("Colli"), pagina2);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    colli = controlli::numero(Frame8, QStringLiteral("colli"), 5, 0, false);
    pesonetto = controlli::numero(Frame8, QStringLiteral("pesonetto"), 9, 2, false);
    pesolordo = controlli::numero(Frame8, QStringLiteral("pesolordo"), 9, 2, false);
    aspetto = controlli::campo(Frame8, QStringLiteral("aspetto"), 30);
    auto* gc = new QGridLayout(Frame8);
    gc->addWidget(controlli::etichetta(Frame8, QStringLiteral("Label42"), QStringLiteral("Numero")), 0, 0);
    gc->addWidget(colli, 0, 1);
    gc->addWidget(controlli::etichetta(Frame8, QStringLiteral("Label43"), QStringLiteral("Peso netto")), 1, 0);
    gc->addWidget(pesonetto, 1, 1);
    gc->addWidget(controlli::etichetta(Frame8, QStringLiteral("Label44"), QStringLiteral("Peso lordo")), 2, 0);
    gc->addWidget(pesolordo, 2, 1);
    gc->addWidget(controlli::etichetta(Frame8, QStringLiteral("Label45"), QStringLiteral("Aspetto esteriore")), 3, 0);
    gc->addWidget(aspetto, 3, 1);
    auto* Frame9 = new QGroupBox(QStringLiteral("Inizio trasporto"), pagina2);
    Frame9->setObjectName(QStringLiteral("Frame9"));
    datatrasporto = controlli::campo(Frame9, QStringLiteral("datatrasporto"));
    oratrasporto = controlli::campo(Frame9, QStringLiteral("oratrasporto"));
    oratrasporto->impostamaschera(QStringLiteral("%%.%%"));
    auto* gt = new QGridLayout(Frame9);
    gt->addWidget(controlli::etichetta(Frame9, QStringLiteral("Label46"), QStringLiteral("Data")), 0, 0);
    gt->addWidget(datatrasporto, 0, 1);
    gt->addWidget(controlli::etichetta(Frame9, QStringLiteral("Label47"), QStringLiteral("Ora")), 1, 0);
    gt->addWidget(oratrasporto, 1, 1);
    gt->setColumnStretch(2, 1);
    controlli::larghezzafissa(datatrasporto, 1300);
    controlli::larghezzafissa(oratrasporto, 800);
    auto* Frame10 = new QGroupBox(QStringLiteral("Causale trasporto"), pagina2);
    Frame10->setObjectName(QStringLiteral("Frame10"));
    text10 = controlli::campo(Frame10, QStringLiteral("text10"), 30);
    (new QVBoxLayout(Frame10))->addWidget(text10);
    auto* Frame11 = new QGroupBox(QStringLiteral("Riga di note"), pagina2);
    Frame11->setObjectName(QStringLiteral("Frame11"));
    Riganote = controlli::campo(Frame11, QStringLiteral("Riganote"), 80);
    (new QVBoxLayout(Frame11))->addWidget(Riganote);
    auto* g2 = new QGridLayout(pagina2);
    g2->addWidget(Frame5, 0, 0);
    g2->addWidget(Frame6, 0, 1);
    g2->addWidget(Frame7, 0, 2);
    g2->addWidget(Frame8, 1, 0, 1, 2);
    g2->addWidget(Frame9, 1, 2);
    g2->addWidget(Frame10, 2, 0, 1, 2);
    g2->addWidget(Frame11, 3, 0, 1, 3);
    g2->setRowStretch(4, 1);

    // ---- events ----
    for (QWidget* w : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text2), static_cast<QWidget*>(Text7),
                       static_cast<QWidget*>(colli), static_cast<QWidget*>(datatrasporto),
                       static_cast<QWidget*>(SSTab1->tabBar())})
        w->installEventFilter(this);
    // The line fields share one event filter, so their entry and leaving checks are run from
    // `eventFilter`, which finds the row by comparing pointers.
    for (int r = 1; r <= 10; ++r) {
        for (QWidget* w : {static_cast<QWidget*>(codice[r]), static_cast<QWidget*>(des[r]),
                           static_cast<QWidget*>(quantita[r]), static_cast<QWidget*>(prezzo[r]),
                           static_cast<QWidget*>(sconto1[r]), static_cast<QWidget*>(sconto2[r]),
                           static_cast<QWidget*>(sconto3[r]), static_cast<QWidget*>(importo[r])})
            w->installEventFilter(this);
        connect(codice[r], &controlli::CampoTesto::tastogiu, this, [this, r](int& t, int) { codice_KeyDown(r, t); });
        // `textEdited` is emitted for the user's typing and not for `setText`. `visual` and the
        // handlers can therefore write codes into the fields without making them look typed.
        connect(codice[r], &QLineEdit::textEdited, this, [this, r] { codicedigitato_[size_t(r)] = true; });
        connect(des[r], &controlli::CampoTesto::tastogiu, this, [this, r](int& t, int) { des_KeyDown(r, t); });
    }
    // A name typed is no longer the party accepted.
    connect(Text7, &QLineEdit::textEdited, this, [this] { codiceparte_.clear(); });
    connect(Text7, &controlli::CampoTesto::tastogiu, this, [this](int& t, int) {
        if (t != 116) return;
        const OpzioneEmissione* o = opzione();
        ricercafacilitata(Text7, o && o->fornitori ? QStringLiteral("ricerca3") : QStringLiteral("ricerca2"));
    });
    for (const auto& o : opzioniemissione()) Option1[o.indice]->installEventFilter(this);
    // The filter goes on the two arrows and not on `Spin`, because they receive the mouse press;
    // `eventFilter` recognises them by their parent. `Spin` must exist already, as its arrows are
    // looked up here.
    for (QToolButton* freccia : Spin->findChildren<QToolButton*>()) freccia->installEventFilter(this);
    connect(Spin1, &controlli::Spin::cambiato, this, &FinestraDocumento::Spin1_Change);
    connect(Spin, &controlli::Spin::cambiato, this, &FinestraDocumento::Spin_Change);
    // `activated` comes from a choice made by the user. `setCurrentIndex` in `caricapagine` does
    // not emit it, so resetting the discount there runs no computation.
    connect(Combo1, &QComboBox::activated, this, &FinestraDocumento::Combo1_Click);
    connect(Option18, &QRadioButton::clicked, this, &FinestraDocumento::Option18_Click);
    connect(Option19, &QRadioButton::clicked, this, &FinestraDocumento::Option18_Click);
    connect(Option20, &QRadioButton::clicked, this, &FinestraDocumento::Option18_Click);
    connect(Command5, &QPushButton::clicked, this, &FinestraDocumento::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, &FinestraDocumento::Command7_Click);
}

// Returns the fields in tab order without applying it: the derived window appends its own commands
// and calls `setTabOrder` on each neighbouring pair. `dopocodici` takes the buttons the derived
// window added to the lines' page, which follow the choice of article code.
QList<QWidget*> FinestraDocumento::ordinecampi(const QList<QWidget*>& dopocodici) const {
    QList<QWidget*> ordine = {SSTab1};
    for (const auto& o : opzioniemissione()) ordine << Option1[o.indice];
    ordine << text1 << text2 << Text7 << Spin1 << Command5 << Command6 << Command7 << Combo2;
    for (int r = 1; r <= 10; ++r)
        ordine << codice[r] << des[r] << quantita[r] << prezzo[r] << sconto1[r] << sconto2[r] << sconto3[r]
               << importo[r];
    ordine << Spin << Combo1 << articolo_ << barre_ << fornitore_ << dopocodici;
    ordine << Option16 << Option17 << Option18 << Option19 << Option20 << Vettorenome << vettorevia << colli
           << pesonetto << pesolordo << aspetto << datatrasporto << oratrasporto << text10 << Riganote;
    return ordine;
}

// Puts the window in its state before a kind is chosen: pages 1 and 2 closed, document frame
// disabled, copies hidden. `leggitabelle` must run before `visual`, because it sets the decimals
// with which the price fields show their values.
void FinestraDocumento::caricapagine(qint16 posizioneiva) {
    azzeraeditor(e_.editor);
    leggitabelle(posizioneiva);
    Combo1->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    SSTab1->setTabEnabled(1, false);
    SSTab1->setTabEnabled(2, false);
    Combo2->hide();
    Label1->hide();
    // Disabling the frame also disables what is inside it. `Label6` and `text1` are missing from
    // the list below on purpose of order: when `Option1_Click` enables the frame again the number
    // opens at once, while date and party wait for `fissatipo`.
    Frame2->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label3), static_cast<QWidget*>(text2),
                       static_cast<QWidget*>(Text7), static_cast<QWidget*>(Command5),
                       static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command7)})
        w->setEnabled(false);
    visual();
}

// Reads again what the window takes from the parameters and the VAT table. The whole slot array is
// replaced and its amounts start from 0, so slot amounts computed earlier are lost until the next
// computation. A parameter of 0 decimals is changed to 2 in the shared buffer itself, not just for
// this window.
void FinestraDocumento::leggitabelle(qint16 posizioneiva) {
    if (bufparamr.decimaliprezzo == 0) bufparamr.decimaliprezzo = 2;
    for (int r = 1; r <= 10; ++r) controlli::cifre(prezzo[r], 11, decimaliprezzo(), true);
    // The widths depend on the digits just set: a price with more decimals needs a wider field.
    larghezzerighe();
    e_.editor.iva = slotdellatabella(leggitabellaiva(posizioneiva));
}

// ---- helpers ---------------------------------------------------------------

void FinestraDocumento::larghezzerighe() {
    for (int r = 1; r <= 10; ++r)
        for (QLineEdit* c : std::initializer_list<QLineEdit*>{codice[r], des[r], quantita[r], prezzo[r], sconto1[r],
                                                              sconto2[r], sconto3[r], importo[r]})
            c->setFixedWidth(controlli::larghezzapiena(c));
}

// Commits the window to the kind `o` once its number field is entered: the other kinds are locked,
// date and party open, and so does the lines' page. The cash discount and the shipping page open
// only if the kind has them. `liberatipo` is the way back.
void FinestraDocumento::fissatipo(const OpzioneEmissione& o) {
    for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Frame2), static_cast<QWidget*>(text1), static_cast<QWidget*>(text2),
                       static_cast<QWidget*>(Text7), static_cast<QWidget*>(Command5),
                       static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command7)})
        w->setEnabled(true);
    Frame1->setEnabled(false);
    for (const auto& q : opzioniemissione())
        if (q.indice != o.indice) Option1[q.indice]->setEnabled(false);
    Combo1->setEnabled(o.scontocassa);
    scontocassa_->setEnabled(o.scontocassa);
    SSTab1->setTabEnabled(1, true);
    SSTab1->setTabEnabled(2, o.spedizione);
}

// Undoes `fissatipo` so that another kind can be chosen. The first page is selected before the
// others are disabled, so the tab widget need not pick a page itself. The checked kind stays
// checked and `Frame2` stays enabled, so the same kind can go straight on to its next number.
void FinestraDocumento::liberatipo() {
    SSTab1->setCurrentIndex(0);
    SSTab1->setTabEnabled(1, false);
    SSTab1->setTabEnabled(2, false);
    for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label3), static_cast<QWidget*>(text2),
                       static_cast<QWidget*>(Text7), static_cast<QWidget*>(Command5),
                       static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command7)})
        w->setEnabled(false);
    Frame1->setEnabled(true);
    for (const auto& o : opzioniemissione()) Option1[o.indice]->setEnabled(true);
    SSTab1->setFocus();
    Label6->setEnabled(true);
    text1->setEnabled(true);
}

// Gives the `indice` of the checked kind, or 0 when none is checked yet. `opzione` looks that
// number up, and its callers test the pointer before using it.
int FinestraDocumento::selezionata() const {
    for (const auto& o : opzioniemissione())
        if (Option1[o.indice]->isChecked()) return o.indice;
    return 0;
}

const OpzioneEmissione* FinestraDocumento::opzione() const { return opzioneemissione(qint16(selezionata())); }

int FinestraDocumento::paginarighe() const { return Spin->valore(); }

int FinestraDocumento::linea(int r) const { return 10 * paginarighe() + r; }

bool FinestraDocumento::ineuro() const { return euro == 1; }

// Values line `n` and shows the totals. With a field given it also shows the line's amount and, if
// some amount is too large for money, tells the user and puts the focus back on that field. In
// that case `n` must be on the page shown, because the amount is written to its row there. Without
// a field nothing is reported and the caller acts on the result.
bool FinestraDocumento::calcolariga(int n, QWidget* campo) {
    const OpzioneEmissione* o = opzione();
    // Kind 13 is the one whose prices are taken as including VAT; `totalidallerighe` makes the
    // same test, and the two must agree or the totals would change with the path that computed
    // them.
    const bool corrispettivo = o && o->indice == 13;
    // The leading `::` reaches the editor's function; without it the name would resolve to this
    // member.
    const bool tenuti = ::calcolariga(e_.editor, n, Combo1->currentText().toInt(), corrispettivo, ineuro());
    mostratotali();
    if (!campo) return tenuti;
    mostraimporto(rigadipagina(n));
    if (tenuti) return true;
    controlli::rifiuto(QString::fromLatin1(importotroppogrande));
    campo->setFocus();
    return false;
}

void FinestraDocumento::totalidallerighe() {
    const OpzioneEmissione* o = opzione();
    ::totalidallerighe(e_.editor, Combo1->currentText().toInt(), o && o->indice == 13, ineuro());
    mostratotali();
}

void FinestraDocumento::mostratotali() {
    totalemerce_->setText(formattanumero(e_.editor.totalemerce, QLatin1String(formatototale)));
    totalefattura_->setText(formattanumero(e_.editor.totalefattura, QLatin1String(formatototale)));
}

// The amount goes back to its field because a change of quantity, price or percentage alters it
// without the user touching that field.
void FinestraDocumento::mostraimporto(int r) { importo[r]->impostavalore(e_.editor.righe[linea(r)].importo); }

void FinestraDocumento::numerariga(int r, int n) {
    prog[r]->setText(etichettariga(n));
    // One heading stands over every column: each field says its own.
    controlli::impostanome(codice[r], QStringLiteral("Codice"), n);
    controlli::impostanome(des[r], QStringLiteral("Descrizione"), n);
    controlli::impostanome(sconto1[r], QStringLiteral("Sconto/Magg. 1"), n);
    controlli::impostanome(sconto2[r], QStringLiteral("Sconto/Magg. 2"), n);
    controlli::impostanome(sconto3[r], QStringLiteral("Sconto/Magg. 3"), n);
    quantita[r]->impostanome(QStringLiteral("Quantità"), n);
    prezzo[r]->impostanome(QStringLiteral("Prezzo"), n);
    importo[r]->impostanome(QStringLiteral("Importo"), n);
}

void FinestraDocumento::visual() {
    // The rows show the lines as they stand: nothing typed in them yet.
    codicedigitato_.fill(false);
    // Draws the ten lines of the current page from the document into the fields. Whatever a field
    // holds that was not stored yet is overwritten, so the field being typed in has to be taken
    // before the page changes.
    for (int r = 1; r <= 10; ++r) {
        const int n = linea(r);
        const RigaDocumento& l = e_.editor.righe[n];
        numerariga(r, n);
        codice[r]->setText(l.codice);
        des[r]->setText(l.descrizione);
        quantita[r]->impostavalore(l.quantita);
        prezzo[r]->impostavalore(l.prezzo);
        importo[r]->impostavalore(l.importo);
        sconto1[r]->setText(testopercentuale(l.sconto1));
        sconto2[r]->setText(testopercentuale(l.sconto2));
        sconto3[r]->setText(testopercentuale(l.sconto3));
    }
}

void FinestraDocumento::vaiapagina(int pagina) {
    // Setting the pager to the value it has already would announce no change and leave the old
    // contents on screen. The handler is called directly in that case, as when lines are sorted
    // while page 0 is showing.
    if (Spin->valore() == pagina)
        Spin_Change();
    else
        Spin->impostavalore(pagina);  // its change shows the page
}

// Empties the document and what the window shows of it, but leaves the kind, the date, the cash
// discount, the carrier and the reason for transport as they are. The VAT slots keep their codes
// and rates, so lines can be typed again without another read of the table.
void FinestraDocumento::azzeratutto() {
    azzeraeditor(e_.editor);
    text1->setText(QStringLiteral("0"));
    Text7->clear();
    codiceparte_.clear();
    for (QLabel* l : {Label34, Label35, Label36, Label30, Label31, Label32, esistenza_, disponibilita_, totalemerce_, totalefattura_})
        l->clear();
    destnome_.fill({});
    destindirizzo_.fill({});
    destcitta_.fill({});
    Spin1->blockSignals(true);
    Spin1->impostavalore(0);
    Spin1->blockSignals(false);
    LabelSPIN->clear();
    // The pager goes back to page 0 without running `Spin_Change`; `visual` is called just after,
    // once the lines are empty and the page is right, so the rows are drawn once.
    Spin->blockSignals(true);
    Spin->impostavalore(0);
    Spin->blockSignals(false);
    visual();
    colli->impostavalore(0);
    pesonetto->impostavalore(0);
    pesolordo->impostavalore(0);
    Riganote->clear();
}

// Reads the shared buffer, so it must follow a successful read of the party with no other account
// read in between.
void FinestraDocumento::mostraconto() {
    Label34->setText(bufpcr.descrizione2);
    Label35->setText(bufpcr.indirizzo);
    Label36->setText(bufpcr.cap + QLatin1Char(' ') + bufpcr.citta);
}

// The destinations are copied out of `bufpcr` because other reads reuse that buffer. Turning
// `Spin1` later then still shows those of the accepted party.
void FinestraDocumento::copiadestinazioni() {
    for (int d = 1; d <= 30; ++d) {
        destnome_[d] = bufpcr.destinazionenome[d];
        destindirizzo_[d] = bufpcr.destinazioneindirizzo[d];
        destcitta_[d] = bufpcr.destinazionecitta[d];
    }
}

void FinestraDocumento::mostradestinazione() {
    const int d = Spin1->valore();
    Label30->setText(destnome_[d]);
    Label31->setText(destindirizzo_[d]);
    Label32->setText(destcitta_[d]);
    LabelSPIN->setText(duecifre(d));
}

// Gives the widget to hide when the window is to disappear: its frame in the main window's area,
// or the window itself when it stands alone. Hiding just the content would leave an empty frame.
// The cast is needed because the method is const while its callers change the widget.
QWidget* FinestraDocumento::cornice() const {
    auto* c = qobject_cast<QMdiSubWindow*>(parentWidget());
    return c ? static_cast<QWidget*>(c) : const_cast<FinestraDocumento*>(this);
}

// ---- events ----------------------------------------------------------------

bool FinestraDocumento::eventFilter(QObject* o, QEvent* e) {
    // The arrows of the lines' pager first take the value of the line field
    // being typed in; a value refused keeps the page.
    if (e->type() == QEvent::MouseButtonPress && o->parent() == Spin && !prendicampo()) return true;
    // The mark left by a refusal is meant for the click that caused it. Once a key is pressed the
    // text may have changed, so the next `prendicampo` must run the check again.
    // `ShortcutOverride` counts too, because a key taken as a shortcut does not arrive as a
    // `KeyPress`.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) appenarifiutato_ = nullptr;
    if (e->type() == QEvent::KeyPress && o->parent() == Frame1 && !frecciaopzione_) {
        // The arrows on the document kinds choose the kind they land on.
        const int tasto = static_cast<QKeyEvent*>(e)->key();
        if (tasto == Qt::Key_Up || tasto == Qt::Key_Down || tasto == Qt::Key_Left || tasto == Qt::Key_Right) {
            // The key is sent on to the button so that it moves the focus itself, and only then is
            // it known which kind it landed on. The flag lets this second delivery through the
            // filter; without it the filter would send the event to itself endlessly. A kind
            // already checked by the move is not clicked twice, and returning true keeps the key
            // from being delivered again.
            frecciaopzione_ = true;
            QCoreApplication::sendEvent(o, e);
            frecciaopzione_ = false;
            auto* scelta = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            if (scelta && scelta != o && scelta->parent() == Frame1 && !scelta->isChecked()) scelta->click();
            return true;
        }
    }
    const bool entrata = controlli::entratanelcampo(e);
    // While `rifiutando_` is set the program is moving the focus itself, and the leaving checks
    // are skipped. Otherwise a check could show a second message or pull the focus back. Entry
    // handlers still run.
    const bool uscita = controlli::uscitadalcampo(e, o) && !rifiutando_;
    // A line field whose figure its own control refuses to leave.
    if (!uscita && !rifiutando_ && camporiga(o) && controlli::focuslasciato(e, o)) appenarifiutato_ = o;
    if (entrata || uscita) {
        // Inside this block a false `entrata` means that the field is being left, so one condition
        // is enough to choose between the two handlers.
        if (o == text1) entrata ? text1_GotFocus() : text1_LostFocus();
        else if (o == text2 && uscita) text2_LostFocus();
        else if (o == Text7) entrata ? Text7_GotFocus() : Text7_LostFocus();
        else if (o == colli && uscita) colli_LostFocus();
        else if (o == datatrasporto) entrata ? datatrasporto_GotFocus() : datatrasporto_LostFocus();
        else if (o == SSTab1->tabBar() && uscita && SSTab1->currentIndex() == 1) {
            // Leaving the tabs on the lines' page starts on the first line.
            codice[1]->setFocus();
        } else {
            // Handlers receive the row, and turn it into a line through `linea` themselves. The
            // search ends at the row that matched, since its handler may already have moved the
            // focus or turned the page.
            for (int r = 1; r <= 10; ++r) {
                if (o == codice[r]) entrata ? codice_GotFocus(r) : codice_LostFocus(r);
                else if (o == des[r]) entrata ? des_GotFocus(r) : des_LostFocus(r);
                else if (o == quantita[r]) entrata ? quantita_GotFocus(r) : quantita_LostFocus(r);
                else if (o == prezzo[r] && uscita) prezzo_LostFocus(r);
                else if (o == sconto1[r] && uscita) sconto_LostFocus(r, 1);
                else if (o == sconto2[r] && uscita) sconto_LostFocus(r, 2);
                else if (o == sconto3[r] && uscita) sconto_LostFocus(r, 3);
                else if (o == importo[r]) entrata ? importo_GotFocus(r) : importo_LostFocus(r);
                else continue;
                break;
            }
            // The check took the focus back: the text is refused.
            if (uscita && camporiga(o) && static_cast<QWidget*>(o)->hasFocus()) appenarifiutato_ = o;
        }
    }
    // The base filter lets the event through, so the field still handles its own focus change
    // after the handler has run.
    return QWidget::eventFilter(o, e);
}

bool FinestraDocumento::camporiga(const QObject* o) const {
    // Covers the eight editable fields of the ten rows; the pager, the discount box and the code
    // choice beside them do not count as line fields.
    for (int r = 1; r <= 10; ++r)
        for (const QObject* c : {static_cast<const QObject*>(codice[r]), static_cast<const QObject*>(des[r]),
                                 static_cast<const QObject*>(quantita[r]), static_cast<const QObject*>(prezzo[r]),
                                 static_cast<const QObject*>(sconto1[r]), static_cast<const QObject*>(sconto2[r]),
                                 static_cast<const QObject*>(sconto3[r]), static_cast<const QObject*>(importo[r])})
            if (o == c) return true;
    return false;
}

bool FinestraDocumento::prendicampo() {
    // This is the window's own focus child, not the application's focus widget, so it names the
    // field even if the keyboard focus is elsewhere for the moment. With no line field there,
    // nothing is waiting to be stored and the command may go on.
    QWidget* campo = focusWidget();
    if (!campo || !camporiga(campo)) return true;
    // Its refusal has just answered the click that tried to leave it.
    if (appenarifiutato_ == campo) {
        // Used up by one click. Clicking "&Registra" on a bad amount first makes the field refuse,
        // then the command asks here and gets false without a second message; the next click runs
        // the check anew.
        appenarifiutato_ = nullptr;
        return false;
    }
    // Left for the pager, as the arrows would take the focus: the field's
    // own check runs, and a refusal gives the focus back. Its moves on to
    // the next field do not run: the command or the page turn goes on.
    prendendo_ = true;
    const bool lasciato = controlli::lasciacampo(Spin);
    prendendo_ = false;
    // The check run just above may have left its mark through `eventFilter`. The caller learns of
    // this refusal from the result, and a mark left behind would make the next click fail without
    // a check.
    if (!lasciato) appenarifiutato_ = nullptr;
    return lasciato;
}

bool FinestraDocumento::event(QEvent* e) {
    // A window of its own (tests); in the main window's area its frame tells.
    if (!seguita_) {
        if (e->type() == QEvent::WindowActivate) Form_Activate();
        if (e->type() == QEvent::WindowDeactivate) Form_Deactivate();
    }
    return QWidget::event(e);
}

void FinestraDocumento::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    auto* c = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!c || c == seguita_) return;
    // The frame is looked for when the window is shown, because it can be put around the window
    // after construction. Remembering it keeps later shows from connecting a second time, which
    // would run the activation handlers twice.
    seguita_ = c;
    connect(c, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates prima, Qt::WindowStates ora) {
        // Old and new states are compared so that just a change of the active flag counts;
        // maximizing a window that is active already does not read the party again.
        if (!(prima & Qt::WindowActive) && (ora & Qt::WindowActive)) Form_Activate();
        if ((prima & Qt::WindowActive) && !(ora & Qt::WindowActive)) Form_Deactivate();
    });
}

void FinestraDocumento::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

// ---- kind, number, date, party ---------------------------------------------

void FinestraDocumento::Option1_Click(int indice) {
    // The captions and the reason are first set back to those of a customer's document, then
    // changed for kind 5 and for supplier kinds. Going from a supplier kind back to a customer one
    // therefore leaves nothing of the former.
    Label3->setText(QStringLiteral("Cliente"));
    Command7->setText(QStringLiteral("N&uovo cliente"));
    text10->setText(QStringLiteral("Vendita"));
    if (indice == 5) text10->setText(QStringLiteral("Reso"));
    const OpzioneEmissione* o = opzioneemissione(qint16(indice));
    if (o && o->fornitori) {
        Label3->setText(QStringLiteral("Fornitore"));
        Command7->setText(QStringLiteral("N&uovo fornitore"));
    }
    // Opens just the number: entering it lets the derived window fix the kind and open the rest
    // through `fissatipo`.
    Frame2->setEnabled(true);
    Label6->setEnabled(true);
    text1->setEnabled(true);
}

void FinestraDocumento::svuotaparte() {
    // Clears what is shown of the party and its destinations, but not the typed name,
    // `codiceparte_` or `bufpcr`. A caller that gives the party up must also clear those, with
    // `azzeraconto` for the buffer.
    for (QLabel* l : {Label34, Label35, Label36}) l->clear();
    destnome_.fill({});
    destindirizzo_.fill({});
    destcitta_.fill({});
    Spin1->blockSignals(true);
    Spin1->impostavalore(0);
    Spin1->blockSignals(false);
    mostradestinazione();
}

bool FinestraDocumento::rileggiparte() {
    QString trovata, primaria;
    // Once a party was accepted it is read by its code, so a name changed in another window is
    // picked up and written to the field. Before that there is just the typed name to search by,
    // under key 1.
    if (codiceparte_.isEmpty()) {
        statoisam = VmxGet(hpc, 1, 1, Text7->text(), trovata, primaria, bufpcr);
    } else {
        statoisam = VmxGet(hpc, 0, 1, codiceparte_, trovata, primaria, bufpcr);
        if (statoisam == 1) {
            // Deleted meanwhile: nothing of it stays to be issued to.
            codiceparte_.clear();
            Text7->clear();
            svuotaparte();
            azzeraconto();
            controlli::rifiuto(QStringLiteral("L'intestatario non è più nel piano dei conti: inserirlo di nuovo"));
            return false;
        }
        if (statoisam == 0) Text7->setText(bufpcr.descrizione);
    }
    // Any failure other than a missing record empties the labels but keeps the name and the code,
    // so the next activation can try the same party again.
    if (statoisam != 0) {
        svuotaparte();
        return false;
    }
    mostraconto();
    copiadestinazioni();
    return true;
}

void FinestraDocumento::Text7_GotFocus() {
    // Entering the name empties the address and destinations shown, while the name itself stays.
    // Leaving the field reads the account and fills them in again, so they cannot stand beside a
    // name that is being changed.
    statoricercaf5();
    svuotaparte();
}

void FinestraDocumento::Text7_LostFocus() {
    puliscistato();
    if (Text7->text().isEmpty()) return;
    const OpzioneEmissione* o = opzione();
    QString trovata, primaria;
    statoisam = VmxGet(hpc, 1, 1, Text7->text(), trovata, primaria, bufpcr);
    // The account must exist, a kind must be chosen, and the account's type must suit that kind.
    // Since `o` is part of the condition, it can be used without a test after the refusal below.
    const bool accettato = statoisam == 0 && o && intestatarioaccettato(o->intestatario, bufpcr.tipo);
    codiceparte_ = accettato ? primaria : QString();
    if (!accettato) {
        // The account refused must not lend its list and percentages to the
        // lines typed next.
        azzeraconto();
        ui::beep();
        Text7->setFocus();
        return;
    }
    auto mostra = [this] {
        mostraconto();
        copiadestinazioni();
        Spin1->blockSignals(true);
        Spin1->impostavalore(1);
        Spin1->blockSignals(false);
        mostradestinazione();
    };
    mostra();
    if (bufparamr.mostrascheda == 1) Command5_Click();
    if (variazioneparte_ && bufparamr.mostravariazione == 1) {
        nominativo = Text7->text();
        riaprifinestra(o->fornitori ? QStringLiteral("varforn") : QStringLiteral("VARCLI"));
        // `bufpcr` is shared, and the window just opened can leave another record in it. The party
        // is read again so that the lines typed next take their price list and percentages from
        // the right account.
        statoisam = VmxGet(hpc, 1, 1, Text7->text(), trovata, primaria, bufpcr);
        if (statoisam == 0) mostra();
    }
}

void FinestraDocumento::Spin1_Change() { mostradestinazione(); }

// ---- lines -----------------------------------------------------------------

void FinestraDocumento::codice_GotFocus(int r) {
    statoricercaf5f6();
    // `codice_LostFocus` compares the new code with this one. An empty or unchanged code means a
    // fresh entry, which gets the party's percentages and the move to the next field; replacing
    // one article by another keeps the percentages, the quantity and the focus.
    codiceiniziale_ = codice[r]->text();
    esistenza_->clear();
    disponibilita_->clear();
}

void FinestraDocumento::codice_KeyDown(int r, int& tasto) {
    if (!ricercaarticolo(codice[r], tasto)) return;
    // The code the pop-up gave is entered at once; leaving the field then
    // does not enter it again.
    codicedigitato_[size_t(r)] = true;
    codice_LostFocus(r);
}

void FinestraDocumento::codice_LostFocus(int r) {
    puliscistato();
    avanzamentorapido_ = false;
    // Only a code the user typed (the same one again too) enters the article
    // anew: a focus passing through the field, as a page change puts it
    // there, leaves the line with its price and percentages as they are.
    if (!codicedigitato_[size_t(r)]) return;
    // Cleared before the statements that move the focus. When the call comes from `codice_KeyDown`
    // the field still has the focus, so moving it away brings this handler in again, and it must
    // then find nothing to enter.
    codicedigitato_[size_t(r)] = false;
    const int n = linea(r);
    RigaDocumento& l = e_.editor.righe[n];
    const QString testo = codice[r]->text();
    // An empty code or a text line has no figures, so fields and line are set to zero together.
    // The description is erased only for an empty code and stays for "*" and "**". The final
    // computation takes the line's former amount out of the totals.
    if (testo.isEmpty() || testoriga(testo)) {
        if (testo.isEmpty()) {
            des[r]->clear();
            l.descrizione.clear();
        }
        quantita[r]->impostavalore(0);
        prezzo[r]->impostavalore(0);
        importo[r]->impostavalore(0);
        for (auto* s : {sconto1[r], sconto2[r], sconto3[r]}) s->clear();
        l.codice = testo;
        l.codiceiva.clear();
        l.quantita = l.prezzo = l.importo = 0;
        l.sconto1 = l.sconto2 = l.sconto3 = 0;
        calcolariga(n, codice[r]);
        return;
    }
    // The code typed may be a bar code, a supplier's code or the article code, each searched under
    // its own key. Whichever was used, the field and the line then take the article code from the
    // record found.
    const qint16 chiave = barre_->isChecked() ? 3 : fornitore_->isChecked() ? 2 : 0;
    aprima();
    QString trovata, primaria;
    statoisam = VmxGet(hma, chiave, 1, testo, trovata, primaria, bufmar);
    // `statoisam` is shared by the archive calls, so the outcome of the read is kept before the
    // archive is closed.
    const qint16 stato = statoisam;
    chiudima();
    if (stato != 0) {
        ui::beep();
        codice[r]->clear();
        // The field emptied is the code now: left as it is, it empties the line.
        codicedigitato_[size_t(r)] = true;
        codice[r]->setFocus();
        return;
    }
    codice[r]->setText(bufmar.codice);
    // Tells `quantita_LostFocus` that this row's article was just entered, so that leaving the
    // quantity may jump ahead. The row is stored with it, because passing through the quantity of
    // another row must not jump.
    avanzamentorapido_ = true;
    rigaavanzamento_ = r;
    l.codice = bufmar.codice;
    des[r]->setText(bufmar.descrizione);
    l.descrizione = bufmar.descrizione;
    l.codiceiva = bufmar.codiceiva;
    auto scorta = [](QLabel* etichetta, double valore) {
        etichetta->setText(formattanumero(valore, QLatin1String(formatoquantita)));
        // The stock is compared at the decimals of a quantity, so a tiny remainder left by
        // floating-point sums counts as zero. Zero and negative figures are red.
        etichetta->setStyleSheet(confrontaadecimali(valore, 0, decimaliquantita) > 0 ? QString()
                                                                                      : QStringLiteral("color: red"));
    };
    scorta(esistenza_, bufmar.esistenza);
    scorta(disponibilita_, bufmar.disponibilita);
    const int indice = selezionata();
    // For these four kinds a lack of stock or availability is reported if the parameters ask for
    // it. It is a warning: the article is entered all the same.
    if (indice == 1 || indice == 2 || indice == 4 || indice == 9) {
        if (confrontaadecimali(bufmar.esistenza, 0, decimaliquantita) <= 0 && bufparamr.avvisoesistenza == 1) {
            ui::beep();
            ui::messaggio(QStringLiteral("Articolo non esistente in magazzino"), ui::ok, ui::informazione,
                          QStringLiteral("Attenzione"));
        }
        if (confrontaadecimali(bufmar.disponibilita, 0, decimaliquantita) <= 0 && bufparamr.avvisodisponibilita == 1) {
            ui::beep();
            ui::messaggio(QStringLiteral("Articolo non disponibile in magazzino"), ui::ok, ui::informazione,
                          QStringLiteral("Attenzione"));
        }
    }
    // A list outside 1-50 is no list: it would index past the prices.
    const int k = bufpcr.listino;
    // With no valid list, or a list price of 0, the line keeps the price it had. Otherwise the
    // line takes the price back from the field, so that it holds the figure the field shows.
    if (k >= 1 && k <= 50 && bufmar.listino[k] != 0) {
        prezzo[r]->impostavalore(bufmar.listino[k]);
        l.prezzo = prezzo[r]->valore();
    }
    // Without a party `azzeraconto` leaves `automatico` at 1 and the percentages at 0, so a newly
    // entered article gets blank percentages. With a party they are that account's own.
    if ((codiceiniziale_.isEmpty() || codiceiniziale_ == l.codice) && bufpcr.automatico == 1) {
        l.sconto1 = bufpcr.sconto1;
        l.sconto2 = bufpcr.sconto2;
        l.sconto3 = bufpcr.sconto3;
        sconto1[r]->setText(testopercentuale(l.sconto1));
        sconto2[r]->setText(testopercentuale(l.sconto2));
        sconto3[r]->setText(testopercentuale(l.sconto3));
    }
    if (!calcolariga(n, codice[r])) return;
    if (!codiceiniziale_.isEmpty() && codiceiniziale_ != l.codice) return;
    if (bufparamr.quantitauno == 1) {
        quantita[r]->impostavalore(1);
        l.quantita = 1;
        if (!calcolariga(n, quantita[r])) return;
        if (prendendo_) return;
        if (r < 10) {
            codice[r + 1]->setFocus();
            return;
        }
        if (paginarighe() < 9) {
            vaiapagina(paginarighe() + 1);
            codice[1]->setFocus();
            return;
        }
    }
    // During `prendicampo` the article is entered in full but the focus must stay where the
    // command or the page turn wants it.
    if (prendendo_) return;
    if (des[r]->text().isEmpty())
        des[r]->setFocus();
    else
        quantita[r]->setFocus();
}

void FinestraDocumento::des_GotFocus(int r) {
    descrizioneproseguita_ = false;
    descrizioneiniziale_ = des[r]->text();
    impostapannello(2, QStringLiteral("F8 prosegue descrizione"));
}

void FinestraDocumento::des_KeyDown(int r, int& tasto) {
    // Key 119 is the F8 announced in the status panel by `des_GotFocus`.
    if (tasto != 119) return;
    const int n = linea(r);
    // Set before the focus moves, because leaving this field runs `des_LostFocus`, which would
    // otherwise send the focus to the next code. Entering the next description sets it back to
    // false. The last row of a page has no row below it, so there the text is just stored.
    descrizioneproseguita_ = true;
    e_.editor.righe[n].descrizione = des[r]->text();
    if (r == 10) return;
    codice[r + 1]->setText(QStringLiteral("**"));
    e_.editor.righe[n + 1].codice = QStringLiteral("**");
    des[r + 1]->setFocus();
}

void FinestraDocumento::des_LostFocus(int r) {
    impostapannello(2, QString());
    const QString testo = des[r]->text();
    // The text is stored before `prendendo_` is looked at, so it reaches the document also when a
    // command takes the field. Only the moves that follow are left out.
    e_.editor.righe[linea(r)].descrizione = testo;
    // A changed text line goes on to the next code, ready for more text. On an article line, or
    // with the text unchanged, the focus goes where the user sent it.
    const bool cambiata = testo != descrizioneiniziale_ && testoriga(codice[r]->text());
    if (prendendo_) return;
    if (!descrizioneproseguita_ && cambiata && r < 10) {
        codice[r + 1]->setFocus();
        return;
    }
    // The turn to the next page from row 10 happens just in windows that set
    // `descrizionesupagina_`, as EMDOC does, and not on the last page.
    if (descrizionesupagina_ && cambiata && r == 10 && paginarighe() < 9) {
        vaiapagina(paginarighe() + 1);
        descrizioneiniziale_.clear();
        codice[1]->setFocus();
    }
}

void FinestraDocumento::quantita_GotFocus(int r) { quantitainiziale_ = quantita[r]->valore(); }

void FinestraDocumento::quantita_LostFocus(int r) {
    const int n = linea(r);
    e_.editor.righe[n].quantita = quantita[r]->valore();
    if (!calcolariga(n, quantita[r]) || prendendo_) return;
    // The jump is for the row whose article was just entered, under a party with automatic
    // percentages. It is used once: a later visit to the same quantity moves nothing.
    if (!(avanzamentorapido_ && rigaavanzamento_ == r && bufpcr.automatico == 1)) return;
    avanzamentorapido_ = false;
    rigaavanzamento_ = 0;
    // A missing price comes first. Otherwise a quantity that was 0 on entry marks a new line: with
    // a list price found, typing 2 in row 3 leads to the code of row 4. A quantity that was merely
    // corrected moves nothing.
    if (e_.editor.righe[n].prezzo == 0) {
        prezzo[r]->setFocus();
    } else if (quantitainiziale_ == 0 && r < 10) {
        codice[r + 1]->setFocus();
    } else if (quantitainiziale_ == 0 && paginarighe() < 9) {
        vaiapagina(paginarighe() + 1);
        codice[1]->setFocus();
    }
}

void FinestraDocumento::prezzo_LostFocus(int r) {
    const int n = linea(r);
    e_.editor.righe[n].prezzo = prezzo[r]->valore();
    calcolariga(n, prezzo[r]);
}

void FinestraDocumento::sconto_LostFocus(int r, int quale) {
    controlli::CampoTesto* campo = quale == 1 ? sconto1[r] : quale == 2 ? sconto2[r] : sconto3[r];
    const int n = linea(r);
    RigaDocumento& l = e_.editor.righe[n];
    qint16 p = 0;
    // Beyond the 16-bit range the percentage has no place in the line.
    if (!leggipercentualeriga(campo->text(), p)) {
        ui::beep();
        campo->setFocus();
        return;
    }
    (quale == 1 ? l.sconto1 : quale == 2 ? l.sconto2 : l.sconto3) = p;
    if (!calcolariga(n, campo)) return;
    // A line still worth 0 with no percentages can have its amount typed directly, so after the
    // third percentage the focus is put on the amount.
    if (!prendendo_ && quale == 3 && l.importo == 0 && l.sconto1 == 0 && l.sconto2 == 0 && l.sconto3 == 0) importo[r]->setFocus();
}

void FinestraDocumento::importo_GotFocus(int r) {
    const RigaDocumento& l = e_.editor.righe[linea(r)];
    QString testo;
    qint16 p1 = 0, p2 = 0, p3 = 0;
    // The percentages are read from the fields as shown, while quantity and price come from the
    // line, where their own leaving handlers stored them.
    leggipercentualeriga(sconto1[r]->text(), p1);
    leggipercentualeriga(sconto2[r]->text(), p2);
    leggipercentualeriga(sconto3[r]->text(), p3);
    if (codice[r]->text().isEmpty())
        testo = QStringLiteral("Non è stato inserito il codice");
    else if (testoriga(codice[r]->text()))
        testo = QStringLiteral("Non è possibile inserire l'importo");
    else if (l.quantita != 0 || l.prezzo != 0 || p1 != 0 || p2 != 0 || p3 != 0)
        testo = QStringLiteral(
            "Non è possibile inserire un importo quando è stata già inserita la quantità o il prezzo o lo sconto");
    // The amount can be typed when the row has an article code and neither quantity, price nor
    // percentages. In the other cases the user is told why and the focus goes to the pager, since
    // the line's own figures determine its amount.
    if (testo.isEmpty()) return;
    controlli::rifiuto(testo);
    Spin->setFocus();
}

void FinestraDocumento::importo_LostFocus(int r) {
    const int n = linea(r);
    e_.editor.righe[n].importo = importo[r]->valore();
    calcolariga(n, importo[r]);
}

void FinestraDocumento::Spin_Change() {
    visual();
    // The quick advance belongs to the line just entered, on its page.
    avanzamentorapido_ = false;
    // These values were taken from fields of the page shown before. Kept, they would be compared
    // with another line that now stands in the same row.
    codiceiniziale_.clear();
    descrizioneiniziale_.clear();
    quantitainiziale_ = 0;
}

void FinestraDocumento::Combo1_Click() {
    // The discount changes the VAT slots and the document total but not the goods total, so one
    // label is refreshed below.
    calcola1(e_.editor, Combo1->currentText().toInt(), ineuro());
    totalefattura_->setText(formattanumero(e_.editor.totalefattura, QLatin1String(formatototale)));
}

// ---- shipping --------------------------------------------------------------

void FinestraDocumento::Option18_Click() {
    // Serves the three buttons alike, so it looks at which one is checked and not at the one
    // clicked. Disabling the frame keeps a carrier's name typed earlier.
    const bool vettore = Option19->isChecked();
    Frame7->setEnabled(vettore);
}

void FinestraDocumento::colli_LostFocus() { uscitacolli(colli); }

void FinestraDocumento::datatrasporto_GotFocus() { entratadatatrasporto(datatrasporto); }

void FinestraDocumento::datatrasporto_LostFocus() { uscitadatatrasporto(datatrasporto); }

// ---- registration and commands ---------------------------------------------

void FinestraDocumento::raccogli() {
    // Gathers the fields outside the lines; the lines are in `e_.editor` already, stored by their
    // leaving handlers. `prendicampo` must therefore have succeeded first, or the last field typed
    // would be missing.
    e_.opzione = qint16(selezionata());
    e_.numero = text1->text();
    e_.data = text2->testo();
    e_.intestatario = Text7->text();
    e_.scontocassa = qint16(Combo1->currentText().toInt());
    e_.destinazione = qint16(Spin1->valore());
    e_.riganote = Riganote->text();
    e_.spedizione = leggispedizione({Option16, Option17, Option18, Option19, Option20, Vettorenome, vettorevia, aspetto,
                                     colli, pesonetto, pesolordo, text10, datatrasporto, oratrasporto});
}

void FinestraDocumento::rigaafuoco(int n, CampoEmissione campo) {
    SSTab1->setCurrentIndex(1);
    vaiapagina(paginadiriga(n));
    const int r = rigadipagina(n);
    if (campo == CampoEmissione::quantita)
        quantita[r]->setFocus();
    else if (campo == CampoEmissione::prezzo)
        prezzo[r]->setFocus();
    else if (campo == CampoEmissione::importo)
        importo[r]->setFocus();
    else
        codice[r]->setFocus();
}

void FinestraDocumento::mostraesito(const EsitoControllo& esito) {
    if (!esito.messaggio.isEmpty())
        controlli::rifiuto(esito.messaggio);
    else if (esito.segnale)
        ui::beep();
    // The refusal has told what is wrong: the field it leaves to give the
    // focus to its own runs no check of its own (no second box for a line
    // whose amount its field refuses too).
    rifiutando_ = true;
    // The page is selected before the focus is set, because a field on a hidden page cannot take
    // the keyboard. `rigaafuoco` does the same for the lines and needs `esito.riga` to be a line
    // from 1 to 100.
    switch (esito.campo) {
    case CampoEmissione::intestatario:
        SSTab1->setCurrentIndex(0);
        Text7->setFocus();
        break;
    case CampoEmissione::data:
        SSTab1->setCurrentIndex(0);
        text2->setFocus();
        break;
    case CampoEmissione::numero:
        SSTab1->setCurrentIndex(0);
        text1->setFocus();
        break;
    case CampoEmissione::codice:
    case CampoEmissione::quantita:
    case CampoEmissione::prezzo:
    case CampoEmissione::importo: rigaafuoco(esito.riga, esito.campo); break;
    case CampoEmissione::colli:
        SSTab1->setCurrentIndex(2);
        colli->setFocus();
        break;
    case CampoEmissione::nessuno: break;
    }
    rifiutando_ = false;
}

void FinestraDocumento::schedaparte(bool variazione) {
    if (Text7->text().isEmpty()) return;
    nominativo = Text7->text();
    QString trovata, primaria;
    statoisam = VmxGet(hpc, 1, 1, Text7->text(), trovata, primaria, bufpcr);
    // The account's type decides the window, and not the kind of document: "c" opens the
    // customer's windows and "f" the supplier's. Any other type opens none.
    if (bufpcr.tipo == QLatin1String("c"))
        riaprifinestra(variazione ? QStringLiteral("VARCLI") : QStringLiteral("VISCLI"));
    else if (bufpcr.tipo == QLatin1String("f"))
        riaprifinestra(variazione ? QStringLiteral("varforn") : QStringLiteral("visforn"));
    // With the focus on the name, leaving it reads the account again, so the changes made in the
    // other window are taken up from there.
    if (variazione) Text7->setFocus();
}

void FinestraDocumento::Command5_Click() { schedaparte(false); }

void FinestraDocumento::Command6_Click() { schedaparte(true); }

void FinestraDocumento::Command7_Click() {
    // Emptied so that the registration window does not start from the name of a party handled
    // before.
    nominativo.clear();
    const OpzioneEmissione* o = opzione();
    mostrafinestra(o && o->fornitori ? QStringLiteral("regforn") : QStringLiteral("RCLIENTE"), Schema::figlia);
}

bool FinestraDocumento::stampacopie(const QString& id) {
    const OpzioneEmissione* o = opzione();
    // The print takes the document and its form from shared variables, so they are set before the
    // first copy.
    iddocumento = id;
    codicestampa = o ? o->codicestampa : QString();
    modulialternativi = 0;
    anteprima = 0;
    // The number is read from the text of the box and not from its index, so "3 copie" gives three
    // copies.
    const int copie = numeroiniziale(Combo2->currentText());
    // A copy that no printer took stops the print, and the offer stays.
    for (int c = 1; c <= copie; ++c)
        if (!stampamodulo(iddocumento, codicestampa, 0, 0)) return false;
    Label1->hide();
    Combo2->hide();
    return true;
}

// The status panel is shared with the other windows, so the F8 hint must not stay there once this
// one is no longer active.
void FinestraDocumento::Form_Deactivate() { impostapannello(2, QString()); }
