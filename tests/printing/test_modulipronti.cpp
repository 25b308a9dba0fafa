/*
 * Checks the ready print layouts: their own measures, the records an installation writes, the
 * pages they print, and how layouts of earlier editions are replaced. The printing functions work
 * on shared globals, so a test sets the document, the kind of print or the currency first and
 * prints afterwards. An installation fills two archives, the layouts under their names and the
 * choice that gives a slot its layout name, and a print goes through the choice to the layout.
 * Printed lines are compared whole, so a field one column out of place fails.
 */
#include <gtest/gtest.h>

#include "archivistampa.h"
#include "platform/print/raccolta.h"
#include "printing/modulipronti.h"
#include "printing/moduli.h"
#include "printing/stampamodulo.h"
#include "printing/valoristampa.h"
#include "support/risponditore.h"

namespace {

// Adds an installation, a VAT code with a customer, and a sample invoice to the print fixture. The
// tests call the installation themselves, because one of them must have its own records in the
// archives before it runs.
class ModuliPronti : public ModuliStampa {
protected:
    // The two results are joined with a bitwise or, so 0 comes back only when both writes returned
    // 0. A failed open is reported without stopping, since ASSERT cannot be used in a function
    // that returns a value.
    qint16 installa() {
        qint32 m = 0, s = 0;
        EXPECT_EQ(VmxOpen(nomearchivio("modulo"), 0, 3, m, VmxPassword), 0);
        EXPECT_EQ(VmxOpen(nomearchivio("ssmod"), 0, 3, s, VmxPassword), 0);
        const qint16 stato = scrivimodulipronti(m) | scrivisceltapronta(s);
        VmxClose(m);
        VmxClose(s);
        return stato;
    }
    // The one page of document `id` printed as an invoice.
    static QStringList paginafattura(const QString& id) {
        // The print takes the document and the kind of print from these globals, so both are set
        // before the call. They keep their values afterwards.
        iddocumento = id;
        codicestampa = "fv";
        // The collector must be there before the print runs, as the printed pages are read from
        // it.
        Raccolta r;
        stampamodulo();
        EXPECT_EQ(r.documenti.size(), 1u);
        // EXPECT does not stop the function, so a wrong count leaves here with an empty page.
        // Without this line a print that produced nothing would have documenti[0] read from an
        // empty container.
        if (r.documenti.size() != 1) return {};
        EXPECT_EQ(r.documenti[0].pagine.size(), 1u);
        return r.documenti[0].pagine.at(0);
    }
    // Invoice 7 of 05/03/2003 to the customer "00001", with no line yet.
    static recdocumento fattura7() {
        recdocumento d;
        d.intestatario = "00001";
        // The number is kept as the year and five digits, the date as year, month and day. The
        // heading prints them as 7 and 05/03/2003.
        d.numero[6] = "2003/00007";
        d.data[6] = "20030305";
        return d;
    }
    // The VAT code `codice` at `aliquota` % and the customer "00001".
    void ivaecliente(const QString& codice, double aliquota) {
        reccodiceiva iva;
        iva.codice = codice;
        iva.aliquota = aliquota;
        iva.descrizione = "Iva " + codice + "%";
        // A failed ASSERT leaves this helper only: the customer is then not written, but the
        // calling test goes on.
        ASSERT_EQ(VmxPut(hciva, "0", iva, 0), 0);
        recconto cliente;
        cliente.descrizione = "Rossi Mario";
        scrivi("pc", "00001", cliente);
    }
};

}  // namespace

