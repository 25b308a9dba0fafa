/*
 * Formats a supplier's deadlines and documents as fixed-width lines and shows them in a read-only
 * card beside the master data and notes. The free functions open the archive they need, gather the
 * lines and close it again, without touching the window. The window finds the supplier by name,
 * takes the record from the shared bufpcr, and passes the code to those functions. Changing the
 * deadline filter repeats the look-up by name, so bufpcr is rewritten and the text in the field
 * must still name a supplier.
 */
#include "accounts/visforn.h"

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
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"

namespace {

// A stored date yyyymmdd as dd/mm/yyyy; "//" for an empty one.
QString datascheda(const QString& chiave) { return formattadata(chiaveadata(chiave)); }

// What a text reads as a number: its leading digits, 0 for none.
qint64 numerodi(const QString& testo) {
    const QString t = testo.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit()) ++n;
    // For " 123/A " the blanks are trimmed, the count stops at the slash with n at 3, and "123"
    // gives 123. Text that starts with a letter leaves an empty string, which converts to 0, as
    // does a number too long for 64 bits.
    return t.left(n).toLongLong();
}

// A date of the lists, or 10 blanks where it reads as 0 (not issued, not paid).
QString dataoblank(const QString& chiave) {
    // The slashes are dropped so that the date can be tested as one number. "05/03/2001" becomes
    // 05032001, not zero, and is kept; an empty date, "//", becomes an empty text, reads as 0 and
    // gives blanks. Ten blanks are as wide as dd/mm/yyyy, so the columns that follow do not shift.
    const QString d = datascheda(chiave);
    QString cifre = d;
    cifre.remove(QLatin1Char('/'));
    return numerodi(cifre) == 0 ? QString(10, u' ') : d;
}

// Padding with blanks lines up only in a fixed pitch font; the hint asks for another one where
// Courier New is missing. No size is set, so the application's default applies.
QFont courier() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    return f;
}

}  // namespace

// The columns are 6 for the invoice number, 10 for each date and 14 for the amount, one blank
// apart, then 4 blanks before the type, which starts after 58 characters when both dates are full.
// An invoice number "0012" loses its zeros and is padded to "12    ". The padding never cuts, so a
// longer value pushes the rest to the right.
QString rigascadenzafornitore(const recscadenzafornitore& s, bool ineuro) {
    return QString::number(numerodi(s.numerofattura)).leftJustified(6) + u' ' + datascheda(s.datafattura) + u' ' +
           importoscheda(Importo::dadouble(s.importo), ineuro).rightJustified(14) + u' ' +
           datascheda(s.datascadenza) + u' ' + dataoblank(s.datapagamento) + QStringLiteral("    ") + s.tipo;
}

// The archive is opened first because hsf is handed to elencoscadenze, and closed once the list is
// complete. The lambda carries the currency along, as the listing calls it with the record alone.
ScadenzeScheda scadenzefornitore(const QString& codice, FiltroScadenze filtro, bool ineuro) {
    aprisf();
    recscadenzafornitore s;
    // The code alone stands before the supplier's first due date.
    auto riga = [ineuro](const recscadenzafornitore& r) { return rigascadenzafornitore(r, ineuro); };
    const ScadenzeScheda elenco = elencoscadenze(hsf, codice, s, false, filtro, riga);
    chiudisf();
    return elenco;
}

// Each document takes three lines: numbers, dates, and a rule of 37 dashes. Element 10 stands
// under "Ordine" and element 11 under "Bolla carico" in the tab's heading. The numbers end at
// columns 6 and 19, the dates start at 1 and 13, so a change in these widths must be matched in
// the heading.
QStringList righedocumentofornitore(const recdocumento& d) {
    auto numero = [](const QString& n) {
        return formattanumero(double(numerodi(n)), QStringLiteral("#####")).rightJustified(6);
    };
    return {numero(d.numero[10]) + QString(7, u' ') + numero(d.numero[11]),
            dataoblank(d.data[10]) + QString(2, u' ') + dataoblank(d.data[11]), QString(37, u'-')};
}

QList<RigaDocumentoScheda> documentifornitore(const QString& codice) {
    QList<RigaDocumentoScheda> righe;
    aprixx();
    recdocumento d;
    // One record d serves for the whole scan: the callback turns it into text at once, before the
    // next document replaces it. The primary key travels with the lines so that a double click can
    // find the document again.
    perdocumentiparte(codice, d, [&](const QString& primaria) {
        righe << righeconchiave(righedocumentofornitore(d), primaria);
    });
    chiudixx();
    return righe;
}

