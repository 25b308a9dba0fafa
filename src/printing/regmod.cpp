#include "printing/regmod.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>

#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/riscrittura.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/pulsantecomando.h"
#include "platform/controls/spin.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/campi.h"
#include "printing/moduli.h"
#include "printing/righello.h"
#include "shell/cornice.h"

namespace {

// The rows, rulers, name and catalogue share one fixed-pitch font, so that
// every character of a row stands under its column number.
QFont caratterefisso() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(9);
    return f;
}

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo, QRect posto) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    l->setGeometry(posto);
    return l;
}

// Where a line edit's text starts, with or without its frame.
int iniziotesto(QLineEdit* e) {
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = QRect(0, 0, 200, 30);
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    return e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).x() + e->textMargins().left();
}

controlli::CampoNumerico* numero(QWidget* padre, const char* nome, QRect posto) {
    auto* c = new controlli::CampoNumerico(padre);
    c->setObjectName(nome);
    // Larger values can be typed: leaving the field refuses them.
    c->impostacifre(3, 0);
    c->impostalimiti(0, 999);
    c->setGeometry(posto);
    return c;
}

int massimo(const controlli::CampoNumerico* campo) {
    const QString n = campo->objectName();
    return n == "text2" ? maxcolonne : n == "text4" ? maxrighecentrali : n == "text3" ? maxrighetesta : maxrighecoda;
}

}  // namespace

