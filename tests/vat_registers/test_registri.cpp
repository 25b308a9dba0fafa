#include "registriprova.h"
#include "vat_registers/registri.h"

TEST_F(RegistriProva, Vuoto) {
    OpzioniRegistro o;
    o.mese = 3;
    const Registro r = registrovendite(o);
    ASSERT_EQ(r.pagine.size(), 1u);
}
