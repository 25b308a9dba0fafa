// Movement registration, driven as a user would: the party types on leaving
// the field and at "&Registra", the value with its discounts, the fields
// cleared and kept, and Enter pressed before a field's exit has run.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "archives/date.h"
#include "articles/articoliprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "support/clic.h"
#include "support/comandi.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "warehouse/movimentimanuali.h"
#include "warehouse/movimentiprova.h"
#include "warehouse/regmovm.h"

namespace {

void invio(QWidget* campo) {
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Return);
}

}  // namespace

class RegMovm : public MovimentiProva {
public:
    void SetUp() override {
        MovimentiProva::SetUp();
        bufparamr = recparametri{};
        bufparamr.decimaliprezzo = 2;
    }
};

// Which party types each kind takes: on leaving the field an agent is a
// supplier's equal, at "&Registra" only a supplier loads or takes a return.
TEST(TipiMovimento, IntestatarioAmmesso) {
    const struct {
        const char* tipo;
        const char* uscita;        // the types accepted on leaving the field
        const char* registrazione; // the types accepted at "&Registra"
    } casi[] = {{"ca", "f ag", "f"}, {"rf", "f ag", "f"}, {"sc", "c", "c"}, {"rc", "c", "c"}, {"sg", "c", "c"}};
    for (const auto& c : casi) {
        for (const char* t : {"c", "f", "ag", "m", "cc"}) {
            SCOPED_TRACE(std::string(c.tipo) + " " + t);
            EXPECT_EQ(intestatarioammesso(c.tipo, t, false), QString(c.uscita).split(' ').contains(t));
            EXPECT_EQ(intestatarioammesso(c.tipo, t, true), QString(c.registrazione).split(' ').contains(t));
        }
    }
    ASSERT_EQ(tipimovimento().size(), 5u);
    EXPECT_STREQ(tipimovimento()[4].didascalia, " Scarico generico");
    EXPECT_STREQ(tipimovimento()[3].etichetta, "Fornitore");
    EXPECT_STREQ(tipimovimento()[1].ricerca, "ricerca2");
}

TEST(TipiMovimento, ValoreConScontiInCascata) {
    EXPECT_EQ(valoremovimento(100, 2, {"-10", "+5", ""}), 189);
    EXPECT_EQ(valoremovimento(100, 2, {"", "", ""}), 200);
    EXPECT_EQ(testoscontoautomatico(-10), "-10");
    EXPECT_EQ(testoscontoautomatico(0), "0");
    EXPECT_EQ(testoscontoautomatico(5), "+5");
}

TEST_F(RegMovm, AperturaEFormati) {
    bufparamr.decimaliprezzo = 0;
    REGMOVM w;
    EXPECT_EQ(w.windowTitle(), "Registrazione movimenti di magazzino");
    EXPECT_TRUE(w.Option[1]->isChecked());
    EXPECT_TRUE(w.Option[6]->isChecked());
    EXPECT_EQ(w.Label1->text(), "Fornitore");
    EXPECT_EQ(w.text5->text(), "0,00");
    EXPECT_EQ(w.text6->text(), "0,00");
    EXPECT_EQ(w.text6->cifredecimali(), 2);
    EXPECT_EQ(bufparamr.decimaliprezzo, 2);
    EXPECT_EQ(w.sconto1->text(), "");
    EXPECT_TRUE(w.Command1->isDefault());
}

// The party check when the field is left and again at "&Registra".
TEST_F(RegMovm, TipoDellIntestatario) {
    const struct {
        int opzione;
        const char* intestatario;
        bool uscita;        // accepted on leaving the field
        bool registrazione; // accepted at "&Registra"
    } casi[] = {
        {1, "Fornitore Uno", true, true}, {1, "Agente Verdi", true, false}, {1, "Rossi Mario", false, false},
        {4, "Agente Verdi", true, false}, {2, "Fornitore Uno", false, false}, {2, "Rossi Mario", true, true},
        {3, "Agente Verdi", false, false}, {5, "Gruppo Mastro", false, false}, {5, "Nessuno", false, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.opzione) + " " + c.intestatario);
        RisponditoreScriptato r;
        REGMOVM w;
        attiva(w);
        w.Option[size_t(c.opzione)]->click();
        compila(w, c.intestatario);
        EXPECT_EQ(r.beeps, c.uscita ? 0 : 1);
        w.text1->setText(c.intestatario);  // the field kept what was typed
        const int beeps = r.beeps;
        const size_t prima = movimenti().size();
        w.Command1->click();
        EXPECT_EQ(r.beeps - beeps, c.registrazione ? 0 : 1);
        EXPECT_EQ(movimenti().size() - prima, c.registrazione ? 1u : 0u);
        if (!c.registrazione) {
            EXPECT_TRUE(w.text1->hasFocus());
        }
    }
}

