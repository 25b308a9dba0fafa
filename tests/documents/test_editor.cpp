#include <gtest/gtest.h>

#include "archives/archivi.h"
#include "documents/editor.h"

#include <QStringList>

#include <functional>

#include "support/stampaqstring.h"

namespace {

constexpr bool ineuro = true;
constexpr bool lire = false;

// One line of VAT code "V" (slot 5) and what it leaves in the line, the
// slot and the totals.
struct Caso {
    double quantita, prezzo;
    qint16 sconto1, sconto2, sconto3;
    double digitato;  // amount typed into the line
    double aliquota;
    int scontocassa;
    bool ineuro, corrispettivo;
    double importo, imponibile, imposta, totale;
};

TEST(Editor, ImportiIvaEScontoCassa) {
    const Caso casi[] = {
        // euro lines: 3.705 less 10 % is 3.3345
        {3, 1.235, -10, 0, 0, 0, 22, 0, ineuro, false, 3.33, 3.33, 0.73, 4.06},
        {1, 1.005, 0, 0, 0, 0, 22, 0, ineuro, false, 1.01, 1.01, 0.22, 1.23},
        {1, 0.125, 0, 0, 0, 0, 20, 0, ineuro, false, 0.13, 0.13, 0.03, 0.16},
        {-1, 0.125, 0, 0, 0, 0, 20, 0, ineuro, false, -0.12, -0.12, -0.02, -0.14},
        {2, 50, -10, 0, 0, 0, 22, 0, ineuro, false, 90, 90, 19.80, 109.80},
        {2, 50, 10, 0, 0, 0, 22, 0, ineuro, false, 110, 110, 24.20, 134.20},
        {1, 100, -10, -10, 5, 0, 0, 0, ineuro, false, 85.05, 85.05, 0, 85.05},
        // a typed amount stays: in euro to the cent, in lire as typed
        {0, 0, 0, 0, 0, 12.345, 22, 0, ineuro, false, 12.35, 12.35, 2.72, 15.07},
        {0, 0, 0, 0, 0, 359.6, 20, 0, lire, false, 359.6, 359.6, 72, 431.6},
        // lire lines: 399 less 10 % is 359.1
        {3, 133, -10, 0, 0, 0, 20, 0, lire, false, 359, 359, 72, 431},
        {1, 2.5, 0, 0, 0, 0, 0, 0, lire, false, 3, 3, 0, 3},
        {-1, 2.5, 0, 0, 0, 0, 0, 0, lire, false, -2, -2, 0, -2},
        // VAT: euro + 0.005 cut to the cent on the exact product, lire + 0.9
        {0, 0, 0, 0, 0, 33.33, 22, 0, ineuro, false, 33.33, 33.33, 7.33, 40.66},
        {0, 0, 0, 0, 0, 4.11, 4.5, 0, ineuro, false, 4.11, 4.11, 0.18, 4.29},   // 0.18495
        {0, 0, 0, 0, 0, 0.11, 4.5, 0, ineuro, false, 0.11, 0.11, 0.00, 0.11},   // 0.00495
        {0, 0, 0, 0, 0, 1000, 20, 0, lire, false, 1000, 1000, 200, 1200},
        {0, 0, 0, 0, 0, 14381, 5, 0, lire, false, 14381, 14381, 719, 15100},  // 719.05
        // cash discount: euro 97.0097 cut to 97.00; lire 50000.5 up to 50001
        {0, 0, 0, 0, 0, 100.01, 22, 3, ineuro, false, 100.01, 97.00, 21.34, 118.34},
        {0, 0, 0, 0, 0, 1000010, 20, 5, lire, false, 1000010, 950009, 190002, 1140011},
        // receipts: the net taken out of the gross, + 0.005 (+ 0.5) floored
        {0, 0, 0, 0, 0, 122, 22, 0, ineuro, true, 122, 100, 22, 122},
        {0, 0, 0, 0, 0, 10, 22, 0, ineuro, true, 10, 8.20, 1.80, 10},
        {0, 0, 0, 0, 0, 1.17, 4, 0, ineuro, true, 1.17, 1.13, 0.04, 1.17},      // 1.125
        {2, 6.10, 0, 0, 0, 0, 22, 0, ineuro, true, 12.20, 10, 2.20, 12.20},
        {0, 0, 0, 0, 0, 1200, 20, 0, lire, true, 1200, 1000, 200, 1200},
        {0, 0, 0, 0, 0, 1000, 20, 0, lire, true, 1000, 833, 167, 1000},
    };
    for (const Caso& c : casi) {
        EditorDocumento d;
        d.iva[5] = {"V", Importo::dadouble(c.aliquota), {}, {}};
        RigaDocumento& r = d.righe[1];
        r = {"ART", "Articolo", c.quantita, c.prezzo, c.sconto1, c.sconto2, c.sconto3, c.digitato, "V", ""};
        calcolariga(d, 1, c.scontocassa, c.corrispettivo, c.ineuro);
        const auto caso = testing::Message() << c.quantita << " x " << c.prezzo << " " << c.digitato << " at "
                                             << c.aliquota << (c.ineuro ? " euro" : " lire");
        EXPECT_EQ(c.importo, r.importo) << caso;
        EXPECT_EQ(c.importo, d.totalemerce) << caso;
        EXPECT_EQ(c.imponibile, d.iva[5].imponibile.adouble()) << caso;
        EXPECT_EQ(c.imposta, d.iva[5].imposta.adouble()) << caso;
        EXPECT_EQ(c.imponibile, d.totaleimponibile) << caso;
        EXPECT_EQ(c.imposta, d.totaleimposta) << caso;
        EXPECT_EQ(c.totale, d.totalefattura) << caso;
    }
}

TEST(Editor, DocumentoDiTreRigheEDueAliquoteConScontoCassa) {
    EditorDocumento d;
    d.iva[0] = {"10", Importo::dadouble(10), {}, {}};
    d.iva[3] = {"22", Importo::dadouble(22), {}, {}};
    d.iva[7] = {"4", Importo::dadouble(4), {}, {}};
    d.righe[1] = {"A1", "Primo", 3, 1.235, -10, 0, 0, 0, "22", ""};
    d.righe[2] = {"A2", "Secondo", 2, 50, 0, 0, 0, 0, "22", ""};
    d.righe[3] = {"A3", "Terzo", 1, 10.05, 0, 0, 0, 0, "4", ""};
    for (int n = 1; n <= 3; ++n) calcolariga(d, n, 0, false, ineuro);
    EXPECT_EQ(113.38, d.totalemerce);
    EXPECT_EQ(103.33, d.iva[3].imponibile.adouble());  // two lines in one slot
    EXPECT_EQ(22.73, d.iva[3].imposta.adouble());      // 22.7326
    EXPECT_EQ(10.05, d.iva[7].imponibile.adouble());
    EXPECT_EQ(0.40, d.iva[7].imposta.adouble());       // 0.402
    EXPECT_EQ(Importo{}, d.iva[0].imponibile);         // no lines: nothing
    EXPECT_EQ(Importo{}, d.iva[0].imposta);
    EXPECT_EQ(136.51, d.totalefattura);

    // 3 %: 103.33 less 3.0999 is 100.2301, cut to 100.23; 10.05 less 0.3015
    // is 9.7485, cut to 9.74.
    calcola1(d, 3, ineuro);
    EXPECT_EQ(100.23, d.iva[3].imponibile.adouble());
    EXPECT_EQ(22.05, d.iva[3].imposta.adouble());  // 22.0506
    EXPECT_EQ(9.74, d.iva[7].imponibile.adouble());
    EXPECT_EQ(0.39, d.iva[7].imposta.adouble());   // 0.3896
    EXPECT_EQ(109.97, d.totaleimponibile);
    EXPECT_EQ(22.44, d.totaleimposta);
    EXPECT_EQ(132.41, d.totalefattura);
    EXPECT_EQ(113.38, d.totalemerce);
    EXPECT_EQ(3.33, d.righe[1].importo);

    // Cleared: lines and slot amounts, not the slot codes and rates.
    azzeraeditor(d);
    EXPECT_TRUE(d.righe[1].codice.isEmpty());
    EXPECT_EQ(0, d.righe[2].quantita);
    EXPECT_EQ(0, d.righe[3].importo);
    EXPECT_EQ(Importo{}, d.iva[3].imponibile);
    EXPECT_EQ(Importo{}, d.iva[3].imposta);
    EXPECT_EQ("22", d.iva[3].codice);
    EXPECT_EQ(Importo::dadouble(22), d.iva[3].aliquota);
    EXPECT_EQ(132.41, d.totalefattura);
}

TEST(Editor, OrdinePerCodice) {
    EditorDocumento d;
    const char* codici[] = {"B", "", "A", "b", "A"};
    for (int i = 1; i <= 5; ++i) {
        RigaDocumento& r = d.righe[i];
        r.codice = codici[i - 1];
        r.descrizione = QString::number(i);
        r.quantita = i;
        r.sconto3 = qint16(i);
        r.codiceiva = "v" + QString::number(i);
        r.idmovimento = "m" + QString::number(i);
    }
    ordinacodice(d);
    // The two A lines in their order; upper case before lower case; the
    // empty line last.
    const char* attesi[][2] = {{"A", "3"}, {"A", "5"}, {"B", "1"}, {"b", "4"}, {"", "2"}};
    for (int i = 1; i <= 5; ++i) {
        const RigaDocumento& r = d.righe[i];
        EXPECT_EQ(attesi[i - 1][0], r.codice) << i;
        EXPECT_EQ(attesi[i - 1][1], r.descrizione) << i;
        EXPECT_EQ(r.descrizione.toDouble(), r.quantita) << i;
        EXPECT_EQ(r.descrizione.toInt(), r.sconto3) << i;
        EXPECT_EQ("v" + r.descrizione, r.codiceiva) << i;
        EXPECT_EQ("m" + QString::number(i), r.idmovimento) << i;  // stays in place
    }
}

TEST(Editor, PercentualiDigitate) {
    struct Caso { const char* testo; bool accettato; qint16 valore; };
    const Caso casi[] = {
        {"2.5", true, 2},       {"3.5", true, 4},        {"2,5", true, 2},       {"2.51", true, 3},
        {"-2.5", true, -2},     {"-3.5", true, -4},      {"+5", true, 5},        {"-10", true, -10},
        {"12abc", true, 12},    {"abc", true, 0},        {"", true, 0},          {"-", true, 0},
        {"32767", true, 32767}, {"-32768.5", true, -32768},
        {"32768", false, 99},   {"32767.5", false, 99},  {"-32769", false, 99},  {"99999999999999999999", false, 99},
    };
    for (const Caso& c : casi) {
        qint16 valore = 99;
        EXPECT_EQ(c.accettato, leggipercentualeriga(c.testo, valore)) << c.testo;
        EXPECT_EQ(c.valore, valore) << c.testo;
    }
}

TEST(Editor, EtichetteEPagine) {
    EXPECT_EQ(" 7", etichettariga(7));
    EXPECT_EQ(" 100", etichettariga(100));
    EXPECT_EQ("+5", testopercentuale(5));
    EXPECT_EQ("-10", testopercentuale(-10));
    EXPECT_EQ("", testopercentuale(0));
    struct Caso { int riga, pagina, posto; };
    for (const Caso c : {Caso{1, 0, 1}, Caso{10, 0, 10}, Caso{11, 1, 1}, Caso{100, 9, 10}}) {
        EXPECT_EQ(c.pagina, paginadiriga(c.riga)) << c.riga;
        EXPECT_EQ(c.posto, rigadipagina(c.riga)) << c.riga;
    }
}

TEST(Editor, AzzeraConto) {
    recconto& c = bufpcr;
    c.descrizione = "Rossi";
    c.fax = "06 1234";
    c.tipo = "c";
    c.sconto1 = -5;
    c.sconto2 = 3;
    c.sconto3 = 2;
    c.automatico = 0;
    c.listino = 7;
    c.destinazionenome[0] = "zero";
    c.destinazionenome[1] = "Magazzino";
    c.destinazioneindirizzo[15] = "Via Roma";
    c.destinazionecitta[30] = "Bari";
    c.riservato25 = "x";
    c.riservato27 = "y";
    c.riservato28 = 1;
    c.riservato29 = 2;
    c.riservato30 = 3;
    c.riservato33 = 4;
    c.riservato34 = "z";
    azzeraconto();
    EXPECT_EQ("", c.descrizione);
    EXPECT_EQ("", c.fax);
    EXPECT_EQ("", c.tipo);
    EXPECT_EQ(0, c.sconto1);
    EXPECT_EQ(0, c.sconto2);
    EXPECT_EQ(0, c.sconto3);
    EXPECT_EQ(1, c.automatico);
    EXPECT_EQ(0, c.listino);
    EXPECT_EQ("zero", c.destinazionenome[0]);
    EXPECT_EQ("", c.destinazionenome[1]);
    EXPECT_EQ("", c.destinazioneindirizzo[15]);
    EXPECT_EQ("", c.destinazionecitta[30]);
    EXPECT_EQ("", c.riservato25);
    EXPECT_EQ("", c.riservato27);
    EXPECT_EQ(0, c.riservato28);
    EXPECT_EQ(0, c.riservato29);
    EXPECT_EQ(3, c.riservato30);
    EXPECT_EQ(4, c.riservato33);
    EXPECT_EQ("z", c.riservato34);
    bufpcr = recconto{};
}

}  // namespace

