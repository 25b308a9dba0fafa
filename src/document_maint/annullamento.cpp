/*
 * Cancels one stage of a document record in "xx" and takes back its postings.
 * `rifiutoannullamento` and `avvisiannullamento` read without locks, so that the user can be told
 * beforehand. `annulladocumento` trusts neither: it takes its locks, reads the record again,
 * repeats the checks and only then writes, in one transaction. The kind's number ties it together,
 * being at once the key of "xx" and the place of the stage in `numero` and `data`.
 */
#include "document_maint/annullamento.h"

#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "document_maint/storno.h"
#include "documents/posta.h"
#include "documents/tipi.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

namespace {

// A stage exists when its number is not empty; its date is not looked at.
bool presente(const recdocumento& d, std::initializer_list<size_t> stadi) {
    for (size_t k : stadi)
        if (!d.numero[k].isEmpty()) return true;
    return false;
}

bool fatturaoppurenota(const QString& sigla) {
    return sigla == QLatin1String("fv") || sigla == QLatin1String("nc") || sigla == QLatin1String("fa");
}

// An invoice's own paid deadlines, those its cancellation takes.
std::vector<ScadenzaPagata> pagatedi(const posta::Archivi& a, const recdocumento& d, const QString& sigla) {
    // A credit note has no deadlines of its own to take, though `fatturaoppurenota` accepts it:
    // hence the separate test.
    if (sigla == QLatin1String("nc") || !fatturaoppurenota(sigla)) return {};
    return scadenzepagateproprie(a.sd, a.iv, a.xx, d.intestatario, d.numero[6], d.data[6], d.numreg, 601, false);
}

// The warnings of each month the VAT rows of registration `numreg` lie in.
QStringList avvisiiva(qint32 iv, const QString& numreg) {
    QStringList avvisi;
    QStringList mesi;
    QString trovata, chiave;
    recivavendite r;
    // Without a registration number there is nothing to seek: status 1 skips the loop.
    qint16 stato = numreg.isEmpty() ? qint16(1) : VmxGet(iv, 14, 1, numreg, trovata, chiave, r);
    // The walk along key 14 runs on into the next registration, so the number is compared at each
    // row.
    while (stato == 0 && r.numreg == numreg) {
        // Month and year of the date: "15/03/2024" gives "03/2024". Several rows of one month are
        // asked about once.
        if (!mesi.contains(r.datareg.mid(3, 7))) {
            mesi << r.datareg.mid(3, 7);
            avvisi << avvisimesechiuso(QStringLiteral("regiv1"), true, r.datareg);
        }
        stato = VmxGet(iv, 14, 2, QString(), trovata, chiave, r);
    }
    // Different months may still bring the same text.
    avvisi.removeDuplicates();
    return avvisi;
}

bool nessunostadio(const recdocumento& d) {
    for (size_t k = 1; k <= 12; ++k)
        if (!d.numero[k].isEmpty()) return false;
    return true;
}

}  // namespace

const std::vector<TipoAnnullabile>& tipiannullabili() {
    // Option index and kind differ: the sales invoice is option 8 but kind 6, the return note
    // option 5 but kind 7. Being static, the table keeps the pointers given by `tipoannullabile`
    // valid.
    static const std::vector<TipoAnnullabile> tipi = {
        {1, "Offerta", "of", 1, false},           {2, "Conferma ordine", "co", 2, false},
        {4, "Bolla vendita", "bv", 4, false},     {5, "Bolla reso", "br", 7, true},
        {8, "Fattura vendita", "fv", 6, false},   {9, "Nota credito", "nc", 9, false},
        {10, "Ordine fornitore", "or", 10, true}, {11, "Bolla carico", "bc", 11, true},
        {12, "Corrispettivo", "rr", 12, false},
    };
    return tipi;
}

const TipoAnnullabile* tipoannullabile(qint16 indice) {
    for (const auto& t : tipiannullabili())
        if (t.indice == indice) return &t;
    // Also the answer for index 0, which the window gives when nothing is checked.
    return nullptr;
}

bool catenaseguita(const recdocumento& d, const QString& sigla) {
    // The numbers are kinds: an offer is held by an order (2), a delivery note (4) or an invoice
    // (6). An order with only a delivery note is held by 4, and that note must be cancelled first.
    // Kinds not named here are held by nothing.
    if (sigla == QLatin1String("of")) return presente(d, {2, 4, 6});
    if (sigla == QLatin1String("co")) return presente(d, {4, 6});
    if (sigla == QLatin1String("bv")) return presente(d, {6});
    if (sigla == QLatin1String("or")) return presente(d, {11});
    return false;
}

QString rifiutoannullamento(qint16 indice, qint32 numero) {
    const TipoAnnullabile* t = tipoannullabile(indice);
    // No refusal for a number out of range: `annulladocumento` makes the same test and answers
    // `mancante`.
    if (!t || numero < 1 || numero > posta::numeromassimo) return {};
    QString trovata, id, rifiuto;
    recdocumento d;
    aprixx();
    if (statoisam == 0 && VmxGet(hxx, t->tipodocumento, 1, numerocinque(numero), trovata, id, d) == 0)
        rifiuto = rifiutodocumentoriportato(d, AzioneRiportata::annullamento);
    chiudixx();
    // This was only a look ahead: a failed read is not left for later code to find, and the
    // cancellation reads again and reports it.
    statoisam = 0;
    return rifiuto;
}

