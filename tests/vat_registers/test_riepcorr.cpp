// The receipts summary by rate: the lines, the rate table, the dates.
#include <QLabel>
#include <QPushButton>

#include <QTest>

#include "platform/controls/campotesto.h"
#include "platform/isam/guasti.h"
#include "archives/date.h"
#include "registriprova.h"
#include "support/comuni.h"
#include "vat_registers/registri.h"
#include "vat_registers/riepcorr.h"

namespace {

struct Fetta {
    double aliquota, imponibile, imposta;
};

recdocumento ricevuta(const char* numero, const char* data, std::initializer_list<std::pair<int, Fetta>> fette) {
    recdocumento d;
    d.numero[12] = numero;
    d.data[12] = data;
    for (const auto& [j, f] : fette) {
        d.ivaaliquota[j] = f.aliquota;
        d.ivaimponibile[j] = f.imponibile;
        d.ivaimposta[j] = f.imposta;
    }
    return d;
}

class RiepilogoProva : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        euro = 1;
        righe<recdocumento>(
            "xx", {ricevuta("00001", "20030310", {{1, {20, 100, 20}}, {3, {20, 50, 10}}, {0, {0, 30, 0}}}),
                   ricevuta("00002", "20030312", {{4, {4.5, 10, 0.45}}, {2, {10, 0, 7}}}),
                   ricevuta("", "20030311", {{1, {20, 1000, 200}}}),
                   ricevuta("00003", "", {{1, {20, 1000, 200}}}),
                   ricevuta("00004", "20030401", {{1, {20, 1000, 200}}})});
    }
    QStringList linee(RIEPCORR& w) {
        QStringList r;
        for (int i = 1; i <= w.righerisultato(); ++i) {
            QStringList l;
            for (const char* c : {"Aliquota", "Totale", "Imponibile", "Iva"})
                l << w.findChild<QLabel*>(QStringLiteral("%1(%2)").arg(c).arg(i < 8 ? i : i + 1))->text();
            if (!l.join("").isEmpty()) r << l.join('|');
        }
        return r;
    }
    void periodo(RIEPCORR& w, const QString& dalla, const QString& alla) {
        w.findChild<controlli::CampoTesto*>("text1")->impostatesto(dalla);
        w.findChild<controlli::CampoTesto*>("text2")->impostatesto(alla);
        w.findChild<QPushButton*>("Command1")->click();
    }
};

}  // namespace

// Two codes of rate 20 on one line, rate 0, a VAT-only rate; receipts
// without number or date, or out of the range, left out.
TEST_F(RiepilogoProva, UnaRigaPerAliquota) {
    RIEPCORR w;
    EXPECT_EQ(w.findChild<controlli::CampoTesto*>("text1")->testo(), "14/05/2003");
    periodo(w, "01/03/2003", "31/03/2003");
    EXPECT_EQ(linee(w), (QStringList{"0|30,00|30,00|0,00", "20|180,00|150,00|30,00", "10|7,00|0,00|7,00",
                                     "4.5|10,45|10,00|0,45"}));
    EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "227,45");
    euro = 0;
    periodo(w, "12/03/2003", "");
    EXPECT_EQ(w.findChild<controlli::CampoTesto*>("text2")->testo(), "12/03/2003");
    EXPECT_EQ(linee(w), (QStringList{"10|7||7", "4.5|10|10|"}));
    EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "17");
    periodo(w, "13/03/2003", "12/03/2003");
    EXPECT_EQ(linee(w), QStringList());
    EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "0");
}

// A real 100 % rate collects in its own entry only, whatever repeats; nine
// rates give nine lines.
TEST_F(RiepilogoProva, AliquotaCentoENoveAliquote) {
    for (int n = 5; n <= 12; ++n) slot(n, QString("C%1").arg(n), n == 5 ? 100 : n, 0, "");
    righe<recdocumento>("xx", {ricevuta("00009", "20030320", {{5, {100, 1, 1}}, {6, {6, 1, 0}}, {7, {7, 1, 0}},
                                                               {8, {8, 1, 0}}, {9, {9, 1, 0}}})});
    RIEPCORR w;
    periodo(w, "01/03/2003", "31/03/2003");
    EXPECT_EQ(linee(w), (QStringList{"0|30,00|30,00|0,00", "20|180,00|150,00|30,00", "10|7,00|0,00|7,00",
                                     "4.5|10,45|10,00|0,45", "100|2,00|1,00|1,00", "6|1,00|1,00|0,00",
                                     "7|1,00|1,00|0,00", "8|1,00|1,00|0,00", "9|1,00|1,00|0,00"}));
    EXPECT_EQ(w.righerisultato(), 9);
}

