/*
 * Asks whether to open the archives of the year after the working one and runs that opening. The
 * constructor works out the new year once and leaves it in appoggio2, where the OK handler picks
 * it up. The handler takes its checks in order, existing year, right to write, confirmation, and
 * only then calls aprinuovoanno, whose outcome decides whether the window closes.
 */
#include "year_end/apanno.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/dialoghi.h"
#include "year_end/finanno.h"
#include "companies/registroaziende.h"
#include "archives/permessi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

Apanno::Apanno(QWidget* parent) : QDialog(parent) {
    dialogofisso(this, QStringLiteral("APANNO"), QStringLiteral("Apertura archivi nuovo anno"));
    // With annolavoro at 2024 this gives 2025.
    appoggio2 = QString::number(annolavoro.toInt() + 1).right(4);
    Label1 = new QLabel(QStringLiteral("Nuovo anno contabile ") + appoggio2, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Sunken);
    Label1->setMinimumWidth(320);
    Label1->setMinimumHeight(40);
    Check1 = new QCheckBox(QStringLiteral("Converti in Euro"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Check1);
    chiudidialogo(this, v, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &Apanno::Command1_Click);
}

void Apanno::giaaperti() {
    controlli::rifiuto(QStringLiteral("Archivi già aperti"));
    reject();
}

void Apanno::Command1_Click() {
    const QString anno = appoggio2;
    // A year already there may still have the folder of an interrupted opening beside it, cleared
    // before the refusal.
    if (esisteanno(anno, codazienda)) {
        sgomberaapertura(anno);
        giaaperti();
        return;
    }
    // The new year is built in the folder from the working year, whose
    // archives its carry-overs then write: this account must write them all.
    QStringList archivi;
    for (const QString& a : VmxArchivi(dirdati, annolavoro + codazienda + QStringLiteral("??.isd"))) archivi << a;
    if (!scritturaconsentita(filedegliarchivi(archivi), dirdati)) return;
    if (ui::messaggio(QStringLiteral("Confermare l'operazione ?"), ui::sino, ui::domanda, ui::titoloapplicazione(),
                      2) != ui::rsi)
        return;
    EsitoNuovoAnno esito;
    {
        // The inner block destroys the progress window before the outcome is handled.
        ui::Progresso progresso(this, QStringLiteral("Conti e articoli riportati nel nuovo anno"));
        esito = aprinuovoanno(anno, Check1->isChecked(), progresso.avanzamento());
    }
    switch (esito) {
    case EsitoNuovoAnno::aperto: accept(); break;
    // Possible despite the check above: aprinuovoanno looks again under its lock, and answers this
    // too when another workstation holds that lock past the wait.
    case EsitoNuovoAnno::esistente: giaaperti(); break;
    // Already reported by aprinuovoanno; the window stays open for another try.
    case EsitoNuovoAnno::fallito: break;
    }
}
