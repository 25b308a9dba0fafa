// The purchase windows MCFA and MCCA, driven by their controls' names: the
// captions and tab order, the journal and register warnings, the protocol
// proposal and check (after a protocol renumbering too), what a
// registration writes, the supplier credit note's menu entry and button, and
// a failure at each write leaving nothing.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "archives/progressivi.h"
#include "articles/articoliprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcca.h"
#include "registrations/mcfa.h"
#include "registrations/registra.h"
#include "registrations/rinumerazione.h"
#include "registrazioniprova.h"
#include "shell/mdiform1.h"
#include "support/comandi.h"
#include "support/comuni.h"

namespace {

const QString attenzione = QStringLiteral("ATTENZIONE");

// A purchase row of "ia" under protocol `protocollo`, as another
// registration left it.
recivaacquisti rigaprotocollo(const QString& protocollo) {
    recivaacquisti a;
    a.protocollo = protocollo;
    a.numreg = "00000001";
    return a;
}

}  // namespace

class Acquisti : public RegistrazioniProva {
public:
    // Enters a field, types `testo` and leaves it for the next one, as Tab.
    static void immetti(QWidget& w, const char* nome, const QString& testo) {
        ::immetti(figlio<controlli::CampoTesto>(w, nome), testo);
    }

    // The whole invoice of the examples: protocol proposed, number 315 of
    // 10/02/2025, "FORNITURE GIALLI", 110,00 on "COSTI ACQUISTI" at the
    // non-deductible "IN" (the VAT computed on leaving the code).
    void compila(QWidget& w, const QString& numero) {
        immetti(w, "text1", "10/02/2025");
        figlio<QWidget>(w, "text7")->setFocus();
        QTest::keyClick(figlio<QWidget>(w, "text7"), Qt::Key_Tab);
        immetti(w, "text2", numero);
        immetti(w, "text3", "05/02/2025");
        immetti(w, "text5", "FORNITURE GIALLI");
        immetti(w, "text6", "110,00");
        immetti(w, "controp(0)", "COSTI ACQUISTI");
        immetti(w, "imponibile(0)", "100,00");
        risposte.atteso(ui::informazione, "CODICE IVA", "Iva indetraibile");
        immetti(w, "codiva(0)", "IN");
    }
    QString testo(QWidget& w, const char* nome) { return figlio<controlli::CampoTesto>(w, nome)->testo(); }
};

TEST_F(Acquisti, DidascalieEOrdineDiTabulazioneDelleDueFinestre) {
    MCFA f;
    MCCA n;
    EXPECT_EQ(f.objectName(), "MCFA");
    EXPECT_EQ(f.windowTitle(), "Registrazione fattura acquisto");
    EXPECT_EQ(n.objectName(), "MCCA");
    EXPECT_EQ(n.windowTitle(), "Registrazione nota di credito fornitore");
    const char* etichette[] = {"Label1", "Label7", "Label2", "Label3", "Label5", "Label6",
                               "Label8", "Label9", "Label10", "Label11"};
    QStringList testif, testin;
    for (const char* e : etichette) {
        testif << figlio<QLabel>(f, e)->text();
        testin << figlio<QLabel>(n, e)->text();
    }
    EXPECT_EQ(testif, QStringList({"Data reg.:", "Protocollo:", "N. fattura:", "Data fatt.:", "Fornitore:",
                                   "Importo fattura:", "Conto", "Imponibile", "Codice iva", "Importo iva"}));
    EXPECT_EQ(testin, QStringList({"Data reg.:", "Protocollo:", "N. nota cr.:", "Data n.c.:", "Fornitore:",
                                   "Importo n.c.:", "Conto", "Imponibile", "Codice iva", "Importo iva"}));
    EXPECT_EQ(figlio<QPushButton>(n, "Command1")->text(), "&Registra");
    EXPECT_EQ(figlio<QPushButton>(n, "Command4")->text(), "&Annulla");
    EXPECT_EQ(figlio<QLineEdit>(n, "text7")->maxLength(), 5);
    EXPECT_EQ(figlio<QLineEdit>(n, "text2")->maxLength(), 6);
    QStringList ordine;
    QWidget* c = figlio<QWidget>(n, "text1");
    while (ordine.size() < 12) {
        if (c->focusPolicy() & Qt::TabFocus) ordine << c->objectName();
        c = c->nextInFocusChain();
    }
    EXPECT_EQ(ordine, QStringList({"text1", "text7", "text2", "text3", "text5", "text6", "controp(0)", "imponibile(0)",
                                   "codiva(0)", "importoiva(0)", "controp(1)", "imponibile(1)"}));
}

