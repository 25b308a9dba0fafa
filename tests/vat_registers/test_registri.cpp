// The sales, purchases and receipts registers line by line, in lire and euro.

#include "platform/isam/guasti.h"
#include "registriprova.h"
#include "vat_registers/registri.h"
#include "vat_settlement/liquidazione.h"

namespace {

// Compares the sales, purchases and receipts registers with their expected text, page by page and
// line by line. Small builders make the rows, a fixture writes them to the archive, and the
// register function reads them back for the month, currency and first number given in
// `OpzioniRegistro`. Expected pages join a heading from the `testa` functions to literal lines, so
// a change of column width shows up in many tests at once. Message boxes have to be queued before
// the run that raises them, and `righepagina`, shared through the fixture, sets where the sales
// pages break. A later test holds the totals against the VAT settlement.
const QString lunga(97, QChar(0x00AF));
const QString corta(50, QChar(0x00AF));
// Dashes part the entries from one another, while the rules made of U+00AF frame the heading and
// the totals.
const QString trattini(97, '-');
QString sp(int n) { return QString(n, ' '); }

// The one date serves as both document and registration date. The month is passed apart from it,
// so the caller has to keep the two in agreement. The rate is text with a leading blank, as in "
// 20", and not a number.
recivavendite vendita(const char* mese, const char* numero, const char* data, const char* cliente, double imponibile,
                      const char* codice, const char* aliquota, double imposta, double altri = 0,
                      const char* descrizione = "") {
    recivavendite r;
    r.mese = mese;
    r.numerodocumento = numero;
    r.datadocumento = data;
    r.datareg = data;
    r.intestatario = cliente;
    r.imponibile = imponibile;
    r.codiceiva = codice;
    r.aliquota = aliquota;
    r.imposta = imposta;
    r.altriimporti = altri;
    r.descrizione = descrizione;
    const QString d(data);
    // The key is year, month, day and then the number, so that text order is date order:
    // "03/03/2003" with "00010" gives "2003030300010", 13 characters.
    r.chiavedata = d.mid(6, 4) + d.mid(3, 2) + d.left(2) + numero;
    return r;
}

// The receipts totals have a third amount column, the gross, so their rule is 65 long instead of
// 50.
const QString corta65(65, QChar(0x00AF));

// The heading of the sales (or purchases) register: seven lines, then the
// two column headings.
QStringList testa7(const char* titolo, const char* mese, bool azienda = true) {
    // Rule, title, four company lines and rule make seven lines. Tests that pick lines by index
    // count on this number.
    QStringList t{lunga, sp(23) + titolo + "   Mese: " + mese + "  Anno: 2003"};
    // Without the company the four lines stay, but empty, so the entries begin at the same index
    // either way.
    if (azienda)
        t << "Ditta Prova Srl" << "Via Roma 1" << "Milano" << "P.IVA 01234567890";
    else
        t << QString() << QString() << QString() << QString();
    return t << lunga;
}
QStringList testavendite(const char* mese, bool azienda = true) {
    // Two column headings bring the sales heading to nine lines, which is why the first entry line
    // has index 9 in the tests.
    return testa7("REGISTRO IVA VENDITE ", mese, azienda) +
           QStringList{"N.    Data reg.   Fatt. Data" + sp(61) + "Importi  ",
                       "      Ragione sociale/Descrizione   Imponibile Aliq.  Imposta    Totale Note" + sp(12) +
                           "fuori iva"};
}
QStringList testaacquisti(const char* mese) {
    return testa7("REGISTRO IVA ACQUISTI ", mese) +
           QStringList{"N.    Data Reg.   N.Prot. Data doc.   N.doc.                                              Importi ",
                       "Ragione sociale/Descrizione         Imponibile Aliq.  Imposta     Totale Note           fuori iva"};
}
// One column heading instead of two gives the receipts eight heading lines, so their first entry
// has index 8.
QStringList testacorrispettivi(const char* mese, bool azienda = true) {
    QStringList t = testa7("", mese, azienda);
    // The receipts title starts at column 17 and not at 23, so the line built by `testa7` is
    // replaced whole.
    t[1] = sp(17) + "REGISTRO IVA CORRISPETTIVI   Mese: " + mese + "  Anno: 2003";
    return t << "Data   Descrizione                  Imponibile Aliq. Imposta    Totale  Note            Fuori Iva";
}

// Sales rows that each set up a case of the March register, with one row in February and one in
// April that must stay out of it.
class Vendite : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        // Document 00010 has three rates and must print as one entry. 00011 has a second row with
        // only an amount outside VAT, and the next row has no number at all. Further on come a
        // code in lower case, customer 00099, who prints without a name, the code "ZZ", which the
        // table does not hold, a number written "12" without zeros, numbers that go backwards, and
        // a negative row that has to lower its rate's totals.
        righe<recivavendite>(
            "iv", {vendita("02", "00009", "28/02/2003", "00051", 999, "A1", " 20", 199.8),
                   vendita("03", "00010", "03/03/2003", "00051", 1000, "A1", " 20", 200),
                   vendita("03", "00010", "03/03/2003", "00051", 500, "B", " 10", 50),
                   vendita("03", "00010", "03/03/2003", "00051", 300, "E", " 0", 0),
                   vendita("03", "00011", "04/03/2003", "00052", 100, "A1", " 20", 20),
                   vendita("03", "00011", "04/03/2003", "00052", 0, "", "", 0, 50),
                   vendita("03", "", "05/03/2003", "", 0, "", "", 0, 70, "Rimborso spese"),
                   vendita("03", "00012", "06/03/2003", "00052", 200, "A1", " 20", 40),
                   vendita("03", "00015", "07/03/2003", "00099", 10, "a1", " 20", 2),
                   vendita("03", "00013", "08/03/2003", "00051", 20, "ZZ", " 7", 1.4),
                   vendita("03", "12", "09/03/2003", "00051", 30, "Q", " 4.5", 1.35),
                   vendita("03", "00012", "10/03/2003", "00051", 40, "B", " 10", 4),
                   vendita("03", "00013", "11/03/2003", "00051", -100, "A1", " 20", -20),
                   vendita("04", "00020", "01/04/2003", "00051", 5, "A1", " 20", 1)});
    }
    // Queues the boxes of one March run in the order they appear, so it is called before each run.
    // The row without a number causes no gap: 11 is followed by 12.
    void attesi() {
        const QString titolo = "Vesko";
        risposte.atteso(ui::informazione, titolo, "Salto fattura dal numero: 12- 15");
        // The box for "ZZ" comes before the gap from 15 to 13 although both belong to the same
        // row: its code is looked up before its number is compared.
        risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                        rapporto(1, "lettura dati", "codici iva", 803));
        // Going back counts as a gap, and so does a repeated number: after 12 the register expects
        // 13, so a second 12 is reported. The last row, 13 after 12, raises nothing.
        for (const char* t : {"Salto fattura dal numero: 15- 13", "Salto fattura dal numero: 13- 12",
                              "Salto fattura dal numero: 12- 12"})
            risposte.atteso(ui::informazione, titolo, t);
    }
};

}  // namespace


