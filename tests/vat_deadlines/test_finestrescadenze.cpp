// The deadline windows driven by their controls: manual entry, view, change,
// deletion and payment.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "scadenzeprova.h"
#include "shell/mdiform1.h"
#include "stress/figli.h"
#include "vat_deadlines/regpf.h"
#include "vat_deadlines/regsca.h"
#include "vat_deadlines/stscad.h"
#include "vat_deadlines/varsca.h"
#include "vat_deadlines/vissca.h"

namespace {

// Looks the control up by object name among all descendants of the window. A missing one is a
// non-fatal failure that prints the name, and the null pointer still goes back to the caller.
template <class T = QWidget>
T* c(QWidget* w, const char* nome) {
    T* t = w->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(t, nullptr) << nome;
    return t;
}

// Sets the text by a call, with no key events; tests about typing send keys with QTest instead.
void testo(QWidget* w, const char* nome, const QString& t) { c<controlli::CampoTesto>(w, nome)->impostatesto(t); }
// click() fires the button without giving it the focus, so a focus check made afterwards sees
// where the window itself put it.
void clic(QWidget* w, const char* nome) { c<QAbstractButton>(w, nome)->click(); }
QString testo(QWidget* w, const char* nome) { return c<controlli::CampoTesto>(w, nome)->testo(); }

// Keeps one REGSCA window open on the company of the base fixture. The window is built after the
// archives are ready and destroyed before they are torn down, so it does not outlive them.
class Registrazione : public ScadenzeProva {
public:
    void SetUp() override {
        ScadenzeProva::SetUp();
        w = std::make_unique<REGSCA>();
    }
    void TearDown() override {
        w.reset();
        ScadenzeProva::TearDown();
    }
    // An entry the window accepts, from which each test changes what it needs. The due date lies
    // in 2004 on purpose: only the invoice date is tied to the year 2003.
    void valide() {
        testo(w.get(), "text1", "Rossi Mario");
        testo(w.get(), "text2", "12");
        testo(w.get(), "text3", "20/03/2003");
        testo(w.get(), "text4", "150,50");
        testo(w.get(), "text5", "15/04/2004");
    }
    std::unique_ptr<REGSCA> w;
};

}  // namespace

// Each case spoils one field of a valid entry and clicks the register button. Expected are one
// beep, the box if the case has a message, and the focus on the field to correct. Both archives
// must still be empty at the end, so no refused entry left a record behind.
TEST_F(Registrazione, ControlliInOrdine) {
    struct Caso {
        const char* campo;
        const char* valore;
        const char* messaggio;  // "" beep only
        const char* fuoco;
    };
    // The number 100000 is refused with a beep alone, while ClienteEFornitore shows 99999
    // accepted. "Bianchi Srl" exists but as a supplier, so with customers selected it is refused
    // just like the unknown name.
    const Caso casi[] = {
        {"text2", "100000", "", "text2"},
        {"text1", "", "NON E' STATO INSERITO IL CLIENTE", "text1"},
        {"text2", "", "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", "text2"},
        {"text3", "__/__/2003", "NON E' STATA INSERITA LA DATA DELLA FATTURA", "text3"},
        {"text3", "", "NON E' STATA INSERITA LA DATA DELLA FATTURA", "text3"},
        {"text3", "31/02/2003", "La data inserita non è valida", "text3"},
        {"text3", "15/03/2002", "La data deve essere dell'anno 2003", "text3"},
        {"text4", "0", "NON E' STATO INSERITO L'IMPORTO", "text4"},
        {"text5", "__/__/____", "NON E' STATA INSERITA LA DATA DELLA SCADENZA", "text5"},
        {"text5", "31/02/2003", "La data inserita non è valida", "text5"},
        {"text1", "Sconosciuto", "", "text1"},
        {"text1", "Bianchi Srl", "", "text1"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.valore);
        // Restores all five fields, so the bad value of the previous case cannot cause the refusal
        // of this one.
        valide();
        testo(w.get(), caso.campo, QString::fromUtf8(caso.valore));
        // The counter runs on through all the cases, so each one is measured from its own start.
        const int beep = risposte.beeps;
        if (*caso.messaggio) risposte.atteso(ui::esclamazione, "Errore", QString::fromUtf8(caso.messaggio));
        clic(w.get(), "Command1");
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, beep + 1);
        EXPECT_EQ(w->focusWidget(), c(w.get(), caso.fuoco));
    }
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
    EXPECT_TRUE(tutti<recscadenzafornitore>("sf").empty());
}

