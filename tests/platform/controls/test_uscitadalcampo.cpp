// The leave of a field: a field that refuses its value keeps the focus, and
// the field the focus was going to runs no check of its own for that move.
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace {

// Three fields, each checked on leaving as the windows check theirs: an
// empty field or one holding "no" is refused with the refusal box and takes
// the focus back.
class FinestraUscita : public QWidget {
public:
    FinestraUscita() {
        auto* v = new QVBoxLayout(this);
        for (const char* nome : {"a", "b", "c"}) {
            controlli::CampoTesto* c = controlli::campo(this, nome);
            c->installEventFilter(this);
            v->addWidget(c);
            campi.push_back(c);
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!controlli::uscitadalcampo(e, o)) return false;
        auto* c = static_cast<controlli::CampoTesto*>(o);
        lasciati << c->objectName();
        if (c->text().isEmpty() || c->text() == "no") {
            if (primadelrifiuto) primadelrifiuto();
            controlli::rifiuto("Valore non valido " + c->objectName());
            c->setFocus();
        }
        return false;
    }

    std::vector<controlli::CampoTesto*> campi;
    QStringList lasciati;
    std::function<void()> primadelrifiuto;
};

TEST(UscitaDalCampo, RifiutatoConTabVersoUnCampoRifiutatoAncheLui) {
    RisponditoreScriptato r;
    FinestraUscita w;
    attiva(w);
    w.campi[0]->setFocus();
    QTest::keyClicks(w.campi[0], "no");
    r.atteso(ui::esclamazione, "Errore", "Valore non valido a");
    QTest::keyClick(w.campi[0], Qt::Key_Tab);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w.campi[0]->hasFocus());
    EXPECT_EQ(w.lasciati, QStringList({"a"}));

    // Accepted, the focus goes on; the next field refused keeps it, and the
    // one after it is not left either.
    w.campi[0]->setText("si");
    QTest::keyClick(w.campi[0], Qt::Key_Tab);
    EXPECT_TRUE(w.campi[1]->hasFocus());
    r.atteso(ui::esclamazione, "Errore", "Valore non valido b");
    QTest::keyClick(w.campi[1], Qt::Key_Tab);
    r.verifica();
    EXPECT_TRUE(w.campi[1]->hasFocus());
    EXPECT_EQ(w.lasciati, QStringList({"a", "a", "b"}));

    // A click into another field is a move like Tab.
    w.campi[1]->setText("no");
    r.atteso(ui::esclamazione, "Errore", "Valore non valido b");
    QTest::mouseClick(w.campi[2], Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(w.campi[1]->hasFocus());
    EXPECT_EQ(w.lasciati, QStringList({"a", "a", "b", "b"}));
}

// A box of the program takes the window's activation while it is shown, and
// gives it back to the field the focus was going to: the focus taken back
// after it is still no leave of that field.
TEST(UscitaDalCampo, RifiutoConUnaFinestraInMezzo) {
    RisponditoreScriptato r;
    FinestraUscita w;
    QWidget box;
    attiva(w);
    w.primadelrifiuto = [&] {
        attiva(box);
        attiva(w);
    };
    w.campi[0]->setFocus();
    r.atteso(ui::esclamazione, "Errore", "Valore non valido a");
    QTest::keyClick(w.campi[0], Qt::Key_Tab);
    r.verifica();
    EXPECT_TRUE(w.campi[0]->hasFocus());
    EXPECT_EQ(w.lasciati, QStringList({"a"}));

    // Once accepted, the next field is entered and its own leave runs.
    w.primadelrifiuto = nullptr;
    w.campi[0]->setText("si");
    QTest::keyClick(w.campi[0], Qt::Key_Tab);
    w.campi[1]->setText("si");
    QTest::keyClick(w.campi[1], Qt::Key_Tab);
    EXPECT_TRUE(w.campi[2]->hasFocus());
    EXPECT_EQ(w.lasciati, QStringList({"a", "a", "b"}));
}

// A FocusOut sent to a field, as the windows' tests send it, is a leave.
TEST(UscitaDalCampo, UscitaInviataAlCampo) {
    RisponditoreScriptato r;
    FinestraUscita w;
    attiva(w);
    w.campi[0]->setFocus();
    w.campi[2]->setText("si");
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w.campi[2], &uscita);
    EXPECT_EQ(w.lasciati, QStringList({"c"}));
}

}  // namespace

