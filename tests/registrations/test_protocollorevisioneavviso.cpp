// The purchase revision as the first window after start-up: leaving the
// protocol it keeps reads the purchases register's mark named after the
// window's protocol counter, warning only when the month was printed
// finally, never with an archive error.
#include <QApplication>
#include <QTest>

#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "registrations/revisioni.h"
#include "registrazioniprova.h"
#include "support/comuni.h"

class ProtocolloRevisioneAvviso : public RegistrazioniProva {};

// Purchase 315 registered on 10/02/2025 under protocol 41; the register
// printed finally up to January (no warning) or February (the warning).
TEST_F(ProtocolloRevisioneAvviso, UscitaDalProtocolloCaricato) {
    const auto registrata = registrazioni::registra(tipoacquisto, fatturaacquisto());
    ASSERT_TRUE(registrata.registrata);
    mesi[2] = "Febbraio";  // as the main window names them when it loads
    for (const char* mese : {"01", "02"}) {
        SCOPED_TRACE(mese);
        scriviprogressivo("regia1", 0, mese);
        // Nothing has named the counter yet, as just after start-up.
        contatoreprotocollo.clear();
        chiavericerca = registrata.numreg;
        MCFA2 w;
        attiva(w);
        ASSERT_EQ(QApplication::focusWidget(), w.text1);
        QTest::keyClick(w.text1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.text7);
        EXPECT_EQ(w.text7->text(), "41");
        const int beeps = risposte.beeps;
        const bool avvisa = QString(mese) == "02";
        if (avvisa)
            risposte.atteso(ui::esclamazione, "ATTENZIONE",
                            "Il registro iva acquisti è stato stampato al mese di Febbraio");
        QTest::keyClick(w.text7, Qt::Key_Tab);
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, beeps + (avvisa ? 1 : 0));
        EXPECT_EQ(QApplication::focusWidget(), w.text2);
        EXPECT_EQ(w.text7->text(), "41");
        EXPECT_EQ(contatoreprotocollo, "prot1");
    }
}
