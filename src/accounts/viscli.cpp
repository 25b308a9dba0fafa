/*
 * Builds a read-only customer card and fills it from the name in the search field. A name handed
 * over at opening, leaving the field, Enter and the pick list all end in caricascheda, which looks
 * the name up, copies the shared record bufpcr into the labels, then lists deadlines and documents
 * by the code found. The deadline options look the name up again instead of keeping a code, so
 * bufpcr is overwritten more than once during a load. Whatever is needed after that must be copied
 * out first.
 */
#include "accounts/viscli.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "accounts/camponome.h"
#include "accounts/pianoconti.h"
#include "accounts/ricerca.h"
#include "accounts/schedacliente.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

namespace {

// The lists and their headings are columns made of padded text, so they line up only in a font of
// fixed pitch. The style hint makes Qt choose a typewriter face where Courier New is not
// installed.
QFont fissa() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}

// A discount as the card shows it: +5, -3, 0.
QString sconto(qint16 valore) {
    // QString::number already writes the minus of a negative value, so only the plus has to be
    // added; zero gets no sign.
    return valore > 0 ? QLatin1Char('+') + QString::number(valore) : QString::number(valore);
}

// Base is the palette role behind the text of an entry field. The widget's own palette is copied
// and changed, so its other colours stay as they are.
void sfondo(QWidget* w, const QColor& colore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colore);
    w->setPalette(p);
}

}  // namespace

