// A change of the chart (an account renamed, a customer or supplier changed)
// saved over an entry another workstation has changed since it was found:
// refused in words, nothing written, what was typed kept. A name taken by
// another entry meanwhile, even while the warning of the next year stands,
// is refused at the write, by a change as by the registration of a new
// entry: no two entries bear one name.
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "accounts/anagrafica.h"
#include "accounts/parti.h"
#include "accounts/rcliente.h"
#include "accounts/regforn.h"
#include "accounts/rpc.h"
#include "accounts/varcli.h"
#include "accounts/varforn.h"
#include "accounts/varpc.h"
#include "accounts/variazioneconto.h"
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
        voce("00003", "RICAVI", "m", {}, "r");
        voce("00070", "RICAVI VENDITE", "cc", "00003", "r");
        voce("00071", "COSTI ACQUISTI", "cc", "00003", "r");
        scriviprogressivo("conto", 60);
        registraaccounts();
    }
    void TearDown() override {
        azzeraregistro();
        VmxClose(hciva);
        hciva = 0;
        PianoProva::TearDown();
    }
    // The year 2004 opened already: a save of the chart warns first.
    void apriannonuovo() {
        const VoceCatalogo& v = *vocecatalogo("ct");
        ASSERT_EQ(VmxCreate(nomearchivio("ct", "2004", codazienda), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica),
                  0);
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
    return inseriscinuovaparte(tipo).codice == "00061" ? 0 : 5;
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
        pianoinvariato(prima);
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
// written meanwhile under the loaded name stops the change, which would
// keep two entries with one name. (A registration refuses that name now;
// the entry goes straight into the archive, as a chart written before
// names were kept apart holds it.)
TEST_F(VariazioniConcorrenti, NomeDiUnAltroRegistratoNelFrattempoRifiutato) {
    RisponditoreScriptato r;
    VARCLI w;
    digita(w.text17, "Bianchi");
    esci(w.text17);
    const int stato = figlio(0, [] {
        recconto c;
        c.descrizione = "Bianchi";
        c.tipo = tipoconto::cliente;
        c.mastro = mastroclienti;
        c.ordinamento = collocazione(c.tipo, "00061").ordinamento;
        return VmxPut(hpc, "00061", c, 1) == 0 && VmxFlush(hpc) == 0 ? 0 : 1;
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

namespace {

// A change window of the chart as a user works in it: the entry found by its
// name, a new name typed, "&Registra".
enum class FinestraCambio { conti, clienti, fornitori };

class Cambio {
public:
    explicit Cambio(FinestraCambio f) {
        if (f == FinestraCambio::conti) conti_ = std::make_unique<VARPC>();
        else if (f == FinestraCambio::clienti) parte_ = std::make_unique<VARCLI>();
        else parte_ = std::make_unique<varforn>();
    }
    void trova(const QString& nome) {
        controlli::CampoTesto* campo = conti_ ? conti_->text7 : parte_->text17;
        digita(campo, nome);
        esci(campo);
    }
    void rinomina(const QString& nuovo) {
        digita(nomenuovo(), nuovo);
        QTest::mouseClick(conti_ ? conti_->Command1 : parte_->Command1, Qt::LeftButton);
    }
    QString digitato() { return nomenuovo()->text(); }

private:
    controlli::CampoTesto* nomenuovo() { return conti_ ? conti_->text1 : parte_->SSTab1->text1; }
    std::unique_ptr<VARPC> conti_;
    std::unique_ptr<VariazioneParte> parte_;
};

// The other workstation renames through its window: 0 when the entry
// `codice` bears the name then.
int rinominaaltrove(FinestraCambio f, const QString& codice, const QString& vecchio, const QString& nuovo) {
    Cambio w(f);
    w.trova(vecchio);
    w.rinomina(nuovo);
    QString trovato;
    return cercanome(nuovo, &trovato) && trovato == codice ? 0 : 1;
}

// The names of the chart, each once: false when two entries share one.
bool nomiunici(const std::vector<Letto<recconto>>& voci) {
    QStringList nomi;
    for (const auto& l : voci) nomi << l.record.descrizione;
    return nomi.removeDuplicates() == 0;
}

const QString avviso2004 = QString::fromUtf8(
    "L'anno 2004 è già stato aperto: le giacenze iniziali e i riporti del 2004 non seguiranno questa modifica");

}  // namespace

// Both workstations found the entry; the other one renames it first, in
// whichever window: this one's save is refused in words and the first name
// stands. Found again under that name, the entry takes this one's name.
TEST_F(VariazioniConcorrenti, LaSecondaRinominaRifiutataLaPrimaResta) {
    struct Caso {
        FinestraCambio qui, altrove;
        const char* codice;
        const char* vecchio;
        const char* primo;    // the other workstation's name
        const char* secondo;  // this one's
        const char* testo;
    };
    const Caso casi[] = {
        {FinestraCambio::conti, FinestraCambio::conti, "00070", "RICAVI VENDITE", "RICAVI PRODOTTI", "RICAVI MERCI",
         "Il conto è stato modificato da un'altra postazione: caricarlo di nuovo"},
        {FinestraCambio::conti, FinestraCambio::clienti, "00057", "Bianchi", "Bianchi Spa", "Bianchi Srl",
         "Il cliente è stato modificato da un'altra postazione: caricarlo di nuovo"},
        {FinestraCambio::clienti, FinestraCambio::conti, "00057", "Bianchi", "Bianchi Spa", "Bianchi Srl",
         "Il cliente è stato modificato da un'altra postazione: caricarlo di nuovo"},
        {FinestraCambio::conti, FinestraCambio::fornitori, "00058", "Forniture Beta", "Beta Spa", "Beta Srl",
         "Il fornitore è stato modificato da un'altra postazione: caricarlo di nuovo"},
        {FinestraCambio::fornitori, FinestraCambio::conti, "00058", "Forniture Beta", "Beta Spa", "Beta Srl",
         "Il fornitore è stato modificato da un'altra postazione: caricarlo di nuovo"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.codice) + " " + std::to_string(int(c.qui)) + "/" + std::to_string(int(c.altrove)));
        RisponditoreScriptato r;
        const recconto inizio = *leggi(c.codice);
        Cambio w(c.qui);
        w.trova(c.vecchio);
        const int stato = figlio(0, [&] { return rinominaaltrove(c.altrove, c.codice, c.vecchio, c.primo); });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);
        const auto prima = tutti<recconto>("pc");

        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.testo));
        w.rinomina(c.secondo);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        pianoinvariato(prima);
        EXPECT_EQ(leggi(c.codice)->descrizione, c.primo);
        EXPECT_EQ(w.digitato(), c.secondo);

        // Found again as it is now, it takes this name.
        w.trova(c.primo);
        w.rinomina(c.secondo);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(leggi(c.codice)->descrizione, c.secondo);
        EXPECT_TRUE(nomiunici(tutti<recconto>("pc")));

        // The next case starts from the same chart.
        ASSERT_EQ(VmxPut(hpc, c.codice, inizio, 2), 0);
    }
}

