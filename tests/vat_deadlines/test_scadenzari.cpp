// The deadline list lines, the scan from a due date and its tails, the
// amount read back from a line, the insert under the counter.
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "scadenzeprova.h"
#include "vat_deadlines/scadenzari.h"

// Checks the text lines of the deadline lists and the operations that start from them, on the
// customers' archive "sd" and the suppliers' "sf". rigascadenza lays out a line, scansionescadenze
// picks the records from a due date onwards and adds a tail, and the record key at the end of a
// tail leads a change or a payment back to its record. The later tests cover locks held elsewhere,
// records that have vanished, and the mark in riservato9 that ties a deadline to its registration.
// The global euro selects the amount format, so tests that alter it put it back before they end.
TEST(RigaScadenza, Colonne) {
    struct Caso {
        qint16 euro;
        const char* numero;
        const char* nome;
        double importo;
        const char* attesa;
    };
    // Leading zeros of the number are dropped, and a number made only of zeros leaves its column
    // blank. A zero amount reads 0,00 in euro but is blank in lire, and a long name is cut at 30
    // characters.
    const Caso casi[] = {
        {1, "00012", "Rossi Mario", 1234.5,
         "12     20/03/2003 Rossi Mario                         1.234,50 15/04/2003"},
        {1, "000123", "", 0, "123    20/03/2003                                         0,00 15/04/2003"},
        {0, "12", "Rossi Mario", 1234567, "12     20/03/2003 Rossi Mario                        1.234.567 15/04/2003"},
        {0, "00000", "Rossi Mario", 0, "       20/03/2003 Rossi Mario                                  15/04/2003"},
        {1, "7", "Un nome molto lungo che non ci sta", -50,
         "7      20/03/2003 Un nome molto lungo che non ci        -50,00 15/04/2003"},
    };
    for (const Caso& c : casi) {
        euro = c.euro;
        const QString riga = rigascadenza(c.numero, "20030320", QString::fromUtf8(c.nome), c.importo, "20030415");
        EXPECT_EQ(riga, QString::fromUtf8(c.attesa));
        // 6 for the number, 10 for the date, 30 for the name, 13 for the amount and 10 for the due
        // date, with four single spaces between them: 73.
        EXPECT_EQ(riga.size(), 73);
    }
    euro = 1;
}

// The widest amounts of each pattern, in euro and in lire, negatives too: the
// line grows to hold the whole number, and the change window reads it back
// whole from the line.
TEST(RigaScadenza, UnNumeroPiuLargoAllargaLaRiga) {
    struct Caso {
        qint16 euro;
        const char* numero;
        double importo;
        const char* colonne;  // the invoice number's and the amount's columns
    };
    const Caso casi[] = {
        {1, "1", 99999999.99, "1      | 99.999.999,99"},
        {1, "1", -99999999.99, "1      | -99.999.999,99"},
        {1, "1", 999999999.99, "1      | 999.999.999,99"},
        {1, "1", -999999999.99, "1      | -999.999.999,99"},
        {1, "1", 12345678901.5, "1      | 12.345.678.901,50"},
        {0, "1", 9999999999, "1      | 9.999.999.999"},
        {0, "1", -9999999999, "1      | -9.999.999.999"},
        {0, "1", 99999999999, "1      | 99.999.999.999"},
        {0, "1", -99999999999, "1      | -99.999.999.999"},
        {0, "1", 1234567890123, "1      | 1.234.567.890.123"},
        {0, "999999", 5, "999999 |             5"},
        {0, "1234567", 5, "1234567 |             5"},
        {0, "ABCDEFGH", 5, "ABCDEF |             5"},
    };
    const QString nome = QString("Rossi Mario 2").leftJustified(30);
    for (const Caso& c : casi) {
        euro = c.euro;
        const QString riga = rigascadenza(c.numero, "20030320", "Rossi Mario 2", c.importo, "20030415");
        // The bar stands for the invoice date and the name, which are the same in all the cases.
        const QStringList parti = QString(c.colonne).split('|');
        EXPECT_EQ(riga, parti[0] + "20/03/2003 " + nome + parti[1] + " 15/04/2003") << c.colonne;
        // The tail is that of the change list for an open deadline: a space, ten blanks for the
        // payment date, nine more blanks and the key. Amount and due date must be found even where
        // the line has grown and its columns have moved.
        const ValoriVariazione v =
            valorivariazione(riga + ' ' + QString(10, ' ') + QString(9, ' ') + "00000042");
        EXPECT_EQ(v.importo, c.importo) << c.colonne;
        EXPECT_EQ(v.datascadenza, "15/04/2003");
    }
    euro = 1;
}

