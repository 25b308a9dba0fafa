// Article registration, driven as a user would.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "articles/regmag.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "schedeprova.h"

// The price decimals setting is 0 here, yet the price fields are expected to show two decimals: on
// this window they do not follow that setting.
TEST_F(SchedeProva, RegistraScriveLArticoloETieneIlCodiceIva) {
    bufparamr.decimaliprezzo = 0;
    RisponditoreScriptato r;
    REGMAG w;
    ModuloArticolo* m = w.SSTab1;
    EXPECT_EQ(w.windowTitle(), "Registrazione articolo di magazzino");
    EXPECT_EQ(m->tabText(0), "Parametri");
    EXPECT_EQ(m->tabText(1), "Listini  ");
    EXPECT_EQ(m->tabText(2), "Immagine");
    ASSERT_EQ(m->Combo1->count(), 3);
    EXPECT_EQ(m->Combo1->itemText(0), "10");  // code-index order
    EXPECT_EQ(m->Combo1->currentIndex(), -1);
    EXPECT_EQ(m->listino[1]->cifredecimali(), 2);
    EXPECT_EQ(m->listino[50]->text(), "0,00");

    // The blanks typed around each value show how each field is stored: "A1  " loses the blanks
    // after it, the description "  Vite  " keeps them on both sides, blanks alone in text12 become
    // an empty category, and " uno " is trimmed to "uno".
    digita(m->text1, "A1  ");
    digita(m->text2, "8001");
    digita(m->text4, "  Vite  ");
    digita(m->text12, "  ");
    digita(m->text13, " uno ");
    // The list is ordered as text, so "10" comes before "4" and index 2, the last of the three, is
    // code "4".
    m->Combo1->setCurrentIndex(2);
    digita(m->listino[1], "12,5");
    digita(m->listino[50], "3");
    w.Command1->click();

    const auto a = leggi("A1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->codice, "A1");
    EXPECT_EQ(a->codicebarre, "8001");
    EXPECT_EQ(a->descrizione, "  Vite  ");
    EXPECT_EQ(a->categoria, "");
    EXPECT_EQ(a->campolibero1, "uno");
    EXPECT_EQ(a->codiceiva, "4");
    EXPECT_EQ(a->listino[1], 12.5);
    EXPECT_EQ(a->listino[50], 3);
    EXPECT_EQ(a->esistenza, 0);
    EXPECT_EQ(a->ultimadataacquisto, "");
    // A successful save empties the code and the prices for the next article, but leaves the VAT
    // code chosen.
    EXPECT_EQ(m->text1->text(), "");
    EXPECT_EQ(m->listino[1]->text(), "0,00");
    EXPECT_EQ(m->Combo1->currentText(), "4");
}

// The code chosen taken out of the table after the list was filled (the
// table saved at another workstation): refused, nothing stored, what was
// typed stays.
TEST_F(SchedeProva, CodiceIvaToltoDallaTabellaRifiutato) {
    RisponditoreScriptato r;
    REGMAG w;
    ModuloArticolo* m = w.SSTab1;
    digita(m->text1, "Z9");
    digita(m->text4, "Vite");
    toltodallatabella(m, "4", r);
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_FALSE(leggi("Z9"));
    EXPECT_EQ(m->text1->text(), "Z9");
    EXPECT_EQ(m->Combo1->currentText(), "4");
}

// The refusals come in a fixed order: article code, barcode, supplier code, VAT code. Each step
// mends only what was refused before it, so that the next check is reached, and each refusal puts
// the focus on the field at fault.
TEST_F(SchedeProva, RegistraRifiutaConITestiEIlFuoco) {
    // B1 holds the barcode and the supplier code that B2 tries to use again below.
    articolo("B1", "8001", "F1");
    RisponditoreScriptato r;
    REGMAG w;
    attiva(w);
    ModuloArticolo* m = w.SSTab1;

    w.Command1->click();  // empty code: a beep alone
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(m->text1->hasFocus());

    // Pressed before the code field is left: the button checks the code too.
    for (const char* codice : {"*", "**"}) {
        // setText and click() do not move the focus, so the field's own check on leaving does not
        // run and the message can only come from the button.
        m->text1->setText(codice);
        r.atteso(ui::esclamazione, "Errore", "Il codice * o ** non può essere registrato");
        w.Command1->click();
        r.verifica();
    }
    m->text1->setText("B1");
    r.atteso(ui::esclamazione, "Errore", "Articolo già registrato");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(m->text1->hasFocus());

    // Barcode and supplier code are both taken already, but a single message is expected: the
    // barcode is checked first and stops the save.
    m->text1->setText("B2");
    m->text2->setText("8001");
    m->text3->setText("F1");
    r.atteso(ui::esclamazione, "Errore", "Codice a barre già registrato");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(m->text2->hasFocus());

    m->text2->setText("8002");
    r.atteso(ui::esclamazione, "Errore", "Codice fornitore già registrato");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(m->text3->hasFocus());

    m->text3->clear();
    r.atteso(ui::esclamazione, "Errore", "Non è stato inserita il codice iva");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(m->Combo1->hasFocus());
    EXPECT_FALSE(leggi("B2"));
}

TEST_F(SchedeProva, UscitaDalCodiceLoControlla) {
    articolo("B1");
    RisponditoreScriptato r;
    REGMAG w;
    attiva(w);
    ModuloArticolo* m = w.SSTab1;
    m->text1->setText("**");
    r.atteso(ui::esclamazione, "Errore", "Il codice * o ** non può essere registrato");
    // The same messages as from the button, this time from leaving the field, before the rest of
    // the article is typed.
    esci(m->text1);
    r.verifica();
    m->text1->setText("B1");
    r.atteso(ui::esclamazione, "Errore", "Articolo già registrato");
    esci(m->text1);
    r.verifica();
    EXPECT_TRUE(m->text1->hasFocus());
    m->text1->clear();
    esci(m->text1);  // empty: nothing
}

// The code is checked as it is stored: blanks after it do not count.
TEST_F(SchedeProva, CodiceConSpaziDopoGiaRegistratoUscendo) {
    articolo("A1");
    RisponditoreScriptato r;
    REGMAG w;
    attiva(w);
    ModuloArticolo* m = w.SSTab1;
    m->text1->setText("A1 ");
    r.atteso(ui::esclamazione, "Errore", "Articolo già registrato");
    esci(m->text1);
    r.verifica();
    EXPECT_TRUE(m->text1->hasFocus());
    // With a VAT code chosen, the article code is the only thing left that can stop the save.
    m->Combo1->setCurrentIndex(0);
    r.atteso(ui::esclamazione, "Errore", "Articolo già registrato");
    w.Command1->click();
    r.verifica();
    // The stored description is unchanged, so the refused save did not overwrite the existing
    // article with the empty fields of the window.
    EXPECT_EQ(leggi("A1")->descrizione, "Articolo A1");
    EXPECT_EQ(m->text1->text(), "A1 ");
    // Blanks alone are no code.
    m->text1->setText("   ");
    w.Command1->click();
    // One beep for the refusal on leaving, one for the refusal from the button and one for the
    // code made of blanks, which brings no message.
    EXPECT_EQ(r.beeps, 3);
    EXPECT_EQ(tutti<recarticolo>("ma").size(), 1u);
}

TEST_F(SchedeProva, CodiciDiTrediciCaratteriEBarreSoloCifre) {
    RisponditoreScriptato r;
    REGMAG w;
    ModuloArticolo* m = w.SSTab1;
    // Every key refused beeps: the three past the length of each code, the
    // letter and the three digits past the length of the barcode.
    for (auto* c : {m->text1, m->text3}) {
        digita(c, "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(c->text(), "ABCDEFGHIJKLM");
    }
    EXPECT_EQ(r.beeps, 6);
    // 17 keys: the letter is refused, 13 of the 16 digits fit and the last three are refused. That
    // adds 4 beeps to the 6 before, 10 in all.
    digita(m->text2, "80a12345678901234");
    EXPECT_EQ(m->text2->text(), "8012345678901");
    EXPECT_EQ(r.beeps, 10);
}

TEST_F(SchedeProva, InserimentoFallitoTieneICampi) {
    RisponditoreScriptato r;
    REGMAG w;
    attiva(w);
    ModuloArticolo* m = w.SSTab1;
    digita(m->text1, "C1");
    m->Combo1->setCurrentIndex(0);
    // Each price equals its list number, so reading 50 back from list 50 also shows that the value
    // went to the right place.
    for (int n = 1; n <= 50; ++n) m->listino[n]->impostavalore(n);
    // Makes the first write to "ma" fail with error 20, the number the report must carry. The
    // fault hits that one write only, so the second click below succeeds with the same fields.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::put, 1, 20);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(20, "registrazione dati", "magazzino", 1164));
    w.Command1->click();
    r.verifica();
    EXPECT_FALSE(leggi("C1"));
    // After a failed write the window must keep what was typed, where a successful one would empty
    // it: the user can try again without typing 50 prices.
    EXPECT_EQ(m->text1->text(), "C1");
    EXPECT_EQ(m->listino[50]->valore(), 50);
    EXPECT_TRUE(m->text1->hasFocus());

    w.Command1->click();  // again, now that the archive takes it
    ASSERT_TRUE(leggi("C1"));
    EXPECT_EQ(leggi("C1")->listino[50], 50);
    EXPECT_EQ(m->text1->text(), "");
}

TEST_F(SchedeProva, FiguraDigitataCheNonSiCaricaSiSvuota) {
    RisponditoreScriptato r;
    REGMAG w;
    ModuloArticolo* m = w.SSTab1;
    const QString bmp = dir.path() + "/vite.bmp";
    QImage i(8, 8, QImage::Format_RGB32);
    i.fill(Qt::red);
    ASSERT_TRUE(i.save(bmp, "BMP"));
    m->text20->setText(bmp);
    esci(m->text20);
    EXPECT_EQ(r.beeps, 0);
    // The picture loaded here matters for the next step, which must also take it away when the new
    // name fails to load.
    EXPECT_FALSE(m->Picture1->pixmap().isNull());

    // The name has an accepted extension but the content is no picture, so the refusal comes from
    // loading the file and not from its name.
    const QString wmf = dir.path() + "/vite.wmf";
    QFile f(wmf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    m->text20->setText(wmf);
    esci(m->text20);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(m->text20->text(), "");
    EXPECT_TRUE(m->Picture1->pixmap().isNull());

    // Chosen through "&Sfoglia": the name stays, without a picture.
    r.rispostafile(wmf);
    m->Command3->click();
    ASSERT_EQ(r.filericevuti.size(), 1u);
    EXPECT_EQ(r.filericevuti[0].filtro, "Figure(*.bmp;*.wmf)|*.bmp;*.wmf");
    EXPECT_EQ(m->text20->text(), wmf);
    EXPECT_TRUE(m->Picture1->pixmap().isNull());
    // Still the one beep from the typed name: the same file chosen through the dialog is accepted
    // silently.
    EXPECT_EQ(r.beeps, 1);
}

TEST_F(SchedeProva, DaCampoLibero2SiVaARegistra) {
    RisponditoreScriptato r;
    REGMAG w;
    attiva(w);
    w.SSTab1->text14->setFocus();
    // text14 lies inside the tab pages and the button outside them, so this checks the step from
    // one to the other.
    QTest::keyClick(w.SSTab1->text14, Qt::Key_Tab);
    EXPECT_TRUE(w.Command1->hasFocus());
}

// As an installation leaves "civa": 25 slots, most without a code. Opened in
// the main window's area, the keyboard is in the article's code and the VAT
// list offers only real codes.
TEST_F(SchedeProva, ApertaSulCodiceConISoliCodiciIva) {
    // Adds 22 empty records under the keys "03" to "24". They must not appear in the list, which
    // still counts three entries below.
    for (int i = 3; i < 25; ++i) {
        reccodiceiva vuoto;
        ASSERT_EQ(VmxPut(hciva, QString("%1").arg(i, 2, 10, QChar('0')), vuoto, 0), 0);
    }
    RisponditoreScriptato r;
    // Created with new because the area takes ownership through its subwindow; an object on the
    // stack would be deleted twice.
    auto* w = new REGMAG;
    QMdiArea area;
    QMdiSubWindow* cornice = area.addSubWindow(w);
    area.show();
    area.activateWindow();
    // Without an active window Qt reports no focus widget, so the focus check below needs this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    cornice->show();
    area.setActiveSubWindow(cornice);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->text1);
    ModuloArticolo* m = w->SSTab1;
    ASSERT_EQ(m->Combo1->count(), 3);
    EXPECT_EQ(m->Combo1->itemText(0), "10");
    EXPECT_EQ(m->Combo1->itemText(2), "4");
}
