// Opening stock and minimum stock of one article, under its lock.
#include "articles/reges.h"
#include "articles/regsm.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "articoliprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "support/risponditore.h"

namespace {

recarticolo progressivi() {
    recarticolo a;
    a.codice = "A1";
    a.descrizione = "Vite";
    a.esistenzainiziale = 1234.5;
    a.carico = 5;
    a.scarico = 3;
    a.resoclienti = 1;
    a.resofornitori = 2;
    a.impegnato = 4;
    a.ordinato = 6;
    // As stored, not agreeing with the other quantities.
    a.esistenza = 99;
    a.disponibilita = 98;
    a.scortaminima = 7;
    a.valorecarico = 12.5;
    a.listino[2] = 3;
    return a;
}

}  // namespace

TEST_F(ArticoliProva, RegesRicalcolaEsistenzaEDisponibilita) {
    RisponditoreScriptato r;
    const recarticolo a = progressivi();
    scriviarticolo(a);
    REGES w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Variazione esistenza iniziale");
    scegli(w, "A1");
    EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), "Vite");
    EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "1.234,50");
    digita(figlio<QLineEdit>(w, "text2"), "10");
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    recarticolo atteso = a;
    atteso.esistenzainiziale = 10;
    atteso.esistenza = 11;
    atteso.disponibilita = 13;
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), atteso));
    for (QWidget* c : std::initializer_list<QWidget*>{figlio<QLineEdit>(w, "text1"), figlio<QLineEdit>(w, "text2")})
        EXPECT_EQ(static_cast<QLineEdit*>(c)->text(), "");
    EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), "");
    EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "");
    EXPECT_TRUE(figlio<QLineEdit>(w, "text1")->hasFocus());
    EXPECT_EQ(r.beeps, 0);

    // An opening stock of 0 still computes both again.
    scegli(w, "A1");
    digita(figlio<QLineEdit>(w, "text2"), "0");
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(leggiarticolo("A1")->esistenza, 1);
    EXPECT_EQ(leggiarticolo("A1")->disponibilita, 3);
}

TEST_F(ArticoliProva, RegsmLasciaLaGiacenzaComeMemorizzata) {
    RisponditoreScriptato r;
    const recarticolo a = progressivi();
    scriviarticolo(a);
    REGSM w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Variazione scorta minima");
    scegli(w, "A1");
    EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "7,00");
    digita(figlio<QLineEdit>(w, "text2"), "-2,5");
    QTest::keyClick(figlio<QLineEdit>(w, "text2"), Qt::Key_Return);
    recarticolo atteso = a;
    atteso.scortaminima = -2.5;
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), atteso));
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "");
}

// Enter in the code field leaves it first, as a click on "OK" would: a code
// no article has is refused with its beep, "OK" is not pressed, and nothing
// is written, neither a new record nor another article.
TEST_F(ArticoliProva, InvioSulCodiceSconosciutoNonScriveNulla) {
    for (bool minima : {false, true}) {
        RisponditoreScriptato r;
        const recarticolo a = progressivi();
        scriviarticolo(a);
        std::unique_ptr<QuantitaArticolo> w(minima ? static_cast<QuantitaArticolo*>(new REGSM)
                                                   : static_cast<QuantitaArticolo*>(new REGES));
        attiva(*w);
        // The buffers hold the article just shown.
        scegli(*w, "A1");
        figlio<QLineEdit>(*w, "text1")->setFocus();
        digita(figlio<QLineEdit>(*w, "text1"), "ZZ");
        digita(figlio<QLineEdit>(*w, "text2"), "5");
        figlio<QLineEdit>(*w, "text1")->setFocus();
        QSignalSpy premuto(figlio<QPushButton>(*w, "Command1"), &QPushButton::clicked);
        QTest::keyClick(figlio<QLineEdit>(*w, "text1"), Qt::Key_Return);
        EXPECT_EQ(premuto.count(), 0);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(quanti(), 1);
        EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a));
        EXPECT_EQ(figlio<QLineEdit>(*w, "text1")->text(), "ZZ");
        EXPECT_TRUE(figlio<QLineEdit>(*w, "text1")->hasFocus());
    }
}

// The article is deleted between the code check and "OK": the read under the
// lock finds nothing, and nothing is written.
TEST_F(ArticoliProva, ArticoloEliminatoPrimaDiOkNonRinasce) {
    RisponditoreScriptato r;
    scriviarticolo(progressivi());
    articolo("B1", "Dado");
    REGES w;
    attiva(w);
    scegli(w, "A1");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "A1"), 0);
    VmxClose(h);
    digita(figlio<QLineEdit>(w, "text2"), "5");
    // Straight to the click, as the code check on the leave already ran.
    figlio<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_FALSE(leggiarticolo("A1"));
    EXPECT_EQ(quanti(), 1);
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "A1");
}

TEST_F(ArticoliProva, ArticoloEliminatoSottoIlBloccoNonRinasce) {
    RisponditoreScriptato r;
    articolo("B1", "Dado");
    bufmar = progressivi();
    EXPECT_EQ(registraesistenzainiziale("A1", 3), 1);
    EXPECT_EQ(registrascortaminima("A1", 3), 1);
    EXPECT_EQ(quanti(), 1);
    EXPECT_FALSE(leggiarticolo("A1"));
}

TEST_F(ArticoliProva, RiscritturaFallitaRiferitaEFinestraVuota) {
    RisponditoreScriptato r;
    const recarticolo a = progressivi();
    scriviarticolo(a);
    REGES w;
    attiva(w);
    scegli(w, "A1");
    digita(figlio<QLineEdit>(w, "text2"), "10");
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::put, 1, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "registrazione dati", "magazzino"));
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a));
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "");
}