// Dots only group thousands and the comma starts the decimals. A blank column reads as 0, which
// matches the blank that a zero amount in lire leaves in a line.
TEST(ImportoDiTesto, SegniItaliani) {
    EXPECT_EQ(importoditesto("      1.234,50"), 1234.5);
    EXPECT_EQ(importoditesto("     1.234.567"), 1234567);
    EXPECT_EQ(importoditesto("-50,00"), -50);
    EXPECT_EQ(importoditesto("              "), 0);
}

namespace {
class Scansioni : public ScadenzeProva {};
}  // namespace

// Deadline 4 is already paid, 5 falls due before the starting date, and 3 belongs to account
// 00099, which yields no name: it is still listed, with the name column blank.
TEST_F(Scansioni, FiltriECode) {
    scrivitutte<recscadenzacliente>(
        "sd", 1,
        {scadenza("00001", "00051", 100, "20030601", "rd"), scadenza("00002", "00051", 200, "20030601", "rb"),
         scadenza("00003", "00099", 300, "20030610", "rd"),
         scadenza("00004", "00051", 400, "20030615", "rd", "20030520"), scadenza("00005", "00051", 500, "20030501")});
    scrivitutte<recscadenzafornitore>("sf", 1,
                                      {scadenza<recscadenzafornitore>("12", "00052", 10, "20030601", "rb"),
                                       scadenza<recscadenzafornitore>("13", "00052", 20, "20030602", "rd")});
    const QString r1 = "1      20/03/2003 Rossi Mario                           100,00 01/06/2003";
    const QString r2 = "2      20/03/2003 Rossi Mario                           200,00 01/06/2003";
    const QString r3 = "3      20/03/2003                                       300,00 10/06/2003";
    const QString r4 = "4      20/03/2003 Rossi Mario                           400,00 15/06/2003";
    struct Caso {
        Scansione s;
        QStringList righe;
    };
    // The open filters drop deadline 4, and the rd and rb ones also select by type; only
    // Filtro::nessuno lets the paid one through. The change tail shows its payment date, while
    // open deadlines have blanks of the same width there, so the key stays in the same place.
    const Caso casi[] = {
        {{false, Filtro::aperterd, 500, Coda::nessuna}, {r1, r3}},
        {{false, Filtro::aperterb, 500, Coda::nessuna}, {r2}},
        {{true, Filtro::aperte, 500, Coda::tipo},
         {"12     20/03/2003 Bianchi Srl                            10,00 01/06/2003 rb",
          "13     20/03/2003 Bianchi Srl                            20,00 02/06/2003 rd"}},
        {{false, Filtro::nessuno, 1000, Coda::variazione},
         {r1 + QString(11, ' ') + QString(9, ' ') + "00000001", r2 + QString(11, ' ') + QString(9, ' ') + "00000002",
          r3 + QString(11, ' ') + QString(9, ' ') + "00000003", r4 + " 20/05/2003" + QString(9, ' ') + "00000004"}},
        {{false, Filtro::aperte, 1000, Coda::pagamento},
         {r1 + QString(9, ' ') + "00000001", r2 + QString(9, ' ') + "00000002", r3 + QString(9, ' ') + "00000003"}},
    };
    for (const Caso& c : casi) {
        const QStringList righe = scansionescadenze("01/06/2003", c.s);
        EXPECT_EQ(righe, c.righe);
    }
    // 73 plus a space and the two letters of the type makes 76; plus 1 + 10 + 9 + 8 for a change
    // makes 101; plus 9 + 8 for a payment makes 90.
    EXPECT_EQ(casi[2].righe[0].size(), 76);
    EXPECT_EQ(casi[3].righe[0].size(), 101);
    EXPECT_EQ(casi[4].righe[0].size(), 90);
    EXPECT_EQ(chiaveriga(casi[3].righe[3]), "00000004");
}

