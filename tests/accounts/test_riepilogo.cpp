// The revenue and cost summary: the mastri, their amounts from the three VAT
// registers, the screen and the print in euro and in lire.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "accounts/riep1.h"
#include "accounts/riepilogo.h"
#include "platform/isam/guasti.h"
#include "stampeprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

const QString regola = QString(95, QChar(0xAF));
const QString regolatotale = QString(45, '-');

QString riga(const QString& descrizione, const QString& importo) {
    return descrizione.leftJustified(30) + importo.rightJustified(14);
}

QStringList testata() {
    return {regola, "Data: 14/05/2003" + QString(26, ' ') + "RIEPILOGO RICAVI E COSTI", "Azienda di prova", regola,
            "Descrizione                         Totale importi registrati"};
}

class RiepilogoProva : public StampeProva {
public:
    template <class R>
    void movimento(const char* registro, const char* chiave, const char* conto, double imponibile, double altri) {
        R r;
        r.contropartita = conto;
        r.imponibile = imponibile;
        r.altriimporti = altri;
        scrivi(registro, chiave, r);
    }

    struct Riga {
        QString chiave, conto;
        double imponibile, altri;
    };
    // Many rows of one register through one handle, in one transaction.
    template <class R>
    void movimenti(const char* registro, const std::vector<Riga>& righe) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio(registro), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (const Riga& g : righe) {
            R r;
            r.contropartita = g.conto;
            r.imponibile = g.imponibile;
            r.altriimporti = g.altri;
            EXPECT_EQ(VmxPut(h, g.chiave, r, 1), 0);
        }
        EXPECT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }

    // Two revenue mastri (one without rows), a cost mastro and one of
    // class "x"; rows in all three registers, a credit note, a row on a mastro
    // itself and a row whose account is not in the chart.
    void registrazioni() {
        voce("00060", "Ricavi vendite", "m", {}, "r");
        voce("00061", "Spese generali", "m", {}, "c");
        voce("00062", "Varie", "m", {}, "x");
        voce("00063", "Ricavi vuoto", "m", {}, "r");
        voce("00070", "Merci", "cc", "00060", "r");
        voce("00071", "Affitti", "cc", "00061", "c");
        voce("00072", "Diverse", "cc", "00062", "x");
        movimento<recivavendite>("iv", "00000001", "00070", 1234567.10, 0.20);
        movimento<recivavendite>("iv", "00000002", "00070", -100.10, 0);  // credit note
        movimento<recivaacquisti>("ia", "00000001", "00071", 500.25, 0.05);
        movimento<recivaacquisti>("ia", "00000002", "00099", 7777, 0);  // no such account
        movimento<recivaacquisti>("ia", "00000003", "00060", 10, 0);
        movimento<recivacorrispettivi>("ic", "00000001", "00070", 0.10, 0.20);
        movimento<recivacorrispettivi>("ic", "00000002", "00072", 50, 0);
    }

};

struct Valuta {
    qint16 euro;
    const char* ricavi;
    const char* zero;
    const char* costi;
    const char* differenza;
};
const Valuta valute[] = {
    {1, "1.234.477,50", "0,00", "500,30", "1.233.977,20"},
    {0, "1.234.478", "0", "500", "1.233.977"},
};

}  // namespace

TEST_F(RiepilogoProva, TabellaEImportiDeiMastri) {
    registrazioni();
    auto tabella = tabellamastri();
    totalimastri(tabella);
    ASSERT_EQ(tabella.size(), 4u);
    const struct { const char* codice; const char* descrizione; qint64 decimillesimi; const char* classe; } attese[] = {
        {"00060", "Ricavi vendite", 12344775000, "r"},
        {"00061", "Spese generali", 5003000, "c"},
        {"00062", "Varie", 500000, "x"},
        {"00063", "Ricavi vuoto", 0, "r"},
    };
    for (size_t i = 0; i < tabella.size(); ++i) {
        EXPECT_EQ(tabella[i].codice, attese[i].codice);
        EXPECT_EQ(tabella[i].descrizione, attese[i].descrizione);
        EXPECT_EQ(tabella[i].totale.decimillesimi, attese[i].decimillesimi) << attese[i].codice;
        EXPECT_EQ(tabella[i].classe, attese[i].classe);
    }
}

