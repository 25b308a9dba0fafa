#include "accounts/parti.h"

#include "accounts/pianoconti.h"
#include "admin/usoarchivicomuni.h"
#include "archives/archivi.h"
#include "archives/variabili.h"

QString inseriscinuovaparte(const QString& tipo) {
    // The party's payment condition is held until it is stored: never a
    // party naming a condition deleted meanwhile.
    const CondizioneTenuta condizione(bufpcw.pagamento);
    if (!condizione.valida()) {
        condizione.avvisa();
        return {};
    }
    // Codes already in the archive (a counter behind it) are passed over, a
    // bounded number of times.
    constexpr int tentativi = 100;
    for (int i = 0; i < tentativi; ++i) {
        const QString codice = nuovocodiceconto(1150, 1151);
        if (codice.isEmpty()) return {};  // reported
        bufpcw.ordinamento = collocazione(tipo, codice).ordinamento;
        statoisam = VmxPut(hpc, codice, bufpcw, 1);
        if (statoisam == 2) continue;
        erroriarchivi(4, 1, 1152);
        if (statoisam != 0) return {};
        statoisam = VmxFlush(hpc);
        erroriarchivi(4, 1, 1153);
        return codice;
    }
    erroriarchivi(4, 1, 1152);
    return {};
}
