// Supplier registration, supplier and customer change, driven as a user would.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest/QTest>

#include "accounts/anagrafica.h"
#include "accounts/regforn.h"
#include "accounts/varcli.h"
#include "accounts/varforn.h"
#include "pianoprova.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/spin.h"
#include "platform/isam/guasti.h"
#include "support/risponditore.h"

namespace {

// A new company's chart (counter "conto" at 50) with the payment conditions.
class FornitoriProva : public PianoProva {
public:
    // The base fixture goes first because the archives must be open before entries can be written.
    // The two ledger accounts are the ones parties hang from: the tests expect mastro "00001" on
    // customers and "00002" on suppliers. They are also the whole chart at the start of a test,
    // which is why a later check counts exactly 2 entries.
    void SetUp() override {
        PianoProva::SetUp();
        condizioniprova();
        voce("00001", "Clienti", "m");
        voce("00002", "Fornitori", "m");
        registraaccounts();
    }
    // Undoes SetUp in reverse: the registration made last is cleared before the base fixture takes
    // down what lies under it.
    void TearDown() override {
        azzeraregistro();
        PianoProva::TearDown();
    }
};

// Builds the exact text of the archive error box, where \r separates the lines. With stato 4 and
// posizione 1152 it reads "Errore:  4", the two fixed lines, then "Posizione:  1152". The double
// blanks count, since the box text is compared as a string.
QString erroreregistrazione(int stato, int posizione) {
    return QString("Errore:  %1\rOperazione: registrazione dati\rArchivio: piano conti\rPosizione:  %2")
        .arg(stato)
        .arg(posizione);
}

}  // namespace

// Follows one window through a full registration, the clearing after it, a refused blank name and
// a second registration that has to skip a taken code.
TEST_F(FornitoriProva, RegistraIlPrimoFornitoreCampoPerCampo) {
    RisponditoreScriptato r;
    regforn w;
    AnagraficaNote* a = w.SSTab1;
    EXPECT_EQ(w.windowTitle(), "Registrazione fornitore");
    // These fields belong to the AnagraficaNote shared with the customer window and are hidden for
    // suppliers. isHidden() reads the widget's own flag, so it works although the window is never
    // shown; isVisible() would be false for the other fields too.
    EXPECT_TRUE(a->sconto1->isHidden());
    EXPECT_TRUE(a->Combo1->isHidden());
    EXPECT_TRUE(a->Check1->isHidden());
    EXPECT_EQ(a->count(), 2);
    EXPECT_EQ(a->tabText(1), "Note");
    // Two conditions come from the fixture, and the current one is what gets stored if the user
    // touches nothing. The count is asserted so that currentItem() is not read on an empty list.
    ASSERT_EQ(a->List1->count(), 2);
    EXPECT_EQ(a->List1->currentItem()->text(), "Rimessa diretta a vista");

    digita(a->text1, "Forniture Alfa");
    digita(a->text2, "srl");
    digita(a->text3, "Via Dante 1");
    digita(a->text5, "Milano");
    // Typed in lower case on purpose: the stored province is expected as "MI". The tax code "abc"
    // further down is stored as "ABC" in the same way.
    digita(a->text6, "mi");
    esci(a->text6);
    // The letter is refused with a beep and the digits stay, so "20x100" is stored as "20100". The
    // VAT number "0987654321a1" likewise becomes the eleven digits "09876543211", which makes two
    // beeps in total.
    digita(a->text4, "20x100");
    digita(w.findChild<QLineEdit*>("Text7"), "0987654321a1");
    EXPECT_EQ(r.beeps, 2);
    digita(a->text9, "abc");
    esci(a->text9);
    digita(a->text13, "02 1");
    digita(a->text14, "02 2");
    a->RichTextBox1->setPlainText("Chiamare prima");
    // Taken before the click, because a successful save empties the box and the formatted text
    // could not be read back afterwards.
    const QString note = a->RichTextBox1->testortf();
    QTest::mouseClick(w.Command1, Qt::LeftButton);

    // The complete record expected on disk. Fields not set here keep their defaults, so the
    // comparison also catches anything the window writes without having been asked.
    recconto f;
    f.descrizione = "Forniture Alfa";
    f.descrizione2 = "srl";
    f.indirizzo = "Via Dante 1";
    f.citta = "Milano";
    f.provincia = "MI";
    f.cap = "20100";
    f.partitaiva = "09876543211";
    f.codicefiscale = "ABC";
    f.note = note;
    f.mastro = "00002";
    f.tipo = "f";
    // The sort key is the ledger code followed by the party's own code: "00002" + "00051".
    f.ordinamento = "0000200051";
    f.pagamento = "Rimessa diretta a vista";
    f.telefono = "02 1";
    f.fax = "02 2";
    // Asserted before the dereference below: an empty result would otherwise be read as a record.
    ASSERT_TRUE(leggi("00051"));
    EXPECT_TRUE(stessorecord(*leggi("00051"), f));
    // The counter holds the last code given out, not the next one: it starts at 50, the supplier
    // gets 00051 and 51 remains.
    EXPECT_EQ(progressivo("conto"), 51);
    r.verifica();

    // After a save the window is ready for the next supplier: fields and notes empty, first tab in
    // front, first condition selected again.
    EXPECT_EQ(a->text1->text(), "");
    EXPECT_EQ(a->text14->text(), "");
    EXPECT_EQ(a->RichTextBox1->testo(), "");
    EXPECT_EQ(a->currentIndex(), 0);
    EXPECT_EQ(a->List1->currentItem()->text(), "Rimessa diretta a vista");

    // A code the counter is behind is passed over; a name of blanks is no
    // name, and the blanks around one are not stored.
    voce("00052", "Occupato", "cc", "00002");
    // A double click on the selected condition takes the selection away. The supplier saved below
    // still gets "Rimessa diretta a vista", so registration falls back on that when nothing is
    // selected.
    a->List1->itemDoubleClicked(a->List1->item(0));
    EXPECT_EQ(a->List1->selectedItems().size(), 0);
    digita(a->text1, "   ");
    r.atteso(ui::esclamazione, "Vesko", "Non è stata inserita la ragione sociale");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    // 00053 is the code the next good save will take, so its absence shows that the refused one
    // wrote nothing there.
    EXPECT_FALSE(leggi("00053"));
    digita(a->text1, "  Verdi ");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // The counter stands at 51 and 00052 is occupied, so the supplier lands on 00053 and the
    // counter moves to 53 with it.
    ASSERT_TRUE(leggi("00053"));
    EXPECT_EQ(leggi("00053")->descrizione, "Verdi");
    EXPECT_EQ(leggi("00053")->ordinamento, "0000200053");
    EXPECT_EQ(leggi("00053")->pagamento, "Rimessa diretta a vista");
    EXPECT_EQ(progressivo("conto"), 53);
}

