// Commands and choices beside a field that refuses its text: a command (a
// push button, its Alt key) is held back, in a dialog as in a child window;
// a choice (an option, a check box) is made all the same, and never counts
// as a command for the field's leave. A click on a part of a child window
// that takes no focus leaves no field; the page keys are held back as a
// click on a tab is.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "support/comandi.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace comandiescelte {

// A field checked on leaving: "no" is refused with a box and keeps the
// focus; an empty text toward a command is refused, toward anything else
// it becomes "oggi" (a default the user sees); anything else is taken as
// its upper case, as a recomputation would. "&Registra" keeps what the
// field showed when it was pressed; two options "&Acquisti" and "&Vendite"
// and a check box "&Stampa" are choices.
template <class Base>
class Finestra : public Base {
public:
    Finestra() {
        auto* v = new QVBoxLayout(this);
        campo = controlli::campo(this, "campo");
        etichetta = controlli::etichetta(this, "etichetta", "Etichetta");
        acquisti = controlli::opzione(this, "Option1", "&Acquisti");
        vendite = controlli::opzione(this, "Option2", "&Vendite");
        acquisti->setChecked(true);
        stampa = new QCheckBox("&Stampa", this);
        registra = controlli::pulsante(this, "Command1", "&Registra");
        for (QWidget* w : std::initializer_list<QWidget*>{campo, etichetta, acquisti, vendite, stampa, registra})
            v->addWidget(w);
        QObject::connect(registra, &QPushButton::clicked, [this] { registrati << campo->text(); });
        campo->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (controlli::entratanelcampo(e)) ++entrate;
        if (!controlli::uscitadalcampo(e, o)) return false;
        ++uscite;
        if (campo->text().isEmpty() && !controlli::versocomando()) campo->setText("oggi");
        if (campo->text() == "no" || campo->text().isEmpty()) {
            controlli::rifiuto("Valore non valido");
            campo->setFocus();
            return false;
        }
        campo->setText(campo->text().toUpper());
        return false;
    }

    controlli::CampoTesto* campo;
    QLabel* etichetta;
    QRadioButton *acquisti, *vendite;
    QCheckBox* stampa;
    QPushButton* registra;
    QStringList registrati;
    int entrate = 0;
    int uscite = 0;
};

using Dialogo = Finestra<QDialog>;
using Figlia = Finestra<QWidget>;

}  // namespace comandiescelte

// In a dialog, Alt+R leaves the field first, as a click on "&Registra":
// the command stores what the field's leave made of the text. A refused
// text holds it back: the box, the text and the focus kept.
TEST(ComandiEScelte, TastoDiAccessoInUnDialogoLasciaIlCampo) {
    for (const bool tasto : {false, true}) {
        SCOPED_TRACE(tasto ? "Alt+R" : "clic");
        RisponditoreScriptato r;
        comandiescelte::Dialogo w;
        attiva(w);
        w.campo->setFocus();
        QTest::keyClicks(w.campo, "no");
        r.atteso(ui::esclamazione, "Errore", "Valore non valido");
        if (tasto) QTest::keyClick(w.campo, Qt::Key_R, Qt::AltModifier);
        else QTest::mouseClick(w.registra, Qt::LeftButton);
        r.verifica();
        EXPECT_TRUE(w.registrati.isEmpty());
        EXPECT_TRUE(w.campo->hasFocus());
        EXPECT_EQ(w.campo->text(), "no");

        w.campo->clear();
        QTest::keyClicks(w.campo, "si");
        if (tasto) QTest::keyClick(w.campo, Qt::Key_R, Qt::AltModifier);
        else QTest::mouseClick(w.registra, Qt::LeftButton);
        EXPECT_EQ(w.registrati, QStringList({"SI"}));
        EXPECT_EQ(r.beeps, 1);
    }
}

