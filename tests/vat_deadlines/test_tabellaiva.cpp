/*
 * Checks the VAT code table from its small text functions up to the two windows that show and edit
 * it. The window tests put records in the archive with slot(), open a window, which reads the
 * table as it is built, and then look at its controls. After a save or a cancel they read the
 * archive again with letto(), so that what was stored is judged apart from what is on screen.
 * Expected messages are queued in risposte before the step that raises them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/controls/camponumerico.h"
#include "support/stampaqstring.h"
#include "support/trova.h"
#include "tabellaprova.h"
#include "platform/isam/guasti.h"
#include "vat_deadlines/vistiva.h"

namespace {

// Controls of one column share a name and carry the slot number in brackets: "Text1" and 4 give
// "Text1(4)".
QString nomeriga(const char* nome, int n) { return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(n); }

}  // namespace

// Slot 0 has a key of one character and the others of two digits, so plain padding, which gives
// "00", would miss the first slot.
TEST(ChiaviIva, PrimoSlotUnCarattere) {
    EXPECT_EQ(chiaveslotiva(0), "0");
    EXPECT_EQ(chiaveslotiva(1), "01");
    EXPECT_EQ(chiaveslotiva(24), "24");
}

// Codes are compared without regard to case but with their blanks, so "A" and "A " differ. The
// message quotes the spelling in the lowest slot: with "Ab" in slot 2 and "aB" in slot 0 it names
// "aB". When two codes are repeated, only the one met first is reported.
TEST(CodiceRipetuto, Casi) {
    struct Caso {
        std::vector<std::pair<int, QString>> codici;
        QString atteso;
    };
    const std::vector<Caso> casi = {
        {{{3, "iv"}, {7, "IV"}}, "Il codice iv è stato inserito  2 volte"},
        {{{2, "Ab"}, {0, "aB"}}, "Il codice aB è stato inserito  2 volte"},
        {{{1, "A"}, {5, "a"}, {9, "A"}, {2, "B"}, {4, "b"}}, "Il codice A è stato inserito  3 volte"},
        {{{1, "A"}, {2, "A "}}, ""},
        {{{1, " "}, {2, " "}}, "Il codice   è stato inserito  2 volte"},
        {{{0, "20"}, {1, "10"}}, ""},
        {{}, ""},
    };
    for (const Caso& c : casi) {
        // Slots a case does not name stay empty, and empty codes never count as repeated.
        std::array<QString, slotiva> codici;
        for (const auto& [n, codice] : c.codici) codici[n] = codice;
        EXPECT_EQ(codiceripetuto(codici), c.atteso) << c.atteso.toStdString();
    }
}

// The view's form of a rate: a decimal comma only where needed. The edit window shows the same
// kind of value with a fixed decimal, "10,0".
TEST(TestoAliquota, NumeroSemplice) {
    EXPECT_EQ(testoaliquota(20), "20");
    EXPECT_EQ(testoaliquota(4.5), "4,5");
    EXPECT_EQ(testoaliquota(0), "0");
    EXPECT_EQ(testoaliquota(-9), "-9");
}

TEST_F(TabellaProva, VistaMostraGliSlotUsati) {
    slot(0, "20", 20, 0, "Aliquota 20%");
    slot(3, "4", 4.5, 0, "Ridotta");
    slot(24, "E", 0, 100, "Esente");
    // A rate and a description without a code: the slot counts as free and the view shows none of
    // it.
    slot(5, "", 10, 100, "Senza codice");
    vistiva w;
    EXPECT_EQ(w.windowTitle(), "Tabella Iva");
    struct Riga {
        int n;
        QString codice, aliquota;
        bool x;
        QString descrizione;
    };
    for (const Riga& r : std::vector<Riga>{{0, "20", "20", false, "Aliquota 20%"},
                                           {3, "4", "4,5", false, "Ridotta"},
                                           {24, "E", "0", true, "Esente"},
                                           {5, "", "", false, ""},
                                           {1, "", "", false, ""}}) {
        EXPECT_EQ(trova<QLabel>(&w, nomeriga("Label1", r.n))->text(), r.codice);
        EXPECT_EQ(trova<QLabel>(&w, nomeriga("Label2", r.n))->text(), r.aliquota);
        // The window is never shown, so isVisible() would be false for every label; isVisibleTo()
        // tells whether the label would appear with its window.
        EXPECT_EQ(trova<QLabel>(&w, nomeriga("Label3", r.n))->isVisibleTo(&w), r.x) << r.n;
        EXPECT_EQ(trova<QLabel>(&w, nomeriga("Label4", r.n))->text(), r.descrizione);
    }
}

TEST_F(TabellaProva, SlotIlleggibileMostratoLibero) {
    slot(6, "22", 22, 0, "Ordinaria");
    // With its record gone the slot cannot be read: the window reports it, opens anyway and treats
    // the slot as free.
    ASSERT_EQ(VmxDelete(hciva, chiaveslotiva(7)), 0);
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    "Errore:  1\rOperazione: lettura dati\rArchivio: codici iva\rPosizione:  171");
    rtiva w;
    risposte.verifica();
    EXPECT_EQ(trova<QLineEdit>(&w, nomeriga("Text1", 6))->text(), "22");
    EXPECT_EQ(trova<QLineEdit>(&w, nomeriga("Text1", 7))->text(), "");
    EXPECT_EQ(trova<QLineEdit>(&w, nomeriga("text2", 7))->text(), "0,0");
    // The next save is accepted and writes the slot back as free.
    QTest::mouseClick(trova<QPushButton>(&w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(letto(7).codice, "");
    EXPECT_EQ(letto(6).codice, "22");
}

TEST_F(TabellaProva, RegistraScriveI25SlotComeDigitati) {
    slot(2, "10", 10, 0, "Dieci");
    rtiva w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Registrazione tabella Iva");
    EXPECT_EQ(w.focusWidget(), trova<QPushButton>(&w, "Command2"));
    EXPECT_EQ(trova<QLineEdit>(&w, nomeriga("text2", 2))->text(), "10,0");
    auto* codice = trova<QLineEdit>(&w, nomeriga("Text1", 0));
    codice->setFocus();
    QTest::keyClicks(codice, "a ");
    auto* aliquota = trova<QLineEdit>(&w, nomeriga("text2", 0));
    // The field already holds a rate, so it is selected for the typing to replace it.
    aliquota->selectAll();
    QTest::keyClicks(aliquota, "4,5");
    QTest::mouseClick(trova<QCheckBox>(&w, nomeriga("Check1", 0)), Qt::LeftButton);
    QTest::keyClicks(trova<QLineEdit>(&w, nomeriga("Text4", 0)), "Agricola");
    // A row without code is saved as it stands: free for every reader.
    QTest::keyClicks(trova<QLineEdit>(&w, nomeriga("Text4", 9)), "Solo testo");
    QTest::mouseClick(trova<QPushButton>(&w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    const reccodiceiva r0 = letto(0);
    // The trailing blank is kept, as it is part of the code.
    EXPECT_EQ(r0.codice, "a ");
    EXPECT_EQ(r0.aliquota, 4.5);
    // The ticked box is stored as 100.
    EXPECT_EQ(r0.indetraibile, 100);
    EXPECT_EQ(r0.descrizione, "Agricola");
    // An untouched row is written back with its values unchanged, though its rate went through the
    // text "10,0".
    EXPECT_EQ(letto(2).codice, "10");
    EXPECT_EQ(letto(2).aliquota, 10);
    EXPECT_EQ(letto(9).codice, "");
    EXPECT_EQ(letto(9).descrizione, "Solo testo");
    EXPECT_EQ(leggitabellaiva(114)[9].codice, "");
}

// The check for repeated codes comes before the first write, so the refusal leaves the archive as
// it was and the typed rows in the window.
TEST_F(TabellaProva, CodiceRipetutoNonScriveNulla) {
    rtiva w;
    w.show();
    QTest::keyClicks(trova<QLineEdit>(&w, nomeriga("Text1", 4)), "iv");
    QTest::keyClicks(trova<QLineEdit>(&w, nomeriga("Text1", 11)), "IV");
    risposte.atteso(ui::esclamazione, "Errore", "Il codice iv è stato inserito  2 volte");
    QTest::mouseClick(trova<QPushButton>(&w, "Command1"), Qt::LeftButton);
    risposte.verifica();
    EXPECT_EQ(risposte.beeps, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(letto(4).codice, "");
    EXPECT_EQ(trova<QLineEdit>(&w, nomeriga("Text1", 11))->text(), "IV");
}

// A slot whose write fails rolls back the slots written before it: the
// table stays whole as it was, and the window stays open with what was typed
// so that the save can be repeated.
TEST_F(TabellaProva, ScritturaFallitaLasciaLaTabellaComEraELaFinestraAperta) {
    slot(2, "10", 10, 0, "Dieci");
    rtiva w;
    w.show();
    QTest::keyClicks(trova<QLineEdit>(&w, nomeriga("Text1", 1)), "22");
    QTest::keyClicks(trova<QLineEdit>(&w, nomeriga("Text1", 0)), "4");
    // The third write of the save fails with 7, after two have gone through.
    VmxArmaGuasto(dirdati + "civa", VmxChiamata::put, 3, 7);
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    "Errore:  7\rOperazione: registrazione dati\rArchivio: codici iva\rPosizione:  141");
    QTest::mouseClick(trova<QPushButton>(&w, "Command1"), Qt::LeftButton);
    risposte.verifica();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(trova<QLineEdit>(&w, nomeriga("Text1", 1))->text(), "22");
    // Read from the archive, the slots are as before the save, although the window still holds the
    // new codes.
    EXPECT_EQ(letto(0).codice, "");
    EXPECT_EQ(letto(1).codice, "");
    EXPECT_EQ(letto(2).codice, "10");
    // The armed failure is spent, so the same click now stores everything without retyping.
    QTest::mouseClick(trova<QPushButton>(&w, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(letto(0).codice, "4");
    EXPECT_EQ(letto(1).codice, "22");
    EXPECT_EQ(letto(2).codice, "10");
}

// Escape closes the window as a cancel, and the typed code never reaches the archive.
TEST_F(TabellaProva, AnnullaNonScrive) {
    rtiva w;
    w.show();
    QTest::keyClicks(trova<QLineEdit>(&w, nomeriga("Text1", 1)), "22");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(letto(1).codice, "");
}