// Every refusal writes nothing, takes no code and keeps what was typed.
TEST_F(FornitoriProva, RifiutiTengonoIDati) {
    // One refusal per row. attesi scripts the box the click must raise; prima changes the archives
    // between typing and saving, and does nothing unless a row gives it.
    struct Caso {
        const char* nome;
        qint32 contatore;  // -1: the counter record is missing
        std::function<void(RisponditoreScriptato&)> attesi;
        std::function<void()> prima = [] {};
    };
    // The rows are a blank name, a name taken in the meantime, a counter already at 99999, the
    // highest code five digits can hold, and a counter record that cannot be read. The second row
    // captures this because voce is a member of the fixture.
    const Caso casi[] = {
        {"", 50,
         [](RisponditoreScriptato& r) {
             r.atteso(ui::esclamazione, "Vesko", "Non è stata inserita la ragione sociale");
         }},
        // Registered by another workstation after the name was typed.
        {"Nuovo", 50,
         [](RisponditoreScriptato& r) { r.atteso(ui::esclamazione, "Errore", "Già registrato"); },
         [this] { voce("00060", "Nuovo", "f"); }},
        {"Neri", 99999,
         [](RisponditoreScriptato& r) {
             r.atteso(ui::esclamazione, "Errore", "Raggiunto il numero massimo di codici del piano dei conti");
         }},
        {"Neri", -1,
         [](RisponditoreScriptato& r) {
             r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                      "Errore:  1\rOperazione: lettura dati\rArchivio: progressivi\rPosizione:  1150");
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The counter is set up afresh for every row, so a row does not depend on what the one
        // before it left there.
        if (c.contatore < 0) {
            ASSERT_EQ(VmxDelete(hpr, "conto"), 0);
        } else {
            scriviprogressivo("conto", c.contatore);
        }
        // Counted before c.prima() runs, so the entry that the "Nuovo" row adds by itself shows up
        // in the difference. It is counted again for each row because that entry stays in the
        // chart.
        const int prima = quante();
        RisponditoreScriptato r;
        regforn w;
        digita(w.SSTab1->text1, QString::fromUtf8(c.nome));
        digita(w.SSTab1->text3, "Via Roma 1");
        c.prima();
        c.attesi(r);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        // The one extra entry allowed for "Nuovo" is the 00060 written by the test; a second one
        // would mean the window had saved as well.
        EXPECT_EQ(quante(), prima + (QString(c.nome) == "Nuovo" ? 1 : 0));
        // With the record deleted there is no counter value to compare.
        if (c.contatore >= 0) {
            EXPECT_EQ(progressivo("conto"), c.contatore);
        }
        EXPECT_EQ(w.SSTab1->text1->text(), QString::fromUtf8(c.nome));
        EXPECT_EQ(w.SSTab1->text3->text(), "Via Roma 1");
    }
}

// Covers a failure at the insert itself, after the name has been accepted: the box reports status
// 4 and both the name and the notes stay in the window.
TEST_F(FornitoriProva, InserimentoFallitoTieneIDati) {
    RisponditoreScriptato r;
    regforn w;
    digita(w.SSTab1->text1, "Gamma");
    w.SSTab1->RichTextBox1->setPlainText("da tenere");
    // The chart archive gone from under the window: the insert fails.
    VmxClose(hpc);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", erroreregistrazione(4, 1152));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(w.SSTab1->text1->text(), "Gamma");
    EXPECT_EQ(w.SSTab1->RichTextBox1->testo(), "da tenere");
    // The archive has to be open again before quante() can read it. The call fills hpc with the
    // new handle, and the count of 2 is the two ledger accounts of the fixture.
    ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
    EXPECT_EQ(quante(), 2);
}

// Codes taken by entries the counter is behind are passed over a bounded
// number of times, then the insert is reported and nothing is written.
TEST_F(FornitoriProva, CodiciOccupatiEntroUnLimite) {
    // Fills the hundred codes from 00051 to 00150, while the counter is still at 50.
    for (int i = 51; i <= 150; ++i) voce(codicecinque(i), QString("Conto %1").arg(i), "cc", "00002");
    const int prima = quante();
    RisponditoreScriptato r;
    regforn w;
    digita(w.SSTab1->text1, "Delta");
    // Status 2 is the one given for a code that already exists, reported once the attempts run
    // out.
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", erroreregistrazione(2, 1152));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(quante(), prima);
    // The counter keeps the ground covered, from 50 to 150, even though nothing was inserted. That
    // is what lets the second click below succeed at once with 00151 instead of trying the same
    // hundred codes again.
    EXPECT_EQ(progressivo("conto"), 150);
    EXPECT_EQ(w.SSTab1->text1->text(), "Delta");
    // The next try goes on from there.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(leggi("00151")->descrizione, "Delta");
}

// The check runs on leaving the field, with no click on the button. "Clienti" is a ledger account
// and not a supplier, so a name counts as taken whatever kind of entry holds it.
TEST_F(FornitoriProva, NomeRegistratoLasciandoIlCampo) {
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore", "Già registrato");
    regforn w;
    digita(w.SSTab1->text1, "Clienti");
    esci(w.SSTab1->text1);
    r.verifica();
}

// ---- the change windows ----------------------------------------------------

namespace {

// Adds suppliers, customers and one unrelated account to the chart, each with a quirk that some
// test relies on. Changing a value here means checking the tests that name that party.
class VariazioneProva : public FornitoriProva {
public:
    // voce() writes a plain entry and returns its record; the record is then completed and written
    // again with VmxPut mode 0, which here replaces an existing key. Codes 00051 to 00056 are used
    // directly by the tests.
    void SetUp() override {
        FornitoriProva::SetUp();
        reccondizionepagamento p;
        p.descrizione = "Ri.Ba. 60 gg";
        scrivi("cpag", "3", p);
        // Neither customer nor supplier: it must not load in the supplier window, yet its name
        // must block a rename.
        voce("00051", "Ricavi vendite", "m", {}, "r");
        recconto f = voce("00052", "Fornitore Uno", "f");
        f.indirizzo = "Via Uno";
        f.pagamento = "Bonifico 30 gg";
        // Expected to be emptied by a save, unlike the values that follow, which the supplier
        // window does not show and must carry over unchanged.
        f.classe = "zz";
        f.sconto1 = 4;
        f.listino = 7;
        f.destinazionenome[2] = "Magazzino";
        f.riservato25 = "riservato";
        f.riservato28 = 1.5;
        f.note = "{\\rtf1 nota}";
        ASSERT_EQ(VmxPut(hpc, "00052", f, 0), 0);
        // Left without a payment condition, to see that loading it does not keep the one of the
        // supplier shown before.
        voce("00053", "Fornitore Due", "f");
        recconto c = voce("00054", "Rossi", "c");
        c.pagamento = "Ri.Ba. 60 gg";
        c.sconto1 = 5;
        c.sconto2 = -10;
        c.listino = 12;
        c.automatico = 1;
        c.destinazionenome[7] = "Deposito sette";
        c.riservato25 = "riservato";
        ASSERT_EQ(VmxPut(hpc, "00054", c, 0), 0);
        // Differs from 00054 only in case. The two are separate customers, so look-ups and
        // duplicate checks on names must tell "Rossi" from "ROSSI".
        voce("00055", "ROSSI", "c");
        recconto v = voce("00056", "Vecchio", "c");
        // Names a condition that is not in the list and a price list number the combo does not
        // offer, so the window can show neither but must not lose them.
        v.pagamento = "Non più in uso";
        v.listino = 51;
        ASSERT_EQ(VmxPut(hpc, "00056", v, 0), 0);
    }

    // The look-up starts when the name field is left, not while typing, so both steps are needed
    // to load a party.
    void carica(VariazioneParte& w, const QString& nome) {
        digita(w.text17, nome);
        esci(w.text17);
    }
};

}  // namespace

// Look-ups and renames in both windows: who is loaded, which names pass.
TEST_F(VariazioneProva, RicercaERinomina) {
    struct Caso {
        const char* finestra;
        const char* parte;      // typed in the search field
        bool caricato;          // loaded into the tabs
        const char* nuovonome;  // typed over the name, then "&Registra"
        const char* titolo;     // "" when saved
        const char* messaggio;
    };
    // A party may keep its name or change its case, but not take the name of another entry of any
    // kind. "Rossi" to "ROSSI" is refused because 00055 holds it, while "FORNITORE UNO" is free.
    // The box for a blank name is titled "Errore" in the supplier window and "Vesko" in the
    // customer one.
    const Caso casi[] = {
        {"varforn", "Fornitore Uno", true, "Fornitore Uno", "", ""},
        {"varforn", "Fornitore Uno", true, "FORNITORE UNO", "", ""},
        {"varforn", "Fornitore Uno", true, "Fornitore Tre", "", ""},
        {"varforn", "Fornitore Uno", true, "Fornitore Due", "Errore", "Descrizione già registrata"},
        {"varforn", "Fornitore Uno", true, "Ricavi vendite", "Errore", "Descrizione già registrata"},
        {"varforn", "Fornitore Uno", true, "   ", "Errore", "Non è stata inserita la ragione sociale"},
        {"varforn", "Rossi", false, "", "", ""},
        {"varforn", "Ricavi vendite", false, "", "", ""},
        {"varforn", "Nessuno", false, "", "", ""},
        {"VARCLI", "Rossi", true, "Rossi", "", ""},
        {"VARCLI", "Rossi", true, "ROSSI", "Errore", "Descrizione già registrata"},
        {"VARCLI", "Rossi", true, "Rossi Mario", "", ""},
        {"VARCLI", "Rossi", true, "Fornitore Due", "Errore", "Descrizione già registrata"},
        {"VARCLI", "Rossi", true, " ", "Vesko", "Non è stata inserita la ragione sociale"},
        {"VARCLI", "Fornitore Uno", false, "", "", ""},
        {"VARCLI", "Clienti", false, "", "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.finestra) + " " + c.parte + " -> " + c.nuovonome);
        const auto prima = tutti<recconto>("pc");
        RisponditoreScriptato r;
        std::unique_ptr<VariazioneParte> w;
        if (QString(c.finestra) == "varforn")
            w = std::make_unique<varforn>();
        else
            w = std::make_unique<VARCLI>();
        // The tabs stay disabled until a party is loaded, so nothing can be typed into a record
        // that does not exist.
        EXPECT_FALSE(w->SSTab1->isEnabled());
        carica(*w, QString::fromUtf8(c.parte));
        EXPECT_EQ(w->SSTab1->isEnabled(), c.caricato);
        // A failed look-up beeps once and leaves the typed name in place for correction; there is
        // then nothing to rename, and the row ends here.
        EXPECT_EQ(r.beeps, c.caricato ? 0 : 1);
        if (!c.caricato) {
            EXPECT_EQ(w->text17->text(), QString::fromUtf8(c.parte));
            continue;
        }
        QString codice;
        // Looks the code up independently of the window, for comparison with codicecaricato and to
        // find the record again once its name has changed.
        ASSERT_TRUE(cercanome(QString::fromUtf8(c.parte), &codice));
        EXPECT_EQ(w->codicecaricato, codice);
        EXPECT_EQ(w->SSTab1->text1->text(), QString::fromUtf8(c.parte));
        digita(w->SSTab1->text1, QString::fromUtf8(c.nuovonome));
        if (*c.titolo) r.atteso(ui::esclamazione, c.titolo, QString::fromUtf8(c.messaggio));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        r.verifica();
        // Refused: the tabs stay open on the typed name while the archive still has the old one.
        if (*c.titolo) {
            EXPECT_TRUE(w->SSTab1->isEnabled());
            EXPECT_EQ(w->SSTab1->text1->text(), QString::fromUtf8(c.nuovonome));
            EXPECT_EQ(tutti<recconto>("pc").size(), prima.size());
            EXPECT_EQ(leggi(codice)->descrizione, QString::fromUtf8(c.parte));
        } else {
            // Saved: the window returns to its starting state. The unchanged count shows the
            // record was rewritten under its code and not added a second time.
            EXPECT_FALSE(w->SSTab1->isEnabled());
            EXPECT_EQ(w->SSTab1->text1->text(), "");
            EXPECT_EQ(w->text17->text(), "");
            EXPECT_EQ(leggi(codice)->descrizione, QString::fromUtf8(c.nuovonome));
            EXPECT_EQ(tutti<recconto>("pc").size(), prima.size());
            // Leave the chart as it was for the next case.
            recconto ripristino = *leggi(codice);
            // Only the name is put back; the other fields stay as the save left them.
            ripristino.descrizione = QString::fromUtf8(c.parte);
            ASSERT_EQ(VmxPut(hpc, codice, ripristino, 0), 0);
        }
    }
}

TEST_F(VariazioneProva, FornitoreTieneICampiNonMostrati) {
    RisponditoreScriptato r;
    // Another window hands over a party through this shared variable. The constructor copies it to
    // the name field and empties it, so the next window opened does not pick it up; the look-up
    // still waits for the field to be left.
    nominativo = "Fornitore Uno";
    varforn w;
    EXPECT_EQ(nominativo, "");
    EXPECT_EQ(w.text17->text(), "Fornitore Uno");
    EXPECT_FALSE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.SSTab1->pagamentoselezionato(), "");
    EXPECT_EQ(w.windowTitle(), "Variazione scheda fornitore");
    EXPECT_EQ(w.Label27->text(), "Fornitore:");
    esci(w.text17);
    ASSERT_TRUE(w.SSTab1->isEnabled());
    // The supplier window keeps the name in the search field after loading; the customer window
    // empties it.
    EXPECT_EQ(w.text17->text(), "Fornitore Uno");
    EXPECT_EQ(w.SSTab1->text3->text(), "Via Uno");
    EXPECT_EQ(w.SSTab1->pagamentoselezionato(), "Bonifico 30 gg");
    digita(w.SSTab1->text5, "Pavia");
    // Whatever another window leaves in the shared buffers is not written.
    bufpcr = recconto{};
    // An odd sort key planted in the shared record, so that a save built from bufpcr instead of
    // the window's own copy would show up in the checks below.
    bufpcr.ordinamento = "9999999999";
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    recconto f = *leggi("00052");
    EXPECT_EQ(f.citta, "Pavia");
    // The save clears "zz", rebuilds the sort key from ledger and code, and carries the unshown
    // fields over from the record that was loaded.
    EXPECT_EQ(f.classe, "");
    EXPECT_EQ(f.mastro, "00002");
    EXPECT_EQ(f.ordinamento, "0000200052");
    EXPECT_EQ(f.sconto1, 4);
    EXPECT_EQ(f.listino, 7);
    EXPECT_EQ(f.destinazionenome[2], "Magazzino");
    EXPECT_EQ(f.riservato25, "riservato");
    EXPECT_EQ(f.riservato28, 1.5);
    EXPECT_EQ(f.pagamento, "Bonifico 30 gg");
    EXPECT_FALSE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.text17->text(), "");
    r.verifica();
}

