/*
 * Keeps the stock figures of an article in step with its movements and rewrites article records
 * under a lock. A movement's kind selects a quantity and value pair, the pair is changed, and the
 * derived quantities are computed again from it; these functions work on a record in memory and
 * save nothing. Saving goes through cambiaarticolo, whose short form opens the archive and passes
 * the work to the form that takes a handle. Reads land in the shared bufmar and the outcome in
 * statoisam, so a later call replaces both.
 */
#include "articles/articoli.h"

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

namespace {

// The quantity and value pair a kind of movement posts to.
struct Coppia {
    // Pointers to members rather than to values, so one pair can be applied to whichever record
    // varia receives.
    double recarticolo::*quantita;
    double recarticolo::*valore;
};

// Both unloading kinds share one pair. An unknown kind leaves c unset, so callers must test the
// result before using it.
bool coppia(const QString& tipo, Coppia& c) {
    if (tipo == QLatin1String("ca"))
        c = {&recarticolo::carico, &recarticolo::valorecarico};
    else if (tipo == QLatin1String("sc") || tipo == QLatin1String("sg"))
        c = {&recarticolo::scarico, &recarticolo::valorescarico};
    else if (tipo == QLatin1String("rc"))
        c = {&recarticolo::resoclienti, &recarticolo::valoreresoclienti};
    else if (tipo == QLatin1String("rf"))
        c = {&recarticolo::resofornitori, &recarticolo::valoreresofornitori};
    else
        return false;
    return true;
}

// The pair of `c` changed by quantity and value, each at its precision, so
// that taking a change off again gives back the same bits.
void varia(recarticolo& a, const Coppia& c, double quantita, double valore) {
    // Summing at two decimals makes 0.1 plus 0.2 exactly 0.3, and taking 0.2 off again gives 0.1.
    a.*c.quantita = sommaadecimali({a.*c.quantita, quantita}, decimaliquantita);
    a.*c.valore = sommaadecimali({a.*c.valore, valore}, decimalivalori(euro == 1));
}

// yyyymmdd texts compare as text; "" is before any date.
void dataseposteriore(QString& memorizzata, const QString& data) {
    // For example, "20240105" replaces "20231231", while an older date entered late changes
    // nothing.
    if (data > memorizzata) memorizzata = data;
}

}  // namespace

bool postamovimento(recarticolo& a, const QString& tipo, double quantita, double valore, const QString& data) {
    Coppia c{};
    // Checked before anything is touched, so an unknown kind leaves the record intact.
    if (!coppia(tipo, c)) return false;
    varia(a, c, quantita, valore);
    if (tipo == QLatin1String("ca")) {
        // The price paid: 3.70368 for 3 is 1.23456, exactly.
        if (quantita > 0)
            a.ultimoprezzoacquisto = quozienteesatto(valore, decimalivalori(euro == 1), quantita, decimaliquantita);
        // Outside the quantity test: a load with quantity 0 keeps the last price, since there is
        // nothing to divide by, but can still move the date.
        dataseposteriore(a.ultimadataacquisto, data);
    } else if (tipo == QLatin1String("sc")) {
        dataseposteriore(a.ultimadatavendita, data);
    }
    // Must come after varia, because the derived quantities are computed from the totals it
    // changes.
    ricalcolaquantita(a);
    return true;
}

bool annullamovimento(recarticolo& a, const QString& tipo, double quantita, double valore) {
    Coppia c{};
    if (!coppia(tipo, c)) return false;
    // Relies on the caller passing the same kind, quantity and value that were posted; the signs
    // are turned here.
    varia(a, c, -quantita, -valore);
    ricalcolaquantita(a);
    return true;
}

bool ripostamovimento(recarticolo& a, const QString& tipo, double quantita, double valore) {
    const bool altrocarico = tipo == QLatin1String("cp") || tipo == QLatin1String("tc");
    const bool storno = tipo == QLatin1String("ts");
    Coppia c{};
    // The three kinds that coppia does not know are mapped to the load pair. A "ts" of 3 pieces
    // worth 30 lowers carico by 3 and valorecarico by 30.
    if (!coppia(altrocarico || storno ? QStringLiteral("ca") : tipo, c)) return false;
    const double segno = storno ? -1 : 1;
    varia(a, c, segno * quantita, segno * valore);
    ricalcolaquantita(a);
    return true;
}

qint16 cercaarticolo(const QString& codice, qint16 chiave) {
    aprima();
    QString trovata, primaria;
    // Read without a lock, so the record may change right afterwards; code that goes on to write
    // must read it again under the lock.
    const qint16 stato = VmxGet(hma, chiave, 1, codice, trovata, primaria, bufmar);
    chiudima();
    statoisam = stato;
    return stato;
}

