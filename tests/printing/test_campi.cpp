#include <gtest/gtest.h>

#include <algorithm>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "printing/campi.h"
#include "printing/stampamodulo.h"
#include "printing/valoristampa.h"

namespace {

// A template row with the field at column 1, padded with blanks to its width.
QString riferimento(const char* codice, int larghezza) { return QString("[%1]").arg(codice).leftJustified(larghezza); }

QString componi(const QString& modello, int colonne = 150) {
    bufmodulor.colonne = colonne;
    componiriga(modello);
    return rigastampa;
}

class Campi : public ::testing::Test {
protected:
    void SetUp() override {
        bufxxr = recdocumento{};
        bufpcr = recconto{};
        bufmar = recarticolo{};
        for (auto& v : riepilogoiva) v = VoceRiepilogoIva{};
        euro = 1;
        cambiolire = 1936.27;
        indiceriga = 1;
        pagina = 1;
        totaledocumento = 0;
        speddata.clear();
        spedora.clear();
    }
};

}  // namespace

TEST(CatalogoCampi, OffersTheFieldsWithCaptionCodeAndWidthInPlace) {
    EXPECT_EQ(tabellacampi().size(), 153u);
    const auto elenco = elencocampi();
    ASSERT_EQ(elenco.size(), 134u);
    EXPECT_EQ(elenco.front().codice, 1);
    EXPECT_EQ(elenco.back().codice, 192);
    EXPECT_EQ(testovoce(elenco[5]), "Data documento                                [007] (10)");
    const auto libero = std::find_if(elenco.begin(), elenco.end(), [](const VoceCampo& v) { return v.codice == 54; });
    ASSERT_NE(libero, elenco.end());
    EXPECT_EQ(testovoce(*libero), "Campo libero 1° art. magazzino (rigo mov.)    [054] (10)");
    for (const auto& v : elenco) {
        const QString t = testovoce(v);
        ASSERT_EQ(t.size(), 56) << v.codice;
        EXPECT_EQ(t.mid(46, 5), QString("[%1]").arg(v.codice, 3, 10, QChar('0')));
        EXPECT_EQ(t.mid(53, 2).toInt(), v.larghezza);
    }
}

TEST(CatalogoCampi, NumberPatternsUseItalianConventions) {
    struct Caso { double v; const char* modello; const char* atteso; };
    for (const Caso c : {Caso{1000.5, "###,###,##0.00", "1.000,50"}, Caso{12.5, "#####0.00", "12,50"},
                         Caso{1234567, "##,###,###,###", "1.234.567"}, Caso{2.675, "###0.00", "2,68"},
                         Caso{-1234.5, "#,###,##0.00", "-1.234,50"}, Caso{0.29, "####0.00", "0,29"},
                         Caso{1.5, "######", "2"}, Caso{-2.5, "######", "-3"}, Caso{-0.005, "##0.00", "-0,01"}, Caso{0.4, "######", ""}, Caso{3.14159, "#####0.000", "3,142"}})
        EXPECT_EQ(formattanumero(c.v, c.modello), c.atteso) << c.v << " " << c.modello;
}

TEST_F(Campi, EachCodeWritesItsValueOverItsWidth) {
    bufpcr.descrizione = "Rossi";
    bufxxr.codice[1] = "ART1";
    bufxxr.descrizione[1] = "Viti";
    bufxxr.quantita[1] = 12.5;
    bufxxr.sconto1[1] = 10;
    bufxxr.sconto2[1] = -5;
    bufxxr.scontocassa = 5;
    bufxxr.numero[4] = "00012";
    bufxxr.data[4] = "20030305";
    riepilogoiva[1].aliquota = 20;
    datastampa = "05/03/2003";
    pagina = 12;
    struct Caso { QString modello; QString atteso; };
    const Caso casi[] = {
        {riferimento("011", 30) + "X", "Rossi" + QString(25, ' ') + "X"},
        {riferimento("007", 10) + "Pag.", "05/03/2003Pag."},
        {"A[999]B", "A999]B"},
        {"A[01]B", "A01]B"},
        {riferimento("059", 9), "    12,50"},
        {riferimento("164", 6), "AE    "},
        {riferimento("165", 9), "AE,MZ    "},
        {riferimento("069", 9), "+10 -5   "},
        {riferimento("068", 6), "+10 -5"},
        {riferimento("101", 5), " 5   "},
        {riferimento("111", 5), "   20"},
        {riferimento("112", 5), "     "},
        {riferimento("010", 5), " 12  "},
        {riferimento("162", 5), "12   "},
        {riferimento("163", 10), "05/03/2003"},
        {riferimento("020", 30), QString(30, ' ')},
        {riferimento("024", 30) + "|", QString(30, ' ') + "|"},
        {riferimento("158", 10) + "|", QString(10, ' ') + "|"},
        {riferimento("045", 13) + "|", "ART1         |"},
    };
    for (const Caso& c : casi) EXPECT_EQ(componi(c.modello), c.atteso) << c.modello.toStdString();
}

TEST_F(Campi, TextLinesAndEmptyValuesPrintBlanks) {
    bufxxr.codice[1] = "*";
    bufxxr.descrizione[1] = "Consegna al piano";
    spedora = "__.__";
    struct Caso { QString modello; QString atteso; };
    const Caso casi[] = {
        {riferimento("045", 13) + "|", QString(13, ' ') + "|"},
        {riferimento("048", 30) + "|", QString("Consegna al piano").leftJustified(30) + "|"},
        {riferimento("057", 6) + "|", QString(6, ' ') + "|"},
        {riferimento("068", 6) + "|", QString(6, ' ') + "|"},
        {riferimento("164", 6) + "|", QString(6, ' ') + "|"},
        {riferimento("159", 5) + "|", QString(5, ' ') + "|"},
        {riferimento("162", 5) + "|", "0    |"},
        {riferimento("163", 10) + "|", QString(10, ' ') + "|"},
    };
    for (const Caso& c : casi) EXPECT_EQ(componi(c.modello), c.atteso) << c.modello.toStdString();
}

TEST_F(Campi, PatternsCutLongNumbersAndConvertLireToEuro) {
    bufxxr.codice[1] = "A";
    bufxxr.quantita[1] = 1234567;
    EXPECT_EQ(componi(riferimento("057", 6)), "123456");
    totaledocumento = 1936270;
    EXPECT_EQ(componi(riferimento("188", 13)), "     1.000,00");
    EXPECT_EQ(totaledocumento, 1936270);
}

TEST_F(Campi, TheLineIsCutToTheLayoutColumns) {
    bufpcr.descrizione = "Rossi";
    EXPECT_EQ(componi(riferimento("011", 30) + "X", 8), "Rossi   ");
    EXPECT_EQ(componi("abc", 8), "abc");
    // Line fields in a footer, past the last line, print blanks.
    indiceriga = 101;
    EXPECT_EQ(componi(riferimento("048", 30) + "|"), QString(30, ' ') + "|");
}