TEST_F(Acquisti, AvvisiDelGiornaleEDelRegistroStampati) {
    mesi[1] = "Gennaio";  // as the main window names them when it loads
    MCFA w;
    attiva(w);
    // Journal printed to 15/01/2025 and the register to January.
    risposte.atteso(ui::esclamazione, attenzione, "Il giornale di contabilità è stato stampato al 15/01/2025");
    immetti(w, "text1", "15/01/2025");
    risposte.verifica();
    EXPECT_EQ(testo(w, "text7"), "41");
    EXPECT_EQ(ultimoprotocollo, 40);
    EXPECT_EQ(contatoreprotocollo, "prot1");
    risposte.atteso(ui::esclamazione, attenzione, "Il registro iva acquisti è stato stampato al mese di Gennaio");
    QTest::keyClick(figlio<QWidget>(w, "text7"), Qt::Key_Tab);
    risposte.verifica();
    // February: neither.
    immetti(w, "text1", "10/02/2025");
    figlio<QWidget>(w, "text7")->setFocus();
    QTest::keyClick(figlio<QWidget>(w, "text7"), Qt::Key_Tab);
    risposte.verifica();
    // An impossible date: its own message alone, the focus kept.
    risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
    immetti(w, "text1", "31/02/2025");
    risposte.verifica();
    EXPECT_TRUE(figlio<QWidget>(w, "text1")->hasFocus());
}

TEST_F(Acquisti, ProtocolloPropostoERifiutatoSeGiaRegistrato) {
    scrivi("ia", " 1", rigaprotocollo("00033"));
    MCFA w;
    attiva(w);
    immetti(w, "text1", "10/02/2025");
    auto* text7 = figlio<controlli::CampoTesto>(w, "text7");
    EXPECT_TRUE(text7->hasFocus());
    EXPECT_EQ(text7->text(), "41");
    risposte.atteso(ui::esclamazione, errore, "Protocollo già registrato");
    digita(text7, "33");
    QTest::keyClick(text7, Qt::Key_Tab);
    risposte.verifica();
    // Back in the field, which shows the proposal again.
    EXPECT_TRUE(text7->hasFocus());
    EXPECT_EQ(text7->text(), "41");
    // Digits only.
    const int beep = risposte.beeps;
    QTest::keyClicks(text7, "a");
    EXPECT_EQ(text7->text(), "41");
    EXPECT_EQ(risposte.beeps, beep + 1);
}