TEST_F(RiepilogoProva, VideoInEuroEInLire) {
    registrazioni();
    for (const Valuta& v : valute) {
        euro = v.euro;
        RisponditoreScriptato r;
        auto* w = qobject_cast<RIEP1*>(caricafinestra("RIEP1"));
        ASSERT_NE(w, nullptr);
        w->show();
        EXPECT_EQ(w->windowTitle(), "Riepilogo costi e ricavi");
        auto voci = [](QListWidget* l) {
            QStringList s;
            for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
            return s;
        };
        EXPECT_EQ(voci(w->List1), (QStringList{riga("Ricavi vendite", v.ricavi), riga("Ricavi vuoto", v.zero)}));
        EXPECT_EQ(voci(w->List2), QStringList{riga("Spese generali", v.costi)});
        EXPECT_EQ(w->Label3->text(), v.ricavi);
        EXPECT_EQ(w->Label4->text(), v.costi);
        EXPECT_EQ(w->Label5->text(), v.differenza);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->List1, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(finestracaricata("RIEP1"), nullptr);
    }
}

TEST_F(RiepilogoProva, StampaInEuroEInLire) {
    registrazioni();
    for (const Valuta& v : valute) {
        euro = v.euro;
        pagine.clear();
        RisponditoreScriptato r;
        auto* w = qobject_cast<riep2*>(caricafinestra("riep2"));
        ASSERT_NE(w, nullptr);
        w->show();
        EXPECT_EQ(w->windowTitle(), "Stampa riepilogo generale");
        EXPECT_FALSE(w->Check1->isChecked());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const QStringList attesa =
            testata() + QStringList{riga("Ricavi vendite", v.ricavi), riga("Ricavi vuoto", v.zero), regolatotale,
                                    riga("Totale ricavi:", v.ricavi), "", "", riga("Spese generali", v.costi),
                                    regolatotale, riga("Totale costi:", v.costi), "", "",
                                    riga("Ricavi - Costi:", v.differenza)};
        ASSERT_EQ(pagine.size(), 1u);
        EXPECT_EQ(pagine[0], attesa);
        EXPECT_FALSE(w->isVisible());  // closes after printing
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RiepilogoProva, SeicentoMastri) {
    for (int i = 0; i < 600; ++i) voce(codicecinque(100 + i), QString("Mastro %1").arg(i, 3, 10, QChar('0')), "m", {}, "c");
    voce("01000", "Ultimo conto", "cc", "00699", "c");
    movimento<recivaacquisti>("ia", "00000001", "01000", 12.34, 0);
    auto tabella = tabellamastri();
    totalimastri(tabella);
    ASSERT_EQ(tabella.size(), 600u);
    EXPECT_EQ(tabella[599].codice, "00699");
    EXPECT_EQ(tabella[599].totale.decimillesimi, 123400);
    const RiepilogoMastri r = calcolariepilogo(tabella, true);
    ASSERT_EQ(r.costi.size(), 600);
    EXPECT_EQ(r.costi[599], riga("Mastro 599", "12,34"));
}

// The figures of a year whose rows name accounts of every kind, in an order
// of their own in each register: a customer, a supplier, an account under a
// mastro of the other class, a mastro itself, a code longer than the chart's
// (its first five characters name the account), an empty one, accounts
// under a mastro that does not exist, a mastro whose own mastro is blank;
// credit notes, fractions of a cent, and three hundred rows of cents whose
// sum in doubles would not be exact.
TEST_F(RiepilogoProva, CifreDiOgniGenereDiConto) {
    voce("00001", "Clienti", "m", {}, "");
    voce("00060", "Ricavi vendite", "m", {}, "r");
    voce("00061", "Spese generali", "m", {}, "c");
    voce("00062", "Varie", "m", {}, "x");
    recconto senzarimando = voce("00064", "Mastro senza rimando", "m", {}, "c");
    senzarimando.mastro.clear();
    ASSERT_EQ(VmxPut(hpc, "00064", senzarimando, 2), 0);
    voce("00070", "Merci", "cc", "00060", "r");
    voce("00071", "Affitti", "cc", "00061", "c");
    voce("00072", "Diverse", "cc", "00062", "x");
    voce("00073", "Costo sotto i ricavi", "cc", "00060", "c");
    voce("00074", "Sotto nessun mastro", "cc", "00099", "c");
    voce("00075", "Fornitore", "f");
    voce("00076", "Sotto il mastro senza rimando", "cc", "00064", "c");
    voce("01001", "Cliente", "c");
    movimenti<recivavendite>("iv", {{"00000007", "00060", 0.01, 0},  // the mastro itself
                                    {"00000001", "00070", 1234567.10, 0.20},
                                    {"00000002", "00070", -100.10, 0},  // credit note
                                    {"00000003", "00073", 0.10, 0.20},
                                    {"00000004", "01001", 500, 0},
                                    {"00000005", "000701", 1, 0},
                                    {"00000006", "", 9, 0}});
    movimenti<recivaacquisti>("ia", {{"00000001", "00071", 500.25, 0.05},
                                     {"00000002", "00099", 7777, 0},  // no such account
                                     {"00000003", "00074", 33, 0},
                                     {"00000004", "00075", 44, 0},
                                     {"00000005", "00071", 1.005, -0.0001},
                                     {"00000006", "00076", 12.5, 0},
                                     {"00000007", "00064", 3, 0}});
    std::vector<Riga> corrispettivi = {{"00000001", "00070", 0.10, 0.20},
                                       {"00000002", "00072", 50, 0},
                                       {"00000003", "00071", -0.05, -0.05}};
    for (int k = 1; k <= 300; ++k)
        corrispettivi.push_back({QString("%1").arg(1000 + k, 8, 10, QChar('0')), "00071", k / 100.0, k % 2 ? 0 : -0.1});
    movimenti<recivacorrispettivi>("ic", corrispettivi);
    auto tabella = tabellamastri();
    totalimastri(tabella);
    const struct {
        const char* codice;
        qint64 decimillesimi;
    } attese[] = {
        {"00001", 5000000},      // the customer's 500
        {"00060", 12344688100},  // 1.234.567,30 - 100,10 + 0,30 + 1 + 0,01 + 0,30
        {"00061", 9377049},      // 500,30 + 1,0049 - 0,10 + 451,50 - 15
        {"00062", 500000},
        {"00064", 125000},  // the account under it; its own row counts nowhere
    };
    ASSERT_EQ(tabella.size(), std::size(attese));
    for (size_t i = 0; i < tabella.size(); ++i) {
        EXPECT_EQ(tabella[i].codice, attese[i].codice);
        EXPECT_EQ(qint64(tabella[i].totale.decimillesimi), attese[i].decimillesimi) << attese[i].codice;
    }
    const RiepilogoMastri r = calcolariepilogo(tabella, true);
    EXPECT_EQ(r.ricavi, QStringList{riga("Ricavi vendite", "1.234.468,81")});
    EXPECT_EQ(r.costi, (QStringList{riga("Spese generali", "937,70"), riga("Mastro senza rimando", "12,50")}));
    EXPECT_EQ(totaleriepilogo(r.totalericavi, true), "1.234.468,81");
    EXPECT_EQ(totaleriepilogo(r.totalecosti, true), "950,20");
    EXPECT_EQ(totaleriepilogo(r.totalericavi - r.totalecosti, true), "1.233.518,61");
}

// A register that does not open is reported by its open and its close, and
// the summary goes on with the others.
TEST_F(RiepilogoProva, RegistroCheNonSiApreLeAltreContano) {
    registrazioni();
    ASSERT_EQ(VmxKill(nomearchivio("ia")), 0);
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, errorearchivi, rapporto(13, "apertura file", "iva acquisti", 23));
    r.atteso(ui::esclamazione, errorearchivi, rapporto(4, "chiusura file", "iva acquisti", 42));
    auto tabella = tabellamastri();
    totalimastri(tabella);
    r.verifica();
    ASSERT_EQ(tabella.size(), 4u);
    EXPECT_EQ(qint64(tabella[0].totale.decimillesimi), 12344675000);  // sales and takings only
    EXPECT_EQ(qint64(tabella[1].totale.decimillesimi), 0);
    EXPECT_EQ(qint64(tabella[2].totale.decimillesimi), 500000);
}