// A registration: the movement and its article, then the code, quantity,
// price, value and description emptied and the rest kept, no message.
TEST_F(RegMovm, RegistraSvuotaEConserva) {
    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    compila(w);
    EXPECT_EQ(w.Label6->text(), "Vite zincata");
    digita(w.text6, "100");
    esci(w.text6);
    digita(w.sconto1, "-10");
    digita(w.sconto2, "+5");
    esci(w.sconto2);
    EXPECT_EQ(w.text7->text(), "378,00");
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 0);

    const auto m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].tipomovimento, "ca");
    EXPECT_EQ(m[0].datamovimento, "20030315");
    EXPECT_EQ(m[0].numerodocumento, "12");
    EXPECT_EQ(m[0].codicearticolo, "V1");
    EXPECT_EQ(m[0].quantita, 4);
    EXPECT_EQ(m[0].valore, 378);
    EXPECT_EQ(m[0].intestatario, "00003");
    EXPECT_EQ(m[0].provincia, "RM");
    EXPECT_EQ(m[0].categoria, "KV");
    EXPECT_EQ(articolo("V1").carico, 4);
    EXPECT_EQ(articolo("V1").ultimoprezzoacquisto, 94.5);

    EXPECT_EQ(w.text4->text(), "");
    EXPECT_EQ(w.text5->text(), "0,00");
    EXPECT_EQ(w.text6->text(), "0,00");
    EXPECT_EQ(w.text7->text(), "0,00");
    EXPECT_EQ(w.Label6->text(), "");
    EXPECT_TRUE(w.text4->hasFocus());
    EXPECT_EQ(w.text1->text(), "Fornitore Uno");
    EXPECT_EQ(w.text2->testo(), "15/03/2003");
    EXPECT_EQ(w.text3->text(), "12");
    EXPECT_EQ(w.sconto1->text(), "-10");
    EXPECT_EQ(w.sconto2->text(), "+5");
    EXPECT_TRUE(w.Option[1]->isChecked());
    EXPECT_TRUE(w.Option[6]->isChecked());
}

// Enter on the default button while the focus is still in a field: a
// barcode left in the code field, a party or a date whose exit never ran.
TEST_F(RegMovm, InvioPrimaDellUscitaDalCampo) {
    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    compila(w);
    w.Option[7]->click();
    w.text4->setText("8009991");
    invio(w.text4);
    auto m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].codicearticolo, "V1");
    EXPECT_EQ(m[0].categoria, "KV");

    // Another window left another supplier in the shared account buffer.
    conto("00007", "Fornitore Due", "f", "NA", "");
    w.text4->setText("D2");
    digita(w.text5, "1");
    w.text1->setText("Fornitore Uno");
    QString codice;
    ASSERT_TRUE(leggiintestatario("Fornitore Due", codice));
    codiceconto = codice;
    w.Option[6]->setChecked(true);
    invio(w.text4);
    m = movimenti();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].codicearticolo, "D2");
    EXPECT_EQ(m[1].intestatario, "00003");
    EXPECT_EQ(m[1].provincia, "RM");

    // A date never checked.
    w.text4->setText("D2");
    w.text2->impostatesto("31/02/2003");
    r.atteso(ui::esclamazione, errore, "La data inserita non è valida");
    invio(w.text4);
    r.verifica();
    EXPECT_TRUE(w.text2->hasFocus());
    EXPECT_EQ(movimenti().size(), 2u);

    // An article that no code of the chosen kind names.
    w.text2->impostatesto("15/03/2003");
    w.text4->setText("V1");
    w.Option[7]->setChecked(true);
    const int beeps = r.beeps;
    invio(w.text4);
    EXPECT_EQ(r.beeps, beeps + 1);
    EXPECT_TRUE(w.text4->hasFocus());
    EXPECT_EQ(movimenti().size(), 2u);
}

