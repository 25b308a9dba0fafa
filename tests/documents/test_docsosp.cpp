// The open-documents list: which records wait for their next stage, their
// lines as shown, the total, and the document a line leads to.
#include "documents/docsosp.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include "articles/articoliprova.h"
#include "documents/documentiprova.h"
#include "documents/registra.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

class Sospesi : public DocumentiProva {
protected:
    void SetUp() override {
        DocumentiProva::SetUp();
        conto("00004", "Commerciale Lombarda Forniture Industriali", "c", "BG", "");
        // Offers: 12 open; 3 delivered; 2 open although confirmed.
        documento("00000001", {{1, "00012", "20030105"}}, "00001", 1234.5);
        documento("00000002", {{1, "00003", "20030106"}, {4, "00004", "20030107"}}, "00001", 10);
        documento("00000008", {{1, "00002", "20030301"}, {2, "00009", "20030302"}}, "00004", 2500000);
        // Confirmations: 7 open, for a party no account holds, no amount;
        // 5 invoiced.
        documento("00000003", {{2, "00007", "20030210"}}, "00009", 0);
        documento("00000004", {{2, "00005", "20030211"}, {6, "00001", "20030212"}}, "00001", 5);
        // Delivery notes: 8 invoiced; 4 (of offer 3) open.
        documento("00000005", {{4, "00008", "20030220"}, {6, "00002", "20030221"}}, "00001", 7);
        // Supplier orders: 99999 open with an amount wider than its column;
        // 1 received.
        documento("00000006", {{10, "99999", "20031231"}}, "00003", 1234567890.12);
        documento("00000007", {{10, "00001", "20030115"}, {11, "00001", "20030120"}}, "00003", 3);
        // Other kinds alone are never listed.
        documento("00000009", {{7, "00001", "20030110"}, {12, "00001", "20030111"}}, "00001", 4);
    }

    void documento(const QString& id, std::initializer_list<std::tuple<int, QString, QString>> stadi,
                   const QString& intestatario, double totale) {
        recdocumento d;
        for (const auto& [tipo, numero, data] : stadi) {
            d.numero[size_t(tipo)] = numero;
            d.data[size_t(tipo)] = data;
        }
        d.intestatario = intestatario;
        d.totalemerce = totale;
        scrivi("xx", id, d);
    }
};

}  // namespace

// Every kind in both currencies: the lines as shown and the total.
TEST_F(Sospesi, RigheCaratterePerCarattere) {
    const struct {
        bool ineuro;
        qint16 opzione;
        QStringList righe;
        QString totale;
    } casi[] = {
        {true, sospesiofferte,
         {"    2 01/03/2003 Commerciale Lombarda Forniture  2.500.000,00    00000008",
          "   12 05/01/2003 Rossi Mario                         1.234,50    00000001"},
         "2.501.234,50"},
        {true, sospesiconferme,
         {"    7 10/02/2003                                                 00000003",
          "    9 02/03/2003 Commerciale Lombarda Forniture  2.500.000,00    00000008"},
         "2.500.000,00"},
        {true, sospesibolle, {"    4 07/01/2003 Rossi Mario                            10,00    00000002"}, "10,00"},
        {true, sospesiordini, {"99999 31/12/2003 Fornitore Uno                 1.234.567.890,    00000006"},
         "1.234.567.890,12"},
        {false, sospesiofferte,
         {"    2 01/03/2003 Commerciale Lombarda Forniture     2.500.000    00000008",
          "   12 05/01/2003 Rossi Mario                            1.235    00000001"},
         "2.501.235"},
        {false, sospesiconferme,
         {"    7 10/02/2003                                                 00000003",
          "    9 02/03/2003 Commerciale Lombarda Forniture     2.500.000    00000008"},
         "2.500.000"},
        {false, sospesibolle, {"    4 07/01/2003 Rossi Mario                               10    00000002"}, "10"},
        {false, sospesiordini, {"99999 31/12/2003 Fornitore Uno                  1.234.567.890    00000006"},
         "1.234.567.890"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.ineuro) + " " + std::to_string(c.opzione));
        const ElencoSospesi e = elencosospesi(c.opzione, c.ineuro);
        EXPECT_EQ(e.righe, c.righe);
        EXPECT_EQ(totalesospesi(e.totale, c.ineuro), c.totale);
    }
    // Nothing listed: zero with two decimals in euro; in lire a pattern
    // without 0 shows nothing.
    EXPECT_EQ(totalesospesi(Importo{}, true), "0,00");
    EXPECT_EQ(totalesospesi(Importo{}, false), "");
}

