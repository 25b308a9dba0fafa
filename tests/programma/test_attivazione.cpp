// A child window that closes hands the keyboard back to the one behind it,
// with the focus where it was; the key hint of the status bar comes back with
// the focus of its field, however the field got it back.
#include <QKeySequence>
#include <QLabel>

#include "finestreprova.h"
#include "platform/controls/campotesto.h"

namespace {

class Attivazione : public FinestreProva {
public:
    // "Fattura vendita" up with the focus clicked into "Cliente".
    QWidget* fatturaconcliente() {
        scegli("mbb2");
        QWidget* fattura = finestracaricata("mcfv");
        EXPECT_NE(fattura, nullptr);
        if (!fattura) return nullptr;
        attiva(fattura);
        auto* cliente = trova<QLineEdit>(fattura, "text5");
        QTest::mouseClick(cliente, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), cliente);
        return fattura;
    }

    // Keys typed at the main window, as the keyboard gives them: they go
    // where the focus is, or nowhere.
    void digitaallaprincipale(const QString& testo) {
        for (QChar c : testo) QTest::keyClick(principale->windowHandle(), c.toLatin1());
    }

    // What the event loop does after a window closed: the windows closed
    // deleted, the frames with them, the calls queued made.
    static void assesta() {
        for (int i = 0; i < 3; ++i) {
            eliminate();
            QCoreApplication::processEvents();
        }
    }

    QMdiSubWindow* cornice(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

    QString pannello2() { return principale->findChild<QLabel*>("pannello2")->text(); }
};

struct Chiusura {
    const char* nome;
    std::function<void(Attivazione&)> apri;    // brings the other window up, in front
    std::function<void(QWidget*)> chiudi;      // closes it as the user does
    const char* finestra;
};

TEST_F(Attivazione, ChiusaUnAltraFinestraITastiVannoNelCampoCheAvevaIlFuoco) {
    RisponditorePaziente r;
    const std::vector<Chiusura> modi = {
        {"Informazioni su, OK", [](Attivazione& t) { t.scegli("m8b"); },
         [](QWidget* w) { QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton); }, "primo"},
        {"Informazioni su, casella di chiusura", [](Attivazione& t) { t.scegli("m8b"); },
         [](QWidget* w) { qobject_cast<QMdiSubWindow*>(w->parentWidget())->close(); }, "primo"},
        {"Scadenzari, Registrazione, Annulla", [](Attivazione& t) { t.scegli("ss1"); },
         [](QWidget* w) {
             for (QPushButton* b : w->findChildren<QPushButton*>())
                 if (b->text() == "&Annulla") return QTest::mouseClick(b, Qt::LeftButton);
             ADD_FAILURE() << "Annulla";
         },
         "REGSCA"},
        {"Clienti, Visualizzazione, Ctrl+F4", [](Attivazione& t) { t.scegli("mq1"); },
         [](QWidget* w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F4,
                                          Qt::ControlModifier); },
         "VISCLI"},
    };
    QWidget* fattura = fatturaconcliente();
    ASSERT_NE(fattura, nullptr);
    auto* cliente = trova<QLineEdit>(fattura, "text5");
    for (const Chiusura& m : modi) {
        SCOPED_TRACE(m.nome);
        m.apri(*this);
        QWidget* altra = finestracaricata(m.finestra);
        ASSERT_NE(altra, nullptr);
        ASSERT_FALSE(finestranascosta(altra));
        ASSERT_EQ(principale->area()->activeSubWindow(), cornice(altra));
        m.chiudi(altra);
        assesta();
        ASSERT_TRUE(finestracaricata(m.finestra) == nullptr || finestranascosta(finestracaricata(m.finestra)));
        EXPECT_EQ(principale->area()->activeSubWindow(), cornice(fattura));
        EXPECT_EQ(QApplication::focusWidget(), cliente);
        digitaallaprincipale("R");
        EXPECT_EQ(cliente->text(), "R");
        // No customer is named "R": the field would refuse to be left.
        cliente->clear();
    }
    // The issue window stays loaded and hidden all the while.
    QWidget* emdoc = finestracaricata("EMDOC");
    ASSERT_NE(emdoc, nullptr);
    EXPECT_TRUE(finestranascosta(emdoc));
}

