/*
 * Collects articles by barcode into a list of unloads and registers them together. Key 13 in the
 * barcode field calls aggiungi(), which finds the article, builds its row at the chosen price list
 * and refreshes the totals. righe_ holds the rows and List1 their texts at the same positions, so
 * whatever adds, removes or clears must change both. OK_Click passes righe_ to registrascarichi
 * and empties the window only when that succeeds.
 */
#include "warehouse/regvel.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"

REGVEL::REGVEL(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGVEL"));
    setWindowTitle(QStringLiteral("Registrazione veloce scarico"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    text1 = controlli::campo(this, QStringLiteral("text1"), 13);
    auto* intestazione = new QLabel(QStringLiteral("Articolo                            Prezzo"), this);
    intestazione->setFont(fisso);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fisso);
    List1->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(62, u'X')));
    Label4 = controlli::valore(this, QStringLiteral("Label4"), 2000);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setFont(fisso);
    Label11 = controlli::etichetta(this, QStringLiteral("Label11"));
    OK = controlli::pulsante(this, QStringLiteral("OK"), QStringLiteral("&Registra"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("A&zzera"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Annulla"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Elimina"));
    // Out of the Tab order: reached by its access key or the mouse.
    Command3->setFocusPolicy(Qt::ClickFocus);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Listino:"), this), 0, 0);
    g->addWidget(Combo1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Codice a barre:"), this), 1, 0);
    g->addWidget(text1, 1, 1);
    auto* totali = new QHBoxLayout;
    totali->addWidget(new QLabel(QStringLiteral("Totale:"), this));
    totali->addWidget(Label4);
    totali->addWidget(Label11);
    totali->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command3);
    pulsanti->addStretch();
    for (auto* p : {OK, Command2, Command1}) pulsanti->addWidget(p);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(intestazione);
    v->addWidget(List1);
    v->addLayout(totali);
    v->addLayout(pulsanti);
    v->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(Combo1, text1);
    setTabOrder(text1, List1);
    setTabOrder(List1, OK);
    setTabOrder(OK, Command2);
    setTabOrder(Command2, Command1);
    controlli::ordinedato(this);

    connect(text1, &controlli::CampoTesto::tastogiu, this, [this](int& t, int) {
        if (t != 13) return;
        t = 0;
        aggiungi();
    });
    connect(OK, &QPushButton::clicked, this, &REGVEL::OK_Click);
    connect(Command1, &QPushButton::clicked, this, &REGVEL::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGVEL::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &REGVEL::Command3_Click);
    controlli::tastipredefiniti(this, nullptr, Command1);
    controlli::installamenumodifica(this);

    // ---- Load ----
    for (int n = 1; n <= 50; ++n) Combo1->addItem(u' ' + QString::number(n));
    // Item 0 is price list 1, which is why aggiungi() adds 1 to the current index.
    Combo1->setCurrentIndex(0);
    controlli::centra(this, 8);
}

void REGVEL::aggiungi() {
    if (text1->text().isEmpty()) return;
    // The barcode only, never the article or supplier code.
    if (cercaarticolo(text1->text(), 3) != 0) {
        // No row is added, and the code stays in the field to be corrected.
        ui::beep();
        text1->setFocus();
        return;
    }
    // The row is built at once from bufmar, the shared buffer the search has just filled, before
    // another search can replace it. Index 4 of the combo box gives list 5; choosing another list
    // later does not touch the rows already added. The same barcode read twice makes two rows.
    righe_.push_back(rigascarico(bufmar, Combo1->currentIndex() + 1, euro == 1));
    List1->addItem(righe_.back().testo);
    // The new row becomes the current one, so Elimina pressed right after a reading takes off the
    // latest article.
    List1->setCurrentRow(List1->count() - 1);
    totale();
    text1->clear();
    text1->setFocus();
}

// Worked out again from all the rows each time, so adding and removing need no arithmetic of their
// own.
void REGVEL::totale() {
    const TotaleScarichi t = totalescarichi(righe_, euro == 1);
    Label4->setText(t.totale);
    Label11->setText(t.euro);
}

// The totals go blank instead of showing zero, and the chosen price list stays for the next rows.
void REGVEL::svuota() {
    righe_.clear();
    List1->clear();
    text1->clear();
    Label4->clear();
    Label11->clear();
    text1->setFocus();
}

void REGVEL::OK_Click() {
    // With no rows there is nothing to register, and neither the notice nor the posting is
    // reached.
    if (righe_.empty()) return;
    // The next year, opened already, will not follow them: told first.
    if (!confermaavvisi(avvisoannoaperto())) return;
    // A posting that failed was reported and rolled back whole: the rows
    // stay, to be registered again.
    if (registrascarichi(righe_)) svuota();
}

void REGVEL::Command1_Click() { close(); }

void REGVEL::Command2_Click() {
    // Any answer other than yes leaves the rows as they are.
    if (ui::messaggio(QStringLiteral("Azzerare tutto  ?"), ui::sino, ui::domanda, ui::titoloapplicazione(), 2) !=
        ui::rsi)
        return;
    svuota();
}

void REGVEL::Command3_Click() {
    const int riga = List1->currentRow();
    // The index is tested first because item(-1) would be null. A current row that is not selected
    // is refused too, so only a row the user sees highlighted can be removed.
    if (riga < 0 || !List1->item(riga)->isSelected()) {
        ui::beep();
        return;
    }
    // takeItem gives the item up to the caller, who must delete it. The position was read
    // beforehand because taking the item can move the list's current row, and the same position is
    // then erased from righe_.
    delete List1->takeItem(riga);
    righe_.erase(righe_.begin() + riga);
    // Nothing stays selected, so pressing Elimina again beeps. Otherwise, with row 2 of 0 to 3
    // removed, the old row 3 would move up to 2 and could go by mistake.
    List1->setCurrentRow(-1);
    List1->clearSelection();
    totale();
}