qint16 bloccacodiceiva(const QString& codice) {
    qint16 stato = bloccarecord(hciva, bloccotabellaiva);
    if (stato != 0) return stato;
    QString trovata, primaria;
    reccodiceiva letto;
    stato = VmxGet(hciva, 1, 1, codice, trovata, primaria, letto);
    // Only an identical code counts as found; an entry whose text differs is treated as missing.
    if (stato == 0 && letto.codice != codice) stato = 1;
    if (stato != 0) rilasciacodiceiva();
    return stato;
}

void rilasciacodiceiva() { VmxUnlock(hciva, bloccotabellaiva); }

double prezzolistino(const recarticolo& articolo, int listino) {
    // The range is tested before indexing, so list 0 or 51 gives a price of 0 instead of reaching
    // into the array.
    return listino >= 1 && listino <= 50 ? articolo.listino[size_t(listino)] : 0.0;
}

int decimaliprezzi() {
    // The correction is made in the loaded parameters only; nothing is saved here.
    if (bufparamr.decimaliprezzo == 0) bufparamr.decimaliprezzo = 2;
    return bufparamr.decimaliprezzo;
}

qint16 cambiaarticolo(qint32 handle, const QString& codice, const std::function<void(recarticolo&)>& cambia,
                      qint16 posizione, qint16 posizionescrittura,
                      const std::function<bool(const recarticolo&)>& ammesso) {
    statoisam = bloccarecord(handle, codice);
    if (statoisam != 0) {
        erroriarchivi(5, numeroarchivio::magazzino, posizione);
        return statoisam;
    }
    QString trovata, chiave;
    qint16 stato = VmxGet(handle, 0, 1, codice, trovata, chiave, bufmar);
    // Stays 0 when there is nothing to report, as for a missing article (status 1) or one refused
    // by ammesso (status -1). A failed rewrite sets 4, a failed read 5.
    qint16 operazione = 0;
    if (stato == 0 && ammesso && !ammesso(bufmar)) {
        stato = articolorifiutato;
    } else if (stato == 0) {
        cambia(bufmar);
        // The whole record as read, with the owner's changes: no field of
        // another writer is carried over from an earlier use of the buffer.
        bufmaw = bufmar;
        stato = VmxPut(handle, codice, bufmaw, 2);
        if (stato != 0) operazione = 4;
        // Flushed before the unlock, ahead of the next writer that gets the lock.
        VmxFlush(handle);
    } else if (stato != 1) {
        operazione = 5;
    }
    VmxUnlock(handle, codice);
    // The report comes after the unlock: no lock is held while a box waits.
    statoisam = stato;
    if (operazione != 0)
        erroriarchivi(operazione, numeroarchivio::magazzino,
                      operazione == 4 && posizionescrittura != 0 ? posizionescrittura : posizione);
    // Set again so that the caller finds the returned status here, whatever the report left
    // behind.
    statoisam = stato;
    return stato;
}

qint16 cambiaarticolo(const QString& codice, const std::function<void(recarticolo&)>& cambia, qint16 posizione,
                      const std::function<bool(const recarticolo&)>& ammesso) {
    qint32 handle = 0;
    const VoceCatalogo& voce = *vocecatalogo(QStringLiteral("ma"));
    apriarchivio(nomearchivio(voce.codice), handle, voce.numero, 26);
    if (statoisam != 0) return statoisam;
    // With 0 as the write position, a failed rewrite is reported at posizione, like a failed read.
    const qint16 stato = cambiaarticolo(handle, codice, cambia, posizione, 0, ammesso);
    chiudiarchivio(handle, voce.numero, 45);
    // Restores the outcome of the change, which closing the archive may have replaced.
    statoisam = stato;
    return stato;
}

bool stessaanagraficaarticolo(const recarticolo& a, const recarticolo& b) {
    // Texts and prices are compared exactly, with no tolerance: one price that differs in listino
    // is enough to make the records differ.
    return a.codice == b.codice && a.codicefornitore == b.codicefornitore && a.codicebarre == b.codicebarre &&
           a.descrizione == b.descrizione && a.categoria == b.categoria && a.codiceiva == b.codiceiva &&
           a.unitamisura == b.unitamisura && a.figura == b.figura &&
           a.descrizionealternativa == b.descrizionealternativa && a.campolibero1 == b.campolibero1 &&
           a.campolibero2 == b.campolibero2 && a.listino == b.listino;
}
