// A customer or supplier change saved over a copy another workstation has
// changed since it was loaded: refused, nothing written, what was typed kept.
#include <QPushButton>
#include <QtTest/QTest>

#include "accounts/anagrafica.h"
#include "accounts/parti.h"
#include "accounts/varcli.h"
#include "accounts/varforn.h"
#include "pianoprova.h"
#include "platform/controls/campotesto.h"
#include "stress/figli.h"
#include "support/comandi.h"
#include "support/risponditore.h"

namespace {

class Postazioni : public PianoProva {
public:
    void SetUp() override {
        PianoProva::SetUp();
        const VoceCatalogo* civa = vocecatalogo("civa");
        ASSERT_EQ(VmxCreate(nomearchivio("civa"), civa->lunghezzachiave, civa->opzioni, 0, 0, civa->specifica), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        condizioniprova();
        voce("00001", "Clienti", "m");
        voce("00002", "Fornitori", "m");
        recconto c = voce("00057", "Bianchi", "c");
        c.telefono = "011 111";
        ASSERT_EQ(VmxPut(hpc, "00057", c, 0), 0);
        recconto f = voce("00058", "Forniture Beta", "f");
        f.telefono = "02 222";
        ASSERT_EQ(VmxPut(hpc, "00058", f, 0), 0);
        scriviprogressivo("conto", 60);
        registraaccounts();
    }
    void TearDown() override {
        azzeraregistro();
        VmxClose(hciva);
        hciva = 0;
        PianoProva::TearDown();
    }
};

using VariazioniConcorrenti = Figli<Postazioni>;

// The other workstation: party `codice` renamed to `nuovo`, then a new
// party of its kind registered under the old name `vecchio`. 0 when done.
int rinominaeregistra(const QString& codice, const QString& vecchio, const QString& nuovo, const QString& tipo) {
    QString t, k;
    recconto r;
    if (VmxGet(hpc, 0, 1, codice, t, k, r) != 0) return 3;
    r.descrizione = nuovo;
    if (VmxPut(hpc, codice, r, 2) != 0 || VmxFlush(hpc) != 0) return 4;
    azzerascritturaconto();
    bufpcw.descrizione = vecchio;
    bufpcw.tipo = tipo;
    bufpcw.mastro = tipo == tipoconto::cliente ? "00001" : "00002";
    return inseriscinuovaparte(tipo) == "00061" ? 0 : 5;
}

}  // namespace

TEST_F(VariazioniConcorrenti, SuUnaCopiaSuperataRifiutataPoiRicaricataRegistra) {
    struct Caso {
        const char* codice;
        const char* vecchio;
        const char* nuovo;
        const char* tipo;
        std::function<VariazioneParte*()> finestra;
        const char* testo;
    };
    const Caso casi[] = {
        {"00057", "Bianchi", "Bianchi Srl", "c", [] { return new VARCLI; },
         "Il cliente è stato modificato da un'altra postazione: caricarlo di nuovo"},
        {"00058", "Forniture Beta", "Beta Spa", "f", [] { return new varforn; },
         "Il fornitore è stato modificato da un'altra postazione: caricarlo di nuovo"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        RisponditoreScriptato r;
        std::unique_ptr<VariazioneParte> w(c.finestra());
        digita(w->text17, c.vecchio);
        esci(w->text17);
        ASSERT_EQ(w->codicecaricato, c.codice);

        // Meanwhile another workstation renames it and registers a new party
        // under its old name.
        const int stato = figlio(0, [&] { return rinominaeregistra(c.codice, c.vecchio, c.nuovo, c.tipo); });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);
        const auto prima = tutti<recconto>("pc");

        digita(w->SSTab1->text13, "333 333");
        r.atteso(ui::esclamazione, "Errore", c.testo);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        r.verifica();
        const auto dopo = tutti<recconto>("pc");
        ASSERT_EQ(dopo.size(), prima.size());
        for (size_t i = 0; i < dopo.size(); ++i) {
            EXPECT_EQ(dopo[i].chiave, prima[i].chiave);
            EXPECT_TRUE(stessorecord(dopo[i].record, prima[i].record)) << dopo[i].chiave.toStdString();
        }
        EXPECT_EQ(leggi(c.codice)->descrizione, c.nuovo);
        EXPECT_EQ(leggi("00061")->descrizione, c.vecchio);
        // The window keeps what was typed.
        EXPECT_TRUE(w->SSTab1->isEnabled());
        EXPECT_EQ(w->SSTab1->text1->text(), c.vecchio);
        EXPECT_EQ(w->SSTab1->text13->text(), "333 333");

        // Loaded again, it saves.
        digita(w->text17, c.nuovo);
        esci(w->text17);
        EXPECT_EQ(w->SSTab1->text1->text(), c.nuovo);
        digita(w->SSTab1->text13, "333 333");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(leggi(c.codice)->descrizione, c.nuovo);
        EXPECT_EQ(leggi(c.codice)->telefono, "333 333");
        EXPECT_EQ(leggi("00061")->descrizione, c.vecchio);
        QStringList nomi;
        for (const auto& l : tutti<recconto>("pc")) nomi << l.record.descrizione;
        EXPECT_EQ(nomi.removeDuplicates(), 0) << nomi.join('|').toStdString();

        // The next case starts from the same chart.
        ASSERT_EQ(VmxDelete(hpc, "00061"), 0);
        scriviprogressivo("conto", 60);
    }
}

// The name is looked up as the chart stands at "&Registra": another entry
// registered meanwhile under the loaded name stops the change, which
// would make two entries with one name.
TEST_F(VariazioniConcorrenti, NomeDiUnAltroRegistratoNelFrattempoRifiutato) {
    RisponditoreScriptato r;
    VARCLI w;
    digita(w.text17, "Bianchi");
    esci(w.text17);
    const int stato = figlio(0, [] {
        azzerascritturaconto();
        bufpcw.descrizione = "Bianchi";
        bufpcw.tipo = "c";
        bufpcw.mastro = "00001";
        return inseriscinuovaparte("c") == "00061" ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_EQ(WEXITSTATUS(stato), 0);
    digita(w.SSTab1->text13, "333 333");
    r.atteso(ui::esclamazione, "Errore", "Descrizione già registrata");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(leggi("00057")->telefono, "011 111");
    EXPECT_EQ(w.SSTab1->text13->text(), "333 333");
}

// As the refusal asks, the name typed again and left by Tab loads the party
// as it is now, though it names the party shown: the other workstation's
// address shows, and the change typed again is stored with it, once.
TEST_F(VariazioniConcorrenti, IlNomeDigitatoDiNuovoDopoIlRifiutoRicarica) {
    struct Caso {
        const char* codice;
        const char* nome;
        const char* telefono;  // as stored
        std::function<VariazioneParte*()> finestra;
        const char* testo;
    };
    const Caso casi[] = {
        {"00057", "Bianchi", "011 111", [] { return new VARCLI; },
         "Il cliente è stato modificato da un'altra postazione: caricarlo di nuovo"},
        {"00058", "Forniture Beta", "02 222", [] { return new varforn; },
         "Il fornitore è stato modificato da un'altra postazione: caricarlo di nuovo"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        RisponditoreScriptato r;
        auto* w = c.finestra();
        NellArea area(w);
        ASSERT_TRUE(area.attiva());
        const auto carica = [&] {
            QTest::mouseClick(w->text17, Qt::LeftButton);
            ASSERT_TRUE(w->text17->hasFocus());
            digita(w->text17, c.nome);
            QTest::keyClick(w->text17, Qt::Key_Tab);
        };
        const auto telefono = [&] {
            QTest::mouseClick(w->SSTab1->text13, Qt::LeftButton);
            digita(w->SSTab1->text13, "0722 5");
        };
        carica();
        ASSERT_EQ(w->codicecaricato, c.codice);
        telefono();

        // Meanwhile another workstation changes the address.
        const QString codice = c.codice;
        const int stato = figlio(0, [&] {
            QString t, k;
            recconto p;
            if (VmxGet(hpc, 0, 1, codice, t, k, p) != 0) return 3;
            p.indirizzo = "via Nuova 9";
            return VmxPut(hpc, codice, p, 2) == 0 && VmxFlush(hpc) == 0 ? 0 : 4;
        });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);
        const auto prima = tutti<recconto>("pc");

        r.atteso(ui::esclamazione, "Errore", c.testo);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(leggi(c.codice)->telefono, c.telefono);
        EXPECT_EQ(leggi(c.codice)->indirizzo, "via Nuova 9");

        carica();
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(w->SSTab1->text3->text(), "via Nuova 9");
        EXPECT_EQ(w->SSTab1->text13->text(), c.telefono);

        telefono();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_FALSE(w->SSTab1->isEnabled());
        EXPECT_EQ(leggi(c.codice)->telefono, "0722 5");
        EXPECT_EQ(leggi(c.codice)->indirizzo, "via Nuova 9");
        const auto dopo = tutti<recconto>("pc");
        ASSERT_EQ(dopo.size(), prima.size());
        for (size_t i = 0; i < dopo.size(); ++i) {
            EXPECT_EQ(dopo[i].chiave, prima[i].chiave);
            if (dopo[i].chiave != c.codice) {
                EXPECT_TRUE(stessorecord(dopo[i].record, prima[i].record)) << dopo[i].chiave.toStdString();
            }
        }
    }
}