// The handed name is loaded at the very end, because caricascheda writes into the labels, both
// lists and the notes, and all of them must exist by then.
VISCLI::VISCLI(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISCLI"));
    setWindowTitle(QStringLiteral("Scheda cliente"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    auto* cliente = new QLabel(QStringLiteral("Cliente:"), this);
    text1 = camponome(this, QStringLiteral("text1"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // "Anagrafica": each value beside its caption.
    auto* anag = new QWidget(SSTab1);
    auto valore = [anag](const char* nome) {
        auto* l = new QLabel(anag);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(40);
        return l;
    };
    Label1 = valore("Label1");
    Label2 = valore("Label2");
    Label5 = valore("Label5");
    Label8 = valore("Label8");
    Label9 = valore("Label9");
    Label7 = valore("Label7");
    Label13 = valore("Label13");
    Label17 = valore("Label17");
    Label25 = valore("Label25");
    Label27 = valore("Label27");
    Label29 = valore("Label29");
    Label21 = valore("Label21");
    label33 = valore("label33");
    Label34 = valore("Label34");
    Label35 = valore("Label35");
    auto* g = new QGridLayout(anag);
    // The captions go through fromUtf8 because some, such as "Città", hold letters outside ASCII.
    auto didascalia = [anag](const char* t) { return new QLabel(QString::fromUtf8(t), anag); };
    g->addWidget(didascalia("Ragione sociale"), 0, 0);
    g->addWidget(Label1, 0, 1, 1, 3);
    g->addWidget(Label2, 1, 1, 1, 3);
    g->addWidget(didascalia("Indirizzo"), 2, 0);
    g->addWidget(Label5, 2, 1, 1, 3);
    g->addWidget(didascalia("Città"), 3, 0);
    g->addWidget(Label8, 3, 1);
    g->addWidget(didascalia("Prov."), 3, 2);
    g->addWidget(Label9, 3, 3);
    g->addWidget(didascalia("CAP"), 4, 0);
    g->addWidget(Label7, 4, 1);
    g->addWidget(didascalia("Partita iva "), 5, 0);
    g->addWidget(Label13, 5, 1);
    g->addWidget(didascalia("Codice fiscale"), 5, 2);
    g->addWidget(Label17, 5, 3);
    g->addWidget(didascalia("Tel."), 6, 0);
    g->addWidget(Label25, 6, 1);
    g->addWidget(didascalia("Fax"), 6, 2);
    g->addWidget(Label27, 6, 3);
    g->addWidget(didascalia("Condizioni di pagamento"), 7, 0);
    g->addWidget(Label29, 7, 1, 1, 3);
    g->addWidget(didascalia("Listino"), 8, 0);
    g->addWidget(Label21, 8, 1);
    auto* sconti = new QHBoxLayout;
    for (auto* l : {label33, Label34, Label35}) sconti->addWidget(l);
    sconti->addStretch();
    g->addWidget(didascalia("Sconti/Maggiorazioni"), 9, 0);
    g->addLayout(sconti, 9, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(10, 1);
    SSTab1->addTab(anag, QStringLiteral("Anagrafica"));

    // "Scadenze": the options, the list and its total.
    tabscadenze(SSTab1, fissa(), Option1, Option2, Option3, Label14, List2, Label83)->setFont(fissa());
    // tabscadenze has just set Label83 along with the option buttons, Label14 and List2; none of
    // these pointers may be used before that call.
    Label83->setMinimumWidth(140);

    // "Documenti"
    auto* doc = new QWidget(SSTab1);
    Label19 = new QLabel(QStringLiteral("  Offerta    Conferma   Bolla vend.   Fattura   Corrispett."), doc);
    Label19->setObjectName(QStringLiteral("Label19"));
    List1 = new QListWidget(doc);
    List1->setObjectName(QStringLiteral("List1"));
    Label19->setFont(fissa());
    List1->setFont(fissa());
    // Headings over the first column of the lists' text.
    Label14->setIndent(List2->frameWidth() + 3);
    // A list draws its text inside its frame while a label starts at its edge, so the heading is
    // moved in by the frame width plus 3 pixels to stand over the first column.
    Label19->setIndent(List1->frameWidth() + 3);
    auto* vd = new QVBoxLayout(doc);
    vd->addWidget(Label19);
    vd->addWidget(List1);
    SSTab1->addTab(doc, QStringLiteral("Documenti"));

    // "Note"
    RichTextBox1 = tabnote(SSTab1);

    // Wide enough for the lines of both lists.
    const int larghezza = QFontMetrics(fissa()).horizontalAdvance(QString(78, QLatin1Char('0'))) + 60;
    // In a fixed pitch font 78 zeros measure the same as any 78 characters. At 7 pixels each that
    // gives 546, plus 60 of margin, 606 in all. A longer list line needs a larger count here.
    SSTab1->setFixedSize(larghezza, 380);

    auto* testa = new QHBoxLayout;
    testa->addWidget(cliente);
    testa->addWidget(text1);
    testa->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(testa);
    v->addWidget(SSTab1);
    // The window takes the size its layout asks for and cannot be resized by hand.
    v->setSizeConstraint(QLayout::SetFixedSize);

    text1->installEventFilter(this);
    // A scrolling text widget receives its mouse events on the viewport, so a filter on
    // RichTextBox1 itself would not see the clicks that eventFilter waits for.
    RichTextBox1->viewport()->installEventFilter(this);
    connect(text1, &controlli::CampoTesto::tastogiu, this, &VISCLI::text1_KeyDown);
    connect(text1, &controlli::CampoTesto::tastopremuto, this, &VISCLI::text1_KeyPress);
    // clicked is emitted for the user's clicks and not for setChecked, so caricascheda can select
    // Option1 without starting a second listing.
    for (auto* o : {Option1, Option2, Option3}) connect(o, &QRadioButton::clicked, this, &VISCLI::Option_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &VISCLI::List1_DblClick);
    // Escape closes the card from any of its controls.
    auto* esc = new QShortcut(Qt::Key_Escape, this);
    // With this context the shortcut works while the focus is on the card or one of its children,
    // even when the card is not a window of its own.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);

    // The name handed by the window that opened the card, read once.
    text1->setText(nominativo);
    nominativo.clear();
    if (!text1->text().isEmpty()) caricascheda();
}

// The events are only observed: each one still goes on to the base class, so the field keeps its
// normal behaviour on focus and clicks. Releasing the mouse over the notes sends the focus back to
// the name.
bool VISCLI::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) text1_GotFocus();
    if (o == text1 && controlli::uscitadalcampo(e, o)) caricascheda();
    if (o == RichTextBox1->viewport() && e->type() == QEvent::MouseButtonRelease) text1->setFocus();
    return QWidget::eventFilter(o, e);
}

void VISCLI::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

void VISCLI::text1_GotFocus() {
    statoricercaf5();
    sfondo(text1, QColor(255, 255, 192));
}

void VISCLI::text1_KeyDown(int& codice, int) {
    if (codice != 116) return;
    ricercafacilitata(text1, QStringLiteral("ricerca2"));
    // The load runs whether or not the pick list changed the name; an empty field is turned away
    // inside caricascheda.
    caricascheda();
}

void VISCLI::text1_KeyPress(int& carattere) {
    if (carattere != 13) return;
    // The character is passed by reference, so the sender finds 0 in place of the carriage return
    // once the slot is done.
    carattere = 0;
    caricascheda();
}

// The type is tested only after cercanome has succeeded, since bufpcr describes the entry just
// found only then. A name that exists but belongs to a supplier or another account is refused like
// an unknown one.
bool VISCLI::leggicliente(QString& codice) {
    if (!cercanome(text1->text(), &codice) || bufpcr.tipo != tipoconto::cliente) {
        ui::beep();
        text1->setFocus();
        return false;
    }
    return true;
}

void VISCLI::caricascheda() {
    puliscistato();
    sfondo(text1, Qt::white);
    // An empty field is no error: the card loaded before stays whole. An unknown name gets past
    // this point, so the deadlines and their total are emptied before it is refused, while the
    // other tabs keep their contents.
    if (text1->text().isEmpty()) return;
    List2->clear();
    Label83->clear();
    QString codice;
    if (!leggicliente(codice)) return;
    Label1->setText(bufpcr.descrizione);
    Label2->setText(bufpcr.descrizione2);
    Label5->setText(bufpcr.indirizzo);
    Label8->setText(bufpcr.citta);
    Label9->setText(bufpcr.provincia);
    Label7->setText(bufpcr.cap);
    Label13->setText(bufpcr.partitaiva);
    Label17->setText(bufpcr.codicefiscale);
    Label25->setText(bufpcr.telefono);
    Label27->setText(bufpcr.fax);
    Label29->setText(bufpcr.pagamento);
    Label21->setText(QString::number(bufpcr.listino));
    label33->setText(sconto(bufpcr.sconto1));
    Label34->setText(sconto(bufpcr.sconto2));
    Label35->setText(sconto(bufpcr.sconto3));
    RichTextBox1->impostatestortf(bufpcr.note);
    // Option_Click below reads the customer again into bufpcr, so the record is copied here for
    // the name written back at the end.
    const recconto cliente = bufpcr;

    // setChecked does not emit clicked, so the listing is started by hand. Selecting Option1 first
    // makes each newly loaded customer open on the full list.
    Option1->setChecked(true);
    Option_Click();

    ui::impostapuntatore(ui::clessidra);
    List1->clear();
    // The documents are read between aprixx and chiudixx; documentischeda is called with the
    // archive already open.
    aprixx();
    mostradocumentischeda(List1, documentischeda(codice));
    chiudixx();
    // The typed text gives way to the stored name, so later look-ups by the option buttons start
    // from the full name.
    text1->setText(cliente.descrizione);
    ui::impostapuntatore(ui::normale);
}

// Serves the three option buttons and the first listing alike. It takes the customer from the text
// in the field at that moment and the filter from the button that is checked.
void VISCLI::Option_Click() {
    List2->clear();
    QString codice;
    if (!leggicliente(codice)) return;
    // Option1 needs no test of its own: when neither of the other two is checked, the full list is
    // what remains.
    const FiltroScadenze filtro = Option2->isChecked()   ? FiltroScadenze::nonpagate
                                  : Option3->isChecked() ? FiltroScadenze::pagate
                                                         : FiltroScadenze::tutte;
    // The same currency test goes to the lines and to the total, which must agree; change both
    // together.
    const ScadenzeScheda s = scadenzescheda(codice, filtro, euro == 1);
    List2->addItems(s.righe);
    Label83->setText(importoscheda(s.totale, euro == 1));
}

void VISCLI::List1_DblClick() {
    // The line is taken from the list, not from the signal, and may be null. Its UserRole data is
    // the key that opens the document; the visible text is not parsed.
    const QListWidgetItem* riga = List1->currentItem();
    if (!riga) return;
    mostradocumento(riga->data(Qt::UserRole).toString());
}