// A record due exactly on the starting date comes on top of the limit: 500 lines without one, 501
// with it.
TEST_F(Scansioni, LimiteERecordEsatto) {
    std::vector<recscadenzacliente> molte;
    // Even positions fall due on 1 July and odd ones on 2 July, 300 each, so nothing is due on 30
    // June at first.
    for (int i = 0; i < 600; ++i) molte.push_back(scadenza("00001", "00051", 1, i % 2 ? "20030702" : "20030701"));
    scrivitutte("sd", 1, molte);
    const Scansione s{false, Filtro::aperterd, 500, Coda::nessuna};
    EXPECT_EQ(scansionescadenze("30/06/2003", s).size(), 500);
    // Written last and under the highest key, it still has to come first, since the scan goes by
    // due date.
    scrivitutte("sd", 601, std::vector<recscadenzacliente>{scadenza("00002", "00051", 1, "20030630")});
    const QStringList righe = scansionescadenze("30/06/2003", s);
    EXPECT_EQ(righe.size(), 501);
    EXPECT_TRUE(righe[0].endsWith("30/06/2003"));
    EXPECT_TRUE(righe[1].endsWith("01/07/2003"));
}

// The start is inclusive of the whole of 1985 and nothing earlier: the deadline of 31 December
// 1984 stays out, and the two later ones come in date order.
TEST_F(Scansioni, DataDel1985PartedaQuellAnno) {
    scrivitutte<recscadenzacliente>("sd", 1,
                                    {scadenza("00001", "00051", 1, "19850301"), scadenza("00002", "00051", 2, "20030301"),
                                     scadenza("00003", "00051", 3, "19841231")});
    const QStringList righe = scansionescadenze("01/01/1985", {false, Filtro::aperterd, 500, Coda::nessuna});
    ASSERT_EQ(righe.size(), 2);
    EXPECT_TRUE(righe[0].endsWith("01/03/1985"));
}

// Key 00000001 is already taken by a record written straight to the archive. The insertion has to
// land on 00000002, leaving the first record in place, and the counter ends on the key actually
// used.
TEST_F(Scansioni, ContatoreIndietroNonPerdeLaScadenza) {
    scrivitutte<recscadenzacliente>("sd", 1, {scadenza("00001", "00051", 1, "20030301")});
    bufsdw = scadenza("00002", "00051", 2, "20030401");
    // A deadline entered by hand is no document's, whatever the buffer held.
    bufsdw.riservato9 = "200300000009";
    EXPECT_EQ(inserisciscadenza(false), "00000002");
    const auto letti = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(letti.size(), 2u);
    EXPECT_EQ(letti[1].record.numerofattura, "00002");
    EXPECT_EQ(letti[1].record.riservato9, "");
    EXPECT_EQ(progressivo("scaclird"), 2);
}

// One supplier deadline is changed, refused a second payment, reopened and paid. At each step the
// fields that the operation does not concern must come through unchanged.
TEST_F(Scansioni, VariazioneEPagamento) {
    // Marked as its registration's; the write buffer holds another mark.
    auto segnata = scadenza<recscadenzafornitore>("12", "00052", 10, "20030601", "rb", "20030520");
    segnata.riservato9 = "200300000057";
    scrivitutte<recscadenzafornitore>("sf", 1, {segnata});
    bufsfw.riservato9 = "200300000099";
    const QStringList righe = scansionescadenze("01/06/2003", {true, Filtro::nessuno, 1000, Coda::variazione});
    ASSERT_EQ(righe.size(), 1);
    // The key is taken from the line itself, while the new amount and date are passed apart from
    // it.
    EXPECT_EQ(variascadenza(true, righe[0], 1234.5, "20030710"), EsitoVariazione::variata);
    EXPECT_EQ(tutti<recscadenzafornitore>("sf")[0].record.riservato9, "200300000057");
    auto r = tutti<recscadenzafornitore>("sf")[0].record;
    EXPECT_EQ(r.importo, 1234.5);
    EXPECT_EQ(r.datascadenza, "20030710");
    // chiaveconto is the account followed by the due date, 00052 and 20030710, so a change of date
    // has to rebuild it or the deadline would be filed under the old day.
    EXPECT_EQ(r.chiaveconto, "0005220030710");
    EXPECT_EQ(r.datapagamento, "20030520");
    EXPECT_EQ(r.numerofattura, "12");
    EXPECT_EQ(r.tipo, "rb");
    // Paid already: its payment stands.
    risposte.atteso(ui::esclamazione, "Errore", "La scadenza è già stata pagata il 20/05/2003");
    EXPECT_EQ(pagascadenza(true, "00000001", "20030612"), EsitoPagamento::giapagata);
    risposte.verifica();
    r = tutti<recscadenzafornitore>("sf")[0].record;
    EXPECT_EQ(r.datapagamento, "20030520");
    // Open again, it is paid.
    r.datapagamento.clear();
    scrivi("sf", "00000001", r);
    EXPECT_EQ(pagascadenza(true, "00000001", "20030612"), EsitoPagamento::pagata);
    r = tutti<recscadenzafornitore>("sf")[0].record;
    EXPECT_EQ(r.datapagamento, "20030612");
    EXPECT_EQ(r.importo, 1234.5);
    EXPECT_EQ(r.riservato9, "200300000057");
}