TEST_F(ModuliPronti, EveryLayoutIsWithinBoundsAndItsFieldsKeepTheirColumns) {
    const auto moduli = modulipronti();
    ASSERT_EQ(moduli.size(), 11u);
    // The fields are filled from an empty document, so nothing left in the global by an earlier
    // test can affect the lines.
    bufxxr = recdocumento{};
    for (const ModuloPronto& p : moduli) {
        const recmodulo& m = p.modulo;
        EXPECT_TRUE(modulovalido(m)) << p.nome.toStdString();
        EXPECT_LE(p.nome.size(), 40);
        // Header, body and footer fit the 60 lines of a page.
        EXPECT_EQ(m.righetesta + m.righecentrali + m.righecoda, 60) << p.nome.toStdString();
        bufmodulor = m;
        // The body line and the rows in use. Header and footer rows are counted from 1, and rows
        // past the two counts are not looked at.
        QStringList righe{m.rigacentrale};
        for (int k = 1; k <= m.righetesta; ++k) righe << m.testa[k];
        for (int k = 1; k <= m.righecoda; ++k) righe << m.coda[k];
        for (const QString& t : righe) {
            EXPECT_LE(t.size(), m.colonne) << p.nome.toStdString() << ": " << t.toStdString();
            EXPECT_FALSE(t.isEmpty());
            // Every field is a known code followed by blanks to its width.
            componiriga(t);
            // Composing must keep the length: "[045]" with 8 blanks holds 13 columns in the layout
            // and 13 in print. With too few blanks after a code, whatever follows it on the line
            // would move.
            EXPECT_EQ(rigastampa.size(), t.size()) << p.nome.toStdString() << ": " << t.toStdString();
        }
    }
}

TEST_F(ModuliPronti, TheChoiceNamesAReadyLayoutInEveryListedSlot) {
    const recsceltamodulo s = sceltapronta();
    QStringList nomi;
    for (const ModuloPronto& p : modulipronti()) nomi << p.nome;
    // Slots 0 to 12 without 2 and 4 are eleven, and those must name a ready layout. Slots 2, 4 and
    // 13 to 25 must be empty. The name has to match exactly, because a layout is looked up by it.
    for (int slot = 0; slot < 26; ++slot) {
        const bool elencato = slot <= 12 && slot != 2 && slot != 4;
        if (elencato)
            EXPECT_TRUE(nomi.contains(s.nomemodulo[slot])) << slot;
        else
            EXPECT_EQ(s.nomemodulo[slot], "") << slot;
    }
    EXPECT_EQ(s.nomemodulo[slotmodulo("fa", 0)], "Fattura accompagnatoria");
    EXPECT_EQ(s.nomemodulo[slotmodulo("fv", 0)], "Fattura");
}

TEST_F(ModuliPronti, ANewInstallationPrintsAnInvoiceAtOnce) {
    ASSERT_EQ(installa(), 0);
    recconto cliente;
    cliente.descrizione = "Rossi Mario";
    scrivi("pc", "00001", cliente);
    recarticolo a;
    scrivi("ma", "VITE", a);
    recdocumento d = fattura7();
    d.codice[1] = "VITE";
    d.descrizione[1] = "Viti da legno";
    d.quantita[1] = 100;
    d.prezzo[1] = 0.05;
    d.importo[1] = 5;
    d.totalemerce = 5;
    scrivi("xx", "00000001", d);
    iddocumento = "00000001";
    codicestampa = "fv";
    Raccolta r;
    stampamodulo();
    ASSERT_EQ(r.documenti.size(), 1u);
    const QStringList pagina = r.documenti[0].pagine.at(0);
    EXPECT_EQ(pagina.size(), 60);
    // The name starts at column 41 in a field of 30. QStringList::contains compares whole
    // elements, so the blanks on both sides are checked too.
    EXPECT_TRUE(pagina.contains(QString(40, ' ') + QString("Rossi Mario").leftJustified(30)));
    EXPECT_TRUE(pagina.contains(QString("FATTURA N. 7     del 05/03/2003").leftJustified(66) + "Pag.  1   "));
    // The expected line is 97 columns wide: 14 for the code and its blank, 31 for the description,
    // 10 for the quantity, 13 for a blank and the price, 11 for the empty discounts between two
    // blanks, 12 for the amount, and 6 for a blank and the empty VAT code.
    EXPECT_TRUE(pagina.contains(QString("VITE").leftJustified(14) + QString("Viti da legno").leftJustified(31) + "    100,00" +
                                QString("0,05").rightJustified(13) + QString(11, ' ') +
                                QString("5,00").rightJustified(12) + QString(6, ' ')));
}

