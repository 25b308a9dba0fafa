/*
 * Checks the sheet of numbered lines and column digits, first as the lines righetracciato returns,
 * then as the pages the TRACMOD window prints. In the window tests a Raccolta collects the printed
 * documents, which are compared with a fresh call of righetracciato. The tests that print set the
 * globals fontstampa and dimensionefont first.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/print/raccolta.h"
#include "printing/righello.h"
#include "printing/tracmod.h"

namespace {

// One digit per column, its number modulo 10: numeri(4, 12) gives "456789012".
QString numeri(int da, int a) {
    QString s;
    for (int c = da; c <= a; ++c) s += QChar('0' + c % 10);
    return s;
}

}  // namespace

TEST(Tracciato, TheSheetHasNumberedLinesUnderColumnDigits) {
    const QStringList r = righetracciato(2, 150);
    ASSERT_EQ(r.size(), 5);
    QString prima = "01" + QString(148, ' ');
    // Column c sits at index c - 1, and the tens digit wraps at 100: column 90 shows 9, column 100
    // shows 0, column 150 shows 5.
    for (int c = 10; c <= 150; c += 10) prima[c - 1] = QChar('0' + (c / 10) % 10);
    EXPECT_EQ(r[0], prima);
    EXPECT_EQ(r[0].mid(8, 3), " 1 ");
    EXPECT_EQ(r[0].right(11), "4         5");
    EXPECT_EQ(r[1], "02 " + numeri(4, 150));
    EXPECT_EQ(r[3], "04 " + numeri(4, 150));
    QString dispari = "03" + QString(138, ' ');
    // Later odd lines stop at column 140 and mark each tenth column with 0, not with its tens
    // digit.
    for (int c = 10; c <= 140; c += 10) dispari[c - 1] = '0';
    EXPECT_EQ(r[2], dispari);
    EXPECT_EQ(r[4], "05" + dispari.mid(2));
}

TEST(Tracciato, LineCountsAndCutsFollowTheRowsAndColumns) {
    struct Caso { int righe, colonne, linee; };
    // The sheet ends on an odd line, so the count is 2 * (rows / 2) + 3 in whole division: 2 and 3
    // rows both give 5 lines, 99 gives 101.
    for (const Caso c : {Caso{1, 80, 3}, Caso{2, 80, 5}, Caso{3, 80, 5}, Caso{4, 80, 7}, Caso{99, 80, 101}}) {
        const QStringList r = righetracciato(c.righe, c.colonne);
        EXPECT_EQ(r.size(), c.linee) << c.righe;
        for (const QString& l : r) EXPECT_LE(l.size(), c.colonne) << c.righe;
    }
    EXPECT_EQ(righetracciato(2, 12), (QStringList{"01       1  ", "02 456789012", "03       0  ", "04 456789012",
                                                  "05       0  "}));
    // Lines 100 and 101 take a third digit and move one column right.
    const QStringList lunghe = righetracciato(98, 1000);
    EXPECT_EQ(lunghe.size(), 101);
    EXPECT_EQ(lunghe[99], "100 " + numeri(4, 150));
    EXPECT_EQ(lunghe[100].left(11), "101       0");
    EXPECT_EQ(lunghe[100].size(), 141);
    EXPECT_EQ(lunghe[0].size(), 150);
    for (const QString& l : righetracciato(3, 0)) EXPECT_TRUE(l.isEmpty());
}

TEST(Tracciato, OkPrintsTheSheetWithoutPreviewAndCloses) {
    fontstampa = "Courier New";
    dimensionefont = 10;
    Raccolta r;
    QPointer<TRACMOD> w = new TRACMOD;
    // Closing deletes the window, so it lives on the heap and the QPointer turns null once it is
    // gone.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    EXPECT_EQ(w->windowTitle(), "Stampa tracciato per modulo");
    auto* righe = w->findChild<controlli::CampoNumerico*>("Text1");
    auto* colonne = w->findChild<controlli::CampoNumerico*>("text2");
    auto* ok = w->findChild<QPushButton*>("Command1");
    ASSERT_TRUE(righe && colonne && ok);

    // No rows: nothing is printed and the window stays.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(r.documenti.empty());
    ASSERT_TRUE(w);

    QTest::keyClicks(righe, "3");
    QTest::keyClicks(colonne, "20");
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(r.documenti.size(), 1u);
    EXPECT_EQ(r.modi[0], stampa::Modo::predefinita);
    EXPECT_EQ(r.documenti[0].carattere, "Courier New");
    EXPECT_EQ(r.documenti[0].pagine, (std::vector<QStringList>{righetracciato(3, 20)}));
    // Deletion on close is only posted; it must be delivered here before w can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST(Tracciato, EscapeClosesWithoutPrinting) {
    Raccolta r;
    QPointer<TRACMOD> w = new TRACMOD;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // A row count is typed so that the empty print list cannot come from the missing-rows case.
    QTest::keyClicks(w->findChild<controlli::CampoNumerico*>("Text1"), "5");
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(r.documenti.empty());
}

TEST(Tracciato, ALongSheetGoesOnTheNextPageByItself) {
    fontstampa = "Courier New";
    dimensionefont = 10;
    Raccolta r;
    TRACMOD w;
    w.Text1->setText("99");
    w.text2->setText("80");
    w.Command1->click();
    ASSERT_EQ(r.documenti.size(), 1u);
    const auto& pagine = r.documenti[0].pagine;
    ASSERT_EQ(pagine.size(), 2u);
    const int perpagina = stampa::righeperpagina("Courier New", 10);
    EXPECT_EQ(pagine[0].size(), perpagina);
    // The 101 lines must come back in order, none lost or repeated at the page break.
    EXPECT_EQ(pagine[0] + pagine[1], righetracciato(99, 80));
}
