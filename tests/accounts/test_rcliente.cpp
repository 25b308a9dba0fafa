// Customer registration, driven as a user would.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest/QTest>

#include "accounts/anagrafica.h"
#include "accounts/rcliente.h"
#include "accounts/regforn.h"
#include "pianoprova.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/spin.h"
#include "support/risponditore.h"

namespace {

// Fills the customer registration window by typing, clicking and leaving fields, then compares the
// stored record, the counter and what is left on screen. A box has to be announced with r.atteso()
// before the action that raises it, and r.verifica() then checks that it came. Cases start from
// the fixture's six accounts, a counter at 55 and two payment conditions. A successful save
// empties the window for the next customer, while a refused one must change neither archive nor
// fields.
class ClientiProva : public ContiProva {
public:
    void SetUp() override {
        ContiProva::SetUp();
        // Written before any window is built, because the window already lists the conditions when
        // it opens.
        condizioniprova();
    }
};

}  // namespace

TEST_F(ClientiProva, RegistraCampoPerCampo) {
    // A code the counter is behind: the save takes the next one.
    voce("00056", "Altro", "c");
    RisponditoreScriptato r;
    RCLIENTE w;
    AnagraficaNote* a = w.SSTab1;
    EXPECT_EQ(w.windowTitle(), "Registrazione cliente");
    ASSERT_EQ(a->List1->count(), 2);
    EXPECT_EQ(a->List1->item(0)->text(), "Bonifico 30 gg");
    // The preselected condition is not the first row, so choosing row 0 later is a real change.
    EXPECT_EQ(a->List1->currentItem()->text(), "Rimessa diretta a vista");
    EXPECT_EQ(a->Combo1->count(), 51);
    EXPECT_EQ(a->Combo1->currentText(), "0");

    digita(a->text1, "Bianchi spa");
    digita(a->text2, "divisione ricambi");
    digita(a->text3, "Via Po 3");
    digita(a->text5, "Torino");
    // Typed in small letters but expected as "TO" in the record; the fiscal code below is raised
    // to capitals in the same way.
    digita(a->text6, "to");
    esci(a->text6);
    // Only digits get in: the "a" and the carriage return are each refused with a beep, which
    // leaves "1012".
    digita(a->text4, "10a1\r2");
    EXPECT_EQ(r.beeps, 2);
    digita(a->TEXT7, "01234567890");
    digita(a->text9, "bnclgu80a01l219x");
    esci(a->text9);
    digita(a->text13, "011 123456");
    digita(a->text14, "011 654321");
    // Sign and leading zero are accepted while typing, and the record holds plain numbers: -5 and
    // 10.
    digita(a->sconto1, "-05");
    digita(a->sconto2, "+10");
    // Aimed at the box near the left edge, since a check box ignores clicks beyond its indicator
    // and label.
    QTest::mouseClick(a->Check1, Qt::LeftButton, {}, QPoint(6, a->Check1->height() / 2));
    a->Combo1->setCurrentIndex(12);
    a->List1->setCurrentRow(0);
    a->RichTextBox1->setPlainText("Consegna al mattino");
    // Taken before the save, which empties the notes field.
    const QString note = a->RichTextBox1->testortf();
    // The spin chooses which delivery address the fields below show. Moving away keeps what was
    // typed under the old number, so 3 comes back intact after a visit to 30.
    w.Spin->impostavalore(3);
    EXPECT_EQ(w.Label30->text(), "3");
    digita(w.text21, "Deposito A");
    digita(w.text23, "Chieri");
    w.Spin->impostavalore(30);
    EXPECT_EQ(w.text21->text(), "");
    digita(w.text21, "Deposito Z");
    digita(w.text22, "Via Ultima 30");
    w.Spin->impostavalore(3);
    EXPECT_EQ(w.text21->text(), "Deposito A");
    w.Spin->impostavalore(30);
    QTest::mouseClick(w.Command1, Qt::LeftButton);

    recconto c;
    c.descrizione = "Bianchi spa";
    c.descrizione2 = "divisione ricambi";
    c.indirizzo = "Via Po 3";
    c.citta = "Torino";
    c.provincia = "TO";
    c.cap = "1012";
    c.partitaiva = "01234567890";
    c.codicefiscale = "BNCLGU80A01L219X";
    c.note = note;
    c.mastro = "00001";
    c.tipo = "c";
    // The counter stands at 55 and 00056 is taken, so the customer gets 00057, both as its code
    // and in the sort key.
    c.ordinamento = "0000100057";
    c.pagamento = "Bonifico 30 gg";
    c.telefono = "011 123456";
    c.fax = "011 654321";
    c.sconto1 = -5;
    c.sconto2 = 10;
    c.automatico = 1;
    c.listino = 12;
    c.destinazionenome[3] = "Deposito A";
    c.destinazionecitta[3] = "Chieri";
    c.destinazionenome[30] = "Deposito Z";
    c.destinazioneindirizzo[30] = "Via Ultima 30";
    // The whole record is compared, so a field not set above must be at its default; a stray value
    // in another delivery address would fail here.
    EXPECT_TRUE(stessorecord(*leggi("00057"), c));
    EXPECT_EQ(progressivo("conto"), 57);
    r.verifica();

    // Ready for the next customer: choices kept, data gone.
    EXPECT_EQ(a->text1->text(), "");
    EXPECT_EQ(a->sconto1->text(), "");
    EXPECT_EQ(a->RichTextBox1->testo(), "");
    EXPECT_EQ(w.Label30->text(), "30");
    EXPECT_EQ(w.text21->text(), "");
    EXPECT_EQ(a->Combo1->currentText(), "12");
    EXPECT_TRUE(a->Check1->isChecked());
    EXPECT_EQ(a->List1->currentItem()->text(), "Bonifico 30 gg");
    w.Spin->impostavalore(3);
    // Every address typed has to go, not just the one on screen: number 3 was hidden during the
    // save.
    EXPECT_EQ(w.text21->text(), "");

    // After a double click on the list nothing is chosen: the default is stored.
    a->List1->itemDoubleClicked(a->List1->item(0));
    EXPECT_EQ(a->List1->selectedItems().size(), 0);
    digita(a->text1, "Verdi");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(leggi("00058")->pagamento, "Rimessa diretta a vista");
}