namespace {

// Here the month is taken from the date, characters 3 and 4 of "05/03/2003" giving "03", and the
// key ends with the protocol number, not with the supplier's document number.
recivaacquisti acquisto(const char* protocollo, const char* data, const char* fornitore, const char* documento,
                        double imponibile, const char* codice, const char* aliquota, double imposta, double altri = 0,
                        const char* descrizione = "") {
    recivaacquisti r;
    r.mese = QString(data).mid(3, 2);
    r.protocollo = protocollo;
    r.numerodocumento = documento;
    // A row without a protocol has no supplier document behind it, so its document date stays
    // empty and that column prints blank.
    r.datadocumento = *protocollo ? data : "";
    r.datareg = data;
    r.intestatario = fornitore;
    r.imponibile = imponibile;
    r.codiceiva = codice;
    r.aliquota = aliquota;
    r.imposta = imposta;
    r.altriimporti = altri;
    r.descrizione = descrizione;
    const QString d(data);
    r.chiavedata = d.mid(6, 4) + d.mid(3, 2) + d.left(2) + protocollo;
    return r;
}

// Unlike the other two builders this one takes the date as year, month and day without separators,
// "20030305", and the register prints it as 05/03.
recivacorrispettivi corrispettivo(const char* data, const char* descrizione, double imponibile, const char* codice,
                                  const char* aliquota, double imposta, double altri = 0) {
    recivacorrispettivi r;
    // In that form the month starts at position 4; the position 3 used for the other registers
    // would give "30" here.
    r.mese = QString(data).mid(4, 2);
    r.datareg = data;
    r.descrizione = descrizione;
    r.imponibile = imponibile;
    r.codiceiva = codice;
    r.aliquota = aliquota;
    r.imposta = imposta;
    r.altriimporti = altri;
    return r;
}

// Purchase rows for the three groups the register totals apart: ordinary rates, "N" for VAT that
// cannot be deducted and "E" for exempt. The February row must stay out, and 00015 has VAT without
// a taxable amount.
class Acquisti : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        righe<recivaacquisti>(
            "ia", {acquisto("00011", "28/02/2003", "00052", "000001", 5, "A1", " 20", 1),
                   acquisto("00012", "03/03/2003", "00052", "000207", 1000, "A1", " 20", 200),
                   acquisto("00012", "03/03/2003", "00052", "000207", 100, "N", " 20", 20),
                   acquisto("00013", "04/03/2003", "00052", "000015", 300, "E", " 0", 0),
                   acquisto("00015", "05/03/2003", "00099", "000016", 0, "B", " 10", 30),
                   acquisto("00014", "06/03/2003", "00052", "17", 50, "a1", " 20", 10),
                   acquisto("", "07/03/2003", "", "", 0, "", "", 0, 80, "Bolli")});
    }
    // The protocol goes 12, 13, 15, 14: one box for the skip and one for the step back. The last
    // row has no protocol and is not compared.
    void attesi() {
        risposte.atteso(ui::informazione, "Vesko", "Salto protocollo dal numero: 13- 15");
        risposte.atteso(ui::informazione, "Vesko", "Salto protocollo dal numero: 15- 14");
    }
};

// Receipts have no numbers, so no gap boxes are queued for them. The code "e" in lower case has to
// find the exempt entry, and the February row has to stay out.
class Corrispettivi : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        righe<recivacorrispettivi>("ic", {corrispettivo("20030228", "Corrispettivo", 9, "A1", " 20", 1.8),
                                          corrispettivo("20030305", "Corrispettivo", 1000, "A1", " 20", 200),
                                          corrispettivo("20030305", "Corrispettivo", 100, "Q", " 4.5", 4.5),
                                          corrispettivo("20030306", "Bolli", 0, "", "", 0, 60),
                                          corrispettivo("20030307", "Corrispettivo", 50, "e", " 0", 0)});
    }
};

}  // namespace



