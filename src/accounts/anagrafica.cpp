/*
 * Two form widgets for editing a recconto: one holds the name, address, tax and payment fields
 * plus a rich text note, the other pages through 30 destinations. Data enter through mostra or
 * carica and go back through the registra methods into a record the caller owns. The payment list
 * has to be loaded before a record is shown, or its condition finds no row to select. A new name
 * is checked for duplicates both on leaving its field and again on acceptance; rifiutatouscendo_
 * links the two checks so that one click gives one box.
 */
#include "accounts/anagrafica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/pulsantecomando.h"
#include "platform/controls/spin.h"

// Empty text, a lone sign or anything else that is not a whole number counts as 0, so a discount
// left blank is stored as none. For example " -10 " gives -10 and "+" gives 0.
qint16 valoresconto(const QString& testo) {
    bool ok = false;
    const int v = testo.trimmed().toInt(&ok);
    return ok ? qint16(v) : qint16(0);
}

namespace {

// The length limit holds for text set by the program too: QLineEdit cuts a longer string when it
// is shown, so `massimo` also bounds what is read back from the field.
controlli::CampoTesto* campo(QWidget* padre, const char* nome, int massimo) {
    auto* t = new controlli::CampoTesto(padre);
    t->setObjectName(QString::fromLatin1(nome));
    t->setMaxLength(massimo);
    return t;
}

// Wide enough to show `campione` whole: a field whose text is always of the
// same length (a fiscal code) is read at a glance, not scrolled.
void mostraintero(QLineEdit* t, const QString& campione) {
    // The style needs the widget's own state, font and frame width to work out how much room the
    // border takes.
    QStyleOptionFrame o;
    o.initFrom(t);
    o.lineWidth = t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, t);
    const QMargins m = t->textMargins();
    // Two pixels of the line edit's own on each side of the text.
    const QSize testo(t->fontMetrics().horizontalAdvance(campione) + 4 + m.left() + m.right(),
                      t->fontMetrics().height());
    // sizeFromContents adds the frame to the bare text size. Only the minimum is set, so the
    // layout may still widen the field.
    t->setMinimumWidth(t->style()->sizeFromContents(QStyle::CT_LineEdit, &o, testo, t).width());
}

}  // namespace

