/*
 * Checks the creation plans of a new company and of a new year, and what running them leaves on
 * disk. A plan gives the archive codes in creation order, the position of each step and the
 * counters to write into "pr". The plain tests compare it with literal tables, while the fixture
 * tests open the archives made from it. When a step fails, its position in the plan is what the
 * error box or the step callback reports, so renumbering a step breaks both kinds of test.
 */
#include <QDir>

#include <set>

#include "companies/archiviazienda.h"
#include "installazioneprova.h"
#include "support/risponditore.h"

namespace {

// A name listed twice keeps its last entry alone, so comparing the map's size with the list's
// shows that no counter is repeated.
std::map<QString, ProgressivoIniziale> perNome(const PianoCreazione& p) {
    std::map<QString, ProgressivoIniziale> m;
    for (const auto& c : p.progressivi) m[c.nome] = c;
    return m;
}

}  // namespace

TEST(PianoCreazione, OrdiniEProgressivi) {
    const PianoCreazione a = pianonuovaazienda();
    EXPECT_EQ(a.ordine, QStringList({"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd", "ma", "mm", "ssmod", "xx",
                                     "sf", "pr"}));
    // The argument becomes the starting value of "conto", which a new company starts at 50; the
    // other counters start at 0.
    const PianoCreazione n = pianonuovoanno(137);
    EXPECT_EQ(n.ordine, QStringList({"ct", "pc", "iv", "ia", "ic", "tt", "ma", "mm", "xx", "si", "sd", "sf", "pr"}));
    for (const auto* p : {&a, &n})
        for (const QString& c : p->ordine) EXPECT_TRUE(p->creazione.count(c)) << c.toStdString();

    const auto ma = perNome(a), mn = perNome(n);
    EXPECT_EQ(a.progressivi.size(), 66u);
    EXPECT_EQ(ma.size(), 66u);
    EXPECT_EQ(n.progressivi.size(), 68u);
    EXPECT_EQ(mn.size(), 68u);
    // The counts agree with these differences: 66 counters, less "codpag", plus "yy", "agente" and
    // "mp", make 68.
    for (const char* s : {"codpag"}) EXPECT_TRUE(ma.count(s) && !mn.count(s)) << s;
    for (const char* s : {"yy", "agente", "mp"}) EXPECT_TRUE(!ma.count(s) && mn.count(s)) << s;
    for (const auto& c : a.progressivi) EXPECT_EQ(c.valore, c.nome == "conto" ? 50 : 0) << c.nome.toStdString();
    for (const auto& c : n.progressivi) EXPECT_EQ(c.valore, c.nome == "conto" ? 137 : 0) << c.nome.toStdString();

    // Includes places where the numbering does not simply run on: "prot7" is 748 but "prot8" 750,
    // and "regiv1" and "regiv2" share 752.
    const struct { const PianoCreazione* piano; const char* nome; int posizione; } posizioni[] = {
        {&a, "rr", 715},  {&a, "conto", 721}, {&a, "codpag", 731}, {&a, "fv9", 741},  {&a, "prot7", 748},
        {&a, "prot8", 750}, {&a, "co1", 2431}, {&a, "regiv1", 752}, {&a, "regiv2", 752}, {&a, "regiv3", 753},
        {&a, "regia9", 768}, {&a, "xx", 723}, {&n, "of", 887},   {&n, "ic", 899},    {&n, "conto", 901},
        {&n, "giornale", 909}, {&n, "mp", 3200}, {&n, "fv1", 914}, {&n, "co9", 2449}, {&n, "regia9", 949},
    };
    for (const auto& p : posizioni) EXPECT_EQ(perNome(*p.piano).at(p.nome).posizione, p.posizione) << p.nome;
    EXPECT_EQ(a.progressivi.front().nome, "rr");
    EXPECT_EQ(a.progressivi.back().nome, "xx");
    EXPECT_EQ(n.progressivi.front().nome, "of");
    EXPECT_EQ(n.progressivi.back().nome, "regia9");
}

