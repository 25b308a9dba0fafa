// Article change, driven as a user would.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "articles/regmag.h"
#include "articles/varmag.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "schedeprova.h"
#include "support/mostrato.h"

namespace {

class VariazioneProva : public SchedeProva {
public:
    // Types the code into "Codice:" and leaves it.
    void carica(VARMAG& w, const QString& codice) {
        digita(w.text11, codice);
        esci(w.text11);
    }
};

}  // namespace

TEST_F(VariazioneProva, RiscriveSottoIlBloccoTenendoIProgressivi) {
    recarticolo a = articolo("A1", "8001", "F1");
    a.carico = 7;
    a.esistenza = 7;
    a.listino[3] = 4.5;
    scrivi("ma", "A1", a);
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Variazione articolo di magazzino");
    EXPECT_FALSE(w.SSTab1->isEnabled());
    w.text11->setFocus();
    EXPECT_EQ(w.text11->palette().color(QPalette::Base), QColor(255, 255, 192));

    carica(w, "A1");
    ModuloArticolo* m = w.SSTab1;
    ASSERT_TRUE(m->isEnabled());
    EXPECT_EQ(m->text1->text(), "A1");
    EXPECT_EQ(m->Combo1->currentText(), "22");
    EXPECT_EQ(m->listino[3]->valore(), 4.5);
    EXPECT_EQ(w.text11->text(), "");
    // Its own barcode and supplier code pass.
    digita(m->text4, "Vite nuova");
    digita(m->text12, " ferro ");
    w.Command1->click();
    const auto letto = leggi("A1");
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->descrizione, "Vite nuova");
    EXPECT_EQ(letto->categoria, "ferro");
    EXPECT_EQ(letto->carico, 7);
    EXPECT_EQ(letto->listino[3], 4.5);
    EXPECT_FALSE(m->isEnabled());
    EXPECT_EQ(m->text1->text(), "");
    EXPECT_TRUE(w.text11->hasFocus());
}

TEST_F(VariazioneProva, IListiniNonToccatiTengonoOgniCifra) {
    // A list converted to euro keeps all its digits; one kept from when the
    // price decimals were 3 keeps its third.
    recarticolo a = articolo("A1");
    a.listino[3] = 10000 / 1936.27;
    a.listino[4] = 12.345;
    a.listino[5] = 7.125;
    scrivi("ma", "A1", a);
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    carica(w, "A1");
    ModuloArticolo* m = w.SSTab1;
    EXPECT_EQ(m->listino[3]->text(), "5,16");
    EXPECT_EQ(m->listino[4]->text(), "12,35");
    digita(m->text4, "Vite nuova");
    digita(m->listino[5], "8,4");
    digita(m->listino[6], "3");
    w.Command1->click();
    const auto letto = leggi("A1");
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->descrizione, "Vite nuova");
    EXPECT_EQ(letto->listino[3], 10000 / 1936.27);
    EXPECT_EQ(letto->listino[4], 12.345);
    EXPECT_EQ(letto->listino[5], 8.4);
    EXPECT_EQ(letto->listino[6], 3);
    EXPECT_EQ(letto->listino[1], 0);

    // Shown again, a box typed back to what it showed keeps the stored price.
    carica(w, "A1");
    digita(m->listino[4], "12,35");
    digita(m->listino[3], "5,17");
    w.Command1->click();
    const auto riletto = leggi("A1");
    ASSERT_TRUE(riletto);
    EXPECT_EQ(riletto->listino[4], 12.345);
    EXPECT_EQ(riletto->listino[3], 5.17);
}

TEST_F(VariazioneProva, DueArticoliCollStessoCodiceABarreSonoRifiutati) {
    articolo("A1", "8001", "F1");
    articolo("A2", "8001", "F2");
    articolo("A3", "", "F1");
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    carica(w, "A2");
    ModuloArticolo* m = w.SSTab1;
    r.atteso(ui::esclamazione, "Errore", "Codice a barre già registrato");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(m->text2->hasFocus());

    digita(m->text2, "8002");
    digita(m->text3, "F1");
    r.atteso(ui::esclamazione, "Errore", "Codice fornitore già registrato");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(m->text3->hasFocus());
    EXPECT_EQ(leggi("A2")->codicebarre, "8001");

    digita(m->text3, "F9");
    w.Command1->click();
    EXPECT_EQ(leggi("A2")->codicebarre, "8002");
}

