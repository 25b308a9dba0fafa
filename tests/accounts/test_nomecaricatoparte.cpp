// The name field of the customer and supplier change windows left on the
// way to "&Registra": the party shown is stored with what was typed over it,
// never loaded again from the archive; another name holds the command back.
#include <QPushButton>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include "accounts/anagrafica.h"
#include "accounts/varcli.h"
#include "accounts/varforn.h"
#include "pianoprova.h"
#include "platform/controls/campotesto.h"
#include "support/comandi.h"
#include "support/risponditore.h"

namespace nomecaricatoparte {

class NomeCaricato : public PianoProva {
public:
    void SetUp() override {
        PianoProva::SetUp();
        condizioniprova();
        voce("00001", "Clienti", "m");
        voce("00002", "Fornitori", "m");
        recconto f = voce("00052", "Fornitore Uno", "f");
        f.indirizzo = "VIA UNO";
        ASSERT_EQ(VmxPut(hpc, "00052", f, 0), 0);
        voce("00053", "Fornitore Due", "f");
        recconto c = voce("00054", "Rossi", "c");
        c.indirizzo = "VIA ROMA";
        ASSERT_EQ(VmxPut(hpc, "00054", c, 0), 0);
        voce("00055", "Bianchi", "c");
        registraaccounts();
    }
    void TearDown() override {
        azzeraregistro();
        PianoProva::TearDown();
    }
    // The address as set up again, for the next case.
    void ripristina(const QString& codice) {
        recconto r = *leggi(codice);
        r.indirizzo = codice == "00054" ? "VIA ROMA" : "VIA UNO";
        ASSERT_EQ(VmxPut(hpc, codice, r, 0), 0);
    }
};

struct Finestra {
    const char* nome;
    const char* parte;   // the party loaded
    const char* codice;  // its code
    const char* altra;   // another party of the same kind
    const char* testo;   // the refusal of a name not loaded
    std::function<VariazioneParte*()> crea;
};

const Finestra finestre[] = {
    {"varforn", "Fornitore Uno", "00052", "Fornitore Due", "Il fornitore indicato non è stato caricato",
     [] { return new varforn; }},
    {"VARCLI", "Rossi", "00054", "Bianchi", "Il cliente indicato non è stato caricato", [] { return new VARCLI; }},
};

// The party typed into the name field and loaded as the user does it, by
// leaving the field with Tab (the address is not enabled before a load, so
// a click on it leaves nothing); the address then typed over, and the name
// field clicked again.
void caricaemodifica(VariazioneParte& w, const QString& parte) {
    QTest::mouseClick(w.text17, Qt::LeftButton);
    ASSERT_TRUE(w.text17->hasFocus());
    digita(w.text17, parte);
    QTest::keyClick(w.text17, Qt::Key_Tab);
    ASSERT_TRUE(w.SSTab1->isEnabled());
    ASSERT_EQ(w.SSTab1->text3->text(), w.SSTab1->text1->text() == "Rossi" ? "VIA ROMA" : "VIA UNO");
    QTest::mouseClick(w.SSTab1->text3, Qt::LeftButton);
    digita(w.SSTab1->text3, "VIA NUOVA 5");
    QTest::mouseClick(w.text17, Qt::LeftButton);
    ASSERT_TRUE(w.text17->hasFocus());
}

}  // namespace nomecaricatoparte

using namespace nomecaricatoparte;

// Back in the name field, which names the party shown (the supplier window
// keeps it there; in the customer window it is typed again), then out of it
// to another field and back, then "&Registra": the edit is stored.
TEST_F(NomeCaricato, IlNomeDellaParteMostrataNonLaRicarica) {
    for (const Finestra& f : finestre) {
        for (Comando c : {Comando::clic, Comando::tasto}) {
            SCOPED_TRACE(std::string(f.nome) + " " + nomecomando(c));
            RisponditoreScriptato r;
            auto* w = f.crea();
            NellArea area(w);
            ASSERT_TRUE(area.attiva());
            caricaemodifica(*w, QString::fromUtf8(f.parte));
            if (w->text17->text().isEmpty()) digita(w->text17, QString::fromUtf8(f.parte));
            EXPECT_EQ(w->text17->text(), QString::fromUtf8(f.parte));
            // Left for another field: nothing is loaded again.
            QTest::mouseClick(w->SSTab1->text5, Qt::LeftButton);
            EXPECT_EQ(w->SSTab1->text3->text(), "VIA NUOVA 5");
            QTest::mouseClick(w->text17, Qt::LeftButton);
            ASSERT_TRUE(w->text17->hasFocus());
            comanda(c, w->Command1, w->text17);
            r.verifica();
            EXPECT_EQ(r.beeps, 0);
            EXPECT_EQ(leggi(f.codice)->indirizzo, "VIA NUOVA 5");
            EXPECT_EQ(leggi(f.codice)->descrizione, QString::fromUtf8(f.parte));
            // Stored: the window empties.
            EXPECT_FALSE(w->SSTab1->isEnabled());
            EXPECT_EQ(w->SSTab1->text3->text(), "");
            ripristina(f.codice);
        }
    }
}

// Another party's name, or one that names nobody, on the way to "&Registra":
// the box, nothing written, the party shown and its edits kept in the window,
// the focus in the name field. Emptied, the field lets the edits be stored.
TEST_F(NomeCaricato, UnAltroNomeVersoIlComandoRifiutato) {
    for (const Finestra& f : finestre) {
        for (const char* nome : {f.altra, "Nessuno"}) {
            for (Comando c : {Comando::clic, Comando::tasto}) {
                SCOPED_TRACE(std::string(f.nome) + " " + nome + " " + nomecomando(c));
                RisponditoreScriptato r;
                auto* w = f.crea();
                NellArea area(w);
                ASSERT_TRUE(area.attiva());
                caricaemodifica(*w, QString::fromUtf8(f.parte));
                digita(w->text17, QString::fromUtf8(nome));
                const auto prima = tutti<recconto>("pc");
                r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(f.testo));
                comanda(c, w->Command1, w->text17);
                r.verifica();
                EXPECT_EQ(r.beeps, 1);
                pianoinvariato(prima);
                EXPECT_TRUE(w->text17->hasFocus());
                EXPECT_EQ(w->text17->text(), QString::fromUtf8(nome));
                EXPECT_TRUE(w->SSTab1->isEnabled());
                EXPECT_EQ(w->codicecaricato, f.codice);
                EXPECT_EQ(w->SSTab1->text1->text(), QString::fromUtf8(f.parte));
                EXPECT_EQ(w->SSTab1->text3->text(), "VIA NUOVA 5");

                w->text17->clear();
                comanda(c, w->Command1, w->text17);
                r.verifica();
                EXPECT_EQ(leggi(f.codice)->indirizzo, "VIA NUOVA 5");
                ripristina(f.codice);
            }
        }
    }
}