// The archives examined are those creaarchiviazienda made in the suite's template, read from this
// test's copy.
TEST_F(InstallazioneProva, NuovaAziendaCreaOgniArchivioConLaSuaSpecifica) {
    const PianoCreazione piano = pianonuovaazienda();
    for (const QString& codice : piano.ordine) {
        const VoceCatalogo* v = vocecatalogo(codice);
        // "ssmod" has no year in its name: the years of a company share one archive.
        const QString nome = codice == "ssmod" ? dirdati + "ABssmod" : dirdati + "2003AB" + codice;
        EXPECT_EQ(nomearchivio(codice, "2003", "AB"), nome);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0) << nome.toStdString();
        QString specifica;
        qint16 lunghezza = 0;
        EXPECT_EQ(VmxDescrizione(h, specifica, lunghezza), 0);
        EXPECT_EQ(specifica, v->specifica) << codice.toStdString();
        EXPECT_EQ(lunghezza, v->lunghezzachiave) << codice.toStdString();
        VmxClose(h);
    }
    EXPECT_EQ(vocecatalogo("si")->specifica, "#############");
    EXPECT_EQ(vocecatalogo("mm")->specifica, "x2$,x8$,$,x13$,#,#,x5$,$,$,$,X10$,$,$,$,$,$");

    const auto ct = tutti<recesercizio>(dirdati + "2003ABct");
    ASSERT_EQ(ct.size(), 1u);
    EXPECT_EQ(ct[0].chiave, "1");
    EXPECT_TRUE(ct[0].record.scadenzetrasferite.isEmpty() && ct[0].record.documentitrasferiti.isEmpty());
    const auto si = tutti<recsaldiiva>(dirdati + "2003ABsi");
    ASSERT_EQ(si.size(), 1u);
    EXPECT_EQ(si[0].chiave, "1");
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(si[0].record.saldo[k], 0.0);
    EXPECT_TRUE(tutti<recsceltamodulo>(dirdati + "ABssmod").empty());
    EXPECT_TRUE(tutti<recconto>(dirdati + "2003ABpc").empty());

    const auto pr = tutti<recprogressivo>(dirdati + "2003ABpr");
    ASSERT_EQ(pr.size(), 66u);
    for (const auto& p : pr) {
        EXPECT_EQ(p.record.valore, p.chiave == "conto" ? 50 : 0) << p.chiave.toStdString();
        EXPECT_TRUE(p.record.testo.isEmpty());
    }
}

TEST_F(InstallazioneProva, UnPassoFallitoSiSegnalaConLaSuaPosizioneEIlRestoProsegue) {
    // "ia" of the new year is in the way: its creation fails, the rest is made.
    const VoceCatalogo* v = vocecatalogo("ia");
    ASSERT_EQ(VmxCreate(dirdati + "2004ADia", v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(dirdati + "2004ADia", 0, 3, h, VmxPassword), 0);
        // This row tells the old archive from a newly created one, which would not hold it.
        recivaacquisti riga;
        riga.protocollo = "00007";
        ASSERT_EQ(VmxPut(h, "00000001", riga, 1), 0);
        VmxClose(h);
    }
    RisponditoreScriptato r;
    // 664 is the plan's position for creating "ia". The box must be expected before the run, which
    // has no step callback and so reports here.
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  8\rOperazione: creazione archivi\rArchivio: iva acquisti\rPosizione:  664");
    creaannoazienda(pianonuovaazienda(), "2004", "AD");
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    // "pr" and "ssmod" both come after "ia" in the order, so finding them shows that the run went
    // on past the failure.
    EXPECT_EQ(tutti<recprogressivo>(dirdati + "2004ADpr").size(), 66u);
    EXPECT_TRUE(esistearchivio(dirdati + "ADssmod"));
    // The archive in the way is kept as it was, never replaced.
    const auto ia = tutti<recivaacquisti>(dirdati + "2004ADia");
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia[0].record.protocollo, "00007");
}