// An article whose VAT code left the table, loaded after one whose code is
// listed: the list shows no choice, "&Registra" asks for one and writes
// nothing, and the article keeps its own code until one is chosen.
TEST_F(VariazioneProva, CodiceIvaNonInElencoNonMostraQuelloDiUnAltro) {
    recarticolo a = articolo("V1");
    a.codiceiva = "20";
    scrivi("ma", "V1", a);
    recarticolo b = articolo("A2");
    b.codiceiva = "10";
    scrivi("ma", "A2", b);
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    carica(w, "A2");
    EXPECT_EQ(w.SSTab1->Combo1->currentText(), "10");
    carica(w, "V1");
    EXPECT_EQ(w.SSTab1->Combo1->currentIndex(), -1);
    EXPECT_EQ(w.SSTab1->Combo1->currentText(), "");
    digita(w.SSTab1->text4, "Vite nuova");
    r.atteso(ui::esclamazione, "Errore", "Non è stato inserita il codice iva");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(w.SSTab1->Combo1->hasFocus());
    EXPECT_EQ(leggi("V1")->codiceiva, "20");
    EXPECT_EQ(leggi("V1")->descrizione, "Articolo V1");
    EXPECT_EQ(w.SSTab1->text4->text(), "Vite nuova");

    w.SSTab1->Combo1->setCurrentIndex(w.SSTab1->Combo1->findText("22"));
    w.Command1->click();
    EXPECT_EQ(leggi("V1")->codiceiva, "22");
    EXPECT_EQ(leggi("V1")->descrizione, "Vite nuova");
    EXPECT_EQ(leggi("A2")->codiceiva, "10");
}

// A description longer than its field shows from its first character once the
// article is loaded; typing into it still goes on after its last.
TEST_F(VariazioneProva, DescrizioneLungaSiVedeDallInizio) {
    recarticolo a = articolo("A1");
    a.descrizione = QString("Martello carpentiere 500 g, ").repeated(4) + "manico in frassino";
    scrivi("ma", "A1", a);
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    carica(w, "A1");
    QLineEdit* descrizione = w.SSTab1->text4;
    ASSERT_EQ(descrizione->text(), a.descrizione);
    ASSERT_TRUE(descrizione->isVisible());
    ASSERT_GT(descrizione->fontMetrics().horizontalAdvance(a.descrizione), descrizione->width());
    EXPECT_TRUE(mostradallinizio(descrizione));
    // Loaded again, the same text shows from its start all the same.
    carica(w, "A1");
    EXPECT_TRUE(mostradallinizio(descrizione));
    descrizione->setFocus();
    QTest::keyClicks(descrizione, " zincato");
    EXPECT_EQ(descrizione->text(), a.descrizione + " zincato");
}

TEST_F(VariazioneProva, CodiceInesistenteSoloBeep) {
    articolo("A1");
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    carica(w, "ZZ");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_FALSE(w.SSTab1->isEnabled());
    EXPECT_TRUE(w.text11->hasFocus());
}

TEST_F(VariazioneProva, ArticoloCancellatoNelFrattempoNonVieneScritto) {
    articolo("A1");
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    carica(w, "A1");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "A1"), 0);
    VmxClose(h);
    digita(w.SSTab1->text4, "Altra");
    w.Command1->click();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w.text11->hasFocus());
    EXPECT_TRUE(tutti<recarticolo>("ma").empty());
    // The lock was released: another change of the code goes through.
    articolo("A1");
    w.Command1->click();
    EXPECT_EQ(leggi("A1")->descrizione, "Altra");
}

TEST_F(VariazioneProva, RiscritturaFallitaTieneICampi) {
    articolo("A1");
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    carica(w, "A1");
    ModuloArticolo* m = w.SSTab1;
    for (int n = 1; n <= 50; ++n) m->listino[n]->impostavalore(n);
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::put, 1, 20);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(20, "registrazione dati", "magazzino", 1169));
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(leggi("A1")->listino[50], 0);
    EXPECT_TRUE(m->isEnabled());
    EXPECT_EQ(m->text1->text(), "A1");
    EXPECT_EQ(m->listino[50]->valore(), 50);
    EXPECT_TRUE(m->text1->hasFocus());
    w.Command1->click();
    EXPECT_EQ(leggi("A1")->listino[50], 50);
}

// The code chosen taken out of the table while the window was open (the
// table saved at another workstation): the rewrite is refused, the article
// stays as it was and what was typed stays.
TEST_F(VariazioneProva, CodiceIvaToltoDallaTabellaRifiutato) {
    scrivi("ma", "A1", articolo("A1", "8001", "F1"));
    RisponditoreScriptato r;
    VARMAG w;
    attiva(w);
    carica(w, "A1");
    ModuloArticolo* m = w.SSTab1;
    ASSERT_TRUE(m->isEnabled());
    digita(m->text4, "Vite nuova");
    toltodallatabella(m, "4", r);
    w.Command1->click();
    r.verifica();
    const auto letto = leggi("A1");
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->codiceiva, "22");
    EXPECT_NE(letto->descrizione, "Vite nuova");
    EXPECT_TRUE(m->isEnabled());
    EXPECT_EQ(m->text4->text(), "Vite nuova");
    EXPECT_EQ(m->Combo1->currentText(), "4");
    // Every lock released: the same rewrite with a code the table holds.
    m->Combo1->setCurrentIndex(m->Combo1->findText("10"));
    w.Command1->click();
    EXPECT_EQ(leggi("A1")->codiceiva, "10");
}
