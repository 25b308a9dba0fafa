// The six windows offscreen by their controls' names: the menu entries, the
// pick lists, the checks of the subject on leaving it and at "OK", the focus
// and the description after a run.
#include <QAction>
#include <QMdiSubWindow>

#include "accounts/registra.h"
#include "statisticheprova.h"

namespace {

// Drives the statistics windows through their widgets, as a user would, on the archives the
// fixture prepares. Each test builds a window from `statistica(name)`, or opens it from the main
// form, then types, moves the focus or runs it with `esegui`. Results are read back from three
// places: the window's own fields, the beeps counted by the scripted responder, and `documenti`,
// where the prints pile up across all the runs of a test.
class Finestre : public StatisticheProva {};

}  // namespace

TEST_F(Finestre, VociDelMenuApronoLeSeiFinestre) {
    RisponditoreScriptato r;
    MDIForm1 f;
    // Each row holds the menu action's object name, the window's name and its expected title.
    const char* voci[][3] = {{"ma16a", "STVXART", "Venduto per articolo"},
                             {"ma16b", "STVXclix", "Venduto per cliente"},
                             {"ma16c", "STAXCLI", "Venduto articoli per cliente"},
                             {"ma16d", "STAXper", "Venduto articoli per periodo"},
                             {"ma16e", "STAQXART", "Acquistato per articolo"},
                             {"ma16f", "STAQXFOR", "Acquistato per fornitore"}};
    for (const auto& v : voci) {
        QAction* a = f.findChild<QAction*>(v[0]);
        ASSERT_NE(a, nullptr) << v[0];
        EXPECT_TRUE(a->isEnabled()) << v[0];
        a->trigger();
        QWidget* w = finestracaricata(v[1]);
        ASSERT_NE(w, nullptr) << v[1];
        // The parent must be an MDI subwindow: a window opened loose on the desktop would pass the
        // other checks.
        EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr) << v[1];
        EXPECT_EQ(w->windowTitle(), v[2]);
        EXPECT_EQ(figlio<QCheckBox>(*w, "Check1")->text(), "Anteprima");
        EXPECT_EQ(figlio<QPushButton>(*w, "Command1")->text(), "OK");
        EXPECT_EQ(figlio<QPushButton>(*w, "Command2")->text(), "&Annulla");
        EXPECT_EQ(figlio<QLabel>(*w, "Label2")->text(), "Dalla data:");
        EXPECT_EQ(figlio<QLabel>(*w, "Label3")->text(), "Alla data:");
        // Only the by-period window lacks `text1`: it has no subject to ask for, so code shared by
        // the six must allow for a null `text1`.
        EXPECT_EQ(w->findChild<QLineEdit*>("text1") != nullptr, QString(v[1]) != "STAXper") << v[1];
    }
}

TEST_F(Finestre, F5EF6NelCodiceConLeListeDegliArticoli) {
    registraaccounts();
    RisponditoreScriptato r;
    FinestraStatistica w(statistica("STVXART"));
    EXPECT_EQ(w.Label1->text(), "Codice:");
    QStringList aperte;
    // Stands in for the user at the modal list: it notes which list opened, leaves the pick in the
    // global `sceltaricerca` and closes the list, after which the window copies the pick into
    // `text1`.
    auto scegli = [&aperte](QWidget* m) {
        aperte << m->objectName();
        sceltaricerca = "B2";
        m->close();
    };
    // Set up before the key press, because the modal list holds up `keyClick` until it is closed.
    almodale(scegli);
    // Shift here and Ctrl below show that the keys work with a modifier held down.
    QTest::keyClick(w.text1, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(w.text1->text(), "B2");
    almodale(scegli);
    QTest::keyClick(w.text1, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(aperte, QStringList({"ricercam", "ricercam2"}));
}

TEST_F(Finestre, F5NelNominativoConLaListaDelTipo) {
    registraaccounts();
    RisponditoreScriptato r;
    QStringList aperte;
    for (const char* nome : {"STVXclix", "STAQXFOR", "STAXCLI"}) {
        FinestraStatistica w(statistica(nome));
        almodale([&aperte](QWidget* m) {
            aperte << m->objectName();
            sceltaricerca = "";
            m->close();
        });
        // Text already typed gives way to the list's result, even when nothing was picked.
        w.text1->setText("Ros");
        QTest::keyClick(w.text1, Qt::Key_F5);
        EXPECT_TRUE(w.text1->text().isEmpty());
    }
    EXPECT_EQ(aperte, QStringList({"ricerca2", "ricerca3", "ricerca2"}));
}

TEST_F(Finestre, CodiceSbagliatoBeepEFocusIndietroGiustoMostraLaDescrizione) {
    RisponditoreScriptato r;
    FinestraStatistica w(statistica("STAQXART"));
    // Qt delivers focus events only within the active window, so without this the check on leaving
    // `text1` would not run.
    attiva(w);
    w.text1->setFocus();
    w.text1->setText("ZZ");
    w.text2->setFocus();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.focusWidget(), w.text1);
    EXPECT_TRUE(w.Label4->text().isEmpty());
    w.text1->setText("A1");
    w.text2->setFocus();
    // The count is cumulative: still 1 means that the valid code added no beep.
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.Label4->text(), "Vite");
    EXPECT_EQ(w.Label4->font().family(), "Courier New");
}

