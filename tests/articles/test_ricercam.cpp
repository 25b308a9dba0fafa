// The article search pop-ups: the list around the typed text and the choice.
#include "articles/ricercam.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "accounts/ricerca.h"
#include "archives/variabili.h"
#include "articles/annmag.h"
#include "articoliprova.h"
#include "platform/controls/campotesto.h"
#include "support/risponditore.h"

namespace {

// Builders for the expected lines: d puts the description first, as in the list by description,
// and c the code first, as in the list by code. Their arguments follow the same order as the
// columns.
QString d(const char* descrizione, const char* codice) { return rigaricercam(descrizione, codice); }
QString c(const char* codice, const char* descrizione) { return rigaricercam2(codice, descrizione); }

}  // namespace

// By description the code starts at column 31, after 30 characters and a blank. By code the
// description starts at column 14, after 13 characters and a blank. The choice is read back from
// the line itself, so a code of the full 13 characters and a description filling its 30 must both
// survive the round trip.
TEST(RigheRicercam, ColonneEIntestazioni) {
    EXPECT_EQ(rigaricercam("Vite", "A1"), "Vite                           A1");
    EXPECT_EQ(rigaricercam2("A1", "Vite"), "A1            Vite");
    EXPECT_EQ(intestazionericercam().indexOf("Codice"), 31);
    EXPECT_EQ(intestazionericercam2().indexOf("Descrizione"), 14);
    EXPECT_EQ(sceltaricercam(rigaricercam("Vite", "ABCDEFGHIJKLM")), "ABCDEFGHIJKLM");
    EXPECT_EQ(sceltaricercam2(rigaricercam2("ABCDEFGHIJKLM", "Vite")), "ABCDEFGHIJKLM");
    EXPECT_EQ(sceltaricercam(rigaricercam(QString(30, 'x'), "ABCDEFGHIJKLM")), "ABCDEFGHIJKLM");
}

// Codes run opposite to descriptions (C5 is "B", C1 is "J"), so a list read in the wrong order
// cannot pass by chance.
TEST_F(ArticoliProva, ListeIntornoAlTestoDigitato) {
    articolo("C5", "B");
    articolo("C4", "D");
    articolo("C3", "F");
    articolo("C2", "H");
    articolo("C1", "J");
    const struct {
        const char* testo;
        bool perdescrizione;
        bool precedenti;
        QStringList righe;
        int selezionata;
    } casi[] = {
        {"", true, true, {d("B", "C5"), d("D", "C4")}, 0},
        {"F", true, true, {d("B", "C5"), d("D", "C4"), d("F", "C3"), d("H", "C2"), d("J", "C1")}, 2},
        {"E", true, true, {d("B", "C5"), d("D", "C4"), d("F", "C3"), d("H", "C2")}, 2},
        {"F", true, false, {d("F", "C3"), d("H", "C2"), d("J", "C1")}, 0},
        {"Z", true, true, {d("H", "C2"), d("J", "C1")}, -1},
        {"Z", true, false, {}, -1},
        {"", false, true, {c("C1", "J"), c("C2", "H")}, 0},
        {"C3", false, true, {c("C1", "J"), c("C2", "H"), c("C3", "F"), c("C4", "D"), c("C5", "B")}, 2},
        {"C25", false, true, {c("C1", "J"), c("C2", "H"), c("C3", "F"), c("C4", "D")}, 2},
        {"C3", false, false, {c("C3", "F"), c("C4", "D"), c("C5", "B")}, 0},
    };
    for (const auto& k : casi) {
        // A leftover choice is planted before each call to show that building the list clears it;
        // otherwise a cancelled search could return the article chosen the time before.
        sceltaricerca = "vecchia";
        const ListaRicerca l = listaricercam(k.testo, 2, k.precedenti, k.perdescrizione);
        EXPECT_EQ(l.righe, k.righe) << k.testo << k.perdescrizione << k.precedenti;
        EXPECT_EQ(l.selezionata, k.selezionata) << k.testo << k.perdescrizione << k.precedenti;
        EXPECT_EQ(sceltaricerca, "");
    }
}

// The description as its index holds it: the first 30 characters.
TEST_F(ArticoliProva, DescrizioneLungaTagliataAllIndice) {
    articolo("A1", "Bulloneria zincata a caldo M12 x 40");
    const ListaRicerca l = listaricercam("Bull", 30, false, true);
    ASSERT_EQ(l.righe.size(), 1);
    EXPECT_EQ(l.righe[0], "Bulloneria zincata a caldo M12 A1");
    EXPECT_EQ(sceltaricercam(l.righe[0]), "A1");
    // The list by code shows the description in full, with the "x 40" that the list by description
    // cuts off.
    EXPECT_EQ(listaricercam("A1", 30, false, false).righe[0], "A1            Bulloneria zincata a caldo M12 x 40");
}

TEST_F(ArticoliProva, ArchivioVuotoListaVuota) {
    RisponditoreScriptato r;
    for (bool perdescrizione : {true, false}) {
        const ListaRicerca l = listaricercam("A", 30, true, perdescrizione);
        EXPECT_TRUE(l.righe.isEmpty());
        EXPECT_EQ(l.selezionata, -1);
    }
}