// Stores a customer deadline, a supplier one and a customer one again in the same window. Option2
// and Option1 switch between the two archives, and Option4 turns the type from the initial "rd"
// into "rb".
TEST_F(Registrazione, ClienteEFornitore) {
    valide();
    testo(w.get(), "text2", "99999");
    clic(w.get(), "Command1");
    // A stored entry empties the name, the number and the amount and returns to the first field,
    // ready for the next one.
    for (const char* campo : {"text1", "text2", "text4"}) EXPECT_EQ(testo(w.get(), campo), "") << campo;
    EXPECT_EQ(w->focusWidget(), c(w.get(), "text1"));
    clic(w.get(), "Option2");
    EXPECT_EQ(c<QLabel>(w.get(), "Label1")->text(), "Fornitore:");
    clic(w.get(), "Option4");
    // valide() writes the customer's name, which has to be replaced because suppliers are now
    // selected.
    valide();
    testo(w.get(), "text1", "Bianchi Srl");
    clic(w.get(), "Command1");
    const auto clienti = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(clienti.size(), 1u);
    EXPECT_EQ(clienti[0].chiave, "00000001");
    const recscadenzacliente& r = clienti[0].record;
    EXPECT_EQ(r.numerofattura, "99999");
    EXPECT_EQ(r.datafattura, "20030320");
    EXPECT_EQ(r.intestatario, "00051");
    EXPECT_EQ(r.importo, 150.5);
    EXPECT_EQ(r.datascadenza, "20040415");
    EXPECT_EQ(r.datapagamento, "");
    // Account code followed by the due date as yyyymmdd: 00051 and 20040415 give 0005120040415.
    // VARSCA has to rebuild it when the due date changes.
    EXPECT_EQ(r.chiaveconto, "0005120040415");
    EXPECT_EQ(r.tipo, "rd");
    const auto fornitori = tutti<recscadenzafornitore>("sf");
    ASSERT_EQ(fornitori.size(), 1u);
    // A supplier's invoice number is kept as typed, "12"; the same text for a customer is stored
    // as "00012", checked at the end.
    EXPECT_EQ(fornitori[0].record.numerofattura, "12");
    EXPECT_EQ(fornitori[0].record.tipo, "rb");
    EXPECT_EQ(fornitori[0].record.intestatario, "00052");
    // Storing does not reset the choice of suppliers, so the test has to go back to customers
    // itself.
    EXPECT_TRUE(c<QRadioButton>(w.get(), "Option2")->isChecked());
    clic(w.get(), "Option1");
    valide();
    clic(w.get(), "Command1");
    EXPECT_EQ(tutti<recscadenzacliente>("sd")[1].record.numerofattura, "00012");
}

// Removes the counter a customer "rd" deadline needs, so registration fails before anything is
// stored. The error box must appear, the fields must keep what was typed and "sd" must stay empty.
TEST_F(Registrazione, ScritturaFallitaConservaICampi) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "scaclird"), 0);
    VmxClose(h);
    valide();
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapporto(1, "lettura dati", "progressivi", 1137));
    clic(w.get(), "Command1");
    risposte.verifica();
    EXPECT_EQ(testo(w.get(), "text1"), "Rossi Mario");
    EXPECT_EQ(testo(w.get(), "text3"), "20/03/2003");
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

