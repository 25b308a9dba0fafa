// Names of accounts and parties are stored without leading and trailing
// blanks: "Rossi " typed is "Rossi", never a second entry that looks the same.
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include "accounts/anagrafica.h"
#include "accounts/rcliente.h"
#include "accounts/regforn.h"
#include "accounts/rpc.h"
#include "accounts/varcli.h"
#include "accounts/varpc.h"
#include "pianoprova.h"
#include "platform/controls/campotesto.h"
#include "support/risponditore.h"

namespace {

// Types names with stray blanks into the registration and change windows, then looks at what the
// archive holds. Each check relies on the comparison being exact: a duplicate must be refused
// although the typed text differs by a blank, and a stored name must be found without its blanks.
// The accounts of the base fixture and the two mastri written here are the starting point for the
// record counts.
class NomiProva : public ContiProva {
public:
    void SetUp() override {
        ContiProva::SetUp();
        condizioniprova();
        // New customers are placed under 00001 and new suppliers under 00002, so both mastri are
        // written before any window is used.
        voce("00001", "Clienti", "m");
        voce("00002", "Fornitori", "m");
    }

    static void clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

}  // namespace

TEST_F(NomiProva, VociDelPianoDeiConti) {
    RisponditoreScriptato r;
    {
        RPC w;
        w.Option1->click();
        r.atteso(ui::esclamazione, "Errore", "Descrizione già registrata");
        // The stored name has no trailing blank, so the refusal shows that the text is trimmed
        // before the duplicate check and not just before the write.
        digita(w.text1, "Ricavi vendite ");
        clic(w.Command1);
        r.verifica();
        // Blanks go at both ends, but the one between the two words stays.
        digita(w.text1, " Costi vari  ");
        clic(w.Command1);
    }
    EXPECT_EQ(leggi("00056")->descrizione, "Costi vari");
    VARPC w;
    // Leaving this field loads the account to change, here 00052.
    digita(w.text7, "Vendite merci");
    esci(w.text7);
    r.atteso(ui::esclamazione, "Errore", "Descrizione già registrata");
    // Renaming follows the same rule: trimmed, this is the name registered a moment ago.
    digita(w.text1, "Costi vari ");
    clic(w.Command1);
    r.verifica();
    digita(w.text1, "Merci ");
    clic(w.Command1);
    EXPECT_EQ(leggi("00052")->descrizione, "Merci");
    // Eight accounts at the start plus "Costi vari". The rename and the two refusals add none.
    EXPECT_EQ(quante(), 9);
}

TEST_F(NomiProva, ClientiEFornitori) {
    RisponditoreScriptato r;
    {
        RCLIENTE w;
        r.atteso(ui::esclamazione, "Errore", "Già registrato");
        digita(w.SSTab1->text1, "Rossi ");
        clic(w.Command1);
        r.verifica();
        digita(w.SSTab1->text1, "  Bianchi spa ");
        clic(w.Command1);
    }
    QString codice;
    // The search matches the full name exactly, so finding this text proves that neither blank was
    // stored.
    EXPECT_TRUE(cercanome("Bianchi spa", &codice));
    EXPECT_EQ(leggi(codice)->tipo, "c");
    {
        regforn w;
        digita(w.SSTab1->text1, "Neri srl ");
        clic(w.Command1);
    }
    EXPECT_TRUE(cercanome("Neri srl", &codice));
    EXPECT_EQ(leggi(codice)->tipo, "f");
    // The eight accounts at the start, one customer and one supplier. The refused "Rossi " left
    // nothing behind.
    EXPECT_EQ(quante(), 10);
    VARCLI w;
    digita(w.text17, "Bianchi spa");
    esci(w.text17);
    digita(w.SSTab1->text1, "Bianchi Mario ");
    clic(w.Command1);
    EXPECT_TRUE(cercanome("Bianchi Mario"));
    // The name as typed must not be found, otherwise the blank would have reached the archive.
    EXPECT_FALSE(cercanome("Bianchi Mario "));
    r.verifica();
}

// A name stored with a blank (by an older version) keeps working: found as it
// is, and saved again unchanged when only another field changes.
TEST_F(NomiProva, UnNomeGiaConSpaziResta) {
    voce("00060", "Verdi ", "c");
    RisponditoreScriptato r;
    VARCLI w;
    // Typed with its blank, since the search is exact and "Verdi" would be a different name.
    digita(w.text17, "Verdi ");
    esci(w.text17);
    ASSERT_TRUE(w.SSTab1->isEnabled());
    digita(w.SSTab1->text3, "Via Roma 1");
    clic(w.Command1);
    // The name was not edited, so saving the address must leave its blank alone.
    EXPECT_EQ(leggi("00060")->descrizione, "Verdi ");
    EXPECT_EQ(leggi("00060")->indirizzo, "Via Roma 1");
    EXPECT_EQ(r.beeps, 0);
}