// The ready layouts print the amounts in the currency of the company when
// the document is printed: the same layouts, written once, serve both.
TEST_F(ModuliPronti, AnInvoicePrintsTheCompanysCurrency) {
    ASSERT_EQ(installa(), 0);
    ivaecliente("20", 20);
    scrivi("ma", "VITE", recarticolo{});
    recdocumento d = fattura7();
    // The three amounts 150001, 150002 and 150003 add up to the 450006 stored below as goods total
    // and taxable amount. With the stored tax of 90001 the printed total must be 540007. The
    // prices differ so that each line can be told from the others.
    for (int k = 1; k <= 3; ++k) {
        d.codice[k] = "VITE";
        d.descrizione[k] = "Viti da legno";
        d.quantita[k] = 1;
        d.prezzo[k] = d.importo[k] = 150000 + k;
        d.codiceiva[k] = "20";
    }
    d.totalemerce = 450006;
    d.ivacodice[0] = "20";
    d.ivaaliquota[0] = 20;
    d.ivaimponibile[0] = 450006;
    d.ivaimposta[0] = 90001;
    scrivi("xx", "00000001", d);
    struct Caso { qint16 euro; const char* decimali; const char* imponibile; const char* imposta; const char* totale;
                  const char* valuta; };
    const Caso casi[] = {
        {0, "", "450.006", "90.001", "540.007", "LIRE "},
        {1, ",00", "450.006,00", "90.001,00", "540.007,00", "EUR  "},
    };
    for (const Caso& c : casi) {
        // The euro case comes last, so the global is left at 1 for the tests that follow.
        euro = c.euro;
        const QStringList pagina = paginafattura("00000001");
        for (int k = 1; k <= 3; ++k) {
            // The price with the price decimals in both currencies, as the
            // document window shows it; the amount in the company's currency.
            const QString prezzo = QString::number(150000 + k) + ",00";
            const QString importo = QString::number(150000 + k) + c.decimali;
            EXPECT_TRUE(pagina.contains(QString("VITE").leftJustified(14) + QString("Viti da legno").leftJustified(31) +
                                        "      1,00 " + prezzo.rightJustified(12) + QString(11, ' ') +
                                        importo.rightJustified(12) + " 20   "))
                << c.euro << " " << prezzo.toStdString();
        }
        EXPECT_TRUE(pagina.contains(QString("Cod.  Aliq. Descrizione").leftJustified(28) +
                                    QString("Imponibile").rightJustified(18) + QString("Imposta").rightJustified(19)));
        EXPECT_TRUE(pagina.contains("20       20 " + QString("Iva 20%").leftJustified(15) + ' ' +
                                    QString(c.imponibile).rightJustified(18) + ' ' +
                                    QString(c.imposta).rightJustified(18)));
        EXPECT_TRUE(pagina.contains("Totale merce      " + QString(c.imponibile).rightJustified(18) +
                                    "  Sconto cassa % " + QString(24, ' ')));
        EXPECT_TRUE(pagina.contains("Totale imponibile " + QString(c.imponibile).rightJustified(18) +
                                    "  Totale IVA       " + QString(c.imposta).rightJustified(18)));
        EXPECT_TRUE(pagina.contains(QString(42, ' ') + "TOTALE " + c.valuta + ' ' +
                                    QString(c.totale).rightJustified(18)));
        for (const QString& riga : pagina) {
            // An asterisk is the mark of a figure too wide for its field.
            EXPECT_FALSE(riga.contains('*')) << riga.toStdString();
            if (c.euro == 0) {
                EXPECT_FALSE(riga.contains("EUR")) << riga.toStdString();
            }
        }
    }
}

TEST_F(ModuliPronti, LayoutsAndChoiceAlreadyThereAreLeftAsTheyAre) {
    recmodulo mio;
    // Ten columns tell this record from the ready "Fattura", which has 97: an installation that
    // wrote over it would show at once.
    mio.colonne = 10;
    scrivi("modulo", "Fattura", mio);
    recsceltamodulo scelta;
    scelta.nomemodulo[7] = "MIO";
    scriviscelta(scelta);
    ASSERT_EQ(installa(), 0);
    EXPECT_TRUE(leggimodulo("Fattura"));
    EXPECT_EQ(bufmodulor.colonne, 10);
    // The layout already there counts among the eleven, so the installation added the other ten
    // around it.
    EXPECT_EQ(elencomoduli().size(), 11);
    const auto letti = tutti<recsceltamodulo>("ssmod");
    // Still one record: the installation neither replaced the choice nor put a second one beside
    // it.
    ASSERT_EQ(letti.size(), 1u);
    EXPECT_EQ(letti[0].record.nomemodulo, scelta.nomemodulo);
}

