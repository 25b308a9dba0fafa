// The chart print in both orders, read back line by line.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include "accounts/stampapianoconti.h"
#include "accounts/stpc.h"
#include "pianoprova.h"
#include "platform/print/superficie.h"
#include "support/risponditore.h"

namespace {

// Prints the chart of accounts alphabetically and by mastro, and compares whole pages with
// expected ones. The fixture adds a cost account and one row in the sales and purchase registers
// to the chart of ContiProva, fixes the date and page length, and installs a print destination
// that keeps the pages in pagine. One test goes through the STPC window in euro and in lire; the
// other empties the chart and calls pagine_pianoconti directly.
const QString regolapiano = QString(95, QChar(0xAF));

QStringList testata(int pagina) {
    return {regolapiano,
            "Data: 14/05/2003" + QString(26, ' ') + "PIANO DEI CONTI" + QString(31, ' ') + "Pag.  " +
                QString::number(pagina),
            "Azienda di prova", regolapiano, "Descrizione                         Totale importi registrati"};
}

class StampaProva : public ContiProva {
public:
    // The base set-up has to run first, since voce and scrivi need its archives. The sales row is
    // worth 1000.5 + 234.25 = 1234.75, printed as 1.234,75 in euro and 1.235 in lire.
    void SetUp() override {
        ContiProva::SetUp();
        voce("00056", "Affitti", "cc", "00053", "c");
        recivavendite v;
        v.contropartita = "00052";
        v.imponibile = 1000.5;
        v.altriimporti = 234.25;
        scrivi("iv", "00000001", v);
        recivaacquisti a;
        a.contropartita = "00056";
        a.imponibile = 1500;
        scrivi("ia", "00000001", a);
        ui::impostaoggi(QDate(2003, 5, 14));
        bufdatazr.ragionesociale = "Azienda di prova";
        righepagina = 7;
        stampa::installadestinazione([this](const stampa::Documento& d, stampa::Modo) { pagine = d.pagine; });
    }
    // The destination holds a lambda that captures this fixture, so it is replaced before the
    // fixture goes away; the fixed date is cleared too.
    void TearDown() override {
        stampa::installadestinazione({});
        ui::impostaoggi(QDate());
        ContiProva::TearDown();
    }
    std::vector<QStringList> pagine;
};

}  // namespace

TEST_F(StampaProva, DueOrdiniInEuroEInLire) {
    const struct { bool alfabetico; qint16 euro; const char* vendite; const char* affitti; const char* zero; } casi[] = {
        {true, 1, "1.234,75", "1.500,00", "0,00"},
        {false, 1, "1.234,75", "1.500,00", "0,00"},
        {true, 0, "1.235", "1.500", "0"},
        {false, 0, "1.235", "1.500", "0"},
    };
    for (const auto& c : casi) {
        euro = c.euro;
        pagine.clear();
        // An account line is a blank, the name in 30 columns and the amount in 20. The order by
        // mastro indents the amount by one more blank.
        auto conto = [&](const char* nome, const char* importo, bool permastro) {
            return " " + QString(nome).leftJustified(30) + (permastro ? " " : "") + QString(importo).rightJustified(20);
        };
        std::vector<QStringList> attese;
        if (c.alfabetico) {
            // With righepagina at 7, five header lines and three rows make 8 and close the page.
            // Mastri are sorted among the accounts, marked with an asterisk and without an amount.
            attese = {testata(1) + QStringList{conto("Affitti", c.affitti, false), conto("Predefinito", c.zero, false),
                                               "*Ricavi vendite", regolapiano},
                      testata(2) + QStringList{"*Spese generali", conto("Vendite merci", c.vendite, false), regolapiano}};
        } else {
            // The first mastro has one blank line before it, later ones two. Those two blanks and
            // the name stay together: page 2 goes on to 9 lines before it closes, and Affitti
            // moves to page 3, apart from its mastro's name.
            attese = {testata(1) + QStringList{" ", "Ricavi vendite", conto("Predefinito", c.zero, true), regolapiano},
                      testata(2) + QStringList{conto("Vendite merci", c.vendite, true), " ", " ", "Spese generali", regolapiano},
                      testata(3) + QStringList{conto("Affitti", c.affitti, true), regolapiano}};
        }
        RisponditoreScriptato r;
        auto* w = qobject_cast<STPC*>(caricafinestra("STPC"));
        ASSERT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(w->Option2->isChecked());
        EXPECT_FALSE(w->Check3->isChecked());
        // Option2, the order by mastro, is already on in a new window, so just the alphabetical
        // cases need a choice.
        if (c.alfabetico) w->Option1->setChecked(true);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        ASSERT_EQ(pagine.size(), attese.size()) << c.alfabetico;
        for (size_t i = 0; i < attese.size(); ++i) EXPECT_EQ(pagine[i], attese[i]) << c.alfabetico << " " << i;
        EXPECT_FALSE(w->isVisible());
        // The closed window waits for a deferred delete, which no event loop runs here. Sending it
        // by hand lets the next case load a new window with its default options.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(finestracaricata("STPC"), nullptr);
    }
}

TEST_F(StampaProva, PianoVuoto) {
    // The six accounts of the base chart and the 00056 added in SetUp; one left behind would put a
    // line on the page.
    for (const char* codice : {"00010", "00051", "00052", "00053", "00054", "00055", "00056"})
        ASSERT_EQ(VmxDelete(hpc, codice), 0);
    ParametriStampa p;
    p.data = "14/05/2003";
    p.azienda = "Azienda di prova";
    for (const auto ordine : {OrdineStampa::alfabetico, OrdineStampa::permastro}) {
        p.ordine = ordine;
        const auto pagine = pagine_pianoconti(p, [](const QString&) { return 0.0; });
        // Even with no accounts a page comes out, with header and closing rule. The order by
        // mastro also prints its opening blank line, which doesn't depend on finding a mastro.
        const QStringList attesa = testata(1) + QStringList(ordine == OrdineStampa::permastro ? QStringList{" "} : QStringList{}) + QStringList{regolapiano};
        ASSERT_EQ(pagine.size(), 1u);
        EXPECT_EQ(pagine[0], attesa);
    }
}