AnagraficaNote::AnagraficaNote(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("SSTab1"));
    auto* anag = new QWidget(this);
    text1 = campo(anag, "text1", 30);
    text2 = campo(anag, "text2", 30);
    text3 = campo(anag, "text3", 30);
    text5 = campo(anag, "text5", 25);
    text6 = campo(anag, "text6", 2);
    text4 = campo(anag, "text4", 5);
    TEXT7 = campo(anag, "TEXT7", 11);
    text9 = campo(anag, "text9", 16);
    // Sixteen characters, as many as the field accepts, with the wide M in the places of letters.
    mostraintero(text9, QStringLiteral("MMMMMM00M00M000M"));
    text13 = campo(anag, "text13", 24);
    text14 = campo(anag, "text14", 24);
    sconto1 = campo(anag, "sconto1", 3);
    sconto2 = campo(anag, "sconto2", 3);
    sconto3 = campo(anag, "sconto3", 3);
    for (auto* s : {sconto1, sconto2, sconto3}) {
        // An optional sign and at most two digits, so a typed value runs from -99 to +99 and fits
        // the three characters allowed. Empty text and a lone sign pass as well; valoresconto
        // turns them into 0.
        s->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?[0-9]{0,2}")), s));
        s->setFixedWidth(40);
    }
    Check1 = new QCheckBox(QStringLiteral("Automatico"), anag);
    Check1->setObjectName(QStringLiteral("Check1"));
    List1 = new QListWidget(anag);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFixedHeight(90);
    Combo1 = new QComboBox(anag);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Each entry's text equals its index, and registra relies on it: it stores currentIndex as the
    // price list number. Adding, removing or sorting entries would change the meaning of stored
    // records.
    for (int i = 0; i <= 50; ++i) Combo1->addItem(QString::number(i));
    Combo1->setCurrentIndex(0);

    auto* g = new QGridLayout(anag);
    auto etichetta = [anag](const char* t) { return new QLabel(QString::fromUtf8(t), anag); };
    g->addWidget(etichetta("Ragione sociale"), 0, 0);
    g->addWidget(text1, 0, 1, 1, 3);
    g->addWidget(text2, 1, 1, 1, 3);
    g->addWidget(etichetta("Indirizzo"), 2, 0);
    g->addWidget(text3, 2, 1, 1, 3);
    g->addWidget(etichetta("Città"), 3, 0);
    g->addWidget(text5, 3, 1);
    g->addWidget(etichetta("Prov."), 3, 2);
    g->addWidget(text6, 3, 3);
    g->addWidget(etichetta("CAP"), 4, 0);
    g->addWidget(text4, 4, 1);
    g->addWidget(etichetta("Partita iva"), 5, 0);
    g->addWidget(TEXT7, 5, 1);
    g->addWidget(etichetta("Codice fiscale"), 5, 2);
    g->addWidget(text9, 5, 3);
    g->addWidget(etichetta("Tel."), 6, 0);
    g->addWidget(text13, 6, 1);
    g->addWidget(etichetta("Fax"), 6, 2);
    g->addWidget(text14, 6, 3);
    auto* sconti = new QHBoxLayout;
    sconti->addWidget(sconto1);
    sconti->addWidget(sconto2);
    sconti->addWidget(sconto3);
    sconti->addWidget(Check1);
    sconti->addStretch();
    etichettasconti_ = etichetta("Sconti/Maggiorazioni");
    g->addWidget(etichettasconti_, 7, 0);
    g->addLayout(sconti, 7, 1, 1, 3);
    g->addWidget(etichetta("Condizioni di pagamento"), 8, 0);
    g->addWidget(List1, 8, 1, 2, 1);
    etichettalistino_ = etichetta("Listino prezzi");
    g->addWidget(etichettalistino_, 8, 2);
    g->addWidget(Combo1, 8, 3);
    addTab(anag, QStringLiteral("Anagrafica"));

    auto* note = new QWidget(this);
    RichTextBox1 = new controlli::CampoRicco(note);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    CSCmdBtn1 = new controlli::PulsanteComando(note, QStringLiteral("Caratteri e colori"), {}, QStringLiteral("A"));
    CSCmdBtn2 = new controlli::PulsanteComando(note, QStringLiteral("Allinea a sinistra"), {}, QStringLiteral("<"));
    CSCmdBtn3 = new controlli::PulsanteComando(note, QStringLiteral("Centra"), {}, QStringLiteral("="));
    CSCmdBtn4 = new controlli::PulsanteComando(note, QStringLiteral("Allinea a destra"), {}, QStringLiteral(">"));
    CSCmdBtn1->setObjectName(QStringLiteral("CSCmdBtn1"));
    CSCmdBtn2->setObjectName(QStringLiteral("CSCmdBtn2"));
    CSCmdBtn3->setObjectName(QStringLiteral("CSCmdBtn3"));
    CSCmdBtn4->setObjectName(QStringLiteral("CSCmdBtn4"));
    auto* pulsanti = new QHBoxLayout;
    for (auto* b : {CSCmdBtn1, CSCmdBtn2, CSCmdBtn3, CSCmdBtn4}) pulsanti->addWidget(b);
    pulsanti->addStretch();
    auto* vn = new QVBoxLayout(note);
    vn->addLayout(pulsanti);
    vn->addWidget(RichTextBox1);
    addTab(note, QStringLiteral("Note"));

    text4->impostasolocifre();
    TEXT7->impostasolocifre();
    // The filter handles just these fields: text1 for the duplicate check, text6 and text9 for
    // capitals. A rule for leaving another field needs that field added here.
    for (auto* t : {text1, text6, text9}) t->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, &AnagraficaNote::List1_DblClick);
    connect(CSCmdBtn1, &QToolButton::clicked, this, &AnagraficaNote::CSCmdBtn1_Click);
    connect(CSCmdBtn2, &QToolButton::clicked, this,
            [this] { RichTextBox1->impostaallineamento(controlli::CampoRicco::sinistra); });
    connect(CSCmdBtn3, &QToolButton::clicked, this,
            [this] { RichTextBox1->impostaallineamento(controlli::CampoRicco::centro); });
    connect(CSCmdBtn4, &QToolButton::clicked, this,
            [this] { RichTextBox1->impostaallineamento(controlli::CampoRicco::destra); });
}