TEST_F(Vendite, MeseInLireEInEuro) {
    attesi();
    OpzioniRegistro o;
    o.mese = 3;
    // A first number other than 1 shows that the entries are counted from the option and not from
    // the start of the month.
    o.primo = 5;
    const Registro lire = registrovendite(o);
    risposte.verifica();
    ASSERT_EQ(lire.pagine.size(), 1u);
    // Amounts in lire are rounded only when printed, and the totals add the unrounded values. The
    // VAT lines show 242, 54, 1 and 1, which make 298, but the total is 299 because 242 + 54 +
    // 1.35 + 1.40 is 298.75. The sum marked "Totale:" is that of the amounts outside VAT, 50 + 70.
    // The two rules before 00008 are the one that closes an outside-VAT row and the one that opens
    // a row without a number.
    EXPECT_EQ(lire.pagine[0], (testavendite("Marzo") + QStringList{
        trattini,
        "00005 03/03/2003     10 03/03/2003",
        "      Rossi Mario                         1000   20       200      1200 Iva 20%                  ",
        "                                           500   10        50       550 Iva 10%                  ",
        "                                           300                      300 Art. 10                  ",
        trattini,
        "00006 04/03/2003     11 04/03/2003",
        "      Bianchi Srl                          100   20        20       120 Iva 20%                  ",
        "00007 04/03/2003     11 04/03/2003",
        "      Bianchi Srl                                                                              50",
        trattini,
        trattini,
        "00008 05/03/2003        05/03/2003",
        "      Rimborso spese                                                                           70",
        trattini,
        "00009 06/03/2003     12 06/03/2003",
        "      Bianchi Srl                          200   20        40       240 Iva 20%                  ",
        trattini,
        "00010 07/03/2003     15 07/03/2003",
        "                                            10   20         2        12 Iva 20%                  ",
        trattini,
        "00011 08/03/2003     13 08/03/2003",
        "      Rossi Mario                           20    7         1        21                          ",
        trattini,
        "00012 09/03/2003     12 09/03/2003",
        "      Rossi Mario                           30  4.5         1        31 Iva 4,5%                 ",
        trattini,
        "00013 10/03/2003     12 10/03/2003",
        "      Rossi Mario                           40   10         4        44 Iva 10%                  ",
        trattini,
        "00014 11/03/2003     13 11/03/2003",
        "      Rossi Mario                         -100   20       -20      -120 Iva 20%                  ",
        lunga,
        "                                                                                Totale:       120",
        "                                                                                \u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF",
        "T O T A L I",
        "Aliquota             Imponibile       Imposta",
        "Art. 10                     300              ",
        "20                        1.210           242",
        "10                          540            54",
        "4.5                          30             1",
        "7                            20             1",  // "ZZ", which no slot holds, under its stored rate
        corta,
        "                          2.100           299",
        corta}));
    // Twelve March rows make ten entries: the three rates of document 10 share one number, while
    // the outside-VAT row of document 11 takes its own. From 5 that ends at 14.
    EXPECT_EQ(lire.ultimo, 14);
    // A code missing from the table is reported but does not make the register incomplete; its row
    // is still printed and totalled.
    EXPECT_TRUE(lire.completo);
    // The gaps are also returned in the result, in the order of the boxes and without the archive
    // error that appeared among them.
    EXPECT_EQ(lire.salti, (QStringList{"Salto fattura dal numero: 12- 15", "Salto fattura dal numero: 15- 13",
                                       "Salto fattura dal numero: 13- 12", "Salto fattura dal numero: 12- 12"}));
    // The second run reads the same rows and raises the same boxes, so they are queued again.
    attesi();
    o.ineuro = true;
    const Registro e = registrovendite(o);
    ASSERT_EQ(e.pagine.size(), 1u);
    // Same lines and numbers, with cents: the VAT total is now 298,75, the value that lire rounded
    // to 299. Entry amounts have no thousands point, as in 1000,00, while the totals do, as in
    // 1.210,00.
    EXPECT_EQ(e.pagine[0], (testavendite("Marzo") + QStringList{
        trattini,
        "00005 03/03/2003     10 03/03/2003",
        "      Rossi Mario                      1000,00   20    200,00   1200,00 Iva 20%                  ",
        "                                        500,00   10     50,00    550,00 Iva 10%                  ",
        "                                        300,00                   300,00 Art. 10                  ",
        trattini,
        "00006 04/03/2003     11 04/03/2003",
        "      Bianchi Srl                       100,00   20     20,00    120,00 Iva 20%                  ",
        "00007 04/03/2003     11 04/03/2003",
        "      Bianchi Srl                                                                           50,00",
        trattini,
        trattini,
        "00008 05/03/2003        05/03/2003",
        "      Rimborso spese                                                                        70,00",
        trattini,
        "00009 06/03/2003     12 06/03/2003",
        "      Bianchi Srl                       200,00   20     40,00    240,00 Iva 20%                  ",
        trattini,
        "00010 07/03/2003     15 07/03/2003",
        "                                         10,00   20      2,00     12,00 Iva 20%                  ",
        trattini,
        "00011 08/03/2003     13 08/03/2003",
        "      Rossi Mario                        20,00    7      1,40     21,40                          ",
        trattini,
        "00012 09/03/2003     12 09/03/2003",
        "      Rossi Mario                        30,00  4.5      1,35     31,35 Iva 4,5%                 ",
        trattini,
        "00013 10/03/2003     12 10/03/2003",
        "      Rossi Mario                        40,00   10      4,00     44,00 Iva 10%                  ",
        trattini,
        "00014 11/03/2003     13 11/03/2003",
        "      Rossi Mario                      -100,00   20    -20,00   -120,00 Iva 20%                  ",
        lunga,
        "                                                                                Totale:    120,00",
        "                                                                                \u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF",
        "T O T A L I",
        "Aliquota             Imponibile       Imposta",
        "Art. 10                  300,00              ",
        "20                     1.210,00        242,00",
        "10                       540,00         54,00",
        "4.5                       30,00          1,35",
        "7                         20,00          1,40",
        corta,
        "                       2.100,00        298,75",
        corta}));
}

TEST_F(Vendite, MeseVuotoSenzaIntestazione) {
    OpzioniRegistro o;
    o.mese = 6;
    // No entry is printed, so the last number returned is the one before the first: 8 gives 7. A
    // following print can then go on from 8.
    o.primo = 8;
    o.intestazione = false;
    // An empty month still prints the whole closing part. The sum outside VAT shows a zero,
    // whereas the line of the rate totals is 45 blanks.
    const QStringList fine{lunga, sp(80) + "Totale:         0", sp(80) + QString(17, QChar(0x00AF)), "T O T A L I",
                           "Aliquota             Imponibile       Imposta", corta, sp(45), corta};
    const Registro lire = registrovendite(o);
    ASSERT_EQ(lire.pagine.size(), 1u);
    EXPECT_EQ(lire.pagine[0], testavendite("Giugno", false) + fine);
    EXPECT_EQ(lire.ultimo, 7);
    o.ineuro = true;
    QStringList fineeuro = fine;
    // In euro only the sum outside VAT changes; the rate totals stay blank in the sales register
    // even with decimals on.
    fineeuro[1] = sp(80) + "Totale:      0,00";
    EXPECT_EQ(registrovendite(o).pagine[0], testavendite("Giugno", false) + fineeuro);
}