REGMOD::REGMOD(QWidget* parent) : QWidget(parent) {
    setObjectName("REGMOD");
    cornicefissa(this);
    setWindowTitle("Registrazione modulo");
    setFixedSize(11715 / 15, 6285 / 15);
    const QFont fisso = caratterefisso();
    const QFontMetrics fm(fisso);

    Label111 = etichetta(this, "Label111", "Nome del modulo", QRect(8, 6, 300, 16));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    // The name picks the layout to save over or delete: exactly as typed.
    controlli::elencoscrivibile(Combo1);
    Combo1->setFont(fisso);
    Combo1->setGeometry(8, 24, 300, 24);
    Combo1->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(8, 58, 300, 66);
    Label4 = etichetta(Frame1, "Label4", "Colonne:", QRect(8, 8, 92, 22));
    text2 = numero(Frame1, "text2", QRect(100, 8, 40, 22));
    Label5 = etichetta(Frame1, "Label5", "Righe di testa:", QRect(152, 8, 96, 22));
    text3 = numero(Frame1, "text3", QRect(250, 8, 40, 22));
    Label6 = etichetta(Frame1, "Label6", "Righe centrali:", QRect(8, 36, 92, 22));
    text4 = numero(Frame1, "text4", QRect(100, 36, 40, 22));
    Label7 = etichetta(Frame1, "Label7", "Righe di coda:", QRect(152, 36, 96, 22));
    text5 = numero(Frame1, "text5", QRect(250, 36, 40, 22));

    // The catalogue: two lists in one place, by caption and by code.
    const int larghezzalista = fm.horizontalAdvance(QString(56, '0')) + 24;
    const QRect postolista(745 - larghezzalista, 24, larghezzalista, 150);
    Label2 = etichetta(this, "Label2", "Elenco codici", QRect(postolista.x(), 6, 150, 16));
    Label8 = etichetta(this, "Label8", "Cod. - Spazio",
                       QRect(postolista.x() + 3 + fm.horizontalAdvance(QString(46, '0')), 6, 120, 16));
    for (QListWidget** l : {&List1, &List2}) {
        *l = new QListWidget(this);
        (*l)->setFont(fisso);
        (*l)->setGeometry(postolista);
        (*l)->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        connect(*l, &QListWidget::itemDoubleClicked, this, &REGMOD::List_DblClick);
    }
    List1->setObjectName("List1");
    List1->setSortingEnabled(true);
    List2->setObjectName("List2");
    CSCmdBtn1 = new controlli::PulsanteComando(this, "Ordina per codice o descrizione", {}, "A-Z");
    CSCmdBtn1->setObjectName("CSCmdBtn1");
    CSCmdBtn1->setFixedSize(30, 25);
    CSCmdBtn1->move(postolista.right() + 4, postolista.y());

    // The panel with the rulers and the three rows.
    vsViewPort1 = new QScrollArea(this);
    vsViewPort1->setObjectName("vsViewPort1");
    vsViewPort1->setGeometry(80, 182, 693, 196);
    vsViewPort1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* interno = new QWidget;
    // A click on the panel outside its boxes takes the focus from the row.
    interno->setFocusPolicy(Qt::ClickFocus);
    const int larghezzariga = std::max(15800 / 15, fm.horizontalAdvance(QString(150, '0')) + 14);
    const int altezzariga = fm.height() + 8;
    const int altezzaregolo = fm.height() + 1;
    const int altezzagruppo = 2 * altezzaregolo + altezzariga + 2;
    interno->resize(std::max(17000 / 15, larghezzariga + 8), 3 * altezzagruppo + 2);
    vsViewPort1->setWidget(interno);
    const QString decine = righellodecine();
    const QString unita = righellounita();
    QLineEdit** gruppi[3][3] = {{&LAB1, &LAB2, &RTESTA}, {&LAB3, &LAB4, &RCENTRO}, {&LAB5, &LAB6, &RCODA}};
    const char* nomi[3][3] = {{"LAB1", "LAB2", "RTESTA"}, {"LAB3", "LAB4", "RCENTRO"}, {"LAB5", "LAB6", "RCODA"}};
    for (int g = 0; g < 3; ++g) {
        const int y = 1 + g * altezzagruppo;
        auto* riga = new QLineEdit(interno);
        riga->setObjectName(nomi[g][2]);
        riga->setFont(fisso);
        riga->setGeometry(4, y + 2 * altezzaregolo, larghezzariga, altezzariga);
        riga->installEventFilter(this);
        connect(riga, &QLineEdit::textChanged, this, [this, riga] { aggiornalimite(riga); });
        *gruppi[g][2] = riga;
        for (int k = 0; k < 2; ++k) {
            // The rulers have no frame: their digits start where the row's text does.
            auto* r = new QLineEdit(k == 0 ? decine : unita, interno);
            r->setObjectName(nomi[g][k]);
            r->setFont(fisso);
            r->setFrame(false);
            r->setReadOnly(true);
            r->setFocusPolicy(Qt::NoFocus);
            r->setContextMenuPolicy(Qt::NoContextMenu);
            QPalette p = r->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Window));
            r->setPalette(p);
            const int scarto = iniziotesto(riga) - iniziotesto(r);
            r->setGeometry(4 + scarto, y + k * altezzaregolo, larghezzariga - scarto, altezzaregolo);
            *gruppi[g][k] = r;
        }
    }
    // Each row's caption and spin stand beside its box.
    const auto accanto = [&](QLineEdit* riga) { return vsViewPort1->y() + 2 + riga->y(); };
    Label9 = etichetta(this, "Label9", "Testa", QRect(8, accanto(LAB1), 68, 18));
    Label11 = etichetta(this, "Label11", "Centro", QRect(8, accanto(RCENTRO), 68, 22));
    Label10 = etichetta(this, "Label10", "Coda", QRect(8, accanto(LAB5), 68, 18));
    // The rows scroll inside their view, away from their captions.
    controlli::impostanome(vsViewPort1, QStringLiteral("Righe del modulo"));
    controlli::impostanome(RTESTA, Label9->text());
    controlli::impostanome(RCENTRO, Label11->text());
    controlli::impostanome(RCODA, Label10->text());
    Spin1 = new controlli::Spin(this);
    Spin1->setObjectName("Spin1");
    Spin1->setGeometry(8, accanto(RTESTA), 17, 22);
    Label1 = etichetta(this, "Label1", "1", QRect(30, accanto(RTESTA), 40, 22));
    Spin3 = new controlli::Spin(this);
    Spin3->setObjectName("Spin3");
    Spin3->setGeometry(8, accanto(RCODA), 17, 22);
    Label3 = etichetta(this, "Label3", "1", QRect(30, accanto(RCODA), 40, 22));
    for (controlli::Spin* s : {Spin1, Spin3}) {
        s->impostanomi(QStringLiteral("Riga successiva"), QStringLiteral("Riga precedente"));
        s->impostalimiti(1, 1);
        s->impostavalore(1);
    }

    Command1 = new QPushButton("&Registra", this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(445, 386, 100, 26);
    Command4 = new QPushButton("&Elimina", this);
    Command4->setObjectName("Command4");
    Command4->setGeometry(555, 386, 100, 26);
    Command2 = new QPushButton("&Annulla", this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(665, 386, 100, 26);
    for (QPushButton* b : {Command1, Command4, Command2}) b->setAutoDefault(false);

    for (QWidget* n : {static_cast<QWidget*>(text2), static_cast<QWidget*>(text3), static_cast<QWidget*>(text4),
                       static_cast<QWidget*>(text5)})
        n->installEventFilter(this);
    connect(Combo1, &QComboBox::activated, this, &REGMOD::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &REGMOD::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &REGMOD::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &REGMOD::Command2_Click);
    connect(CSCmdBtn1, &QToolButton::clicked, this, &REGMOD::CSCmdBtn1_Click);
    connect(Spin1, &controlli::Spin::cambiato, this, &REGMOD::Spin1_Change);
    connect(Spin3, &controlli::Spin::cambiato, this, &REGMOD::Spin3_Change);
    connect(RTESTA, &QLineEdit::textChanged, this, &REGMOD::RTESTA_Change);
    connect(RCODA, &QLineEdit::textChanged, this, &REGMOD::RCODA_Change);
    // Escape closes the window, but inside the open name list it only closes the list.
    controlli::tastipredefiniti(this, nullptr, Command2);

    // Opening.
    casellacodice = 0;
    elencovisibile = 0;
    copiatesta.fill(" ");
    copiacoda.fill(" ");
    elencanomi();
    elencocodici();
    List2->hide();
}

void REGMOD::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The name box and the rulers have no edit menu: this filter comes after
    // the one the main window gives every field, and so runs before it.
    if (!senzamenu_) {
        senzamenu_ = true;
        for (QWidget* w : {static_cast<QWidget*>(Combo1->lineEdit()), static_cast<QWidget*>(LAB1),
                           static_cast<QWidget*>(LAB2), static_cast<QWidget*>(LAB3), static_cast<QWidget*>(LAB4),
                           static_cast<QWidget*>(LAB5), static_cast<QWidget*>(LAB6)})
            w->installEventFilter(this);
    }
}

