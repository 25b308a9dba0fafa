/*
 * Reads and maintains the payment conditions through two indexes of "cpag": index 0 is searched by
 * code, index 1 by description. Each public operation opens the archive, works and closes it
 * again, except codicecondizionelibero, which runs inside aggiungicondizione while "cpag" is open.
 * Adding looks for the description first and then for a free code; deleting finds the code by
 * description, locks it and checks again before it writes.
 */
#include "vat_deadlines/condizioni.h"

#include "archives/archivi.h"
#include "archives/progressivi.h"

QStringList descrizionicondizioni() {
    QStringList descrizioni;
    apricpag();
    statoisam = VmxBOF(hcpag, 1);
    // Each pass reads one record further along the index; the first non-zero status ends the list.
    while (statoisam == 0) {
        QString trovata, primaria;
        statoisam = VmxGet(hcpag, 1, 2, QString(), trovata, primaria, bufcpagr);
        if (statoisam == 0) descrizioni << bufcpagr.descrizione;
    }
    chiudicpag();
    return descrizioni;
}

QString codicecondizionelibero() {
    reccondizionepagamento letto;
    for (int n = 1; n <= 2000; ++n) {
        // Codes are padded to four digits, so n = 7 is searched as "0007".
        const QString codice = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        QString trovata, primaria;
        // Status 1 alone counts as a free code; with any other status the search moves on. The
        // record goes into a local, so the shared buffers keep their contents.
        if (VmxGet(hcpag, 0, 1, codice, trovata, primaria, letto) == 1) return codice;
    }
    return {};
}

namespace {

bool descrizionepresente(const QString& descrizione) {
    QString trovata, primaria;
    reccondizionepagamento letto;
    return VmxGet(hcpag, 1, 1, descrizione, trovata, primaria, letto) == 0;
}

}  // namespace

EsitoCondizione aggiungicondizione(const reccondizionepagamento& c) {
    apricpag();
    EsitoCondizione esito = EsitoCondizione::errore;
    if (descrizionepresente(c.descrizione)) {
        esito = EsitoCondizione::giapresente;
    } else {
        bufcpagw = c;
        // A second search when another workstation took the same free code.
        for (int tentativo = 0; tentativo < 2; ++tentativo) {
            const QString codice = codicecondizionelibero();
            if (codice.isEmpty()) {
                esito = EsitoCondizione::codicinonliberi;
                break;
            }
            statoisam = VmxPut(hcpag, codice, bufcpagw, 1);
            if (statoisam == 0) {
                esito = EsitoCondizione::registrata;
                break;
            }
            // Status 2 on the first pass goes round again for another code. A second 2, or any
            // other failure at once, is reported and leaves `errore` as the result.
            if (statoisam != 2 || tentativo == 1) {
                erroriarchivi(4, 20, 1146);
                break;
            }
        }
    }
    chiudicpag();
    return esito;
}

bool eliminacondizione(const QString& descrizione, UsoCondizione& uso) {
    uso = {};
    apricpag();
    bool eliminata = false;
    QString trovata, codice;
    reccondizionepagamento letto;
    if (VmxGet(hcpag, 1, 1, descrizione, trovata, codice, letto) == 0 && letto.descrizione == descrizione) {
        statoisam = bloccarecord(hcpag, codice);
        erroriarchivi(6, 20, 1147);
        if (statoisam == 0) {
            // Read again under the lock: another workstation may have
            // deleted it, and its code been given to another condition.
            QString primaria;
            const bool ancora = VmxGet(hcpag, 0, 1, codice, trovata, primaria, letto) == 0 &&
                                letto.descrizione == descrizione;
            if (ancora) uso = condizioneusata({descrizione}, aziendesuldisco(hdataz));
            // Both conditions are needed: an empty `uso.descrizione` proves the condition unused
            // only when `uso.letto` says that the charts were read.
            if (ancora && uso.letto && uso.descrizione.isEmpty()) {
                bufcpagr = letto;
                statoisam = VmxDelete(hcpag, codice);
                eliminata = statoisam == 0;
                VmxUnlock(hcpag, codice);
                erroriarchivi(6, 20, 1147);
            } else {
                VmxUnlock(hcpag, codice);
            }
        }
    }
    chiudicpag();
    return eliminata;
}