// A read that fails midway ends the walk with the lines read so far,
// reported once.
TEST_F(Sospesi, LetturaFallitaChiudeLElenco) {
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, errorearchivi, rapporto(13, "lettura dati", "documenti", 2401));
    // The seek past the records without an offer, the first offer, then
    // the failure.
    VmxArmaGuasto(nomearchivio("xx"), VmxChiamata::get, 3, 13);
    const ElencoSospesi e = elencosospesi(sospesiofferte, true);
    r.verifica();
    EXPECT_EQ(e.righe, QStringList{"    2 01/03/2003 Commerciale Lombarda Forniture  2.500.000,00    00000008"});
    EXPECT_EQ(totalesospesi(e.totale, true), "2.500.000,00");
}

TEST_F(Sospesi, ChiaveDallaRiga) {
    EXPECT_EQ(chiavesospeso("    4 07/01/2003 Rossi Mario                            10,00    00000002"), "00000002");
    EXPECT_EQ(chiavesospeso(""), "");
    EXPECT_EQ(chiavesospeso("00000000"), "");
}

// The window: delivery notes at load, the headings by kind, the total, and
// the document of the chosen line handed to the viewer once it exists.
TEST_F(Sospesi, Finestra) {
    RisponditoreScriptato r;
    registradocuments();
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("doc7")->trigger();
    ASSERT_NE(finestracaricata("DOCSOSP"), nullptr);
    QWidget& w = *finestracaricata("DOCSOSP");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Documenti sospesi");
    auto* lista = figlio<QListWidget>(w, "List1");
    auto* intestazione = figlio<QLabel>(w, "Label1");
    auto* totale = figlio<QLabel>(w, "Label2");
    EXPECT_TRUE(figlio<QRadioButton>(w, "Option1(4)")->isChecked());
    EXPECT_EQ(figlio<QRadioButton>(w, "Option1(6)")->text(), "Ordine fornitore");
    const QString cliente = " N. e data        Cliente                             Importo";
    EXPECT_EQ(intestazione->text(), cliente);
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(totale->text(), "10,00");

    QTest::mouseClick(figlio<QRadioButton>(w, "Option1(6)"), Qt::LeftButton);
    EXPECT_EQ(intestazione->text(), " N. e data        Fornitore                           Importo");
    EXPECT_EQ(lista->count(), 1);
    EXPECT_EQ(totale->text(), "1.234.567.890,12");
    QTest::mouseClick(figlio<QRadioButton>(w, "Option1(2)"), Qt::LeftButton);
    EXPECT_EQ(intestazione->text(), cliente);
    ASSERT_EQ(lista->count(), 2);

    // Enter without a selected line: nothing.
    documentodamostrare.clear();
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(documentodamostrare, "");
    // No viewer: nothing is handed over and nothing opens.
    lista->setCurrentRow(1);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(documentodamostrare, "");
    EXPECT_EQ(finestracaricata("VISDOC1"), nullptr);
    // With a viewer: a double click shows it.
    registrafinestra("VISDOC1", [] {
        auto* v = new QWidget;
        v->setObjectName("VISDOC1");
        return v;
    });
    const QPoint riga0 = lista->visualItemRect(lista->item(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, riga0);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, riga0);
    EXPECT_EQ(documentodamostrare, "00000003");
    ASSERT_NE(finestracaricata("VISDOC1"), nullptr);
    EXPECT_TRUE(finestracaricata("VISDOC1")->isVisible());
    azzeraregistro();
}