// A deadline deleted at another workstation is told so in words, for a
// change, a payment and a deletion alike, and nothing is written.
TEST_F(Scansioni, RecordSparitoNonRiscriveNulla) {
    scrivitutte<recscadenzacliente>("sd", 1, {scadenza("00001", "00051", 1, "20030301")});
    // The read buffer holds some other deadline. After a read that finds nothing, these contents
    // must not be taken for the record and written.
    bufsdr = scadenza("00009", "00051", 99, "20030909");
    for (int i = 0; i < 3; ++i)
        risposte.atteso(ui::esclamazione, "Errore",
                        "La scadenza è stata eliminata da un'altra postazione: l'elenco viene letto di nuovo");
    // 93 blanks are the 73 of the line plus 1 + 10 + 9 of the change tail, so the key sits where a
    // real line has it. Key 00000002 was not stored.
    EXPECT_EQ(variascadenza(false, QString(93, ' ') + "00000002", 5, "20030401"), EsitoVariazione::eliminata);
    EXPECT_EQ(pagascadenza(false, "00000002", "20030401"), EsitoPagamento::eliminata);
    EXPECT_EQ(eliminascadenza(false, "00000002"), EsitoEliminazione::giaeliminata);
    risposte.verifica();
    EXPECT_EQ(risposte.beeps, 3);
    const auto letti = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(letti.size(), 1u);
    EXPECT_EQ(letti[0].record.importo, 1);
    EXPECT_EQ(letti[0].record.datapagamento, "");
    // The deletion of a record that does exist goes through without a message, so the refusals
    // above came from the missing key.
    EXPECT_EQ(eliminascadenza(false, "00000001"), EsitoEliminazione::eliminata);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

// A deadline held by a payment or a change at another workstation is not
// deleted under it: the deletion waits for the lock, and beyond the wait
// gives up, the deadline as it was; released, it is deleted.
TEST_F(Scansioni, EliminazioneAttendeIlBloccoDellaScadenza) {
    scrivitutte<recscadenzacliente>("sd", 1, {scadenza("00001", "00051", 1, "20030301")});
    // The wait is a global, so its value is kept here and put back before the second attempt.
    const int attesa = attesablocco;
    attesablocco = 30;
    // A second handle on the same archive plays the other workstation: its lock holds against
    // operations made through other handles.
    qint32 altra = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, altra, VmxPassword), 0);
    ASSERT_EQ(VmxLock(altra, "00000001"), 0);
    risposte.atteso(ui::esclamazione, errorearchivi, rapportoattesa(3, "lettura dati", "scad. clienti rd"));
    EXPECT_EQ(eliminascadenza(false, "00000001"), EsitoEliminazione::fallita);
    risposte.verifica();
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 1u);
    // The lock is released before the handle that owns it is closed, and the same deletion then
    // succeeds.
    VmxUnlock(altra, "00000001");
    VmxClose(altra);
    attesablocco = attesa;
    EXPECT_EQ(eliminascadenza(false, "00000001"), EsitoEliminazione::eliminata);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