TEST_F(Acquisti, MeseInLireEInEuro) {
    attesi();
    OpzioniRegistro o;
    o.mese = 3;
    // `primo` is left at its default, and the entries start from 1.
    const Registro lire = registroacquisti(o);
    risposte.verifica();
    ASSERT_EQ(lire.pagine.size(), 2u);
    // Document 207 has two rows and one number, and the second row is marked as not deductible. In
    // the entry of protocol 15 the taxable amount is zero and prints blank, yet its VAT of 30
    // stands in both the VAT and the total column.
    EXPECT_EQ(lire.pagine[0], (testaacquisti("Marzo") + QStringList{
        trattini,
        "00001 03/03/2003    12    03/03/2003    207",
        "      Bianchi Srl                         1000  20        200      1200 Iva 20%                  ",
        "                                           100  20         20       120 Indetraibile             ",
        trattini,
        "00002 04/03/2003    13    04/03/2003     15",
        "      Bianchi Srl                          300                      300 Art. 10                  ",
        trattini,
        "00003 05/03/2003    15    05/03/2003     16",
        "                                                10         30        30 Iva 10%                  ",
        trattini,
        "00004 06/03/2003    14    06/03/2003     17",
        "      Bianchi Srl                           50  20         10        60 Iva 20%                  ",
        trattini,
        "00005 07/03/2003                           ",
        "      Bolli                                                                                    80",
        trattini,
        lunga,
        "                                                                                Totale:        80",
        "                                                                                \u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF"}));
    // The totals have a page of their own with only the seven-line heading, as the column titles
    // would not fit them. Ordinary VAT is 200 + 10 at 20% and 30 at 10%, 240 in all. The 20 that
    // cannot be deducted stays in its own block and does not enter that sum, and the exempt block
    // has no VAT column.
    EXPECT_EQ(lire.pagine[1], (testa7("REGISTRO IVA ACQUISTI ", "Marzo") + QStringList{
        "  ",
        "IVA NORMALE",
        "Aliquota             Imponibile       Imposta",
        "20                        1.050           210",
        "10                                         30",
        corta,
        "                          1.050           240",
        corta,
        "  ",
        "  ",
        "IVA INDETRAIBILE",
        "Aliquota             Imponibile       Imposta",
        "20                          100            20",
        corta,
        "                            100            20",
        corta,
        "  ",
        "  ",
        "ESENTE - NON SOGGETTO",
        "Articolo           Imponibile  ",
        "Art. 10                   300",
        corta,
        "                          300",
        corta}));
    // Six March rows, two of them on one protocol, make five entries.
    EXPECT_EQ(lire.ultimo, 5);
    attesi();
    o.ineuro = true;
    const Registro e = registroacquisti(o);
    ASSERT_EQ(e.pagine.size(), 2u);
    EXPECT_EQ(e.pagine[0], (testaacquisti("Marzo") + QStringList{
        trattini,
        "00001 03/03/2003    12    03/03/2003    207",
        "      Bianchi Srl                      1000,00  20     200,00   1200,00 Iva 20%                  ",
        "                                        100,00  20      20,00    120,00 Indetraibile             ",
        trattini,
        "00002 04/03/2003    13    04/03/2003     15",
        "      Bianchi Srl                       300,00                   300,00 Art. 10                  ",
        trattini,
        "00003 05/03/2003    15    05/03/2003     16",
        "                                                10      30,00     30,00 Iva 10%                  ",
        trattini,
        "00004 06/03/2003    14    06/03/2003     17",
        "      Bianchi Srl                        50,00  20      10,00     60,00 Iva 20%                  ",
        trattini,
        "00005 07/03/2003                           ",
        "      Bolli                                                                                 80,00",
        trattini,
        lunga,
        "                                                                                Totale:     80,00",
        "                                                                                \u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF"}));
    // The 10% line shows 0,00 as its taxable amount here, where lire leave it blank. The entry
    // line on the first page stays blank in both currencies.
    EXPECT_EQ(e.pagine[1], (testa7("REGISTRO IVA ACQUISTI ", "Marzo") + QStringList{
        "  ",
        "IVA NORMALE",
        "Aliquota             Imponibile       Imposta",
        "20                     1.050,00        210,00",
        "10                         0,00         30,00",
        corta,
        "                       1.050,00        240,00",
        corta,
        "  ",
        "  ",
        "IVA INDETRAIBILE",
        "Aliquota             Imponibile       Imposta",
        "20                       100,00         20,00",
        corta,
        "                         100,00         20,00",
        corta,
        "  ",
        "  ",
        "ESENTE - NON SOGGETTO",
        "Articolo           Imponibile  ",
        "Art. 10                300,00",
        corta,
        "                       300,00",
        corta}));
}

TEST_F(Acquisti, MeseVuotoInEuro) {
    OpzioniRegistro o;
    o.mese = 5;
    o.ineuro = true;
    const Registro e = registroacquisti(o);
    // Two pages even for a month without rows: the totals page is printed regardless.
    ASSERT_EQ(e.pagine.size(), 2u);
    EXPECT_EQ(e.pagine[0], (testaacquisti("Maggio") + QStringList{
        lunga,
        "                                                                                Totale:      0,00",
        "                                                                                \u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF"}));
    // The three blocks treat zero differently: ordinary VAT prints 0,00 twice, while the other two
    // blocks leave their total line blank.
    EXPECT_EQ(e.pagine[1], (testa7("REGISTRO IVA ACQUISTI ", "Maggio") + QStringList{
        "  ",
        "IVA NORMALE",
        "Aliquota             Imponibile       Imposta",
        corta,
        "                           0,00          0,00",
        corta,
        "  ",
        "  ",
        "IVA INDETRAIBILE",
        "Aliquota             Imponibile       Imposta",
        corta,
        "                                             ",
        corta,
        "  ",
        "  ",
        "ESENTE - NON SOGGETTO",
        "Articolo           Imponibile  ",
        corta,
        "                             ",
        corta}));
    // Nothing was numbered, so the result is one less than the default first number 1.
    EXPECT_EQ(e.ultimo, 0);
}

TEST_F(Corrispettivi, MeseInLireEInEuro) {
    OpzioniRegistro o;
    o.mese = 3;
    const Registro lire = registrocorrispettivi(o);
    ASSERT_EQ(lire.pagine.size(), 1u);
    // The amounts here end in a half and must round up: VAT 4.5 prints as 5, the gross 104.5 as
    // 105, and the sums 204.5 and 1354.5 as 205 and 1.355. Rounding halves to the even number
    // would give 4, 104, 204 and 1.354. The 60 outside VAT goes into "Totale:" and not into the
    // rate totals.
    EXPECT_EQ(lire.pagine[0], (testacorrispettivi("Marzo") + QStringList{
        "05/03  Corrispettivo                      1000  20       200      1200  Iva 20%                  ",
        "05/03  Corrispettivo                       100  4.5        5       105  Iva 4,5%                 ",
        "06/03  Bolli                                                                                   60",
        "07/03  Corrispettivo                        50                      50  Art. 10                  ",
        lunga,
        "                                                                                Totale:        60",
        "                                                                                \u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF",
        "T O T A L I",
        "Aliquota             Imponibile       Imposta        Totale",
        "Art. 10                      50                          50",
        "20                        1.000           200         1.200",
        "4.5                         100             5           105",
        corta65,
        "                          1.150           205         1.355",
        corta65}));
    o.ineuro = true;
    const Registro e = registrocorrispettivi(o);
    ASSERT_EQ(e.pagine.size(), 1u);
    // With cents nothing is rounded away, which shows the values behind the lire page: 204,50 and
    // 1.354,50.
    EXPECT_EQ(e.pagine[0], (testacorrispettivi("Marzo") + QStringList{
        "05/03  Corrispettivo                   1000,00  20    200,00   1200,00  Iva 20%                  ",
        "05/03  Corrispettivo                    100,00  4.5     4,50    104,50  Iva 4,5%                 ",
        "06/03  Bolli                                                                                60,00",
        "07/03  Corrispettivo                     50,00                   50,00  Art. 10                  ",
        lunga,
        "                                                                                Totale:     60,00",
        "                                                                                \u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF",
        "T O T A L I",
        "Aliquota             Imponibile       Imposta        Totale",
        "Art. 10                   50,00                       50,00",
        "20                     1.000,00        200,00      1.200,00",
        "4.5                      100,00          4,50        104,50",
        corta65,
        "                       1.150,00        204,50      1.354,50",
        corta65}));
}