TEST_F(Registrazione, BloccoMaiConcessoNonPerdeNulla) {
    // Another workstation holds the counter and never lets it go.
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, altro, VmxPassword), 0);
    // The lock belongs to this second handle, so the window's own request is held up even within
    // the same process.
    ASSERT_EQ(VmxLock(altro, "scaclird"), 0);
    // Limits the wait for the lock, after which the click gives up and reports it.
    attesablocco = 50;
    valide();
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapportoattesa(3, "lettura dati", "progressivi"));
    clic(w.get(), "Command1");
    risposte.verifica();
    EXPECT_EQ(testo(w.get(), "text1"), "Rossi Mario");
    EXPECT_EQ(testo(w.get(), "text5"), "15/04/2004");
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
    // The failed attempt used up no number, which is why the retry below still gets key 00000001.
    EXPECT_EQ(progressivo("scaclird"), 0);
    // Released: the same fields are stored at the next click.
    VmxUnlock(altro, "scaclird");
    VmxClose(altro);
    clic(w.get(), "Command1");
    const auto letti = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(letti.size(), 1u);
    EXPECT_EQ(letti[0].chiave, "00000001");
    EXPECT_EQ(testo(w.get(), "text1"), "");
}

TEST_F(Registrazione, CifreDellImporto) {
    // Euro: six integer digits and two decimals; lire: whole numbers of up
    // to eleven digits, what the 14 columns of the lists and the print hold.
    struct Caso {
        qint16 euro;
        int intere, decimali;
    };
    for (const Caso& caso : {Caso{1, 6, 2}, Caso{0, 11, 0}}) {
        // Has to come before the two windows are built, since the limits checked are those of
        // freshly made fields. TearDown sets `euro` back to 1.
        euro = caso.euro;
        REGSCA r;
        VARSCA v;
        for (QWidget* f : {static_cast<QWidget*>(&r), static_cast<QWidget*>(&v)}) {
            // The amount is "text4" in the entry window but "text2" in the change window.
            auto* campo = f->findChild<controlli::CampoNumerico*>(f == &r ? "text4" : "text2");
            ASSERT_NE(campo, nullptr);
            EXPECT_EQ(campo->cifreintere(), caso.intere) << caso.euro;
            EXPECT_EQ(campo->cifredecimali(), caso.decimali) << caso.euro;
        }
    }
}

// The letter is refused with a beep and takes up no position: 1, a, 2 leave 12 as the day. The
// month stays open and the year 2003 comes from the mask put in on entry.
TEST_F(Registrazione, ScadenzaSoloCifre) {
    auto* t = c<controlli::CampoTesto>(w.get(), "text5");
    entra(t);
    QTest::keyClicks(t, "1a2");
    EXPECT_EQ(risposte.beeps, 1);
    EXPECT_EQ(t->testo(), "12/__/2003");
}

// F5 in the name field opens the window registered as "ricerca3". The two sides talk through
// globals: the typed "Bia" arrives in chiavericerca, and the name put in sceltaricerca ends up in
// the field once the dialog is accepted.
TEST_F(Registrazione, RicercaConF5) {
    registrafinestra("ricerca3", [] {
        auto* d = new QDialog;
        // The timer fires only when the dialog's event loop runs, so the checks and the accept
        // happen while it is open. Without it the key press would wait for a user.
        QTimer::singleShot(0, d, [d] {
            EXPECT_EQ(chiavericerca, "Bia");
            sceltaricerca = "Bianchi Srl";
            d->accept();
        });
        return d;
    });
    clic(w.get(), "Option2");
    testo(w.get(), "text1", "Bia");
    QTest::keyClick(c(w.get(), "text1"), Qt::Key_F5);
    EXPECT_EQ(testo(w.get(), "text1"), "Bianchi Srl");
    // Clears the registration, so that later tests do not get this scripted dialog.
    azzeraregistro();
}

