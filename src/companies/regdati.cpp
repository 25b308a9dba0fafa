/*
 * Edits four fields of the current company's record. The constructor reads the record into the
 * shared `bufdatazr` and fills the fields from it; "OK" checks the name, builds the new record in
 * `bufdatazw`, writes it under `codazienda`, then brings `bufdatazr` and the main window's panel
 * up to date. `bufdatazr` must therefore still hold the current company when "OK" is pressed.
 */
#include "companies/regdati.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/dialoghi.h"
#include "companies/registroaziende.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

Regdati::Regdati(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGDATI"));
    setWindowTitle(QStringLiteral("Variazione dati aziendali"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);

    auto* f = new QFormLayout;
    // 40 like the new company's: the name key holds 40 characters, and a
    // longer name would collide with another company's on its first 40.
    text1 = campotesto(this, QStringLiteral("text1"), 40);
    text2 = campotesto(this, QStringLiteral("text2"), 0);
    text3 = campotesto(this, QStringLiteral("text3"), 0);
    text4 = campotesto(this, QStringLiteral("text4"), 0);
    f->addRow(QStringLiteral("Ragione sociale:"), text1);
    f->addRow(QStringLiteral("Indirizzo:"), text2);
    f->addRow(QStringLiteral("Città:"), text3);
    f->addRow(QStringLiteral("Partita iva:"), text4);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &Regdati::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Regdati::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);

    if (!leggiazienda(codazienda)) erroriarchivi(5, 3, 446);
    text1->setText(bufdatazr.ragionesociale);
    text2->setText(bufdatazr.indirizzo);
    text3->setText(bufdatazr.citta);
    text4->setText(bufdatazr.partitaiva);
    nomecaricato = bufdatazr.ragionesociale;
}

void Regdati::Command1_Click() {
    if (ragionesocialevuota(text1)) return;
    const QString nome = nomedascrivere(text1->text(), nomecaricato);
    // An unchanged name is not searched for: the search would find this very company and refuse a
    // change of address alone.
    if (nome != nomecaricato) {
        // The seek reads into the current company record: keep it intact.
        const recazienda corrente = bufdatazr;
        QString codice;
        const bool trovata = cercaazienda(nome, codice);
        // Put back before the result is tested, so the refusal leaves the shared record intact as
        // well as the write.
        bufdatazr = corrente;
        if (trovata) {
            ui::beep();
            ui::messaggio(QStringLiteral("Ragione sociale già registrata"), ui::ok, ui::esclamazione,
                          QStringLiteral("Errore"));
            return;
        }
    }
    // Starting from the whole record carries the fields this window does not show into the write;
    // only `riservato7` is emptied.
    bufdatazw = bufdatazr;
    bufdatazw.ragionesociale = nome;
    bufdatazw.indirizzo = text2->text();
    bufdatazw.citta = text3->text();
    bufdatazw.partitaiva = text4->text();
    bufdatazw.riservato7.clear();
    statoisam = VmxPut(hdataz, codazienda, bufdatazw, 2);
    erroriarchivi(4, 3, 445);
    // Only the edited fields are copied back, so the shared record shows the new data without
    // another read. The panel below takes its name from here, hence the order.
    bufdatazr.ragionesociale = bufdatazw.ragionesociale;
    bufdatazr.indirizzo = bufdatazw.indirizzo;
    bufdatazr.citta = bufdatazw.citta;
    bufdatazr.partitaiva = bufdatazw.partitaiva;
    impostapannello(8, bufdatazr.ragionesociale);
    close();
}

// Typed text stays in the fields until `Command1_Click` copies it, so closing is enough to drop
// it.
void Regdati::Command2_Click() { close(); }