// A read that fails ends its register where it fails, with no message; the
// registers after it count whole.
TEST_F(RiepilogoProva, LetturaCheFallisceFinisceIlSuoRegistro) {
    registrazioni();
    VmxArmaGuasto(nomearchivio("iv"), VmxChiamata::get, 1, 13);
    RisponditoreScriptato r;
    auto tabella = tabellamastri();
    totalimastri(tabella);
    VmxDisarmaGuasti();
    ASSERT_EQ(tabella.size(), 4u);
    EXPECT_EQ(qint64(tabella[0].totale.decimillesimi), 100000 + 3000);  // purchases' row on the mastro, takings
    EXPECT_EQ(qint64(tabella[1].totale.decimillesimi), 5003000);
    EXPECT_EQ(qint64(tabella[2].totale.decimillesimi), 500000);
}

TEST(PagineRiepilogo, ControlloPaginaDopoOgniPosizioneMaiDopoITotali) {
    const std::vector<PosizioneMastro> tabella = {
        {"00001", "R1", Importo{1000000}, "r"}, {"00002", "C1", Importo{3000000}, "c"},
        {"00003", "R2", Importo{500000}, "r"},  {"00004", "C2", Importo{-500000}, "c"},
        {"00005", "R3", Importo{0}, "r"},       {"00006", "X", Importo{7000000}, "x"},
    };
    ParametriRiepilogo p;
    p.righepagina = 6;
    p.data = "14/05/2003";
    p.azienda = "Azienda di prova";
    const std::vector<QStringList> attese = {
        // R1 (6), C1 not printed, R2 (7): the page closes after R2.
        testata() + QStringList{riga("R1", "100,00"), riga("R2", "50,00"), regola},
        // R3 (6), X; the totals take the count to 10 without closing the page,
        // and the first position of the costs closes it.
        testata() + QStringList{riga("R3", "0,00"), regolatotale, riga("Totale ricavi:", "150,00"), "", "", regola},
        // C1 (6), R2, C2 (7): closed.
        testata() + QStringList{riga("C1", "300,00"), riga("C2", "-50,00"), regola},
        testata() + QStringList{regolatotale, riga("Totale costi:", "250,00"), "", "",
                                riga("Ricavi - Costi:", "-100,00")},
    };
    EXPECT_EQ(pagine_riepilogo(tabella, p), attese);
}