namespace {

class Elenchi : public ScadenzeProva {
public:
    void SetUp() override {
        ScadenzeProva::SetUp();
        // Keys 00000001 to 00000003, in order of due date. The first two are open, one "rd" and
        // one "rb"; the third was paid on 20/05/2003 and tells the lists of open deadlines from
        // the one that shows them all.
        scrivitutte<recscadenzacliente>("sd", 1,
                                        {scadenza("00001", "00051", 1234.5, "20030601", "rd"),
                                         scadenza("00002", "00051", 200, "20030610", "rb"),
                                         scadenza("00003", "00051", 300, "20030620", "rd", "20030520")});
    }
    // The date field entered, typed and left.
    static void dalla(QWidget* w, const QString& data) {
        QWidget* t = c(w, "text1");
        // Entering puts the mask with the year back, even over a date left there by an earlier
        // call.
        entra(t);
        EXPECT_EQ(testo(w, "text1"), "__/__/2003");
        // With empty `data` the mask is left untouched, and the window puts in today's date when
        // the field is left.
        if (!data.isEmpty()) testo(w, "text1", data);
        // Leaving the field is what checks the date and fills the list.
        esci(t);
    }
    static QStringList righe(QWidget* w) {
        QStringList l;
        auto* lista = c<QListWidget>(w, "List1");
        for (int i = 0; i < lista->count(); ++i) l << lista->item(i)->text();
        return l;
    }
    // setCurrentRow does not emit itemClicked, so the signal is sent by hand: the window gets both
    // the current line and the click, as from a mouse.
    static void scegli(QWidget* w, int riga) {
        auto* lista = c<QListWidget>(w, "List1");
        lista->setCurrentRow(riga);
        emit lista->itemClicked(lista->item(riga));
    }
};

}  // namespace

// The view shows open deadlines of one type at a time: "rd" first, "rb" after Option2. Changing
// the type empties the list until the date is left again, and going to suppliers with Option3 also
// blanks the date, year included.
TEST_F(Elenchi, VisualizzazioneDaOggi) {
    VISSCA w;
    EXPECT_EQ(c<QLabel>(&w, "Label2")->text(),
              " N. e data fatt.   Cliente                             Importo  Scadenza ");
    dalla(&w, "");
    EXPECT_EQ(testo(&w, "text1"), "14/05/2003");
    // The stored number 00001 is shown as 1. The paid deadline of 20/06 is also an "rd" after
    // today, yet it is not listed.
    EXPECT_EQ(righe(&w), QStringList{"1      20/03/2003 Rossi Mario                         1.234,50 01/06/2003"});
    clic(&w, "Option2");
    EXPECT_TRUE(righe(&w).isEmpty());
    dalla(&w, "01/01/1985");
    EXPECT_EQ(righe(&w), QStringList{"2      20/03/2003 Rossi Mario                           200,00 10/06/2003"});
    clic(&w, "Option3");
    EXPECT_EQ(c<QLabel>(&w, "Label2")->text(),
              " N. e data fatt.   Fornitore                           Importo  Scadenza ");
    EXPECT_EQ(testo(&w, "text1"), "__/__/____");
}

// A day that does not exist brings up the box, but the list is filled all the same. When such a
// date is left a second time, the box comes again and the focus is on the date field.
TEST_F(Elenchi, DataNonValidaRiempieComunque) {
    VISSCA w;
    risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
    dalla(&w, "30/02/2003");
    risposte.verifica();
    EXPECT_EQ(righe(&w).size(), 1);
    testo(&w, "text1", "31/02/2003");
    risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
    esci(c(&w, "text1"));
    risposte.verifica();
    EXPECT_EQ(w.focusWidget(), c(&w, "text1"));
}