// The next year opened, the save waits on its warning; meanwhile the other
// workstation gives another entry the name typed here, renames this entry,
// or deletes it. The answer OK writes nothing: the refusal is said in words,
// one entry bears the name, and a deleted entry never comes back.
TEST_F(VariazioniConcorrenti, DuranteLAvvisoDellAnnoNuovo) {
    apriannonuovo();
    enum class Altrove { prendeilnome, rinomina, elimina };
    struct Finestre {
        FinestraCambio finestra;
        const char* codice;
        const char* vecchio;
        const char* soggetto;
    };
    const Finestre finestre[] = {
        {FinestraCambio::conti, "00070", "RICAVI VENDITE", "Il conto"},
        {FinestraCambio::conti, "00057", "Bianchi", "Il cliente"},
        {FinestraCambio::clienti, "00057", "Bianchi", "Il cliente"},
        {FinestraCambio::fornitori, "00058", "Forniture Beta", "Il fornitore"},
    };
    for (const Finestre& f : finestre)
        for (const Altrove a : {Altrove::prendeilnome, Altrove::rinomina, Altrove::elimina}) {
            SCOPED_TRACE(std::string(f.codice) + " " + std::to_string(int(f.finestra)) + " " +
                         std::to_string(int(a)));
            const QString nuovo = "VENDITE 2025";
            const QString soggetto = f.soggetto;
            const recconto inizio = *leggi(f.codice), costi = *leggi("00071");
            RisponditoreInAttesa r(QStringLiteral("L'anno 2004"));
            Cambio w(f.finestra);
            w.trova(f.vecchio);
            std::vector<Letto<recconto>> prima;
            r.intanto = [&] {
                const int stato = figlio(0, [&]() -> int {
                    switch (a) {
                    case Altrove::prendeilnome:
                        return rinominaaltrove(FinestraCambio::conti, "00071", "COSTI ACQUISTI", nuovo);
                    case Altrove::rinomina:
                        return rinominaaltrove(FinestraCambio::conti, f.codice, f.vecchio, "ALTRO NOME");
                    case Altrove::elimina: return VmxDelete(hpc, f.codice) == 0 ? 0 : 1;
                    }
                    return 1;
                });
                EXPECT_TRUE(WIFEXITED(stato));
                EXPECT_EQ(WEXITSTATUS(stato), 0);
                prima = tutti<recconto>("pc");
            };
            r.atteso(ui::esclamazione, "ATTENZIONE", avviso2004);
            switch (a) {
            case Altrove::prendeilnome: r.atteso(ui::esclamazione, "Errore", "Descrizione già registrata"); break;
            case Altrove::rinomina:
                r.atteso(ui::esclamazione, "Errore",
                         soggetto + QString::fromUtf8(" è stato modificato da un'altra postazione: caricarlo di nuovo"));
                break;
            case Altrove::elimina: r.atteso(ui::esclamazione, "Errore",
                         soggetto + QString::fromUtf8(" è stato eliminato da un'altra postazione"));
                break;
            }
            w.rinomina(nuovo);
            r.verifica();
            pianoinvariato(prima);
            EXPECT_TRUE(nomiunici(prima));
            EXPECT_EQ(a == Altrove::elimina, !leggi(f.codice));
            EXPECT_EQ(w.digitato(), nuovo);

            // The next case starts from the same chart.
            ASSERT_EQ(VmxPut(hpc, f.codice, inizio, 0), 0);
            ASSERT_EQ(VmxPut(hpc, "00071", costi, 0), 0);
        }
}

