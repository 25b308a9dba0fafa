#include "admin/trapa.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/apanno.h"
#include "admin/finestreadmin.h"
#include "admin/manutenzione.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"

namespace {

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// One half of the carry-over: every unpaid deadline of the previous year's
// archive `hprecedente`, inserted into the open current archive through the
// deadline insert (next number of the counter under its lock). False after
// a reported failure.
template <class R>
bool trasferiscimeta(qint32 hprecedente, qint32 hcorrente, R& letto, R& scritto, const char* contatore,
                     qint16 archivio, const PosizioniNumerazione& posizioni, qint16 posizionelettura, bool converti) {
    VmxBOF(hprecedente, 0);
    QString chiave;
    while (prossimorecord(hprecedente, letto, chiave, archivio, posizionelettura)) {
        if (!letto.datapagamento.isEmpty()) continue;
        scritto = R{};
        copiascadenza(letto, scritto);
        if (converti) lireineuro(scritto.importo);
        if (inseriscinumerato(hcorrente, QString::fromLatin1(contatore), codifica(scritto), posizioni).isEmpty())
            return false;
    }
    // A walk ended by a read that kept failing is no complete carry-over.
    return statoisam == 1;
}

}  // namespace

Trapa::Trapa(QWidget* parent) : QDialog(parent) {
    dialogofisso(this, QStringLiteral("TRAPA"), QStringLiteral("Trasferimento scadenzari"));
    appoggio2 = QString::number(annolavoro.toInt() - 1).right(4);
    auto* Label1 = etichetta(this, "Label1", QStringLiteral("ATTENZIONE"));
    auto* Label2 = etichetta(this, "Label2", QStringLiteral("L'operazione può essere effettuata una sola volta"));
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
    chiudidialogo(this, v, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &Trapa::Command1_Click);
}

void Trapa::Command1_Click() {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(QStringLiteral("ct"), appoggio2, codazienda), 0, 3, h, VmxPassword) != 0) {
        rifiuto(QStringLiteral("Archivi anno precedente non presenti"));
        reject();
        return;
    }
    VmxClose(h);
    trasferisci();
    accept();
}

bool Trapa::trasferisci() {
    // The mark is tested and set under the lock of record "1", held to the
    // commit: two workstations never carry the same deadlines twice.
    const QString uno = QStringLiteral("1");
    statoisam = bloccarecord(hct, uno);
    if (statoisam != 0) {
        erroriarchivi(5, 2, 1077);
        return false;
    }
    struct Sblocco {
        const QString& chiave;
        ~Sblocco() { VmxUnlock(hct, chiave); }
    } sblocco{uno};
    QString trovata, chiave;
    statoisam = VmxGet(hct, 0, 1, uno, trovata, chiave, bufctr);
    if (statoisam != 0) {
        erroriarchivi(5, 2, 1077);
        return false;
    }
    if (bufctr.scadenzetrasferite == QLatin1String("n")) {
        rifiuto(QStringLiteral("Operazione già effettuata"));
        return false;
    }

    Clessidra clessidra;

    // Every archive open before anything is written: a half that cannot be
    // read stops the whole run.
    qint32 hsdprec = 0, hsfprec = 0;
    bool sdaperto = false, sfaperto = false;
    struct Chiusura {
        qint32& sd;
        qint32& sf;
        bool& sdcorrente;
        bool& sfcorrente;
        ~Chiusura() {
            if (sd) {
                statoisam = VmxClose(sd);
                erroriarchivi(3, 17, 2225);
            }
            if (sf) {
                statoisam = VmxClose(sf);
                erroriarchivi(3, 19, 2230);
            }
            if (sdcorrente) chiudisd();
            if (sfcorrente) chiudisf();
        }
    } chiusura{hsdprec, hsfprec, sdaperto, sfaperto};
    aprisd();
    if (statoisam != 0) return false;
    sdaperto = true;
    aprisf();
    if (statoisam != 0) return false;
    sfaperto = true;
    statoisam = VmxOpen(nomearchivio(QStringLiteral("sd"), appoggio2, codazienda), 0, 3, hsdprec, VmxPassword);
    erroriarchivi(2, 17, 2221);
    if (statoisam != 0) return false;
    statoisam = VmxOpen(nomearchivio(QStringLiteral("sf"), appoggio2, codazienda), 0, 3, hsfprec, VmxPassword);
    erroriarchivi(2, 19, 2226);
    if (statoisam != 0) return false;

    // Deadlines and mark all or nothing; the numbers are taken outside the
    // transaction, so a number consumed by a failed run is only a gap.
    statoisam = VmxBeginTrans({hsd, hsf, hct});
    erroriarchivi(4, 2, 1085);
    if (statoisam != 0) return false;
    const bool converti = Check1->isChecked();
    bool fatto = trasferiscimeta(hsdprec, hsd, bufsdr, bufsdw, "scaclird", 17, {2222, 2223, 17, 2224}, 2221, converti) &&
                 trasferiscimeta(hsfprec, hsf, bufsfr, bufsfw, "scafornrd", 19, {2227, 2228, 19, 2229}, 2226, converti);
    if (fatto) {
        bufctw = bufctr;
        bufctw.scadenzetrasferite = QStringLiteral("n");
        statoisam = VmxPut(hct, uno, bufctw, 2);
        erroriarchivi(4, 2, 1085);
        fatto = statoisam == 0;
    }
    if (fatto) {
        statoisam = VmxCommitTrans();
        erroriarchivi(4, 2, 1085);
        fatto = statoisam == 0;
    } else {
        const qint16 stato = statoisam;
        VmxRollbackTrans();
        statoisam = stato;
    }
    return fatto;
}
