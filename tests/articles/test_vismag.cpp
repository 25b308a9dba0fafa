// The article card and its monthly sales and purchases.
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "articles/registra.h"
#include "articles/statistiche.h"
#include "articles/vismag.h"
#include "platform/controls/campotesto.h"
#include "platform/print/superficie.h"
#include "schedeprova.h"
#include "shell/mdiform1.h"
#include "support/serviziostampa.h"

namespace {

// The fixture drives the article card through its widgets: a code goes into text1, a key press
// loads it, and the tests read back labels, table cells and chart data. The archives, the window
// activation and the movements come from SchedeProva.
class SchedaProva : public SchedeProva {
public:
    // Setting the text replaces whatever a failed search left in the box; it is the Return key
    // that makes the window look the code up.
    void mostra(VISMAG& w, const QString& codice) {
        w.text1->setText(codice);
        QTest::keyClick(w.text1, Qt::Key_Return);
    }

    // An article with every figure the "Contabili" tab shows.
    void articolocompleto() {
        // articolo() already leaves A1 in the archive, as the tests that call it alone rely on, so
        // the changed copy must be written back with scrivi().
        recarticolo a = articolo("A1");
        a.esistenzainiziale = 1234.5;
        a.carico = 4;
        a.valorecarico = 10;
        // A zero quantity beside a value of 5 has no average price: the card must show zero
        // instead of dividing.
        a.scarico = 0;
        a.valorescarico = 5;
        a.ultimoprezzoacquisto = -3;
        a.ultimadataacquisto = "";
        a.ultimadatavendita = "20030507";
        // Four decimals make the rounding visible at either setting: 1.234,568 with three price
        // decimals, 1.234,57 with two.
        a.listino[1] = 1234.5678;
        a.listino[50] = 2;
        scrivi("ma", "A1", a);
    }
};

}  // namespace

TEST_F(SchedaProva, ContabiliInEuro) {
    articolocompleto();
    // Only prices and lists follow this setting; quantities and values keep two decimals in euro.
    bufparamr.decimaliprezzo = 3;
    RisponditoreScriptato r;
    VISMAG w;
    attiva(w);
    mostra(w, "A1");
    EXPECT_EQ(w.Label2->text(), "A1");
    EXPECT_EQ(w.text1->text(), "");
    EXPECT_EQ(w.quantita[0]->text(), "1.234,50");
    EXPECT_EQ(w.valori[0]->text(), "10,00");
    EXPECT_EQ(w.prezzi[0]->text(), "0,000");  // negative last price
    // Average load price: value 10 over quantity 4 gives 2.5, written with three decimals.
    EXPECT_EQ(w.prezzi[1]->text(), "2,500");
    EXPECT_EQ(w.prezzi[2]->text(), "0,000");  // no quantity unloaded
    EXPECT_EQ(w.date[0]->text(), "");
    EXPECT_EQ(w.date[1]->text(), "07/05/2003");
    EXPECT_EQ(w.listino[1]->text(), "1.234,568");
    EXPECT_EQ(w.listino[50]->text(), "2,000");
}

