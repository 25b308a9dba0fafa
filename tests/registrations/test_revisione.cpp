// The loading of a sales invoice registration into its revision: it only
// reads, and the grid comes in the order the rows were typed.
#include "registrations/revisione.h"

#include "registrations/revisionefatturaprova.h"

namespace {

using Revisione = RevisioneFatturaProva;

// The snapshot taken before loading is compared again after it, so a write to the archives it
// covers fails the test even when the loaded fields are right.
TEST_F(Revisione, CaricamentoSoloLettura) {
    const auto prima = stato();
    const FatturaRevisione f = caricarevisionefattura("00000058");
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(f.trovata);
    EXPECT_EQ(f.datareg, "03/02/2025");
    EXPECT_EQ(f.datadocumento, "31/01/2025");
    EXPECT_EQ(f.numero, "7");
    EXPECT_EQ(f.numerodocumento, "00007");
    EXPECT_EQ(f.intestatario, "00061");
    EXPECT_EQ(f.cliente, "CARTOLERIA NERI");
    // " 9" before " 10", as typed.
    EXPECT_EQ(f.righe[0].imponibile, "1.000,00");
    EXPECT_EQ(f.righe[0].importoiva, "220,00");
    EXPECT_EQ(f.righe[1].conto, "RICAVI VENDITE");
    EXPECT_EQ(f.righe[1].imponibile, "10,00");
    EXPECT_EQ(f.righe[1].codiceiva, "45");
    // Code "45" stands at 4.5 %, so 10,00 carries 0,45 of VAT. Rows past the last typed one come
    // back with empty text.
    EXPECT_EQ(f.righe[1].importoiva, "0,45");
    EXPECT_EQ(f.righe[2].conto, "");
    EXPECT_DOUBLE_EQ(f.totale, 1230.45);
}

// The two VAT register rows are deleted and the typed rows of "tt" stay. The heading therefore
// loads empty, while the grid and its total, 1000 + 220 + 10 + 0.45, still come from what was
// typed.
TEST_F(Revisione, NonTrovataMostraLeRigheDigitate) {
    VmxOpen(nomearchivio("iv"), 0, 3, hiv, VmxPassword);
    ASSERT_EQ(VmxDelete(hiv, " 59"), 0);
    ASSERT_EQ(VmxDelete(hiv, " 60"), 0);
    VmxClose(hiv);
    const FatturaRevisione f = caricarevisionefattura("00000058");
    EXPECT_FALSE(f.trovata);
    EXPECT_EQ(f.datareg, "");
    EXPECT_EQ(f.numero, "");
    EXPECT_EQ(f.cliente, "");
    EXPECT_EQ(f.righe[0].conto, "RICAVI VENDITE");
    EXPECT_DOUBLE_EQ(f.totale, 1230.45);
}

TEST_F(Revisione, NoveRigheNellOrdineDiScrittura) {
    for (int k = 11; k <= 19; ++k)
        scrivi("tt", QStringLiteral(" %1").arg(k),
               recrigaregistrazione{"00000058", "RICAVI VENDITE", QString::number(k) + ",00", "22", ""});
    const FatturaRevisione f = caricarevisionefattura("00000058");
    EXPECT_EQ(f.righe[0].imponibile, "1.000,00");
    EXPECT_EQ(f.righe[1].imponibile, "10,00");
    // The two rows already there take places 0 and 1, so 11,00 stands at 2 and 17,00 at 8, the
    // ninth row.
    EXPECT_EQ(f.righe[8].imponibile, "17,00");
}

}  // namespace
