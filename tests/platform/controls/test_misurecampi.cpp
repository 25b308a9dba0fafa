// A field as wide as the widest value it takes, in the font it shows it in:
// the typed value shows whole, from its first character to its last.
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/misure.h"
#include "platform/controls/pulsantecomando.h"
#include "support/mostrato.h"

namespace misurecampi {

using namespace controlli;

struct Caso {
    const char* nome;
    std::function<CampoTesto*(QWidget*)> crea;
    QString piulungo;  // the widest value the field takes
};

std::vector<Caso> casi() {
    return {
        {"prezzo", [](QWidget* p) { return numero(p, "prezzo", 11, 2, true); }, "-99999999999,99"},
        {"prezzo a 5 decimali", [](QWidget* p) { return numero(p, "prezzo", 11, 5, true); }, "-99999999999,99999"},
        {"quantità", [](QWidget* p) { return numero(p, "quantita", 9, 2, false); }, "999999999,99"},
        {"colli", [](QWidget* p) {
             auto* c = numero(p, "colli", 9, 0);
             c->impostalimiti(0, 99999);
             return c;
         }, "99999"},
        {"descrizione", [](QWidget* p) { return campo(p, "des", 30); }, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
        {"data", [](QWidget* p) {
             auto* c = campo(p, "data");
             c->impostamaschera("%%/%%/%%%%");
             return c;
         }, "99/99/9999"},
        {"solo cifre", [](QWidget* p) {
             auto* c = campo(p, "numero", 9);
             c->impostasolonumeri(true);
             return c;
         }, "999999999"},
    };
}

TEST(MisureCampi, IlValorePiuLungoSiVedeIntero) {
    for (const Caso& k : casi()) {
        SCOPED_TRACE(k.nome);
        QWidget finestra;
        CampoTesto* c = k.crea(&finestra);
        EXPECT_EQ(testopiulungo(c), k.piulungo);
        // A width drawn for a narrower font (69 pixels) grows to what the
        // value needs.
        larghezzafissa(c, 1035);
        finestra.show();
        EXPECT_LE(c->fontMetrics().horizontalAdvance(k.piulungo), areatesto(c));
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, k.piulungo);
        EXPECT_EQ(c->displayText(), k.piulungo);
        EXPECT_TRUE(mostraintero(c)) << c->width();
    }
}

// The check fails on a field of the drawn width: the price typed is cut.
TEST(MisureCampi, ALargezzaDisegnataIlPrezzoNonSiVedeIntero) {
    QWidget finestra;
    CampoNumerico* c = numero(&finestra, "prezzo", 11, 2, true);
    c->setFixedWidth(69);
    finestra.show();
    QTest::keyClicks(c, "-99999999999,99");
    EXPECT_GT(c->fontMetrics().horizontalAdvance(c->text()), areatesto(c));
    EXPECT_FALSE(mostraintero(c));
    // A narrower figure of the same field shows whole.
    c->clear();
    QTest::keyClicks(c, "5,00");
    EXPECT_TRUE(mostraintero(c));
}

// In a layout a field is never squeezed below its widest value, and a
// change of digits gives it the room again.
TEST(MisureCampi, NelLayoutNonSiStringe) {
    QWidget finestra;
    auto* h = new QHBoxLayout(&finestra);
    CampoNumerico* n = numero(&finestra, "importo", 6, 2, false);
    CampoTesto* t = campo(&finestra, "aspetto", 30);
    h->addWidget(n);
    h->addWidget(t);
    finestra.show();
    finestra.resize(10, 10);
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(t->width(), larghezzaper(t, testopiulungo(t)));
    cifre(n, 11, 5, true);
    QCoreApplication::sendPostedEvents();
    finestra.resize(10, 10);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(testopiulungo(n), "-99999999999,99999");
    EXPECT_LE(n->fontMetrics().horizontalAdvance(testopiulungo(n)), areatesto(n));
}

// A picture button's caption stands inside its borders.
TEST(MisureCampi, DidascaliaDelPulsanteIntera) {
    for (const QString& testo : {QStringLiteral("ABC"), QStringLiteral("\u2261<"), QStringLiteral(">\u2261"),
                                 QStringLiteral("A")}) {
        PulsanteComando b(nullptr, {}, {}, testo);
        EXPECT_GE(b.width(), b.sizeHint().width()) << testo.toStdString();
        EXPECT_GE(b.width(), 25);
    }
}

}  // namespace misurecampi