QStringList avvisiannullamento(qint16 indice, qint32 numero, std::vector<ScadenzaPagata>& pagate) {
    // Emptied before any return, so that deadlines of an earlier document are never compared with
    // this one.
    pagate.clear();
    const TipoAnnullabile* t = tipoannullabile(indice);
    if (!t || numero < 1 || numero > posta::numeromassimo) return {};
    posta::Archivi a;
    QStringList avvisi;
    if (a.apri()) {
        QString trovata, id;
        recdocumento d;
        // A document held by a later stage gets no warnings, since the cancellation will refuse it
        // anyway.
        if (VmxGet(a.xx, t->tipodocumento, 1, numerocinque(numero), trovata, id, d) == 0 &&
            !catenaseguita(d, t->sigla)) {
            if (fatturaoppurenota(t->sigla)) {
                avvisi = avvisiiva(a.iv, d.numreg);
                pagate = pagatedi(a, d, t->sigla);
                if (!pagate.empty()) avvisi << testoscadenzepagate(pagate);
            }
            avvisi << avvisoannoaperto();
        }
    }
    a.chiudi();
    statoisam = 0;
    return avvisi;
}

EsitoAnnullamento annulladocumento(qint16 indice, qint32 numero, const std::vector<ScadenzaPagata>* pagate) {
    const TipoAnnullabile* t = tipoannullabile(indice);
    if (!t || numero < 1 || numero > posta::numeromassimo) return EsitoAnnullamento::mancante;
    ui::impostapuntatore(ui::clessidra);
    // The destructor puts the normal pointer back on every way out of the function.
    struct Puntatore {
        ~Puntatore() { ui::impostapuntatore(ui::normale); }
    } puntatore;

    const bool notacredito = t->sigla == QLatin1String("nc");
    const PosizioniStorno posizioni{qint16(notacredito ? 1492 : 1478), qint16(notacredito ? 1491 : 1479), 601};
    posta::Archivi a;
    posta::Blocchi blocchi;
    // Failure is the starting answer. `abbandona` returns the value `esito` has at that moment, so
    // another outcome must be set before calling it.
    EsitoAnnullamento esito = EsitoAnnullamento::fallito;
    const auto abbandona = [&]() {
        blocchi.rilascia();
        a.chiudi();
        return esito;
    };
    if (!a.apri()) return abbandona();
    // The lock every posting that writes "xx" takes: no stage can be issued
    // into the record between this read and the rewrite.
    if (!blocchi.prendi(hpr, QStringLiteral("xx"), 4, 1477)) return abbandona();
    QString trovata, id;
    recdocumento d;
    const qint16 lettura = VmxGet(a.xx, t->tipodocumento, 1, numerocinque(numero), trovata, id, d);
    // Status 1 is a document not there, an ordinary answer for the user; other nonzero statuses
    // are errors of the archive and are reported.
    if (lettura == 1) {
        esito = EsitoAnnullamento::mancante;
        return abbandona();
    }
    if (lettura != 0) {
        statoisam = lettura;
        erroriarchivi(5, 12, 1477);
        return abbandona();
    }
    // Tested again on the record read under the lock: a later stage may have been issued while the
    // user was confirming.
    if (catenaseguita(d, t->sigla)) {
        esito = EsitoAnnullamento::rifiutato;
        return abbandona();
    }
    for (const QString& codice : articolidastornare(d))
        if (!blocchi.prendi(a.ma, codice, 14, posizioni.lettura)) return abbandona();
    // Last, the invoice's deadlines: no payment or change comes between the
    // look below and their deletion.
    if (t->sigla != QLatin1String("nc") && fatturaoppurenota(t->sigla) &&
        !bloccascadenzefattura(a.sd, d.intestatario, d.numero[6], d.data[6], posizioni.scadenze, false,
                               blocchi.presi))
        return abbandona();
    // Carried into the next year since the user was told: cancelled there.
    if (const QString riportato = rifiutodocumentoriportato(d, AzioneRiportata::annullamento);
        !riportato.isEmpty()) {
        // Locks and archives are let go before the message, or other workstations would wait until
        // the user closes it. The value it returns is dropped for the one below.
        abbandona();
        controlli::rifiuto(riportato);
        return EsitoAnnullamento::riportato;
    }
    // A payment registered elsewhere since the user was told: never taken
    // unannounced.
    if (pagate && !stessepagate(pagatedi(a, d, t->sigla), *pagate)) {
        abbandona();
        ui::beep();
        ui::messaggio(testodocumentomodificato(), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
        return EsitoAnnullamento::fallito;
    }

    const auto scrivi = [&]() {
        // Works on `d`, which still has the stage's number and date; the blanking is done on the
        // copy `w`.
        if (!stornamovimenti(a, d, t->sigla, posizioni)) return false;
        recdocumento w = d;
        // The kind and not the option index: a sales invoice, option 8, blanks place 6.
        const size_t k = size_t(t->tipodocumento);
        w.numero[k].clear();
        w.data[k].clear();
        if (t->sigla == QLatin1String("fv") || notacredito) {
            // Invoice and credit note clear both places, whichever of the two was chosen.
            for (size_t s : {size_t(6), size_t(9)}) {
                w.numero[s].clear();
                w.data[s].clear();
            }
            w.fatturaaccomp = 0;
        }
        // With stages 2 and 4 present, cancelling 4 leaves 2 and the record is rewritten;
        // cancelling 2 when it stands alone leaves nothing and the record goes.
        if (nessunostadio(w)) {
            statoisam = VmxDelete(a.xx, id);
            erroriarchivi(6, 12, 1476);
        } else {
            bufxxw = w;
            statoisam = VmxPut(a.xx, id, bufxxw, 2);
            erroriarchivi(4, 12, 1477);
        }
        // This result decides the transaction: false undoes the postings taken back above as well.
        return statoisam == 0;
    };
    const bool fatto = posta::transazione(a, blocchi, scrivi);
    // Only after the transaction has ended, since it works on these archives.
    a.chiudi();
    return fatto ? EsitoAnnullamento::annullato : EsitoAnnullamento::fallito;
}