// ---- the window ------------------------------------------------------------

visforn::visforn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("visforn"));
    setWindowTitle(QStringLiteral("Scheda fornitore"));
    controlli::bordofisso(this, Qt::Window);

    Label26 = new QLabel(QStringLiteral("Fornitore:"), this);
    text1 = camponome(this, QStringLiteral("text1"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* anag = new QWidget(SSTab1);
    auto valore = [anag](const char* nome) {
        auto* l = new QLabel(anag);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(courier());
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(120);
        return l;
    };
    Label1 = valore("Label1");
    Label2 = valore("Label2");
    Label5 = valore("Label5");
    Label7 = valore("Label7");
    Label8 = valore("Label8");
    Label9 = valore("Label9");
    Label13 = valore("Label13");
    Label17 = valore("Label17");
    Label25 = valore("Label25");
    Label27 = valore("Label27");
    Label29 = valore("Label29");
    // These four span three grid columns and hold the longer texts, so the minimum of 120 set by
    // valore is raised for them.
    for (QLabel* l : {Label1, Label2, Label5, Label29}) l->setMinimumWidth(300);
    auto* g = new QGridLayout(anag);
    auto didascalia = [anag](const char* t) { return new QLabel(QString::fromUtf8(t), anag); };
    g->addWidget(didascalia("Ragione sociale"), 0, 0);
    g->addWidget(Label1, 0, 1, 1, 3);
    g->addWidget(Label2, 1, 1, 1, 3);
    g->addWidget(didascalia("Indirizzo"), 2, 0);
    g->addWidget(Label5, 2, 1, 1, 3);
    g->addWidget(didascalia("CAP"), 3, 0);
    g->addWidget(Label7, 3, 1);
    g->addWidget(didascalia("Città"), 4, 0);
    g->addWidget(Label8, 4, 1);
    g->addWidget(didascalia("Prov."), 4, 2);
    g->addWidget(Label9, 4, 3);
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
    g->setRowStretch(8, 1);
    SSTab1->addTab(anag, QStringLiteral("Anagrafica"));

    // The option buttons, the heading, the list and the total are created in this call; the lines
    // below and the connections rely on their pointers being set.
    tabscadenze(SSTab1, courier(), Option1, Option2, Option3, Label14, List2, Label83);
    Label83->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label83->setMinimumWidth(130);

    auto* doc = new QWidget(SSTab1);
    Label16 = new QLabel(QStringLiteral("  Ordine     Bolla carico "), doc);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setFont(courier());
    List1 = new QListWidget(doc);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(courier());
    auto* vd = new QVBoxLayout(doc);
    vd->addWidget(Label16);
    vd->addWidget(List1);
    SSTab1->addTab(doc, QStringLiteral("Documenti"));

    RichTextBox1 = tabnote(SSTab1);
    SSTab1->setMinimumSize(600, 300);

    auto* v = new QVBoxLayout(this);
    auto* alto = new QHBoxLayout;
    alto->addWidget(Label26);
    alto->addWidget(text1);
    alto->addStretch();
    v->addLayout(alto);
    v->addWidget(SSTab1);
    v->setSizeConstraint(QLayout::SetFixedSize);

    text1->installEventFilter(this);
    connect(text1, &controlli::CampoTesto::tastogiu, this, &visforn::text1_KeyDown);
    connect(text1, &controlli::CampoTesto::tastopremuto, this, &visforn::text1_KeyPress);
    // Each button passes its own filter, so elencascadenze does not ask which one is checked.
    // clicked stays silent on setChecked, which lets caricafornitore move the mark without a
    // second listing.
    connect(Option1, &QRadioButton::clicked, this, [this] { elencascadenze(FiltroScadenze::tutte); });
    connect(Option2, &QRadioButton::clicked, this, [this] { elencascadenze(FiltroScadenze::nonpagate); });
    connect(Option3, &QRadioButton::clicked, this, [this] { elencascadenze(FiltroScadenze::pagate); });
    connect(RichTextBox1, &controlli::CampoRicco::mousegiu, this, [this] { text1->setFocus(); });
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    connect(List1, &QListWidget::itemDoubleClicked, this, &visforn::List1_DblClick);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);

    text1->setText(nominativo);
    // The name is emptied once taken, so that the next window to read it does not open on this
    // supplier by mistake.
    nominativo.clear();
    if (!text1->text().isEmpty()) caricafornitore();
}

