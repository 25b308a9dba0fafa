// The reprint: the hand-over values of every copy, the print code of the
// invoices, the shipping fields written back into the document's own
// record only, and the parcels the record cannot hold.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "document_maint/registra.h"
#include "document_maint/ristdoc.h"
#include "document_maint/visdoc1.h"
#include "documents/documentiprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/isam/guasti.h"
#include "platform/print/superficie.h"
#include "printing/moduli.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// What the print found handed over at one call.
struct Consegna {
    QString id, codice, colli, pesonetto, vettore, amezzo, porto, causale, data, ora;
    bool operator==(const Consegna&) const = default;
};
void PrintTo(const Consegna& c, std::ostream* os) {
    *os << (QStringList{c.id, c.codice, c.colli, c.pesonetto, c.vettore, c.amezzo, c.porto, c.causale, c.data, c.ora}
                .join('|')
                .toStdString());
}

class Ristampa : public DocumentiProva {
protected:
    void SetUp() override {
        DocumentiProva::SetUp();
        modulodocumenti({"of", "bv", "br", "fa", "fv"});
        oggi = "20/03/2003";

        recdocumento b;
        b.numero[4] = "00003";
        b.data[4] = "20030310";
        b.intestatario = "00001";
        b.codice[1] = "A1";
        b.quantita[1] = 2;
        b.porto = 2;
        b.amezzo = 2;
        b.vettorenome = "Celere srl";
        b.vettorevia = "Via Roma 1";
        b.aspetto = "Scatole";
        b.colli = 3;
        b.pesonetto = 10.5;
        b.pesolordo = 12;
        b.causale = "Vendita";
        b.datatrasporto = "20030311";
        b.oratrasporto = "09.30";
        b.riganote = "Fragile";
        scrivi("xx", "00000001", b);
        recdocumento b2;  // no carrier stored
        b2.numero[4] = "00005";
        b2.intestatario = "00002";
        b2.amezzo = 2;
        scrivi("xx", "00000002", b2);
        recdocumento fa;
        fa.numero[6] = "00009";
        fa.fatturaaccomp = 1;
        fa.intestatario = "00001";
        fa.colli = 1;
        scrivi("xx", "00000003", fa);
        recdocumento fv;
        fv.numero[6] = "00010";
        fv.intestatario = "00001";
        scrivi("xx", "00000004", fv);
        recdocumento of;
        of.numero[1] = "00001";
        of.intestatario = "00003";
        of.colli = 2;
        scrivi("xx", "00000005", of);

        stampa::installadestinazione([this](const stampa::Documento&, stampa::Modo) {
            consegne.push_back({iddocumento, codicestampa, spedcolli, spedpesonetto, spedvettore, spedamezzo,
                                spedporto, spedcausale, speddata, spedora});
        });
        registradocument_maint();
    }
    void TearDown() override {
        stampa::installadestinazione({});
        for (const QString& n : finestrecaricate().keys()) delete finestrecaricate().value(n);
        azzeraregistro();
        DocumentiProva::TearDown();
    }

    recdocumento documento(const QString& id) {
        for (const auto& l : tutti<recdocumento>("xx"))
            if (l.chiave == id) return l.record;
        ADD_FAILURE() << id.toStdString();
        return {};
    }

    static void leggi(RISTDOC& w, const char* opzione, const QString& numero) {
        w.findChild<QRadioButton*>(opzione)->click();
        w.text3_GotFocus();
        w.text3->setText(numero);
        w.text3_LostFocus();
    }

    std::vector<Consegna> consegne;
};

}  // namespace