// The customer record is rebuilt from what the window holds, so riservato25 comes out empty here,
// where the supplier window preserves it.
TEST_F(VariazioneProva, ClienteScrittoPerIntero) {
    RisponditoreScriptato r;
    VARCLI w;
    Destinazioni* d = w.destinazioni;
    EXPECT_EQ(w.windowTitle(), "Variazione cliente");
    EXPECT_EQ(w.Label27->text(), "Cliente:");
    // Before any load the customer window already has the first condition selected; the supplier
    // window starts with none.
    EXPECT_EQ(w.SSTab1->pagamentoselezionato(), "Rimessa diretta a vista");
    EXPECT_EQ(w.SSTab1->Combo1->currentText(), "0");
    EXPECT_EQ(w.SSTab1->tabText(2), "Destinaz. merce");
    carica(w, "Rossi");
    EXPECT_EQ(w.text17->text(), "");
    AnagraficaNote* a = w.SSTab1;
    // Discounts are shown with their sign, and a zero as an empty field.
    EXPECT_EQ(a->sconto1->text(), "+5");
    EXPECT_EQ(a->sconto2->text(), "-10");
    EXPECT_EQ(a->sconto3->text(), "");
    EXPECT_EQ(a->Combo1->currentText(), "12");
    EXPECT_TRUE(a->Check1->isChecked());
    EXPECT_EQ(a->pagamentoselezionato(), "Ri.Ba. 60 gg");
    EXPECT_EQ(d->Label30->text(), "1");

    // Destination 7 changed, spun away and back: still there.
    d->Spin->impostavalore(7);
    EXPECT_EQ(d->Label30->text(), "7");
    EXPECT_EQ(d->text21->text(), "Deposito sette");
    digita(d->text22, "Via Sette");
    // Destination 30 is empty, so the field must clear instead of keeping the text of 7. Going
    // back shows "Via Sette" before any save, so the window holds the edits of the destinations
    // not on display.
    d->Spin->impostavalore(30);
    EXPECT_EQ(d->text22->text(), "");
    d->Spin->impostavalore(7);
    EXPECT_EQ(d->text22->text(), "Via Sette");
    digita(a->sconto1, "-07");
    digita(a->sconto3, "+05");
    a->Check1->setChecked(false);
    bufpcr = recconto{};
    bufpcr.ordinamento = "9999999999";
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();

    recconto c = *leggi("00054");
    EXPECT_EQ(c.mastro, "00001");
    EXPECT_EQ(c.tipo, "c");
    EXPECT_EQ(c.classe, "");
    EXPECT_EQ(c.ordinamento, "0000100054");
    EXPECT_EQ(c.sconto1, -7);
    EXPECT_EQ(c.sconto2, -10);
    EXPECT_EQ(c.sconto3, 5);
    EXPECT_EQ(c.automatico, 0);
    EXPECT_EQ(c.listino, 12);
    // The number on the spin is the index in the array: destination 7 is element 7, and element 0
    // stays empty.
    EXPECT_EQ(c.destinazionenome[7], "Deposito sette");
    EXPECT_EQ(c.destinazioneindirizzo[7], "Via Sette");
    EXPECT_EQ(c.destinazionenome[0], "");
    EXPECT_EQ(c.riservato25, "");
    EXPECT_EQ(c.pagamento, "Ri.Ba. 60 gg");
    // Cleared; the choices stay until the next load.
    EXPECT_EQ(d->text22->text(), "");
    EXPECT_EQ(d->Label30->text(), "7");
    EXPECT_EQ(a->sconto1->text(), "");
    EXPECT_FALSE(a->isEnabled());
}

