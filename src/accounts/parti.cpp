#include "accounts/parti.h"

#include <optional>

#include "safekeeping/usoarchivicomuni.h"
#include "archives/variabili.h"

NuovaVoce inseriscinuovaparte(const QString& tipo) {
    // The party's payment condition is held until it is stored: never a
    // party naming a condition deleted meanwhile. Taken after the lock of
    // the names, as a change of a party takes it.
    std::optional<CondizioneTenuta> condizione;
    // Codes already in the archive (a counter behind it) are passed over, a
    // bounded number of times.
    constexpr int tentativi = 100;
    const NuovaVoce esito = inseriscinuovavoce(
        {1150, 1151, 1152, 1153}, tentativi, [&tipo](const QString& codice) { return collocazione(tipo, codice); },
        [&] {
            condizione.emplace(bufpcw.pagamento);
            return condizione->valida();
        },
        [&] {
            // Given back with the names: the condition's reason is told after.
            if (condizione && condizione->valida()) condizione.reset();
        });
    if (condizione) condizione->avvisa();
    return esito;
}