// Watches the three fields without swallowing their events, which go on to the base class. A key
// pressed in the name clears rifiutatouscendo_, because the refusal it records no longer concerns
// the text being typed.
bool AnagraficaNote::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::KeyPress) rifiutatouscendo_ = false;
    if (controlli::uscitadalcampo(e, o)) {
        if (o == text6) text6->setText(text6->text().toUpper());
        if (o == text9) text9->setText(text9->text().toUpper());
        if (o == text1) rifiutatouscendo_ = false;
        // The archive is searched last, only when controllonome is on and the name as it would be
        // written is not empty. On a match the focus returns to the name, and the flag tells
        // rifiutanome that the box has already been shown.
        if (o == text1 && controllonome && !nomedascrivere(text1->text()).isEmpty() &&
            cercanome(nomedascrivere(text1->text()))) {
            controlli::rifiuto(QStringLiteral("Già registrato"), QStringLiteral("Errore"));
            text1->setFocus();
            rifiutatouscendo_ = true;
            emit nomeregistrato();
        }
    }
    return QTabWidget::eventFilter(o, e);
}

// Rebuilds the list by reading the payment archive along index 1 until VmxGet returns something
// other than 0. It overwrites the shared statoisam and bufcpagr, so a caller must not count on
// their earlier contents. No row is left selected: whoever wants the default calls
// pagamentopredefinito afterwards.
void AnagraficaNote::caricapagamenti() {
    List1->clear();
    apricpag();
    QString trovata, primaria;
    VmxBOF(hcpag, 1);
    while ((statoisam = VmxGet(hcpag, 1, 2, QString(), trovata, primaria, bufcpagr)) == 0)
        List1->addItem(bufcpagr.descrizione);
    chiudicpag();
    List1->setCurrentRow(-1);
}

// The description must match exactly. When the list has no such row the selection stays as it was.
void AnagraficaNote::pagamentopredefinito() {
    const auto trovate = List1->findItems(QStringLiteral("Rimessa diretta a vista"), Qt::MatchExactly);
    if (!trovate.isEmpty()) List1->setCurrentItem(trovate.first());
}

// Reloading drops the current choice, so the user has to pick a condition again; otherwise
// accettanuovo falls back on the default.
void AnagraficaNote::List1_DblClick() { caricapagamenti(); }

void AnagraficaNote::CSCmdBtn1_Click() {
    carattere_ = RichTextBox1->caratteresel(carattere_);
    ui::dialogocarattere(carattere_);
    // Applied however the dialog closed.
    RichTextBox1->impostacaratteresel(carattere_);
}

// Adds to the common fields those that nascondiclienti hides. A window that hides them can call
// registraanagrafica alone and leave the discounts, Check1's value and the price list in `r`
// untouched.
void AnagraficaNote::registra(recconto& r) const {
    registraanagrafica(r);
    r.sconto1 = valoresconto(sconto1->text());
    r.sconto2 = valoresconto(sconto2->text());
    r.sconto3 = valoresconto(sconto3->text());
    r.automatico = Check1->isChecked() ? 1 : 0;
    // A combo box without a selection reports -1, which is stored as list 0.
    r.listino = qint16(Combo1->currentIndex() < 0 ? 0 : Combo1->currentIndex());
}

// The current item alone is not enough: in Qt a row can stay current after its selection is
// cleared. Both are required, and otherwise the result is an empty string.
QString AnagraficaNote::pagamentoselezionato() const {
    const QListWidgetItem* p = List1->currentItem();
    return p && p->isSelected() ? p->text() : QString();
}