TEST_F(Acquisti, FatturaRegistrataDallaFinestraRigaPerRiga) {
    MCFA w;
    attiva(w);
    compila(w, "315");
    EXPECT_EQ(testo(w, "importoiva(0)"), "10,00");
    figlio<QPushButton>(w, "Command1")->click();
    risposte.verifica();

    const auto ia = tutti<recivaacquisti>("ia");
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia[0].chiave, " 59");
    const recivaacquisti& a = ia[0].record;
    EXPECT_EQ(a.mese, "02");
    EXPECT_EQ(a.protocollo, "00041");
    EXPECT_EQ(a.numerodocumento, "000315");
    EXPECT_EQ(a.datadocumento, "05/02/2025");
    EXPECT_EQ(a.intestatario, "00062");
    EXPECT_EQ(a.imponibile, 100);
    EXPECT_EQ(a.codiceiva, "IN");
    EXPECT_EQ(a.aliquota, " 10");
    EXPECT_EQ(a.imposta, 10);
    EXPECT_EQ(a.datareg, "10/02/2025");
    EXPECT_EQ(a.altriimporti, 0);
    EXPECT_EQ(a.contropartita, "00071");
    EXPECT_EQ(a.descrizione, "");
    EXPECT_EQ(a.chiavedata, "2025021000041");
    EXPECT_EQ(a.numreg, "00000058");
    EXPECT_EQ(a.riservato16, 0);
    EXPECT_EQ(a.riservato17, 0);
    EXPECT_EQ(a.riservato18, "");
    EXPECT_EQ(a.riservato19, "");
    const auto tt = tutti<recrigaregistrazione>("tt");
    ASSERT_EQ(tt.size(), 1u);
    EXPECT_EQ(tt[0].chiave, " 9");
    EXPECT_EQ(tt[0].record.imponibile, "100,00");
    EXPECT_EQ(tt[0].record.importoiva, "10,00");
    const auto sf = tutti<recscadenzafornitore>("sf");
    ASSERT_EQ(sf.size(), 2u);
    for (const auto& s : sf) {
        EXPECT_EQ(s.record.numerofattura, "000315");
        EXPECT_EQ(s.record.datafattura, "20250205");
        EXPECT_EQ(s.record.intestatario, "00062");
    }
    EXPECT_EQ(sf[0].record.importo + sf[1].record.importo, 110);
    EXPECT_EQ(progressivo("prot1"), 41);
    EXPECT_EQ(progressivo("iv"), 59);
    EXPECT_EQ(progressivo("dati"), 9);
    EXPECT_EQ(protocolloproposto, 41);
    // Emptied but for the registration date, the protocol too.
    for (const char* c : {"text7", "text2", "text5", "text6", "controp(0)", "imponibile(0)", "codiva(0)",
                          "importoiva(0)"})
        EXPECT_EQ(testo(w, c), "") << c;
    // text1 kept its date; entered again, it shows the bare mask.
    EXPECT_TRUE(figlio<QWidget>(w, "text1")->hasFocus());
    EXPECT_EQ(testo(w, "text1"), "__/__/2025");

    // The next one without the supplier's number: empty in the row and in
    // its deadlines.
    compila(w, "");
    EXPECT_EQ(testo(w, "text7"), "42");
    figlio<QPushButton>(w, "Command1")->click();
    risposte.verifica();
    const auto ia2 = tutti<recivaacquisti>("ia");
    ASSERT_EQ(ia2.size(), 2u);
    EXPECT_EQ(ia2[1].record.protocollo, "00042");
    EXPECT_EQ(ia2[1].record.numerodocumento, "");
    const auto sf2 = tutti<recscadenzafornitore>("sf");
    ASSERT_EQ(sf2.size(), 4u);
    EXPECT_EQ(sf2[3].record.numerofattura, "");
    EXPECT_EQ(progressivo("prot1"), 42);
}

TEST_F(Acquisti, NotaDiCreditoFornitoreNegataSenzaScadenze) {
    MCCA w;
    attiva(w);
    compila(w, "12");
    figlio<QPushButton>(w, "Command1")->click();
    risposte.verifica();
    const auto ia = tutti<recivaacquisti>("ia");
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia[0].record.imponibile, -100);
    EXPECT_EQ(ia[0].record.imposta, -10);
    EXPECT_EQ(ia[0].record.numerodocumento, "000012");
    EXPECT_EQ(ia[0].record.protocollo, "00041");
    const auto tt = tutti<recrigaregistrazione>("tt");
    ASSERT_EQ(tt.size(), 1u);
    EXPECT_EQ(tt[0].record.imponibile, "100,00");
    EXPECT_EQ(tt[0].record.importoiva, "10,00");
    EXPECT_TRUE(tutti<recscadenzafornitore>("sf").empty());
    EXPECT_EQ(progressivo("scafornrd"), 0);
    EXPECT_EQ(progressivo("prot1"), 41);
    // The invoice window then proposes the next protocol and refuses 41.
    MCFA f;
    attiva(f);
    immetti(f, "text1", "10/02/2025");
    EXPECT_EQ(testo(f, "text7"), "42");
    risposte.atteso(ui::esclamazione, errore, "Protocollo già registrato");
    immetti(f, "text7", "41");
    risposte.verifica();
}