// Two entries given one name at the same moment: the first workstation holds
// its write open while the second renames another entry to that name. The
// second waits for the names, is given up (a lock held past the wait) or
// refused, never stored; one entry bears the name.
TEST_F(VariazioniConcorrenti, DueVociRinominateInsiemeNonPrendonoUnNome) {
    for (const FinestraCambio altrove : {FinestraCambio::conti, FinestraCambio::clienti}) {
        SCOPED_TRACE(int(altrove));
        const QString codice = altrove == FinestraCambio::conti ? "00071" : "00057";
        const QString vecchio = altrove == FinestraCambio::conti ? "COSTI ACQUISTI" : "Bianchi";
        aturno(
            [](const std::function<void()>& attendi) {
                const Variazione v{"00070", "UN NOME", [](const recconto& ora) { return ora.descrizione == "RICAVI VENDITE"; }};
                const RifiutoVariazione r = scrivivariazione(
                    v,
                    [&](const recconto& ora, recconto& scritto) {
                        scritto = ora;
                        attendi();
                        return true;
                    },
                    199);
                return r == RifiutoVariazione::nessuno ? 0 : 1;
            },
            [altrove, codice, vecchio] {
                attesablocco = 300;
                // Not stored: its window says why.
                return rinominaaltrove(altrove, codice, vecchio, "UN NOME") == 1 ? 0 : 1;
            });
        EXPECT_EQ(leggi("00070")->descrizione, "UN NOME");
        EXPECT_EQ(leggi(codice)->descrizione, vecchio);
        EXPECT_TRUE(nomiunici(tutti<recconto>("pc")));
        recconto r = *leggi("00070");
        r.descrizione = "RICAVI VENDITE";
        ASSERT_EQ(VmxPut(hpc, "00070", r, 2), 0);
    }
}