// The change window lists both types, paid ones included, so all three deadlines appear from
// 01/06/2003. The test follows them as a new due date alters their order, then checks that wrong
// values are refused.
TEST_F(Elenchi, VariazioneEdEliminazione) {
    VARSCA w;
    clic(&w, "Command1");  // no line: a beep alone
    clic(&w, "Command2");
    EXPECT_EQ(risposte.beeps, 2);
    dalla(&w, "01/06/2003");
    ASSERT_EQ(righe(&w).size(), 3);
    // The amount takes columns 48 to 61 and the due date 63 to 72, so from 73 on come the payment
    // date and, in the last eight columns, the record's key.
    EXPECT_EQ(righe(&w)[2].mid(73), " 20/05/2003         00000003");
    scegli(&w, 0);
    // The amount as the line shows it.
    EXPECT_EQ(testo(&w, "text2"), "1.234,50");
    EXPECT_EQ(righe(&w)[0].mid(48, 14), "      1.234,50");
    EXPECT_EQ(testo(&w, "text3"), "01/06/2003");
    // Only the due date changed: the amount stays as it was.
    testo(&w, "text3", "05/07/2003");
    clic(&w, "Command1");
    auto letti = tutti<recscadenzacliente>("sd");
    EXPECT_EQ(letti[0].record.importo, 1234.5);
    EXPECT_EQ(letti[0].record.datascadenza, "20030705");
    // The due date is part of this key, so it must move along with datascadenza.
    EXPECT_EQ(letti[0].record.chiaveconto, "0005120030705");
    EXPECT_EQ(righe(&w).last().right(8), "00000001");
    // A paid one keeps its payment date; a negative amount is taken.
    scegli(&w, 1);
    testo(&w, "text2", "-50");
    clic(&w, "Command1");
    letti = tutti<recscadenzacliente>("sd");
    // Records are read back by key, not by line, so record 3 is at index 2.
    EXPECT_EQ(letti[2].record.importo, -50);
    EXPECT_EQ(letti[2].record.datapagamento, "20030520");

    struct Caso {
        const char* campo;
        const char* valore;
        const char* messaggio;
    };
    for (const Caso& caso : {Caso{"text2", "0", "Non è stato inserito l'importo"},
                             Caso{"text3", "__/__/2003", "Non è stata inserita la data"},
                             Caso{"text3", "31/02/2003", "La data inserita non è valida"}}) {
        scegli(&w, 0);
        testo(&w, caso.campo, caso.valore);
        risposte.atteso(ui::esclamazione, "Errore", QString::fromUtf8(caso.messaggio));
        clic(&w, "Command1");
        risposte.verifica();
        EXPECT_EQ(w.focusWidget(), c(&w, caso.campo));
    }
    // Record 2 still has its first due date, so none of the refused changes was written.
    EXPECT_EQ(tutti<recscadenzacliente>("sd")[1].record.datascadenza, "20030610");
}

// In lire the amount is shown with dots and read back from that text on saving. Changing only the
// due date must leave 1.234.567 stored as 1234567, with no dot taken for a decimal point.
TEST_F(Elenchi, ImportoInLireRiletto) {
    // Set before VARSCA is built, so the window works in lire from the start.
    euro = 0;
    scrivitutte<recscadenzacliente>("sd", 4, {scadenza("00004", "00051", 1234567, "20030701", "rb")});
    VARSCA w;
    dalla(&w, "01/07/2003");
    // The three deadlines of the fixture fall due in June, so only the new one is listed.
    ASSERT_EQ(righe(&w).size(), 1);
    EXPECT_EQ(righe(&w)[0].mid(48, 14), "     1.234.567");
    scegli(&w, 0);
    EXPECT_EQ(testo(&w, "text2"), "1.234.567");
    testo(&w, "text3", "02/07/2003");
    clic(&w, "Command1");
    const recscadenzacliente r = tutti<recscadenzacliente>("sd")[3].record;
    EXPECT_EQ(r.importo, 1234567);
    EXPECT_EQ(r.datascadenza, "20030702");
}

// Removes the three deadlines in turn: record 1 through the window, record 2 through a separate
// handle while its line is still shown, and record 3 through the window again.
TEST_F(Elenchi, EliminazioneERecordSparito) {
    VARSCA w;
    dalla(&w, "01/06/2003");
    scegli(&w, 0);
    clic(&w, "Command2");
    EXPECT_EQ(righe(&w).size(), 2);
    EXPECT_EQ(testo(&w, "text2"), "");
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 2u);
    // Deleted on another workstation after the list was filled.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "00000002"), 0);
    VmxClose(h);
    // Its line deleted here too: told so, and the list read again without it.
    const QStringList prima = righe(&w);
    // This line still stands for record 2, already gone from the archive.
    scegli(&w, 0);
    risposte.atteso(ui::esclamazione, "Errore",
                    "La scadenza è stata eliminata da un'altra postazione: l'elenco viene letto di nuovo");
    clic(&w, "Command2");
    risposte.verifica();
    EXPECT_EQ(righe(&w), prima.mid(1));
    // Only record 3 is left: the failed deletion did not fall on the next record instead.
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 1u);
    // After a deletion no other line is selected: a second click only beeps.
    scegli(&w, 0);
    clic(&w, "Command2");
    EXPECT_EQ(righe(&w).size(), 0);
    const int beep = risposte.beeps;
    clic(&w, "Command2");
    EXPECT_EQ(risposte.beeps, beep + 1);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

