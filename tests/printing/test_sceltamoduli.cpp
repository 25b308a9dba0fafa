/*
 * Checks the window in which a company picks its print layouts, together with the functions that
 * list, read, store and delete layouts. The fixture stores three layouts; a test may then write a
 * choice record, open SCELTAMO, work its lists by mouse or keyboard and read the ssmod archive
 * back. A choice has to be written before the window is built if its lists are to show it. List
 * numbers differ from slot numbers in nomemodulo: list 4 stands for slot 7, list 11 for slot 0.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "archivistampa.h"
#include "printing/moduli.h"
#include "printing/sceltamo.h"
#include "support/risponditore.h"
#include "stress/figli.h"

namespace {

class SceltaModuli : public ArchiviStampa {
protected:
    void SetUp() override {
        ArchiviStampa::SetUp();
        // Written out of alphabetical order, so that finding BOLLA as the first entry shows the
        // lists are sorted.
        for (const char* nome : {"FATTURA", "BOLLA", "OFFERTA"}) scrivi("modulo", nome, recmodulo{});
    }
    QComboBox* lista(QWidget& w, int n) {
        auto* c = w.findChild<QComboBox*>(QString("Combo1(%1)").arg(n));
        // EXPECT instead of ASSERT, because ASSERT leaves with a bare return and does not compile
        // in a function that returns a pointer.
        EXPECT_NE(c, nullptr) << n;
        return c;
    }
};

}  // namespace

TEST_F(SceltaModuli, ListsEveryLayoutAndShowsTheChosenOnes) {
    recsceltamodulo s;
    s.nomemodulo[7] = "FATTURA";
    s.nomemodulo[0] = "offerta";  // differs in case: no selection
    // No stored layout has this name, so list 2, which shows slot 3, has nothing to select.
    s.nomemodulo[3] = "CANCELLATO";
    scriviscelta(s);
    SCELTAMO w;
    EXPECT_EQ(w.windowTitle(), "Scelta moduli di stampa");
    for (int n = 1; n <= 11; ++n) {
        ASSERT_EQ(lista(w, n)->count(), 3);
        EXPECT_EQ(lista(w, n)->itemText(0), "BOLLA");
    }
    EXPECT_EQ(lista(w, 4)->currentText(), "FATTURA");
    EXPECT_EQ(lista(w, 11)->currentIndex(), -1);
    EXPECT_EQ(lista(w, 2)->currentIndex(), -1);
}

TEST_F(SceltaModuli, OkSavesEveryListInItsSlotAndEmptiesTheOthers) {
    recsceltamodulo s;
    s.nomemodulo[7] = "FATTURA";
    // Slots 2 and 13 hold names before the save and are missing from the expected record: OK
    // clears them, while slot 7 keeps its untouched choice.
    s.nomemodulo[2] = "BOLLA";
    s.nomemodulo[13] = "OFFERTA";
    scriviscelta(s);
    SCELTAMO w;
    lista(w, 11)->setCurrentText("OFFERTA");
    lista(w, 10)->setCurrentText("BOLLA");
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);

    const auto letti = tutti<recsceltamodulo>("ssmod");
    ASSERT_EQ(letti.size(), 1u);
    EXPECT_EQ(letti[0].chiave, "1");
    recsceltamodulo atteso;
    atteso.nomemodulo[0] = "OFFERTA";
    atteso.nomemodulo[6] = "BOLLA";
    atteso.nomemodulo[7] = "FATTURA";
    EXPECT_EQ(letti[0].record.nomemodulo, atteso.nomemodulo);
}

TEST_F(SceltaModuli, ACompanyWithoutChoiceShowsNoSelectionWhateverWasReadBefore) {
    // No ssmod record exists here. If the failed read left this buffer as it was, list 4 would
    // show FATTURA.
    bufssmodr.nomemodulo[7] = "FATTURA";  // another company's choice
    SCELTAMO w;
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(lista(w, n)->currentIndex(), -1) << n;
}

TEST_F(SceltaModuli, AnnullaSavesNothing) {
    SCELTAMO w;
    lista(w, 1)->setCurrentText("BOLLA");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(tutti<recsceltamodulo>("ssmod").empty());
}

TEST_F(SceltaModuli, LayoutsAreListedAndStoredUnderFortyCharacters) {
    bufmodulow = recmodulo{};
    // The width serves as a mark: reading 80 back shows that the record found is the one stored
    // under the shortened name.
    bufmodulow.colonne = 80;
    scrivimodulo(QString(45, 'M'));
    EXPECT_TRUE(elencomoduli().contains(QString(40, 'M')));
    EXPECT_TRUE(leggimodulo(QString(40, 'M')));
    EXPECT_EQ(bufmodulor.colonne, 80);
    // Every read and delete takes the name as it is stored.
    EXPECT_TRUE(leggimodulo(QString(45, 'M')));
    EXPECT_TRUE(eliminamodulo(QString(45, 'M')));
    EXPECT_EQ(elencomoduli(), (QStringList{"BOLLA", "FATTURA", "OFFERTA"}));
}

TEST_F(SceltaModuli, AFailedDeleteIsReportedAndNotTakenAsDone) {
    ASSERT_EQ(VmxKill(nomearchivio("modulo")), 0);  // the archive went missing
    RisponditoreScriptato risposte;
    const QString titolo = "Errore durante operazione sugli archivi";
    risposte.atteso(ui::critico, "Errore", "ERRORE DOS");
    risposte.atteso(ui::esclamazione, titolo, "Errore:  13\rOperazione: apertura file\rArchivio: modulo\rPosizione:  29");
    // The failed opening does not end the operation: delete and close are still tried and fail
    // with error 4, so one call gives four messages before it returns false.
    risposte.atteso(ui::esclamazione, titolo,
                    "Errore:  4\rOperazione: cancellazione dati\rArchivio: modulo\rPosizione:  1481");
    risposte.atteso(ui::esclamazione, titolo, "Errore:  4\rOperazione: chiusura file\rArchivio: modulo\rPosizione:  48");
    EXPECT_FALSE(eliminamodulo("BOLLA"));
}

// Enter and Escape inside an open list belong to the list: Enter picks the
// entry and the window stays open; Enter on the closed list then saves.
TEST_F(SceltaModuli, InvioNellElencoApertoScegliePoiInvioSalva) {
    SCELTAMO w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QComboBox* c = lista(w, 4);
    c->setFocus();
    // In both turns End moves to OFFERTA, the last entry. An Escape that reached the window would
    // close it, and a Return that reached it would save, so the checks after the key cover both.
    for (const auto tasto : {Qt::Key_Escape, Qt::Key_Return}) {
        c->showPopup();
        QAbstractItemView* elenco = c->view();
        ASSERT_TRUE(elenco->isVisible());
        QTest::keyClick(elenco, Qt::Key_End);
        QTest::keyClick(elenco, tasto);
        EXPECT_FALSE(elenco->isVisible());
        EXPECT_TRUE(w.isVisible()) << tasto;
        EXPECT_TRUE(tutti<recsceltamodulo>("ssmod").empty()) << tasto;
    }
    EXPECT_EQ(c->currentText(), "OFFERTA");
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    const auto letti = tutti<recsceltamodulo>("ssmod");
    ASSERT_EQ(letti.size(), 1u);
    EXPECT_EQ(letti[0].record.nomemodulo[7], "OFFERTA");
}

namespace {

using SceltaModuliDuePostazioni = Figli<SceltaModuli>;

}  // namespace

// The other workstation sets "Bolla vendita:" while this window is open;
// this one changes only "Fattura accomp.:". Each choice stays.
TEST_F(SceltaModuliDuePostazioni, SoloLeScelteCambiateVengonoScritte) {
    recsceltamodulo s;
    s.nomemodulo[3] = "BOLLA";
    s.nomemodulo[7] = "FATTURA";
    s.nomemodulo[8] = "FATTURA";
    scriviscelta(s);
    RisponditoreScriptato risposte;
    SCELTAMO w;
    ASSERT_EQ(lista(w, 2)->currentText(), "BOLLA");
    const int stato = figlio(0, [] {
        qint32 h = 0;
        // The child reports through its exit code: 2 when the archive does not open, 1 when
        // reading or writing fails, 0 when the choice was changed.
        if (VmxOpen(nomearchivio("ssmod"), 0, 3, h, VmxPassword) != 0) return 2;
        QString trovata, primaria;
        recsceltamodulo altra;
        if (VmxGet(h, 0, 1, "1", trovata, primaria, altra) != 0) return 1;
        // The record is read first and put back with one slot changed, so slots 7 and 8 keep their
        // names.
        altra.nomemodulo[3] = "OFFERTA";
        const qint16 scritto = VmxPut(h, "1", altra, 0);
        VmxClose(h);
        return scritto == 0 ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_EQ(WEXITSTATUS(stato), 0);
    // List 5 is slot 8. List 2 still shows BOLLA, although slot 3 now holds OFFERTA in the
    // archive; saving every list as shown would undo the other workstation's choice.
    lista(w, 5)->setCurrentText("BOLLA");
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);

    const auto letti = tutti<recsceltamodulo>("ssmod");
    ASSERT_EQ(letti.size(), 1u);
    recsceltamodulo atteso;
    atteso.nomemodulo[3] = "OFFERTA";
    atteso.nomemodulo[7] = "FATTURA";
    atteso.nomemodulo[8] = "BOLLA";
    EXPECT_EQ(letti[0].record.nomemodulo, atteso.nomemodulo);
    // No message is scripted either: the two changes merge without a warning.
    EXPECT_EQ(risposte.beeps, 0);
}
