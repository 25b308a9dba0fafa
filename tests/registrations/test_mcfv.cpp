// The sales invoice and customer credit note windows, driven by object name
// as a user would: captions, tab order, the fields' exits, "&Registra".
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "accounts/registra.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mccv.h"
#include "registrations/mcfv.h"
#include "fatturadigitata.h"
#include "registrazioniprova.h"
#include "support/clic.h"
#include "support/comandi.h"
#include "support/comuni.h"
#include "support/stampaqstring.h"

class FinestreVendita : public RegistrazioniProva {};

TEST_F(FinestreVendita, DidascalieEOrdineDiTabulazione) {
    mcfv f;
    mccv n;
    EXPECT_EQ(f.objectName(), "mcfv");
    EXPECT_EQ(f.windowTitle(), "Registrazione fattura vendita");
    EXPECT_EQ(n.objectName(), "mccv");
    EXPECT_EQ(n.windowTitle(), "Registrazione nota credito cliente");
    const auto etichette = [](FinestraRegistrazione& w) {
        QStringList t;
        for (QLabel* l : {w.Label1, w.Label2, w.Label3, w.Label5, w.Label6}) t << l->text();
        for (QLabel* l : w.colonne) t << l->text();
        t << w.Command1->text() << w.Command4->text();
        return t;
    };
    EXPECT_EQ(etichette(f), QStringList({"Data reg.:", "N. fattura:", "Data fattura:", "Cliente:", "Importo fattura:",
                                         "Conto ", "Imponibile", "Codice iva", "Importo iva", "&Registra",
                                         "&Annulla"}));
    EXPECT_EQ(etichette(n), QStringList({"Data reg.:", "N. nota credito:", "Data nota credito:", "Cliente:",
                                         "Importo n.c.:", "Conto ", "Imponibile", "Codice iva", "Importo iva",
                                         "&Registra", "&Annulla"}));
    QStringList ordine;
    for (QWidget* w = f.text1; w && !ordine.contains("Command4"); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) ordine << w->objectName();
    QStringList atteso{"text1", "text2", "text3", "text5", "text6"};
    for (int i = 0; i < 9; ++i)
        atteso << QStringLiteral("controp(%1)").arg(i) << QStringLiteral("imponibile(%1)").arg(i)
               << QStringLiteral("codiva(%1)").arg(i) << QStringLiteral("importoiva(%1)").arg(i);
    atteso << "Command1" << "Command4";
    EXPECT_EQ(ordine, atteso);
    EXPECT_EQ(f.text2->maxLength(), 5);
    EXPECT_EQ(f.text6->cifreintere(), 6);
    EXPECT_EQ(f.imponibile[8]->cifredecimali(), 2);
    euro = 0;
    mcfv lire;
    EXPECT_EQ(lire.text6->cifreintere(), 9);
    EXPECT_EQ(lire.imponibile[0]->cifreintere(), 11);
    EXPECT_EQ(lire.importoiva[0]->cifredecimali(), 0);
}

TEST_F(FinestreVendita, DateENumeroAllUscita) {
    mcfv w;
    entra(w.text1);
    EXPECT_EQ(w.text1->testo(), "__/__/2025");
    esci(w.text1);
    EXPECT_EQ(w.text1->testo(), "14/02/2025");
    // The invoice date empty takes the registration date when the number is
    // left; one typed stays.
    w.text2->setText("7");
    esci(w.text2);
    EXPECT_EQ(w.text3->testo(), "14/02/2025");
    w.text3->impostamaschera("%%/%%/%%%%");
    w.text3->impostatesto("01/01/2025");
    esci(w.text2);
    EXPECT_EQ(w.text3->testo(), "01/01/2025");
    entra(w.text3);
    EXPECT_EQ(w.text3->testo(), "__/__/2025");
    esci(w.text3);
    EXPECT_EQ(w.text3->testo(), "14/02/2025");

    risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
    w.text1->impostatesto("31/02/2025");
    esci(w.text1);
    risposte.verifica();

    recivavendite documento;
    documento.numerodocumento = "00012";
    scrivi("iv", " 1", documento);
    risposte.atteso(ui::esclamazione, errore, "Fattura già registrata");
    w.text2->setText("12");
    esci(w.text2);
    risposte.verifica();
    EXPECT_EQ(risposte.beeps, 2);
}