bool REGMOD::eventFilter(QObject* o, QEvent* e) {
    const bool menu = e->type() == QEvent::ContextMenu ||
                      (e->type() == QEvent::MouseButtonPress &&
                       static_cast<QMouseEvent*>(e)->button() == Qt::RightButton);
    if (menu && (o == Combo1->lineEdit() || (qobject_cast<QLineEdit*>(o) && static_cast<QLineEdit*>(o)->isReadOnly())))
        return true;
    if (controlli::uscitadalcampo(e, o)) {
        if (o == RTESTA) casellacodice = 1;
        if (o == RCENTRO) casellacodice = 2;
        if (o == RCODA) casellacodice = 3;
        if (auto* n = qobject_cast<controlli::CampoNumerico*>(o)) lasciacampo(n);
    }
    return QWidget::eventFilter(o, e);
}

// Leaving a count: a value above its bound sends the focus back.
bool REGMOD::lasciacampo(controlli::CampoNumerico* campo) {
    const int v = int(campo->valore());
    if (v > massimo(campo)) {
        ui::beep();
        campo->setFocus();
        return false;
    }
    if (campo == text2) impostalimite(v == 0 ? 1 : v);
    if (campo == text3 && v > 0) Spin1->impostalimiti(1, v);
    if (campo == text5 && v > 0) Spin3->impostalimiti(1, v);
    return true;
}

void REGMOD::impostalimite(int n) {
    limite_ = n;
    for (QLineEdit* r : {RTESTA, RCENTRO, RCODA}) aggiornalimite(r);
}

// The keyboard and a paste stop at the limit; a text already longer (the
// limit was lowered after it was typed) stays as it is and may only shrink.
// Setting a line edit's limit puts its text again with the caret at the end:
// it is set only when it changes, and the caret goes back where it stood.
void REGMOD::aggiornalimite(QLineEdit* casella) {
    const int lunghezza = limite_ < 0 ? 32767 : std::max(limite_, int(casella->text().size()));
    if (lunghezza == casella->maxLength()) return;
    const int cursore = casella->cursorPosition();
    casella->setMaxLength(lunghezza);
    casella->setCursorPosition(cursore);
}

// The window puts text into a row as a user would type it: cut at the limit,
// but never inside a field's code.
void REGMOD::metti(QLineEdit* casella, const QString& testo) { casella->setText(tagliariga(testo, limite_)); }

