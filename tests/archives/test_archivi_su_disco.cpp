// The open and close procedures and the struct reads and writes on real
// archives in a temporary data directory.
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "support/risponditore.h"

namespace {

// Gives each test an empty data directory of its own. The archive names come from the globals
// dirdati, annolavoro and codazienda, so SetUp sets all three before a test creates or opens
// anything; "ma" then becomes 2003CDma.isd in that directory.
class ArchiviSuDisco : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        // The slash is needed because the file name is joined straight onto dirdati.
        dirdati = cartella.path() + "/";
        annolavoro = "2003";
        codazienda = "CD";
    }
    // Creates an empty archive with the key length, options and index specification of its
    // catalogue entry, so `codice` must be in the catalogue. A failed ASSERT here ends only this
    // helper, not the test that called it.
    void crea(const QString& codice) {
        const VoceCatalogo* v = vocecatalogo(codice);
        ASSERT_EQ(VmxCreate(nomearchivio(codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0)
            << codice.toStdString();
    }
    // Removed with its files when the fixture is destroyed; gtest builds a new fixture for each
    // test, so no archive passes from one test to the next.
    QTemporaryDir cartella;
};

// One archive's open and close procedures, with the name and the two position numbers their
// reports must show.
struct Coppia {
    void (*apri)();
    void (*chiudi)();
    const char* archivio;
    int posizioneapertura, posizionechiusura;
};

}  // namespace

// In an empty data directory every open fails and is reported with its own
// numbers; the close of the handle that did not open is reported too.
TEST_F(ArchiviSuDisco, AperturaEChiusuraSegnalanoLeLoroPosizioni) {
    const Coppia coppie[] = {
        {apriparam, chiudiparam, "parametri", 1310, 1313}, {apricpag, chiudicpag, "codici pag.", 21, 40},
        {aprimodulo, chiudimodulo, "modulo", 29, 48},      {aprissmod, chiudissmod, "scelta modulo", 30, 49},
        {apriiv, chiudiiv, "iva vendite", 25, 44},         {apriia, chiudiia, "iva acquisti", 23, 42},
        {apriic, chiudiic, "iva corrisp.", 24, 43},        {apritt, chiuditt, "tt", 36, 54},
        {aprisi, chiudisi, "saldi iva", 34, 52},           {aprisd, chiudisd, "scad. clienti rd", 32, 50},
        {aprisf, chiudisf, "scad. fornitori", 33, 51},     {aprima, chiudima, "magazzino", 26, 45},
        {aprimm, chiudimm, "movim. magazzino", 28, 47},    {aprixx, chiudixx, "documenti", 37, 55},
    };
    for (const auto& c : coppie) {
        SCOPED_TRACE(c.archivio);
        // A new responder for each pair. The expected messages are scripted before the call
        // because they are shown while the procedure runs.
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 QString("Errore:  13\rOperazione: apertura file\rArchivio: %1\rPosizione:  %2")
                     .arg(c.archivio)
                     .arg(c.posizioneapertura));
        c.apri();
        // The same number stands in the report's text: the procedures leave their outcome in the
        // global statoisam.
        EXPECT_EQ(statoisam, 13);
        r.verifica();
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 QString("Errore:  4\rOperazione: chiusura file\rArchivio: %1\rPosizione:  %2")
                     .arg(c.archivio)
                     .arg(c.posizionechiusura));
        // Called although the open failed: closing a handle that is not open gives 4, a different
        // status from the open's 13.
        c.chiudi();
        EXPECT_EQ(statoisam, 4);
    }
}

TEST_F(ArchiviSuDisco, ArticoloScrittoERiletto) {
    crea("ma");
    EXPECT_TRUE(QFileInfo::exists(dirdati + "2003CDma.isd"));
    RisponditoreScriptato r;  // nothing may be reported
    aprima();
    ASSERT_EQ(statoisam, 0);

    azzeraarticolo();
    bufmaw.codice = "VITE6";
    bufmaw.descrizione = "Vite testa esagonale";
    bufmaw.categoria = "MINUTERIA";
    bufmaw.listino[3] = 1.25;
    // 0.29 has no exact binary form, and it is compared below with EXPECT_EQ, so the archive must
    // give back the very same double. Elements 3 and 50 also show that array positions are kept.
    bufmaw.listino[50] = 0.29;
    statoisam = VmxPut(hma, bufmaw.codice, bufmaw, 1);
    EXPECT_EQ(statoisam, 0);
    EXPECT_EQ(VmxPut(hma, bufmaw.codice, bufmaw, 1), 2);  // the code exists

    // Emptied so that the values checked below can only come from the read.
    bufmar = recarticolo{};
    QString trovata, primaria;
    // `trovata` receives the key of the index searched, here the description, and `primaria` the
    // record's primary key.
    statoisam = VmxGet(hma, 4, 1, "Vite testa esagonale", trovata, primaria, bufmar);  // by description
    EXPECT_EQ(statoisam, 0);
    EXPECT_EQ(primaria, "VITE6");
    EXPECT_EQ(trovata, "Vite testa esagonale");
    EXPECT_EQ(bufmar.codice, "VITE6");
    EXPECT_EQ(bufmar.categoria, "MINUTERIA");
    EXPECT_EQ(bufmar.listino[3], 1.25);
    EXPECT_EQ(bufmar.listino[50], 0.29);

    // a miss leaves the read buffer as it was
    statoisam = VmxGet(hma, 0, 1, "BULLONE", trovata, primaria, bufmar);
    // 1 is the status of a key not found; VITE6 is still there from the read before.
    EXPECT_EQ(statoisam, 1);
    EXPECT_EQ(bufmar.codice, "VITE6");

    chiudima();
    EXPECT_EQ(statoisam, 0);
}