TEST_F(ArticoliProva, TrentaPerLatoAlPiuSessantunoRighe) {
    // Numbers padded to three digits make text order and numeric order the same, so the first and
    // last lines can be worked out.
    for (int i = 0; i < 100; ++i)
        articolo(QString("K%1").arg(i, 3, 10, QChar('0')), QString("Art %1").arg(i, 3, 10, QChar('0')));
    const ListaRicerca l = listaricercam("Art 050", 30, true, true);
    // 30 lines before (020 to 049), the match 050 and 30 after (051 to 080) make 61, with the
    // match at index 30.
    EXPECT_EQ(l.righe.size(), 61);
    EXPECT_EQ(l.righe.first(), rigaricercam("Art 020", "K020"));
    EXPECT_EQ(l.righe.last(), rigaricercam("Art 080", "K080"));
    EXPECT_EQ(l.selezionata, 30);
    EXPECT_EQ(l.righe[30], rigaricercam("Art 050", "K050"));
    const ListaRicerca c = listaricercam("K050", 30, true, false);
    EXPECT_EQ(c.righe.size(), 61);
    EXPECT_EQ(c.righe[30], rigaricercam2("K050", "Art 050"));
}

// The list keeps the key's byte order (capitals, then small letters, then
// accented letters), so that the line selected by position is the one of the
// typed text whatever the platform's collation says.
TEST_F(ArticoliProva, OrdineDellaChiaveNonDellaLingua) {
    articolo("A1", "ancora");
    articolo("A2", "Bullone");
    articolo("A3", "àncora");
    articolo("A4", "Zeppa");
    // Beyond the 16-bit range: the text's own order puts these two the other
    // way round.
    articolo("A5", "\U0001F600 sole");
    // By code point 1F600 comes after FF21, but in UTF-16 it starts with the unit D83D, which
    // comes before FF21. The expected order below is the one by code point.
    articolo("A6", "\uFF21 largo");
    const ListaRicerca l = listaricercam("Bullone", 30, true, true);
    EXPECT_EQ(l.righe, QStringList({d("Bullone", "A2"), d("Zeppa", "A4"), d("ancora", "A1"),
                                    rigaricercam("àncora", "A3"), rigaricercam("\uFF21 largo", "A6"),
                                    rigaricercam("\U0001F600 sole", "A5")}));
    EXPECT_EQ(l.selezionata, 0);
    EXPECT_EQ(sceltaricercam(l.righe[l.selezionata]), "A2");
}

TEST_F(ArticoliProva, PopupDaF5EF6NelCampoCodice) {
    RisponditoreScriptato r;
    articolo("ABCDEFGHIJKLM", "Dado");
    articolo("B2", "Vite");
    ANNMAG w;
    attiva(w);
    // F5 opens the search by description and F6 the one by code. "Da" has no exact match and
    // selects "Dado", the next entry. Escape drops the choice, and "ZZ" lies past every code, so
    // Return finds no line selected and also gives nothing.
    const struct {
        int tasto;
        const char* digitato;
        const char* popup;
        int tastoscelta;
        const char* atteso;
        const char* descrizione;
    } casi[] = {
        {Qt::Key_F5, "Da", "ricercam", Qt::Key_Return, "ABCDEFGHIJKLM", "Dado"},
        {Qt::Key_F6, "B", "ricercam2", Qt::Key_Return, "B2", "Vite"},
        {Qt::Key_F5, "Vi", "ricercam", Qt::Key_Escape, "", ""},
        {Qt::Key_F6, "ZZ", "ricercam2", Qt::Key_Return, "", ""},
    };
    for (const auto& k : casi) {
        // Clears the description left by the case before, so that an empty one expected after a
        // cancelled choice is not compared with old text.
        figlio<QLabel>(w, "Label2")->clear();
        digita(figlio<QLineEdit>(w, "text1"), k.digitato);
        QString intestazione;
        QString nome;
        // Must be set before the key is sent: the pop-up opens and closes within that keyClick,
        // and the name and heading noted here are compared right after it.
        almodale([&](QWidget* p) {
            nome = p->objectName();
            intestazione = p->findChild<QLabel*>("Label1")->text();
            QTest::keyClick(p->findChild<QListWidget*>("List1"), Qt::Key(k.tastoscelta));
        });
        QTest::keyClick(figlio<QLineEdit>(w, "text1"), Qt::Key(k.tasto));
        EXPECT_EQ(nome, k.popup);
        EXPECT_EQ(intestazione, QString(k.popup) == "ricercam" ? intestazionericercam() : intestazionericercam2());
        // A search closed without a choice empties the field too: the "Vi" typed before Escape is
        // not kept.
        EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), k.atteso) << k.digitato;
        EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), k.descrizione) << k.digitato;
        EXPECT_EQ(sceltaricerca, k.atteso);
    }
    EXPECT_EQ(r.beeps, 0);
}