// The payment window lists open deadlines of both types, so two of the three appear. One is paid,
// an impossible payment date is refused for the other, and at last that one disappears from the
// archive before it can be paid.
TEST_F(Elenchi, Pagamento) {
    REGPF w;
    EXPECT_EQ(testo(&w, "text2"), "14/05/2003");
    clic(&w, "Command1");
    EXPECT_EQ(risposte.beeps, 1);
    dalla(&w, "01/06/2003");
    ASSERT_EQ(righe(&w).size(), 2);
    // Each line is 90 characters long here, shorter than in the change window, where the key ends
    // at column 101.
    EXPECT_EQ(righe(&w)[0].size(), 90);
    testo(&w, "text2", "03/06/2003");
    scegli(&w, 0);
    clic(&w, "Command1");
    EXPECT_EQ(righe(&w).size(), 1);
    // The payment date stays after a payment, so several deadlines can be paid with the same date.
    EXPECT_EQ(testo(&w, "text2"), "03/06/2003");
    EXPECT_EQ(tutti<recscadenzacliente>("sd")[0].record.datapagamento, "20030603");
    // Pressed again: no line is selected any more, so only a beep.
    clic(&w, "Command1");
    EXPECT_EQ(risposte.beeps, 2);
    EXPECT_EQ(tutti<recscadenzacliente>("sd")[1].record.datapagamento, "");
    // Gone from the open lists.
    dalla(&w, "01/06/2003");
    EXPECT_EQ(righe(&w).size(), 1);
    scegli(&w, 0);
    testo(&w, "text2", "30/02/2003");
    risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
    clic(&w, "Command1");
    risposte.verifica();
    // A refused date leaves the deadline open and its line in the list.
    EXPECT_EQ(righe(&w).size(), 1);
    // Deleted elsewhere: told so, nothing written, the line leaves the list.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "00000002"), 0);
    VmxClose(h);
    // Read after the deletion, so it holds exactly what must still be there once the click has
    // been refused.
    const auto rimaste = tutti<recscadenzacliente>("sd");
    scegli(&w, 0);
    testo(&w, "text2", "03/06/2003");
    risposte.atteso(ui::esclamazione, "Errore",
                    "La scadenza è stata eliminata da un'altra postazione: l'elenco viene letto di nuovo");
    clic(&w, "Command1");
    risposte.verifica();
    EXPECT_EQ(righe(&w).size(), 0);
    const auto dopo = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(dopo.size(), rimaste.size());
    // Comparing the encoded records shows a change in any stored field, not just in the payment
    // date.
    for (size_t i = 0; i < dopo.size(); ++i) EXPECT_EQ(codifica(dopo[i].record).dati, codifica(rimaste[i].record).dati);
}

// Closing the window is no leave of its fields: a date being typed is not
// checked, no box stands over a window that is going away.
TEST_F(ScadenzeProva, ChiusuraSenzaControlloDelCampo) {
    QMdiArea area;
    auto* regsca = new REGSCA;
    QMdiSubWindow* cornice = area.addSubWindow(regsca);
    area.show();
    area.activateWindow();
    // A field only has the focus while its window is active, so the hasFocus checks below depend
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    cornice->show();
    auto* data = c<controlli::CampoTesto>(regsca, "text3");
    data->setFocus();
    ASSERT_TRUE(data->hasFocus());
    // A date that would bring up the box if the field were left in the usual way; closing must not
    // trigger that check.
    data->impostatesto("31/02/2003");
    cornice->close();
    EXPECT_TRUE(risposte.ricevuti.empty());
    EXPECT_EQ(risposte.beeps, 0);

    // Escape closes the window itself, inside its frame.
    auto* stscad = new STSCAD;
    cornice = area.addSubWindow(stscad);
    cornice->show();
    auto* dalla = c<controlli::CampoTesto>(stscad, "text1");
    dalla->setFocus();
    ASSERT_TRUE(dalla->hasFocus());
    dalla->impostatesto("31/02/2003");
    QTest::keyClick(dalla, Qt::Key_Escape);
    // The window itself must be hidden, not just its frame told to close, and again without a box
    // for the impossible date.
    EXPECT_FALSE(stscad->isVisible());
    EXPECT_TRUE(risposte.ricevuti.empty());
}