void REGMOD::elencanomi() {
    Combo1->clear();
    Combo1->addItems(elencomoduli());
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void REGMOD::elencocodici() {
    for (const VoceCampo& v : elencocampi())
        aggiungicodice(v.didascalia, QString("[%1]").arg(v.codice, 3, 10, QChar('0')),
                       QString("(%1)").arg(v.larghezza, 2, 10, QChar('0')));
}

void REGMOD::aggiungicodice(const QString& didascalia, const QString& codice, const QString& spazio) {
    const QString voce = didascalia.leftJustified(46, ' ', true) + codice + ' ' + spazio;
    List1->addItem(voce);
    List2->addItem(voce);
}

void REGMOD::Combo1_Click() {
    const LetturaModulo lettura = cercamodulo(Combo1->currentText());
    // A layout that cannot be read is named, and the window no longer shows
    // the one chosen before under its name; its name stays, to delete it.
    if (lettura == LetturaModulo::danneggiato) {
        svuota();
        avvisodanneggiato(Combo1->currentText());
        return;
    }
    if (lettura != LetturaModulo::letto) return;
    caricato_ = bufmodulor;
    nomecaricato_ = nomemodulo(Combo1->currentText());
    text2->setText(QString::number(bufmodulor.colonne));
    text3->setText(QString::number(bufmodulor.righetesta));
    text4->setText(QString::number(bufmodulor.righecentrali));
    text5->setText(QString::number(bufmodulor.righecoda));
    for (int k = 1; k <= 50; ++k) {
        copiatesta[k] = bufmodulor.testa[k];
        copiacoda[k] = bufmodulor.coda[k];
    }
    impostalimite(bufmodulor.colonne);
    metti(RCENTRO, bufmodulor.rigacentrale);
    caricamento = 1;
    metti(RTESTA, copiatesta[1]);
    metti(RCODA, copiacoda[1]);
    caricamento = 0;
    Spin1->impostavalore(1);
    Spin3->impostavalore(1);
    Label1->setText(QString::number(Spin1->valore()));
    Label3->setText(QString::number(Spin3->valore()));
    // A stored count out of bounds still leaves the spins a row to show.
    Spin1->impostalimiti(1, std::clamp<int>(bufmodulor.righetesta, 1, 50));
    Spin3->impostalimiti(1, std::clamp<int>(bufmodulor.righecoda, 1, 50));
}

void REGMOD::Spin1_Change() {
    Label1->setText(QString::number(Spin1->valore()));
    metti(RTESTA, copiatesta[Spin1->valore()]);
}

void REGMOD::Spin3_Change() {
    Label3->setText(QString::number(Spin3->valore()));
    metti(RCODA, copiacoda[Spin3->valore()]);
}

void REGMOD::RTESTA_Change() {
    if (caricamento == 0) copiatesta[Spin1->valore()] = RTESTA->text();
}

void REGMOD::RCODA_Change() {
    if (caricamento == 0) copiacoda[Spin3->valore()] = RCODA->text();
}

void REGMOD::CSCmdBtn1_Click() {
    elencovisibile = elencovisibile == 0 ? 1 : 0;
    List1->setVisible(elencovisibile == 0);
    List2->setVisible(elencovisibile == 1);
}

void REGMOD::List_DblClick(QListWidgetItem* voce) {
    const QString t = voce->text();
    const QString codice = t.mid(46, 5);
    const int n = t.mid(53, 2).toInt() - 5;
    QLineEdit* bersaglio = casellacodice == 1 ? RTESTA : casellacodice == 2 ? RCENTRO : casellacodice == 3 ? RCODA
                                                                                                          : nullptr;
    if (!bersaglio) return;
    const QString campo = codice + QString(std::max(n, 0), ' ');
    // A field takes its whole width or nothing: cut by the row's limit its
    // code would print as stray digits, and its value would lose some.
    if (limite_ >= 0 && bersaglio->text().size() + campo.size() > limite_) {
        ui::beep();
        return;
    }
    metti(bersaglio, bersaglio->text() + campo);
}

void REGMOD::pulisci() {
    svuota();
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

// The working copy emptied; the name stays.
void REGMOD::svuota() {
    caricato_.reset();
    nomecaricato_.clear();
    copiatesta.fill(" ");
    copiacoda.fill(" ");
    // The spins first, so that the rows they show are emptied after them.
    for (controlli::Spin* s : {Spin1, Spin3}) {
        s->impostavalore(1);
        s->impostalimiti(1, 1);
    }
    for (controlli::CampoNumerico* n : {text2, text3, text4, text5}) n->clear();
    for (QLineEdit* r : {RTESTA, RCENTRO, RCODA}) r->clear();
    impostalimite(1);
    Label1->setText(QString::number(Spin1->valore()));
    Label3->setText(QString::number(Spin3->valore()));
}

void REGMOD::Command1_Click() {
    const QString nome = Combo1->currentText();
    if (nome.isEmpty()) {
        ui::beep();
        Combo1->setFocus();
        return;
    }
    // Every count within its bounds: a count the engine could not lay out is
    // refused here.
    for (controlli::CampoNumerico* n : {text2, text3, text4, text5}) {
        const double v = n->valore();
        if (v < 1 || v > massimo(n)) {
            ui::beep();
            n->setFocus();
            return;
        }
    }
    // What the name holds now; the layout this window loaded must still be
    // as loaded, or the other workstation's save would be undone.
    std::optional<recmodulo> trovato;
    const LetturaModulo lettura = cercamodulo(nome);
    // A record that cannot be read is not written over unseen.
    if (lettura == LetturaModulo::danneggiato) {
        avvisodanneggiato(nomemodulo(nome));
        return;
    }
    if (lettura == LetturaModulo::letto) trovato = bufmodulor;
    const bool esistente = trovato.has_value();
    if (caricato_ && nomemodulo(nome) == nomecaricato_ && !stessorecord(trovato, caricato_)) {
        rifiutamodulo(trovato);
        return;
    }
    if (esistente && ui::messaggio("Il modulo risulta già registrato. Vuoi sovrascrivere?", ui::sino, ui::domanda,
                                   "Vesko", 2) != ui::rsi)
        return;
    for (int k = 1; k <= 50; ++k) {
        if (copiatesta[k].isEmpty()) copiatesta[k] = " ";
        if (copiacoda[k].isEmpty()) copiacoda[k] = " ";
    }
    // What the window does not edit (element 0 of the rows, riservato8)
    // stays as in the layout loaded: one only opened and saved keeps its
    // bytes. A new layout has them as the window starts its rows.
    recmodulo nuovo;
    nuovo.testa[0] = copiatesta[0];
    nuovo.coda[0] = copiacoda[0];
    bufmodulow = caricato_ ? *caricato_ : nuovo;
    bufmodulow.colonne = qint16(text2->valore());
    bufmodulow.righetesta = qint16(text3->valore());
    bufmodulow.righecentrali = qint16(text4->valore());
    bufmodulow.righecoda = qint16(text5->valore());
    if (RCENTRO->text().isEmpty()) RCENTRO->setText("  ");
    bufmodulow.rigacentrale = RCENTRO->text();
    for (int k = 1; k <= 50; ++k) {
        bufmodulow.testa[k] = copiatesta[k];
        bufmodulow.coda[k] = copiacoda[k];
    }
    std::optional<recmodulo> ora;
    const qint16 esito = scrivimodulo(nome, trovato, &ora);
    if (esito == recordcambiato) {
        rifiutamodulo(ora);
        return;
    }
    // A failure was reported: what was typed stays, to be saved again.
    if (esito != 0) return;
    pulisci();
    const QString memorizzato = nomemodulo(nome);
    // A name is listed once, even when another workstation deleted it meanwhile.
    if (!esistente && Combo1->findText(memorizzato, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        Combo1->addItem(memorizzato);
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());
    }
    Combo1->setFocus();
}

// Nothing is written; what was typed stays. A layout deleted elsewhere is
// a new one at the next save.
void REGMOD::rifiutamodulo(const std::optional<recmodulo>& trovato) {
    if (!trovato) {
        caricato_.reset();
        nomecaricato_.clear();
        controlli::rifiuto(testoeliminato(QStringLiteral("Il modulo")));
        return;
    }
    controlli::rifiuto(testomodificato(QStringLiteral("Il modulo")));
}

void REGMOD::avvisodanneggiato(const QString& nome) {
    ui::beep();
    ui::messaggio(QStringLiteral("Il modulo \"%1\" è danneggiato e non può essere letto: può solo essere eliminato")
                      .arg(nome),
                  ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
}

void REGMOD::Command4_Click() {
    const QString nome = Combo1->currentText();
    if (nome.isEmpty()) return;
    if (ui::messaggio("Conferma cancellazione del modulo selezionato", ui::sino, ui::domanda, "Vesko", 2) != ui::rsi)
        return;
    eliminamodulo(nome);
    pulisci();
    elencanomi();
    Combo1->setFocus();
}

void REGMOD::Command2_Click() { close(); }