// The renaming workstation killed after its write: the entry bears the new
// name, the rest as it was, and the locks died with the workstation: this one
// renames the entry at once.
TEST_F(VariazioniConcorrenti, UnaPostazioneUccisaNonLasciaBlocchi) {
    for (const FinestraCambio f : {FinestraCambio::conti, FinestraCambio::clienti, FinestraCambio::fornitori}) {
        SCOPED_TRACE(int(f));
        const QString codice = f == FinestraCambio::fornitori ? "00058" : "00057";
        const QString vecchio = f == FinestraCambio::fornitori ? "Forniture Beta" : "Bianchi";
        const recconto prima = *leggi(codice);
        const int stato = figlio(1, [&] {
            rinominaaltrove(f, codice, vecchio, "NOME NUOVO");
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(stato));
        EXPECT_EQ(leggi(codice)->descrizione, "NOME NUOVO");
        EXPECT_EQ(leggi(codice)->telefono, prima.telefono);
        EXPECT_EQ(leggi(codice)->tipo, prima.tipo);

        RisponditoreScriptato r;
        attesablocco = 300;
        Cambio w(f);
        w.trova("NOME NUOVO");
        w.rinomina(vecchio);
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        EXPECT_EQ(leggi(codice)->descrizione, vecchio);
        EXPECT_EQ(leggi(codice)->telefono, prima.telefono);
    }
}

namespace {

// A registration window of a new entry as a user works in it: the name
// typed (an account under the mastro "RICAVI"), "&Registra".
enum class FinestraNuova { conti, clienti, fornitori };

class Nuova {
public:
    explicit Nuova(FinestraNuova f) {
        if (f == FinestraNuova::conti) {
            conti_ = std::make_unique<RPC>();
            const auto mastri = conti_->List1->findItems("RICAVI", Qt::MatchExactly);
            if (mastri.size() == 1) conti_->List1->setCurrentItem(mastri[0]);
        } else if (f == FinestraNuova::clienti) {
            clienti_ = std::make_unique<RCLIENTE>();
        } else {
            fornitori_ = std::make_unique<regforn>();
        }
    }
    void registra(const QString& nome) {
        digita(nome_(), nome);
        QTest::mouseClick(conti_ ? conti_->Command1 : clienti_ ? clienti_->Command1 : fornitori_->Command1,
                          Qt::LeftButton);
    }
    QString digitato() { return nome_()->text(); }

private:
    controlli::CampoTesto* nome_() {
        return conti_ ? conti_->text1 : clienti_ ? clienti_->SSTab1->text1 : fornitori_->SSTab1->text1;
    }
    std::unique_ptr<RPC> conti_;
    std::unique_ptr<RCLIENTE> clienti_;
    std::unique_ptr<regforn> fornitori_;
};

// A window's refusal of a name an entry bears.
const char* nomepreso(FinestraNuova f) {
    return f == FinestraNuova::conti ? "Descrizione già registrata" : "Già registrato";
}

}  // namespace

// The next year opened, a registration waits on its warning; meanwhile the
// other workstation gives the name typed here to an entry, by a rename or by
// registering a new one. The answer OK writes nothing and takes no code:
// the name is refused as the window refuses it, what was typed stays, one
// entry bears the name.
TEST_F(VariazioniConcorrenti, RegistrazioneDuranteLAvvisoDellAnnoNuovo) {
    apriannonuovo();
    enum class Altrove { rinomina, registra };
    for (const FinestraNuova f : {FinestraNuova::conti, FinestraNuova::clienti, FinestraNuova::fornitori})
        for (const Altrove a : {Altrove::rinomina, Altrove::registra}) {
            SCOPED_TRACE(std::to_string(int(f)) + " " + std::to_string(int(a)));
            const QString nome = "NOME CONTESO";
            const recconto costi = *leggi("00071");
            RisponditoreInAttesa r(QStringLiteral("L'anno 2004"));
            Nuova w(f);
            std::vector<Letto<recconto>> prima;
            qint32 contatore = -1;
            r.intanto = [&] {
                const int stato = figlio(0, [&]() -> int {
                    if (a == Altrove::rinomina)
                        return rinominaaltrove(FinestraCambio::conti, "00071", "COSTI ACQUISTI", nome);
                    azzerascritturaconto();
                    bufpcw.descrizione = nome;
                    bufpcw.tipo = tipoconto::cliente;
                    bufpcw.mastro = mastroclienti;
                    return inseriscinuovaparte(tipoconto::cliente).codice == "00061" ? 0 : 1;
                });
                EXPECT_TRUE(WIFEXITED(stato));
                EXPECT_EQ(WEXITSTATUS(stato), 0);
                prima = tutti<recconto>("pc");
                contatore = progressivo("conto");
            };
            r.atteso(ui::esclamazione, "ATTENZIONE", avviso2004);
            r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(nomepreso(f)));
            w.registra(nome);
            r.verifica();
            pianoinvariato(prima);
            EXPECT_EQ(progressivo("conto"), contatore);
            EXPECT_EQ(contatore, a == Altrove::registra ? 61 : 60);
            EXPECT_TRUE(nomiunici(prima));
            EXPECT_EQ(w.digitato(), nome);

            // The next case starts from the same chart.
            ASSERT_EQ(VmxPut(hpc, "00071", costi, 0), 0);
            if (a == Altrove::registra) {
                ASSERT_EQ(VmxDelete(hpc, "00061"), 0);
            }
            scriviprogressivo("conto", 60);
        }
}

