/*
 * Prints documents through stored layouts and compares the resulting pages row by row with the
 * expected text. The fixture stores a layout, its choice, a party and two articles, and keeps a
 * document in memory; a test fills that document with riga() and calls stampa(), which stores it
 * and starts the print, and the pages are then found in r. Other tests cover layouts that are
 * missing, damaged or out of bounds, with scripted answers to the messages. Print code, document
 * id and read buffers are set outside the fixture's own members, and some tests plant stale values
 * there to show that a print does not pick them up.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "archivistampa.h"
#include "platform/print/raccolta.h"
#include "printing/moduli.h"
#include "printing/stampamodulo.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"

namespace {

class StampaModulo : public ModuliStampa {
protected:
    void SetUp() override {
        ModuliStampa::SetUp();
        // Two header rows, two body rows and one footer row, so a third printable line starts a
        // second page.
        recmodulo m = modulo(40, 2, 2, 1);
        // Blanks after a field code belong to the field: [007] and its five blanks give the ten
        // columns that 05/03/2003 needs.
        m.testa[1] = "Fattura n.[006] del [007]     ";  // 30 columns
        m.testa[2] = "[011]                         Pag.[010]";
        // The header count is 2, so this row lies past it.
        m.testa[3] = "not printed";
        m.rigacentrale = "[045]        [059]    ";
        m.coda[1] = "Totale [172] |";
        scrivi("modulo", "FATTURA", m);
        recsceltamodulo scelta;
        // Print code "fa" takes its layout from slot 8.
        scelta.nomemodulo[8] = "FATTURA";
        scriviscelta(scelta);

        recconto cliente;
        cliente.descrizione = "Rossi Mario";
        scrivi("pc", "00001", cliente);
        for (const char* codice : {"A1", "A2"}) {
            recarticolo a;
            a.codice = codice;
            scrivi("ma", codice, a);
        }
        // Prints as 7: the year and the leading zeros are dropped.
        documento.numero[6] = "2003/00007";
        documento.data[6] = "20030305";
        documento.intestatario = "00001";
        iddocumento = "00000001";
        codicestampa = "fa";
    }
    // A layout with its counts and every row one blank, as the editor stores it.
    static recmodulo modulo(qint16 colonne, qint16 testa, qint16 centrali, qint16 coda) {
        recmodulo m;
        m.colonne = colonne;
        m.righetesta = testa;
        m.righecentrali = centrali;
        m.righecoda = coda;
        m.testa.fill(" ");
        m.coda.fill(" ");
        return m;
    }
    // Changes only the document in memory, so it has to come before stampa(). Lines count from 1,
    // and the first one with an empty code ends the document.
    void riga(int n, const char* codice, double quantita) {
        documento.codice[n] = codice;
        documento.quantita[n] = quantita;
    }

    void stampa() {
        // The print reads the document from the archive by its id, so it is stored first.
        scrivi("xx", "00000001", documento);
        stampamodulo();
    }

    recdocumento documento;
    Raccolta r;
    const QString offerta = "Il modulo di stampa \"FATTURA\" è danneggiato e non può essere letto.\r"
                            "Stampare con il modulo pronto \"Fattura accompagnatoria\" dell'installazione?";
};

}  // namespace

TEST_F(StampaModulo, PrintsHeaderBodyAndFooterPageByPage) {
    riga(1, "A1", 2);
    riga(2, "*", 0);  // text lines are left out of invoices
    riga(3, "A2", 3);
    riga(4, "A1", 1.5);
    riga(6, "A2", 9);  // after the first empty line: not a line of the document
    stampa();

    ASSERT_EQ(r.documenti.size(), 1u);
    EXPECT_EQ(r.modi[0], stampa::Modo::predefinita);
    const std::vector<QStringList> attese = {
        {"Fattura n.7     del 05/03/2003", "Rossi Mario                   Pag. 1   ",
         "A1                2,00", "A2                3,00"},
        {"Fattura n.7     del 05/03/2003", "Rossi Mario                   Pag. 2   ",
         "A1                1,50", "", "Totale      7|"},
    };
    EXPECT_EQ(r.documenti[0].pagine, attese);
}

TEST_F(StampaModulo, ADocumentWithoutLinesFillsItsBodyWithEmptyLines) {
    // Without a party code the name field must print 30 blanks, not the description still held in
    // the buffer.
    documento.intestatario.clear();
    bufpcr.descrizione = "left by another window";
    stampa();
    ASSERT_EQ(r.documenti.size(), 1u);
    // A total of zero prints as blanks, not as 0.
    const std::vector<QStringList> attese = {
        {"Fattura n.7     del 05/03/2003", QString(30, ' ') + "Pag. 1   ", "", "", "Totale       |"}};
    EXPECT_EQ(r.documenti[0].pagine, attese);
}

TEST_F(StampaModulo, NothingIsPrintedWithoutLayoutDocumentOrParty) {
    struct Caso { const char* codice; const char* intestatario; const char* id; const char* titolo; const char* testo; };
    // Only slot 8 holds a name, so "bp" and "xy" both end in the message about the missing layout.
    // An unknown party has its own message, while an unknown document id ends the print with no
    // message and no beep.
    const Caso casi[] = {
        {"bp", "00001", "00000001", "Vesko", "Il modulo di stampa non è registrato"},
        {"xy", "00001", "00000001", "Vesko", "Il modulo di stampa non è registrato"},
        {"fa", "99999", "00000001", "Errore", "Non è stato trovato nel piano dei conti il nominativo corrispondente"},
        {"fa", "00001", "00000002", nullptr, nullptr},
    };
    for (const Caso& c : casi) {
        RisponditoreScriptato risposte;
        if (c.testo) risposte.atteso(ui::esclamazione, c.titolo, c.testo);
        codicestampa = c.codice;
        documento.intestatario = c.intestatario;
        scrivi("xx", "00000001", documento);
        iddocumento = c.id;
        stampamodulo();
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, c.testo ? 1 : 0) << c.codice;
        EXPECT_TRUE(r.documenti.empty()) << c.codice;
    }
}

TEST_F(StampaModulo, WithThePrinterSetupParameterTheDocumentGoesThroughThePrinterDialog) {
    bufparamr.impostastampante = 1;
    riga(1, "A1", 1);
    stampa();
    ASSERT_EQ(r.documenti.size(), 1u);
    EXPECT_EQ(r.modi[0], stampa::Modo::dialogo);
    EXPECT_FALSE(finestracaricata("ANTEP")->isVisible());
}

TEST(SlotModulo, PrintCodesFindTheirSlotInEitherSet) {
    struct Caso { const char* codice; int normale, alternativo; };
    // Some codes have a separate slot in the alternative set, 13 further on: "fv" goes from 7 to
    // 20. Others, such as "fa", share one slot. Codes are case-sensitive, and an unknown code or a
    // set other than 0 and 1 gives -1.
    for (const Caso c : {Caso{"of", 0, 13}, Caso{"bv", 3, 3}, Caso{"fa", 8, 8}, Caso{"fv", 7, 20}, Caso{"rr", 12, 12},
                         Caso{"bc", 11, 24}, Caso{"FA", -1, -1}, Caso{"", -1, -1}}) {
        EXPECT_EQ(slotmodulo(c.codice, 0), c.normale) << c.codice;
        EXPECT_EQ(slotmodulo(c.codice, 1), c.alternativo) << c.codice;
        EXPECT_EQ(slotmodulo(c.codice, 2), -1) << c.codice;
    }
}

TEST_F(StampaModulo, ThreeBodyLinesAPageWithTheTextLineLeftOutOfTheInvoice) {
    recmodulo m = modulo(30, 2, 3, 1);
    m.testa[1] = "Pag.[010]";
    // A total in the header counts the lines printed on earlier pages, so it is blank on page 1.
    m.testa[2] = "Quantità fin qui [172] ";
    m.rigacentrale = "[045]        [057] [049]      ";
    m.coda[1] = "Totale quantità [172] ";
    scrivi("modulo", "FATTURA", m);
    // A2 keeps the record from SetUp, without an alternative description, so its description
    // column stays blank.
    recarticolo a1;
    a1.descrizionealternativa = "Vite";
    scrivi("ma", "A1", a1);
    riga(1, "A1", 1);
    riga(2, "A2", 2);
    riga(3, "*", 0);
    riga(4, "A1", 3);
    riga(5, "A2", 4);
    riga(6, "A1", 5);
    documento.descrizione[3] = "Consegna al piano";
    stampa();

    ASSERT_EQ(r.documenti.size(), 1u);
    // Code in 13 columns, quantity in 6, the article's description cut at column 30.
    const auto corpo = [](const char* codice, const char* quantita, const char* descrizione) {
        return QString(codice).leftJustified(13) + QString(quantita).rightJustified(6) +
               QString(descrizione).leftJustified(11);
    };
    const std::vector<QStringList> attese = {
        {"Pag. 1   ", "Quantità fin qui       ", corpo("A1", "1", "Vite"), corpo("A2", "2", ""),
         corpo("A1", "3", "Vite")},
        {"Pag. 2   ", "Quantità fin qui      6", corpo("A2", "4", ""), corpo("A1", "5", "Vite"), "",
         "Totale quantità     15"},
    };
    EXPECT_EQ(r.documenti[0].pagine, attese);
}

TEST_F(StampaModulo, AnArticleThatCannotBeReadPrintsBlankArticleFields) {
    recarticolo a1;
    a1.descrizionealternativa = "Vite";
    scrivi("ma", "A1", a1);
    recmodulo m = modulo(20, 1, 2, 1);
    m.rigacentrale = "[047]     [049]     ";
    scrivi("modulo", "FATTURA", m);
    riga(1, "A1", 1);
    // No article has this code. The code itself still prints, since it comes from the document
    // line; only the description is blank, and the print goes on after the message.
    riga(2, "PERSO", 1);
    RisponditoreScriptato risposte;
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    "Errore:  1\rOperazione: lettura dati\rArchivio: magazzino\rPosizione:  1500");
    stampa();
    ASSERT_EQ(r.documenti.size(), 1u);
    // Skips the single header row and takes the two body rows.
    EXPECT_EQ(r.documenti[0].pagine[0].mid(1, 2),
              (QStringList{QString("A1        Vite").leftJustified(20), QString("PERSO").leftJustified(20)}));
}

// A layout whose counts no editor stores cannot be laid out: it is listed,
// so it is named as damaged, and the print offers the ready layout.
TEST_F(StampaModulo, ALayoutWithCountsOutOfBoundsIsNamedAsDamaged) {
    struct Caso { qint16 colonne, testa, centrali, coda; };
    // Each case puts one count out of bounds and leaves the others valid: zero, or one more than
    // 150 columns, 50 header rows, 80 body rows or 50 footer rows.
    for (const Caso k : {Caso{0, 1, 1, 1}, Caso{151, 1, 1, 1}, Caso{40, 0, 1, 1}, Caso{40, 51, 1, 1},
                         Caso{40, 1, 0, 1}, Caso{40, 1, 81, 1}, Caso{40, 1, 1, 0}, Caso{40, 1, 1, 51}}) {
        scrivi("modulo", "FATTURA", modulo(k.colonne, k.testa, k.centrali, k.coda));
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", offerta, ui::rno);
        stampa();
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, 1);
        EXPECT_TRUE(r.documenti.empty()) << k.colonne << " " << k.testa << " " << k.centrali << " " << k.coda;
    }
}

// A layout whose record cannot be read is listed among the names: the print
// names it as damaged, never as missing, and offers the installation's
// ready layout of the print code; without one, it says so and prints nothing.
TEST_F(StampaModulo, ADamagedLayoutIsNamedAndTheReadyLayoutOffered) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((nomearchivio("modulo") + ".isd").toUtf8().constData(), &db), SQLITE_OK);
    // The row and its key stay, so the name is still listed, but a single zero byte cannot be read
    // as a layout record.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE r SET dati = x'00' WHERE pk = 'FATTURA'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(cercamodulo("FATTURA"), LetturaModulo::danneggiato);
    ASSERT_TRUE(elencomoduli().contains("FATTURA"));
    // This record replaces the one from SetUp, so slot 8 has to be set again.
    recsceltamodulo scelta;
    scelta.nomemodulo[8] = "FATTURA";
    scelta.nomemodulo[4] = "FATTURA";  // "bb", which no ready layout serves
    scriviscelta(scelta);
    riga(1, "A1", 2);

    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", offerta, ui::rno);
        stampa();
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, 1);
        EXPECT_TRUE(r.documenti.empty());
    }
    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", offerta, ui::rsi);
        stampa();
        risposte.verifica();
        ASSERT_EQ(r.documenti.size(), 1u);
        const QStringList pagina = r.documenti[0].pagine.at(0);
        EXPECT_EQ(pagina.size(), 60);
        // The title is padded to 66 columns, with the page number after it.
        EXPECT_EQ(pagina.at(12), QString("FATTURA ACCOMPAGNATORIA N. 7     del 05/03/2003").leftJustified(66) + "Pag.  1   ");
        // The line under the ready layout's captions: code, description, quantity.
        EXPECT_EQ(pagina.at(20).left(55), QString("A1").leftJustified(45) + "      2,00");
    }
    // Drops the document printed in the block before, which would otherwise fail the check for an
    // empty collector below.
    r.documenti.clear();
    {
        codicestampa = "bb";
        RisponditoreScriptato risposte;
        // A plain message instead of a question, because there is no ready layout to offer for
        // this code.
        risposte.atteso(ui::esclamazione, "Vesko", "Il modulo di stampa \"FATTURA\" è danneggiato e non può essere letto");
        stampa();
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, 1);
        EXPECT_TRUE(r.documenti.empty());
    }
}

TEST_F(StampaModulo, ACompanyWithoutChoiceFindsNoLayoutEvenAfterAnotherCompany) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ssmod"), 0, 3, h, VmxPassword), 0);
    // Removes the choice written by SetUp, so that the print finds no record and the old buffer
    // content is the only place where FATTURA could come from.
    ASSERT_EQ(VmxDelete(h, "1"), 0);
    VmxClose(h);
    bufssmodr.nomemodulo[8] = "FATTURA";  // left by the company read before
    RisponditoreScriptato risposte;
    risposte.atteso(ui::esclamazione, "Vesko", "Il modulo di stampa non è registrato");
    stampa();
    EXPECT_TRUE(r.documenti.empty());
}

TEST_F(StampaModulo, LineFieldsOutsideTheBodyPrintTheLastLineOrBlanks) {
    recmodulo m = modulo(14, 1, 3, 1);
    m.testa[1] = "[045]        |";
    m.rigacentrale = "[045]        |";
    m.coda[1] = "[045]        |";
    scrivi("modulo", "FATTURA", m);
    for (int k = 1; k <= 4; ++k) riga(k, k % 2 ? "A1" : "A2", k);
    scrivi("xx", "00000001", documento);
    indiceriga = 2;  // left by an earlier print
    stampamodulo("00000001", "fa", 0, 0);
    ASSERT_EQ(r.documenti.size(), 1u);
    const QString vuota = QString(13, ' ') + "|";
    const std::vector<QStringList> attese = {
        {vuota, "A1           |", "A2           |", "A1           |"},
        {"A1           |", "A2           |", "", "", vuota},
    };
    EXPECT_EQ(r.documenti[0].pagine, attese);
}