void AnagraficaNote::registraanagrafica(recconto& r) const {
    // The name already in `r` is passed along before being replaced, so for an existing record `r`
    // must arrive holding its previous contents.
    r.descrizione = nomedascrivere(text1->text(), r.descrizione);
    r.descrizione2 = text2->text();
    r.indirizzo = text3->text();
    r.citta = text5->text();
    r.provincia = text6->text();
    r.cap = text4->text();
    r.partitaiva = TEXT7->text();
    r.codicefiscale = text9->text();
    r.note = RichTextBox1->testortf();
    r.pagamento = pagamentoselezionato();
    r.telefono = text13->text();
    r.fax = text14->text();
}

// Fills the fields that registraanagrafica reads. The discounts, Check1 and Combo1 are not touched
// here.
void AnagraficaNote::mostra(const recconto& r) {
    text1->setText(r.descrizione);
    text2->setText(r.descrizione2);
    text3->setText(r.indirizzo);
    text5->setText(r.citta);
    text6->setText(r.provincia);
    text4->setText(r.cap);
    TEXT7->setText(r.partitaiva);
    text9->setText(r.codicefiscale);
    text13->setText(r.telefono);
    text14->setText(r.fax);
    // The previous party's condition never stays selected.
    List1->clearSelection();
    List1->setCurrentRow(-1);
    const auto trovate = List1->findItems(r.pagamento, Qt::MatchExactly);
    // A record without a condition, or with one that is not in the list, leaves no row selected.
    if (!r.pagamento.isEmpty() && !trovate.isEmpty()) List1->setCurrentItem(trovate.first());
    RichTextBox1->impostatestortf(r.note);
}

// The two labels are kept as members just so that they can be hidden together with their fields.
void AnagraficaNote::nascondiclienti() {
    for (QWidget* w : std::initializer_list<QWidget*>{sconto1, sconto2, sconto3, Check1, Combo1, etichettasconti_,
                                                      etichettalistino_})
        w->hide();
}

// Gate to pass before a new record is registered: true only with a name that is neither empty nor
// found by cercanome. The default payment is chosen after both checks, so a refusal does not alter
// the selection.
bool AnagraficaNote::accettanuovo() {
    if (nomedascrivere(text1->text()).isEmpty()) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stata inserita la ragione sociale"), ui::ok, ui::esclamazione,
                      ui::titoloapplicazione());
        // The user may be on the notes tab; the first one holds the name to be filled in.
        setCurrentIndex(0);
        return false;
    }
    // The check on leaving the name does not stand before a click or the
    // access key, nor before another workstation: repeat it here, before any
    // number is taken.
    if (cercanome(nomedascrivere(text1->text()))) {
        rifiutanome();
        return false;
    }
    // A refusal met on leaving the field is settled once the name passes. Left set, the flag would
    // silence the box of a later refusal.
    rifiutatouscendo_ = false;
    if (pagamentoselezionato().isEmpty()) pagamentopredefinito();
    return true;
}

void AnagraficaNote::rifiutanome() {
    // The click that left the name field has had its box there.
    if (!rifiutatouscendo_) controlli::rifiuto(QStringLiteral("Già registrato"), QStringLiteral("Errore"));
    // The flag excuses one box only. If registration is tried again with the access key, without
    // leaving the field, the box appears here.
    rifiutatouscendo_ = false;
    setCurrentIndex(0);
    text1->setFocus();
}

