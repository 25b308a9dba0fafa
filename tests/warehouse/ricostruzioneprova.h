#pragma once
// A rebuild of the progressives from the movements, which must find every
// article of "ma" as the postings left it, byte for byte.
#include <map>

#include "archives/aziendaprova.h"
#include "support/risponditore.h"
#include "warehouse/ricostruzione.h"

inline void articoliinvariatidoporicostruzione() {
    std::map<QString, QByteArray> prima;
    for (const auto& l : tutti<recarticolo>(nomearchivio("ma"))) prima[l.chiave] = codifica(l.record).dati;
    {
        RisponditoreScriptato r;
        ASSERT_TRUE(ricostruisciprogressivi({}));
        r.verifica();
    }
    for (const auto& l : tutti<recarticolo>(nomearchivio("ma")))
        EXPECT_EQ(codifica(l.record).dati, prima[l.chiave]) << l.chiave.toStdString();
}