TEST_F(Corrispettivi, MeseVuotoSenzaIntestazioneInEuro) {
    OpzioniRegistro o;
    o.mese = 5;
    o.ineuro = true;
    o.intestazione = false;
    const Registro e = registrocorrispettivi(o);
    ASSERT_EQ(e.pagine.size(), 1u);
    // The `.mid(8)` binds to the literal list before the `+`, so it drops that list's eight
    // heading lines and the heading compared is the one from `testacorrispettivi`. Of the three
    // sums only the gross prints its zero, as 0,00; the taxable and VAT columns are blank.
    EXPECT_EQ(e.pagine[0], (testacorrispettivi("Maggio", false) + QStringList{
        lunga,
        "                 REGISTRO IVA CORRISPETTIVI   Mese: Maggio  Anno: 2003",
        QString(),
        QString(),
        QString(),
        QString(),
        lunga,
        "Data   Descrizione                  Imponibile Aliq. Imposta    Totale  Note            Fuori Iva",
        lunga,
        "                                                                                Totale:      0,00",
        "                                                                                \u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF",
        "T O T A L I",
        "Aliquota             Imponibile       Imposta        Totale",
        corta65,
        "                                                       0,00",
        corta65}.mid(8)));
}

// Rows of 3, 1, 4, 2 and 3 counted lines (a new number with its rule, a
// continuation, an outside-VAT row with its two rules, a number after a row
// without one, a new number): after the heading's 9 the count reaches 12,
// 13, 17, 19 and 22.
class SaltiPagina : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        righe<recivavendite>("iv", {vendita("03", "00001", "03/03/2003", "00051", 10, "A1", " 20", 2),
                                    vendita("03", "00001", "03/03/2003", "00051", 20, "B", " 10", 2),
                                    vendita("03", "", "04/03/2003", "", 0, "", "", 0, 70, "Rimborso spese"),
                                    vendita("03", "00002", "05/03/2003", "00052", 30, "A1", " 20", 6),
                                    vendita("03", "00003", "06/03/2003", "00052", 40, "A1", " 20", 8)});
        // A hundred lines hold everything on one page, so the rows can be taken in one piece: skip
        // the nine heading lines, then 3 + 1 + 4 + 2 + 3 = 13. The tests set `righepagina` again
        // before their own runs.
        righepagina = 100;
        corpo = registrovendite(opzioni()).pagine[0].mid(9, 13);
    }
    static OpzioniRegistro opzioni() {
        OpzioniRegistro o;
        o.mese = 3;
        return o;
    }
    QStringList corpo;  // the 13 counted lines of the rows, on one page
};

// The page breaks after the whole row whose lines pass `righepagina`, by 1,
// 2, 3 or 4 lines, and the next page goes on with the next row.
TEST_F(SaltiPagina, DopoLaRigaCheSuperaLePagine) {
    ASSERT_EQ(corpo.size(), 13);
    // Confirms where the dashed rules fall before the cuts rely on it: 0 opens the first row, 4
    // and 7 enclose the row outside VAT, and 10 opens the last one.
    for (int i : {0, 4, 7, 10}) ASSERT_EQ(corpo[i], trattini) << i;
    const struct {
        int righepagina, righe;
    } casi[] = {{12, 4}, {15, 8}, {14, 8}, {13, 8}};
    for (const auto& c : casi) {
        righepagina = c.righepagina;
        const Registro r = registrovendite(opzioni());
        ASSERT_GE(r.pagine.size(), 2u) << c.righepagina;
        // A page that breaks closes with the long rule but without any running total.
        EXPECT_EQ(r.pagine[0], testavendite("Marzo") + corpo.mid(0, c.righe) + QStringList{lunga}) << c.righepagina;
        // The next page repeats the full heading and starts with the first line of the following
        // row, so no line is lost or printed twice at the break.
        EXPECT_EQ(r.pagine[1].mid(0, 10), testavendite("Marzo") + corpo.mid(c.righe, 1)) << c.righepagina;
    }
}

// The totals share the last page while the count (22) stays within
// `righepagina` - 15, and go to a page of their own past it.
TEST_F(SaltiPagina, TotaliSullaPaginaOSuUnaNuova) {
    // 37 - 15 is 22, exactly the count reached, so the totals still fit.
    righepagina = 37;
    Registro r = registrovendite(opzioni());
    ASSERT_EQ(r.pagine.size(), 1u);
    EXPECT_EQ(r.pagine[0].mid(9, 13), corpo);
    // Nine heading lines, 13 of rows and the three lines of the outside-VAT sum put the title of
    // the totals at index 25.
    EXPECT_EQ(r.pagine[0][25], "T O T A L I");
    // One line less makes the limit 21, which the count of 22 passes.
    righepagina = 36;
    r = registrovendite(opzioni());
    ASSERT_EQ(r.pagine.size(), 2u);
    // The sum outside VAT stays with the entries on the first page; what moves is the block of
    // totals by rate.
    EXPECT_EQ(r.pagine[0].size(), 9 + 13 + 3);
    // The new page has the seven-line heading without the column titles, then an empty line before
    // the title.
    EXPECT_EQ(r.pagine[1].mid(0, 9),
              (testa7("REGISTRO IVA VENDITE ", "Marzo") + QStringList{QString(), "T O T A L I"}));
}

TEST_F(RegistriProva, CorrispettiviPagineDaCinquantatreRighe) {
    std::vector<recivacorrispettivi> v;
    // 54 rows is one more than a page takes, so exactly one row is left for the second page.
    for (int i = 0; i < 54; ++i) v.push_back(corrispettivo("20030310", "Corrispettivo", 10, "A1", " 20", 2));
    righe("ic", v);
    OpzioniRegistro o;
    o.mese = 3;
    const Registro r = registrocorrispettivi(o);
    ASSERT_EQ(r.pagine.size(), 2u);
    // Heading, 53 entries of one line each, and the closing rule.
    EXPECT_EQ(r.pagine[0].size(), 8 + 53 + 1);
    EXPECT_EQ(r.pagine[0][8], "10/03  Corrispettivo                        10  20         2        12  Iva 20%                  ");
    // Heading, the remaining entry, three lines for the sum outside VAT, title and column line,
    // one rate, and the total between its two rules: 18 lines.
    EXPECT_EQ(r.pagine[1].size(), 8 + 1 + 3 + 2 + 1 + 3);
}

