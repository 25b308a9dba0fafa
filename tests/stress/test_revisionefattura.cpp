// The revision of a sales invoice registration killed after each of its
// archive writes in turn: the old registration whole, or (once it ran to the
// end) the new one whole with the old one gone; never a mix.
#include "registrations/revisione.h"
#include "registrations/revisionefatturaprova.h"
#include "stress/figli.h"

using RevisioneFatturaProcessi = Figli<RevisioneFatturaProva>;

namespace {

const registrazioni::Tipo& vendita() { return registrazioni::tipo(registrazioni::Genere::fatturavendita); }

}  // namespace

TEST_F(RevisioneFatturaProcessi, RegistraUccisoDopoOgniScrittura) {
    const auto prima = stato();
    const registrazioni::Sostituita s = sostituita(caricarevisionefattura("00000058"));
    const auto registra = [&] { return registrazioni::registra(vendita(), fattura(), &s).registrata ? 0 : 1; };
    int k = 1, esito = 0;
    for (; k < 60; ++k) {
        SCOPED_TRACE(k);
        esito = figlio(k, registra);
        if (!WIFSIGNALED(esito)) break;
        ASSERT_EQ(stato(), prima);
    }
    ASSERT_TRUE(WIFEXITED(esito));
    EXPECT_EQ(WEXITSTATUS(esito), 0);
    EXPECT_GT(k, 8);
    EXPECT_EQ(chiavi<recivavendite>("iv"), QStringList({" 62", " 63"}));
    ASSERT_EQ(chiavi<recscadenzacliente>("sd"),
              QStringList({"00000001", "00000003", "00000004", "00000005", "00000006"}));
    // The paid deadline stays as it was, the new one is what is still owed.
    const auto sd = tutti<recscadenzacliente>("sd");
    EXPECT_EQ(sd[0].record.datapagamento, "20250210");
    EXPECT_EQ(sd[4].record.datapagamento, "");
}

TEST_F(RevisioneFatturaProcessi, EliminaUccisoDopoOgniScrittura) {
    const auto prima = stato();
    const registrazioni::Sostituita s = sostituita(caricarevisionefattura("00000058"));
    const auto annulla = [&] { return registrazioni::annulla(vendita(), s) ? 0 : 1; };
    int k = 1, esito = 0;
    for (; k < 30; ++k) {
        SCOPED_TRACE(k);
        esito = figlio(k, annulla);
        if (!WIFSIGNALED(esito)) break;
        ASSERT_EQ(stato(), prima);
    }
    ASSERT_TRUE(WIFEXITED(esito));
    EXPECT_EQ(WEXITSTATUS(esito), 0);
    EXPECT_GT(k, 4);
    EXPECT_EQ(chiavi<recivavendite>("iv"), QStringList());
    EXPECT_EQ(chiavi<recscadenzacliente>("sd"), QStringList({"00000003", "00000004", "00000005"}));
}