TEST(Sconti, TestoENumero) {
    // Zero becomes an empty text and an empty text reads back as zero. Reading also takes a padded
    // form, "+05" giving 5 and "-07" giving -7.
    const struct { qint16 numero; const char* testo; } mostrati[] = {{5, "+5"}, {-10, "-10"}, {0, ""}, {99, "+99"}};
    for (const auto& c : mostrati) EXPECT_EQ(testosconto(c.numero), c.testo);
    const struct { const char* testo; qint16 numero; } letti[] = {{"+05", 5}, {"-07", -7}, {"", 0}, {"+5", 5}, {"-10", -10}};
    for (const auto& c : letti) EXPECT_EQ(valoresconto(c.testo), c.numero) << c.testo;
}

// A condition never comes from the party loaded before: the stored one, none
// when it is empty (then each window's rule), kept when no longer listed.
TEST_F(VariazioneProva, CondizioneDelloStessoRecord) {
    // mostrata is what the list shows after the second load, scritta what the archive holds after
    // the save. They differ for "ROSSI", where the customer window supplies a default, and for
    // "Vecchio", whose stored condition cannot be shown but is kept.
    const struct {
        const char* finestra;
        const char* parte;
        const char* mostrata;
        const char* scritta;
    } casi[] = {
        {"varforn", "Fornitore Due", "", ""},
        {"VARCLI", "ROSSI", "", "Rimessa diretta a vista"},
        {"VARCLI", "Vecchio", "", "Non più in uso"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.parte);
        RisponditoreScriptato r;
        std::unique_ptr<VariazioneParte> w;
        if (QString(c.finestra) == "varforn") {
            w = std::make_unique<varforn>();
            carica(*w, "Fornitore Uno");
        } else {
            w = std::make_unique<VARCLI>();
            carica(*w, "Rossi");
        }
        // The first party must really leave a condition selected, otherwise the second load would
        // have nothing to carry over and the check would prove nothing.
        ASSERT_NE(w->SSTab1->pagamentoselezionato(), "");
        carica(*w, QString::fromUtf8(c.parte));
        EXPECT_EQ(w->SSTab1->pagamentoselezionato(), QString::fromUtf8(c.mostrata));
        QString codice;
        ASSERT_TRUE(cercanome(QString::fromUtf8(c.parte), &codice));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(leggi(codice)->pagamento, QString::fromUtf8(c.scritta));
    }
}

