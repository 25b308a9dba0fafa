// What a copy carried into the next year records of its origin: the
// instalments of one invoice told apart, a copy of an earlier version still
// found, and a copy acted on in its own year known from one as written.
#include <gtest/gtest.h>

#include <set>

#include "archives/riporti.h"

namespace {

recscadenzacliente rata(const char* scadenza, double importo) {
    recscadenzacliente r;
    r.intestatario = "00001";
    r.numerofattura = "00012";
    r.datafattura = "20031110";
    r.datascadenza = scadenza;
    r.importo = importo;
    return r;
}

}  // namespace

// One key of the old year met by copies of two instalments of one invoice
// (given to each at another moment): each instalment finds its own copy;
// a copy written by an earlier version (three parts) is found by the
// invoice alone.
TEST(Riporti, LeRateDiUnaFatturaSiDistinguono) {
    const recscadenzacliente prima = rata("20031210", 18), seconda = rata("20040110", 18);
    CopieRiportate copie;
    copie.emplace("00000002", copiariportata("00000007", origineriporto("00000002", improntariporto(seconda), "c1",
                                                                        improntavoce(seconda))));
    EXPECT_EQ(copiadi(copie, "00000002", prima), nullptr);
    ASSERT_NE(copiadi(copie, "00000002", seconda), nullptr);
    EXPECT_EQ(copiadi(copie, "00000002", seconda)->chiave, "00000007");
    copie.emplace("00000002",
                  copiariportata("00000009", origineriporto("00000002", improntaanteriore(prima), "c0")));
    ASSERT_NE(copiadi(copie, "00000002", prima), nullptr);
    EXPECT_EQ(copiadi(copie, "00000002", prima)->chiave, "00000009");
    EXPECT_EQ(copiadi(copie, "00000002", seconda)->chiave, "00000007");
    EXPECT_EQ(copiadi(copie, "00000003", seconda), nullptr);
}

// The fingerprints are stored on copies: the same values from one version
// to the next, and the same taken from the record as stored as from the
// record decoded (accents, a line far down, a price with no exact double).
TEST(Riporti, ImpronteStabiliEUgualiDalRecordScritto) {
    recscadenzacliente r = rata("20040110", 18.35);
    r.intestatario = QString::fromUtf8("Città");
    recdocumento d;
    d.intestatario = "00001";
    d.numero[2] = "00004";
    d.data[2] = "20031201";
    d.codice[1] = "A18";
    d.descrizione[1] = QString::fromUtf8("Però");
    d.quantita[1] = 7;
    d.prezzo[1] = 0.1;
    d.descrizione[40] = "x";
    EXPECT_EQ(improntariporto(r), "5db7a28318");
    EXPECT_EQ(improntaanteriore(r), "da2afa8707");
    EXPECT_EQ(improntavoce(r), "34679ee962");
    EXPECT_EQ(improntariporto(d), "15e298ecbd");
    EXPECT_EQ(improntavoce(d), "beaecf33f3");
    EXPECT_EQ(improntacopia(d), "4fe37ce9c6");
    const VmxRecord sr = codifica(r), sd = codifica(d);
    RecordScritto<recscadenzacliente> lr;
    RecordScritto<recdocumento> ld;
    ASSERT_TRUE(lr.leggi(QByteArrayView(sr.dati)));
    ASSERT_TRUE(ld.leggi(QByteArrayView(sd.dati)));
    EXPECT_EQ(improntariporto(lr), improntariporto(r));
    EXPECT_EQ(improntaanteriore(lr), improntaanteriore(r));
    EXPECT_EQ(improntavoce(lr), improntavoce(r));
    EXPECT_EQ(improntacopiascritta(lr), improntacopia(r));
    EXPECT_EQ(improntariporto(ld), improntariporto(d));
    EXPECT_EQ(improntaanteriore(ld), improntaanteriore(d));
    EXPECT_EQ(improntavoce(ld), improntavoce(d));
    EXPECT_EQ(improntacopiascritta(ld), improntacopia(d));
    // A record of another type reads as none.
    EXPECT_FALSE(ld.leggi(QByteArrayView(sr.dati)));
}

