/*
 * Builds the window for one manual stock movement and passes its fields to
 * registramovimentomanuale. An event filter works as the focus moves: leaving the party fills
 * conto_, leaving the article code takes the price from that party's list, and leaving quantity,
 * price or a discount computes the value. Command1_Click gathers the fields, and the outcome it
 * gets back names the field that receives the focus or lets the window be made ready for the next
 * article. The price is taken from the party held at the moment the code is left, so the party
 * comes first.
 */
#include "warehouse/regmovm.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "articles/regmag.h"
#include "articles/ricercam.h"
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
#include "warehouse/movimentimanuali.h"

namespace {

// A discount or surcharge: a sign and two digits, blank at first.
controlli::CampoTesto* camposconto(QWidget* padre, const char* nome) {
    // The sign and the digits are all optional in the pattern: "+5", "-10", "10" and an empty
    // field are each accepted.
    controlli::CampoTesto* c = controlli::campo(padre, QString::fromLatin1(nome), 3);
    c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?[0-9]{0,2}")), c));
    c->setAlignment(Qt::AlignRight);
    return c;
}

}  // namespace

REGMOVM::REGMOVM(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGMOVM"));
    setWindowTitle(QStringLiteral("Registrazione movimenti di magazzino"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    const bool ineuro = euro == 1;

    auto* Frame1 = new QGroupBox(QStringLiteral("Tipo movimento"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* vf1 = new QVBoxLayout(Frame1);
    // Option n stands for entry n - 1 of tipimovimento(), and element 0 of Option is unused.
    // tipo(), Option_Click and the party search rely on the same shift, so the table's order and
    // the options must change together.
    for (int n = 1; n <= 5; ++n) {
        Option[size_t(n)] = controlli::opzione(Frame1, QStringLiteral("Option%1").arg(n),
                                               QString::fromLatin1(tipimovimento()[size_t(n - 1)].didascalia));
        vf1->addWidget(Option[size_t(n)]);
    }
    // A frame of its own keeps the two choices independent: radio buttons exclude each other only
    // among those with the same parent.
    auto* Frame2 = new QGroupBox(QStringLiteral("Codice magazzino"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* vf2 = new QVBoxLayout(Frame2);
    const char* codici[] = {" Articolo", " Barre", " Fornitore"};
    // chiavecodice() reads these by number, so a caption moved to another option would search by
    // the wrong kind of code.
    for (int n = 6; n <= 8; ++n) {
        Option[size_t(n)] = controlli::opzione(Frame2, QStringLiteral("Option%1").arg(n),
                                               QString::fromLatin1(codici[n - 6]));
        vf2->addWidget(Option[size_t(n)]);
    }

    Label1 = controlli::etichetta(this, QStringLiteral("Label1"));
    text1 = controlli::campo(this, QStringLiteral("text1"), 30);
    text2 = controlli::campo(this, QStringLiteral("text2"));
    text3 = controlli::numero(this, QStringLiteral("text3"), 6, 0);
    text4 = campocodicearticolo(this, QStringLiteral("text4"));
    text5 = controlli::numero(this, QStringLiteral("text5"), 9, 2, true);
    text6 = ineuro ? controlli::numero(this, QStringLiteral("text6"), 7, decimaliprezzi())
                   : controlli::numero(this, QStringLiteral("text6"), 9, 2);
    sconto1 = camposconto(this, "sconto1");
    sconto2 = camposconto(this, "sconto2");
    sconto3 = camposconto(this, "sconto3");
    text7 = ineuro ? controlli::numero(this, QStringLiteral("text7"), 7, 2, true)
                   : controlli::numero(this, QStringLiteral("text7"), 11, 0, true);
    Label6 = controlli::valore(this, QStringLiteral("Label6"), 4500);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    Label6->setFont(fisso);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Nuovo articolo"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* g = new QGridLayout;
    int riga = 0;
    // The short fields keep the width of what they take, on the left.
    const int larghezzadata = controlli::twip(0, 0, 1300, 0).width();
    const int larghezzanumero = controlli::twip(0, 0, 1700, 0).width();
    text2->setFixedWidth(larghezzadata);
    text3->setFixedWidth(larghezzanumero);
    for (QWidget* w : {static_cast<QWidget*>(text5), static_cast<QWidget*>(text6), static_cast<QWidget*>(text7)})
        w->setFixedWidth(larghezzanumero);
    for (QLineEdit* w : {sconto1, sconto2, sconto3}) controlli::larghezzafissa(w, 700);
    // The party, the article code and the description fill their column; the other fields keep
    // their fixed width on the left. Each call moves riga on by one, as the row of discounts does
    // by hand, so the calls set the order on screen.
    auto aggiungi = [&](QWidget* etichetta, QWidget* campo) {
        g->addWidget(etichetta, riga, 0);
        const bool corto = campo != text1 && campo != text4 && campo != Label6;
        g->addWidget(campo, riga++, 1, corto ? Qt::AlignLeft : Qt::Alignment());
    };
    aggiungi(Label1, text1);
    aggiungi(new QLabel(QStringLiteral("Data reg."), this), text2);
    aggiungi(new QLabel(QStringLiteral("N. doc."), this), text3);
    aggiungi(new QLabel(QStringLiteral("Codice "), this), text4);
    aggiungi(new QLabel(QStringLiteral("Descrizione"), this), Label6);
    aggiungi(new QLabel(QStringLiteral("Quantità"), this), text5);
    aggiungi(new QLabel(QStringLiteral("Prezzo"), this), text6);
    auto* sconti = new QHBoxLayout;
    for (auto* s : {sconto1, sconto2, sconto3}) sconti->addWidget(s);
    sconti->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Sconto/maggioraz."), this), riga, 0);
    g->addLayout(sconti, riga++, 1);
    aggiungi(new QLabel(QStringLiteral("Valore"), this), text7);
    auto* cornici = new QVBoxLayout;
    cornici->addWidget(Frame1);
    cornici->addWidget(Frame2);
    cornici->addStretch();
    auto* h = new QHBoxLayout;
    h->addLayout(cornici);
    h->addLayout(g);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (auto* p : {Command1, Command3, Command2}) pulsanti->addWidget(p);
    auto* v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addLayout(pulsanti);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The kind-of-code options close the chain, after the buttons, so tabbing from the party to
    // the value does not stop on them.
    const QList<QWidget*> ordine = {Option[1], Option[2], Option[3], Option[4], Option[5], text1,    text2,
                                    text3,     text4,     text5,     text6,     sconto1,   sconto2,  sconto3,
                                    text7,     Command1,  Command3,  Command2,  Option[6], Option[7], Option[8]};
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);

    for (int n = 1; n <= 5; ++n)
        connect(Option[size_t(n)], &QRadioButton::clicked, this, [this, n] { Option_Click(n); });
    // text3 and text7 are left out: leaving them runs no check or calculation here, so a value
    // typed over the computed one stays until quantity, price or a discount is left again. A field
    // added to this list without a branch of its own in eventFilter is treated as one of those and
    // recomputes the value.
    for (QWidget* w : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text2), static_cast<QWidget*>(text4),
                       static_cast<QWidget*>(text5), static_cast<QWidget*>(text6), static_cast<QWidget*>(sconto1),
                       static_cast<QWidget*>(sconto2), static_cast<QWidget*>(sconto3)})
        w->installEventFilter(this);
    connect(text1, &controlli::CampoTesto::tastogiu, this, [this](int& t, int) {
        // Key 116 opens the party search, and the checked kind of movement decides which one
        // through its ricerca entry.
        if (t != 116) return;
        for (int n = 1; n <= 5; ++n)
            if (Option[size_t(n)]->isChecked())
                ricercafacilitata(text1, QString::fromLatin1(tipimovimento()[size_t(n - 1)].ricerca));
    });
    connect(text4, &controlli::CampoTesto::tastogiu, this, [this](int& t, int) { ricercaarticolo(text4, t); });
    connect(Command1, &QPushButton::clicked, this, &REGMOVM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGMOVM::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &REGMOVM::Command3_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);

    // ---- Load ----
    Option[1]->setChecked(true);
    Option[6]->setChecked(true);
    // setChecked does not emit clicked, so Option_Click has not run and the first kind's label is
    // set here.
    Label1->setText(QString::fromLatin1(tipimovimento()[0].etichetta));
    text5->impostavalore(0);
    text6->impostavalore(0);
    controlli::centra(this, 8);
}

QString REGMOVM::tipo() const {
    for (int n = 1; n <= 5; ++n)
        if (Option[size_t(n)]->isChecked()) return QString::fromLatin1(tipimovimento()[size_t(n - 1)].codice);
    return {};
}

// The key number cercaarticolo searches by: 3 for the barcode, 2 for the supplier code, 0 for the
// article code, which is also the answer when neither of the others is checked.
qint16 REGMOVM::chiavecodice() const {
    if (Option[7]->isChecked()) return 3;
    if (Option[8]->isChecked()) return 2;
    return 0;
}

bool REGMOVM::eventFilter(QObject* o, QEvent* e) {
    // An event that is neither an entry nor an exit goes through the branches below without
    // effect.
    const bool entrata = controlli::entratanelcampo(e);
    const bool uscita = controlli::uscitadalcampo(e, o) && !rifiutando_;
    if (o == text1) {
        if (entrata) statoricercaf5();
        if (uscita) text1_LostFocus();
    } else if (o == text2) {
        if (entrata) text2_GotFocus();
        if (uscita) text2_LostFocus();
    } else if (o == text4) {
        if (entrata) text4_GotFocus();
        if (uscita) text4_LostFocus();
    } else if (uscita) {
        // The quantity, the price and the discounts.
        calcolavalore(static_cast<QWidget*>(o));
    }
    // The base class returns false, so the field still receives the event and handles its own
    // focus.
    return QWidget::eventFilter(o, e);
}

// The party admitted depends on the kind of movement, so the party typed is emptied along with the
// document number. clicked is emitted also by the option already checked, so clicking it again
// empties both fields too.
void REGMOVM::Option_Click(int n) {
    Label1->setText(QString::fromLatin1(tipimovimento()[size_t(n - 1)].etichetta));
    text1->clear();
    text3->clear();
}

void REGMOVM::text1_LostFocus() {
    puliscistato();
    if (text1->text().isEmpty()) return;
    QString codice;
    // leggiintestatario must succeed first: the second test and the copy into conto_ read the
    // account it leaves in bufpcr.
    if (!leggiintestatario(text1->text(), codice) || !intestatarioammesso(tipo(), bufpcr.tipo, false)) {
        // A party refused lends its price list to no article.
        conto_ = recconto{};
        ui::beep();
        text1->setFocus();
        return;
    }
    conto_ = bufpcr;
    const QString t = tipo();
    // A load "ca" and an "rf" take no automatic discounts, nor does an account whose automatico is
    // not 1; the discount fields then keep what they show. Filling them computes nothing: the
    // value follows when quantity, price or a discount is left.
    if (t != QLatin1String("ca") && t != QLatin1String("rf") && conto_.automatico == 1) {
        sconto1->setText(testoscontoautomatico(conto_.sconto1));
        sconto2->setText(testoscontoautomatico(conto_.sconto2));
        sconto3->setText(testoscontoautomatico(conto_.sconto3));
    }
}

// Each entry puts the blank mask back, so a date already there has to be typed again or is
// replaced by today's on leaving.
void REGMOVM::text2_GotFocus() {
    text2->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    text2->impostatesto(mascheradata);
}

void REGMOVM::text2_LostFocus() {
    const QString t = text2->testo();
    // Either form of the blank mask means that no date was typed, and today's takes its place
    // before the check.
    if (t == QLatin1String("__/__/____") || t == mascheradata) text2->impostatesto(oggi);
    QString data = text2->testo();
    if (!controlladataanno(data)) text2->setFocus();
}

// The description belongs to the code about to change; text4_LostFocus writes it again once an
// article is found.
void REGMOVM::text4_GotFocus() {
    statoricercaf5f6();
    Label6->clear();
}

void REGMOVM::text4_LostFocus() {
    puliscistato();
    // An empty code is let go without a beep, so the user can pass over the field or leave it for
    // another.
    if (text4->text().isEmpty()) return;
    if (cercaarticolo(text4->text(), chiavecodice()) != 0) {
        ui::beep();
        text4->setFocus();
        return;
    }
    // The field now shows the article's own code, whichever key found it, and Command1_Click
    // compares the two to know that key 0 applies.
    codicetrovato_ = bufmar.codice;
    text4->setText(codicetrovato_);
    Label6->setText(bufmar.descrizione);
    // After a refused party conto_ is an empty record, so the price no longer follows the list of
    // the party before it. Setting the price does not compute the value.
    text6->impostavalore(prezzolistino(bufmar, conto_.listino));
}

void REGMOVM::calcolavalore(QWidget* campo) {
    const double valore =
        valoremovimento(text6->valore(), text5->valore(), {sconto1->text(), sconto2->text(), sconto3->text()});
    text7->impostavalore(valore);
    // The field shows fewer decimals than the product may have: in euro, 1.25 pieces at 1.33 make
    // 1.6625, shown to the cent, while this member keeps 1.6625. The text is read back from the
    // field so that the later comparison is with exactly what it displays.
    valorecalcolato_ = valore;
    testocalcolato_ = text7->text();
    // The field and both members are already set by now, so a refused value stays visible while
    // the focus goes back to the field that caused it.
    if (importovalido(valore)) return;
    controlli::rifiuto(QString::fromLatin1(importotroppogrande));
    campo->setFocus();
}

void REGMOVM::Command1_Click() {
    SchedaMovimento s;
    s.tipo = tipo();
    s.intestatario = text1->text();
    s.data = text2->testo();
    // A number the field cannot take whole ("1.5") goes as typed, to be
    // refused.
    const double numero = text3->valore();
    // The conversion to qint64 is reached only by a number that passed interoammesso, so it cannot
    // overflow.
    s.numero = interoammesso(numero, 6, 0) && !text3->puntononletto() ? QString::number(qint64(numero))
                                                                       : text3->text();
    s.codice = text4->text();
    // A code written by a lookup is an article code even with the barcode option checked;
    // searching for it with key 3 would look among the barcodes.
    s.chiavecodice = s.codice == codicetrovato_ ? qint16(0) : chiavecodice();
    s.quantita = text5->text();
    s.valorequantita = text5->valore();
    // A value left as computed goes in unrounded, 1.6625 in the case of 1.25 at 1.33; if 1.70 is
    // typed over it, the text differs and 1.70 is taken.
    s.valore = text7->text() == testocalcolato_ ? valorecalcolato_ : text7->valore();
    const EsitoMovimento esito = registramovimentomanuale(s);
    // Field and member change together, so if the movement is refused for another reason the next
    // press looks the code up with key 0.
    if (!esito.codice.isEmpty()) text4->setText(codicetrovato_ = esito.codice);
    if (esito.fuoco == CampoMovimento::valore) {
        // The refusal told what is wrong: the field left for the value
        // checks nothing of its own.
        rifiutando_ = true;
        // The focus-out event reaches eventFilter while setFocus runs, so the flag has to stand
        // only around this call.
        text7->setFocus();
        rifiutando_ = false;
        return;
    }
    switch (esito.fuoco) {
    case CampoMovimento::intestatario: text1->setFocus(); return;
    case CampoMovimento::data: text2->setFocus(); return;
    case CampoMovimento::numero: text3->setFocus(); return;
    case CampoMovimento::codice: text4->setFocus(); return;
    case CampoMovimento::quantita: text5->setFocus(); return;
    case CampoMovimento::valore:
    case CampoMovimento::nessuno: break;
    }
    // A posting that failed was reported; what is typed stays, to try again.
    if (!esito.registrato) return;
    // Kind, party, date, document number and discounts stay, ready for the next article of the
    // same document.
    text4->clear();
    text5->impostavalore(0);
    text6->impostavalore(0);
    text7->impostavalore(0);
    // Forgotten with the field: were the old text to appear there again, the next movement would
    // take the old unrounded value.
    valorecalcolato_ = 0;
    testocalcolato_.clear();
    Label6->clear();
    text4->setFocus();
}

void REGMOVM::Command2_Click() { close(); }

void REGMOVM::Command3_Click() { apriregmag(); }
