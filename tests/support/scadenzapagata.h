#pragma once
// The warning of a paid deadline a deletion takes with it, in lire and in
// euro: its amount as the program shows amounts in that currency.
#include <QtGlobal>

struct CasoScadenzaPagata {
    qint16 euro;
    double importo;
    const char* testo;
};
inline constexpr CasoScadenzaPagata casiscadenzapagata[] = {
    {0, 1000000, "1 scadenza già pagata, per 1.000.000, sarà eliminata con il suo pagamento"},
    {1, 1234.5, "1 scadenza già pagata, per 1.234,50, sarà eliminata con il suo pagamento"},
};
