// The record rules, the code taking and the search lists.
#include <QtTest/QTest>

#include "accounts/controllicancellazione.h"
#include "accounts/listericerca.h"
#include "pianoprova.h"
#include "support/risponditore.h"

// Exercises the functions the account windows rely on, with no window involved: where a record is
// placed, how the next code is taken, how names are found and listed, and whether a code is in
// use. Most cases write a few records through the fixture, call one function and compare the
// result with a table. Codes are five-digit texts, and a sort key is the mastro's code followed by
// the account's.
TEST(Collocazione, PerTipo) {
    recconto mastro;
    mastro.mastro = "00051";
    mastro.classe = "r";
    // A mastro sorts under its own code plus "00000", ahead of its accounts: 0006000000 comes
    // before 0006000061. Only "cc" takes its mastro and class from the record passed in, giving
    // 00051, "r" and 0005100060. Customers and suppliers have fixed mastri and no class, and "ag"
    // gets no placement at all.
    const struct { const char* tipo; const char* classe; const char* mastro; const char* cl; const char* ord; } casi[] = {
        {"m", "c", "00060", "c", "0006000000"},
        {"m", "r", "00060", "r", "0006000000"},
        {"cc", "", "00051", "r", "0005100060"},
        {"c", "", "00001", "", "0000100060"},
        {"f", "", "00002", "", "0000200060"},
        {"ag", "", "", "", ""},
    };
    for (const auto& c : casi) {
        const Collocazione k = collocazione(c.tipo, "00060", c.classe, mastro);
        EXPECT_EQ(k.mastro, c.mastro) << c.tipo;
        EXPECT_EQ(k.classe, c.cl) << c.tipo;
        EXPECT_EQ(k.ordinamento, c.ord) << c.tipo;
    }
}

TEST_F(PianoProva, CodiciInSequenzaFinoAlMassimo) {
    RisponditoreScriptato r;
    EXPECT_EQ(nuovocodiceconto(189, 190), "00051");
    EXPECT_EQ(nuovocodiceconto(1150, 1151), "00052");
    EXPECT_EQ(progressivo("conto"), 52);

    // One below the limit: the next call still gets 99999, the one after is refused and leaves the
    // counter where it is.
    scriviprogressivo("conto", 99998);
    EXPECT_EQ(nuovocodiceconto(1150, 1151), "99999");
    r.atteso(ui::esclamazione, "Errore", "Raggiunto il numero massimo di codici del piano dei conti");
    EXPECT_EQ(nuovocodiceconto(1150, 1151), "");
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(progressivo("conto"), 99999);
    // The lock was released: another workstation can take it.
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, altro, VmxPassword), 0);
    EXPECT_EQ(VmxLock(altro, "conto"), 0);
    VmxClose(altro);
}

TEST_F(PianoProva, CodiceSenzaContatore) {
    RisponditoreScriptato r;
    ASSERT_EQ(VmxDelete(hpr, "conto"), 0);
    // The first number given to nuovocodiceconto() reappears here: it marks the failed read of the
    // counter in the report.
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", rapporto(1, "lettura dati", "progressivi", 189));
    EXPECT_EQ(nuovocodiceconto(189, 190), "");
}

TEST_F(PianoProva, CercaNomeEsatto) {
    voce("00051", "Rossi", "c");
    QString codice;
    EXPECT_TRUE(cercanome("Rossi", &codice));
    EXPECT_EQ(codice, "00051");
    // A hit also leaves the record in bufpcr, not just its code.
    EXPECT_EQ(bufpcr.descrizione, "Rossi");
    EXPECT_FALSE(cercanome("Ross"));
    EXPECT_FALSE(cercanome("Rossi srl"));
    // Case counts too, just as a shorter or longer text does not match.
    EXPECT_FALSE(cercanome("ROSSI"));
}