// The condition chosen was deleted at another workstation after the window
// listed it: the customer is not stored naming it, the box says so and what
// was typed stays. While the condition's lock is held elsewhere (its
// deletion looking at the accounts), the save waits for it.
TEST_F(ClientiProva, UnaCondizioneEliminataAltroveNonERegistrata) {
    RisponditoreScriptato r;
    RCLIENTE w;
    AnagraficaNote* a = w.SSTab1;
    digita(a->text1, "Bianchi spa");
    a->List1->setCurrentRow(0);
    ASSERT_EQ(a->List1->currentItem()->text(), "Bonifico 30 gg");
    // A second handle on the same archive plays the other workstation.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(dirdati + "cpag", 0, 3, h, VmxPassword), 0);
    // Key "2" is the record of "Bonifico 30 gg", the condition chosen in the window.
    ASSERT_EQ(VmxLock(h, "2"), 0);
    // Kept small so that the save soon gives up on the held lock and reports status 3.
    attesablocco = 50;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", rapportoattesa(3, "lettura dati", "codici pag."));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_FALSE(leggi("00056").has_value());
    // Deleted through the handle that holds the lock. Closing it afterwards lets the second save
    // get past the wait and find the condition gone.
    ASSERT_EQ(VmxDelete(h, "2"), 0);
    VmxClose(h);
    r.atteso(ui::esclamazione, "Errore", "La condizione di pagamento Bonifico 30 gg non risulta più registrata");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_FALSE(leggi("00056").has_value());
    // Neither refusal used up a code.
    EXPECT_EQ(progressivo("conto"), 55);
    EXPECT_EQ(a->text1->text(), "Bianchi spa");
}

TEST_F(ClientiProva, RifiutiTengonoIDati) {
    // The three reasons for a refusal: no name, a name already in the chart, and no code left. The
    // last needs a new name, or the duplicate check would answer first.
    const struct { const char* nome; qint32 contatore; const char* titolo; const char* messaggio; } casi[] = {
        {"", 55, "Vesko", "Non è stata inserita la ragione sociale"},
        {"Vendite merci", 55, "Errore", "Già registrato"},
        {"Neri", 99999, "Errore", "Raggiunto il numero massimo di codici del piano dei conti"},
    };
    for (const auto& c : casi) {
        scriviprogressivo("conto", c.contatore);
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, c.titolo, QString::fromUtf8(c.messaggio));
        RCLIENTE w;
        digita(w.SSTab1->text1, QString::fromUtf8(c.nome));
        digita(w.SSTab1->text3, "Via Roma 1");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1) << c.messaggio;
        EXPECT_EQ(quante(), 6);
        // The counter stays as set for the case, at 99999 too.
        EXPECT_EQ(progressivo("conto"), c.contatore);
        EXPECT_EQ(w.SSTab1->text1->text(), QString::fromUtf8(c.nome));
        EXPECT_EQ(w.SSTab1->text3->text(), "Via Roma 1");
    }
}