TEST_F(Finestre, TipoDiContoSbagliatoBeepEFocusIndietro) {
    RisponditoreScriptato r;
    FinestraStatistica w(statistica("STVXclix"));
    attiva(w);
    w.text1->setFocus();
    // A name can fail in two ways: this account exists but is of the wrong type, while "Nessuno"
    // matches none. Both beep and return the focus.
    w.text1->setText("Bianchi Forniture");
    w.text2->setFocus();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.focusWidget(), w.text1);
    w.text1->setText("Nessuno");
    w.text2->setFocus();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(w.focusWidget(), w.text1);
    w.text1->setText("Rossi Mario");
    w.text2->setFocus();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(w.focusWidget(), w.text2);
    EXPECT_EQ(w.text2->testo(), mascheradata);
}

TEST_F(Finestre, SoggettoVuotoOSconosciutoAllOkNienteStampato) {
    movimento(1, "sc", "20030301", "1", "A1", 1, 1, "00001");
    RisponditoreScriptato r;
    FinestraStatistica articoli(statistica("STVXART"));
    esegui(articoli, "", "01/03/2003", "01/03/2003");
    esegui(articoli, "ZZ", "01/03/2003", "01/03/2003");
    FinestraStatistica clienti(statistica("STAXCLI"));
    esegui(clienti, "", "01/03/2003", "01/03/2003");
    esegui(clienti, "Nessuno", "01/03/2003", "01/03/2003");
    // One beep for each refused run: two windows, each with an empty and an unknown subject.
    EXPECT_EQ(r.beeps, 4);
    EXPECT_TRUE(documenti.empty());
    // The work fields stay as they were: nothing was opened.
    EXPECT_EQ(leggiarticolo("A1")->statquantita, 0);
    // At "OK" an account of any type passes.
    FinestraStatistica fornitori(statistica("STAQXFOR"));
    esegui(fornitori, "Rossi Mario", "01/03/2003", "01/03/2003");
    // Exactly one document also confirms that the four refused runs printed nothing.
    EXPECT_EQ(documenti.size(), 1u);
}

TEST_F(Finestre, DopoLaStampaFocusNelSoggettoDescrizioneVuotaCampiTenuti) {
    movimento(1, "sc", "20030301", "1", "A1", 1, 1, "00001");
    RisponditoreScriptato r;
    FinestraStatistica w(statistica("STVXART"));
    attiva(w);
    w.text1->setFocus();
    w.text1->setText("A1");
    w.text2->setFocus();
    // The description must be there before the run, or finding it empty afterwards would prove
    // nothing.
    EXPECT_EQ(w.Label4->text(), "Vite");
    esegui(w, "A1", "01/03/2003", "02/03/2003");
    EXPECT_EQ(documenti.size(), 1u);
    EXPECT_EQ(w.focusWidget(), w.text1);
    EXPECT_TRUE(w.Label4->text().isEmpty());
    EXPECT_EQ(w.text1->text(), "A1");
    EXPECT_EQ(w.text3->testo(), "02/03/2003");

    FinestraStatistica periodo(statistica("STAXper"));
    attiva(periodo);
    esegui(periodo, "", "01/03/2003", "02/03/2003");
    EXPECT_EQ(documenti.size(), 2u);
    // With no subject field, the focus goes to the start date, which is back to its bare mask
    // although the run was given 01/03/2003.
    EXPECT_EQ(periodo.focusWidget(), periodo.text2);
    EXPECT_EQ(periodo.text2->testo(), mascheradata);
}