// An installation of an earlier edition holds its ready layouts as that
// edition wrote them: those still so are brought up to date, every other
// layout is the user's and stays as it is, a deleted one stays deleted.
TEST_F(ModuliPronti, TheEarlierEditionsLayoutsStillAsWrittenAreBroughtUpToDate) {
    const auto attuali = modulipronti();
    // Finds a layout by its name. A missing name is reported as a failure and the test goes on
    // with an empty record.
    const auto pronto = [](const std::vector<ModuloPronto>& v, const QString& nome) {
        for (const ModuloPronto& m : v)
            if (m.nome == nome) return m.modulo;
        ADD_FAILURE() << nome.toStdString();
        return recmodulo{};
    };
    // The invoice line of each edition, as its installations hold it.
    const auto rigafattura = [](const char* codice, int larghezzacodice, const char* quantita, int larghezzaquantita,
                                const char* sconti, int larghezzasconti) {
        // Seven fields with six blanks between them give the width of the layout. The first
        // edition has 7+30+7+12+6+12+5 and 6 blanks, 85 in all. A code of 13 makes the second 91,
        // and a quantity of 10 with discounts of 9 makes the current one 97.
        return riferimento(codice, larghezzacodice) + ' ' + riferimento("048", 30) + ' ' +
               riferimento(quantita, larghezzaquantita) + ' ' + riferimento("196", 12) + ' ' +
               riferimento(sconti, larghezzasconti) + ' ' + riferimento("197", 12) + ' ' + riferimento("076", 5);
    };
    EXPECT_EQ(pronto(modulipronti(EdizioneModuli::prima), "Fattura").rigacentrale,
              rigafattura("046", 7, "060", 7, "068", 6));
    EXPECT_EQ(pronto(modulipronti(EdizioneModuli::prima), "Fattura").colonne, 85);
    EXPECT_EQ(pronto(modulipronti(EdizioneModuli::seconda), "Fattura").rigacentrale,
              rigafattura("045", 13, "060", 7, "068", 6));
    EXPECT_EQ(pronto(modulipronti(EdizioneModuli::seconda), "Fattura").colonne, 91);
    EXPECT_EQ(pronto(attuali, "Fattura").rigacentrale, rigafattura("045", 13, "213", 10, "069", 9));
    EXPECT_EQ(pronto(attuali, "Fattura").colonne, 97);
    for (EdizioneModuli e : {EdizioneModuli::prima, EdizioneModuli::seconda})
        EXPECT_EQ(pronto(modulipronti(e), "Bolla di vendita").rigacentrale,
                  riferimento("045", 13) + ' ' + riferimento("048", 30) + ' ' + riferimento("056", 5) + ' ' +
                      riferimento("060", 7));
    EXPECT_EQ(pronto(attuali, "Bolla di vendita").rigacentrale,
              riferimento("045", 13) + ' ' + riferimento("048", 30) + ' ' + riferimento("056", 5) + ' ' +
                  riferimento("213", 10));

    for (EdizioneModuli e : {EdizioneModuli::prima, EdizioneModuli::seconda}) {
        SCOPED_TRACE(int(e));
        const auto precedenti = modulipronti(e);
        ASSERT_EQ(precedenti.size(), attuali.size());
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("modulo"), 0, 3, h, VmxPassword), 0);
        // Each round must start without the ready layouts of the round before. The result of the
        // delete is not checked, because a name may be absent, as "Nota di credito" is in the
        // second round.
        for (const ModuloPronto& m : attuali) VmxDelete(h, m.nome);
        VmxClose(h);
        for (const ModuloPronto& m : precedenti)
            if (m.nome != "Nota di credito") scrivi("modulo", m.nome, m.modulo);
        // The user's own changes to a ready layout, and a layout of their own.
        recmodulo offerta = pronto(precedenti, "Offerta");
        offerta.testa[1] = "[001] - la mia ditta";
        scrivi("modulo", "Offerta", offerta);
        // The content is exactly that of an earlier ready "Fattura", but under another name: equal
        // content alone must not get a layout updated.
        recmodulo mio = pronto(precedenti, "Fattura");
        scrivi("modulo", "MIA FATTURA", mio);

        ASSERT_EQ(VmxOpen(nomearchivio("modulo"), 0, 3, h, VmxPassword), 0);
        QStringList aggiornati;
        EXPECT_EQ(aggiornamodulipronti(h, aggiornati), 0);
        // Nine of the eleven names: "Offerta" was changed by the user and "Nota di credito" is not
        // in the archive.
        EXPECT_EQ(aggiornati, (QStringList{"Conferma d'ordine", "Bolla di vendita", "Bolla di reso", "Scarico interno",
                                           "Fattura", "Fattura accompagnatoria", "Ordine a fornitore",
                                           "Bolla di carico", "Ricevuta fiscale"}));
        // A second run must find nothing to do, since a layout already brought up to date no
        // longer equals one of an earlier edition.
        QStringList ancora;
        EXPECT_EQ(aggiornamodulipronti(h, ancora), 0);
        EXPECT_TRUE(ancora.isEmpty());
        VmxClose(h);

        for (const ModuloPronto& m : attuali) {
            SCOPED_TRACE(m.nome.toStdString());
            if (m.nome == "Nota di credito") {
                EXPECT_FALSE(leggimodulo(m.nome));
                continue;
            }
            ASSERT_TRUE(leggimodulo(m.nome));
            const recmodulo atteso = m.nome == "Offerta" ? offerta : m.modulo;
            // Comparing the encoded bytes covers the whole record, including rows that are not
            // printed.
            EXPECT_EQ(codifica(bufmodulor).dati, codifica(atteso).dati);
        }
        ASSERT_TRUE(leggimodulo("MIA FATTURA"));
        EXPECT_EQ(codifica(bufmodulor).dati, codifica(mio).dati);
        // Nine updated layouts, the changed "Offerta" and "MIA FATTURA".
        EXPECT_EQ(elencomoduli().size(), 11);
    }
}