// The totals stay on the page at a count of 50 and move at 51.
TEST_F(RegistriProva, CorrispettiviTotaliOltreCinquanta) {
    std::vector<recivacorrispettivi> v;
    for (int i = 0; i < 43; ++i) v.push_back(corrispettivo("20030310", "Corrispettivo", 10, "A1", " 20", 2));
    // 42 entries and the eight heading lines make the count 50, the last that keeps the totals on
    // the page.
    righe("ic", std::vector<recivacorrispettivi>(v.begin(), v.begin() + 42));
    OpzioniRegistro o;
    o.mese = 3;
    EXPECT_EQ(registrocorrispettivi(o).pagine.size(), 1u);
    // This adds a row to the 42 already in the archive and brings the count to 51. It relies on
    // `righe` keeping what was written before.
    righe("ic", std::vector<recivacorrispettivi>(v.begin(), v.begin() + 1));
    const Registro r = registrocorrispettivi(o);
    ASSERT_EQ(r.pagine.size(), 2u);
    // The totals page has the first seven lines of the receipts heading, without the column line.
    // The title follows at once, with no empty line between them as there is in the sales
    // register.
    EXPECT_EQ(r.pagine[1].mid(0, 7), testa7("", "Marzo").mid(0, 1) + testacorrispettivi("Marzo").mid(1, 6));
    EXPECT_EQ(r.pagine[1][7], "T O T A L I");
}

// A number is never cut: the line grows to hold it.
TEST_F(RegistriProva, NumeroMaiTagliato) {
    righe<recivavendite>("iv", {vendita("03", "00001", "03/03/2003", "00051", -1234567.89, "E", " 0", 0)});
    OpzioniRegistro o;
    o.mese = 3;
    o.ineuro = true;
    const Registro r = registrovendite(o);
    // Index 11 is the amounts line of the first entry, after nine heading lines, the dashed rule
    // and the document line. Both amounts have eleven characters in columns of ten, so the line
    // ends two characters further right than usual.
    EXPECT_EQ(r.pagine[0][11], "      Rossi Mario                   -1234567,89" + sp(15) + "-1234567,89 Art. 10                  ");
}

// A number that fills or passes its column keeps a blank from the column
// before it and the rest of the line moves right; a line of usual amounts
// stays as it was. One row a month, each month its own register.
TEST_F(RegistriProva, ColonneMaiAccostate) {
    // The description has 18 characters, more than the note column takes, so that the last case
    // shows it cut to "Aliquota ordina".
    slot(5, "L", 22, 0, "Aliquota ordinaria");
    const struct {
        recivavendite riga;
        bool ineuro;
        const char* importi;
    } casi[] = {
        {vendita("01", "00001", "03/01/2003", "00051", 1000, "A1", " 20", 200), true,
         "      Rossi Mario                      1000,00   20    200,00   1200,00 Iva 20%                  "},
        // The widest amounts "######0.00" and "##########" allow; the total passes them.
        {vendita("02", "00002", "03/02/2003", "00051", 9999999.99, "A1", " 20", 1999999.99), true,
         "      Rossi Mario                   9999999,99   20 1999999,99 11999999,98 Iva 20%                  "},
        {vendita("03", "00003", "03/03/2003", "00051", 9999999999, "A1", " 20", 1999999999), false,
         "      Rossi Mario                   9999999999   20 1999999999 11999999998 Iva 20%                  "},
        {vendita("04", "00004", "03/04/2003", "00051", -999999.99, "Q", " 4.5", -999999.99), true,
         "      Rossi Mario                   -999999,99  4.5 -999999,99 -1999999,98 Iva 4,5%                 "},
        // A note cut to its 15 columns, an amount outside VAT that fills its 10.
        {vendita("05", "00005", "03/05/2003", "00051", 10, "L", " 22", 2.2, 9999999.99), true,
         "      Rossi Mario                        10,00   22      2,20     12,20 Aliquota ordina 9999999,99"},
    };
    int mese = 0;
    // The rows stay in the archive from one case to the next; the month alone keeps them apart, so
    // the position of a case in the list has to match the month and date of its row.
    for (const auto& c : casi) {
        ++mese;
        righe<recivavendite>("iv", {c.riga});
        OpzioniRegistro o;
        o.mese = mese;
        o.ineuro = c.ineuro;
        const Registro r = registrovendite(o);
        // Indexing a page or line that is not there would be undefined, so these checks stop the
        // test before the comparison.
        ASSERT_FALSE(r.pagine.empty()) << mese;
        ASSERT_GT(r.pagine[0].size(), 11) << mese;
        EXPECT_EQ(r.pagine[0][11], c.importi) << mese;
    }

    // The purchases' rate stands left in 3, the receipts' too.
    righe<recivaacquisti>("ia", {acquisto("00001", "03/06/2003", "00052", "1", 9999999.99, "Q", " 4.5", 1999999.99)});
    // The 30 characters of the description run into the place where a ten-character amount would
    // begin, so the amount and the rest of the line move two to the right.
    righe<recivacorrispettivi>(
        "ic", {corrispettivo("20030610", "Incasso del giorno con scontri", 9999999.99, "Q", " 4.5", 1999999.99)});
    OpzioniRegistro o;
    o.mese = 6;
    o.ineuro = true;
    const Registro acquisti = registroacquisti(o);
    ASSERT_GT(acquisti.pagine[0].size(), 11);
    EXPECT_EQ(acquisti.pagine[0][11],
              "      Bianchi Srl                   9999999,99  4.5 1999999,99 11999999,98 Iva 4,5%                 ");
    const Registro corrispettivi = registrocorrispettivi(o);
    ASSERT_GT(corrispettivi.pagine[0].size(), 8);
    // A receipts entry takes a single line without a dashed rule, so the first one stands right
    // after the eight heading lines.
    EXPECT_EQ(corrispettivi.pagine[0][8],
              "10/06  Incasso del giorno con scontri 9999999,99  4.5 1999999,99 11999999,98  Iva 4,5%                 ");
}