// A name that finds no supplier leaves the one shown loaded, and savable.
TEST_F(VariazioneProva, RicercaFallitaTieneIlFornitoreMostrato) {
    RisponditoreScriptato r;
    varforn w;
    carica(w, "Fornitore Uno");
    digita(w.SSTab1->text5, "Lodi");
    // "Rossi" is a customer, so the supplier window does not find it.
    carica(w, "Rossi");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.text17->text(), "Rossi");
    EXPECT_TRUE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.codicecaricato, "00052");
    EXPECT_EQ(w.SSTab1->text5->text(), "Lodi");
    // The save goes by codicecaricato and not by the name in the search field: 00052 gets "Lodi"
    // although the field reads "Rossi".
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(leggi("00052")->citta, "Lodi");
    EXPECT_EQ(leggi("00054")->citta, "");
}

TEST_F(VariazioneProva, ListinoFuoriDallaLista) {
    RisponditoreScriptato r;
    VARCLI w;
    carica(w, "Vecchio");
    // No entry of the combo matches 51, so none is selected. Saving in that state must keep the
    // stored number.
    EXPECT_EQ(w.SSTab1->Combo1->currentIndex(), -1);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(leggi("00056")->listino, 51);
    // The save emptied the window, so the customer has to be loaded again. Entries start at "0",
    // which makes index 3 price list 3.
    carica(w, "Vecchio");
    w.SSTab1->Combo1->setCurrentIndex(3);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(leggi("00056")->listino, 3);
}

