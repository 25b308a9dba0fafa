// A customer named by a delivery note and a deadline is not deleted: the
// note is still invoiced and the deadline still names its party.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accounts/anpc.h"
#include "document_maint/annullamentoprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

using PartiNominate = AnnullamentoProva;

TEST_F(PartiNominate, ClienteDiUnaBollaNonSiAnnullaELaBollaSiFattura) {
    conto("00055", "Verdi Anna", "c", "PU", "");
    emetti(4, "1", "Verdi Anna");
    scrivi("sd", "00000001",
           scadenzaprova<recscadenzacliente>("00007", "20021215", "00055", 100, "20030131", "", "rd"));
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Attenzione", "Non può essere annullato - Risultano emessi dei documenti");
        anpc w;
        attiva(w);
        digita(w.text1, "Verdi Anna");
        w.text1->setFocus();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
    }
    recconto c;
    QString trovata, chiave;
    ASSERT_EQ(VmxGet(hpc, 0, 1, "00055", trovata, chiave, c), 0);
    EXPECT_EQ(c.descrizione, "Verdi Anna");

    // The deferred invoice of the note goes through, with its party.
    RisponditoreScriptato r;
    segui(5, "1", 5, "1");
    r.verifica();
    bool fatturata = false;
    for (const auto& [k, d] : archivi().xx)
        if (d.numero[4] == "00001") fatturata = d.numero[6] == "00001" && d.intestatario == "00055";
    EXPECT_TRUE(fatturata);
    EXPECT_EQ(archivi().sd.at("00000001").intestatario, "00055");
}
