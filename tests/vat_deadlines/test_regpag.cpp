// The payment conditions window: the lowest free code, the option rules, the
// fields stored, and a stored condition run through the deadline generator.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "companies/installazione.h"
#include "archives/aziendaprova.h"
#include "support/stampaqstring.h"
#include "archives/scadenze.h"
#include "support/risponditore.h"
#include "vat_deadlines/condizioni.h"
#include "vat_deadlines/regpag.h"

namespace {

// Drives the payment conditions window through its widgets, found by object name, and checks both
// the records left in "cpag" and the list the window shows. SetUp stores one condition under 0001
// before building the window, so the first one a test adds lands on 0002. condizioni() gives the
// stored records by code, while lista() gives the descriptions as displayed, in alphabetical
// order, so the same set is expected in two different orders. Messages are announced to risposte
// before the click that raises them and settled with verifica(). The last test hands stored
// conditions to generascadenze and checks the due dates.
class Condizioni : public AziendaProva {
public:
    // The window is built last, over an archive that already holds a condition with all its
    // numbers at zero.
    void SetUp() override {
        AziendaProva::SetUp();
        reccondizionepagamento vista{"Rimessa diretta a vista", "rd", 0, 0, 0, 0, 0};
        scrivi("cpag", "0001", vista);
        w = std::make_unique<REGPAG>();
    }
    // The window goes before the base class takes its own set-up down. Left to the member's
    // destructor it would outlive the base TearDown, because the fixture object is destroyed only
    // afterwards.
    void TearDown() override {
        w.reset();
        AziendaProva::TearDown();
    }

    // findChild searches all descendants and accepts a base class as T. A wrong name is reported
    // with the name itself, which is the only clue in a test that loops over many.
    template <class T>
    T* c(const char* nome) {
        T* t = w->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(t, nullptr) << nome;
        return t;
    }
    // Asking for QAbstractButton lets one helper serve push buttons, check boxes and radio
    // buttons. click() on a disabled button does nothing, and a test below relies on that to show
    // that an option is locked.
    void clic(const char* nome) { c<QAbstractButton>(nome)->click(); }
    // A real mouse click, so that the window reacts as it does to a user. It goes to the viewport
    // because visualItemRect gives viewport coordinates. The description must match exactly one
    // line; the ASSERT leaves only this helper, not the calling test.
    void scegli(const QString& descrizione) {
        auto* l = c<QListWidget>("List1");
        const auto voci = l->findItems(descrizione, Qt::MatchExactly);
        ASSERT_EQ(voci.size(), 1) << descrizione.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(voci[0]).center());
    }
    // The field is cleared first because choosing a condition leaves its description there, and
    // the typed text would be joined to it.
    void aggiungi(const QString& descrizione) {
        auto* t = c<QLineEdit>("text1");
        t->clear();
        QTest::keyClicks(t, descrizione);
        clic("Command1");
    }
    QStringList lista() {
        QStringList l;
        // This w is the list and hides the window member within the function; c() still searches
        // the window.
        auto* w = c<QListWidget>("List1");
        for (int i = 0; i < w->count(); ++i) l << w->item(i)->text();
        return l;
    }
    std::vector<Letto<reccondizionepagamento>> condizioni() { return tutti<reccondizionepagamento>("cpag"); }

    RisponditoreScriptato risposte;
    std::unique_ptr<REGPAG> w;
};

}  // namespace

// The window opens on its own defaults, not on the stored condition: that one has zero
// instalments, yet rate1 is checked and the day choices are enabled.
TEST_F(Condizioni, AperturaESceltePredefinite) {
    w->show();
    EXPECT_EQ(w->windowTitle(), "Registrazione condizioni pagamento");
    EXPECT_EQ(lista(), QStringList{"Rimessa diretta a vista"});
    for (const char* n : {"tipord", "rate1", "salto30", "giornodf"}) EXPECT_TRUE(c<QRadioButton>(n)->isChecked()) << n;
    for (const char* n : {"Check1", "Check2", "Check3", "Check4"}) EXPECT_FALSE(c<QCheckBox>(n)->isChecked()) << n;
    EXPECT_TRUE(c<QRadioButton>("giorno15")->isEnabled());
}