// A rewrite that fails, or is refused because the party was deleted at
// another workstation meanwhile, keeps everything typed, the destinations
// included. The deletion is said in words: nothing is damaged.
TEST_F(VariazioneProva, RiscritturaFallitaTieneIDati) {
    const struct {
        bool eliminato;
        const char* titolo;
        QString testo;
    } casi[] = {
        {false, "Errore durante operazione sugli archivi", erroreregistrazione(7, 1152)},
        {true, "Errore", QString::fromUtf8("Il cliente è stato eliminato da un'altra postazione")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.eliminato);
        RisponditoreScriptato r;
        VARCLI w;
        carica(w, "Rossi");
        digita(w.SSTab1->text3, "Via Nuova");
        w.destinazioni->Spin->impostavalore(7);
        digita(w.destinazioni->text23, "Asti");
        // Read before the deletion, as it serves both to put the customer back and to prove that
        // the failed rewrite changed nothing.
        const recconto prima = *leggi("00054");
        // Done after the load and the typing, so the trouble is met at the save and not at the
        // look-up. The armed fault makes the write return status 7, the number expected in the
        // box.
        if (c.eliminato) ASSERT_EQ(VmxDelete(hpc, "00054"), 0);
        else VmxArmaGuasto(nomearchivio("pc"), VmxChiamata::put, 1, 7);
        r.atteso(ui::esclamazione, c.titolo, c.testo);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_TRUE(w.SSTab1->isEnabled());
        EXPECT_EQ(w.SSTab1->text3->text(), "Via Nuova");
        EXPECT_EQ(w.destinazioni->text23->text(), "Asti");
        EXPECT_EQ(w.destinazioni->text21->text(), "Deposito sette");
        // Nothing written: the party as it was, or still gone.
        if (c.eliminato) {
            EXPECT_FALSE(leggi("00054"));
            // Mode 1 inserts, since the key is gone; mode 0 is the one used to rewrite an existing
            // record.
            ASSERT_EQ(VmxPut(hpc, "00054", prima, 1), 0);
        } else {
            EXPECT_TRUE(stessorecord(*leggi("00054"), prima));
        }
    }
}