// The checks of "&Registra" in their order, each with its message and focus.
TEST_F(RegMovm, ControlliInOrdine) {
    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    r.atteso(ui::esclamazione, errore, "Non è stato inserito il cliente/fornitore");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(w.text1->hasFocus());
    w.text1->setText("Fornitore Uno");
    w.text2->impostamaschera("%%/%%/%%%%");
    w.text2->impostatesto(mascheradata);
    r.atteso(ui::esclamazione, errore, "Non è stata inserita la data");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(w.text2->hasFocus());
    w.text2->impostatesto("15/03/2003");
    r.atteso(ui::esclamazione, errore, "Non è stato inserito l'articolo");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(w.text4->hasFocus());
    w.text4->setText("V1");
    w.text5->clear();
    const int beeps = r.beeps;
    w.Command1->click();
    EXPECT_EQ(r.beeps, beeps);
    EXPECT_TRUE(w.text5->hasFocus());
    EXPECT_TRUE(movimenti().empty());
}

// What a movement cannot hold, handed over by another caller than the
// window: refused with its beep or box and field, nothing written.
TEST_F(RegMovm, ValoriNonAmmessiRifiutatiSenzaScrivereNulla) {
    const QString numero = "Il numero inserito non è valido", data = "La data inserita non è valida";
    const struct {
        const char* nome;
        std::function<void(SchedaMovimento&)> cambia;
        QString messaggio;  // "": a beep alone
        CampoMovimento fuoco;
    } casi[] = {
        {"tipo sconosciuto", [](SchedaMovimento& s) { s.tipo = "xx"; }, "", CampoMovimento::nessuno},
        {"tipo vuoto", [](SchedaMovimento& s) { s.tipo = ""; }, "", CampoMovimento::nessuno},
        {"numero negativo", [](SchedaMovimento& s) { s.numero = "-3"; }, numero, CampoMovimento::numero},
        {"numero di sette cifre", [](SchedaMovimento& s) { s.numero = "1000000"; }, numero, CampoMovimento::numero},
        {"numero con lettere", [](SchedaMovimento& s) { s.numero = "12a"; }, numero, CampoMovimento::numero},
        {"numero vuoto", [](SchedaMovimento& s) { s.numero = ""; }, numero, CampoMovimento::numero},
        {"data inesistente", [](SchedaMovimento& s) { s.data = "31/02/2003"; }, data, CampoMovimento::data},
        {"data come chiave", [](SchedaMovimento& s) { s.data = "20030231"; }, data, CampoMovimento::data},
    };
    const auto prima = stato();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        if (!c.messaggio.isEmpty()) r.atteso(ui::esclamazione, errore, c.messaggio);
        SchedaMovimento s{"ca", "Fornitore Uno", "15/03/2003", "12", "V1", 0, "4", 4, 50};
        c.cambia(s);
        const EsitoMovimento esito = registramovimentomanuale(s);
        r.verifica();
        EXPECT_FALSE(esito.registrato);
        EXPECT_EQ(esito.fuoco, c.fuoco);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(stato(), prima);
    }
    // Six digits fit.
    RisponditoreScriptato r;
    const SchedaMovimento s{"ca", "Fornitore Uno", "15/03/2003", "999999", "V1", 0, "4", 4, 50};
    EXPECT_TRUE(registramovimentomanuale(s).registrato);
    ASSERT_EQ(movimenti().size(), 1u);
    EXPECT_EQ(movimenti()[0].numerodocumento, "999999");
}

// A kind chosen empties the party and the number and keeps the discounts;
// a customer with automatic discounts proposes them, and its list's price.
TEST_F(RegMovm, TipoScontiEListino) {
    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    w.text1->setText("Fornitore Uno");
    w.text3->setText("7");
    w.sconto1->setText("+3");
    w.Option[2]->click();
    EXPECT_EQ(w.Label1->text(), "Cliente");
    EXPECT_EQ(w.text1->text(), "");
    EXPECT_EQ(w.text3->text(), "");
    EXPECT_EQ(w.sconto1->text(), "+3");

    digita(w.text1, "Neri Anna");
    esci(w.text1);
    EXPECT_EQ(w.sconto1->text(), "-10");
    EXPECT_EQ(w.sconto2->text(), "0");
    EXPECT_EQ(w.sconto3->text(), "+5");
    digita(w.text4, "V1");
    esci(w.text4);
    EXPECT_EQ(w.text6->text(), "14,25");

    // Without automatic discounts the fields keep what they hold.
    w.sconto1->setText("+1");
    digita(w.text1, "Rossi Mario");
    esci(w.text1);
    EXPECT_EQ(w.sconto1->text(), "+1");
    EXPECT_EQ(r.beeps, 0);
}

