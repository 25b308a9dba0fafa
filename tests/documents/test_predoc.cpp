// The window of the next stage driven as a user drives it: the previous
// kind, the look-up, the number proposed, the registration and the print.
#include "documents/predoc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "articles/articoliprova.h"
#include "documents/documentiprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/print/raccolta.h"
#include "support/risponditore.h"

namespace {

class Predoc : public DocumentiProva {
protected:
    void SetUp() override {
        DocumentiProva::SetUp();
        finestreestampe();
        recmodulo m;
        m.colonne = 40;
        m.righetesta = 1;
        m.righecentrali = 1;
        m.righecoda = 1;
        m.testa[1] = "DOC [006]";
        m.rigacentrale = "[045]";
        m.coda[1] = "fine";
        scrivi("modulo", "DOC", m);
        recsceltamodulo scelta;
        for (auto& n : scelta.nomemodulo) n = "DOC";
        scrivi("ssmod", "1", scelta);
    }

    // A confirmation 3 of Rossi Mario shipped by a carrier.
    void conferma() {
        RisponditoreScriptato r;
        Emissione e = emissione(2, "3", "Rossi Mario");
        riga(e, 1, "A1", 2, 10);
        slot(e, 1, 20, 4);
        e.spedizione = {1, 2, "Trasporti Srl", "Via Po 1", "Scatole", "2", "1,5", "2", "", "", ""};
        ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
    }

    // The previous kind chosen, its number typed and left for the kind to
    // issue, which is clicked.
    void cerca(PREDOC& w, int precedente, const QString& numero, int emissione) {
        w.Option1[size_t(precedente)]->click();
        w.text1->setFocus();
        digita(w.text1, numero);
        QTest::mouseClick(w.Option2[size_t(emissione)], Qt::LeftButton);
    }
};

TEST_F(Predoc, ConfermaInBollaRegistrataEStampata) {
    conferma();
    scriviprogressivo("bv", 41);
    RisponditoreScriptato r;
    PREDOC w;
    attiva(w);
    EXPECT_FALSE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.Frame3->isEnabled());
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_EQ(w.text3->testo(), "20/03/2003");

    w.Option1[2]->click();
    EXPECT_TRUE(w.Option2[4]->isEnabled());
    EXPECT_TRUE(w.Option2[6]->isEnabled());
    EXPECT_FALSE(w.Option2[5]->isEnabled());
    EXPECT_FALSE(w.Option2[7]->isEnabled());
    cerca(w, 2, "3", 4);
    EXPECT_EQ(w.Label7->text(), "Rossi Mario");
    EXPECT_EQ(w.Label4->text(), "15/03/2003");
    EXPECT_TRUE(w.Frame3->isEnabled());
    EXPECT_TRUE(w.Option13->isChecked());
    EXPECT_TRUE(w.text11->isEnabled());
    EXPECT_EQ(w.text11->text(), "Trasporti Srl");
    EXPECT_EQ(w.text10->text(), "Vendita");  // an empty reason gets the sale's
    EXPECT_EQ(w.text13->valore(), 2);
    w.text2->setFocus();
    EXPECT_EQ(w.text2->text(), "42");

    QTest::mouseClick(w.Command1, Qt::LeftButton);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx[0].record.numero[4], "00042");
    EXPECT_EQ(xx[0].record.vettorenome, "Trasporti Srl");
    EXPECT_EQ(xx[0].record.causale, "Vendita");
    EXPECT_EQ(articolo("A1").impegnato, 0);
    EXPECT_EQ(progressivo("bv"), 42);
    EXPECT_EQ(spedvettore, "Trasporti Srl");
    EXPECT_EQ(w.ultimodocumento(), "00000001");
    EXPECT_EQ(w.text2->text(), "");
    EXPECT_EQ(w.text13->text(), "");
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_TRUE(w.Combo1->isVisible());
    EXPECT_EQ(r.beeps, 0);

    Raccolta stampe;
    w.Combo1->setCurrentText("2");
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(stampe.documenti.size(), 2u);
    EXPECT_EQ(codicestampa, "bv");
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Combo1->isVisible());
    EXPECT_TRUE(w.text1->hasFocus());
    EXPECT_EQ(w.text1->text(), "");

    // The same chain again: refused at the look-up.
    r.atteso(ui::esclamazione, "Errore", "Documento successivo già emesso");
    digita(w.text1, "3");
    QTest::mouseClick(w.Option2[4], Qt::LeftButton);
    EXPECT_TRUE(w.text1->hasFocus());
    EXPECT_EQ(w.text1->text(), "3");
}