namespace {

// The lists with suppliers' deadlines too, "civa" there for a second
// workstation to open.
class Postazioni : public Elenchi {
public:
    void SetUp() override {
        Elenchi::SetUp();
        // One open supplier deadline, also under key 00000001, so the tests can use the same key
        // for both archives.
        scrivitutte<recscadenzafornitore>(
            "sf", 1, {scadenza<recscadenzafornitore>("00007", "00052", 500, "20030601", "rb")});
        creaciva();
    }
    // The customers' or the suppliers' list from 01/06/2003, its first line
    // chosen and 10/06/2003 typed as the payment date; `prima` the lines shown.
    static void primapagata(REGPF& w, bool fornitori, QStringList& prima) {
        // Suppliers are selected before the date is entered, so that leaving the date fills the
        // right list.
        if (fornitori) clic(&w, "Option3");
        dalla(&w, "01/06/2003");
        prima = righe(&w);
        // Customers have two open deadlines, the third being paid already; suppliers have one.
        ASSERT_EQ(prima.size(), fornitori ? 1 : 2);
        scegli(&w, 0);
        testo(&w, "text2", "10/06/2003");
    }
};
using PagamentiConcorrenti = Figli<Postazioni>;

}  // namespace

// The list shows a deadline open; another workstation pays it on 01/06; this
// one then registers 10/06 on the same line: refused, the first payment
// stands, and the list is read again without it.
TEST_F(PagamentiConcorrenti, ScadenzaPagataNelFrattempoNonSiPagaDiNuovo) {
    for (const bool fornitori : {false, true}) {
        SCOPED_TRACE(fornitori);
        REGPF w;
        QStringList prima;
        // An ASSERT inside the helper only returns from the helper; this wrapper stops the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(primapagata(w, fornitori, prima));
        // The payment runs in a child process, which reports back only through its exit status: 0
        // if the deadline was paid there, 1 otherwise. The list in `w` is not refreshed meanwhile.
        const int stato = figlio(0, [&] {
            return pagascadenza(fornitori, "00000001", "20030601") == EsitoPagamento::pagata ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);
        risposte.atteso(ui::esclamazione, "Errore", "La scadenza è già stata pagata il 01/06/2003");
        clic(&w, "Command1");
        risposte.verifica();
        const QString pagata = fornitori ? tutti<recscadenzafornitore>("sf")[0].record.datapagamento
                                         : tutti<recscadenzacliente>("sd")[0].record.datapagamento;
        // Still 01/06, the other workstation's date, not the 10/06 typed here.
        EXPECT_EQ(pagata, "20030601");
        EXPECT_EQ(righe(&w), prima.mid(1));
        // Nothing selected in the list read again: a click only beeps.
        const int beep = risposte.beeps;
        clic(&w, "Command1");
        EXPECT_EQ(risposte.beeps, beep + 1);
    }
}

// The list shows a deadline open; another workstation deletes it; this one
// then registers its payment: told so, nothing written, and the list read
// again without it.
TEST_F(PagamentiConcorrenti, ScadenzaEliminataNelFrattempoLasciaLElenco) {
    for (const bool fornitori : {false, true}) {
        SCOPED_TRACE(fornitori);
        REGPF w;
        QStringList prima;
        ASSERT_NO_FATAL_FAILURE(primapagata(w, fornitori, prima));
        QStringList archivio;
        // `archivio` receives the deadlines as they stand after the other workstation's deletion
        // and before the click, so the comparison below shows whether the refused payment wrote
        // anything.
        ASSERT_NO_FATAL_FAILURE(eliminataaltrove(*this, fornitori, "00000001", archivio));
        risposte.atteso(ui::esclamazione, "Errore",
                        "La scadenza è stata eliminata da un'altra postazione: l'elenco viene letto di nuovo");
        clic(&w, "Command1");
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, 1);
        EXPECT_EQ(scadenzearchivio(fornitori), archivio);
        EXPECT_EQ(righe(&w), prima.mid(1));
        // Back to zero, so the check for exactly one beep also holds in the suppliers' round.
        risposte.beeps = 0;
    }
}