namespace comandiescelte {

enum Gesto { clicopzione, tastoopzione, cliccasella, tastocasella };

template <class F>
void scelta(Gesto g) {
    RisponditoreScriptato r;
    F w;
    attiva(w);
    w.campo->setFocus();
    QTest::keyClicks(w.campo, "no");
    const int entrate = w.entrate;
    r.atteso(ui::esclamazione, "Errore", "Valore non valido");
    switch (g) {
    case clicopzione: scegli(w.vendite); break;
    case tastoopzione: QTest::keyClick(w.campo, Qt::Key_V, Qt::AltModifier); break;
    case cliccasella: scegli(w.stampa); break;
    case tastocasella: QTest::keyClick(w.campo, Qt::Key_S, Qt::AltModifier); break;
    }
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    if (g == clicopzione || g == tastoopzione) EXPECT_TRUE(w.vendite->isChecked());
    else EXPECT_TRUE(w.stampa->isChecked());
    EXPECT_TRUE(w.campo->hasFocus());
    EXPECT_EQ(w.campo->text(), "no");
    EXPECT_EQ(w.entrate, entrate);
    EXPECT_TRUE(w.registrati.isEmpty());
}

}  // namespace comandiescelte

// Beside a field refusing its text, a click or the Alt key on an option or
// on a check box makes the choice, in a window as in a dialog: the field's
// box once, the field keeping its text and the focus, not entered again;
// nothing stored.
TEST(ComandiEScelte, SceltaNonTrattenutaDalCampoRifiutato) {
    using namespace comandiescelte;
    for (const Gesto g : {clicopzione, tastoopzione, cliccasella, tastocasella}) {
        SCOPED_TRACE(int(g));
        scelta<Figlia>(g);
        scelta<Dialogo>(g);
    }
}

