/*
 * Shows the revenue and cost summary on screen and prints it. Both windows start from the same two
 * steps, tabellamastri for the table and totalimastri for its totals. RIEP1 then passes the table
 * to calcolariepilogo and fills its lists and labels, while riep2 turns it into pages for
 * stampapagine. The global `euro` chooses the currency handling in both.
 */
#include "accounts/riep1.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/riepilogo.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "shell/cornice.h"
#include "shell/registro.h"

namespace {

// The style hint asks for another fixed-width font where Courier New is not installed.
QFont courier(double punti) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(punti);
    return f;
}

QFont sansserif() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    return f;
}

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo, QRect posto) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(posto);
    return l;
}

// Made empty; the RIEP1 constructor writes the amount once the totals are known. Right alignment
// keeps the last digits at the same edge whatever the length.
QLabel* campototale(QWidget* padre, const char* nome, QRect posto, double punti) {
    QLabel* l = etichetta(padre, nome, QString(), posto);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFont(courier(punti));
    return l;
}

QListWidget* lista(QWidget* padre, const char* nome, QRect posto) {
    auto* l = new QListWidget(padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(posto);
    l->setFont(courier(9));
    return l;
}

}  // namespace

// The figures are worked out once, here: an open window does not follow later changes to the
// archives, and must be opened again to show them.
RIEP1::RIEP1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RIEP1"));
    setWindowTitle(QStringLiteral("Riepilogo costi e ricavi"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    // Twips at 15 per pixel: 706 by 254 pixels.
    setFixedSize(10590 / 15, 3810 / 15);
    setFont(sansserif());
    Label2 = etichetta(this, "Label2", QStringLiteral("Ricavi"), controlli::twip(120, 240, 1455, 255));
    List1 = lista(this, "List1", controlli::twip(120, 480, 5055, 2310));
    Label1 = etichetta(this, "Label1", QStringLiteral("Costi"), controlli::twip(5400, 240, 4335, 255));
    List2 = lista(this, "List2", controlli::twip(5400, 480, 5055, 2310));
    Label3 = campototale(this, "Label3", controlli::twip(3060, 2880, 1695, 255), 9);
    Label4 = campototale(this, "Label4", controlli::twip(8340, 2880, 1695, 255), 9);
    Label5 = campototale(this, "Label5", controlli::twip(5400, 3240, 1695, 255), 9.75);
    // Escape closes, whichever control has the focus.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    controlli::centra(this, 8);

    // calcolariepilogo
    std::vector<PosizioneMastro> tabella = tabellamastri();
    // Must come between the two calls around it: it works on the table just built, and
    // calcolariepilogo reads that table afterwards.
    totalimastri(tabella);
    const bool ineuro = euro == 1;
    const RiepilogoMastri r = calcolariepilogo(tabella, ineuro);
    List1->addItems(r.ricavi);
    List2->addItems(r.costi);
    Label3->setText(totaleriepilogo(r.totalericavi, ineuro));
    Label4->setText(totaleriepilogo(r.totalecosti, ineuro));
    // Revenues less costs, so a loss shows as negative: 1000 against 1200 gives -200.
    Label5->setText(totaleriepilogo(r.totalericavi - r.totalecosti, ineuro));
}


// Only asks whether a preview is wanted; nothing is read from the archives until OK is pressed.
riep2::riep2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("riep2"));
    setWindowTitle(QStringLiteral("Stampa riepilogo generale"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    setFixedSize(5565 / 15, 2295 / 15);
    setFont(sansserif());
    Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(controlli::twip(240, 480, 2775, 255));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setGeometry(controlli::twip(2520, 1560, 1095, 375));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    Command2->setGeometry(controlli::twip(3840, 1560, 1095, 375));
    connect(Command1, &QPushButton::clicked, this, &riep2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &riep2::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::centra(this, 8);
}

// Builds the table afresh at each press of OK, apart from any RIEP1 window that may be open, so
// the print can differ from figures shown earlier.
void riep2::Command1_Click() {
    // stampariepilogo
    ui::impostapuntatore(ui::clessidra);
    const bool anteprima = Check1->isChecked();
    std::vector<PosizioneMastro> tabella = tabellamastri();
    totalimastri(tabella);
    // Gathers the page length, currency, date and company name from globals and the clock, so that
    // pagine_riepilogo receives them as parameters. The date has two-digit day and month, as in
    // 05/03/2024.
    ParametriRiepilogo p;
    p.righepagina = righepagina;
    p.ineuro = euro == 1;
    p.data = ui::oggi().toString(QStringLiteral("dd/MM/yyyy"));
    p.azienda = bufdatazr.ragionesociale;
    const auto pagine = pagine_riepilogo(tabella, p);

    // The pages are complete before this call; the tick only chooses between preview and direct
    // print. The window closes afterwards in either case.
    stampapagine(pagine, anteprima);
    close();
}

// Leaves without building the table or printing.
void riep2::Command2_Click() { close(); }