// A condition chosen in the change and deleted at another workstation
// meanwhile is not written: the box says so and what was typed stays. A
// condition the party named already, gone from the list, does not stop a
// change of another field.
TEST_F(VariazioneProva, CondizioneEliminataAltroveNonEScritta) {
    RisponditoreScriptato r;
    {
        // The block destroys this window before the second one opens, so the latter reads the list
        // of conditions after the deletion.
        VARCLI w;
        carica(w, "Rossi");
        digita(w.SSTab1->text3, "Via Nuova");
        const auto voci = w.SSTab1->List1->findItems("Bonifico 30 gg", Qt::MatchExactly);
        ASSERT_EQ(voci.size(), 1);
        w.SSTab1->List1->setCurrentItem(voci[0]);
        // A second handle on the same archive stands in for the other workstation. It is opened
        // once the window has filled its list, so the deleted condition can still be chosen there.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(dirdati + "cpag", 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxDelete(h, "2"), 0);
        VmxClose(h);
        r.atteso(ui::esclamazione, "Errore", "La condizione di pagamento Bonifico 30 gg non risulta più registrata");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_TRUE(w.SSTab1->isEnabled());
        EXPECT_EQ(w.SSTab1->text3->text(), "Via Nuova");
        EXPECT_EQ(leggi("00054")->pagamento, "Ri.Ba. 60 gg");
        // The address typed along with the condition is not stored either: the refusal covers the
        // whole record.
        EXPECT_EQ(leggi("00054")->indirizzo, "");
    }
    VARCLI w;
    carica(w, "Vecchio");
    digita(w.SSTab1->text5, "Pavia");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(leggi("00056")->citta, "Pavia");
    EXPECT_EQ(leggi("00056")->pagamento, "Non più in uso");
}