TEST_F(Scansioni, EliminazioniRifiutateMentreGiraIlRiporto) {
    // The carry-over into the next year holds its lock on the archive: a
    // deletion, alone or with its invoice, is refused in words as a payment
    // is, and nothing is deleted.
    scrivitutte<recscadenzacliente>("sd", 1, {scadenza("00007", "00051", 100, "20030520")});
    qint32 riporto = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, riporto, VmxPassword), 0);
    ASSERT_EQ(VmxLock(riporto, chiaveriporto), 0);
    // The message names the year being filled, the one after the working year: 2004 when working
    // in 2003.
    const QString testo = QStringLiteral("Il trasferimento dello scadenzario nell'anno %1 è in corso: "
                                         "riprovare al termine")
                              .arg(annolavoro.toInt() + 1);
    risposte.atteso(ui::esclamazione, "Errore", testo);
    EXPECT_EQ(eliminascadenza(false, "00000001"), EsitoEliminazione::fallita);
    risposte.verifica();
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
    // Pairs of handle and key for the locks taken. On refusal it must come back empty, as the
    // caller would otherwise have locks to release; on success releasing them is the caller's job.
    std::vector<std::pair<qint32, QString>> presi;
    risposte.atteso(ui::esclamazione, "Errore", testo);
    EXPECT_FALSE(bloccascadenzefattura(h, "00051", "00007", "20030320", 601, false, presi));
    risposte.verifica();
    EXPECT_TRUE(presi.empty());
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 1u);
    // Once it is over, the deletion goes through.
    VmxUnlock(riporto, chiaveriporto);
    VmxClose(riporto);
    EXPECT_TRUE(bloccascadenzefattura(h, "00051", "00007", "20030320", 601, false, presi));
    // These locks cover the invoice's deadline, so they have to go before eliminascadenza, which
    // would otherwise wait on them.
    for (const auto& [hh, k] : presi) VmxUnlock(hh, k);
    VmxClose(h);
    EXPECT_EQ(eliminascadenza(false, "00000001"), EsitoEliminazione::eliminata);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

// Deleting an invoice's deadlines with a list to fill removes the open one, 00000003, and leaves
// the paid ones in the archive, reported in the list. riportapagamenti then ties those to the
// invoice in its new form. Invoice 8 shares the account and due date but not the number, and must
// stay out of it.
TEST_F(Scansioni, PagamentiDiUnaFatturaTenutiComeErano) {
    // Invoice 7's two deadlines paid on one day, and one open; invoice 8
    // paid on that day too.
    scrivitutte<recscadenzacliente>("sd", 1,
                                    {scadenza("00007", "00051", 50, "20030420", "rd", "20030415"),
                                     scadenza("00007", "00051", 50, "20030420", "rd", "20030418"),
                                     scadenza("00007", "00051", 100, "20030520"),
                                     scadenza("00008", "00051", 70, "20030420", "rd", "20030416")});
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
    std::vector<ScadenzaPagata> pagate;
    ASSERT_TRUE(eliminascadenzefattura(h, "00051", "00007", "20030320", 601, false, &pagate));
    // Both paid deadlines have the same amount and due date, so only the key and the payment date
    // tell them apart.
    ASSERT_EQ(pagate.size(), 2u);
    EXPECT_EQ(QStringList({pagate[0].chiave, pagate[0].datascadenza, pagate[0].datapagamento}),
              QStringList({"00000001", "20030420", "20030415"}));
    EXPECT_EQ(pagate[0].importo, 50);
    EXPECT_EQ(QStringList({pagate[1].chiave, pagate[1].datascadenza, pagate[1].datapagamento}),
              QStringList({"00000002", "20030420", "20030418"}));
    // Under the same number and date nothing is rewritten; renumbered
    // (another party and date too) the paid ones follow the invoice, due
    // date, amount and payment as they were.
    const QStringList tenute{"00000001 00007 20030320 00051 50 20030420 20030415 rd",
                             "00000002 00007 20030320 00051 50 20030420 20030418 rd",
                             "00000004 00008 20030320 00051 70 20030420 20030416 rd"};
    // Party, number and date are those already stored, so the records stay as they are even though
    // another registration is named.
    ASSERT_TRUE(riportapagamenti(h, "00051", "00007", "20030320", "00000005", pagate, 601));
    EXPECT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")), tenute);
    ASSERT_TRUE(riportapagamenti(h, "00052", "00009", "20030321", "00000006", pagate, 601));
    VmxClose(h);
    EXPECT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")),
              QStringList({"00000001 00009 20030321 00052 50 20030420 20030415 rd",
                           "00000002 00009 20030321 00052 50 20030420 20030418 rd",
                           "00000004 00008 20030320 00051 70 20030420 20030416 rd"}));
    // The account part follows the new party, 00052, while the due date part stays 20030420.
    EXPECT_EQ(tutti<recscadenzacliente>("sd")[0].record.chiaveconto, "0005220030420");
    // They carry the mark of the registration that now holds them.
    QStringList segni;
    for (const auto& l : tutti<recscadenzacliente>("sd")) segni << l.record.riservato9;
    // The mark is 2003 followed by the registration's eight digits, 00000006. Invoice 8 was not
    // carried over and remains unmarked.
    EXPECT_EQ(segni, QStringList({"200300000006", "200300000006", ""}));
    risposte.verifica();
}

