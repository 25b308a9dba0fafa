/*
 * Shows the damaged archives kept in the data folder and deletes the ones the user picks. The
 * window reads them through elenca, which keeps the vector and the list rows in the same order, so
 * that a row number is also an index into the vector. Command1_Click gathers the selected entries,
 * asks, obtains the maintenance grant, deletes and lists again. The functions that build the texts
 * work on the entries they are given and need no window. Other windows reach the dialog through
 * the mostraconservati pointer, called by the button that pulsanteconservati makes.
 */
#include "safekeeping/conservati.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "archives/denaro.h"
#include "archives/permessi.h"
#include "archives/variabili.h"
#include "companies/lavoriarchivi.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"

QString testobyte(qint64 byte) {
    // The size passes through a double, exact for whole numbers up to 2^53; the mask has places
    // for fifteen digits.
    return formattanumero(double(byte), QStringLiteral("###,###,###,###,##0")) + QStringLiteral(" byte");
}

qint64 spazioconservati(const std::vector<VmxConservato>& conservati) {
    qint64 totale = 0;
    for (const VmxConservato& c : conservati) totale += c.dimensione;
    return totale;
}

QString rigaconservato(const VmxConservato& c, int larghezza) {
    // Padding never cuts: a name longer than `larghezza` stays whole and pushes its date and size
    // to the right. Sizes line up on their last character up to 17 characters; "999.999.999 byte"
    // takes 16.
    return QFileInfo(c.file).fileName().leftJustified(larghezza) + QStringLiteral("  ") +
           c.data.toString(QStringLiteral("dd/MM/yyyy hh:mm")) + QStringLiteral("  ") +
           testobyte(c.dimensione).rightJustified(17);
}

QString totaleconservati(const std::vector<VmxConservato>& conservati) {
    if (conservati.empty()) return QStringLiteral("Nessun archivio danneggiato conservato nella cartella dei dati");
    return QStringLiteral("Archivi danneggiati conservati: %1, che occupano %2")
        .arg(conservati.size())
        .arg(testobyte(spazioconservati(conservati)));
}

QString notaconservati(const std::vector<VmxConservato>& conservati) {
    const qint64 spazio = spazioconservati(conservati);
    // With nothing kept the result is empty, without even the leading line break, so a caller can
    // append it unconditionally.
    if (conservati.empty()) return {};
    if (conservati.size() == 1)
        return QStringLiteral("\rNella cartella dei dati è conservato 1 archivio danneggiato, che occupa ") +
               testobyte(spazio) +
               QStringLiteral(": \"Archivi conservati\" lo elenca e permette di eliminarlo.");
    // The call to arg binds before the +, so %1 is replaced in this first literal alone and the
    // size is joined on afterwards.
    return QStringLiteral("\rNella cartella dei dati sono conservati %1 archivi danneggiati, che occupano ")
               .arg(conservati.size()) +
           testobyte(spazio) + QStringLiteral(": \"Archivi conservati\" li elenca e permette di eliminarli.");
}

QString domandaeliminazione(const std::vector<VmxConservato>& scelti) {
    const QString dopo = QStringLiteral("?\rI record che contiene non si potranno più recuperare.");
    // The single entry is named; several are told by count and total size. An empty choice would
    // fall into the plural with 0, and Command1_Click returns before asking in that case.
    if (scelti.size() == 1)
        return QStringLiteral("Eliminare l'archivio danneggiato conservato ") + QFileInfo(scelti[0].file).fileName() +
               QStringLiteral(" (") + testobyte(scelti[0].dimensione) + QLatin1Char(')') + dopo;
    return QStringLiteral("Eliminare i %1 archivi danneggiati conservati scelti (%2 in tutto)")
               .arg(scelti.size())
               .arg(testobyte(spazioconservati(scelti))) +
           QStringLiteral("?\rI record che contengono non si potranno più recuperare.");
}

QStringList eliminaconservati(const std::vector<VmxConservato>& scelti) {
    QStringList falliti;
    // One failure does not stop the others: each entry is tried and adds at most one line.
    for (const VmxConservato& c : scelti) {
        const qint16 stato = VmxEliminaConservato(c.file);
        // Status 13 counts as done just when the file is no longer there; with the file still in
        // place it is reported like the other non-zero statuses.
        if (stato == 13 && !QFileInfo(c.file).isFile()) continue;  // removed meanwhile elsewhere
        if (stato)
            falliti << QStringLiteral("Non è stato possibile eliminare ") + c.file +
                           QStringLiteral(" (errore %1)").arg(stato);
    }
    return falliti;
}