TEST_F(FinestreVendita, ClienteContoECodiceIvaAllUscita) {
    mcfv w;
    w.text5->setText("FORNITURE GIALLI");
    esci(w.text5);
    EXPECT_EQ(risposte.beeps, 1);
    w.text5->setText("CARTOLERIA NERI");
    esci(w.text5);
    w.controp[2]->setText("CARTOLERIA NERI");
    esci(w.controp[2]);
    EXPECT_EQ(risposte.beeps, 2);
    w.imponibile[2]->setText("10,00");
    w.codiva[2]->setText("45");
    esci(w.codiva[2]);
    EXPECT_EQ(w.importoiva[2]->text(), "0,45");
    risposte.atteso(ui::informazione, "CODICE IVA", "NON IMPONIBILE ART.8");
    w.codiva[2]->setText("N8");
    esci(w.codiva[2]);
    risposte.verifica();
    EXPECT_EQ(w.importoiva[2]->text(), "");
    w.importoiva[2]->setText("3,00");
    w.codiva[2]->setText("IN");
    esci(w.codiva[2]);
    EXPECT_EQ(risposte.beeps, 3);
    EXPECT_EQ(w.importoiva[2]->text(), "3,00");
}

TEST_F(FinestreVendita, F5ApreLeRicercheDelClienteEDelConto) {
    registraaccounts();
    mcfv w;
    QStringList aperte;
    const auto scegli = [&aperte](const QString& nome) {
        return [&aperte, nome](QWidget* m) {
            aperte << m->objectName();
            sceltaricerca = nome;
            m->close();
        };
    };
    QTimer::singleShot(0, [f = scegli("CARTOLERIA NERI")] { f(QApplication::activeModalWidget()); });
    QTest::keyClick(w.text5, Qt::Key_F5);
    EXPECT_EQ(w.text5->text(), "CARTOLERIA NERI");
    QTimer::singleShot(0, [f = scegli("RICAVI VENDITE")] { f(QApplication::activeModalWidget()); });
    QTest::keyClick(w.controp[4], Qt::Key_F5);
    EXPECT_EQ(w.controp[4]->text(), "RICAVI VENDITE");
    EXPECT_EQ(aperte, QStringList({"ricerca2", "ricerca5"}));
}

TEST_F(FinestreVendita, RegistraScriveSvuotaERitornaAllaData) {
    mcfv w;
    attiva(w);
    compila(w);
    EXPECT_EQ(w.importoiva[0]->text(), "220,00");
    EXPECT_EQ(w.importoiva[1]->text(), "0,45");
    w.Command1->click();
    EXPECT_EQ(tutti<recivavendite>("iv").size(), 2u);
    EXPECT_EQ(tutti<recrigaregistrazione>("tt").size(), 2u);
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 2u);
    EXPECT_EQ(w.text1->testo(), "03/02/2025");
    for (QLineEdit* c : std::initializer_list<QLineEdit*>{w.text2, w.text3, w.text5, w.text6, w.controp[0],
                                                         w.imponibile[1], w.codiva[1], w.importoiva[0]})
        EXPECT_EQ(c->text(), "") << c->objectName().toStdString();
    EXPECT_EQ(w.text3->maschera(), "");
    EXPECT_EQ(QApplication::focusWidget(), w.text1);
}

TEST_F(FinestreVendita, UnControlloRifiutatoMostraEPortaIlFuoco) {
    mcfv w;
    attiva(w);
    compila(w);
    w.text5->clear();
    risposte.atteso(ui::esclamazione, errore, "NON E' STATO INSERITO IL CLIENTE");
    w.Command1->click();
    risposte.verifica();
    EXPECT_EQ(QApplication::focusWidget(), w.text5);
    w.text5->setText("CARTOLERIA NERI");
    w.text6->setText("1.100,00");
    risposte.atteso(ui::esclamazione, "SBILANCIO", "130,45");
    w.text6->setFocus();
    w.Command1->click();
    risposte.verifica();
    EXPECT_EQ(QApplication::focusWidget(), w.text6);
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
}

TEST_F(FinestreVendita, UnaRegistrazioneFallitaLasciaLaFinestraComeScritta) {
    mcfv w;
    attiva(w);
    compila(w);
    VmxArmaGuasto(nomearchivio("tt"), VmxChiamata::put, 2, 7);
    atteso(7, "registrazione dati", "tt", 250);
    w.Command1->click();
    risposte.verifica();
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
    EXPECT_EQ(progressivo("iv"), 57);
    EXPECT_EQ(w.text2->text(), "7");
    EXPECT_EQ(w.imponibile[1]->text(), "10,00");
    w.Command1->click();
    EXPECT_EQ(tutti<recivavendite>("iv").size(), 2u);
}

