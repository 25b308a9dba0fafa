/*
 * Checks the company register and the lookups built on it: the list of two-letter codes, the names
 * read back from the slots, the years found on disk and the pick of a slot for a new company. The
 * InstallazioneProva tests work on files under dirdati, where AB and AC are registered and AB has
 * the year 2003; the others pass values straight to the functions. A code's position in
 * codiciaziende() is also its slot's position in dataz.
 */
#include <unistd.h>

#include <QFile>

#include "installazioneprova.h"
#include "shell/avvio.h"

TEST(RegistroAziende, TrecentottantaCodiciInOrdineDiChiave) {
    const QStringList& c = codiciaziende();
    // 19 first letters (no J, K, O, V, W, X, Y) times 20 second letters (no A, J, K, W, X, Y) give
    // 380. Each first letter fills 20 places, so A ends at 19 and E at 99.
    ASSERT_EQ(c.size(), 380);
    EXPECT_EQ(c.front(), "AB");
    EXPECT_EQ(c[1], "AC");
    EXPECT_EQ(c[19], "AZ");
    EXPECT_EQ(c[20], "BB");
    EXPECT_EQ(c[99], "EZ");
    EXPECT_EQ(c.back(), "ZZ");
    QStringList ordinati = c;
    ordinati.sort();
    EXPECT_EQ(ordinati, c);
    for (const QString& k : c) {
        EXPECT_FALSE(QStringLiteral("OV").contains(k[0])) << k.toStdString();
        EXPECT_NE(k[1], 'A') << k.toStdString();
        for (QChar l : k) EXPECT_FALSE(QStringLiteral("JKWXY").contains(l)) << k.toStdString();
    }
}

TEST_F(InstallazioneProva, RegistroInizialeSlotEdElenco) {
    const auto slot = tutti<recazienda>(dirdati + "dataz");
    ASSERT_EQ(slot.size(), 380u);
    for (std::size_t i = 0; i < slot.size(); ++i) {
        const auto& s = slot[i];
        EXPECT_EQ(s.chiave, codiciaziende()[qsizetype(i)]);
        const bool prova = i < 2;
        EXPECT_EQ(s.record.ragionesociale, i == 0 ? "Azienda di prova" : i == 1 ? "Azienda AAAAAAAAA" : "");
        EXPECT_EQ(s.record.usata, prova ? 1 : 0);
        EXPECT_EQ(s.record.attiva, prova ? 1 : 0);
        EXPECT_TRUE(s.record.indirizzo.isEmpty() && s.record.citta.isEmpty() && s.record.partitaiva.isEmpty() &&
                    s.record.riservato7.isEmpty());
    }
    // The list goes by name, not by code: AC's name comes before AB's. The slots with an empty
    // name stay out.
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Azienda di prova"}));
}

TEST_F(InstallazioneProva, UnaSecondaInstallazioneNonCambiaNulla) {
    scrivislot("AD", "Rossi", 1, 1);
    // Both calls give 8 where creating a new year gives 0, and the slot written just before is
    // still listed: the register was not written afresh.
    EXPECT_EQ(crearegistroaziende(dirdati), 8);
    EXPECT_EQ(creaarchiviazienda(dirdati, "2003", "AB"), 8);
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Azienda di prova", "Rossi"}));
}

TEST_F(InstallazioneProva, CercaAziendaPerNomeECodice) {
    QString codice;
    EXPECT_TRUE(cercaazienda("Azienda AAAAAAAAA", codice));
    EXPECT_EQ(codice, "AC");
    EXPECT_EQ(bufdatazr.ragionesociale, "Azienda AAAAAAAAA");
    // The whole name must match; a prefix shared by both companies finds neither.
    EXPECT_FALSE(cercaazienda("Azienda", codice));
    EXPECT_EQ(statoisam, 1);
    // A free slot's empty name is no company.
    EXPECT_FALSE(cercaazienda("", codice));
}

TEST_F(InstallazioneProva, AnniDisponibiliSoloTraIl1990EIl2030) {
    // All four years are created, but the list keeps 1990 to 2030, both ends included.
    for (const char* anno : {"1989", "1990", "2030", "2031"}) ASSERT_EQ(creaarchiviazienda(dirdati, anno, "AB"), 0);
    EXPECT_EQ(annidisponibili("AB"), QStringList({"1990", "2003", "2030"}));
    EXPECT_TRUE(annidisponibili("AC").isEmpty());
}