TEST_F(VariazioneProva, RicercaFacilitataEColore) {
    RisponditoreScriptato r;
    varforn w;
    w.show();
    w.activateWindow();
    // Keyboard focus reaches a field only in an active window, and the pale yellow base depends on
    // that focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.text17->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.text17->palette().color(QPalette::Base), QColor(255, 255, 192));
    digita(w.text17, "Forn");
    // Set up before F5 is pressed, because the list is answered while that key press is still
    // being handled.
    almodale([](QWidget* lista) {
        EXPECT_EQ(lista->objectName(), "ricerca3");
        auto* l = lista->findChild<QListWidget*>("List1");
        // "Fornitori" begins with "Forn" too, but as a ledger account it is not offered; the two
        // suppliers are. Row 1 is "Fornitore Uno" although its code comes first, so the list runs
        // by name.
        ASSERT_EQ(l->count(), 2);
        l->setCurrentRow(1);
        QTest::keyClick(l, Qt::Key_Return);
    });
    QTest::keyClick(w.text17, Qt::Key_F5);
    // The typed text reaches the list through this shared variable. The choice then loads the
    // supplier with no need to leave the field, and the white base shows the name field no longer
    // has the focus.
    EXPECT_EQ(chiavericerca, "Forn");
    EXPECT_EQ(w.text17->text(), "Fornitore Uno");
    EXPECT_TRUE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.SSTab1->text3->text(), "Via Uno");
    EXPECT_EQ(w.text17->palette().color(QPalette::Base), QColor(Qt::white));
}

// Opened in the main window's area with the tabs disabled, the window puts
// the keyboard in the name field, where the user types the party to change.
TEST_F(VariazioneProva, ApertaConIlFuocoSulNome) {
    RisponditoreScriptato r;
    for (VariazioneParte* w : std::initializer_list<VariazioneParte*>{new varforn, new VARCLI}) {
        QMdiArea area;
        // The area takes ownership of the window through its frame and deletes it at the end of
        // the turn, so the plain new above needs no delete.
        QMdiSubWindow* cornice = area.addSubWindow(w);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        cornice->show();
        area.setActiveSubWindow(cornice);
        // Lets the pending activation and focus events be delivered before the focus is read.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->text17) << w->objectName().toStdString();
        EXPECT_EQ(w->text17->palette().color(QPalette::Base), QColor(255, 255, 192));
    }
}
