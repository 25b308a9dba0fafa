/*
 * Works the layout editor through its controls, found by object name, and compares what the window
 * shows with what the archive holds. The fixture stores two layouts and then builds the window,
 * which lists them. Message boxes are answered by a scripted responder: a test queues the expected
 * message and its answer, acts, and then checks that the message came and how many beeps were
 * heard. Layouts are read back through a shared global buffer, which a helper copies. The last
 * test adds a second workstation, run as a child process.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <functional>

#include "archivistampa.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/pulsantecomando.h"
#include "platform/controls/spin.h"
#include "printing/moduli.h"
#include "printing/modulipronti.h"
#include "printing/regmod.h"
#include "printing/tracmod.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "archives/ammissibili.h"
#include "stress/figli.h"

namespace {

// The expected messages are compared with these texts, so a change of wording in the window has to
// be made here too.
const QString domandasovrascrivi = "Il modulo risulta già registrato. Vuoi sovrascrivere?";
const QString domandacancella = "Conferma cancellazione del modulo selezionato";

// Holds an open editor over an archive with "FATTURA", which has rows and counts, and "BOLLA", an
// empty record. Tests that store further layouts build the window again, so that its name list
// includes them.
class RegistrazioneModulo : public ArchiviStampa {
protected:
    void SetUp() override {
        // The base class goes first because the layouts below are written to its archives, and the
        // window comes last because it must find them there.
        ArchiviStampa::SetUp();
        recmodulo m;
        m.colonne = 12;
        m.righetesta = 3;
        m.righecentrali = 20;
        m.righecoda = 2;
        m.rigacentrale = "[045]        [057] ";  // longer than its 12 columns
        m.testa.fill(" ");
        m.coda.fill(" ");
        m.testa[1] = "Testa uno";
        m.testa[2] = "Testa due";
        m.testa[3] = "Testa tre";
        // Row 7 lies past the header count of 3. It shows whether a save keeps the rows that the
        // window does not display.
        m.testa[7] = "kept, not printed";
        m.coda[1] = "Coda uno";
        scrivi("modulo", "FATTURA", m);
        scrivi("modulo", "BOLLA", recmodulo{});

        w = std::make_unique<REGMOD>();
        w->show();
        w->activateWindow();
        // Many tests depend on which control has the focus, and focus changes reach a window
        // properly only once it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override {
        // The window goes before the base class takes its archives down.
        w.reset();
        ArchiviStampa::TearDown();
    }

    template <class T>
    T* c(const char* nome) {
        // A control that is not found is reported by its name, and the pointer returned is then
        // null.
        auto* x = w->findChild<T*>(nome);
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }
    void scegli(const QString& nome) {
        auto* combo = c<QComboBox>("Combo1");
        // The name is matched whole, through the list index. Setting the index from code does not
        // send activated, the signal of a choice made by the user, so it is emitted by hand.
        const int i = combo->findText(nome);
        ASSERT_GE(i, 0);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    void nome(const QString& n) {
        auto* combo = c<QComboBox>("Combo1");
        // The old text is removed first, then the name is typed key by key, so that any completion
        // by the combo box would take part as it does for a user.
        combo->setEditText(QString());
        QTest::keyClicks(combo->lineEdit(), n);
    }
    // Types a count and leaves the field, as the user does with Tab.
    void conteggio(const char* campo, const QString& valore) {
        // Moving the focus to RCENTRO at the end is what makes the window check and apply the
        // count. It also leaves RCENTRO as the focused row, which matters to tests that
        // double-click a field next.
        auto* n = c<controlli::CampoNumerico>(campo);
        n->setFocus();
        n->clear();
        QTest::keyClicks(n, valore);
        c<QLineEdit>("RCENTRO")->setFocus();
    }
    void conteggi(const QString& colonne, const QString& testa, const QString& centrali, const QString& coda) {
        conteggio("text2", colonne);
        conteggio("text3", testa);
        conteggio("text4", centrali);
        conteggio("text5", coda);
    }
    void registra() { QTest::mouseClick(c<QPushButton>("Command1"), Qt::LeftButton); }
    // The stored record of layout `n` made unreadable, its name still listed.
    static void danneggia(const QString& n) {
        sqlite3* db = nullptr;
        // Goes to the SQLite file directly, since only the record's bytes are to be spoiled: its
        // key stays, and with it the name in the list. Exactly one changed row is required, so a
        // mistyped name cannot pass unnoticed.
        ASSERT_EQ(sqlite3_open((nomearchivio("modulo") + ".isd").toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = "UPDATE r SET dati = x'00' WHERE pk = '" + n.toUtf8() + "'";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    recmodulo letto(const QString& n) {
        EXPECT_TRUE(leggimodulo(n)) << n.toStdString();
        // Returned by value: the global buffer is overwritten by the next read, while the copy
        // stays as it was.
        return bufmodulor;
    }
    QStringList nomi() {
        QStringList l;
        auto* combo = c<QComboBox>("Combo1");
        for (int i = 0; i < combo->count(); ++i) l << combo->itemText(i);
        return l;
    }

    std::unique_ptr<REGMOD> w;
};

}  // namespace

TEST_F(RegistrazioneModulo, OpensWithTheNamesTheCatalogueAndTheRulers) {
    EXPECT_EQ(w->windowTitle(), "Registrazione modulo");
    EXPECT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA"}));
    EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), "");
    auto* perdescrizione = c<QListWidget>("List1");
    auto* percodice = c<QListWidget>("List2");
    // Both lists hold the same number of fields, one sorted by description and the other by code.
    // One of them is visible at a time, and the button swaps them.
    ASSERT_EQ(perdescrizione->count(), 134);
    ASSERT_EQ(percodice->count(), 134);
    // The description fills 46 characters, then comes the code in brackets, then the width. The
    // double-click tests rely on this when they take the five characters from position 46 as the
    // code.
    EXPECT_EQ(percodice->item(0)->text(), QString("Ragione sociale (propria azienda)").leftJustified(46) + "[001] (40)");
    EXPECT_EQ(perdescrizione->item(0)->text().left(6), "Aliquo");
    EXPECT_TRUE(perdescrizione->isVisible());
    EXPECT_FALSE(percodice->isVisible());
    QTest::mouseClick(c<controlli::PulsanteComando>("CSCmdBtn1"), Qt::LeftButton);
    EXPECT_FALSE(perdescrizione->isVisible());
    EXPECT_TRUE(percodice->isVisible());
    EXPECT_EQ(c<controlli::PulsanteComando>("CSCmdBtn1")->toolTip(), "Ordina per codice o descrizione");

    for (const char* n : {"LAB1", "LAB3", "LAB5"})
        EXPECT_EQ(c<QLineEdit>(n)->text().left(21), "         1         2 ") << n;
    // The units ruler has 15 times ten digits, 150 columns in all; a count of 151 is refused in a
    // later test.
    for (const char* n : {"LAB2", "LAB4", "LAB6"})
        EXPECT_EQ(c<QLineEdit>(n)->text(), QString("1234567890").repeated(15)) << n;
    // Before a column count the rows take text of any length.
    QTest::keyClicks(c<QLineEdit>("RTESTA"), QString(200, 'x'));
    EXPECT_EQ(c<QLineEdit>("RTESTA")->text().size(), 200);
    EXPECT_EQ(w->copiatesta[1], QString(200, 'x'));
}

TEST_F(RegistrazioneModulo, ChoosingALayoutShowsItsCountsAndRows) {
    // The stored body line has 19 characters and the layout 12 columns, so the box shows "[045]"
    // and seven blanks. The second field falls outside.
    scegli("FATTURA");
    EXPECT_EQ(c<QLineEdit>("text2")->text(), "12");
    EXPECT_EQ(c<QLineEdit>("text3")->text(), "3");
    EXPECT_EQ(c<QLineEdit>("text4")->text(), "20");
    EXPECT_EQ(c<QLineEdit>("text5")->text(), "2");
    EXPECT_EQ(c<QLineEdit>("RCENTRO")->text(), "[045]       ");
    EXPECT_EQ(c<QLineEdit>("RTESTA")->text(), "Testa uno");
    EXPECT_EQ(c<QLineEdit>("RCODA")->text(), "Coda uno");
    auto* spin = c<controlli::Spin>("Spin1");
    EXPECT_EQ(spin->massimo(), 3);
    spin->impostavalore(3);
    EXPECT_EQ(c<QLabel>("Label1")->text(), "3");
    EXPECT_EQ(c<QLineEdit>("RTESTA")->text(), "Testa tre");
    // The row box keeps to the column count.
    QTest::keyClicks(c<QLineEdit>("RTESTA"), "abcdef");
    EXPECT_EQ(w->copiatesta[3], "Testa treabc");
    EXPECT_EQ(c<controlli::Spin>("Spin3")->massimo(), 2);
}

TEST_F(RegistrazioneModulo, SavesANewLayoutAndClearsTheWindow) {
    // Nothing is queued: a new name must be saved without a question.
    RisponditoreScriptato risposte;
    nome("OFFERTA");
    conteggi("40", "2", "10", "1");
    QTest::keyClicks(c<QLineEdit>("RTESTA"), "Offerta n.");
    c<controlli::Spin>("Spin1")->impostavalore(2);
    QTest::keyClicks(c<QLineEdit>("RTESTA"), "Riga due");
    registra();
    risposte.verifica();

    const recmodulo m = letto("OFFERTA");
    EXPECT_EQ(m.colonne, 40);
    EXPECT_EQ(m.righetesta, 2);
    EXPECT_EQ(m.righecentrali, 10);
    EXPECT_EQ(m.righecoda, 1);
    // The body box was never touched, and such a line is stored as two blanks.
    EXPECT_EQ(m.rigacentrale, "  ");
    EXPECT_EQ(m.testa[1], "Offerta n.");
    EXPECT_EQ(m.testa[2], " Riga due");  // the new row began as one blank
    EXPECT_EQ(m.testa[3], " ");
    EXPECT_EQ(m.testa[50], " ");
    EXPECT_EQ(m.coda[1], " ");
    EXPECT_EQ(m.riservato8, "");
    EXPECT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA", "OFFERTA"}));

    // The window is empty, and its rows take one character until a count.
    EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), "");
    for (const char* n : {"text2", "text3", "text4", "text5", "RTESTA", "RCENTRO", "RCODA"})
        EXPECT_EQ(c<QLineEdit>(n)->text(), "") << n;
    // With the counts gone the spin is back to a single row, and the row boxes have a limit of one
    // character, as in "xyz" leaving "x".
    EXPECT_EQ(c<controlli::Spin>("Spin1")->massimo(), 1);
    QTest::keyClicks(c<QLineEdit>("RTESTA"), "xyz");
    EXPECT_EQ(c<QLineEdit>("RTESTA")->text(), "x");
}

TEST_F(RegistrazioneModulo, OverwritingAsksFirstAndNoLeavesEverything) {
    scegli("FATTURA");
    conteggio("text4", "30");
    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", domandasovrascrivi, ui::rno);
        registra();
    }
    // After a No both sides keep their own value: 20 in the archive, 30 in the window. This lets
    // the user answer again without retyping.
    EXPECT_EQ(letto("FATTURA").righecentrali, 20);
    EXPECT_EQ(c<QLineEdit>("text4")->text(), "30");
    EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), "FATTURA");
    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", domandasovrascrivi, ui::rsi);
        registra();
    }
    const recmodulo m = letto("FATTURA");
    EXPECT_EQ(m.righecentrali, 30);
    // The body line is saved as the box showed it, cut to 12 columns, while row 7, which the box
    // never showed, comes through unchanged.
    EXPECT_EQ(m.rigacentrale, "[045]       ");
    EXPECT_EQ(m.testa[7], "kept, not printed");
    EXPECT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA"}));
}

TEST_F(RegistrazioneModulo, CountsOfZeroOrAboveTheirBoundAreRefused) {
    struct Caso { const char* colonne; const char* testa; const char* centrali; const char* coda; const char* campo; };
    // Each case has one wrong count and names the field that must get the focus. An empty count is
    // refused like zero. The others go one past the bounds: 150 columns, 50 header rows, 80 body
    // lines and 50 footer rows.
    const Caso casi[] = {
        {"0", "2", "10", "1", "text2"}, {"40", "", "10", "1", "text3"},  {"40", "2", "0", "1", "text4"},
        {"40", "2", "10", "0", "text5"}, {"151", "2", "10", "1", "text2"}, {"40", "2", "81", "1", "text4"},
        {"40", "51", "10", "1", "text3"}, {"40", "2", "10", "51", "text5"},
    };
    for (const Caso& k : casi) {
        RisponditoreScriptato risposte;
        nome("NUOVO");
        // Put in by the program, so that no count is left through the keyboard.
        for (const char* n : {"text2", "text3", "text4", "text5"}) c<QLineEdit>(n)->clear();
        c<QLineEdit>("RCENTRO")->setFocus();
        c<QLineEdit>("text2")->setText(k.colonne);
        c<QLineEdit>("text3")->setText(k.testa);
        c<QLineEdit>("text4")->setText(k.centrali);
        c<QLineEdit>("text5")->setText(k.coda);
        // click() runs the button without moving the focus, so the focus found afterwards is the
        // one the refusal set.
        c<QPushButton>("Command1")->click();
        EXPECT_EQ(risposte.beeps, 1) << k.campo;
        EXPECT_EQ(QApplication::focusWidget(), c<QWidget>(k.campo)) << k.campo;
        EXPECT_FALSE(leggimodulo("NUOVO")) << k.campo;
    }
    for (const char* n : {"text2", "text3", "text4", "text5"}) c<QLineEdit>(n)->clear();
    c<QLineEdit>("RCENTRO")->setFocus();
    RisponditoreScriptato risposte;
    // Name and counts are all empty here, and the focus goes to the name: it is checked before the
    // counts.
    nome("");
    c<QPushButton>("Command1")->click();
    EXPECT_EQ(risposte.beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), c<QComboBox>("Combo1"));
}

TEST_F(RegistrazioneModulo, LeavingACountAboveItsBoundKeepsTheFocus) {
    RisponditoreScriptato risposte;
    auto* testa = c<controlli::CampoNumerico>("text3");
    testa->setFocus();
    QTest::keyClicks(testa, "51");
    c<QLineEdit>("RCENTRO")->setFocus();
    // The check on leaving a field puts the focus back into it, so the user cannot go on with 51
    // header rows. With 50, the bound itself, the focus moves and the spin takes the new limit.
    EXPECT_EQ(risposte.beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), testa);
    testa->clear();
    QTest::keyClicks(testa, "50");
    c<QLineEdit>("RCENTRO")->setFocus();
    EXPECT_EQ(c<controlli::Spin>("Spin1")->massimo(), 50);
}

TEST_F(RegistrazioneModulo, LongNamesAreStoredAndListedUnderFortyCharacters) {
    // 45 characters, of which the first 40 make the key. Saving, overwriting and deleting must all
    // cut the typed name alike, or the second save would make a new layout and the delete would
    // miss it.
    const QString lungo = QString(40, 'M') + "ABCDE";
    {
        RisponditoreScriptato risposte;
        nome(lungo);
        conteggi("40", "1", "1", "1");
        registra();
    }
    EXPECT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA", QString(40, 'M')}));
    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", domandasovrascrivi, ui::rsi);
        nome(lungo);
        conteggi("50", "1", "1", "1");
        registra();
    }
    EXPECT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA", QString(40, 'M')}));
    EXPECT_EQ(letto(QString(40, 'M')).colonne, 50);
    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", domandacancella, ui::rsi);
        nome(lungo);
        QTest::mouseClick(c<QPushButton>("Command4"), Qt::LeftButton);
    }
    EXPECT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA"}));
    EXPECT_EQ(elencomoduli(), (QStringList{"BOLLA", "FATTURA"}));
}

TEST_F(RegistrazioneModulo, DeletingAsksThenClearsAndListsAgain) {
    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", domandacancella, ui::rno);
        scegli("BOLLA");
        QTest::mouseClick(c<QPushButton>("Command4"), Qt::LeftButton);
    }
    // A No leaves the archive and the chosen name alone, so the next click on the same button asks
    // about "BOLLA" again.
    EXPECT_EQ(elencomoduli(), (QStringList{"BOLLA", "FATTURA"}));
    EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), "BOLLA");
    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", domandacancella, ui::rsi);
        QTest::mouseClick(c<QPushButton>("Command4"), Qt::LeftButton);
    }
    EXPECT_EQ(elencomoduli(), QStringList{"FATTURA"});
    EXPECT_EQ(nomi(), QStringList{"FATTURA"});
    EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), "");
    EXPECT_EQ(c<QLineEdit>("text2")->text(), "");
    // A name that is not there: the question, then the window as after a delete.
    {
        // The question comes before the name is looked up, so it appears for a missing name as
        // well. The Yes then clears the window without any other message.
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", domandacancella, ui::rsi);
        nome("NESSUNO");
        QTest::mouseClick(c<QPushButton>("Command4"), Qt::LeftButton);
    }
    EXPECT_EQ(nomi(), QStringList{"FATTURA"});
    EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), "");
}

TEST_F(RegistrazioneModulo, ADoubleClickAppendsTheFieldToTheRowThatLastHadTheFocus) {
    auto* lista = c<QListWidget>("List1");
    // Finds the line by its code, 6 becoming "[006]", and emits the list's signal instead of
    // moving a mouse. The position of the line does not matter, nor whether it is scrolled into
    // view.
    const auto doppioclic = [&](int codice) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().mid(46, 5) == QString("[%1]").arg(codice, 3, 10, QChar('0')))
                emit lista->itemDoubleClicked(lista->item(i));
    };
    auto* testa = c<QLineEdit>("RTESTA");
    testa->setFocus();
    QTest::keyClicks(testa, "0123456789");
    doppioclic(6);  // no row has lost the focus yet
    EXPECT_EQ(testa->text(), "0123456789");

    // The caret is put in the middle to show that a field goes to the end of the row, not to the
    // caret.
    testa->setCursorPosition(3);
    lista->setFocus();
    doppioclic(6);
    EXPECT_EQ(testa->text(), "0123456789[006]");
    doppioclic(7);
    // Field 6 is 5 wide, as wide as its code, and gets no blanks. Field 7 is 10 wide, so its code
    // is followed by five.
    EXPECT_EQ(testa->text(), "0123456789[006][007]     ");
    EXPECT_EQ(w->copiatesta[1], testa->text());
    EXPECT_EQ(w->casellacodice, 1);

    // With a column count a field goes in only whole: its width of 40 does
    // not fit a row of 28 columns.
    RisponditoreScriptato risposte;
    // Setting the count leaves the focus in RCENTRO. When the list takes it, RCENTRO becomes the
    // row to receive fields: casellacodice goes from 1 to 2.
    conteggio("text2", "28");
    lista->setFocus();
    EXPECT_EQ(w->casellacodice, 2);
    doppioclic(11);
    EXPECT_EQ(c<QLineEdit>("RCENTRO")->text(), "");
    EXPECT_EQ(risposte.beeps, 1);
    doppioclic(7);
    EXPECT_EQ(c<QLineEdit>("RCENTRO")->text(), "[007]     ");
    EXPECT_EQ(risposte.beeps, 1);
}

// A field that the room left in its row cannot hold is refused with a beep,
// the row as it was: cut there, its code would print as stray digits ("[00"
// printed "00") and its value would lose some of its own.
TEST_F(RegistrazioneModulo, AFieldThatDoesNotFitItsRowIsRefusedWithABeep) {
    auto* lista = c<QListWidget>("List1");
    const auto doppioclic = [&](int codice) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().mid(46, 5) == QString("[%1]").arg(codice, 3, 10, QChar('0')))
                emit lista->itemDoubleClicked(lista->item(i));
    };
    const struct {
        int libere;       // columns left in the row
        int codice;       // the field double-clicked, and its width
        int larghezza;
    } casi[] = {{1, 6, 5}, {2, 6, 5}, {3, 6, 5}, {4, 6, 5}, {5, 6, 5}, {9, 7, 10}, {10, 7, 10}, {0, 6, 5}};
    for (const char* riga : {"RTESTA", "RCENTRO", "RCODA"}) {
        for (const auto& k : casi) {
            SCOPED_TRACE(std::string(riga) + " " + std::to_string(k.libere) + " " + std::to_string(k.codice));
            // Made anew in each round, so that the beeps are counted for one double-click alone.
            RisponditoreScriptato risposte;
            conteggio("text2", "20");
            auto* casella = c<QLineEdit>(riga);
            casella->setFocus();
            casella->clear();
            // The row holds 20 columns, so 20 less the free ones are filled with text: 17
            // characters leave 3.
            const QString prima = QString(20 - k.libere, 'x');
            QTest::keyClicks(casella, prima);
            lista->setFocus();
            doppioclic(k.codice);
            const bool entra = k.libere >= k.larghezza;
            const QString campo = QString("[%1]").arg(k.codice, 3, 10, QChar('0')).leftJustified(k.larghezza);
            EXPECT_EQ(casella->text(), entra ? prima + campo : prima);
            EXPECT_EQ(risposte.beeps, entra ? 0 : 1);
        }
    }
    // What the rows keep is what is stored: no code cut.
    RisponditoreScriptato risposte;
    conteggi("20", "1", "1", "1");
    nome("CAMPI");
    registra();
    const recmodulo m = letto("CAMPI");
    for (const QString& r : {m.testa[1], m.rigacentrale, m.coda[1]}) {
        // Matches a row ending in "[", "[0" or "[00", which is what a cut inside a code would
        // leave.
        EXPECT_FALSE(r.contains(QRegularExpression("\\[\\d{0,2}$"))) << r.toStdString();
        EXPECT_LE(r.size(), 20);
    }
}

// A row shown again after the column count was lowered is cut at the new
// count, but never inside a field's code: a code the cut would split goes
// whole.
TEST_F(RegistrazioneModulo, ARowCutToFewerColumnsNeverSplitsACode) {
    recmodulo m = letto("FATTURA");
    m.testa[2] = "Seconda  [001]";  // the code from column 10 to 14, past the 12
    m.testa[3] = "Testa [001]  due";  // whole within the 12 columns
    m.coda[2] = "Coda[002]";      // within the columns: shown whole
    scrivi("modulo", "FATTURA", m);
    scegli("FATTURA");
    c<controlli::Spin>("Spin1")->impostavalore(2);
    // A cut at 12 would end inside "[001]", so the row stops before it at 9 characters. The
    // window's copy is shortened with the box, so the two do not differ.
    EXPECT_EQ(c<QLineEdit>("RTESTA")->text(), "Seconda  ");
    EXPECT_EQ(w->copiatesta[2], "Seconda  ");
    c<controlli::Spin>("Spin1")->impostavalore(3);
    EXPECT_EQ(c<QLineEdit>("RTESTA")->text(), "Testa [001] ");
    c<controlli::Spin>("Spin3")->impostavalore(2);
    EXPECT_EQ(c<QLineEdit>("RCODA")->text(), "Coda[002]");
    // In the first row the code takes columns 9 to 13: at 9, 10 or 12 it goes, and at 13 it stays.
    // "[0x1]" is not a code and is cut like plain text. A count of -1 means no limit. In
    // "[001][002]" a cut at 7 falls in the second code and leaves the first.
    const struct { const char* riga; int colonne; const char* tagliata; } casi[] = {
        {"abcdefgh[001]", 9, "abcdefgh"},  {"abcdefgh[001]", 10, "abcdefgh"}, {"abcdefgh[001]", 12, "abcdefgh"},
        {"abcdefgh[001]", 13, "abcdefgh[001]"}, {"abcdefgh[0x1]", 10, "abcdefgh[0"}, {"abc", 2, "ab"},
        {"abc", -1, "abc"}, {"[001][002]", 7, "[001]"}, {"[001][002]", 5, "[001]"},
    };
    for (const auto& k : casi) EXPECT_EQ(tagliariga(k.riga, k.colonne), k.tagliata) << k.riga << " " << k.colonne;
}

// A layout whose record cannot be read is named as damaged when chosen, by
// the mouse or the arrow keys: the window no longer shows the layout chosen
// before under its name, and it cannot be saved over; it can be deleted.
TEST_F(RegistrazioneModulo, ADamagedLayoutIsNamedAndShowsNothingOfAnother) {
    // The record starts as a good copy of "FATTURA" and is spoiled afterwards, then the window is
    // built again so that its list includes the new name.
    scrivi("modulo", "ROTTO", letto("FATTURA"));
    danneggia("ROTTO");
    w = std::make_unique<REGMOD>();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA", "ROTTO"}));
    const QString avviso = "Il modulo \"ROTTO\" è danneggiato e non può essere letto: può solo essere eliminato";
    const auto vuota = [&] {
        for (const char* n : {"text2", "text3", "text4", "text5", "RTESTA", "RCENTRO", "RCODA"})
            EXPECT_EQ(c<QLineEdit>(n)->text(), "") << n;
        EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), "ROTTO");
    };

    for (bool tastiera : {false, true}) {
        SCOPED_TRACE(tastiera);
        // Starting from a full layout gives the boxes something to lose. It also puts the list on
        // the entry just before "ROTTO", so one press of Down reaches it.
        scegli("FATTURA");
        ASSERT_EQ(c<QLineEdit>("RTESTA")->text(), "Testa uno");
        RisponditoreScriptato risposte;
        risposte.atteso(ui::esclamazione, "Vesko", avviso);
        if (tastiera) {
            c<QComboBox>("Combo1")->setFocus();
            QTest::keyClick(c<QComboBox>("Combo1"), Qt::Key_Down);
        } else {
            scegli("ROTTO");
        }
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, 1);
        vuota();
    }

    // Saved over: refused, the record as it was.
    {
        RisponditoreScriptato risposte;
        // The counts are valid, so the save is refused for the damaged record and not for a
        // missing count. What was typed stays in the window.
        conteggi("40", "1", "1", "1");
        risposte.atteso(ui::esclamazione, "Vesko", avviso);
        registra();
        risposte.verifica();
        EXPECT_EQ(cercamodulo("ROTTO"), LetturaModulo::danneggiato);
        EXPECT_EQ(c<QLineEdit>("text2")->text(), "40");
    }
    {
        RisponditoreScriptato risposte;
        risposte.atteso(ui::domanda, "Vesko", domandacancella, ui::rsi);
        QTest::mouseClick(c<QPushButton>("Command4"), Qt::LeftButton);
        risposte.verifica();
        // cercamodulo tells a damaged record from an absent one, so this shows the record is
        // really gone. Deleting does not need to read it.
        EXPECT_EQ(cercamodulo("ROTTO"), LetturaModulo::assente);
        EXPECT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA"}));
    }
}

// A ready layout only opened and saved is still the installation's: the
// installation brings it up to date. Elements the window never shows stay as
// they were; a layout saved by an editor that wrote them empty prints as
// before all the same. A change the user made, in what prints, keeps it.
TEST_F(RegistrazioneModulo, AReadyLayoutOnlyOpenedAndSavedIsBroughtUpToDate) {
    // The layout as the second edition wrote it, which the installation recognises and replaces
    // with the current one.
    const auto precedente = [](const QString& nome) {
        for (const ModuloPronto& m : modulipronti(EdizioneModuli::seconda))
            if (m.nome == nome) return m.modulo;
        ADD_FAILURE() << nome.toStdString();
        return recmodulo{};
    };
    const auto attuale = [](const QString& nome) {
        for (const ModuloPronto& m : modulipronti())
            if (m.nome == nome) return m.modulo;
        return recmodulo{};
    };
    const struct {
        const char* caso;
        std::function<void()> cambia;  // in the window, the layout chosen
        bool aggiornato;
    } casi[] = {
        {"unchanged", [] {}, true},
        {"a row above the header count", [&] {
             // The spin normally stops at the header count, so its limits are widened by hand to
             // reach row 20.
             c<controlli::Spin>("Spin1")->impostalimiti(1, 20);
             c<controlli::Spin>("Spin1")->impostavalore(20);
             QTest::keyClicks(c<QLineEdit>("RTESTA"), "mai stampata");
         }, true},
        {"a header row", [&] { QTest::keyClicks(c<QLineEdit>("RTESTA"), " SRL"); }, false},
        {"the body lines", [&] { conteggio("text4", "30"); }, false},
        {"the body", [&] {
             c<QLineEdit>("RCENTRO")->setFocus();
             QTest::keyClick(c<QLineEdit>("RCENTRO"), Qt::Key_Home);
             QTest::keyClick(c<QLineEdit>("RCENTRO"), Qt::Key_Delete);
         }, false},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.caso);
        scrivi("modulo", "Offerta", precedente("Offerta"));
        w = std::make_unique<REGMOD>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        scegli("Offerta");
        k.cambia();
        {
            RisponditoreScriptato risposte;
            risposte.atteso(ui::domanda, "Vesko", domandasovrascrivi, ui::rsi);
            registra();
        }
        const recmodulo salvato = letto("Offerta");
        if (std::string(k.caso) == "unchanged") {
            // Opening and saving alone must give back the same bytes, including the elements the
            // window has no box for.
            EXPECT_EQ(codifica(salvato).dati, codifica(precedente("Offerta")).dati);
        }
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("modulo"), 0, 3, h, VmxPassword), 0);
        QStringList aggiornati;
        EXPECT_EQ(aggiornamodulipronti(h, aggiornati), 0);
        VmxClose(h);
        // "Offerta" is the only ready name in this archive: the fixture's "FATTURA" differs from
        // the ready "Fattura" in its letters.
        EXPECT_EQ(aggiornati, k.aggiornato ? QStringList{"Offerta"} : QStringList{});
        EXPECT_EQ(codifica(letto("Offerta")).dati, codifica(k.aggiornato ? attuale("Offerta") : salvato).dati);
    }

    // As the editor stored it before it kept element 0 of the rows: "" where
    // the installation writes " ".
    recmodulo vecchio = precedente("Offerta");
    // Rows count from 1, so element 0 never prints, and a difference there must not pass for a
    // change by the user.
    vecchio.testa[0] = vecchio.coda[0] = "";
    scrivi("modulo", "Offerta", vecchio);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("modulo"), 0, 3, h, VmxPassword), 0);
    QStringList aggiornati;
    EXPECT_EQ(aggiornamodulipronti(h, aggiornati), 0);
    VmxClose(h);
    EXPECT_EQ(aggiornati, QStringList{"Offerta"});
    EXPECT_EQ(codifica(letto("Offerta")).dati, codifica(attuale("Offerta")).dati);
}

// Keys typed in a row go in at the caret, in each of the three rows, and the
// caret stays after them. A row at its limit, or above it after the limit was
// lowered, takes no more characters and keeps its caret where it stood.
TEST_F(RegistrazioneModulo, TypingInsertsAtTheCaretInEveryRow) {
    const char* righe[] = {"RTESTA", "RCENTRO", "RCODA"};
    // Puts the caret after the second character, between "AB" and what follows.
    const auto dopolab = [&](QLineEdit* riga) {
        QTest::keyClick(riga, Qt::Key_Home);
        QTest::keyClick(riga, Qt::Key_Right);
        QTest::keyClick(riga, Qt::Key_Right);
    };
    conteggio("text2", "40");
    for (const char* nome : righe) {
        SCOPED_TRACE(nome);
        auto* riga = c<QLineEdit>(nome);
        riga->setFocus();
        QTest::keyClicks(riga, "ABCDEF");
        dopolab(riga);
        QTest::keyClicks(riga, "xy");
        EXPECT_EQ(riga->text(), "ABxyCDEF");
        EXPECT_EQ(riga->cursorPosition(), 4);
    }
    EXPECT_EQ(w->copiatesta[1], "ABxyCDEF");
    EXPECT_EQ(w->copiacoda[1], "ABxyCDEF");

    conteggio("text2", "8");
    for (const char* nome : righe) {
        SCOPED_TRACE(nome);
        auto* riga = c<QLineEdit>(nome);
        riga->setFocus();
        dopolab(riga);
        // The row has exactly 8 characters, so the key is refused. The caret must stay at 2,
        // although nothing was inserted.
        QTest::keyClick(riga, Qt::Key_Z);
        EXPECT_EQ(riga->text(), "ABxyCDEF");
        EXPECT_EQ(riga->cursorPosition(), 2);
    }

    conteggio("text2", "6");
    for (const char* nome : righe) {
        SCOPED_TRACE(nome);
        auto* riga = c<QLineEdit>(nome);
        // Lowering the count to 6 does not shorten a row already in its box; it only stops further
        // typing.
        EXPECT_EQ(riga->text(), "ABxyCDEF");
        riga->setFocus();
        dopolab(riga);
        // Backspace, then a key the limit refuses.
        const std::pair<QString, int> passi[] = {{"AxyCDEF", 1}, {"xyCDEF", 0}};
        for (const auto& [atteso, cursore] : passi) {
            QTest::keyClick(riga, Qt::Key_Backspace);
            QTest::keyClick(riga, Qt::Key_Z);
            EXPECT_EQ(riga->text(), atteso);
            EXPECT_EQ(riga->cursorPosition(), cursore);
        }
    }
    EXPECT_EQ(w->copiatesta[1], "xyCDEF");
    EXPECT_EQ(w->copiacoda[1], "xyCDEF");
}

TEST_F(RegistrazioneModulo, ThePrintWindowsFrameHasNoMinimiseOrMaximiseButton) {
    QMdiArea area;
    // The loop variable hides the fixture's window of the same name. The two new windows pass to
    // the area with their frames and are deleted with it.
    for (QWidget* w : std::initializer_list<QWidget*>{new REGMOD, new TRACMOD}) {
        QMdiSubWindow* cornice = area.addSubWindow(w);
        EXPECT_FALSE(cornice->windowFlags() & Qt::WindowMinimizeButtonHint) << w->objectName().toStdString();
        EXPECT_FALSE(cornice->windowFlags() & Qt::WindowMaximizeButtonHint) << w->objectName().toStdString();
        EXPECT_TRUE(cornice->windowFlags() & Qt::WindowCloseButtonHint);
    }
}

TEST_F(RegistrazioneModulo, TheEditMenuPopsUpOnTheRowsAndCountsOnly) {
    // As the main window loads it: the edit menu is installed before the window shows.
    REGMOD f;
    // The fixture's window is already on screen, so a separate one is used to keep the order of
    // installing first and showing afterwards.
    controlli::installamenumodifica(&f);
    f.show();
    QMenu* pop1 = controlli::menumodifica();
    for (const char* nome : {"RTESTA", "RCENTRO", "RCODA", "text2", "text3", "text4", "text5", "LAB1", "LAB2"}) {
        auto* campo = f.findChild<QLineEdit*>(nome);
        ASSERT_NE(campo, nullptr) << nome;
        QTest::mouseClick(campo, Qt::RightButton, {}, QPoint(5, 5));
        // What is expected follows from the field itself: the menu opens where text can be changed
        // and not on a read-only field. It is hidden after each field, so that one result cannot
        // pass for the next.
        EXPECT_EQ(pop1->isVisible(), !campo->isReadOnly()) << nome;
        pop1->hide();
    }
    QTest::mouseClick(f.Combo1->lineEdit(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(pop1->isVisible());
}

// Escape in the open name list closes the list only: the layout being
// edited stays. Escape anywhere else closes the window.
TEST_F(RegistrazioneModulo, EscNellElencoDeiNomiChiudeSoloLElenco) {
    scegli("FATTURA");
    QTest::keyClicks(c<QLineEdit>("RTESTA"), "x");
    auto* combo = c<QComboBox>("Combo1");
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    // The key goes to the list itself, as it does when the popup has the keyboard. The unsaved "x"
    // in row 1 shows that the edit survived.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->copiatesta[1], "Testa unox");
    QTest::keyClick(c<QLineEdit>("RTESTA"), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

namespace {

// Every layout as stored, key and bytes.
std::vector<QByteArray> modulisalvati() {
    std::vector<QByteArray> v;
    for (const auto& l : tutti<recmodulo>(nomearchivio("modulo")))
        v.push_back(l.chiave.toUtf8() + '|' + codifica(l.record).dati);
    return v;
}

}  // namespace

// The beginning of a listed name, or a listed name in other letters, stays
// what was typed: "&Elimina" deletes no layout the user did not name.
TEST_F(RegistrazioneModulo, UnNomeInParteNonCompletatoNonCancellaNulla) {
    for (const char* digitato : {"FATT", "B", "fattura", "bolla"}) {
        SCOPED_TRACE(digitato);
        const auto prima = modulisalvati();
        nome(digitato);
        // Typing "FATT" must not be completed to "FATTURA", nor "fattura" be turned into the
        // listed name.
        EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), digitato);
        {
            RisponditoreScriptato risposte;
            // The answer is Yes on purpose: even a confirmed delete must find no layout under a
            // name that is not exactly there.
            risposte.atteso(ui::domanda, "Vesko", domandacancella, ui::rsi);
            QTest::mouseClick(c<QPushButton>("Command4"), Qt::LeftButton);
            risposte.verifica();
        }
        EXPECT_EQ(modulisalvati(), prima);
        EXPECT_EQ(nomi(), (QStringList{"BOLLA", "FATTURA"}));
    }
}

// A new name that begins a listed one, or is one in other letters, is saved
// as a new layout without a question; only the exact name asks first.
TEST_F(RegistrazioneModulo, SoloIlNomeEsattoChiedeDiSovrascrivere) {
    const recmodulo fattura = letto("FATTURA");
    const recmodulo bolla = letto("BOLLA");
    for (const char* digitato : {"FATT", "fattura", "bolla"}) {
        SCOPED_TRACE(digitato);
        RisponditoreScriptato risposte;
        nome(digitato);
        EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), digitato);
        conteggi("30", "1", "5", "1");
        registra();
        // With nothing queued, this also holds that no overwrite question came up for a name that
        // only resembles a listed one.
        risposte.verifica();
        EXPECT_EQ(letto(digitato).colonne, 30);
    }
    // Names that differ only in their letters are separate layouts, with capitals sorted before
    // small letters.
    EXPECT_EQ(elencomoduli(), (QStringList{"BOLLA", "FATT", "FATTURA", "bolla", "fattura"}));
    EXPECT_EQ(codifica(letto("FATTURA")).dati, codifica(fattura).dati);
    EXPECT_EQ(codifica(letto("BOLLA")).dati, codifica(bolla).dati);

    RisponditoreScriptato risposte;
    risposte.atteso(ui::domanda, "Vesko", domandasovrascrivi, ui::rsi);
    nome("FATTURA");
    conteggi("31", "1", "5", "1");
    registra();
    risposte.verifica();
    EXPECT_EQ(letto("FATTURA").colonne, 31);
    EXPECT_EQ(letto("FATT").colonne, 30);
}

namespace {

using RegistrazioneModuloDuePostazioni = Figli<RegistrazioneModulo>;

}  // namespace

// Both workstations load "FATTURA"; the other one saves a change of header
// row 2, or deletes the layout. This window's save of row 1 is refused with
// the reason, nothing is written, and what was typed stays; loaded again,
// the change goes over the other one and keeps it.
TEST_F(RegistrazioneModuloDuePostazioni, UnModuloCambiatoAltroveNonVieneRiscritto) {
    const recmodulo originale = letto("FATTURA");
    const struct {
        const char* caso;
        bool eliminato;
        QString testo;
    } casi[] = {
        {"cambiato", false, testomodificato("Il modulo")},
        {"eliminato", true, "Il modulo è stato eliminato da un'altra postazione"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.caso);
        // Puts the first record back in each round, since the round before ended with a changed
        // one, and the window then loads it before the other side acts.
        scrivi("modulo", "FATTURA", originale);
        scegli("FATTURA");
        const bool eliminato = k.eliminato;
        // The child reports through its exit code, 0 for success. It keeps the record as it read
        // it and passes that to scrivimodulo, while the changed one goes through the global
        // bufmodulow.
        const int stato = figlio(0, [eliminato] {
            if (eliminato) return eliminamodulo("FATTURA") ? 0 : 1;
            if (!leggimodulo("FATTURA")) return 1;
            const recmodulo caricato = bufmodulor;
            bufmodulow = caricato;
            bufmodulow.testa[2] = "Riga due altrove";
            return scrivimodulo("FATTURA", caricato) == 0 ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);
        // Taken after the other workstation's work, so comparing with it shows that the refused
        // save wrote nothing over that work.
        const auto altrove = modulisalvati();

        c<QLineEdit>("RTESTA")->setText("Uno qui");
        {
            RisponditoreScriptato risposte;
            risposte.atteso(ui::esclamazione, "Errore", k.testo);
            registra();
            risposte.verifica();
            EXPECT_EQ(risposte.beeps, 1);
        }
        EXPECT_EQ(modulisalvati(), altrove);
        EXPECT_EQ(c<QComboBox>("Combo1")->currentText(), "FATTURA");
        EXPECT_EQ(c<QLineEdit>("RTESTA")->text(), "Uno qui");

        RisponditoreScriptato risposte;
        if (k.eliminato) {
            // Gone: the next save makes it anew, without a question.
            registra();
            risposte.verifica();
            const recmodulo m = letto("FATTURA");
            EXPECT_EQ(m.testa[1], "Uno qui");
            // The new record comes from the window's own copy, rows not on screen included, so row
            // 2 is the one loaded at the start.
            EXPECT_EQ(m.testa[2], "Testa due");
            continue;
        }
        // Loading again replaces the typed text with the stored row, so the change has to be
        // entered once more. From here the save starts from the other workstation's version, and
        // only the ordinary overwrite question comes.
        scegli("FATTURA");
        EXPECT_EQ(c<QLineEdit>("RTESTA")->text(), "Testa uno");
        c<QLineEdit>("RTESTA")->setText("Uno qui");
        risposte.atteso(ui::domanda, "Vesko", domandasovrascrivi, ui::rsi);
        registra();
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, 0);
        const recmodulo m = letto("FATTURA");
        EXPECT_EQ(m.testa[1], "Uno qui");
        // The other side's row 2 is kept beside this window's row 1. The hidden row 7, the footer
        // and the body count come through both saves unchanged.
        EXPECT_EQ(m.testa[2], "Riga due altrove");
        EXPECT_EQ(m.testa[3], "Testa tre");
        EXPECT_EQ(m.testa[7], "kept, not printed");
        EXPECT_EQ(m.coda[1], "Coda uno");
        EXPECT_EQ(m.righecentrali, 20);
    }
}