// The deadlines found under an invoice's key (party, number, date), by the
// mark each carries: its own are those with its mark; with none of those,
// the unmarked ones when every other document under the key has marked
// deadlines there; otherwise nobody can tell.
TEST(ScadenzeProprie, DalSegnoDellaRegistrazione) {
    // a and b are two registrations of the same year. vecchio has the same final digits as a but
    // the year before, so a comparison on the number alone would mistake it for a.
    const QString a = "201600000005", b = "201600000009", vecchio = "201500000005";
    using Altri = std::optional<std::vector<QString>>;
    using Proprie = std::optional<std::vector<bool>>;
    const Altri nessuno = std::vector<QString>{}, conb = std::vector<QString>{b};
    // With marks "", b, "" and b as the only other document, b has its own deadline, so the two
    // unmarked ones go to a. With "" and "" b has none marked, the unmarked could be its own, and
    // the answer is no value. Another document without a number blocks the decision in the same
    // way, as it has no mark to look for.
    const struct {
        const char* nome;
        std::vector<QString> segni;
        QString proprio;
        Altri altri;
        Proprie proprie;
    } casi[] = {
        {"le sue tra quelle di un'altra", {a, b, a}, a, std::nullopt, std::vector<bool>{true, false, true}},
        {"le sue accanto a una senza segno", {"", a}, a, conb, std::vector<bool>{false, true}},
        {"dell'anno prima con lo stesso numero", {vecchio}, a, nessuno, std::vector<bool>{false}},
        {"solo d'altri", {b, b}, a, conb, std::vector<bool>{false, false}},
        {"nessuna", {}, a, conb, std::vector<bool>{}},
        {"senza segno, nessun altro documento", {"", ""}, a, nessuno, std::vector<bool>{true, true}},
        {"senza segno, l'altro ha le sue", {"", b, ""}, a, conb, std::vector<bool>{true, false, true}},
        {"documento senza numero", {"", ""}, "", nessuno, std::vector<bool>{true, true}},
        {"senza segno, l'altro senza le sue", {"", ""}, a, conb, std::nullopt},
        {"senza segno, l'altro senza numero", {"", b}, a, Altri(std::vector<QString>{b, ""}), std::nullopt},
        {"senza segno, altri non letti", {""}, a, std::nullopt, std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(scadenzeproprie(c.segni, c.proprio, c.altri), c.proprie);
    }
}

// The paid-deadline warning names its amount as the program shows amounts in
// the working currency: thousands dots in lire and in euro.
TEST(ScadenzePagate, ImportoComeLoMostraIlProgramma) {
    const qint16 prima = euro;
    struct Caso {
        qint16 euro;
        std::vector<double> importi;
        const char* testo;
    } casi[] = {
        {0, {1000000}, "1 scadenza già pagata, per 1.000.000, sarà eliminata con il suo pagamento"},
        {1, {30}, "1 scadenza già pagata, per 30,00, sarà eliminata con il suo pagamento"},
        {0, {600000, 750000}, "2 scadenze già pagate, per 1.350.000, saranno eliminate con i loro pagamenti"},
        {1, {1234.5, 0.25}, "2 scadenze già pagate, per 1.234,75, saranno eliminate con i loro pagamenti"},
    };
    for (const Caso& c : casi) {
        euro = c.euro;
        std::vector<ScadenzaPagata> pagate;
        // Only the amount is filled in, since the text depends on nothing else but how many
        // deadlines there are.
        for (double i : c.importi) pagate.push_back({QString(), QString(), QString(), i});
        EXPECT_EQ(testoscadenzepagate(pagate), QString::fromUtf8(c.testo));
    }
    // With nothing paid there is no warning at all, not a sentence about zero deadlines.
    EXPECT_EQ(testoscadenzepagate({}), "");
    // The second argument picks the format, euro when true and lire when false, whatever the
    // global says. Zero in lire is written "0" here, unlike the blank of a list line.
    EXPECT_EQ(importomostrato(0, true), "0,00");
    EXPECT_EQ(importomostrato(0, false), "0");
    EXPECT_EQ(importomostrato(-99999999999, false), "-99.999.999.999");
    euro = prima;
}