TEST_F(InstallazioneProva, ProgressiviNonScrittiSegnalatiUnoPerUno) {
    // A "pr" of another layout in the way: its creation and every counter
    // write report, each with its own position.
    const VoceCatalogo* v = vocecatalogo("ct");
    // The key of "ct" has length 1, against 10 for "pr".
    ASSERT_EQ(VmxCreate(dirdati + "2005ACpr", v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    std::vector<PassoCreazione> passi;
    creaannoazienda(pianonuovoanno(137), "2005", "AC", [&](const PassoCreazione& p) { passi.push_back(p); });
    // One failed creation and 68 failed counter writes make 69. The first step carries 4, the
    // archive number of "pr"; the next is the write of "of" at 887, the plan's first counter, and
    // the last is "regia9" at 949.
    ASSERT_EQ(passi.size(), 69u);
    EXPECT_EQ(passi[0].operazione, 1);
    EXPECT_EQ(passi[0].archivio, 4);
    EXPECT_EQ(passi[0].posizione, 885);
    EXPECT_EQ(passi[1].operazione, 4);
    EXPECT_EQ(passi[1].posizione, 887);
    EXPECT_EQ(passi.back().posizione, 949);
    EXPECT_TRUE(esistearchivio(dirdati + "2005ACsi"));
}

TEST(PianoCreazione, NuovaAziendaComeNellaTabellaDellePosizioni) {
    const PianoCreazione a = pianonuovaazienda();
    // Creation of each archive: (archive number, third argument, position).
    const struct { const char* codice; int archivio; int terzo; int lunghezza; int posizione; } creazioni[] = {
        {"ct", 2, 0, 1, 658},  {"pc", 1, 0, 5, 662},    {"iv", 5, 0, 8, 663},  {"ia", 6, 0, 8, 664},
        {"ic", 7, 0, 8, 665},  {"tt", 25, 0, 8, 666},   {"si", 11, 0, 1, 670}, {"sd", 17, 0, 8, 679},
        {"ma", 14, 0, 15, 676}, {"mm", 15, 5120, 8, 677}, {"ssmod", 24, 0, 1, 669}, {"xx", 12, 5120, 8, 674},
        {"sf", 19, 0, 8, 681}, {"pr", 4, 0, 10, 706},
    };
    // Stops the test on a mismatch, since the loop below indexes the list up to 13.
    ASSERT_EQ(a.ordine.size(), 14);
    for (int i = 0; i < 14; ++i) {
        const auto& c = creazioni[i];
        EXPECT_EQ(a.ordine[i], c.codice);
        const VoceCatalogo* v = vocecatalogo(c.codice);
        EXPECT_EQ(v->numero, c.archivio) << c.codice;
        EXPECT_EQ(v->opzioni, c.terzo) << c.codice;
        EXPECT_EQ(v->lunghezzachiave, c.lunghezza) << c.codice;
        EXPECT_EQ(a.creazione.at(c.codice), c.posizione) << c.codice;
    }
    // Opening, writing and closing "ct" follow its creation at 658; those of "si" follow 670.
    EXPECT_EQ(std::vector<int>({a.aperturact, a.scritturact, a.chiusuract}), std::vector<int>({659, 660, 661}));
    EXPECT_EQ(std::vector<int>({a.aperturasi, a.scritturasi, a.chiusurasi}), std::vector<int>({671, 672, 673}));
    EXPECT_EQ(a.aperturapr, 707);
    EXPECT_EQ(a.chiusurapr, 769);

    // The counters in writing order with their positions.
    QStringList attesi = {"rr 715", "mc 716", "mm 717", "ia 718", "ic 720", "iv 719", "conto 721", "dati 722",
                          "scaclird 725", "scaclitr 726", "scafornrd 728", "giornale 729", "codpag 731"};
    // Each offset is one less than the first position: "fv1" is 732 + 1 = 733 and "fv9" 741, then
    // "prot1" is 742.
    for (int i = 1; i <= 9; ++i) attesi << QString("fv%1 %2").arg(i).arg(732 + i);
    for (int i = 1; i <= 7; ++i) attesi << QString("prot%1 %2").arg(i).arg(741 + i);
    // 749 is skipped, so these two cannot join the loop above.
    attesi << "prot8 750" << "prot9 751";
    for (int i = 1; i <= 9; ++i) attesi << QString("co%1 %2").arg(i).arg(2430 + i);
    attesi << "regiv1 752" << "regiv2 752";
    // The offset is 750 because "regiv1" and "regiv2" share 752: "regiv3" is 753 and "regiv9" 759,
    // with "regia1" next at 760.
    for (int i = 3; i <= 9; ++i) attesi << QString("regiv%1 %2").arg(i).arg(750 + i);
    for (int i = 1; i <= 9; ++i) attesi << QString("regia%1 %2").arg(i).arg(759 + i);
    // Most of these have lower positions yet are written last: the list follows the writing order,
    // not the numbering.
    attesi << "of 708" << "co 709" << "bp 710" << "bv 711" << "fp 712" << "or 713" << "bc 714" << "xx 723";
    QStringList scritti;
    for (const auto& c : a.progressivi) scritti << QString("%1 %2").arg(c.nome).arg(c.posizione);
    EXPECT_EQ(scritti, attesi);
}