TEST_F(Acquisti, LaNotaDiCreditoFornitoreSpentaFinoAllaChiusura) {
    azzeraregistro();
    registrafattureacquisto();
    MDIForm1 m;
    auto abilitata = [&](const char* n) { return m.findChild<QAction*>(n)->isEnabled(); };
    EXPECT_TRUE(abilitata("mbb6"));
    EXPECT_TRUE(abilitata("pn5"));
    for (const char* voce : {"mbb3", "mbb6"}) {
        SCOPED_TRACE(voce);
        m.findChild<QAction*>(voce)->trigger();
        const char* nome = voce == QString("mbb3") ? "MCFA" : "MCCA";
        QWidget* w = finestracaricata(nome);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(abilitata("mbb6"));
        EXPECT_FALSE(abilitata("pn5"));
        EXPECT_TRUE(abilitata("mbb3"));
        EXPECT_TRUE(abilitata("pn3"));
        figlio<QPushButton>(*w, "Command4")->click();
        QApplication::processEvents();
        EXPECT_TRUE(abilitata("mbb6"));
        EXPECT_TRUE(abilitata("pn5"));
    }
    azzeraregistro();
}

TEST_F(Acquisti, UnGuastoAOgniScritturaNonLasciaNullaEIlTestoResta) {
    struct Guasto {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        qint16 stato;
        const char* nomearchivio;
        int posizione;
    };
    // The writes in their order: counter "iv" for the registration and the
    // row, the row, counter "dati", the typed row, "prot1", the deadline
    // counter and the two deadlines, the commit.
    const Guasto guasti[] = {
        {"pr", VmxChiamata::put, 1, 13, "progressivi", 245},
        {"pr", VmxChiamata::put, 2, 7, "progressivi", 268},
        {"ia", VmxChiamata::put, 1, 7, "iva acquisti", 268},
        {"pr", VmxChiamata::put, 3, 7, "progressivi", 270},
        {"tt", VmxChiamata::put, 1, 13, "tt", 271},
        {"pr", VmxChiamata::put, 4, 7, "progressivi", 273},
        {"sf", VmxChiamata::put, 2, 11, "scad. fornitori", 83},
        {"ia", VmxChiamata::commit, 1, 13, "iva acquisti", 268},
    };
    MCFA w;
    attiva(w);
    const auto prima = stato();
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(std::string(g.archivio) + " " + std::to_string(g.ennesima));
        compila(w, "315");
        VmxArmaGuasto(nomearchivio(g.archivio), g.chiamata, g.ennesima, g.stato);
        atteso(g.stato, "registrazione dati", g.nomearchivio, g.posizione);
        figlio<QPushButton>(w, "Command1")->click();
        EXPECT_FALSE(VmxInTrans());
        risposte.verifica();
        VmxDisarmaGuasti();
        EXPECT_EQ(stato(), prima);
        // What was typed stays, to try again.
        EXPECT_EQ(testo(w, "text7"), "41");
        EXPECT_EQ(testo(w, "text5"), "FORNITURE GIALLI");
        EXPECT_EQ(testo(w, "importoiva(0)"), "10,00");
    }
    figlio<QPushButton>(w, "Command1")->click();
    risposte.verifica();
    EXPECT_EQ(tutti<recivaacquisti>("ia").size(), 1u);
    EXPECT_EQ(progressivo("prot1"), 41);
}