TEST_F(Ristampa, OgniCopiaConIValoriDellaFinestraEIlRecordConLaSpedizioneCorretta) {
    RisponditoreScriptato r;
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("doc5")->trigger();
    auto* w = qobject_cast<RISTDOC*>(finestracaricata("RISTDOC"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Ristampa documento");
    EXPECT_TRUE(w->findChild<QRadioButton*>("Option8")->isChecked());
    EXPECT_FALSE(w->Frame2->isEnabled());
    const recdocumento prima = documento("00000001");

    leggi(*w, "Option4", "3");
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_EQ(w->Label4->text(), "Cliente:");
    EXPECT_EQ(w->Label5->text(), "Rossi Mario");
    EXPECT_TRUE(w->Option13->isChecked());
    EXPECT_TRUE(w->Option16->isChecked());
    EXPECT_EQ(w->text11->text(), "Celere srl");
    EXPECT_EQ(w->text13->text(), "3");
    EXPECT_EQ(w->text10->text(), "Vendita");
    EXPECT_EQ(w->text16->testo(), "11/03/2003");
    EXPECT_EQ(w->text17->testo(), "09.30");
    w->text13->setText("4");
    w->aspetto->setText("Pacchi");
    w->Combo2->setCurrentIndex(2);
    w->Command1->click();

    const Consegna attesa{"00000001", "bv", "4", "10,5", "Celere srl", "Vettore", "Porto assegnato", "Vendita",
                          "11/03/2003", "09.30"};
    EXPECT_EQ(consegne, std::vector<Consegna>(3, attesa));
    const recdocumento dopo = documento("00000001");
    EXPECT_EQ(campidiversi(prima, dopo), QStringList({"aspetto", "colli"}));
    EXPECT_EQ(dopo.colli, 4);
    EXPECT_EQ(dopo.aspetto, "Pacchi");
    // Parcels, weights and note emptied, the number too: a second "OK" beeps.
    EXPECT_EQ(w->text13->text(), "");
    EXPECT_EQ(w->text14->text(), "");
    EXPECT_EQ(w->Riganote->text(), "");
    EXPECT_EQ(w->text3->text(), "");
    EXPECT_EQ(w->text11->text(), "Celere srl");
    EXPECT_EQ(r.beeps, 0);
    w->Command1->click();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(consegne.size(), 3u);
}

TEST_F(Ristampa, FatturaAccompagnatoriaEDifferita) {
    RisponditoreScriptato r;
    RISTDOC w;
    leggi(w, "Option8", "9");
    EXPECT_EQ(w.siglatipo, "fa");
    EXPECT_TRUE(w.Frame2->isEnabled());
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].codice, "fa");
    EXPECT_EQ(consegne[0].id, "00000003");
    // A deferred invoice read next closes the frame: issued from its delivery
    // notes without shipping data, it prints none and its record stays.
    const recdocumento differita = documento("00000004");
    w.text3_GotFocus();
    w.text3->setText("10");
    w.text3_LostFocus();
    EXPECT_EQ(w.siglatipo, "fv");
    EXPECT_FALSE(w.Frame2->isEnabled());
    w.text13->setText("6");
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 2u);
    EXPECT_EQ(consegne[1], (Consegna{"00000004", "fv", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(campidiversi(differita, documento("00000004")), QStringList());
    // Another kind closes the frame.
    w.findChild<QRadioButton*>("Option8")->click();
    EXPECT_FALSE(w.Frame2->isEnabled());
}

TEST_F(Ristampa, UnOffertaSiStampaSenzaToccareIlRecord) {
    RisponditoreScriptato r;
    RISTDOC w;
    const auto prima = tutti<recdocumento>("xx");
    leggi(w, "Option1", "1");
    EXPECT_EQ(w.Label4->text(), "Fornit.:");
    EXPECT_EQ(w.Label5->text(), "Fornitore Uno");
    EXPECT_FALSE(w.Frame2->isEnabled());
    // What the closed frame holds is not printed: the offer's own data are.
    w.text13->setText("9");
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].codice, "of");
    EXPECT_EQ(consegne[0].colli, "2");
    const auto dopo = tutti<recdocumento>("xx");
    ASSERT_EQ(prima.size(), dopo.size());
    for (size_t i = 0; i < prima.size(); ++i) EXPECT_EQ(campidiversi(prima[i].record, dopo[i].record), QStringList());
}

