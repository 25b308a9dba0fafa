/*
 * Builds the dialog that carries the previous year's deadlines into the working year and runs the
 * transfer on request. The constructor puts the previous year in the shared appoggio2, which the
 * labels show and the click handler reads again. The handler checks that the year's archives
 * exist, leaves the work to trasferiscescadenze, and turns its result into a refusal or a summary
 * before closing the dialog.
 */
#include "year_end/trapa.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "companies/dialoghi.h"
#include "year_end/finanno.h"
#include "companies/registroaziende.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace {

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

}  // namespace

Trapa::Trapa(QWidget* parent) : QDialog(parent) {
    dialogofisso(this, QStringLiteral("TRAPA"), QStringLiteral("Trasferimento scadenzari"));
    // A working year of "2003" gives "2002".
    appoggio2 = QString::number(annolavoro.toInt() - 1).right(4);
    auto* Label1 = etichetta(this, "Label1", QStringLiteral("ATTENZIONE"));
    auto* Label2 = etichetta(this, "Label2", QStringLiteral("Ogni esecuzione riporta solo le scadenze non ancora riportate"));
    for (QLabel* l : {Label1, Label2}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: red"));
    }
    auto* riga = new QHBoxLayout;
    riga->addWidget(etichetta(this, "Label3", QStringLiteral("Trasferimento scadenzari dall'anno")));
    riga->addWidget(etichetta(this, "Label4", appoggio2));
    riga->addWidget(etichetta(this, "Label5", QStringLiteral("all'anno")));
    riga->addWidget(etichetta(this, "Label6", annolavoro));
    riga->addStretch();
    Check1 = new QCheckBox(QStringLiteral("Converti gli importi in Euro "), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addLayout(riga);
    v->addWidget(Check1);
    // The constructor gives Command1 no value before this call, so the connect has to follow it.
    chiudidialogo(this, v, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &Trapa::Command1_Click);
}

void Trapa::Command1_Click() {
    // Checked before anything is carried: without last year's archives the dialog closes as
    // rejected.
    if (!esisteanno(appoggio2, codazienda)) {
        controlli::rifiuto(QStringLiteral("Archivi anno precedente non presenti"));
        reject();
        return;
    }
    QString rifiuto;
    qint64 riportate = 0;
    EsitoTrasferimento esito;
    {
        // The inner block ends the progress display before a message is shown; esito is declared
        // outside it to outlive it.
        ui::Progresso progresso(this, QStringLiteral("Scadenze dell'anno precedente esaminate"));
        esito = trasferiscescadenze(appoggio2, Check1->isChecked(), &rifiuto, progresso.avanzamento(), &riportate);
    }
    switch (esito) {
    case EsitoTrasferimento::fuoriordine:
    case EsitoTrasferimento::inuso: controlli::rifiuto(rifiuto); break;
    case EsitoTrasferimento::trasferito: {
        // What this run carried: a run repeated carries only what is new.
        QStringList righe{riportate == 0 ? QStringLiteral("Nessuna nuova scadenza da riportare")
                                         : QStringLiteral("Scadenze riportate: ") + QString::number(riportate)};
        // What this run brought reaches the year after only by its run.
        if (riportate > 0 && !rifiuto.isEmpty()) righe << rifiuto;
        ui::messaggio(righe.join(u'\n'), ui::ok, ui::informazione, windowTitle());
        break;
    }
    // Other results are passed over without a message.
    default: break;
    }
    // Reached after a refusal from the transfer too, so an accepted dialog does not mean that
    // deadlines were carried.
    accept();
}
