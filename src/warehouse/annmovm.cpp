/*
 * Lists warehouse movements in blocks and cancels the selected ones. Leaving the date field starts
 * a scan, Command3 replaces the list with the block that follows, and Command1 cancels row by row
 * through stornamovimento. They share the open "mm" and scansione_, which remembers the last
 * movement listed and how the next block resumes. The constructor opens the archive, and chiudi
 * releases it when the dialog ends or is destroyed.
 */
#include "warehouse/annmovm.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "vat_deadlines/scadenzari.h"

namespace {
// The first fill and each later block.
constexpr int righeprimo = 501;
// The limit counts rows listed, not records read: movements of another type are passed over.
constexpr int righeblocco = 500;
}  // namespace

ANNMOVM::ANNMOVM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNMOVM"));
    setWindowTitle(QStringLiteral("Annullamento movimenti di magazzino"));
    controlli::bordofisso(this, Qt::Dialog);
    cornicefissa(this);
    auto* corpo = new QVBoxLayout(this);
    c = creacontrollimovimenti(this, corpo, [this] { Option_Click(); });
    c.List1->setSelectionMode(QAbstractItemView::MultiSelection);
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&>>"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Elimina"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    // No default button: Enter cancels nothing.
    for (QPushButton* p : {Command3, Command1, Command2}) p->setAutoDefault(false);
    auto* pulsanti = controlli::rigapulsanti(Command1, Command2);
    pulsanti->insertWidget(1, Command3);
    corpo->addLayout(pulsanti);
    corpo->setSizeConstraint(QLayout::SetFixedSize);
    c.text1->installEventFilter(this);
    connect(Command3, &QPushButton::clicked, this, &ANNMOVM::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &ANNMOVM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ANNMOVM::Command2_Click);
    controlli::installamenumodifica(this);
    controlli::centra(this, 2);
    // The scan's position lives in the open archive between two blocks.
    aprimm();
    mmaperto_ = true;
}

ANNMOVM::~ANNMOVM() { chiudi(); }

// Runs from done and again from the destructor; the flag makes the second call do nothing.
void ANNMOVM::chiudi() {
    if (!mmaperto_) return;
    mmaperto_ = false;
    chiudimm();
}

void ANNMOVM::done(int esito) {
    chiudi();
    QDialog::done(esito);
}

// Rows listed under the earlier choice are dropped, but scansione_ is kept, so the next block goes
// on from there with the new type.
void ANNMOVM::Option_Click() { c.List1->clear(); }

void ANNMOVM::text1_LostFocus() {
    const QString chiave = c.chiavedata(false);
    // Without a date key the list and the scan stay as they were.
    if (chiave.isEmpty()) return;
    c.List1->clear();
    c.List1->addItems(elencodalladata(hmm, scansione_, chiave, c.tipo(), righeprimo, true));
}

void ANNMOVM::Command3_Click() {
    c.List1->clear();
    c.List1->addItems(bloccoseguente(hmm, scansione_, c.tipo(), righeblocco));
}

void ANNMOVM::Command1_Click() {
    if (ui::messaggio(QStringLiteral("Annullare i movimenti selezionati  ?"), ui::sino, ui::domanda,
                      QStringLiteral("Vesko"), 2) != ui::rsi)
        return;
    // The next year, opened already, will not follow it: told first.
    if (!confermaavvisi(avvisoannoaperto())) return;
    // Rows are only noted here, since removing one inside the loop would shift the indexes still
    // to be visited.
    std::vector<int> tolte;
    for (int i = 0; i < c.List1->count(); ++i) {
        QListWidgetItem* voce = c.List1->item(i);
        if (!voce->isSelected()) continue;
        // Each movement reads and changes the cursor of "mm": the next block
        // starts again after the last movement listed.
        scansione_.ripresa = ScansioneMovimenti::Ripresa::dopoultimo;
        // The key comes from the row's own text, where rigamovimento put it at the end.
        const auto esito = stornamovimento(hmm, chiaveriga(voce->text()));
        // A failure is reported: that movement and the rest stay as they are.
        if (esito == EsitoStornoMovimento::fallito) break;
        // Reached also for a movement already cancelled elsewhere: its row goes too.
        tolte.push_back(i);
    }
    // From the bottom up: with rows 2 and 5, taking 2 first would move 5 to 4. takeItem gives up
    // ownership, hence the delete.
    for (auto i = tolte.rbegin(); i != tolte.rend(); ++i) delete c.List1->takeItem(*i);
}

// Closing the visible dialog passes through done, which releases "mm".
void ANNMOVM::Command2_Click() { close(); }

bool ANNMOVM::eventFilter(QObject* o, QEvent* e) {
    if (o == c.text1 && controlli::entratanelcampo(e)) c.entrata();
    else if (o == c.text1 && controlli::uscitadalcampo(e, o)) text1_LostFocus();
    return QDialog::eventFilter(o, e);
}