// With a condition chosen and a new description typed, Enter presses
// nothing and Escape closes the window: nothing is stored or deleted.
TEST_F(Condizioni, InvioEdEscapeNonRegistranoNienteDopoLaDigitazione) {
    w->show();
    scegli("Rimessa diretta a vista");
    auto* t = c<QLineEdit>("text1");
    t->setFocus();
    // Choosing the condition filled the field, so the selection makes the typed text replace it.
    t->selectAll();
    QTest::keyClicks(t, "Trenta gg");
    // Qt reports the main Return and the keypad Enter as two different keys, and either could
    // press a default button, so both are tried. The keypad one carries its modifier as the real
    // key does.
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(t, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(t->text(), "Trenta gg");
    QTest::keyClick(t, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    risposte.verifica();
    EXPECT_EQ(risposte.beeps, 0);
    QStringList descrizioni;
    for (const auto& l : condizioni()) descrizioni << l.chiave + " " + l.record.descrizione;
    // Code and description are compared together, so an overwritten 0001 would show as well as an
    // added or missing record.
    EXPECT_EQ(descrizioni, QStringList{"0001 Rimessa diretta a vista"});
}

// Due, Tre and Quattro take 0002, 0003 and 0004. Once Due is deleted, Cinque fills the gap at 0002
// instead of going on to 0005.
TEST_F(Condizioni, CodiceLiberoPiuBasso) {
    w->show();
    for (const char* d : {"Due", "Tre", "Quattro"}) aggiungi(QString::fromUtf8(d));
    scegli("Due");
    clic("Command2");
    aggiungi("Cinque");
    QStringList codici, descrizioni;
    for (const auto& l : condizioni()) {
        codici << l.chiave;
        descrizioni << l.record.descrizione;
    }
    EXPECT_EQ(codici, (QStringList{"0001", "0002", "0003", "0004"}));
    EXPECT_EQ(descrizioni, (QStringList{"Rimessa diretta a vista", "Cinque", "Tre", "Quattro"}));
    EXPECT_EQ(lista(), (QStringList{"Cinque", "Quattro", "Rimessa diretta a vista", "Tre"}));
    EXPECT_EQ(c<QLineEdit>("text1")->text(), "");
}

// Check1, Check2 and Check4 give way to one another, rate0 shuts off the interval and day choices,
// and Check3 locks all but the description. The steps build on each other, so their order matters.
TEST_F(Condizioni, RegoleDelleOpzioni) {
    w->show();
    // A day other than the default is chosen here so that the return to giornodf under rate0 can
    // be seen.
    clic("giorno15");
    clic("Check1");
    clic("Check2");
    EXPECT_FALSE(c<QCheckBox>("Check1")->isChecked());
    clic("Check4");
    EXPECT_FALSE(c<QCheckBox>("Check2")->isChecked());
    EXPECT_TRUE(c<QCheckBox>("Check4")->isChecked());
    clic("rate0");
    EXPECT_TRUE(c<QRadioButton>("giornodf")->isChecked());
    for (const char* n : {"salto30", "salto150", "giorno10", "giornofm"}) EXPECT_FALSE(c<QRadioButton>(n)->isEnabled()) << n;
    // Any number of instalments above zero makes intervals and days meaningful again, so they are
    // enabled once more.
    clic("rate3");
    for (const char* n : {"salto30", "salto150", "giorno10", "giornofm"}) EXPECT_TRUE(c<QRadioButton>(n)->isEnabled()) << n;
    clic("Check3");
    for (const char* n : {"tipord", "rate2", "salto60", "giorno20"}) EXPECT_FALSE(c<QRadioButton>(n)->isEnabled()) << n;
    EXPECT_FALSE(c<QCheckBox>("Check1")->isEnabled());
    // With the options locked only the description is left to type, so the focus moves there.
    EXPECT_EQ(w->focusWidget(), c<QLineEdit>("text1"));
    clic("Check3");
    EXPECT_TRUE(c<QRadioButton>("tipord")->isEnabled());
}

// Three conditions are added in a row without resetting the window, so each starts from the
// choices left by the one before.
TEST_F(Condizioni, CampiRegistratiEMostrati) {
    w->show();
    clic("tiporb");
    clic("rate0");
    aggiungi("Vista banca");
    // While Check3 is on the type is stored blank and the numbers as zero, but the locked choices
    // are kept: the third condition is "rb" although tiporb was clicked only before the first.
    clic("Check3");
    clic("rate3");  // locked: description only wins
    aggiungi("Solo testo");
    clic("Check3");
    clic("rate2");
    clic("salto90");
    clic("giornofm");
    clic("Check2");
    aggiungi("Due rate");
    const auto letti = condizioni();
    ASSERT_EQ(letti.size(), 4u);
    struct Atteso {
        const char* descrizione;
        const char* tipo;
        qint16 rate, prima, giorno, agosto, salta;
    };
    // primarata counts steps of 30 days: salto90 gives 90 / 30 = 3. "Vista banca" has 1 because
    // the default salto30 stays checked, though disabled, under rate0. giornofm is stored as 30,
    // and Check2 as saltaagosto 1.
    const Atteso attesi[] = {{"Vista banca", "rb", 0, 1, 0, 0, 0},
                             {"Solo testo", "", 0, 0, 0, 0, 0},
                             {"Due rate", "rb", 2, 3, 30, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the condition stored by SetUp, so the added ones start at 1.
        const reccondizionepagamento& r = letti[i + 1].record;
        SCOPED_TRACE(attesi[i].descrizione);
        EXPECT_EQ(r.descrizione, QString::fromUtf8(attesi[i].descrizione));
        EXPECT_EQ(r.tipo, QString::fromUtf8(attesi[i].tipo));
        EXPECT_EQ(r.numerorate, attesi[i].rate);
        EXPECT_EQ(r.primarata, attesi[i].prima);
        EXPECT_EQ(r.giornoscadenza, attesi[i].giorno);
        EXPECT_EQ(r.agosto, attesi[i].agosto);
        EXPECT_EQ(r.saltaagosto, attesi[i].salta);
    }
    // Showing a stored condition must also restore the rules: a description-only one locks the
    // options, and the next one chosen has to unlock them.
    scegli("Solo testo");
    EXPECT_TRUE(c<QCheckBox>("Check3")->isChecked());
    EXPECT_FALSE(c<QRadioButton>("rate2")->isEnabled());
    scegli("Due rate");
    EXPECT_EQ(c<QLineEdit>("text1")->text(), "Due rate");
    EXPECT_FALSE(c<QCheckBox>("Check3")->isChecked());
    for (const char* n : {"tiporb", "rate2", "salto90", "giornofm"}) EXPECT_TRUE(c<QRadioButton>(n)->isChecked()) << n;
    EXPECT_TRUE(c<QCheckBox>("Check2")->isChecked());
    EXPECT_TRUE(c<QRadioButton>("giorno10")->isEnabled());
}

// Three messages but four beeps: deleting "Rimessa diretta a vista" is refused with a beep alone,
// and its record is still there at the end.
TEST_F(Condizioni, MessaggiDiAggiuntaEdEliminazione) {
    w->show();
    risposte.atteso(ui::esclamazione, "Errore", "Non è stata inserita la descrizione");
    aggiungi("");
    risposte.atteso(ui::esclamazione, "Errore", "Descrizione già registrata");
    aggiungi("Rimessa diretta a vista");
    risposte.atteso(ui::esclamazione, "Errore", "Non è stato selezionato nessun pagamento");
    clic("Command2");
    scegli("Rimessa diretta a vista");
    clic("Command2");
    risposte.verifica();
    EXPECT_EQ(risposte.beeps, 4);
    EXPECT_EQ(condizioni().size(), 1u);
}

// The window's list is out of date here: "Trenta" is still shown, but 0002 now belongs to
// "Novanta". Neither that record nor the one read last may be deleted in its place.
TEST_F(Condizioni, EliminataAltroveNonCancellaAltro) {
    w->show();
    aggiungi("Trenta");
    aggiungi("Sessanta");
    // Another workstation deletes "Trenta" and stores a new condition under its code.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(dirdati + "cpag", 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "0002"), 0);
    reccondizionepagamento nuova{"Novanta", "rd", 1, 3, 0, 0, 0};
    ASSERT_EQ(VmxPut(h, "0002", nuova, 1), 0);
    VmxClose(h);
    // The previous read left "Sessanta" in the buffer; its code must not go.
    scegli("Sessanta");
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapporto(1, "lettura dati", "codici pag.", 1149));
    scegli("Trenta");
    clic("Command2");
    risposte.verifica();
    QStringList descrizioni;
    for (const auto& l : condizioni()) descrizioni << l.record.descrizione;
    EXPECT_EQ(descrizioni, (QStringList{"Rimessa diretta a vista", "Novanta", "Sessanta"}));
    // "Novanta" was stored outside the window, so its presence shows that the list was read again
    // after the failure.
    EXPECT_EQ(lista(), (QStringList{"Novanta", "Rimessa diretta a vista", "Sessanta"}));
}

// A condition an account of any company and year names is refused with
// the company, the year and the kind of account; one no account names is
// deleted.
TEST_F(Condizioni, UsataDaUnContoNonSiElimina) {
    ASSERT_EQ(crearegistroaziende(dirdati), 0);
    ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
    // Closes the shared handle and zeroes it even when an ASSERT leaves the test early, so that
    // later tests don't find it open.
    struct Chiudi {
        ~Chiudi() {
            VmxClose(hdataz);
            hdataz = 0;
        }
    } chiudi;
    for (const char* c : {"ct", "pc"}) {
        const VoceCatalogo* v = vocecatalogo(c);
        ASSERT_EQ(VmxCreate(nomearchivio(c, "2003", "AC"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    }
    w->show();
    for (const char* d : {"Solo AC 30 gg", "Fornitori 60 gg", "Nessuno 90 gg"}) aggiungi(d);
    recconto cliente;
    cliente.descrizione = "Cliente AC";
    cliente.tipo = "c";
    cliente.pagamento = "Solo AC 30 gg";
    // scrivi writes to the working company's archive, so the account of company AC needs a handle
    // of its own.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pc", "2003", "AC"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxPut(h, "00061", cliente, 0), 0);
    VmxClose(h);
    recconto fornitore;
    fornitore.descrizione = "Fornitore AB";
    fornitore.tipo = "f";
    fornitore.pagamento = "Fornitori 60 gg";
    scrivi("pc", "00052", fornitore);
    const struct {
        const char* condizione;
        const char* messaggio;
    } casi[] = {
        {"Solo AC 30 gg",
         "La condizione di pagamento Solo AC 30 gg è usata dai clienti dell'azienda Azienda AAAAAAAAA, anno 2003: "
         "non è possibile eliminarla"},
        {"Fornitori 60 gg",
         "La condizione di pagamento Fornitori 60 gg è usata dai fornitori dell'azienda Azienda di prova, anno 2003: "
         "non è possibile eliminarla"},
    };
    for (const auto& caso : casi) {
        risposte.atteso(ui::esclamazione, "Errore", QString::fromUtf8(caso.messaggio));
        scegli(QString::fromUtf8(caso.condizione));
        clic("Command2");
        risposte.verifica();
    }
    EXPECT_EQ(risposte.beeps, 2);
    // No message is announced this time: any refusal would be unexpected.
    scegli("Nessuno 90 gg");
    clic("Command2");
    risposte.verifica();
    QStringList descrizioni;
    for (const auto& l : condizioni()) descrizioni << l.record.descrizione;
    EXPECT_EQ(descrizioni, (QStringList{"Rimessa diretta a vista", "Solo AC 30 gg", "Fornitori 60 gg"}));
    EXPECT_EQ(lista(), (QStringList{"Fornitori 60 gg", "Rimessa diretta a vista", "Solo AC 30 gg"}));
}

TEST_F(Condizioni, NessunCodiceLibero) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(dirdati + "cpag", 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    // Together with 0001 these fill the codes up to 2000. Numbers are padded to four digits, so 2
    // becomes "0002".
    for (int n = 2; n <= 2000; ++n) {
        reccondizionepagamento r{QStringLiteral("C%1").arg(n), "rd", 1, 1, 0, 0, 0};
        ASSERT_EQ(VmxPut(h, QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')), r, 1), 0);
    }
    ASSERT_EQ(VmxCommitTrans(), 0);
    VmxClose(h);
    w->show();
    risposte.atteso(ui::esclamazione, "Errore", "Sono già registrate 2000 condizioni di pagamento");
    aggiungi("Nuova");
    risposte.verifica();
    EXPECT_TRUE(lista().filter("Nuova").isEmpty());
    EXPECT_EQ(condizioni().size(), 2000u);
}

// An account names its condition by description, not by code.
TEST_F(Condizioni, CondizioneUsataDalGeneratore) {
    w->show();
    clic("rate3");
    clic("salto60");
    clic("giorno15");
    aggiungi("Tre rate al 15");
    // The options survive the first addition, so the second condition differs only by Check2.
    clic("Check2");
    aggiungi("Tre rate al 15 salta agosto");
    recconto conto;
    conto.tipo = "c";
    struct Caso {
        const char* condizione;
        QStringList scadenze;
    };
    // From 20 March two months lead to 20 May, past the 15th, so the first instalment falls on 15
    // June and the others follow monthly. With August skipped the third moves from 15 August to 15
    // September.
    const Caso casi[] = {{"Tre rate al 15", {"20030615", "20030715", "20030815"}},
                         {"Tre rate al 15 salta agosto", {"20030615", "20030715", "20030915"}}};
    int codice = 51;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.condizione);
        conto.descrizione = QStringLiteral("Cliente %1").arg(codice);
        conto.pagamento = QString::fromUtf8(caso.condizione);
        scrivi("pc", QStringLiteral("%1").arg(codice, 5, 10, QLatin1Char('0')), conto);
        // Deadlines of the previous case stay in the archive, so only those beyond this count are
        // compared.
        const auto prima = tutti<recscadenzacliente>("sd").size();
        ASSERT_TRUE(generascadenze(conto.descrizione, 300, "00012", "20030320"));
        const auto letti = tutti<recscadenzacliente>("sd");
        ASSERT_EQ(letti.size(), prima + 3);
        QStringList date;
        for (std::size_t i = prima; i < letti.size(); ++i) date << letti[i].record.datascadenza;
        EXPECT_EQ(date, caso.scadenze);
        ++codice;
    }
}
