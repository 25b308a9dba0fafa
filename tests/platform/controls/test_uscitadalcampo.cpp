// The leave of a field: a field that refuses its value keeps the focus, and
// the field the focus was going to runs no check of its own for that move.
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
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
