#include "year_end/ordineriporti.h"

#include "archives/archivi.h"
#include "archives/variabili.h"

namespace {

const QString recordesercizio = QStringLiteral("1");
// Where a failed read of a year's "ct" is reported, as the carry-overs
// report their own.
constexpr qint16 posizionelettura = 1077;

QString anno(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

bool segnato(Riporto riporto, const recesercizio& e) {
    return (riporto == Riporto::scadenze ? e.scadenzetrasferite : e.documentitrasferiti) == QLatin1String("n");
}

// Record "1" of year `a`'s "ct" into `letto`: 0, 1 when the year does not
// exist, or the failed status (reported).
qint16 leggiesercizio(const QString& a, recesercizio& letto) {
    qint32 h = 0;
    statoisam = VmxOpen(nomearchivio(QStringLiteral("ct"), a, codazienda), 0, 3, h, VmxPassword);
    // A year is there when its "ct" is, as the company and year choice sees it.
    if (statoisam == 13) return 1;
    erroriarchivi(2, 2, posizionelettura);
    if (statoisam != 0) return statoisam;
    QString trovata, chiave;
    statoisam = VmxGet(h, 0, 1, recordesercizio, trovata, chiave, letto);
    erroriarchivi(5, 2, posizionelettura);
    const qint16 stato = statoisam;
    VmxClose(h);
    statoisam = stato;
    return stato;
}

}  // namespace

QString testoriportomancante(Riporto riporto, const QString& da, const QString& a) {
    if (riporto == Riporto::scadenze)
        return QStringLiteral("Le scadenze dell'anno %1 non sono state riportate nell'anno %2: eseguire prima il "
                              "riporto nel %2")
            .arg(da, a);
    return QStringLiteral("I documenti dell'anno %1 non sono stati trasferiti nell'anno %2: eseguire prima il "
                          "trasferimento nel %2")
        .arg(da, a);
}

QString testoriportodaripetere(Riporto riporto, const QString& anno, const QString& successivo) {
    if (riporto == Riporto::scadenze)
        return QStringLiteral("L'anno %2 ha già ricevuto le scadenze del %1: per riportarvi anche queste eseguire poi "
                              "di nuovo il riporto nel %2")
            .arg(anno, successivo);
    return QStringLiteral("L'anno %2 ha già ricevuto i documenti del %1: per trasferirvi anche questi eseguire poi "
                          "di nuovo il trasferimento nel %2")
        .arg(anno, successivo);
}

OrdineRiporti ordineriporti(Riporto riporto, const QString& annoprecedente, QString& rifiuto) {
    rifiuto.clear();
    const int precedente = annoprecedente.toInt();
    recesercizio e;
    QString trovata, chiave;
    statoisam = VmxGet(hct, 0, 1, recordesercizio, trovata, chiave, e);
    erroriarchivi(5, 2, posizionelettura);
    if (statoisam != 0) return OrdineRiporti::fallito;

    // The year before, when it has a year before it, must hold that year's
    // items before it passes them on the first time. Once this year has run,
    // a further run only adds what the year before was given since.
    if (!segnato(riporto, e)) {
        recesercizio prima;
        qint16 stato = leggiesercizio(anno(precedente - 1), prima);
        if (stato == 0) {
            stato = leggiesercizio(annoprecedente, prima);
            if (stato == 0 && !segnato(riporto, prima)) {
                rifiuto = testoriportomancante(riporto, anno(precedente - 1), annoprecedente);
                return OrdineRiporti::fuoriordine;
            }
        }
        if (stato > 1) return OrdineRiporti::fallito;
    }

    // The year after has passed on what this year held then: what comes now
    // reaches it by its own run again, which takes only what it has not
    // taken.
    const QString corrente = anno(precedente + 1), successivo = anno(precedente + 2);
    recesercizio dopo;
    const qint16 stato = leggiesercizio(successivo, dopo);
    if (stato > 1) return OrdineRiporti::fallito;
    statoisam = 0;
    if (stato == 0 && segnato(riporto, dopo)) {
        rifiuto = testoriportodaripetere(riporto, corrente, successivo);
        return OrdineRiporti::ripetere;
    }
    return OrdineRiporti::inordine;
}
