/*
 * Builds the next year's archives for the current company from the working year. The dialog works
 * out the year, checks that it does not exist yet and asks for confirmation, then creates the
 * empty set and copies accounts and articles into it record by record. Data passes through the
 * shared buffers: prossimorecord fills the source one, a copy routine moves it to the target one,
 * and VmxPut writes that under the same key. Each archive call leaves its result in statoisam,
 * which the following step relies on.
 */
#include "admin/apanno.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/archiviazienda.h"
#include "admin/finestreadmin.h"
#include "admin/manutenzione.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"

template <class R>
bool prossimorecord(qint32 handle, R& buffer, QString& chiave, qint16 archivio, qint16 posizione, int tentativi) {
    QString trovata;
    // The count starts again at each call, so it limits failures on one record, not over the walk.
    // With 3 tries, two failed reads followed by a good one still return true; the third failure
    // in a row is reported and ends the walk.
    for (int fallite = 0;;) {
        statoisam = VmxGet(handle, 0, 2, QString(), trovata, chiave, buffer);
        if (statoisam == 0) return true;
        if (statoisam == 1) return false;
        if (++fallite >= tentativi) {
            erroriarchivi(5, archivio, posizione);
            return false;
        }
    }
}
// The template's body is in this source file, so a walk over another record type needs its own
// line here or the program will not link.
template bool prossimorecord(qint32, recconto&, QString&, qint16, qint16, int);
template bool prossimorecord(qint32, recarticolo&, QString&, qint16, qint16, int);
template bool prossimorecord(qint32, recscadenzacliente&, QString&, qint16, qint16, int);
template bool prossimorecord(qint32, recscadenzafornitore&, QString&, qint16, qint16, int);

namespace {

// Thrown by the creation report to stop the run before anything is written
// into a year that another workstation created meanwhile.
struct AnnoEsistente {};

}  // namespace

Apanno::Apanno(QWidget* parent) : QDialog(parent) {
    dialogofisso(this, QStringLiteral("APANNO"), QStringLiteral("Apertura archivi nuovo anno"));
    // A working year of "2003" gives "2004".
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
    // Must follow chiudidialogo: Command1 has no value before that call.
    connect(Command1, &QPushButton::clicked, this, &Apanno::Command1_Click);
}

void Apanno::giaaperti() {
    rifiuto(QStringLiteral("Archivi già aperti"));
    reject();
}

void Apanno::Command1_Click() {
    const QString anno = appoggio2;
    qint32 hnuovo = 0;
    // Only a probe: a "ct" that opens means the year exists, and the handle is closed at once.
    if (VmxOpen(nomearchivio(QStringLiteral("ct"), anno, codazienda), 0, 3, hnuovo, VmxPassword) == 0) {
        VmxClose(hnuovo);
        giaaperti();
        return;
    }
    if (ui::messaggio(QStringLiteral("Confermare l'operazione ?"), ui::sino, ui::domanda, ui::titoloapplicazione(),
                      2) != ui::rsi)
        return;

    Clessidra clessidra;

    // "conto" first: a new year must never start from a stale value, or its
    // new accounts would take the codes of accounts carried into it.
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, QStringLiteral("conto"), trovata, chiave, bufprr);
    // A missing "conto" stops the run too, while nothing has been created.
    if (statoisam != 0) {
        erroriarchivi(5, 4, 900);
        return;
    }
    try {
        creaannoazienda(pianonuovoanno(bufprr.valore), anno, codazienda, [](const PassoCreazione& p) {
            // The exception is what leaves creaannoazienda midway; other outcomes go to
            // erroriarchivi.
            if (p.operazione == 1 && p.archivio == 2 && statoisam == 8) throw AnnoEsistente{};
            erroriarchivi(p.operazione, p.archivio, p.posizione);
        });
    } catch (const AnnoEsistente&) {
        giaaperti();
        return;
    }

    // The chart, under its own codes.
    statoisam = VmxOpen(nomearchivio(QStringLiteral("pc"), anno, codazienda), 0, 3, hnuovo, VmxPassword);
    erroriarchivi(2, 1, 951);
    VmxBOF(hpc, 0);
    while (prossimorecord(hpc, bufpcr, chiave, 1, 951)) {
        // Emptied for each account, so nothing of the previous one can remain in a field
        // copiaconto does not set.
        bufpcw = recconto{};
        copiaconto();
        statoisam = VmxPut(hnuovo, chiave, bufpcw, 1);
        erroriarchivi(4, 1, 952);
        statoisam = VmxFlush(hnuovo);
        erroriarchivi(4, 1, 953);
    }
    statoisam = VmxClose(hnuovo);
    erroriarchivi(3, 1, 954);

    // The articles: stock on hand becomes the opening stock, the movement
    // totals start at 0; only the last purchase price may be converted.
    statoisam = VmxOpen(nomearchivio(QStringLiteral("ma"), anno, codazienda), 0, 3, hnuovo, VmxPassword);
    erroriarchivi(2, 14, 955);
    aprima();
    VmxBOF(hma, 0);
    const bool converti = Check1->isChecked();
    while (prossimorecord(hma, bufmar, chiave, 14, 955)) {
        bufmaw = recarticolo{};
        copiaarticolo();
        // These assignments must come after copiaarticolo, which would otherwise overwrite them.
        // An article that began the year with 120 pieces and now has 95 starts the new one with 95
        // in both fields.
        bufmaw.esistenzainiziale = bufmar.esistenza;
        bufmaw.esistenza = bufmar.esistenza;
        bufmaw.carico = bufmaw.valorecarico = bufmaw.scarico = bufmaw.valorescarico = 0;
        bufmaw.resoclienti = bufmaw.valoreresoclienti = bufmaw.resofornitori = bufmaw.valoreresofornitori = 0;
        if (converti) lireineuro(bufmaw.ultimoprezzoacquisto);
        statoisam = VmxPut(hnuovo, chiave, bufmaw, 1);
        erroriarchivi(4, 14, 956);
        statoisam = VmxFlush(hnuovo);
        erroriarchivi(4, 14, 957);
    }
    statoisam = VmxClose(hnuovo);
    erroriarchivi(3, 14, 958);
    chiudima();
    accept();
}