// The viewer opened between the look-up and "OK" reads another record, and
// a stage is issued into the reprinted one meanwhile: only that record's
// own shipping fields change, and the new stage stays.
TEST_F(Ristampa, SoloICampiDiSpedizioneDelProprioRecord) {
    RisponditoreScriptato r;
    RISTDOC w;
    leggi(w, "Option4", "3");
    documentodamostrare = "00000002";
    VISDOC1 v;
    v.azzeravisdoc1();
    v.visualvisdoc1();
    EXPECT_EQ(bufxxr.numero[4], "00005");
    recdocumento conseguito = documento("00000001");
    conseguito.numero[6] = "00011";
    conseguito.data[6] = "20030320";
    scrivi("xx", "00000001", conseguito);
    const recdocumento altro = documento("00000002");

    w.text13->setText("7");
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].id, "00000001");
    const recdocumento dopo = documento("00000001");
    EXPECT_EQ(campidiversi(conseguito, dopo), QStringList({"colli"}));
    EXPECT_EQ(campidiversi(altro, documento("00000002")), QStringList());
}

// The carrier, look and reason of the note read before do not pass to a
// note that stores none: shown empty, printed empty, the record unchanged.
TEST_F(Ristampa, IDatiDelDocumentoPrecedenteNonPassanoAlSuccessivo) {
    RisponditoreScriptato r;
    RISTDOC w;
    leggi(w, "Option4", "3");
    const recdocumento prima = documento("00000002");
    leggi(w, "Option4", "5");
    EXPECT_EQ(w.Label5->text(), "Bianchi Luca");
    for (controlli::CampoTesto* t : {w.text10, w.text11, w.text12, w.aspetto, w.text16, w.text17, w.Riganote})
        EXPECT_EQ(t->text(), "") << t->objectName().toStdString();
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0], (Consegna{"00000002", "bv", "", "", "", "Vettore", "Porto assegnato", "", "", ""}));
    EXPECT_EQ(campidiversi(prima, documento("00000002")), QStringList());
}

TEST_F(Ristampa, ColliOltreIlLimiteEDocumentoMancante) {
    RisponditoreScriptato r;
    RISTDOC w;
    leggi(w, "Option4", "3");
    const recdocumento prima = documento("00000001");
    w.text13->setText("40000");
    r.atteso(ui::esclamazione, "Errore", "Il numero inserito non è valido");
    w.text13_LostFocus();
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    r.atteso(ui::esclamazione, "Errore", "Il numero inserito non è valido");
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(consegne.empty());
    EXPECT_EQ(campidiversi(prima, documento("00000001")), QStringList());
    w.text13->setText("32767");
    w.text13_LostFocus();
    EXPECT_EQ(r.beeps, 2);

    // A number no document of the kind has: a beep, the number emptied.
    leggi(w, "Option5", "3");
    EXPECT_EQ(r.beeps, 3);
    EXPECT_EQ(w.text3->text(), "");
    EXPECT_EQ(w.documentocaricato, "");
    w.Command1->click();
    EXPECT_EQ(r.beeps, 4);
    EXPECT_TRUE(consegne.empty());
}

// A rewrite that fails is reported at its position, leaves the record as it
// was and the print goes on.
TEST_F(Ristampa, RiscritturaFallitaSegnalataEStampaComunque) {
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  13\rOperazione: registrazione dati\rArchivio: documenti\rPosizione:  1411");
    RISTDOC w;
    leggi(w, "Option4", "3");
    const auto prima = tutti<recdocumento>("xx");
    w.text13->setText("8");
    VmxArmaGuasto(nomearchivio("xx"), VmxChiamata::put, 1, 13);
    w.Command1->click();
    r.verifica();
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].colli, "8");
    const auto dopo = tutti<recdocumento>("xx");
    ASSERT_EQ(prima.size(), dopo.size());
    for (size_t i = 0; i < prima.size(); ++i) EXPECT_EQ(campidiversi(prima[i].record, dopo[i].record), QStringList());
}

