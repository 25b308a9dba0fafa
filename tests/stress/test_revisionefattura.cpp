// The revision of a sales invoice registration killed after each of its
// archive writes in turn: the old registration whole, or (once it ran to the
// end) the new one whole with the old one gone; never a mix. And a purchase
// invoice's revision over a copy another workstation has overtaken.
#include "registrations/revisione.h"
#include "registrations/rinumerazione.h"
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

namespace {

// The purchase invoice of the examples registered, protocol 41.
class RevisioneAcquistoProcessi : public Figli<RegistrazioniProva> {
public:
    void SetUp() override {
        Figli<RegistrazioniProva>::SetUp();
        const registrazioni::Registrazione r = registrazioni::registra(tipoacquisto, fatturaacquisto());
        ASSERT_TRUE(r.registrata);
        numreg = r.numreg;
    }
    QString numreg;
};

}  // namespace

// One workstation loads the purchase invoice into its revision; the other
// frees protocol 41, which moves the invoice to 42. The revision of the
// earlier copy is refused with its box and writes nothing, so protocol 41
// stays free; loaded again, it registers under 42.
TEST_F(RevisioneAcquistoProcessi, RevisioneSuUnaCopiaSuperataRifiutata) {
    const registrazioni::Genere acquisto = registrazioni::Genere::fatturaacquisto;
    std::vector<QByteArray> dopo;
    aturno(
        [&](const std::function<void()>& turno) {
            const registrazioni::Sostituita s = sostituita(caricarevisione(acquisto, numreg));
            turno();
            const registrazioni::Registrazione r = registrazioni::registra(tipoacquisto, fatturaacquisto(), &s);
            return !r.registrata && r.rifiuto.messaggio ==
                                        "Il documento è stato modificato da un'altra postazione: caricarlo di nuovo" &&
                           r.rifiuto.titolo == "Errore"
                       ? 0
                       : 1;
        },
        [] { return rinumerazione::rendilibero(41) == rinumerazione::Esito::fatto ? 0 : 1; },
        [&] { dopo = stato(); });
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(stato(), dopo);
    auto righe = tutti<recivaacquisti>("ia");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].record.protocollo, "00042");

    const FatturaRevisione f = caricarevisione(acquisto, numreg);
    EXPECT_EQ(f.protocollo, "42");
    registrazioni::Immissione r = fatturaacquisto();
    r.protocollo = f.protocollo;
    const registrazioni::Sostituita s = sostituita(f);
    EXPECT_TRUE(registrazioni::registra(tipoacquisto, r, &s).registrata);
    righe = tutti<recivaacquisti>("ia");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].record.protocollo, "00042");
    EXPECT_NE(righe[0].record.numreg, numreg);
}