TEST_F(ArchiviSuDisco, SceltaModuloDellAziendaSenzaAnno) {
    crea("ssmod");
    // This name has the company but no year, unlike 2003CDma.isd.
    EXPECT_TRUE(QFileInfo::exists(dirdati + "CDssmod.isd"));
    RisponditoreScriptato r;
    aprissmod();
    ASSERT_EQ(statoisam, 0);
    bufssmodw = recsceltamodulo{};
    bufssmodw.nomemodulo[8] = "Fattura accompagnatoria";
    EXPECT_EQ(VmxPut(hssmod, "1", bufssmodw, 0), 0);
    QString trovata, primaria;
    EXPECT_EQ(VmxGet(hssmod, 0, 1, "1", trovata, primaria, bufssmodr), 0);
    // Compares the whole array, so the names left empty must come back empty too, and the one at 8
    // in its place.
    EXPECT_EQ(bufssmodr.nomemodulo, bufssmodw.nomemodulo);
    chiudissmod();
    EXPECT_EQ(statoisam, 0);
}

// A record read as another record type is refused and the buffer kept.
TEST_F(ArchiviSuDisco, RecordCheNonCorrispondeLasciaIlBuffer) {
    crea("pr");
    RisponditoreScriptato r;
    apriarchivio(nomearchivio("pr"), hpr, 4, 1302);
    ASSERT_EQ(statoisam, 0);
    bufprw.valore = 50;
    bufprw.testo = "";
    EXPECT_EQ(VmxPut(hpr, "conto", bufprw, 0), 0);
    recazienda azienda;
    // A marker: had the refused read touched the struct before giving up, this text would be gone.
    azienda.ragionesociale = "Azienda di prova";
    QString trovata, primaria;
    // The key exists, so the status is 7 and not the 1 of a miss. The read below, with the right
    // type, shows that the record and the handle still serve.
    EXPECT_EQ(VmxGet(hpr, 0, 1, "conto", trovata, primaria, azienda), 7);
    EXPECT_EQ(azienda.ragionesociale, "Azienda di prova");
    EXPECT_EQ(VmxGet(hpr, 0, 1, "conto", trovata, primaria, bufprr), 0);
    EXPECT_EQ(bufprr.valore, 50);
    chiudiarchivio(hpr, 4, 89);
    EXPECT_EQ(statoisam, 0);
}

// A walk asking for some fields of each record gets those of the record it
// is on; its keys come as with the whole record.
TEST_F(ArchiviSuDisco, LetturaDiAlcuniCampi) {
    crea("pc");
    RisponditoreScriptato r;
    apriarchivio(nomearchivio("pc"), hpc, 1, 1101);
    ASSERT_EQ(statoisam, 0);
    // The primary keys run against the descriptions: Conto 01 has key 99 and Conto 40 has key 60.
    // A walk in primary key order would therefore fail at its first record.
    for (int i = 1; i <= 40; ++i) {
        recconto c;
        // Two digits, because keys sort as text: "Conto 2" would come after "Conto 10".
        c.descrizione = QStringLiteral("Conto %1").arg(i, 2, 10, QLatin1Char('0'));
        c.tipo = i % 2 ? "c" : "cc";
        c.note = "nota";
        ASSERT_EQ(VmxPut(hpc, QStringLiteral("%1").arg(100 - i), c, 1), 0);
    }
    recconto letto;
    QString trovata, primaria;
    // Puts index 1 before its first key, so that the first read of the loop, which asks for the
    // next record, gives Conto 01.
    VmxBOF(hpc, 1);
    int n = 0;
    // Any status other than 0 ends the loop, a failure as well as the end of the archive; the
    // count of 40 below tells them apart.
    while (VmxGet(hpc, 1, 2, QString(), trovata, primaria, letto, &recconto::descrizione, &recconto::tipo) == 0) {
        ++n;
        EXPECT_EQ(letto.descrizione, QStringLiteral("Conto %1").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(trovata, letto.descrizione);
        EXPECT_EQ(primaria, QString::number(100 - n));
        EXPECT_EQ(letto.tipo, n % 2 ? "c" : "cc");
        // Every record holds "nota", but the field was not asked for and stays as `letto` was
        // constructed.
        EXPECT_TRUE(letto.note.isEmpty());
    }
    EXPECT_EQ(n, 40);
    // by primary key, and the whole record as before
    EXPECT_EQ(VmxGet(hpc, 0, 0, "77", trovata, primaria, letto), 0);
    // Key 77 is 100 - 23, hence Conto 23.
    EXPECT_EQ(letto.descrizione, "Conto 23");
    EXPECT_EQ(letto.note, "nota");
    EXPECT_EQ(trovata, "77");
    chiudiarchivio(hpc, 1, 1102);
    EXPECT_EQ(statoisam, 0);
}