// The copy's fingerprint as written: a mark of a further carry-over leaves
// it untouched; a payment, a change of amount or of due date do not.
TEST(Riporti, UnaCopiaToccataSiRiconosce) {
    recscadenzacliente copia = rata("20040110", 18);
    impostaorigine(copia.riservato10, origineriporto("00000002", improntariporto(copia), "c1", improntavoce(copia)));
    suggellacopia(copia);
    const CopiaRiportata c = copiariportata("00000007", originedi(copia.riservato10));
    EXPECT_EQ(c.riportato, improntavoce(rata("20040110", 18)));
    EXPECT_EQ(improntacopia(copia), c.scritta);
    recscadenzacliente portata = copia;
    impostasegno(portata.riservato10, segnoriporto("2005", "c9", "00000003"));
    EXPECT_EQ(improntacopia(portata), c.scritta);
    // Read from the stored record, the same fingerprint without decoding.
    EXPECT_EQ(improntacopiascritta<recscadenzacliente>(codifica(copia).dati), c.scritta);
    EXPECT_EQ(improntacopiascritta<recscadenzacliente>(codifica(portata).dati), c.scritta);
    for (const auto& cambia : std::initializer_list<void (*)(recscadenzacliente&)>{
             [](recscadenzacliente& r) { r.datapagamento = "20040210"; },
             [](recscadenzacliente& r) { r.importo = 18.01; },
             [](recscadenzacliente& r) { r.datascadenza = "20040111"; }}) {
        recscadenzacliente toccata = copia;
        cambia(toccata);
        EXPECT_NE(improntacopia(toccata), c.scritta);
        EXPECT_NE(improntacopiascritta<recscadenzacliente>(codifica(toccata).dati), c.scritta);
    }
    // A document the same way, its carry field amid its others; a record
    // of another type reads as none.
    recdocumento d;
    d.intestatario = "00001";
    d.numero[2] = "00004";
    d.codice[1] = "A18";
    d.quantita[1] = 7;
    impostaorigine(d.riservato43, origineriporto("00000002", improntariporto(d), "c1", improntavoce(d)));
    suggellacopia(d);
    EXPECT_EQ(improntacopiascritta<recdocumento>(codifica(d).dati), improntacopia(d));
    EXPECT_EQ(improntacopiascritta<recdocumento>(codifica(d).dati), copiariportata("1", originedi(d.riservato43)).scritta);
    d.quantita[1] = 8;
    EXPECT_NE(improntacopiascritta<recdocumento>(codifica(d).dati), copiariportata("1", originedi(d.riservato43)).scritta);
    EXPECT_EQ(improntacopiascritta<recdocumento>(codifica(copia).dati), QString());
    // What the original held as carried: its amount changed, it no longer
    // stands for the copy.
    EXPECT_NE(improntavoce(rata("20040110", 19)), c.riportato);
}

// A copy sealed and encoded at once is the copy sealed then encoded, byte
// for byte, and a carry field written into a record as stored is the record
// decoded and encoded again with it: deadlines of both kinds and a document
// whose carry field stands amid other fields, with text beyond ASCII.
TEST(Riporti, IlSigilloEIlSegnoScrittiNelRecord) {
    const auto prova = [](auto r, auto campo) {
        impostaorigine(r.*campo, origineriporto("00000002", improntariporto(r), "c1", improntavoce(r)));
        auto atteso = r;
        suggellacopia(atteso);
        const VmxRecord scritto = copiasuggellata(r);
        EXPECT_EQ(r.*campo, atteso.*campo);
        EXPECT_EQ(scritto.dati, codifica(atteso).dati);
        EXPECT_EQ(improntacopiascritta<decltype(r)>(scritto.dati), copiariportata("1", originedi(r.*campo)).scritta);
        VmxRecord segnato;
        const QString segno = segnoriporto("2005", "c9 è", "00000003") + u'|' + originedi(r.*campo);
        ASSERT_TRUE(conilcampo<decltype(r)>(scritto.dati, segno, segnato));
        r.*campo = segno;
        EXPECT_EQ(segnato.dati, codifica(r).dati);
        EXPECT_FALSE(conilcampo<decltype(r)>(QByteArrayView("x"), segno, segnato));
    };
    recscadenzacliente c = rata("20040110", 18);
    c.riservato11 = "città";
    prova(c, &recscadenzacliente::riservato10);
    recscadenzafornitore f;
    f.intestatario = "00002";
    f.numerofattura = "7";
    f.importo = 12.5;
    prova(f, &recscadenzafornitore::riservato10);
    recdocumento d;
    d.intestatario = "00001";
    d.numero[2] = "00004";
    d.codice[1] = "A18";
    d.descrizione[1] = "Però";
    d.quantita[1] = 7;
    d.riservato63 = "dopo";
    prova(d, &recdocumento::riservato43);
}

// The record of the copies taken out of a year: a mark names one only by its
// archive, its run and the copy's key; earlier lines of runs the year no
// longer holds are dropped, each line kept once, and the record reads back.
TEST(Riporti, LeCopieTolteSiRiconosconoDalSegno) {
    recesercizio t;
    aggiungitolte(t, {copiatolta("sd", "c1", "00000007"), copiatolta("xx", "c2", "00000004")}, {"c0", "c1", "c2"});
    aggiungitolte(t, {copiatolta("sd", "c1", "00000007"), copiatolta("sf", "c3", "00000001")}, {"c1", "c3"});
    EXPECT_EQ(copietolte(t), QStringList({"sd c1 00000007", "sf c3 00000001"}));
    // A line just added stays until the next writing, whatever its run.
    aggiungitolte(t, {copiatolta("xx", "c9", "00000002")}, {"c1", "c3"});
    EXPECT_EQ(copietolte(t), QStringList({"sd c1 00000007", "sf c3 00000001", "xx c9 00000002"}));
    aggiungitolte(t, {}, {"c1", "c3"});
    EXPECT_EQ(copietolte(t), QStringList({"sd c1 00000007", "sf c3 00000001"}));
    // The same lines added again (a restore stopped and run again) are
    // written as the first time, in the same order.
    recesercizio due;
    const QStringList nuove{copiatolta("xx", "c9", "00000002"), copiatolta("sd", "c1", "00000008")};
    aggiungitolte(due, nuove, {"c1"});
    aggiungitolte(due, nuove, {"c1"});
    EXPECT_EQ(copietolte(due), QStringList({"xx c9 00000002", "sd c1 00000008"}));
    const QStringList righe = copietolte(t);
    const std::set<QString> tolte(righe.begin(), righe.end());
    EXPECT_TRUE(segnotolto(tolte, "sd", segnoriporto("2004", "c1", "00000007")));
    EXPECT_FALSE(segnotolto(tolte, "sd", segnoriporto("2004", "c1", "00000008")));
    EXPECT_FALSE(segnotolto(tolte, "sd", segnoriporto("2004", "c2", "00000007")));
    EXPECT_FALSE(segnotolto(tolte, "sf", segnoriporto("2004", "c1", "00000007")));
    EXPECT_FALSE(segnotolto(tolte, "sd", segnoriporto("2004", "c1")));
    EXPECT_EQ(copietolte(recesercizio{}), QStringList());
}