// Entering the date shows the empty mask of the working year; leaving it
// untouched gives today.
TEST_F(RegMovm, DataDiOggi) {
    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    w.text2->impostatesto("01/01/2003");
    w.text2->setFocus();
    EXPECT_EQ(w.text2->testo(), "__/__/2003");
    w.text3->setFocus();
    EXPECT_EQ(w.text2->testo(), "05/03/2003");
    EXPECT_EQ(r.beeps, 0);
}

// A load whose article is typed as its code, its barcode or its supplier
// code, each field left with Tab as a user does: the code field shows the
// article code, and "&Registra" registers that article the same way.
TEST_F(RegMovm, CaricoPerCodiceBarreOFornitore) {
    const struct {
        int opzione;
        const char* codice;
    } casi[] = {{6, "V1"}, {7, "8009991"}, {8, "FV1"}};
    recmovimento percodice;
    for (size_t i = 0; i < std::size(casi); ++i) {
        const auto& c = casi[i];
        SCOPED_TRACE(c.codice);
        RisponditoreScriptato r;
        REGMOVM w;
        attiva(w);
        w.Option[size_t(c.opzione)]->click();
        const auto tab = [](QLineEdit* campo, const QString& testo) {
            campo->setFocus();
            digita(campo, testo);
            QTest::keyClick(campo, Qt::Key_Tab);
        };
        tab(w.text1, "Fornitore Uno");
        w.text2->impostatesto("15/03/2003");
        QTest::keyClick(w.text2, Qt::Key_Tab);
        tab(w.text3, "12");
        tab(w.text4, c.codice);
        EXPECT_EQ(w.text4->text(), "V1");
        EXPECT_EQ(w.Label6->text(), "Vite zincata");
        EXPECT_TRUE(w.text5->hasFocus());
        tab(w.text5, "4");
        const recarticolo v1 = articolo("V1");
        const qint32 contatore = progressivo("mm");
        const size_t prima = movimenti().size();
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(r.beeps, 0);

        const auto m = movimenti();
        ASSERT_EQ(m.size(), prima + 1);
        EXPECT_EQ(progressivo("mm"), contatore + 1);
        EXPECT_EQ(articolo("V1").carico, v1.carico + 4);
        EXPECT_EQ(articolo("V1").esistenza, v1.esistenza + 4);
        EXPECT_EQ(articolo("V1").ultimadataacquisto, "20030315");
        EXPECT_EQ(m.back().codicearticolo, "V1");
        EXPECT_EQ(m.back().categoria, "KV");
        EXPECT_EQ(m.back().quantita, 4);
        EXPECT_EQ(m.back().datamovimento, "20030315");
        EXPECT_EQ(m.back().intestatario, "00003");
        if (i == 0) percodice = m.back();
        else EXPECT_EQ(campidiversi(m.back(), percodice), QStringList());
        EXPECT_EQ(w.text4->text(), "");
        EXPECT_TRUE(w.text4->hasFocus());
    }
}

// A party refused and left with Tab for the empty date: the party beeps once
// and keeps the focus; the date, never entered, runs no check of its own.
TEST_F(RegMovm, IntestatarioRifiutatoConTabVersoLaData) {
    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    w.Option[2]->click();
    w.text1->setFocus();
    digita(w.text1, "Fornitore Uno");
    QTest::keyClick(w.text1, Qt::Key_Tab);
    r.verifica();
    EXPECT_TRUE(r.ricevuti.empty());
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w.text1->hasFocus());
    EXPECT_EQ(w.text2->testo(), "");

    // Once the party is right, Tab enters the date, and Tab again leaves it
    // with today's date.
    digita(w.text1, "Rossi Mario");
    QTest::keyClick(w.text1, Qt::Key_Tab);
    EXPECT_TRUE(w.text2->hasFocus());
    EXPECT_EQ(w.text2->testo(), "__/__/2003");
    QTest::keyClick(w.text2, Qt::Key_Tab);
    EXPECT_EQ(w.text2->testo(), "05/03/2003");
    EXPECT_TRUE(w.text3->hasFocus());
    EXPECT_EQ(r.beeps, 1);

    // A date refused with Tab keeps the focus, and the document number it
    // was going to is not left.
    w.text2->setFocus();
    w.text2->impostatesto("31/02/2003");
    r.atteso(ui::esclamazione, errore, "La data inserita non è valida");
    QTest::keyClick(w.text2, Qt::Key_Tab);
    r.verifica();
    EXPECT_TRUE(w.text2->hasFocus());
}