bool visforn::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) evidenziaricerca(text1, true);
    // Leaving the field loads the card, even if the name has not changed. A refused name brings
    // the focus back through cercafornitore.
    if (o == text1 && controlli::uscitadalcampo(e, o)) caricafornitore();
    return QWidget::eventFilter(o, e);
}

void visforn::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

void visforn::text1_KeyDown(int& tasto, int) {
    if (tasto != 116) return;
    ricercafacilitata(text1, QStringLiteral("ricerca3"));
    // Runs after the pick list whatever its outcome; caricafornitore returns by itself if the
    // field is empty.
    caricafornitore();
}

void visforn::text1_KeyPress(int& carattere) {
    if (carattere == 13) {
        // Zeroed through the reference, so the sender no longer sees a carriage return after the
        // slot.
        carattere = 0;
        caricafornitore();
    }
}

// True only for an entry that exists and is a supplier. The order of the two tests matters,
// because bufpcr.tipo belongs to this name only after cercanome has found it. On a refusal bufpcr
// may hold an entry of another type, so callers must leave at once.
bool visforn::cercafornitore(QString& trovato) {
    if (cercanome(text1->text(), &trovato) && bufpcr.tipo == tipoconto::fornitore) return true;
    ui::beep();
    text1->setFocus();
    return false;
}

void visforn::caricafornitore() {
    evidenziaricerca(text1, false);
    // With no name there is nothing to look up, and the supplier already shown stays. With a wrong
    // name the deadlines and total are cleared first, then the load stops and the remaining tabs
    // are left as they were.
    if (text1->text().isEmpty()) return;
    List2->clear();
    Label83->clear();
    QString trovato;
    if (!cercafornitore(trovato)) return;
    const recconto f = bufpcr;
    // Set only after a successful look-up, so a refused name does not replace the code of the
    // supplier still shown.
    codice = trovato;
    Label1->setText(f.descrizione);
    Label2->setText(f.descrizione2);
    Label5->setText(f.indirizzo);
    Label7->setText(f.cap);
    Label8->setText(f.citta);
    Label9->setText(f.provincia);
    Label13->setText(f.partitaiva);
    Label17->setText(f.codicefiscale);
    Label25->setText(f.telefono);
    Label27->setText(f.fax);
    Label29->setText(f.pagamento);
    RichTextBox1->impostatestortf(f.note);

    // Every load starts from the full list. The mark alone lists nothing, as setChecked emits no
    // clicked, hence the direct call.
    Option1->setChecked(true);
    elencascadenze(FiltroScadenze::tutte);

    ui::impostapuntatore(ui::clessidra);
    List1->clear();
    const QList<RigaDocumentoScheda> documenti = documentifornitore(codice);
    mostradocumentischeda(List1, documenti);
    // first() must not be called on an empty list, so a supplier without documents gets an empty
    // key.
    primodocumento = documenti.isEmpty() ? QString() : documenti.first().chiave;
    // Label1 holds the stored name, which replaces what was typed; the filter buttons will search
    // for this text.
    text1->setText(Label1->text());
    ui::impostapuntatore(ui::normale);
}

// Looks the supplier up by the text in the field, not by the code kept from the last load. The
// list and total are emptied beforehand, so a refusal leaves both blank and no old total beside an
// empty list.
void visforn::elencascadenze(FiltroScadenze filtro) {
    List2->clear();
    Label83->clear();
    QString trovato;
    if (!cercafornitore(trovato)) return;
    // The currency is read once, so the lines and their total are always in the same one.
    const bool ineuro = euro == 1;
    const ScadenzeScheda elenco = scadenzefornitore(trovato, filtro, ineuro);
    List2->addItems(elenco.righe);
    Label83->setText(importoscheda(elenco.totale, ineuro));
}

void visforn::List1_DblClick() {
    // currentItem is null when no line is current. Otherwise the document's key is read from the
    // line's UserRole data, so any line of the list that carries it will do.
    const QListWidgetItem* riga = List1->currentItem();
    if (!riga) return;
    mostradocumento(riga->data(Qt::UserRole).toString());
}