// A long description shows its start in its box; the box and the window keep
// their size, so no box is cut by the window's edge.
TEST_F(SchedaProva, DescrizioneLungaNonAllargaLaFinestra) {
    recarticolo a = articolo("A1");
    // 27 characters repeated six times give 162, meant to be far wider than the box.
    a.descrizione = QString("Martello carpentiere 500 g ").repeated(6);
    scrivi("ma", "A1", a);
    RisponditoreScriptato r;
    VISMAG w;
    attiva(w);
    auto* descrizione = w.findChild<QLabel*>("descrizione");
    ASSERT_NE(descrizione, nullptr);
    // Both sizes are taken once the window is active and before the article loads, so any later
    // difference comes from the text.
    const QSize prima = w.size();
    const int box = descrizione->width();
    mostra(w, "A1");
    QApplication::processEvents();  // the layout settles as on screen
    EXPECT_EQ(descrizione->text(), a.descrizione);
    EXPECT_EQ(w.size(), prima);
    EXPECT_EQ(descrizione->width(), box);
    // The box's right edge, translated to window coordinates, must not pass the window's width.
    EXPECT_LE(descrizione->mapTo(&w, QPoint(descrizione->width(), 0)).x(), w.width());
    // The mask drops the vertical alignment bits, which are of no interest here.
    EXPECT_EQ(descrizione->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(SchedaProva, ContabiliInLire) {
    articolocompleto();
    // In lire the values and the average and last prices lose their decimals, while the lists
    // still follow decimaliprezzo, here 2.
    euro = 0;
    bufparamr.decimaliprezzo = 2;
    RisponditoreScriptato r;
    VISMAG w;
    attiva(w);
    mostra(w, "A1");
    EXPECT_EQ(w.quantita[0]->text(), "1.234,50");
    EXPECT_EQ(w.valori[0]->text(), "10");
    EXPECT_EQ(w.prezzi[1]->text(), "3");  // 2.5 rounded half away
    EXPECT_EQ(w.prezzi[0]->text(), "0");
    EXPECT_EQ(w.listino[1]->text(), "1.234,57");
}

TEST_F(SchedaProva, ScorreDaLArticoloMostrato) {
    articolo("B");
    articolo("C");
    articolo("D");
    RisponditoreScriptato r;
    VISMAG w;
    attiva(w);
    QTest::keyClick(w.text1, Qt::Key_Up);  // nothing shown: nothing
    EXPECT_EQ(w.Label2->text(), "");
    QTest::keyClick(w.text1, Qt::Key_Down);  // nothing shown: the first
    EXPECT_EQ(w.Label2->text(), "B");
    QTest::keyClick(w.text1, Qt::Key_Up);  // at the first: nothing
    EXPECT_EQ(w.Label2->text(), "B");
    // A code not found keeps the article shown, and browsing starts from it.
    mostra(w, "ZZ");
    // The count is cumulative, so exactly one beep also proves that the earlier Up presses with
    // nowhere to go were silent.
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.Label2->text(), "B");
    EXPECT_EQ(w.text1->text(), "ZZ");
    QTest::keyClick(w.text1, Qt::Key_Down);
    EXPECT_EQ(w.Label2->text(), "C");
    // Moving to another article clears the code that was not found.
    EXPECT_EQ(w.text1->text(), "");
    QTest::keyClick(w.text1, Qt::Key_Down);
    QTest::keyClick(w.text1, Qt::Key_Down);  // at the last: nothing
    EXPECT_EQ(w.Label2->text(), "D");
    QTest::keyClick(w.text1, Qt::Key_Up);
    EXPECT_EQ(w.Label2->text(), "C");
}

TEST_F(SchedaProva, TotaliMensiliDiDueAnni) {
    articolo("A1");
    articolo("A2");
    // For sales, "sc" adds and "rc" subtracts; "sg", "ca", other articles and impossible months
    // are left out. January is 3 + 1.4 = 4.4, shown as 4, and March is -5.
    movimento("2003", "1", "sc", "20030115", "A1", 3, 12345.67);
    movimento("2003", "2", "sc", "20030120", "A1", 1.4, 0);
    movimento("2003", "3", "rc", "20030301", "A1", 5, 100);
    movimento("2003", "4", "sg", "20030115", "A1", 9, 9);
    movimento("2003", "5", "ca", "20030115", "A1", 9, 9);
    movimento("2003", "6", "sc", "20031315", "A1", 8, 8);  // no such month
    movimento("2003", "7", "sc", "20030215", "A2", 2, 2);
    RisponditoreScriptato r;
    VISMAG w;
    attiva(w);
    mostra(w, "A1");
    w.Command2->click();  // no previous year: its columns stay empty
    EXPECT_EQ(w.A1[1]->text(), "4");
    EXPECT_EQ(w.B1[1]->text(), "12.345,67");
    EXPECT_EQ(w.A1[2]->text(), "");
    EXPECT_EQ(w.B1[2]->text(), "");
    EXPECT_EQ(w.A1[3]->text(), "-5");
    EXPECT_EQ(w.B1[3]->text(), "-100,00");
    // Row 13 is the year's total: 4.4 - 5 = -0.6, shown as -1, and 12345.67 - 100 = 12245.67.
    EXPECT_EQ(w.A1[13]->text(), "-1");
    EXPECT_EQ(w.B1[13]->text(), "12.245,67");
    EXPECT_EQ(w.A2[1]->text(), "");
    EXPECT_EQ(w.B2[13]->text(), "");
    EXPECT_TRUE(w.Option3->isChecked());
    // The first index is the series (1 this year, 2 the previous one), the second the month. The
    // chart holds the unrounded 4.4 where the table shows 4.
    EXPECT_EQ(w.VtChart1->dato(1, 1).toDouble(), 4.4);
    // The click lands near the left edge, on the radio button's indicator; the default point is
    // the widget's centre, which can fall outside the clickable area when the button is wider than
    // its label.
    QTest::mouseClick(w.Option4, Qt::LeftButton, {}, QPoint(6, w.Option4->height() / 2));
    // Values in euro are charted in thousands: 12345.67 becomes 12.34567, with a leading space
    // when not negative.
    EXPECT_EQ(w.VtChart1->dato(1, 1), " 12.34567");
    EXPECT_EQ(w.VtChart1->dato(1, 3), "-0.1");
    EXPECT_EQ(w.VtChart1->dato(2, 1), " 0");

    creaannoprecedente();
    movimento("2002", "1", "sc", "20020610", "A1", 2, 12345678);
    movimento("2002", "2", "ca", "20020610", "A1", 1, 1);
    // Lire changes the chart's scale to millions, so 12345678 becomes 12.345678.
    euro = 0;
    w.Command2->click();
    EXPECT_EQ(w.A2[6]->text(), "2");
    EXPECT_EQ(w.B2[6]->text(), "12.345.678");
    EXPECT_EQ(w.B1[2]->text(), "");  // lire: zero through the pattern
    QTest::mouseClick(w.Option4, Qt::LeftButton, {}, QPoint(6, w.Option4->height() / 2));
    EXPECT_EQ(w.VtChart1->dato(2, 6), " 12.345678");

    // "Acquistato" empties the table; the chart keeps its series.
    QTest::mouseClick(w.Option2, Qt::LeftButton, {}, QPoint(6, w.Option2->height() / 2));
    EXPECT_EQ(w.A2[6]->text(), "");
    EXPECT_EQ(w.VtChart1->dato(2, 6), " 12.345678");
    w.Command2->click();
    // Purchases count the January "ca" of 9 alone; adding the "sg" of 9 would give 18.
    EXPECT_EQ(w.A1[1]->text(), "9");
    EXPECT_EQ(w.A2[6]->text(), "1");
}

TEST_F(SchedaProva, UnAltroArticoloAzzeraITotali) {
    articolo("A1");
    articolo("A2");
    movimento("2003", "1", "sc", "20030115", "A1", 3, 30);
    RisponditoreScriptato r;
    VISMAG w;
    attiva(w);
    mostra(w, "A1");
    w.Command2->click();
    mostra(w, "A2");
    EXPECT_EQ(w.A1[1]->text(), "");
    EXPECT_EQ(w.VtChart1->dato(1, 1), "0");
    // Choosing quantities again must not bring back the 3 counted for A1.
    QTest::mouseClick(w.Option3, Qt::LeftButton, {}, QPoint(6, w.Option3->height() / 2));
    EXPECT_EQ(w.VtChart1->dato(1, 1), "0");
}

TEST_F(SchedaProva, ScansioneSiFermaAdUnaLetturaFallita) {
    articolo("A1");
    movimento("2003", "1", "sc", "20030115", "A1", 3, 30);
    movimento("2003", "2", "sc", "20030215", "A1", 4, 40);
    TotaliMensili anno, precedente;
    // A leftover figure in a month without movements shows that caricatotali() clears the totals
    // before summing.
    anno.quantita[5] = 99;
    // The read after the first movement fails.
    VmxArmaGuasto(nomearchivio("mm"), VmxChiamata::get, 2, 13);
    caricatotali("A1", Conteggio::venduto, anno, precedente);
    // What was summed before the failed read stays: January keeps its 3, and February's 4 is never
    // reached.
    EXPECT_EQ(anno.quantita[1], 3);
    EXPECT_EQ(anno.quantita[2], 0);
    EXPECT_EQ(anno.quantita[5], 0);
}

TEST_F(SchedaProva, GraficoTipoCopiaEMenu) {
    RisponditoreScriptato r;
    VISMAG w;
    attiva(w);
    // The chart is found by object name and its methods are invoked by name, so a rename still
    // compiles and only fails at run time.
    ASSERT_EQ(w.findChild<QObject*>("VtChart1"), w.VtChart1);
    EXPECT_EQ(w.SSTab1->tabText(2), "Listini  ");
    EXPECT_EQ(w.SSTab1->tabText(4), "Grafici");
    QMetaObject::invokeMethod(w.VtChart1, "impostatipo", Q_ARG(int, 3));
    EXPECT_EQ(w.VtChart1->tipo(), 3);
    QMetaObject::invokeMethod(w.VtChart1, "copia");
    EXPECT_FALSE(r.immagineappunti.isNull());
    // Printed as every print is: one job of one landscape page on the
    // default printer; a queue that rejects it is told.
    ServizioStampa server;
    ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
    ASSERT_TRUE(server.coda("ufficio") && server.predefinita("ufficio")) << server.errore().toStdString();
    // Pointing the PDF folder at the test's directory lets the last check prove that no file was
    // written. It is reset below because the setting outlives this test's window.
    stampa::impostacartellapdf(dir.path());
    QMetaObject::invokeMethod(w.VtChart1, "stampa");
    const auto lavori = server.scritti("ufficio", 1);
    ASSERT_EQ(lavori.size(), 1u);
    EXPECT_EQ(ServizioStampa::pagine(lavori[0].file), 1);
    ASSERT_TRUE(server.rifiuta("ufficio"));
    r.atteso(ui::esclamazione, "Vesko",
             "La stampa non è stata eseguita: la stampante \"ufficio\" non accetta stampe.\rSalvare la stampa in un "
             "file PDF?",
             ui::rno);
    // The answer is no, so the refused print leaves neither a second job in the queue nor a PDF.
    QMetaObject::invokeMethod(w.VtChart1, "stampa");
    r.verifica();
    stampa::impostacartellapdf({});
    EXPECT_EQ(server.lavori("ufficio"), 1);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}).isEmpty());
}