// Wherever the user clicks in the date, what he types fills it from its
// start: a date of the year is stored as typed; one that does not exist is
// refused on leaving the field, which takes the focus back and with it the
// bare mask, and "&Registra" then stores nothing.
TEST_F(RegMovm, DataCliccataOvunque) {
    for (const DataCliccata& c : datecliccate(annolavoro)) {
        SCOPED_TRACE(nomecaso(c));
        RisponditoreScriptato r;
        const size_t prima = movimenti().size();
        REGMOVM w;
        attiva(w);
        compila(w);
        w.text3->setFocus();
        digitaedesci(w.text2, w.text3, c, r, mascheradata);
        if (!c.valida) r.atteso(ui::esclamazione, errore, "Non è stata inserita la data");
        w.Command1->click();
        r.verifica();
        const auto m = movimenti();
        ASSERT_EQ(m.size(), prima + (c.valida ? 1 : 0));
        if (c.valida) {
            EXPECT_EQ(m.back().datamovimento, dataachiave(c.campo));
        }
        EXPECT_EQ(r.beeps, c.valida ? 0 : 2);
    }
}

// A document number the field does not take whole ("1.5" beeps on leaving)
// holds back "&Registra" clicked, pressed with Alt+R or Enter: the beep is the
// only answer, nothing is stored, and the field keeps "1.5" and the focus.
// Corrected, one click stores one movement with the number typed.
TEST_F(RegMovm, NumeroRifiutatoTrattieneIlComando) {
    for (const Comando c : {Comando::clic, Comando::tasto, Comando::invio}) {
        SCOPED_TRACE(nomecomando(c));
        RisponditoreScriptato r;
        auto* w = new REGMOVM;
        NellArea area(w);
        ASSERT_TRUE(area.attiva());
        compila(*w);
        const size_t prima = movimenti().size();
        w->text3->setFocus();
        digita(w->text3, "1.5");
        comanda(c, w->Command1, w->text3);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(movimenti().size(), prima);
        EXPECT_TRUE(w->text3->hasFocus());
        EXPECT_EQ(w->text3->text(), "1.5");

        digita(w->text3, "15");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        r.verifica();
        const auto m = movimenti();
        ASSERT_EQ(m.size(), prima + 1);
        EXPECT_EQ(m.back().numerodocumento, "15");
        EXPECT_EQ(r.beeps, 1);
    }
}

// "&Registra" pressed while the number field still holds "1.5", never left:
// the posting refuses it with the number's message, and stores nothing.
TEST_F(RegMovm, NumeroNonInteroRifiutatoDallaRegistrazione) {
    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    compila(w);
    w.text3->setText("1.5");
    r.atteso(ui::esclamazione, errore, "Il numero inserito non è valido");
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(movimenti().empty());
    EXPECT_TRUE(w.text3->hasFocus());
    EXPECT_EQ(w.text3->text(), "1.5");
}

// A date that does not exist, and a click on the code kind " Barre": the
// date's box, the kind chosen, the date keeping its text and the focus,
// nothing stored. Corrected, "&Registra" stores the movement as typed.
TEST_F(RegMovm, SceltaAccantoAUnaDataRifiutata) {
    RisponditoreScriptato r;
    auto* w = new REGMOVM;
    NellArea area(w);
    ASSERT_TRUE(area.attiva());
    compila(*w);
    const auto prima = stato();
    w->text2->setFocus();
    w->text2->setCursorPosition(0);
    QTest::keyClicks(w->text2, "31022003");
    r.atteso(ui::esclamazione, errore, "La data inserita non è valida");
    scegli(w->Option[7]);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w->Option[7]->isChecked());
    EXPECT_TRUE(w->text2->hasFocus());
    EXPECT_EQ(w->text2->testo(), "31/02/2003");
    EXPECT_EQ(stato(), prima);

    w->text2->setCursorPosition(0);
    QTest::keyClicks(w->text2, "16032003");
    scegli(w->Option[6]);
    EXPECT_TRUE(w->Option[6]->isChecked());
    EXPECT_EQ(stato(), prima);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    r.verifica();
    const auto m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].datamovimento, "20030316");
    EXPECT_EQ(m[0].codicearticolo, "V1");
    EXPECT_EQ(r.beeps, 1);
}
