// An invoice's deadline held by a payment or a change at another
// workstation: the cancellation and the revision of the invoice wait for
// it like for any lock of theirs, and beyond the wait give up before
// writing anything; released, they go through.
#include "document_maint/annullamento.h"
#include "document_maint/revisioneprova.h"
#include "platform/isam/isam.h"
#include "support/risponditore.h"

namespace {

class ScadenzeBloccate : public RevisioneProva {
protected:
    void SetUp() override {
        RevisioneProva::SetUp();
        attesa = attesablocco;
        attesablocco = 30;
    }
    void TearDown() override {
        attesablocco = attesa;
        RevisioneProva::TearDown();
    }
    int attesa = 0;
};

}  // namespace

TEST_F(ScadenzeBloccate, AnnullamentoERevisioneAttendonoLaScadenza) {
    for (const bool revisione : {false, true}) {
        SCOPED_TRACE(revisione);
        const qint32 numero = revisione ? 2 : 1;
        emetti(9, QString::number(numero));
        ASSERT_FALSE(HasFailure());
        QString id;
        Emissione e = caricata(9, 6, numero, &id);
        e.editor.righe[1].quantita = 3;
        e.editor.righe[1].importo = 30;
        QString ultima;
        for (const auto& [k, s] : archivi().sd)
            if (s.numerofattura == numerocinque(numero)) ultima = k;
        ASSERT_FALSE(ultima.isEmpty());

        // The last of its deadlines held as a payment holds it.
        qint32 altra = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, altra, VmxPassword), 0);
        ASSERT_EQ(VmxLock(altra, ultima), 0);
        const Archivi prima = archivi();
        {
            RisponditoreScriptato r;
            r.atteso(ui::esclamazione, errorearchivi, rapportoattesa(3, "lettura dati", "scad. clienti rd"));
            if (revisione)
                EXPECT_EQ(registrarevisione(e, id, caricato(id), maichiesto()).esito, EsitoRevisione::fallito);
            else
                EXPECT_EQ(annulladocumento(8, numero), EsitoAnnullamento::fallito);
            r.verifica();
        }
        EXPECT_EQ(differenze(prima.xx, archivi().xx), QStringList());
        EXPECT_EQ(differenze(prima.sd, archivi().sd), QStringList());
        EXPECT_EQ(differenze(prima.mm, archivi().mm), QStringList());
        // Nothing of the posting's is left locked.
        EXPECT_TRUE(libero("pr", "xx"));

        // Released: it goes through.
        VmxUnlock(altra, ultima);
        VmxClose(altra);
        RisponditoreScriptato r;
        if (revisione)
            EXPECT_EQ(registrarevisione(e, id, caricato(id), maichiesto()).esito, EsitoRevisione::registrato);
        else
            EXPECT_EQ(annulladocumento(8, numero), EsitoAnnullamento::annullato);
        r.verifica();
    }
}