namespace {

// The line of a ready layout as printed: code, description, then the
// figures; `prezzo` empty for a layout without prices, which prints the unit
// of measure before the quantity.
QString rigastampata(const QString& codice, const QString& descrizione, const QString& quantita,
                     const QString& prezzo = {}, const QString& sconti = {}, const QString& importo = {}) {
    // The widths repeat those of the body lines with the blank after each field: 13+1 for the code
    // and 30+1 for the description. A line with prices comes to 97 columns, one without to 61. The
    // unit "KG" and the VAT code "22" are fixed here, so the records printed must carry them.
    const QString inizio = codice.leftJustified(14) + descrizione.leftJustified(31);
    if (prezzo.isEmpty()) return inizio + QString("KG").leftJustified(6) + quantita.rightJustified(10);
    return inizio + quantita.rightJustified(10) + ' ' + prezzo.rightJustified(12) + ' ' + sconti.leftJustified(9) +
           ' ' + importo.rightJustified(12) + ' ' + QString("22").leftJustified(5);
}

}  // namespace

// Every ready layout prints whole the largest figures a shop types: a
// quantity of 9.999.999,99, a unit price of 9.999.999,99 (12.345,12345 at
// five decimals, 999.999.999 lire), a line amount of 999.999.999,99, and the
// three line percentages; past those the field's overflow mark stays.
TEST_F(ModuliPronti, EveryReadyLayoutPrintsTheLargestFiguresWhole) {
    ASSERT_EQ(installa(), 0);
    ivaecliente("22", 22);
    recarticolo a;
    a.unitamisura = "KG";
    scrivi("ma", "A1", a);
    scrivi("ma", "A2", a);

    struct Caso {
        qint16 euro, decimali;
        double prezzo, importo, importo2;
        const char *prezzostampato, *importostampato, *prezzo2, *importo2stampato, *totale;
    };
    const Caso casi[] = {
        {1, 2, 9999999.99, 999999999.99, 7681701.06, "9999999,99", "999999999,99", "1234,56", "7681701,06",
         "1.007.681.701,05"},
        {1, 5, 12345.12345, 999999999.99, 7681701.06, "12345,12345", "999999999,99", "1234,56000", "7681701,06",
         "1.007.681.701,05"},
        {0, 2, 999999999, 999999999, 7681701, "999999999,00", "999999999", "1234,56", "7681701", "1.007.681.700"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.euro) + " " + std::to_string(c.decimali));
        euro = c.euro;
        bufparamr.decimaliprezzo = c.decimali;
        recdocumento d = fattura7();
        d.codice[1] = "A1";
        d.descrizione[1] = "Viti da legno";
        d.quantita[1] = 9999999.99;
        d.prezzo[1] = c.prezzo;
        d.importo[1] = c.importo;
        d.codiceiva[1] = "22";
        d.codice[2] = "A2";
        d.descrizione[2] = "Chiodi";
        d.quantita[2] = 12345.67;
        d.prezzo[2] = 1234.56;
        d.sconto1[2] = -10;
        d.sconto2[2] = -20;
        d.sconto3[2] = -30;
        d.importo[2] = c.importo2;
        d.codiceiva[2] = "22";
        d.totalemerce = d.ivaimponibile[0] = c.importo + c.importo2;
        d.ivacodice[0] = "22";
        d.ivaaliquota[0] = 22;
        scrivi("xx", "00000001", d);
        for (const ModuloPronto& m : modulipronti()) {
            SCOPED_TRACE(m.nome.toStdString());
            // Field [196] is the unit price; layouts without it print no discounts, amounts or
            // totals that could be checked here.
            const bool prezzi = m.modulo.rigacentrale.contains("[196]");
            recsceltamodulo scelta;
            // The name goes into all the slots, so that printing the document as "fv" uses the
            // layout under test, whatever slot it normally belongs to.
            scelta.nomemodulo.fill(m.nome);
            scriviscelta(scelta);
            const QStringList pagina = paginafattura("00000001");
            EXPECT_EQ(pagina.size(), 60);
            for (const QString& riga : pagina) {
                EXPECT_FALSE(riga.contains('*')) << riga.toStdString();
                EXPECT_LE(riga.size(), m.modulo.colonne) << riga.toStdString();
            }
            if (prezzi) {
                EXPECT_TRUE(pagina.contains(rigastampata("A1", "Viti da legno", "9999999,99", c.prezzostampato, "",
                                                         c.importostampato)));
                EXPECT_TRUE(pagina.contains(
                    rigastampata("A2", "Chiodi", "12345,67", c.prezzo2, "-10-20-30", c.importo2stampato)));
                EXPECT_TRUE(pagina.contains("Totale merce      " + QString(c.totale).rightJustified(18) +
                                            "  Sconto cassa % " + QString(24, ' ')));
            } else {
                EXPECT_TRUE(pagina.contains(rigastampata("A1", "Viti da legno", "9999999,99")));
                EXPECT_TRUE(pagina.contains(rigastampata("A2", "Chiodi", "12345,67")));
            }

            // Past the largest, the overflow mark.
            recdocumento oltre = d;
            // 10000000,00 needs eleven characters where the quantity has ten, so ten asterisks are
            // expected. In euros 1000000000,00 needs thirteen against the twelve of the amount. In
            // lire the same amount has no decimals and would fit, so the largest amount is kept
            // there and must still print whole.
            oltre.quantita[1] = 10000000;
            oltre.importo[1] = c.euro ? 1000000000 : c.importo;
            // A key of its own leaves document "00000001" as it is for the next layout.
            scrivi("xx", "00000002", oltre);
            const QStringList segnata = paginafattura("00000002");
            if (prezzi)
                EXPECT_TRUE(segnata.contains(rigastampata("A1", "Viti da legno", QString(10, '*'), c.prezzostampato,
                                                          "", c.euro ? QString(12, '*') : c.importostampato)));
            else
                EXPECT_TRUE(segnata.contains(rigastampata("A1", "Viti da legno", QString(10, '*'))));
        }
    }
    // Both globals outlive the test, and the last case leaves them in lire, so they are set back
    // to euros and two price decimals.
    euro = 1;
    bufparamr.decimaliprezzo = 2;
}