TEST_F(ClientiProva, NomeGiaRegistratoLasciandoIlCampo) {
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore", "Già registrato");
    RCLIENTE w;
    digita(w.SSTab1->text1, "Rossi");
    esci(w.SSTab1->text1);
    r.verifica();
    // The beginning of a stored name is not a duplicate, so leaving the field announces no box
    // this time.
    digita(w.SSTab1->text1, "Ross");
    esci(w.SSTab1->text1);
}

TEST_F(ClientiProva, InserimentoFallitoTieneIDati) {
    RisponditoreScriptato r;
    RCLIENTE w;
    digita(w.SSTab1->text1, "Neri");
    digita(w.SSTab1->text3, "Via Roma 1");
    // An address other than the first is used, to show that the failed save leaves the chosen
    // number and its fields alone.
    w.Spin->impostavalore(3);
    digita(w.text21, "Deposito");
    // "pc" not open: the look-up finds nothing and the insert fails.
    VmxClose(hpc);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", rapporto(4, "registrazione dati", "piano conti", 1152));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    // The handle is opened again before the records are counted.
    ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
    EXPECT_EQ(quante(), 6);
    EXPECT_EQ(w.SSTab1->text1->text(), "Neri");
    EXPECT_EQ(w.SSTab1->text3->text(), "Via Roma 1");
    EXPECT_EQ(w.text21->text(), "Deposito");
}

// A fiscal code of 16 characters is seen whole in its field, in every window
// of the party tabs (the customer registration shows them all).
TEST_F(ClientiProva, CodiceFiscaleVistoPerIntero) {
    RisponditoreScriptato r;
    RCLIENTE w;
    w.show();
    // Lets the layout settle, so the field has its final width when measured.
    QApplication::processEvents();
    QLineEdit* t = w.SSTab1->text9;
    const QString codice = "MRTMTT80M41L219W";
    t->setText(codice);
    QStyleOptionFrame o;
    o.initFrom(t);
    // initFrom() does not fill in the frame width, and the style needs it to work out the area
    // left for the text.
    o.lineWidth = t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, t);
    const QMargins m = t->textMargins();
    // The line edit keeps two pixels free on each side of its text.
    const int visibile = t->style()->subElementRect(QStyle::SE_LineEditContents, &o, t).width() - 4 - m.left() -
                         m.right();
    // Measured in the field's own font, since the room needed depends on it.
    EXPECT_GE(visibile, t->fontMetrics().horizontalAdvance(codice));
}

// The name field has the focus when "&Registra" is clicked with a name the
// chart holds: one click, one refusal, one box; nothing written.
TEST_F(ClientiProva, GiaRegistratoUnaVoltaPerClic) {
    RisponditoreScriptato r;
    for (QWidget* finestra : std::initializer_list<QWidget*>{new RCLIENTE, new regforn}) {
        // Takes over the window, which is then destroyed at the end of its round.
        std::unique_ptr<QWidget> w(finestra);
        SCOPED_TRACE(w->objectName().toStdString());
        auto* a = w->findChild<AnagraficaNote*>();
        auto* registra = w->findChild<QPushButton*>("Command1");
        w->show();
        w->activateWindow();
        // Keyboard focus is only given in an active window, and the case depends on the name field
        // having it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        a->text1->setFocus();
        // This name belongs to an ordinary account, not to a party: names are unique across the
        // whole chart.
        QTest::keyClicks(a->text1, "Vendite merci");
        ASSERT_TRUE(a->text1->hasFocus());
        // The click both takes the focus from the name field and asks for the save, two moments at
        // which the name can be checked, yet one box is allowed. The second click shows that the
        // refusal left the window in the same state as before.
        for (int clic = 1; clic <= 2; ++clic) {
            r.atteso(ui::esclamazione, "Errore", "Già registrato");
            QTest::mouseClick(registra, Qt::LeftButton);
            r.verifica();
            EXPECT_EQ(r.beeps, clic);
            EXPECT_TRUE(a->text1->hasFocus());
        }
        // Both windows share one responder, so the beeps are counted afresh for the next.
        r.beeps = 0;
        EXPECT_EQ(quante(), 6);
        EXPECT_EQ(progressivo("conto"), 55);
    }
}