TEST_F(Attivazione, TreFinestreChiusaQuellaDavantiSiAttivaQuellaDietro) {
    RisponditorePaziente r;
    QWidget* fattura = fatturaconcliente();
    ASSERT_NE(fattura, nullptr);
    scegli("ss1");
    QWidget* scadenze = finestracaricata("REGSCA");
    ASSERT_NE(scadenze, nullptr);
    QWidget* fuocoscadenze = QApplication::focusWidget();
    ASSERT_TRUE(scadenze->isAncestorOf(fuocoscadenze));
    scegli("m8b");
    QWidget* informazioni = finestracaricata("primo");
    ASSERT_NE(informazioni, nullptr);
    ASSERT_EQ(principale->area()->activeSubWindow(), cornice(informazioni));

    QTest::mouseClick(trova<QPushButton>(informazioni, "Command1"), Qt::LeftButton);
    assesta();
    EXPECT_EQ(principale->area()->activeSubWindow(), cornice(scadenze));
    EXPECT_EQ(QApplication::focusWidget(), fuocoscadenze);

    cornice(scadenze)->close();
    assesta();
    EXPECT_EQ(principale->area()->activeSubWindow(), cornice(fattura));
    EXPECT_EQ(QApplication::focusWidget(), trova<QLineEdit>(fattura, "text5"));
}

// Back in a search field from another child window, by a click on its
// window's title bar or by Ctrl+Tab: its hint is in the status bar again.
struct Ritorno {
    const char* nome;
    std::function<void(Attivazione&, QMdiSubWindow*)> torna;
};

struct CampoRicerca {
    const char* voce;      // the menu entry of its window
    const char* finestra;
    const char* campo;
    const char* suggerimento;
};

TEST_F(Attivazione, TornatoNelCampoDiRicercaIlSuggerimentoTorna) {
    RisponditorePaziente r;
    const std::vector<Ritorno> ritorni = {
        {"clic sulla barra del titolo",
         [](Attivazione&, QMdiSubWindow* c) {
             // The title bar: the top strip of the frame, left of its buttons.
             QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() / 3, 6));
         }},
        {"Ctrl+Tab",
         [](Attivazione&, QMdiSubWindow*) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
         }},
    };
    const std::vector<CampoRicerca> campi = {
        {"mbb2", "mcfv", "text5", "F5 ricerca facilitata"},
        {"ma1m", "VISMAG", "text1", "F5 F6 ricerca facilitata"},
    };
    for (const CampoRicerca& c : campi) {
        for (const Ritorno& ri : ritorni) {
            SCOPED_TRACE(std::string(c.finestra) + ", " + ri.nome);
            scegli(c.voce);
            QWidget* w = finestracaricata(c.finestra);
            ASSERT_NE(w, nullptr);
            attiva(w);
            auto* campo = trova<QLineEdit>(w, c.campo);
            QTest::mouseClick(campo, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), campo);
            ASSERT_EQ(pannello2(), c.suggerimento);

            scegli("m8b");
            QWidget* informazioni = finestracaricata("primo");
            ASSERT_NE(informazioni, nullptr);
            ASSERT_EQ(principale->area()->activeSubWindow(), cornice(informazioni));
            ASSERT_EQ(pannello2(), "");

            ri.torna(*this, cornice(w));
            assesta();
            EXPECT_EQ(principale->area()->activeSubWindow(), cornice(w));
            EXPECT_EQ(QApplication::focusWidget(), campo);
            EXPECT_EQ(pannello2(), c.suggerimento);

            for (QWidget* x : {informazioni, w}) {
                if (finestracaricata(x->objectName()) == x && !finestranascosta(x)) cornice(x)->close();
                assesta();
            }
        }
    }
}

}  // namespace
