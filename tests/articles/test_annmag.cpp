// Deleting an article: refused while a stock quantity is not 0, under the
// article's lock, a failed delete reported.
#include "articles/annmag.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include "articoliprova.h"
#include "platform/controls/campotesto.h"
#include "support/risponditore.h"

namespace {

// Drives the article deletion window as a user would: an article is written to "ma", its code
// typed into text1 and Command1 clicked, then the archive, the fields and the beeps are checked. A
// box comes up inside the click, so its expected text must be given to the responder beforehand.
// Where the deletion is refused or fails, the article must still be there. The last test goes
// through the menu instead.
const char* const rifiutato = "L'articolo non può essere annullato";

}  // namespace

TEST_F(ArticoliProva, AnnmagRifiutaOgniQuantitaDiversaDaZero) {
    // Each case sets one quantity and leaves the others at their defaults, so the refusal can come
    // from that field alone. The 0.5 would slip past a check that cut to whole numbers, the -3
    // past one that looked only for values above 0.
    const struct {
        const char* nome;
        double recarticolo::*campo;
        double valore;
    } casi[] = {
        {"esistenza iniziale", &recarticolo::esistenzainiziale, 1},
        {"carico", &recarticolo::carico, 2},
        {"scarico", &recarticolo::scarico, 0.5},
        {"reso clienti", &recarticolo::resoclienti, 1},
        {"reso fornitori", &recarticolo::resofornitori, 1},
        {"esistenza negativa", &recarticolo::esistenza, -3},
        {"impegnato", &recarticolo::impegnato, 4},
        {"ordinato", &recarticolo::ordinato, 1},
    };
    for (const auto& c : casi) {
        recarticolo a;
        a.codice = "A1";
        a.descrizione = "Vite";
        a.*c.campo = c.valore;
        scriviarticolo(a);
        RisponditoreScriptato r;
        ANNMAG w;
        EXPECT_EQ(w.windowTitle(), "Annullamento articolo di magazzino");
        scegli(w, "A1");
        EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), "Vite");
        r.atteso(ui::esclamazione, "Attenzione", QString::fromUtf8(rifiutato));
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1) << c.nome;
        EXPECT_TRUE(leggiarticolo("A1")) << c.nome;
        EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "A1");
        EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), "Vite");
    }
}

TEST_F(ArticoliProva, AnnmagEliminaSenzaDomandaQualunquePrezzo) {
    RisponditoreScriptato r;
    recarticolo a;
    a.codice = "A1";
    a.descrizione = "Vite";
    a.valorecarico = 50;
    a.ultimoprezzoacquisto = 3;
    // Not among the fields that block: a disponibilita of 2 must not stop the deletion, nor must
    // the prices and the purchase date.
    a.disponibilita = 2;
    a.listino[1] = 9;
    a.ultimadataacquisto = "20030101";
    scriviarticolo(a);
    // A second article, so the count of 1 below shows that only A1 went.
    articolo("A2", "Dado");
    ANNMAG w;
    // A widget has the focus only in an active window, which the hasFocus() check below depends
    // on.
    attiva(w);
    scegli(w, "A1");
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(leggiarticolo("A1"));
    EXPECT_EQ(quanti(), 1);
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "");
    EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), "");
    EXPECT_TRUE(figlio<QLineEdit>(w, "text1")->hasFocus());
    EXPECT_EQ(r.beeps, 0);
}

TEST_F(ArticoliProva, AnnmagCodiceSconosciutoOCampoVuoto) {
    RisponditoreScriptato r;
    articolo("A1", "Vite");
    ANNMAG w;
    // An empty field: nothing.
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    // A code no article has: the check beeps, "&Elimina" empties the window
    // without a message.
    scegli(w, "ZZ");
    // One beep in all: the earlier click on the empty field gave none.
    EXPECT_EQ(r.beeps, 1);
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "");
    EXPECT_EQ(quanti(), 1);
}

TEST_F(ArticoliProva, AnnmagCodiceAlPiuTrediciCaratteri) {
    ANNMAG w;
    // Sixteen letters are typed and the thirteenth is M; the last three must be dropped.
    digita(figlio<QLineEdit>(w, "text1"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "ABCDEFGHIJKLM");
}

TEST_F(ArticoliProva, AnnmagRileggeSottoBloccoPrimaDiEliminare) {
    RisponditoreScriptato r;
    recarticolo a = articolo("A1", "Vite");
    ANNMAG w;
    scegli(w, "A1");
    // Another workstation posts a load after the code check.
    a.carico = 1;
    // scegli has already run the code check with these at 0, so the refusal can only come from the
    // record read again at the click.
    a.esistenza = 1;
    scriviarticolo(a);
    r.atteso(ui::esclamazione, "Attenzione", QString::fromUtf8(rifiutato));
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(leggiarticolo("A1"));
}

TEST_F(ArticoliProva, AnnmagNonEliminaUnArticoloBloccato) {
    RisponditoreScriptato r;
    articolo("A1", "Vite");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    // The lock is held through a second handle, which stays open until the end of the test. The
    // expected report names the read, not the deletion: the window must stop before it tries to
    // delete.
    ASSERT_EQ(VmxLock(h, "A1"), 0);
    attesablocco = 30;
    ANNMAG w;
    scegli(w, "A1");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(3, "lettura dati", "magazzino"));
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(leggiarticolo("A1"));
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "A1");
    VmxClose(h);
}

TEST_F(ArticoliProva, AnnmagCancellazioneFallitaRiferita) {
    RisponditoreScriptato r;
    articolo("A1", "Vite");
    ANNMAG w;
    scegli(w, "A1");
    // Makes the deletion in "ma" fail with error 15, the code that the report must then carry.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::del, 1, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "cancellazione dati", "magazzino"));
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(leggiarticolo("A1"));
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "A1");
    EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), "Vite");
    // The lock was released.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxLock(h, "A1"), 0);
    VmxClose(h);
}

// The menu entries open the windows once they are registered; the deletion
// only while no other window is visible.
TEST_F(ArticoliProva, VociDelMenuMagazzino) {
    RisponditoreScriptato r;
    EXPECT_TRUE(finestraregistrata("ricercam"));
    EXPECT_TRUE(finestraregistrata("ricercam2"));
    MDIForm1 f;
    for (const char* voce : {"ma4", "ma9", "ma10"}) EXPECT_TRUE(f.findChild<QAction*>(voce)->isEnabled()) << voce;
    for (const char* nome : {"REGES", "REGSM"}) {
        // Comparing with a QString compares the text; two const char* would compare addresses.
        f.findChild<QAction*>(nome == QString("REGES") ? "ma9" : "ma10")->trigger();
        QWidget* w = finestracaricata(nome);
        ASSERT_NE(w, nullptr) << nome;
        auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(cornice, nullptr) << nome;
        EXPECT_FALSE(cornice->windowFlags() & Qt::WindowMaximizeButtonHint) << nome;
    }
    // The two windows opened by the loop are still there, so this refusal depends on the order of
    // the steps: one box, one beep and no ANNMAG loaded.
    r.atteso(ui::esclamazione, "Vesko", "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
    f.findChild<QAction*>("ma4")->trigger();
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(finestracaricata("ANNMAG"), nullptr);
}