namespace {

// A window of two pages, a field refused as FinestraUscita refuses it on
// the first, and a command that counts its clicks, Enter's default.
class FinestraComando : public QWidget {
public:
    FinestraComando() {
        auto* v = new QVBoxLayout(this);
        schede = new QTabWidget(this);
        auto* prima = new QWidget;
        campo = controlli::campo(prima, "campo");
        (new QVBoxLayout(prima))->addWidget(campo);
        auto* seconda = new QWidget;
        altro = controlli::campo(seconda, "altro");
        (new QVBoxLayout(seconda))->addWidget(altro);
        schede->addTab(prima, "Prima");
        schede->addTab(seconda, "Seconda");
        v->addWidget(schede);
        registra = controlli::pulsante(this, "Command1", "&Registra");
        v->addWidget(registra);
        QObject::connect(registra, &QPushButton::clicked, [this] { ++registrazioni; });
        annulla = controlli::pulsante(this, "Command2", "&Annulla");
        v->addWidget(annulla);
        QObject::connect(annulla, &QPushButton::clicked, [this] { ++annullamenti; });
        controlli::tastipredefiniti(this, registra, annulla);
        campo->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (controlli::entratanelcampo(e)) ++entrate;
        if (!controlli::uscitadalcampo(e, o) || campo->text() != "no") return false;
        if (primadelrifiuto) primadelrifiuto();
        controlli::rifiuto("Valore non valido");
        campo->setFocus();
        return false;
    }

    std::function<void()> primadelrifiuto;

    QTabWidget* schede;
    controlli::CampoTesto *campo, *altro;
    QPushButton *registra, *annulla;
    int registrazioni = 0;
    int annullamenti = 0;
    int entrate = 0;
};

}  // namespace

// A command leaving a field that refuses its text, by a click, by Enter or
// through lasciacampo (the Alt keys' way), is dropped: the box is the only
// answer, and the field keeps its text and the focus, not entered again.
// Accepted, the command runs once.
TEST(UscitaDalCampo, ComandoTrattenutoDalCampoRifiutato) {
    enum { clic, invio, lascia };
    for (const int modo : {clic, invio, lascia}) {
        SCOPED_TRACE(modo);
        RisponditoreScriptato r;
        FinestraComando w;
        attiva(w);
        w.campo->setFocus();
        QTest::keyClicks(w.campo, "no");
        const int entrate = w.entrate;
        r.atteso(ui::esclamazione, "Errore", "Valore non valido");
        if (modo == clic) QTest::mouseClick(w.registra, Qt::LeftButton);
        if (modo == invio) QTest::keyClick(w.campo, Qt::Key_Return);
        if (modo == lascia) {
            EXPECT_FALSE(controlli::lasciacampo(w.registra));
        }
        r.verifica();
        EXPECT_EQ(w.registrazioni, 0);
        EXPECT_TRUE(w.campo->hasFocus());
        EXPECT_EQ(w.campo->text(), "no");
        EXPECT_EQ(w.entrate, entrate);

        w.campo->setText("si");
        if (modo == clic) QTest::mouseClick(w.registra, Qt::LeftButton);
        if (modo == invio) QTest::keyClick(w.campo, Qt::Key_Return);
        if (modo == lascia) {
            EXPECT_TRUE(controlli::lasciacampo(w.registra));
        }
        EXPECT_EQ(w.registrazioni, modo == lascia ? 0 : 1);
        EXPECT_TRUE(w.registra->hasFocus());
    }
}

// Under a window system the refusal's box takes the activation away, and
// the window has it back only after the field took the focus back: that
// move reaches the window with no focus event. The command is dropped all
// the same, by Enter and by the Alt keys' way.
TEST(UscitaDalCampo, ComandoTrattenutoConLaFinestraDisattivata) {
    for (const bool invio : {false, true}) {
        SCOPED_TRACE(invio);
        RisponditoreScriptato r;
        FinestraComando w;
        QWidget box;
        attiva(w);
        w.campo->setFocus();
        QTest::keyClicks(w.campo, "no");
        w.primadelrifiuto = [&] { attiva(box); };
        r.atteso(ui::esclamazione, "Errore", "Valore non valido");
        if (invio) QTest::keyClick(w.campo, Qt::Key_Return);
        else EXPECT_FALSE(controlli::lasciacampo(w.registra, Qt::ShortcutFocusReason));
        r.verifica();
        attiva(w);
        EXPECT_EQ(w.registrazioni, 0);
        EXPECT_TRUE(w.campo->hasFocus());
        EXPECT_EQ(w.campo->text(), "no");
    }
}

// A tab clicked while the field on the page it hides refuses its text: the
// page stays, with the focus in the field. Accepted, the other page shows.
TEST(UscitaDalCampo, PaginaTrattenutaDalCampoRifiutato) {
    RisponditoreScriptato r;
    FinestraComando w;
    attiva(w);
    w.campo->setFocus();
    QTest::keyClicks(w.campo, "no");
    QTabBar* t = w.schede->tabBar();
    r.atteso(ui::esclamazione, "Errore", "Valore non valido");
    QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(1).center());
    r.verifica();
    EXPECT_EQ(w.schede->currentIndex(), 0);
    EXPECT_TRUE(w.campo->hasFocus());
    EXPECT_TRUE(w.campo->isVisible());

    w.campo->setText("si");
    QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(1).center());
    EXPECT_EQ(w.schede->currentIndex(), 1);
    EXPECT_TRUE(w.altro->hasFocus());
}