TEST_F(FinestreVendita, NotaDiCreditoDallaFinestra) {
    mccv w;
    attiva(w);
    compila(w, "8");
    w.Command1->click();
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 2u);
    EXPECT_EQ(iv[0].record.imponibile, -1000);
    EXPECT_EQ(iv[0].record.imposta, -220);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
    EXPECT_EQ(w.text2->text(), "");
    // Escape closes it.
    QTest::keyClick(w.text1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FinestreVendita, IlNumeroPrendeSoloCifre) {
    mcfv w;
    attiva(w);
    w.text2->setFocus();
    QTest::keyClicks(w.text2, "1a2");
    EXPECT_EQ(w.text2->text(), "12");
    EXPECT_EQ(risposte.beeps, 1);
    QTest::keyClick(w.text2, Qt::Key_Backspace);
    EXPECT_EQ(w.text2->text(), "1");
    QTest::keyClicks(w.text2, "23456");
    EXPECT_EQ(w.text2->text(), "12345");
}

// Fields left when they were right, the archives changed before "&Registra":
// the same beep and focus as leaving them, nothing written. The customer the
// field took, renamed or deleted since, is also told in words: what to do
// is not to type it better but to choose it again.
TEST_F(FinestreVendita, RegistraRicontrollaICampiGiaLasciati) {
    struct Caso {
        const char* nome;
        std::function<void()> cambia;
        std::function<QWidget*(FinestraRegistrazione&)> fuoco;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"cliente rinominato", [] { conto("00061", "CARTOLERIA NERI SRL", "c", "30-60 gg"); },
         [](FinestraRegistrazione& w) -> QWidget* { return w.text5; },
         "Il cliente è stato modificato da un'altra postazione: sceglierlo di nuovo"},
        {"cliente eliminato", [] { ASSERT_EQ(VmxDelete(hpc, "00061"), 0); },
         [](FinestraRegistrazione& w) -> QWidget* { return w.text5; },
         "Il cliente è stato eliminato da un'altra postazione"},
        {"conto fatto mastro", [] { conto("00070", "RICAVI VENDITE", "m", ""); },
         [](FinestraRegistrazione& w) -> QWidget* { return w.controp[0]; }, nullptr},
        {"codice tolto", [] { scrivi("civa", "02", reccodiceiva{}); },
         [](FinestraRegistrazione& w) -> QWidget* { return w.codiva[1]; }, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto prima = stato();
        mcfv w;
        attiva(w);
        compila(w);
        c.cambia();
        const int beeps = risposte.beeps;
        if (c.messaggio) risposte.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        w.Command1->click();
        risposte.verifica();
        EXPECT_EQ(risposte.beeps - beeps, 1);
        EXPECT_EQ(QApplication::focusWidget(), c.fuoco(w));
        EXPECT_EQ(stato(), prima);
        conto("00061", "CARTOLERIA NERI", "c", "30-60 gg");
        conto("00070", "RICAVI VENDITE", "cc", "");
        scrivi("civa", "02", reccodiceiva{"45", 4.5, 0, "IVA 4,5%"});
    }
}

// The sales windows in a working year of their own.
class DateVendita : public RegistrazioniProva {
public:
    static void SetUpTestSuite() { prepara("2026"); }
    void SetUp() override { apriazienda(QDate(2026, 3, 5)); }
};

// Wherever the user clicks in the registration date, what he types fills it
// from its start: a date of the year is registered as typed; one that does
// not exist is refused on leaving, and the field takes the focus back with
// its bare mask.
TEST_F(DateVendita, DataCliccataOvunque) {
    int numero = 10;
    for (const DataCliccata& c : datecliccate(annolavoro)) {
        SCOPED_TRACE(nomecaso(c));
        const size_t prima = tutti<recivavendite>("iv").size();
        mcfv w;
        attiva(w);
        w.text2->setFocus();
        digitaedesci(w.text1, w.text2, c, risposte, mascheradata);
        if (!c.valida) continue;
        compila(w, QString::number(++numero), QString());
        w.Command1->click();
        risposte.verifica();
        const auto iv = tutti<recivavendite>("iv");
        ASSERT_EQ(iv.size(), prima + 2);
        EXPECT_EQ(iv.back().record.datareg, c.campo);
    }
    EXPECT_EQ(risposte.beeps, 10);
}