// Three rows of code "10" that cancel to the cent, the credit note last
// (March) or first (April), beside a row of "A1": the code's month is 0 and
// prints no totals line in any of the three registers.
TEST_F(RegistriProva, CodiceCheSiAnnullaNonStampaTotali) {
    // Puts code "10" in the table so that its rows are totalled through a slot, the case in which
    // a zero line could appear.
    slot(5, "10", 10, 0, "Iva 10%");
    const QString intesta = "Aliquota             Imponibile       Imposta";
    // Pads an amount to the 14 characters of a totals column, so the expected lines can be built
    // from the figures alone.
    auto d14 = [](const QString& s) { return s.rightJustified(14); };
    // Only "20" is expected, and the sums equal its line: the code that cancels adds neither a
    // line nor a stray cent.
    const QStringList vendite{"T O T A L I", intesta, "20" + sp(15) + d14("100,00") + d14("20,00"), corta,
                              sp(17) + d14("100,00") + d14("20,00"), corta};
    const QStringList acquisti{"IVA NORMALE", intesta, "20" + sp(15) + d14("100,00") + d14("20,00"), corta,
                               sp(17) + d14("100,00") + d14("20,00"), corta};
    const QStringList corrispettivi{"T O T A L I", intesta + "        Totale",
                                    "20" + sp(15) + d14("100,00") + d14("20,00") + d14("120,00"), corta65,
                                    sp(17) + d14("100,00") + d14("20,00") + d14("120,00"), corta65};
    // Taxable and VAT of the three rows of "10", in the order written.
    const struct {
        // The order matters because the cents are not exact in binary. Added as plain doubles,
        // 0.10 + 0.20 - 0.30 leaves about 5.6e-17 and not 0, and with the negative row first the
        // remainder is a different one. A test for zero on the raw sum would print an empty line
        // for the code.
        int mese;
        double imponibile[3], imposta[3], lordo[3], ivalordo[3];
    } casi[] = {{3, {1, 2, -3}, {0.10, 0.20, -0.30}, {0.10, 0.20, -0.30}, {0.01, 0.02, -0.03}},
                {4, {-3, 1, 2}, {-0.30, 0.10, 0.20}, {-0.30, 0.10, 0.20}, {-0.03, 0.01, 0.02}}};
    for (const auto& c : casi) {
        const QString mm = QString("%1").arg(c.mese, 2, 10, QChar('0'));
        // Named arrays, because their text is passed as a pointer to several builders below. For
        // March they hold "10/03/2003" and "20030310", the two date forms the builders expect.
        const QByteArray data = ("10/" + mm + "/2003").toLatin1(), chiave = ("2003" + mm + "10").toLatin1();
        std::vector<recivavendite> v{vendita(mm.toLatin1(), "00001", data, "00051", 100, "A1", " 20", 20)};
        std::vector<recivaacquisti> a{acquisto("00001", data, "00052", "1", 100, "A1", " 20", 20)};
        std::vector<recivacorrispettivi> k{corrispettivo(chiave, "Corrispettivo", 100, "A1", " 20", 20)};
        for (int i = 0; i < 3; ++i) {
            // The numbers run from 00002 and follow the 00001 of the "A1" row, so no gap box is
            // raised.
            const QByteArray n = QString("%1").arg(i + 2, 5, 10, QChar('0')).toLatin1();
            v.push_back(vendita(mm.toLatin1(), n, data, "00051", c.imponibile[i], "10", " 10", c.imposta[i]));
            a.push_back(acquisto(n, data, "00052", "1", c.imponibile[i], "10", " 10", c.imposta[i]));
            // The receipts use their own smaller figures, so here the taxable amount itself has
            // cents that do not add up exactly, not only the VAT.
            k.push_back(corrispettivo(chiave, "Corrispettivo", c.lordo[i], "10", " 10", c.ivalordo[i]));
        }
        righe("iv", v);
        righe("ia", a);
        righe("ic", k);
        OpzioniRegistro o;
        o.mese = c.mese;
        o.ineuro = true;
        // The last page holds the totals whether or not they moved to a new one. It is copied into
        // `sv` because the register it belongs to is a temporary that ends with this statement.
        const QStringList sv = registrovendite(o).pagine.back();
        EXPECT_EQ(sv.mid(sv.indexOf("T O T A L I")), vendite) << c.mese;
        const QStringList sa = registroacquisti(o).pagine.back();
        // The blocks for non-deductible and exempt purchases follow on the same page, so only the
        // six lines of the ordinary block are compared.
        EXPECT_EQ(sa.mid(sa.indexOf("IVA NORMALE"), 6), acquisti) << c.mese;
        const QStringList sc = registrocorrispettivi(o).pagine.back();
        EXPECT_EQ(sc.mid(sc.indexOf("T O T A L I")), corrispettivi) << c.mese;
    }
}

