/*
 * Stores new entries of the chart and keeps two of them from bearing one name. inseriscinuovavoce
 * does its work inside sottobloccanomi: the name check of nomedialtri, the caller's own
 * preparation, then a bounded run of codes from nuovocodiceconto, tried one after the other with
 * an insert. The entry travels in the global bufpcw, which the caller fills beforehand. Outcomes
 * pass through the global statoisam, which the next archive call overwrites.
 */
#include "accounts/pianoconti.h"

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

// `scrivi` has no result, so what it finds must come out through its captures. True says only that
// the lock was granted, not that something was written.
bool sottobloccanomi(qint16 posizione, const std::function<void()>& scrivi, const std::function<void()>& rilascia) {
    // Declared first, ended last: after the lock and what the caller holds.
    const ui::Trattieni trattenuti;
    statoisam = bloccarecord(hpc, bloccanomi);
    if (statoisam != 0) {
        if (rilascia) rilascia();
        erroriarchivi(4, 1, posizione);
        return false;
    }
    scrivi();
    VmxUnlock(hpc, bloccanomi);
    if (rilascia) rilascia();
    return true;
}

// The ordering key is the mastro's code followed by five digits. Mastro 00051 gets 0005100000 and
// its account 00052 gets 0005100052, so a mastro sorts ahead of its accounts.
Collocazione collocazione(const QString& tipo, const QString& codice, const QString& classe, const recconto& mastro) {
    if (tipo == tipoconto::mastro) return {codice, classe, codice + QStringLiteral("00000")};
    if (tipo == tipoconto::conto) return {mastro.mastro, mastro.classe, mastro.mastro + codice};
    if (tipo == tipoconto::cliente) return {mastroclienti, QString(), mastroclienti + codice};
    if (tipo == tipoconto::fornitore) return {mastrofornitori, QString(), mastrofornitori + codice};
    return {};
}

// Pads but never cuts: 100000 would come out with six digits, so the caller must bound the value.
QString codicecinque(qint32 valore) { return QStringLiteral("%1").arg(valore, 5, 10, QLatin1Char('0')); }

void azzerascritturaconto() { bufpcw = recconto{}; }

bool cercanome(const QString& nome, QString* codice) {
    QString trovata, primaria;
    statoisam = VmxGet(hpc, 1, 1, nome, trovata, primaria, bufpcr);
    if (statoisam != 0) return false;
    if (codice) *codice = primaria;
    return true;
}

// Walks forward over the equal names, as the first one found may be the entry's own. With an empty
// `codice` the first match already counts. The status is kept in a local, so statoisam is left
// alone here.
bool nomedialtri(const QString& nome, const QString& codice) {
    QString trovata, primaria;
    recconto r;
    qint16 stato = VmxGet(hpc, 1, 1, nome, trovata, primaria, r);
    while (stato == 0 && r.descrizione == nome) {
        if (primaria != codice) return true;
        stato = VmxGet(hpc, 1, 2, QString(), trovata, primaria, r);
    }
    return false;
}

QString nuovocodiceconto(qint16 posizionelettura, qint16 posizionescrittura) {
    qint32 valore = 0;
    // A sixth digit would not fit the five-character key: every insert would
    // fail and use up a number.
    if (prendiprogressivo(QStringLiteral("conto"), posizionelettura, posizionescrittura, valore, 1, codicemassimo))
        return codicecinque(valore);
    // No code with statoisam at 0 means the counter is full; archive failures were reported by
    // prendiprogressivo.
    if (statoisam == 0) {
        ui::beep();
        ui::messaggio(QStringLiteral("Raggiunto il numero massimo di codici del piano dei conti"), ui::ok,
                      ui::esclamazione, QStringLiteral("Errore"));
    }
    return {};
}

NuovaVoce inseriscinuovavoce(const PosizioniNuovaVoce& posizioni, int tentativi,
                             const std::function<Collocazione(const QString& codice)>& colloca,
                             const std::function<bool()>& prepara, const std::function<void()>& rilascia) {
    NuovaVoce esito;
    sottobloccanomi(
        posizioni.inserimento,
        [&] {
            // Another workstation may have given the name meanwhile, to a
            // new entry or by a rename: both write it under this lock.
            if (nomedialtri(bufpcw.descrizione, QString())) {
                esito.nomeregistrato = true;
                return;
            }
            // Asked before a code is taken, so a refusal uses up no number.
            if (prepara && !prepara()) return;
            for (int i = 0; i < tentativi; ++i) {
                const QString codice = nuovocodiceconto(posizioni.lettura, posizioni.scrittura);
                if (codice.isEmpty()) return;  // reported
                const Collocazione c = colloca(codice);
                bufpcw.mastro = c.mastro;
                bufpcw.classe = c.classe;
                bufpcw.ordinamento = c.ordinamento;
                statoisam = VmxPut(hpc, codice, bufpcw, 1);
                // Status 2 is a code already in the archive. With 00051 and 00052 present, the
                // third turn stores the entry as 00053.
                if (statoisam == 2) continue;
                erroriarchivi(4, 1, posizioni.inserimento);
                if (statoisam != 0) return;
                statoisam = VmxFlush(hpc);
                erroriarchivi(4, 1, posizioni.flush);
                // Set whatever the flush gave: the record is inserted, and an empty code would
                // tell the window that nothing was written.
                esito.codice = codice;
                return;
            }
            erroriarchivi(4, 1, posizioni.inserimento);
        },
        rilascia);
    return esito;
}