// The purchase invoice and the supplier credit note as the sales windows: an
// invoice date that does not exist holds back "&Registra" clicked or pressed
// with Alt+R, the field keeping the date typed; corrected, one click
// registers once with it.
TEST_F(Acquisti, DataFatturaRifiutataTrattieneRegistra) {
    int numero = 400;
    for (const bool nota : {false, true})
        for (const Comando c : {Comando::clic, Comando::tasto}) {
            SCOPED_TRACE(std::string(nota ? "MCCA " : "MCFA ") + nomecomando(c));
            const size_t prima = tutti<recivaacquisti>("ia").size();
            QWidget* w = nota ? static_cast<QWidget*>(new MCCA) : static_cast<QWidget*>(new MCFA);
            NellArea area(w);
            ASSERT_TRUE(area.attiva());
            compila(*w, QString::number(++numero));
            risposte.verifica();
            auto* data = figlio<controlli::CampoTesto>(*w, "text3");
            auto* registra = figlio<QPushButton>(*w, "Command1");
            const auto scrivi = [data](const QString& testo) {
                data->setFocus();
                data->setCursorPosition(0);
                QTest::keyClicks(data, QString(testo).remove(u'/'));
            };
            scrivi("31/02/2025");
            risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
            comanda(c, registra, data);
            risposte.verifica();
            EXPECT_TRUE(data->hasFocus());
            EXPECT_EQ(data->testo(), "31/02/2025");
            EXPECT_EQ(tutti<recivaacquisti>("ia").size(), prima);

            scrivi("07/02/2025");
            QTest::mouseClick(registra, Qt::LeftButton);
            risposte.verifica();
            const auto ia = tutti<recivaacquisti>("ia");
            ASSERT_EQ(ia.size(), prima + 1);
            EXPECT_EQ(ia.back().record.datadocumento, "07/02/2025");
        }
}

namespace {

// Protocols 1, 2 and 3 registered on 03/02/2025 under counter "prot1" at 3;
// "Variazione protocollo" then frees 2: they become 1, 3 and 4.
class AcquistiDopoRinumerazione : public Acquisti {
public:
    void SetUp() override {
        Acquisti::SetUp();
        scriviprogressivo("prot1", 3);
        for (int i = 1; i <= 3; ++i) {
            recivaacquisti a = rigaprotocollo(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            a.numreg = chiaveotto(i);
            a.datareg = "03/02/2025";
            a.chiavedata = "20250203" + a.protocollo;
            scrivi("ia", QStringLiteral("%1").arg(i, 8), a);
        }
        ASSERT_EQ(rinumerazione::rendilibero(2), rinumerazione::Esito::fatto);
        QStringList protocolli;
        for (const auto& l : tutti<recivaacquisti>("ia")) protocolli << l.record.protocollo;
        ASSERT_EQ(protocolli, QStringList({"00001", "00003", "00004"}));
    }

    // The window proposes 5, never the 4 taken, and registers it.
    void registraproposto() {
        MCFA w;
        attiva(w);
        compila(w, "315");
        EXPECT_EQ(testo(w, "text7"), "5");
        figlio<QPushButton>(w, "Command1")->click();
        risposte.verifica();
        const auto ia = tutti<recivaacquisti>("ia");
        ASSERT_EQ(ia.size(), 4u);
        EXPECT_EQ(ia.back().record.protocollo, "00005");
        EXPECT_EQ(ia.back().record.numerodocumento, "000315");
        EXPECT_EQ(progressivo("prot1"), 5);
    }
};

}  // namespace

TEST_F(AcquistiDopoRinumerazione, IlContatoreSegueIlProtocolloPiuAlto) {
    EXPECT_EQ(progressivo("prot1"), 4);
    registraproposto();
}

// A counter left behind the register (renumbered by an older version, or
// set lower by hand): the proposal is still the one after the highest.
TEST_F(AcquistiDopoRinumerazione, UnContatoreRimastoIndietroNonProponeUnProtocolloPreso) {
    scriviprogressivo("prot1", 3);
    registraproposto();
}
