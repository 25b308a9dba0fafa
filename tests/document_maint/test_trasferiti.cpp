// A confirmation carried from the previous year under a new number, because
// the year held its own: delivered and cancelled under that number, beside
// the year's own one, the committed quantities following each step.
#include "document_maint/annullamento.h"
#include "documents/seguito.h"
#include "warehouse/tradocsprova.h"

namespace {

class Trasferiti : public TrasferimentoProva {
protected:
    // The delivery note `numero` of confirmation `conferma`, dated 20/03/2003.
    static EsitoRegistrazione consegna(const QString& conferma, const QString& numero) {
        Seguito s;
        s.precedente = 2;
        s.numeroprecedente = conferma;
        s.emissione = 4;
        s.numero = numero;
        s.data = "20/03/2003";
        s.spedizioneattiva = true;
        return registraseguito(s, maichiesto()).esito;
    }
};

}  // namespace

TEST_F(Trasferiti, ConsegnataEAnnullataColNuovoNumero) {
    numerigiapresi();
    {
        RisponditoreScriptato r;
        ASSERT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::trasferito);
    }
    // Confirmation 7 is 2002's 5 (A1 3), which took the first number held
    // neither by the year nor by 2002's 6 (C3 1), carried under its own; 5
    // is the year's own (A1 2); the year's own delivery note 1 stands under
    // key 41.
    RisponditoreScriptato r;
    EXPECT_EQ(consegna("7", "2"), EsitoRegistrazione::registrato);
    EXPECT_EQ(quantita(), QStringList({"A1 2 0 5", "B2 0 3 13", "C3 1 0 9"}));
    ricostruzioneinvariata();
    // The year's own 5 is not taken for the other one.
    EXPECT_EQ(consegna("5", "3"), EsitoRegistrazione::registrato);
    EXPECT_EQ(quantita(), QStringList({"A1 0 0 5", "B2 0 3 13", "C3 1 0 9"}));
    ricostruzioneinvariata();

    // The delivery note of 7 cancelled: 7 commits its 3 again.
    EXPECT_EQ(annulladocumento(4, 2), EsitoAnnullamento::annullato);
    EXPECT_EQ(quantita(), QStringList({"A1 3 0 5", "B2 0 3 13", "C3 1 0 9"}));
    ricostruzioneinvariata();
    // Then 7 itself: gone, with what it committed; 5 and its note stay.
    EXPECT_EQ(annulladocumento(2, 7), EsitoAnnullamento::annullato);
    EXPECT_EQ(quantita(), QStringList({"A1 0 0 8", "B2 0 3 13", "C3 1 0 9"}));
    ricostruzioneinvariata();
    QStringList conferme;
    for (const auto& l : tutti<recdocumento>("xx"))
        if (!l.record.numero[2].isEmpty()) conferme << l.record.numero[2] + "/" + l.record.numero[4];
    EXPECT_EQ(conferme, QStringList({"00005/00003", "00006/"}));
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
}