// Builds the frame around `tab` and hands both buttons back through the references. Command2 and
// Escape close the window, while Command1 is left unconnected for the caller to wire. The payments
// are loaded before the default is selected, since the search looks only at rows already in the
// list.
void componiregistrazione(QWidget* finestra, AnagraficaNote* tab, QPushButton*& Command1, QPushButton*& Command2) {
    Command1 = controlli::pulsante(finestra, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command2 = controlli::pulsante(finestra, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(finestra);
    v->addWidget(tab);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(Command2, &QPushButton::clicked, finestra, &QWidget::close);
    QObject::connect(new QShortcut(Qt::Key_Escape, finestra), &QShortcut::activated, Command2, &QPushButton::click);
    controlli::installamenumodifica(finestra);
    tab->caricapagamenti();
    tab->pagamentopredefinito();
    controlli::centra(finestra, 8);
}

// ---- destinations ----------------------------------------------------------

Destinazioni::Destinazioni(QWidget* parent) : QWidget(parent) {
    Spin = new controlli::Spin(this);
    Spin->setObjectName(QStringLiteral("Spin"));
    Spin->impostalimiti(1, 30);
    // Set before cambiato is connected, so mostra does not run while the text fields are still to
    // be created.
    Spin->impostavalore(1);
    Spin->impostanomi(QStringLiteral("Destinazione successiva"), QStringLiteral("Destinazione precedente"));
    Label30 = new QLabel(QStringLiteral("1"), this);
    Label30->setObjectName(QStringLiteral("Label30"));
    text21 = campo(this, "text21", 30);
    text22 = campo(this, "text22", 30);
    text23 = campo(this, "text23", 30);
    for (auto* t : {text21, text22, text23}) t->setMinimumWidth(300);
    auto* g = new QGridLayout(this);
    g->addWidget(Label30, 0, 0);
    g->addWidget(Spin, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Nominativo"), this), 1, 0);
    g->addWidget(text21, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Indirizzo"), this), 2, 0);
    g->addWidget(text22, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Città"), this), 3, 0);
    g->addWidget(text23, 3, 1);
    g->setRowStretch(4, 1);
    connect(Spin, &controlli::Spin::cambiato, this, &Destinazioni::mostra);
    // textChanged fires for setText as well as for typing, so the arrays always mirror the fields
    // and registra has nothing to collect from them. It also means numero_ must already name the
    // destination whose text is being set.
    connect(text21, &QLineEdit::textChanged, this, [this](const QString& t) { nomi_[numero_] = t; });
    connect(text22, &QLineEdit::textChanged, this, [this](const QString& t) { indirizzi_[numero_] = t; });
    connect(text23, &QLineEdit::textChanged, this, [this](const QString& t) { citta_[numero_] = t; });
}

void Destinazioni::mostra(int n) {
    // Must come before the setText calls. Going from 2 to 3 with numero_ still at 2, the texts of
    // destination 3 would be written over those of destination 2.
    numero_ = n;
    Label30->setText(QString::number(n));
    // Copies, because each setText writes back into the very array element it was read from.
    const QString nome = nomi_[n], indirizzo = indirizzi_[n], citta = citta_[n];
    text21->setText(nome);
    text22->setText(indirizzo);
    text23->setText(citta);
}

// Slot 0 is skipped, as destinations are numbered from 1 to 30 like the Spin. The arrays are
// filled first, so whatever is displayed next comes from the new record.
void Destinazioni::carica(const recconto& r) {
    for (int i = 1; i <= 30; ++i) {
        nomi_[i] = r.destinazionenome[i];
        indirizzi_[i] = r.destinazioneindirizzo[i];
        citta_[i] = r.destinazionecitta[i];
    }
    Spin->impostavalore(1);
    // Called directly so that the fields are refreshed even if the Spin already stood at 1.
    mostra(1);
}

void Destinazioni::registra(recconto& r) const {
    // Slot 0 belongs to no destination and is written empty, whatever the record held there.
    r.destinazionenome[0].clear();
    r.destinazioneindirizzo[0].clear();
    r.destinazionecitta[0].clear();
    for (int i = 1; i <= 30; ++i) {
        r.destinazionenome[i] = nomi_[i];
        r.destinazioneindirizzo[i] = indirizzi_[i];
        r.destinazionecitta[i] = citta_[i];
    }
}

// Empties all the destinations, not just the visible one, and then redraws at the same number, so
// the Spin and the label still agree.
void Destinazioni::svuota() {
    nomi_.fill(QString());
    indirizzi_.fill(QString());
    citta_.fill(QString());
    mostra(numero_);
}

// Clears the typed texts and the note. The payment selection, Check1 and Combo1 keep their state,
// so a caller starting a new record has to reset those itself if needed.
void AnagraficaNote::svuota() {
    for (auto* t : {text1, text2, text3, text5, text6, text4, TEXT7, text9, text13, text14, sconto1, sconto2, sconto3})
        t->clear();
    RichTextBox1->clear();
}