// A description that fills its 30 columns and an amount that fills or passes
// its 14: a blank between them, the amount whole, the line longer.
TEST(PagineRiepilogo, ImportiPiuLarghiParoleASe) {
    struct Riga {
        const char* testo;
        const char* importo;
    };
    const struct {
        bool ineuro;
        qint64 ricavi, costi;
        Riga ricavo, totalericavi, costo, totalecosti, differenza;
    } casi[] = {
        {true, 9999999999900, -999999999900,
         {"Vendite al dettaglio reparto 2 999.999.999,99", "999.999.999,99"},
         {"Totale ricavi:                999.999.999,99", "999.999.999,99"},
         {"Acquisti merci da rivendere 20 -99.999.999,99", "-99.999.999,99"},
         {"Totale costi:                 -99.999.999,99", "-99.999.999,99"},
         {"Ricavi - Costi:               1.099.999.999,98", "1.099.999.999,98"}},
        {false, 999999999990000, -99999999990000,
         {"Vendite al dettaglio reparto 2 99.999.999.999", "99.999.999.999"},
         {"Totale ricavi:                99.999.999.999", "99.999.999.999"},
         {"Acquisti merci da rivendere 20 -9.999.999.999", "-9.999.999.999"},
         {"Totale costi:                 -9.999.999.999", "-9.999.999.999"},
         {"Ricavi - Costi:               109.999.999.998", "109.999.999.998"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ineuro ? "euro" : "lire");
        const std::vector<PosizioneMastro> tabella = {
            {"00060", "Vendite al dettaglio reparto 2", Importo{c.ricavi}, "r"},
            {"00061", "Acquisti merci da rivendere 20", Importo{c.costi}, "c"},
        };
        ParametriRiepilogo p;
        p.righepagina = 60;
        p.data = "14/05/2003";
        p.azienda = "Azienda di prova";
        p.ineuro = c.ineuro;
        const std::vector<QStringList> attese = {
            testata() + QStringList{c.ricavo.testo, regolatotale, c.totalericavi.testo, "", "", c.costo.testo,
                                    regolatotale, c.totalecosti.testo, "", "", c.differenza.testo}};
        const auto pagine = pagine_riepilogo(tabella, p);
        EXPECT_EQ(pagine, attese);
        ASSERT_EQ(pagine.size(), 1u);
        // Every amount a word of its own on its printed line.
        const std::pair<int, Riga> stampate[] = {
            {5, c.ricavo}, {7, c.totalericavi}, {10, c.costo}, {12, c.totalecosti}, {15, c.differenza}};
        for (const auto& [n, r] : stampate)
            EXPECT_TRUE(parole(pagine[0].value(n)).contains(r.importo)) << pagine[0].value(n).toStdString();
        // The screen lists show the same lines.
        const RiepilogoMastri video = calcolariepilogo(tabella, c.ineuro);
        EXPECT_EQ(video.ricavi, QStringList{c.ricavo.testo});
        EXPECT_EQ(video.costi, QStringList{c.costo.testo});
    }
}