// Whether a copy of 2004 is the copy of an instalment of 2003 under its
// origin's key: by the mark the run wrote on the instalment (its year, run
// and copy), or by what the copy records the instalment held as carried.
// Another instalment given the key since, alike in party, invoice and due
// date but not in amount, never; nor a copy under the marked key written by
// another run the year lists (a key the year gave again). A copy of an
// earlier version by its invoice and, when read, by the due date it holds.
TEST(Riporti, UnaCopiaÈSoloDellaPropriaVoce) {
    const QStringList corse = {"c1", "c2"};
    const recscadenzacliente portata = rata("20040110", 18), altra = rata("20040110", 25);
    const auto nuova = [](const char* chiave, const recscadenzacliente& da, const char* corsa) {
        return copiariportata(chiave, origineriporto("00000002", improntariporto(da), corsa, improntavoce(da)));
    };
    const CopiaRiportata anteriore =
        copiariportata("00000009", origineriporto("00000002", improntaanteriore(portata), "c0"));
    CopiaRiportata anterioreletta = anteriore, anterioreallaltra = anteriore;
    anterioreletta.propria = improntapropria(portata);
    anterioreallaltra.propria = improntapropria(rata("20040210", 18));
    struct Caso {
        const char* nome;
        CopiaRiportata copia;
        recscadenzacliente voce;
        QString segno;
        bool sua;
    };
    const Caso casi[] = {
        {"come fu riportata", nuova("00000007", portata, "c1"), portata, {}, true},
        {"altro importo", nuova("00000007", portata, "c1"), altra, {}, false},
        {"altra scadenza", nuova("00000007", portata, "c1"), rata("20040210", 18), {}, false},
        {"segnata da questa copia, cambiata poi", nuova("00000007", portata, "c1"), altra,
         segnoriporto("2004", "c1", "00000007"), true},
        {"segnata da un'altra copia", nuova("00000007", portata, "c1"), altra, segnoriporto("2004", "c1", "00000008"),
         false},
        {"chiave data di nuovo da un'altra corsa", nuova("00000007", portata, "c2"), altra,
         segnoriporto("2004", "c1", "00000007"), false},
        {"corsa non più elencata, segnata al suo posto", nuova("00000007", portata, "c0"), altra,
         segnoriporto("2004", "c2", "00000007"), true},
        {"segno di un altro anno", nuova("00000007", portata, "c1"), altra, segnoriporto("2005", "c1", "00000007"),
         false},
        {"versione precedente, non letta", anteriore, altra, {}, true},
        {"versione precedente, stessa scadenza", anterioreletta, portata, {}, true},
        {"versione precedente, altra scadenza", anterioreallaltra, portata, {}, true},
        {"versione precedente, segno senza copia", anterioreallaltra, portata, segnoriporto("2004", "c0"), true},
    };
    for (const Caso& c : casi) {
        recscadenzacliente voce = c.voce;
        impostasegno(voce.riservato10, c.segno);
        EXPECT_EQ(copiadellavoce(c.copia, "2004", corse, voceoriginale(voce)), c.sua) << c.nome;
        CopieRiportate copie;
        copie.emplace("00000002", c.copia);
        EXPECT_EQ(copiadi(copie, "00000002", voce, "2004", corse) != nullptr, c.sua) << c.nome;
    }
    // A document by its lines: the same party, number and date with another
    // quantity is another document.
    recdocumento d;
    d.intestatario = "00001";
    d.numero[2] = "00004";
    d.data[2] = "20031201";
    d.codice[1] = "A18";
    d.quantita[1] = 7;
    const CopiaRiportata copiad =
        copiariportata("00000003", origineriporto("00000002", improntariporto(d), "c1", improntavoce(d)));
    EXPECT_TRUE(copiadellavoce(copiad, "2004", corse, voceoriginale(d)));
    d.quantita[1] = 8;
    EXPECT_FALSE(copiadellavoce(copiad, "2004", corse, voceoriginale(d)));
}