TEST_F(Predoc, RicercaENumeroRifiutati) {
    conferma();
    recdocumento reso;
    reso.numero[7] = "00001";  // a return note holds delivery note 1 of the series
    scrivi("xx", "00000009", reso);
    recdocumento ordine;
    ordine.numero[10] = "00004";
    ordine.intestatario = "00088";
    scrivi("xx", "00000010", ordine);
    RisponditoreScriptato r;
    PREDOC w;
    attiva(w);

    // Not found: a beep, 0 and the focus back.
    cerca(w, 2, "8", 4);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.text1->text(), "0");
    EXPECT_TRUE(w.text1->hasFocus());

    // A supplier order whose supplier is gone.
    w.Option1[6]->click();
    EXPECT_EQ(w.Label6->text(), "Fornitore");
    EXPECT_TRUE(w.Option2[7]->isEnabled());
    EXPECT_FALSE(w.Option2[4]->isEnabled());
    r.atteso(ui::esclamazione, "Errore", "Non è stato trovato il cliente/forn. corrispondente nel piano dei conti");
    cerca(w, 6, "4", 7);
    r.verifica();
    EXPECT_TRUE(w.text1->hasFocus());
    EXPECT_EQ(w.Label7->text(), "");

    // A number taken in the series: the document holding it named, back
    // empty.
    cerca(w, 2, "3", 4);
    w.text2->setFocus();
    // Counter "bv" at 0: the proposal passes over the 1 the series holds.
    EXPECT_EQ(w.text2->text(), "2");
    digita(w.text2, "1");
    r.atteso(ui::esclamazione, "Errore", "Numero già utilizzato: Bolla reso n. 1");
    w.text3->setFocus();
    r.verifica();
    EXPECT_EQ(r.beeps, 3);
    EXPECT_TRUE(w.text2->hasFocus());
    EXPECT_EQ(w.text2->text(), "");

    // The checks of the registration, in the window's boxes.
    r.atteso(ui::esclamazione, "Errore", "Non è stato inserito il numero del documento");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(tutti<recmovimento>("mm").empty());
}

TEST_F(Predoc, FatturaDifferitaSenzaSpedizione) {
    RisponditoreScriptato r;
    Emissione e = emissione(4, "12", "Bianchi Luca");
    riga(e, 1, "A1", 1, 50);
    slot(e, 1, 50, 10);
    ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
    PREDOC w;
    attiva(w);
    cerca(w, 5, "12", 5);
    EXPECT_FALSE(w.Frame3->isEnabled());
    w.text2->setFocus();
    EXPECT_EQ(w.text2->text(), "1");
    spedcausale = "vecchio";
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    const recdocumento d = tutti<recdocumento>("xx")[0].record;
    EXPECT_EQ(d.numero[6], "00001");
    EXPECT_EQ(d.numreg, "00000001");
    EXPECT_EQ(spedcausale, "");
    Raccolta stampe;
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(stampe.documenti.size(), 1u);
    EXPECT_EQ(codicestampa, "fv");
}

}  // namespace

// Parcels beyond the record's 16 bits in the next stage's shipping data,
// left by Tab or by a click on "&Registra": the box of a number not valid at
// the field, nothing stored. 32767 is stored.
TEST_F(Predoc, ColliOltreIlRecordRifiutatiConIlMessaggio) {
    conferma();
    scriviprogressivo("bv", 41);
    RisponditoreScriptato r;
    PREDOC w;
    attiva(w);
    cerca(w, 2, "3", 4);
    w.text2->setFocus();
    ASSERT_EQ(w.text2->text(), "42");
    const size_t prima = tutti<recdocumento>("xx").size();
    for (const char* colli : {"32768", "99999"})
        for (const bool tab : {true, false}) {
            SCOPED_TRACE(std::string(colli) + (tab ? " Tab" : " clic su Registra"));
            w.text13->setFocus();
            digita(w.text13, colli);
            r.atteso(ui::esclamazione, "Errore", "Il numero inserito non è valido");
            if (tab) QTest::keyClick(w.text13, Qt::Key_Tab);
            else QTest::mouseClick(w.Command1, Qt::LeftButton);
            r.verifica();
            EXPECT_TRUE(w.text13->hasFocus());
            EXPECT_EQ(w.text13->text(), colli);
            EXPECT_EQ(tutti<recdocumento>("xx").size(), prima);
            EXPECT_EQ(progressivo("bv"), 41);
        }
    EXPECT_EQ(r.beeps, 4);
    digita(w.text13, "32767");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(progressivo("bv"), 42);
    bool registrata = false;
    for (const auto& d : tutti<recdocumento>("xx")) {
        if (d.record.numero[4] != "00042") continue;
        registrata = true;
        EXPECT_EQ(d.record.colli, 32767);
    }
    EXPECT_TRUE(registrata);
}