Conservati::Conservati(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CONSERVATI"));
    setWindowTitle(QStringLiteral("Archivi danneggiati conservati"));
    controlli::bordofisso(this, Qt::Dialog);
    setModal(true);
    auto* Label1 = new QLabel(QStringLiteral("Archivi danneggiati conservati dalle riparazioni"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // The columns of rigaconservato are made with spaces, so they line up only in a fixed-width
    // font.
    List1->setFont(QFont(QStringLiteral("Courier New")));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setMinimumSize(600, 240);
    Label1->setBuddy(List1);
    controlli::impostanome(List1, Label1->text());
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Elimina"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Chiudi"));
    // Enter removes nothing: only the button, then the question, do.
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(List1);
    v->addWidget(Label2);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &Conservati::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    controlli::tastipredefiniti(this, nullptr, Command2);
    // Must follow the creation of List1 and Label2, since elenca writes to both.
    elenca();
    controlli::centra(this, 2);
}

void Conservati::elenca() {
    // The vector is replaced together with the rows below; changing one without the other would
    // make Command1_Click delete the wrong files.
    conservati_ = VmxConservati(dirdati);
    List1->clear();
    // A first pass finds the longest file name, so that the second can pad the others to it: names
    // of 20 and 24 characters both take 24.
    int larghezza = 0;
    for (const VmxConservato& c : conservati_)
        larghezza = std::max(larghezza, int(QFileInfo(c.file).fileName().size()));
    for (const VmxConservato& c : conservati_) List1->addItem(rigaconservato(c, larghezza));
    Label2->setText(totaleconservati(conservati_));
}

void Conservati::Command1_Click() {
    std::vector<VmxConservato> scelti;
    // Entries are copied out by row number; the second bound keeps the index inside the vector
    // should the two differ in length.
    for (int i = 0; i < List1->count() && i < int(conservati_.size()); ++i)
        if (List1->item(i)->isSelected()) scelti.push_back(conservati_[size_t(i)]);
    if (scelti.empty()) {
        ui::beep();
        List1->setFocus();
        return;
    }
    if (ui::messaggio(domandaeliminazione(scelti), ui::sino, ui::domanda, QStringLiteral("Vesko"), 2) != ui::rsi)
        return;
    // Declared outside the block because the message below is shown after `lavoro` has been
    // destroyed at its end.
    QStringList falliti;
    {
        // Not while a backup carries them or a restore puts them back at
        // another workstation; asked after the question, so that nothing is
        // held while the user reads it.
        std::optional<LavoroArchivi> lavoro;
        if (!manutenzioneconcessa(lavoro)) return;
        // Leaving here, or at the end of the block, destroys `lavoro`, so no path keeps it beyond
        // the removal.
        if (!scritturaconsentita({}, dirdati)) return;
        falliti = eliminaconservati(scelti);
    }
    // Read again from the folder even after failures, so that the list shows what is really left
    // before the message appears.
    elenca();
    if (!falliti.isEmpty()) {
        ui::beep();
        ui::messaggio(falliti.join(QLatin1Char('\r')), ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
    }
}

namespace {

void mostrafinestraconservati(QWidget* padre) {
    Conservati c(padre);
    c.exec();
}

}  // namespace

// The window function is local to this source; other code reaches it through this pointer, which
// can be reassigned.
void (*mostraconservati)(QWidget* padre) = mostrafinestraconservati;

QPushButton* pulsanteconservati(QWidget* finestra) {
    auto* b = controlli::pulsante(finestra, QStringLiteral("conservati"), QStringLiteral("Archivi &conservati"));
    b->setAutoDefault(false);
    // The pointer is read at each click, so a replacement set after the button was made still
    // takes effect. With `finestra` as context, the connection ends when that window is destroyed.
    QObject::connect(b, &QPushButton::clicked, finestra, [finestra] { mostraconservati(finestra); });
    return b;
}