namespace {

// Notes, at every box and beep, whether another handle sees the lock of the
// chart's names or of counter "conto" held.
class TestimoneBlocchi : public RisponditoreScriptato {
public:
    TestimoneBlocchi(qint32 pc, qint32 pr) : pc_(pc), pr_(pr) {}
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        nota();
        return RisponditoreScriptato::messaggio(m);
    }
    void beep() override {
        nota();
        RisponditoreScriptato::beep();
    }
    int conbloccoinmano = 0;
    int visti = 0;

private:
    void nota() {
        ++visti;
        if (VmxProvaLock(pc_, bloccanomi) != 0 || VmxProvaLock(pr_, "conto") != 0) ++conbloccoinmano;
    }
    qint32 pc_, pr_;
};

}  // namespace

// The number step under the lock of the names reports its own failures:
// its boxes come once every lock is given back, nothing is written, and
// what was typed stays. A plain registration then stores the entry.
TEST_F(VariazioniConcorrenti, IBoxDelNumeroDopoIBlocchi) {
    qint32 pc = 0, pr = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, pc, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, pr, VmxPassword), 0);
    const QString lettura = QString::fromUtf8("Errore:  1\rOperazione: lettura dati\rArchivio: progressivi\rPosizione: ");
    const struct {
        FinestraNuova finestra;
        const char* posizione;
    } finestre[] = {{FinestraNuova::conti, " 189"}, {FinestraNuova::clienti, " 1150"}, {FinestraNuova::fornitori, " 1150"}};
    for (const auto& f : finestre)
        for (const bool manca : {false, true}) {
            SCOPED_TRACE(std::to_string(int(f.finestra)) + (manca ? " senza contatore" : " al massimo"));
            if (manca) {
                ASSERT_EQ(VmxDelete(hpr, "conto"), 0);
            } else {
                scriviprogressivo("conto", 99999);
            }
            const auto prima = tutti<recconto>("pc");
            TestimoneBlocchi r(pc, pr);
            Nuova w(f.finestra);
            if (manca) {
                r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", lettura + f.posizione);
            } else {
                r.atteso(ui::esclamazione, "Errore", "Raggiunto il numero massimo di codici del piano dei conti");
            }
            w.registra("Verdi");
            r.verifica();
            EXPECT_GT(r.visti, 1);
            EXPECT_EQ(r.conbloccoinmano, 0);
            pianoinvariato(prima);
            EXPECT_EQ(w.digitato(), "Verdi");

            scriviprogressivo("conto", 60);
            w.registra("Verdi");
            r.verifica();
            EXPECT_EQ(leggi("00061")->descrizione, "Verdi");
            ASSERT_EQ(VmxDelete(hpc, "00061"), 0);
        }
    VmxClose(pc);
    VmxClose(pr);
}