// The numbers of the value axis are written with the decimal comma.
TEST(GraficoArticolo, NumeriDellAsseConLaVirgola) {
    GraficoArticolo g;
    g.etichette("2003", "2002", {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"});
    // Data goes in as text with a decimal point; only the axis labels use the comma.
    g.impostadato(1, 1, "1.5");
    g.impostadato(2, 3, "0.25");
    g.resize(600, 400);
    g.grab();  // laid out and painted as on screen
    QStringList numeri;
    for (QGraphicsItem* i : g.scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible()) {
            const QString testo = t->toPlainText();
            // The series names contain digits too and are excluded; month names have none, so the
            // axis numbers remain.
            if (testo != "2003" && testo != "2002" && testo.contains(QRegularExpression("[0-9]"))) numeri << testo;
        }
    ASSERT_FALSE(numeri.isEmpty());
    // Every label needs a comma, so a whole number written without decimals would fail as well.
    EXPECT_TRUE(numeri.filter(",").size() == numeri.size()) << numeri.join(" ").toStdString();
    EXPECT_TRUE(numeri.filter(".").isEmpty()) << numeri.join(" ").toStdString();
}

TEST_F(SchedaProva, FinestreRegistrate) {
    registraarticles();
    for (const char* nome : {"REGMAG", "VARMAG", "VISMAG"}) EXPECT_TRUE(finestraregistrata(nome)) << nome;
    // The registry is shared state, so it is emptied again for the tests that follow.
    azzeraregistro();
}

TEST(PercorsoFigura, UnitaSostituitaSoloTraUnitaDiverse) {
    // The figure is on the same drive as the second path, so its letter is replaced by that of the
    // third. In the other cases the drives differ or a path has no drive letter, and the figure's
    // path is returned unchanged.
    EXPECT_EQ(percorsofigura("C:\\foto\\a.bmp", "C:\\vesko", "S:\\dati\\"), "S:\\foto\\a.bmp");
    EXPECT_EQ(percorsofigura("C:\\foto\\a.bmp", "S:\\vesko", "S:\\dati\\"), "C:\\foto\\a.bmp");
    EXPECT_EQ(percorsofigura("/srv/foto/a.bmp", "/opt/vesko", "/srv/dati/"), "/srv/foto/a.bmp");
    EXPECT_EQ(percorsofigura("C:\\foto\\a.bmp", "/opt/vesko", "S:\\dati\\"), "C:\\foto\\a.bmp");
    EXPECT_EQ(percorsofigura("C:\\", "D:\\vesko", "S:\\dati\\"), "C:\\");
}

TEST(ValoreGrafico, ScalatoComeTesto) {
    // The flag picks the divisor: true divides by 1000, false by 1000000. A negative number takes
    // its sign in place of the leading space, so -500 becomes "-0.5".
    EXPECT_EQ(valoregrafico(12345.67, true), " 12.34567");
    EXPECT_EQ(valoregrafico(12345678, false), " 12.345678");
    EXPECT_EQ(valoregrafico(-500, true), "-0.5");
}