// The focus is in the registration date as the window opens and again after
// "&Registra": a date typed there by keys alone, no click, then Tab, is the
// date the registration stores, not today's; after a date that does not
// exist is refused, the next one typed is taken the same way.
TEST_F(DateVendita, DataDigitataSenzaClicDopoLAperturaEDopoRegistra) {
    mcfv w;
    attiva(w);
    ASSERT_EQ(QApplication::focusWidget(), w.text1);
    struct Giro {
        QString rifiutata;
        QString digitata;
        QString data;
    };
    const Giro giri[] = {{"", "12122026", "12/12/2026"}, {"31112026", "11/12/2026", "11/12/2026"}};
    int numero = 30;
    for (const Giro& g : giri) {
        SCOPED_TRACE(g.digitata.toStdString());
        if (!g.rifiutata.isEmpty()) {
            QTest::keyClicks(w.text1, g.rifiutata);
            risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
            QTest::keyClick(w.text1, Qt::Key_Tab);
            risposte.verifica();
            ASSERT_EQ(QApplication::focusWidget(), w.text1);
        }
        QTest::keyClicks(w.text1, g.digitata);
        QTest::keyClick(w.text1, Qt::Key_Tab);
        EXPECT_EQ(w.text1->testo(), g.data);
        ASSERT_EQ(QApplication::focusWidget(), w.text2);
        compila(w, QString::number(++numero), QString());
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        risposte.verifica();
        const auto iv = tutti<recivavendite>("iv");
        ASSERT_FALSE(iv.empty());
        EXPECT_EQ(iv.back().record.numerodocumento, QString::number(numero).rightJustified(5, '0'));
        EXPECT_EQ(iv.back().record.datareg, g.data);
        EXPECT_EQ(QApplication::focusWidget(), w.text1);
    }
}

// A date that does not exist, typed in the registration date or the invoice
// date, holds back "&Registra" clicked or pressed with Alt+R: the date's box
// is the only answer, nothing is registered, and the field keeps the date
// typed and the focus. Corrected, one click registers once, with that date.
TEST_F(FinestreVendita, DataRifiutataTrattieneRegistra) {
    int numero = 20;
    for (const bool registrazione : {true, false})
        for (const Comando c : {Comando::clic, Comando::tasto}) {
            SCOPED_TRACE(std::string(registrazione ? "Data reg. " : "Data fattura ") + nomecomando(c));
            const size_t prima = tutti<recivavendite>("iv").size();
            auto* w = new mcfv;
            NellArea area(w);
            ASSERT_TRUE(area.attiva());
            compila(*w, QString::number(++numero));
            controlli::CampoTesto* data = registrazione ? w->text1 : w->text3;
            // Typed from the start of the field, which is not left.
            const auto scrivi = [data](const QString& testo) {
                data->setFocus();
                data->setCursorPosition(0);
                QTest::keyClicks(data, QString(testo).remove(u'/'));
            };
            scrivi("31/02/2025");
            risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
            comanda(c, w->Command1, data);
            risposte.verifica();
            EXPECT_TRUE(data->hasFocus());
            EXPECT_EQ(data->testo(), "31/02/2025");
            EXPECT_EQ(tutti<recivavendite>("iv").size(), prima);

            scrivi("10/02/2025");
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            risposte.verifica();
            const auto iv = tutti<recivavendite>("iv");
            ASSERT_EQ(iv.size(), prima + 2);
            EXPECT_EQ(registrazione ? iv.back().record.datareg : iv.back().record.datadocumento, "10/02/2025");
        }
}

// A date refused on Tab leaves the field's empty mask; "&Registra" then,
// clicked or by Alt+R, leaves the field toward the command: the date's box
// again, and nothing registered under today's date. A date typed registers.
TEST_F(FinestreVendita, DataVuotaVersoRegistraRifiutata) {
    int numero = 40;
    for (const Comando c : {Comando::clic, Comando::tasto}) {
        SCOPED_TRACE(nomecomando(c));
        const size_t prima = tutti<recivavendite>("iv").size();
        auto* w = new mcfv;
        NellArea area(w);
        ASSERT_TRUE(area.attiva());
        compila(*w, QString::number(++numero));
        w->text1->setFocus();
        w->text1->setCursorPosition(0);
        QTest::keyClicks(w->text1, "31022025");
        risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
        QTest::keyClick(w->text1, Qt::Key_Tab);
        risposte.verifica();
        ASSERT_TRUE(w->text1->hasFocus());
        EXPECT_EQ(w->text1->testo(), mascheradata);
        risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
        comanda(c, w->Command1, w->text1);
        risposte.verifica();
        EXPECT_TRUE(w->text1->hasFocus());
        EXPECT_EQ(w->text1->testo(), mascheradata);
        EXPECT_EQ(tutti<recivavendite>("iv").size(), prima);

        w->text1->setCursorPosition(0);
        QTest::keyClicks(w->text1, "1002");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        risposte.verifica();
        const auto iv = tutti<recivavendite>("iv");
        ASSERT_EQ(iv.size(), prima + 2);
        EXPECT_EQ(iv.back().record.datareg, "10/02/2025");
    }
}

// "&Registra" with a registration date never typed, the field not left:
// the date's box, and nothing registered under today's date.
TEST_F(FinestreVendita, DataVuotaRifiutataDallaRegistrazione) {
    mcfv w;
    attiva(w);
    compila(w);
    w.text1->impostatesto(mascheradata);
    risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
    w.Command1->click();
    risposte.verifica();
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
    EXPECT_TRUE(w.text1->hasFocus());
}
