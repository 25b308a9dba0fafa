#include "document_maint/storno.h"

#include <vector>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/scadenzari.h"

namespace {

bool rigaarticolo(const QString& codice) {
    return !codice.isEmpty() && codice != QLatin1String("*") && codice != QLatin1String("**");
}

// What one kind does to the article of each line.
struct Regola {
    QString movimento;      // the movement kind taken off; "" for none
    double impegnato = 0;   // times the line's quantity
    double ordinato = 0;
    bool avvisa = true;     // a missing movement is warned
};

bool regola(const recdocumento& d, const QString& sigla, bool riaprefonte, Regola& r) {
    if (sigla == QLatin1String("co")) {
        r.impegnato = -1;
    } else if (sigla == QLatin1String("or")) {
        r.ordinato = -1;
    } else if (sigla == QLatin1String("bv") || sigla == QLatin1String("rr") || sigla == QLatin1String("fa") ||
               sigla == QLatin1String("fv")) {
        r.movimento = QStringLiteral("sc");
        if (riaprefonte && (!d.numero[2].isEmpty() || !d.numero[3].isEmpty())) r.impegnato = 1;
    } else if (sigla == QLatin1String("br")) {
        r.movimento = QStringLiteral("rf");
    } else if (sigla == QLatin1String("bc")) {
        r.movimento = QStringLiteral("ca");
        if (riaprefonte && !d.numero[10].isEmpty()) r.ordinato = 1;
    } else if (sigla == QLatin1String("nc")) {
        r.movimento = QStringLiteral("rc");
        r.avvisa = false;
    } else {
        return false;
    }
    return true;
}

bool movimentomancante() {
    ui::beep();
    ui::messaggio(QStringLiteral("Non è stato trovato il movimento di magazzino corrispondente"), ui::ok,
                  ui::esclamazione, QStringLiteral("Errore"));
    return true;
}

bool stornariga(const posta::Archivi& a, const recdocumento& d, size_t i, const Regola& r, const PosizioniStorno& p) {
    const QString& codice = d.codice[i];
    const double quantita = d.quantita[i];
    // The movement is read before the article is changed: a failed read
    // leaves nothing half-done in the article.
    bool trovato = false;
    recmovimento movimento;
    if (!r.movimento.isEmpty()) {
        QString trovata, chiave;
        const qint16 stato = d.idmovimento[i].isEmpty()
                                 ? qint16(1)
                                 : VmxGet(a.mm, 0, 1, d.idmovimento[i], trovata, chiave, movimento);
        if (stato != 0 && stato != 1) {
            statoisam = stato;
            erroriarchivi(5, numeroarchivio::movimenti, p.lettura);
            return false;
        }
        trovato = stato == 0;
    }
    const qint16 stato = cambiaarticolo(
        a.ma, codice,
        [&](recarticolo& art) {
            if (trovato) annullamovimento(art, r.movimento, movimento.quantita, movimento.valore);
            if (r.impegnato != 0) variaimpegnato(art, r.impegnato * quantita);
            if (r.ordinato != 0) variaordinato(art, r.ordinato * quantita);
            ricalcolaquantita(art);
        },
        p.lettura, p.scrittura);
    if (stato == 1) {
        // An article gone meanwhile: said, and nothing written under its code.
        statoisam = 1;
        erroriarchivi(5, 14, p.lettura);
    } else if (stato != 0) {
        return false;
    }
    if (r.movimento.isEmpty()) return true;
    if (!trovato) {
        if (r.avvisa) movimentomancante();
        return true;
    }
    statoisam = VmxDelete(a.mm, d.idmovimento[i]);
    if (statoisam != 0) {
        erroriarchivi(6, numeroarchivio::movimenti, p.scadenze);
        return false;
    }
    return true;
}

// Every "iv" row of registration `numreg`, through key 14.
bool stornaiva(qint32 iv, const QString& numreg, qint16 posizione) {
    std::vector<QString> chiavi;
    QString trovata, chiave;
    recivavendite r;
    qint16 stato = numreg.isEmpty() ? qint16(1) : VmxGet(iv, 14, 1, numreg, trovata, chiave, r);
    while (stato == 0 && r.numreg == numreg) {
        chiavi.push_back(chiave);
        stato = VmxGet(iv, 14, 2, QString(), trovata, chiave, r);
    }
    if (stato != 0 && stato != 1) {
        statoisam = stato;
        erroriarchivi(5, numeroarchivio::ivavendite, posizione);
        return false;
    }
    for (const QString& k : chiavi) {
        statoisam = VmxDelete(iv, k);
        if (statoisam != 0) {
            erroriarchivi(6, numeroarchivio::ivavendite, posizione);
            return false;
        }
    }
    return true;
}

}  // namespace

bool stornamovimenti(const posta::Archivi& a, const recdocumento& d, const QString& sigla, const PosizioniStorno& p,
                     ScadenzeRiprese* riprese, bool riaprefonte) {
    statoisam = 0;
    if (sigla == QLatin1String("of")) return true;
    const bool notacredito = sigla == QLatin1String("nc");
    const bool fattura = notacredito || sigla == QLatin1String("fa") || sigla == QLatin1String("fv");
    Regola r;
    if (!regola(d, sigla, riaprefonte, r)) return false;
    // A credit note's lines first, then its register; an invoice's register
    // and deadlines first, then, accompanying, its lines. A credit note has
    // no deadlines: those under its number and date are an invoice's.
    const bool righe = !fattura || notacredito || d.fatturaaccomp == 1;
    if (notacredito)
        for (size_t i = 1; i <= 100; ++i)
            if (rigaarticolo(d.codice[i]) && !stornariga(a, d, i, r, p)) return false;
    if (fattura && !stornaiva(a.iv, d.numreg, p.scadenze)) return false;
    // Another invoice under the same party, number and date (a registration
    // that took the number) keeps its deadlines: only this one's own are taken.
    if (fattura && !notacredito &&
        !eliminascadenzeproprie(a.sd, a.iv, a.xx, d.intestatario, d.numero[6], d.data[6], d.numreg, p.scadenze,
                                false, riprese))
        return false;
    if (righe && !notacredito)
        for (size_t i = 1; i <= 100; ++i)
            if (rigaarticolo(d.codice[i]) && !stornariga(a, d, i, r, p)) return false;
    statoisam = 0;
    return true;
}

std::vector<QString> articolidastornare(const recdocumento& d) {
    std::array<RigaDocumento, 101> righe;
    for (size_t i = 1; i <= 100; ++i) righe[i].codice = d.codice[i];
    return posta::codiciordinati(righe);
}