// One registration of two rows on 03/03/2003, 300,00 at code "4" and
// 1.000,00 at "20", made as a purchase, a sale and takings; then slot "03"
// is renamed from "4" to "04" in the table window. Each register still
// totals the rows of "4" under their code and stored rate, after the
// slots, and its totals are the settlement's and the VAT position's. (The
// table window refuses the rename; an older folder may hold it.)
TEST_F(RegistriProva, CodiceRinominatoTotalizzatoComeLaLiquidazione) {
    slot(3, "4", 4, 0, "Iva 4%");
    slot(5, "20", 20, 0, "Iva 20%");
    scrivi("si", "1", recsaldiiva{});
    // The same two rows go into each register, so each must arrive at a VAT of 12 + 200 = 212 and
    // any difference comes from the register and not from the data.
    righe<recivaacquisti>("ia", {acquisto("00001", "03/03/2003", "00052", "1", 300, "4", " 4", 12),
                                 acquisto("00001", "03/03/2003", "00052", "1", 1000, "20", " 20", 200)});
    righe<recivavendite>("iv", {vendita("03", "00001", "03/03/2003", "00051", 300, "4", " 4", 12),
                                vendita("03", "00001", "03/03/2003", "00051", 1000, "20", " 20", 200)});
    righe<recivacorrispettivi>("ic", {corrispettivo("20030303", "Corrispettivo", 300, "4", " 4", 12),
                                      corrispettivo("20030303", "Corrispettivo", 1000, "20", " 20", 200)});
    liquidazione::Periodo marzo;
    marzo.mese = 3;
    liquidazione::OpzioniLiquidazione ol;
    ol.periodo = marzo;
    ol.ineuro = true;
    OpzioniRegistro o;
    o.mese = 3;
    o.ineuro = true;

    const QString intesta = "Aliquota             Imponibile       Imposta";
    auto d14 = [](const QString& t) { return t.rightJustified(14); };
    const QString venti = "20" + sp(15) + d14("1.000,00") + d14("200,00");
    const QString quattro = "4" + sp(16) + d14("300,00") + d14("12,00");
    const QString totale = sp(17) + d14("1.300,00") + d14("212,00");
    const QStringList normale{"IVA NORMALE", intesta, quattro, venti, corta, totale, corta};
    // Before the rename the lines follow the slots, "4" in slot 3 and "20" in slot 5. Afterwards
    // no slot holds "4", so its line comes after those of the slots; the amounts and the sums stay
    // the same.
    const QStringList rinominato{"IVA NORMALE", intesta, venti, quattro, corta, totale, corta};
    // The receipts add the gross column: 300 + 12, 1.000 + 200, and 1.512,00 for both.
    const QStringList corrispettivi{"T O T A L I", intesta + "        Totale",
                                    quattro + d14("312,00"), venti + d14("1.200,00"), corta65,
                                    totale + d14("1.512,00"), corta65};
    QStringList corrispettivirinominato = corrispettivi;
    // Elements 2 and 3 are the two rate lines, after the title and the column line.
    std::swap(corrispettivirinominato[2], corrispettivirinominato[3]);

    // The unrenamed case has to run first, because the rename stays in the table.
    for (const bool rinomina : {false, true}) {
        if (rinomina) {
            slot(3, "04", 4, 0, "Iva 4%");
            // Reads the table back to make sure that the rename took effect; otherwise the second
            // pass would just repeat the first.
            ASSERT_EQ(leggitabellaiva(114)[3].codice, "04");
            // The entry lines of "4" show the archive box for the code.
            for (int posizione : {833, 803, 862})
                risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                                rapporto(1, "lettura dati", "codici iva", posizione));
        }
        const QStringList& attese = rinomina ? rinominato : normale;
        const QStringList sa = registroacquisti(o).pagine.back();
        EXPECT_EQ(sa.mid(sa.indexOf("IVA NORMALE"), 7), attese) << rinomina;
        const QStringList sv = registrovendite(o).pagine.back();
        // The sales print the same lines under another title, so the first element is replaced and
        // the others are reused.
        EXPECT_EQ(sv.mid(sv.indexOf("T O T A L I")), QStringList{"T O T A L I"} + attese.mid(1)) << rinomina;
        const QStringList sc = registrocorrispettivi(o).pagine.back();
        EXPECT_EQ(sc.mid(sc.indexOf("T O T A L I")), rinomina ? corrispettivirinominato : corrispettivi)
            << rinomina;
        // Checked before the settlement runs, so the boxes counted are those of the registers
        // alone.
        risposte.verifica();

        // The settlement prints the same blocks and counts 212,00 of each
        // register, as the VAT position does.
        const liquidazione::Situazione s = liquidazione::situazioneiva(marzo);
        // March is the only month with rows, so the settlement of the period and that of the year
        // must show the same figures.
        for (const liquidazione::Liquidazione& l :
             {liquidazione::liquidazioneperiodica(ol), liquidazione::liquidazioneannuale(ol)}) {
            const qsizetype acquisti = l.righe.indexOf("IVA NORMALE");
            EXPECT_EQ(l.righe.mid(acquisti, 7), attese) << rinomina;
            // The title occurs again for the sales, so the search starts one line after the
            // purchases block; from the same line it would find that block a second time.
            EXPECT_EQ(l.righe.mid(l.righe.indexOf("IVA NORMALE", acquisti + 1), 7), attese) << rinomina;
            // An exact comparison of doubles holds here because 12 and 200 are whole numbers and
            // their sum has no rounding error.
            for (double iva : {l.risultato.ivaacquisti, l.risultato.ivavendite, l.risultato.ivacorrispettivi})
                EXPECT_EQ(iva, 212) << rinomina;
        }
        EXPECT_EQ(s.ivaacquisti, 212) << rinomina;
        EXPECT_EQ(s.ivavendite, 212) << rinomina;
        EXPECT_EQ(s.ivacorrispettivi, 212) << rinomina;
    }
}

// The rows come in the order of the register's key, its value cut to the
// key's 13 characters and then the primary key, whatever the order of their
// primary keys: two numbers that meet in the key's length come by primary
// key, not by their whole value.
TEST_F(RegistriProva, RigheNellOrdineDellaChiaveNonDelleChiaviPrimarie) {
    // The primary keys run against the dates on purpose: " 1" is the latest of the first three
    // rows. The six-digit numbers make keys of 14 characters, "20030307000040" and
    // "20030307000041", which are equal once cut to 13. The primary key then decides, " 4" before
    // " 5", and 41 comes ahead of 40; by the whole value it would be the reverse.
    const std::pair<const char*, recivavendite> scritte[] = {
        {" 3", vendita("03", "00002", "05/03/2003", "00051", 10, "A1", " 20", 2)},
        {" 1", vendita("03", "00003", "06/03/2003", "00051", 10, "A1", " 20", 2)},
        {" 2", vendita("03", "00001", "04/03/2003", "00051", 10, "A1", " 20", 2)},
        {" 5", vendita("03", "000040", "07/03/2003", "00051", 10, "A1", " 20", 2)},
        {" 4", vendita("03", "000041", "07/03/2003", "00051", 10, "A1", " 20", 2)},
    };
    for (const auto& [chiave, riga] : scritte) scrivi("iv", chiave, riga);
    // The boxes show the reading order too: 1, 2 and 3 follow on, then 41 is a skip and 40 a step
    // back.
    risposte.atteso(ui::informazione, "Vesko", "Salto fattura dal numero: 3- 41");
    risposte.atteso(ui::informazione, "Vesko", "Salto fattura dal numero: 41- 40");
    OpzioniRegistro o;
    o.mese = 3;
    const Registro r = registrovendite(o);
    risposte.verifica();
    QStringList documenti;
    for (const QStringList& p : r.pagine)
        for (const QString& l : p)
            if (l.size() > 8 && l.left(5).toInt() > 0 && l[5] == ' ' && l[8] == '/') documenti << l;
    // The progressive number is given in reading order, so 1 to 5 stand beside documents 1, 2, 3,
    // 41 and 40.
    EXPECT_EQ(documenti, (QStringList{"00001 04/03/2003      1 04/03/2003", "00002 05/03/2003      2 05/03/2003",
                                      "00003 06/03/2003      3 06/03/2003", "00004 07/03/2003     41 07/03/2003",
                                      "00005 07/03/2003     40 07/03/2003"}));
}