// A year is there by its "ct" under its very name, a file of its own,
// whether or not it opens.
TEST_F(InstallazioneProva, AnniDisponibiliDaiFileDellaCartella) {
    ASSERT_EQ(creaarchiviazienda(dirdati, "2005", "AB"), 0);
    const auto scrivi = [](const QString& nome) {
        QFile f(dirdati + nome);
        return f.open(QIODevice::WriteOnly) && f.write("non è un archivio") > 0;
    };
    // Only 2006 counts, although its content is no archive. The others fail on the name:
    // lower-case company code, upper-case extension, a sign in place of a digit, five digits.
    for (const char* nome : {"2006ABct.isd", "2008abct.isd", "2009ABct.ISD", "+201ABct.isd", "20100ABct.isd"})
        ASSERT_TRUE(scrivi(nome)) << nome;
    // The relative target leads to the 2005 archive beside it, yet 2007 must not be listed.
    ASSERT_EQ(symlink("2005ABct.isd", QFile::encodeName(dirdati + "2007ABct.isd").constData()), 0);
    EXPECT_EQ(annidisponibili("AB"), QStringList({"2003", "2005", "2006"}));
}

TEST(RegistroAziende, PrimoCampoComeInputDelimitato) {
    const struct { const char* riga; const char* campo; } casi[] = {
        {"Azienda di prova", "Azienda di prova"},
        {"   Rossi srl", "Rossi srl"},
        {"Rossi, Bianchi & C.", "Rossi"},
        {"\"Rossi, Bianchi\" resto", "Rossi, Bianchi"},
        {"", ""},
    };
    // Leading blanks go, a comma ends the field unless quoted, and what follows the closing quote
    // is dropped.
    for (const auto& c : casi) EXPECT_EQ(primocampo(QString::fromUtf8(c.riga)), QString::fromUtf8(c.campo)) << c.riga;
}

TEST_F(InstallazioneProva, FileWww) {
    QString nome;
    EXPECT_FALSE(leggiwww(nome));
    QFile f(dirdati + "www");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Azienda di prova\r\naltro\r\n");
    f.close();
    EXPECT_TRUE(leggiwww(nome));
    EXPECT_EQ(nome, "Azienda di prova");
}

TEST(RegistroAziende, RicercaSlot) {
    // Slots in code order: a never-used free slot wins over a freed one.
    std::vector<SlotAzienda> slot = {{"AB", "Prova", 1}, {"AC", "", 1}, {"AD", "", 0}, {"AE", "", 0}};
    int conteggio = 0;
    EXPECT_EQ(cercaslot(slot, conteggio), "AD");
    EXPECT_EQ(conteggio, 3);
    // No never-used slot: the second pass takes the freed one, counting on.
    slot[2].nome = "Rossi";
    slot[3].usata = 1;
    slot[3].nome = "Bianchi";
    EXPECT_EQ(cercaslot(slot, conteggio), "AC");
    // Four slots in the first pass plus AB and AC in the second; the count starts again at each
    // call.
    EXPECT_EQ(conteggio, 6);
    slot[1].nome = "Verdi";
    EXPECT_EQ(cercaslot(slot, conteggio), "");
    EXPECT_EQ(conteggio, 8);
}

// A free slot whose code has archives on the disk is never given, in
// either pass: they are a company the register lost.
TEST(RegistroAziende, RicercaSlotSaltaGliArchiviSulDisco) {
    std::vector<SlotAzienda> slot = {{"AB", "Prova", 1}, {"AC", "", 1}, {"AD", "", 0, true}, {"AE", "", 0}};
    int conteggio = 0;
    EXPECT_EQ(cercaslot(slot, conteggio), "AE");
    // A slot skipped for its archives still counts.
    EXPECT_EQ(conteggio, 4);
    slot[3].suldisco = true;
    EXPECT_EQ(cercaslot(slot, conteggio), "AC");
    slot[1].suldisco = true;
    EXPECT_EQ(cercaslot(slot, conteggio), "");
}

TEST(RegistroAziende, AziendaDiUnArchivio) {
    const struct {
        const char* archivio;
        const char* azienda;
    } casi[] = {{"/d/2003ADpc", "AD"}, {"/d/2003ADpc.isd", "AD"}, {"/d/ADssmod", "AD"}, {"/d/dataz", ""},
                {"/d/civa.isd", ""},  {"/d/ABxy", ""},           {"/d/xxxxADpc", ""}, {"/d/2003AAct", ""}};
    // The year and the extension may be left out. AA gives nothing because no register code ends
    // in A.
    for (const auto& c : casi) EXPECT_EQ(aziendadelfile(c.archivio), c.azienda) << c.archivio;
}