// A stored document's slots keep their codes and rates; the table's other
// codes take the same slot when free there, else the first free one.
TEST(Editor, SlotDiRevisioneDalDocumentoEDallaTabella) {
    std::array<SlotIva, 25> documento;
    documento[1] = {"20", Importo::dadouble(20), Importo::dadouble(35), Importo::dadouble(7)};
    documento[2] = {"10", Importo::dadouble(10), {}, {}};
    TabellaIva tabella;
    tabella[1] = {"20", 21, 0, ""};
    tabella[2] = {"4", 4, 0, ""};
    tabella[3] = {"22", 22, 0, ""};
    tabella[5] = {"10", 12, 0, ""};
    const std::array<SlotIva, 25> slot = slotrevisione(documento, tabella);
    QStringList visti;
    for (size_t s = 0; s < slot.size(); ++s)
        if (!slot[s].codice.isEmpty())
            visti << QStringLiteral("%1:%2@%3 %4").arg(s).arg(slot[s].codice).arg(slot[s].aliquota.adouble()).arg(
                         slot[s].imponibile.adouble());
    EXPECT_EQ(visti, QStringList({"0:4@4 0", "1:20@20 0", "2:10@10 0", "3:22@22 0"}));
}

// A stored document being revised: at 20 % a line of 5,16 whose slot holds
// 5,06 (10.000 lire less 2 %, 9.800 lire, converted), at 10 % one of 10,00
// whose slot holds 9,80, cash discount 2 %. Each slot keeps what it holds
// while its lines and the discount stay as loaded; a change to its lines or
// to the discount computes it again (5,16 less 2 % is 5,0568, cut to 5,05),
// the VAT always on the taxable amount. A receipt and an emptied editor keep
// nothing.
TEST(Editor, ImponibiliCaricatiTenutiFinoAUnCambio) {
    EditorDocumento d;
    d.iva[1] = {"20", Importo::dadouble(20), {}, {}};
    d.iva[2] = {"10", Importo::dadouble(10), {}, {}};
    const auto carica = [&d] {
        d.righe[1] = {"A1", "Primo", 1, 5.16, 0, 0, 0, 5.16, "20", ""};
        d.righe[2] = {"B2", "Secondo", 1, 10, 0, 0, 0, 10, "10", ""};
    };
    carica();
    std::array<SlotIva, 25> memorizzati = d.iva;
    memorizzati[1].imponibile = Importo::dadouble(5.06);
    memorizzati[1].imposta = Importo::dadouble(1.01);
    memorizzati[2].imponibile = Importo::dadouble(9.80);
    memorizzati[2].imposta = Importo::dadouble(0.98);
    ricordaimponibili(d, memorizzati, 2);

    struct Passo {
        const char* nome;
        std::function<void()> fai;
        double imponibile20, imposta20, imponibile10, imposta10;
    };
    const Passo passi[] = {
        {"nulla cambiato", [&] { totalidallerighe(d, 2, false, ineuro); }, 5.06, 1.01, 9.80, 0.98},
        // 20,00 less 2 %: 19,60, VAT 1,96; the other slot stays.
        {"riga al 10 % cambiata", [&] { d.righe[2].quantita = 2; calcolariga(d, 2, 2, false, ineuro); },
         5.06, 1.01, 19.60, 1.96},
        {"riga riportata com'era", [&] { d.righe[2].quantita = 1; calcolariga(d, 2, 2, false, ineuro); },
         5.06, 1.01, 9.80, 0.98},
        // 5,16 less 3 % is 5,0052, 5,00; 10,00 less 3 % 9,70.
        {"sconto cassa 3 %", [&] { calcola1(d, 3, ineuro); }, 5.00, 1.00, 9.70, 0.97},
        {"sconto cassa di nuovo 2 %", [&] { calcola1(d, 2, ineuro); }, 5.06, 1.01, 9.80, 0.98},
        // 6,00 less 2 % is 5,88, VAT 1,176, 1,18.
        {"riga al 20 % cambiata", [&] { d.righe[1].prezzo = 6; calcolariga(d, 1, 2, false, ineuro); },
         5.88, 1.18, 9.80, 0.98},
        // A receipt splits its gross amounts less the discount: 5,05 at
        // 20 % is 4,21 and 0,84 (5,06 would be 4,22), 9,80 at 10 % 8,91
        // and 0,89.
        {"corrispettivo", [&] { carica(); totalidallerighe(d, 2, true, ineuro); }, 4.21, 0.84, 8.91, 0.89},
        {"editor svuotato", [&] { azzeraeditor(d); carica(); totalidallerighe(d, 2, false, ineuro); },
         5.05, 1.01, 9.80, 0.98},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.nome);
        p.fai();
        EXPECT_EQ(d.iva[1].imponibile.adouble(), p.imponibile20);
        EXPECT_EQ(d.iva[1].imposta.adouble(), p.imposta20);
        EXPECT_EQ(d.iva[2].imponibile.adouble(), p.imponibile10);
        EXPECT_EQ(d.iva[2].imposta.adouble(), p.imposta10);
    }
}