// A return note: the reason "reso" until the document is read, which shows
// its own; with "Mittente" the carrier is not printed, and the record keeps
// what the user did not change.
TEST_F(Ristampa, BollaResoEMittente) {
    RisponditoreScriptato r;
    recdocumento reso;
    reso.numero[7] = "00006";
    reso.intestatario = "00003";
    reso.amezzo = 1;
    reso.vettorenome = "Vecchio vettore";
    scrivi("xx", "00000006", reso);
    RISTDOC w;
    w.findChild<QRadioButton*>("Option5")->click();
    EXPECT_TRUE(w.Frame2->isEnabled());
    EXPECT_EQ(w.text10->text(), "reso");
    w.text3->setText("6");
    w.text3_LostFocus();
    EXPECT_EQ(w.Label4->text(), "Fornit.:");
    EXPECT_TRUE(w.Option12->isChecked());
    EXPECT_FALSE(w.text11->isEnabled());
    EXPECT_EQ(w.text11->text(), "Vecchio vettore");
    EXPECT_EQ(w.text10->text(), "");
    const recdocumento prima = documento("00000006");
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].codice, "br");
    EXPECT_EQ(consegne[0].causale, "");
    EXPECT_EQ(consegne[0].vettore, "");
    EXPECT_EQ(consegne[0].amezzo, "Mittente");
    EXPECT_EQ(campidiversi(prima, documento("00000006")), QStringList());
    // A reason typed is stored and printed.
    leggi(w, "Option5", "6");
    w.text10->setText("Reso difettosi");
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 2u);
    EXPECT_EQ(consegne[1].causale, "Reso difettosi");
    EXPECT_EQ(campidiversi(prima, documento("00000006")), QStringList({"causale"}));
    EXPECT_EQ(documento("00000006").causale, "Reso difettosi");
}

// The weight fields take what the issue window stores, two decimals and nine
// digits; a field changed is stored and printed, every other keeps its
// stored value, even one the frame cannot show as stored.
TEST_F(Ristampa, SoloICampiCambiatiSiRiscrivono) {
    RisponditoreScriptato r;
    recdocumento b = documento("00000001");
    b.pesolordo = 12.345;         // more decimals than a window writes
    b.oratrasporto = "__.__";     // a time left as its bare mask
    b.datatrasporto = "________";  // a date likewise
    scrivi("xx", "00000001", b);
    RISTDOC w;
    w.show();  // the field's caption is found where it shows
    leggi(w, "Option4", "3");
    EXPECT_EQ(w.text14->text(), "10,50");
    EXPECT_EQ(w.text15->text(), "12,35");
    w.text14->setFocus();
    w.text14->clear();
    // The third decimal stays as typed and the whole value is refused at the
    // field, with its name and the decimals it holds: nothing printed or
    // written.
    QTest::keyClicks(w.text14, "123456789,129");
    EXPECT_EQ(w.text14->text(), "123456789,129");
    r.atteso(ui::esclamazione, "Errore", QString::fromUtf8("Peso netto: valore non ammesso, al massimo 2 decimali"));
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(consegne.empty());
    EXPECT_EQ(campidiversi(b, documento("00000001")), QStringList());
    EXPECT_EQ(r.beeps, 1);
    QTest::keyClick(w.text14, Qt::Key_End);
    QTest::keyClick(w.text14, Qt::Key_Backspace);
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].pesonetto, "123456789,12");
    const recdocumento dopo = documento("00000001");
    EXPECT_EQ(campidiversi(b, dopo), QStringList{"pesonetto"});
    EXPECT_EQ(dopo.pesonetto, 123456789.12);

    // Read and printed again untouched: nothing written.
    leggi(w, "Option4", "3");
    w.Command1->click();
    ASSERT_EQ(consegne.size(), 2u);
    EXPECT_EQ(consegne[1].pesonetto, "123456789,12");
    EXPECT_EQ(campidiversi(dopo, documento("00000001")), QStringList());
}