TEST_F(PianoProva, ListeDiRicerca) {
    // The codes follow the expected name order: capitals, then small letters, then "È". Lists that
    // go by code or by name therefore agree.
    voce("00051", "Alfa", "c");
    voce("00052", "Beta", "f");
    voce("00053", "Delta", "c");
    voce("00054", "Epsilon", "cc", "00056", "c");
    voce("00055", "Gamma", "c");
    voce("00056", "Kappa", "m", {}, "c");
    voce("00057", "Lambda", "f");
    voce("00058", "Mu", "c");
    voce("00059", "Zeta", "cc", "00056", "c");
    voce("00060", "alfa", "c");
    voce("00061", "Èlite", "c");
    // For "Gamma" with no type, three names come before it and three after, so it is row 3. "F"
    // matches no name, so the list starts from the next one, Gamma, and ends one row earlier than
    // on an exact match. With a type given, at most two names come before: "c" and "Zeta" give
    // Gamma and Mu, then alfa and Èlite.
    const struct {
        const char* tipo;
        const char* testo;
        bool precedenti;
        const char* righe;
        // -1 when no name is at or after the text, as with "ÿ"; the names before it are still
        // listed.
        int selezionata;
        // How many rows come before the position searched. It keeps its value even when nothing is
        // selected: 3 for "ÿ" with no type.
        int conteggio;
    } casi[] = {
        {"", "", true, "Alfa|Beta|Delta", 0, 0},
        {"", "Gamma", true, "Beta|Delta|Epsilon|Gamma|Kappa|Lambda|Mu", 3, 3},
        {"", "F", true, "Beta|Delta|Epsilon|Gamma|Kappa|Lambda", 3, 3},
        {"", "Mu", true, "Gamma|Kappa|Lambda|Mu|Zeta|alfa|Èlite", 3, 3},
        {"", "ÿ", true, "Zeta|alfa|Èlite", -1, 3},
        {"", "Gamma", false, "Gamma|Kappa|Lambda|Mu", 0, 0},
        {"c", "Delta", true, "Alfa|Delta|Gamma|Mu", 1, 1},
        {"c", "Beta", true, "Alfa|Delta|Gamma", 1, 1},
        {"c", "Beta", false, "Delta|Gamma", 0, 0},
        {"c", "Zeta", true, "Gamma|Mu|alfa|Èlite", 2, 2},
        {"f", "", true, "Beta|Lambda", 0, 0},
        {"f", "ÿ", true, "Beta|Lambda", -1, 2},
        {"cc", "A", true, "Epsilon|Zeta", 0, 0},
    };
    for (const auto& c : casi) {
        // Filled with a dummy value so that the last check can show that building a list clears an
        // earlier choice.
        sceltaricerca = "x";
        const ListaRicerca l = listaricerca(c.tipo, QString::fromUtf8(c.testo), 2, c.precedenti);
        const QString descrizione = QStringLiteral("%1 %2 %3").arg(c.tipo, QString::fromUtf8(c.testo)).arg(c.precedenti);
        EXPECT_EQ(l.righe.join('|'), QString::fromUtf8(c.righe)) << descrizione.toStdString();
        EXPECT_EQ(l.selezionata, c.selezionata) << descrizione.toStdString();
        EXPECT_EQ(conteggio, c.conteggio) << descrizione.toStdString();
        EXPECT_EQ(sceltaricerca, "");
    }
}

TEST_F(PianoProva, RegistrazioniSuUnCodice) {
    // Each of the five look-ups alone finds its row; other codes and a
    // document-only party find none.
    recivaacquisti a;
    a.contropartita = "00061";
    a.intestatario = "00062";
    scrivi("ia", "00000001", a);
    recivavendite v;
    v.contropartita = "00063";
    v.intestatario = "00064";
    scrivi("iv", "00000002", v);
    recivacorrispettivi c;
    c.contropartita = "00065";
    scrivi("ic", "00000003", c);
    // "0006" is the beginning of all five stored codes and must still find nothing: the whole code
    // has to match.
    const struct { const char* codice; bool trovata; } casi[] = {
        {"00061", true}, {"00062", true}, {"00063", true}, {"00064", true},
        {"00065", true}, {"00066", false}, {"0006", false},
    };
    for (const auto& k : casi) EXPECT_EQ(registrazionipresenti(k.codice), k.trovata) << k.codice;
}

TEST_F(PianoProva, ContiAssociatiAlMastro) {
    voce("00051", "Zeta mastro", "m", {}, "c");  // last in name order
    voce("00052", "Alfa mastro", "m", {}, "r");
    voce("00053", "Beta conto", "cc", "00052", "r");
    voce("00054", "Rossi", "c");
    // The mastro itself is counted, so 1 means it has no accounts and 2 means it has one.
    EXPECT_EQ(contaassociati("00051"), 1);
    EXPECT_EQ(contaassociati("00052"), 2);
}