// The cancel button stores nothing: a field refusing its text shows its
// refusal, and the click still cancels.
TEST(UscitaDalCampo, AnnullaNonTrattenuto) {
    RisponditoreScriptato r;
    FinestraComando w;
    attiva(w);
    w.campo->setFocus();
    QTest::keyClicks(w.campo, "no");
    r.atteso(ui::esclamazione, "Errore", "Valore non valido");
    QTest::mouseClick(w.annulla, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(w.annullamenti, 1);
    EXPECT_EQ(w.registrazioni, 0);
}

namespace {

// A figure field whose window also checks its entry, as a document line's
// amount is refused before the line has a code: while `rifiutaentrata`, the
// entry is refused with its box and the focus sent to the other field.
class FinestraEntrata : public QWidget {
public:
    FinestraEntrata() {
        auto* v = new QVBoxLayout(this);
        importo = controlli::numero(this, "importo", 3, 0);
        importo->impostanome("Importo", 2);
        altro = controlli::campo(this, "altro");
        v->addWidget(importo);
        v->addWidget(altro);
        importo->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != importo || !controlli::entratanelcampo(e)) return false;
        ++entrate;
        // Bounded, so that a chain of refusals ends the test rather than
        // the program.
        if (rifiutaentrata && entrate < 5) {
            controlli::rifiuto("Non è stato inserito il codice");
            altro->setFocus();
        }
        return false;
    }

    controlli::CampoNumerico* importo;
    controlli::CampoTesto* altro;
    bool rifiutaentrata = false;
    int entrate = 0;
};

}  // namespace

// The figure typed is too long, and by the time the field is left its entry
// would be refused: the field's one box, the focus back in the field, and
// the focus it takes back is no entry, which the window would refuse and
// send away again, each refusal calling the other.
TEST(UscitaDalCampo, FiguraRifiutataNonRientraNelCampo) {
    RisponditoreScriptato r;
    FinestraEntrata w;
    attiva(w);
    w.altro->setFocus();
    QTest::mouseClick(w.importo, Qt::LeftButton);
    ASSERT_TRUE(w.importo->hasFocus());
    ASSERT_EQ(w.entrate, 1);
    QTest::keyClicks(w.importo, "12345");
    w.rifiutaentrata = true;
    for (const bool clic : {false, true}) {
        SCOPED_TRACE(clic ? "clic" : "Tab");
        r.atteso(ui::esclamazione, "Errore", "Importo, riga 2: valore non ammesso, il massimo è 999");
        if (clic)
            QTest::mouseClick(w.altro, Qt::LeftButton);
        else
            QTest::keyClick(w.importo, Qt::Key_Tab);
        r.verifica();
        EXPECT_TRUE(w.importo->hasFocus());
        EXPECT_EQ(w.importo->text(), "12345");
        EXPECT_EQ(w.entrate, 1);
    }
    EXPECT_EQ(r.beeps, 2);
}

// Text dropped on a field enters it first, as a click does: the field being
// left refusing its value keeps the focus and the drop takes nothing; once
// it passes, the field dropped on has the focus and the text.
TEST(UscitaDalCampo, TestoTrascinatoEntraNelCampo) {
    RisponditoreScriptato r;
    FinestraUscita w;
    attiva(w);
    w.campi[0]->setFocus();
    QTest::keyClicks(w.campi[0], "no");
    const auto lascia = [&w] {
        QMimeData dati;
        dati.setText("xyz");
        const QPoint p = w.campi[2]->rect().center();
        QDragEnterEvent entra(p, Qt::CopyAction, &dati, Qt::LeftButton, {});
        QApplication::sendEvent(w.campi[2], &entra);
        QDropEvent e(p, Qt::CopyAction, &dati, Qt::LeftButton, {});
        QApplication::sendEvent(w.campi[2], &e);
        return e.isAccepted();
    };
    r.atteso(ui::esclamazione, "Errore", "Valore non valido a");
    EXPECT_FALSE(lascia());
    r.verifica();
    EXPECT_TRUE(w.campi[0]->hasFocus());
    EXPECT_EQ(w.campi[2]->text(), "");
    w.campi[0]->setText("si");
    EXPECT_TRUE(lascia());
    EXPECT_TRUE(w.campi[2]->hasFocus());
    EXPECT_EQ(w.campi[2]->text(), "xyz");
    EXPECT_EQ(w.lasciati, QStringList({"a", "a"}));
}