// Both dates are checked at "OK": a refused one computes nothing.
TEST_F(RiepilogoProva, DateControllate) {
    RIEPCORR w;
    risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
    periodo(w, "01/03/2003", "31/02/2003");
    risposte.verifica();
    EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "");
    annolavoro = "2024";
    mascheradata = "__/__/2024";
    QString d = "29/02/2024";
    EXPECT_TRUE(controlladataanno(d));
    annolavoro = "2003";
}

// Enter, by Return or by the keypad, leaves the end date as a click on "OK"
// does: its refusal comes at that field, before the start date, wrong as
// well, is examined, and nothing is summed.
TEST_F(RiepilogoProva, InvioLasciaPrimaIlCampo) {
    RIEPCORR w;
    attiva(w);
    auto* alla = w.findChild<controlli::CampoTesto*>("text2");
    alla->setFocus();
    ASSERT_TRUE(alla->hasFocus());
    w.findChild<controlli::CampoTesto*>("text1")->impostatesto("30/02/2003");
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
        alla->impostatesto("31/02/2003");
        risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
        QTest::keyClick(alla, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        risposte.verifica();
        EXPECT_EQ(QApplication::focusWidget(), alla);
        EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "");
    }
}

TEST_F(RiepilogoProva, TabellaDelleAliquote) {
    const AliquoteRiepilogo a = aliquoteriepilogo();
    EXPECT_TRUE(a[0].raccoglie);   // "E", 0
    EXPECT_TRUE(a[1].raccoglie);   // 20
    EXPECT_FALSE(a[3].raccoglie);  // 20 again
    EXPECT_FALSE(a[10].raccoglie); // a free slot: 0 again
    EXPECT_EQ(a[4].aliquota, 4.5);
}

// A read failing in the middle of the walk ends it with one report; the
// documents read before it show.
TEST_F(RiepilogoProva, LetturaFallitaMostraIlLetto) {
    RIEPCORR w;
    VmxArmaGuasto(nomearchivio("xx"), VmxChiamata::get, 3, 13);
    risposte.atteso(ui::critico, "Errore", "ERRORE DOS");
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapporto(13, "lettura dati", "documenti", 871));
    periodo(w, "01/03/2003", "31/03/2003");
    VmxDisarmaGuasti();
    risposte.verifica();
    EXPECT_EQ(linee(w), (QStringList{"0|30,00|30,00|0,00", "20|180,00|150,00|30,00"}));
    EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "210,00");
}

// Lines beyond the seven of the window, added while it shows, are shown and
// laid out at once, one under the other.
TEST_F(RiepilogoProva, RigheAggiunteVisibiliSubito) {
    for (int n = 5; n <= 12; ++n) slot(n, QString("C%1").arg(n), n, 0, "");
    righe<recdocumento>("xx", {ricevuta("00009", "20030320", {{5, {5, 1, 0}}, {6, {6, 1, 0}}, {7, {7, 1, 0}},
                                                               {8, {8, 1, 0}}, {9, {9, 1, 0}}})});
    RIEPCORR w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    periodo(w, "01/03/2003", "31/03/2003");
    ASSERT_EQ(w.righerisultato(), 9);
    int sotto = -1;
    for (int i : {7, 9, 10}) {
        const QLabel* l = w.findChild<QLabel*>(QStringLiteral("Aliquota(%1)").arg(i));
        EXPECT_TRUE(l->isVisible()) << i;
        EXPECT_GT(l->y(), sotto) << i;
        EXPECT_LE(l->geometry().bottom(), l->parentWidget()->height()) << i;
        sotto = l->geometry().bottom();
    }
}

// Receipts of rate 10 that cancel to the cent, the credit note last or
// first: the rate prints no line.
TEST_F(RiepilogoProva, AliquotaCheSiAnnullaSenzaRiga) {
    righe<recdocumento>("xx", {ricevuta("00010", "20030502", {{2, {10, 0.10, 0.10}}, {1, {20, 100, 20}}}),
                               ricevuta("00011", "20030502", {{2, {10, 0.20, 0.20}}}),
                               ricevuta("00012", "20030502", {{2, {10, -0.30, -0.30}}}),
                               ricevuta("00013", "20030603", {{2, {10, -0.30, -0.30}}, {1, {20, 100, 20}}}),
                               ricevuta("00014", "20030603", {{2, {10, 0.10, 0.10}}}),
                               ricevuta("00015", "20030603", {{2, {10, 0.20, 0.20}}})});
    for (const char* mese : {"05", "06"}) {
        const RiepilogoCorrispettivi r = riepilogocorrispettivi(aliquoteriepilogo(), QString("2003") + mese + "01",
                                                                QString("2003") + mese + "31", true);
        ASSERT_EQ(r.righe.size(), 1u) << mese;
        EXPECT_EQ(r.righe[0].aliquota, "20");
        EXPECT_EQ(r.righe[0].totale, "120,00");
        EXPECT_EQ(r.totale, "120,00");
    }
}