// An empty field left for a choice keeps the rule of any other leave (the
// default it puts in is seen), never the refusal toward a command; the
// command itself still refuses it.
TEST(ComandiEScelte, SceltaNonEUnComando) {
    RisponditoreScriptato r;
    comandiescelte::Figlia w;
    attiva(w);
    w.campo->setFocus();
    r.atteso(ui::esclamazione, "Errore", "Valore non valido");
    QTest::mouseClick(w.registra, Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(w.registrati.isEmpty());
    EXPECT_TRUE(w.campo->hasFocus());

    scegli(w.vendite);
    EXPECT_TRUE(w.vendite->isChecked());
    EXPECT_TRUE(w.vendite->hasFocus());
    EXPECT_EQ(w.campo->text(), "OGGI");
    EXPECT_TRUE(w.registrati.isEmpty());
    EXPECT_EQ(r.beeps, 1);
    QTest::mouseClick(w.registra, Qt::LeftButton);
    EXPECT_EQ(w.registrati, QStringList({"OGGI"}));
}

// Tab or Shift+Tab onto the command button only moves there: the empty
// field gets the default it shows, and nothing is stored until the button
// is pressed.
TEST(ComandiEScelte, TabSulComandoNonLoPreme) {
    RisponditoreScriptato r;
    comandiescelte::Dialogo w;
    attiva(w);
    w.campo->setFocus();
    QTest::keyClick(w.campo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(w.registra->hasFocus());
    EXPECT_EQ(w.campo->text(), "OGGI");
    EXPECT_TRUE(w.registrati.isEmpty());
    EXPECT_EQ(r.beeps, 0);
    QTest::keyClick(w.registra, Qt::Key_Space);
    EXPECT_EQ(w.registrati, QStringList({"OGGI"}));
}

// In the main window's area a click on a label of the child window gives
// the focus to the child's frame, which hands it back at once: the field is
// neither left nor entered again, and keeps what it shows.
TEST(ComandiEScelte, ClicSuUnEtichettaNonLasciaIlCampo) {
    RisponditoreScriptato r;
    auto* w = new comandiescelte::Figlia;
    QMdiArea area;
    area.addSubWindow(w)->show();
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    w->campo->setFocus();
    QTest::keyClicks(w->campo, "no");
    const int entrate = w->entrate;
    QTest::mouseClick(w->etichetta, Qt::LeftButton);
    EXPECT_EQ(w->uscite, 0);
    EXPECT_EQ(w->entrate, entrate);
    EXPECT_TRUE(w->campo->hasFocus());
    EXPECT_EQ(w->campo->text(), "no");
    EXPECT_EQ(r.beeps, 0);
}

namespace comandiescelte {

// Three pages, the field on the first.
class Pagine : public Figlia {
public:
    Pagine() {
        schede = new QTabWidget(this);
        auto* prima = new QWidget;
        campo->setParent(prima);
        (new QVBoxLayout(prima))->addWidget(campo);
        for (const char* nome : {"Prima", "Seconda", "Terza"}) {
            QWidget* p = schede->count() == 0 ? prima : new QWidget;
            if (schede->count() > 0) (new QVBoxLayout(p))->addWidget(controlli::campo(p, nome));
            schede->addTab(p, nome);
        }
        layout()->addWidget(schede);
    }
    QTabWidget* schede;
};

}  // namespace comandiescelte

// Ctrl+Tab, Ctrl+PgDn, Ctrl+Shift+Tab and Ctrl+PgUp with the field refusing
// its text: the box, the page kept with the field's text and focus, as with
// a click on a tab. Accepted, the next or the previous page shows.
TEST(ComandiEScelte, TastiDiPaginaTrattenutiDalCampoRifiutato) {
    const struct {
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        int pagina;
    } casi[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                {Qt::Key_PageDown, Qt::ControlModifier, 1},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
                {Qt::Key_PageUp, Qt::ControlModifier, 2}};
    for (const auto& c : casi) {
        SCOPED_TRACE(QKeySequence(c.tasto | c.modificatori).toString().toStdString());
        RisponditoreScriptato r;
        comandiescelte::Pagine w;
        attiva(w);
        w.campo->setFocus();
        QTest::keyClicks(w.campo, "no");
        const int entrate = w.entrate;
        r.atteso(ui::esclamazione, "Errore", "Valore non valido");
        QTest::keyClick(w.campo, c.tasto, c.modificatori);
        r.verifica();
        EXPECT_EQ(w.schede->currentIndex(), 0);
        EXPECT_TRUE(w.campo->hasFocus());
        EXPECT_EQ(w.campo->text(), "no");
        EXPECT_EQ(w.entrate, entrate);

        w.campo->setText("si");
        QTest::keyClick(w.campo, c.tasto, c.modificatori);
        EXPECT_EQ(w.schede->currentIndex(), c.pagina);
        EXPECT_EQ(w.campo->text(), "SI");
        EXPECT_TRUE(w.schede->currentWidget()->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(r.beeps, 1);
    }
}

// Two child windows in the main window's area: the focus going back to the
// field as its window is activated again (by the area, or by a click on its
// title bar) is no entry; a click in the field itself is one.
TEST(ComandiEScelte, RitornoDaUnAltraFigliaNonEUnEntrata) {
    RisponditoreScriptato r;
    auto* a = new comandiescelte::Figlia;
    auto* b = new comandiescelte::Figlia;
    QMdiArea area;
    area.resize(800, 600);
    QMdiSubWindow* sa = area.addSubWindow(a);
    sa->setGeometry(0, 0, 300, 250);
    sa->show();
    QMdiSubWindow* sb = area.addSubWindow(b);
    sb->setGeometry(400, 0, 300, 250);
    sb->show();
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    area.setActiveSubWindow(sa);
    a->campo->setFocus();
    QTest::keyClicks(a->campo, "x");
    const int entrate = a->entrate;

    area.setActiveSubWindow(sb);
    area.setActiveSubWindow(sa);
    EXPECT_TRUE(a->campo->hasFocus());
    EXPECT_EQ(a->entrate, entrate);

    QTest::mouseClick(b->campo, Qt::LeftButton);
    ASSERT_TRUE(b->campo->hasFocus());
    QTest::mouseClick(sa, Qt::LeftButton, {}, QPoint(150, 8));
    EXPECT_TRUE(a->campo->hasFocus());
    EXPECT_EQ(a->entrate, entrate);

    QTest::mouseClick(b->campo, Qt::LeftButton);
    QTest::mouseClick(a->campo, Qt::LeftButton);
    EXPECT_TRUE(a->campo->hasFocus());
    EXPECT_EQ(a->entrate, entrate + 1);
    EXPECT_EQ(r.beeps, 0);
}
