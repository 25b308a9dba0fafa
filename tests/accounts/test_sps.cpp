// The parametric prints of customers and suppliers, read back line by line.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "accounts/sps.h"
#include "stampeprova.h"
#include "support/risponditore.h"

namespace {

// Drives the windows that print chosen columns of customers or suppliers, and compares the pages
// produced with expected ones built here by hand. The fixture stores accounts, opens a window by
// name and ticks columns with real mouse clicks; a click on Command1 then leaves the printed pages
// in the inherited pagine. Expected pages start with testata and go on with data rows, a closing
// rule and, on the last page, a line holding one blank. The last test skips the window and passes
// its parameters straight to pagine_parametrica.
const QString data = "14/05/2003";

QString regolasps(int n) { return QString(n, QChar(0xAF)); }

// The 56 subtracted is 16 for "Data: " and the date, 20 blanks, a 14-character title, 5 for "Pag.
// " and one page digit. With "STAMPA CLIENTI" and a one-digit page the line is exactly larghezza
// long; a longer title or number makes it longer, because the blanks don't shrink.
QStringList testata(const QString& titolo, int larghezza, int pagina, const QString& intestazioni) {
    return {regolasps(larghezza),
            "Data: " + data + QString(20, ' ') + titolo + QString(larghezza - 56, ' ') + "Pag. " +
                QString::number(pagina),
            "Azienda di prova", regolasps(larghezza), intestazioni};
}

class StampaParametrica : public StampeProva {
public:
    // The record from voce has no province yet, so it is put again under the same code once the
    // province is set.
    recconto parte(const QString& codice, const QString& nome, const QString& tipo, const QString& provincia) {
        recconto r = voce(codice, nome, tipo);
        r.provincia = provincia;
        EXPECT_EQ(VmxPut(hpc, codice, r, 0), 0);
        return r;
    }

    // EXPECT_NE is used because ASSERT_NE can't return from a function with a result. A null
    // pointer therefore reaches the caller, which has to assert on it before use.
    sps* finestra(const char* nome) {
        auto* w = qobject_cast<sps*>(caricafinestra(nome));
        EXPECT_NE(w, nullptr);
        if (w) w->show();
        return w;
    }

    // Clicks near the left edge, at mid height: a check box reacts on its indicator and text, and
    // the default click in the centre of a wide box could miss both. A click toggles, so an index
    // given twice ends as it began.
    static void spunta(sps* w, std::initializer_list<int> indici) {
        for (int i : indici) QTest::mouseClick(w->Check2[i], Qt::LeftButton, {}, QPoint(6, w->Check2[i]->height() / 2));
    }

};

}  // namespace

TEST_F(StampaParametrica, LarghezzaDelleColonneSpuntate) {
    RisponditoreScriptato r;
    sps* w = finestra("sps");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Stampa parametrica clienti");
    EXPECT_EQ(w->Label13->text(), "");
    const QStringList didascalie = {"Ragione sociale", "2° rigo ragione sociale", "Indirizzo", "CAP", "Città",
                                    "Provincia", "Partita iva", "Codice fiscale", "Telefono", "Fax",
                                    "Condizioni pagamento"};
    const auto caselle = w->findChildren<QCheckBox*>("Check2");
    ASSERT_EQ(caselle.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(w->Check2[i]->property("Index").toInt(), i);
        EXPECT_EQ(w->Check2[i]->text(), didascalie[i]);
    }
    // The cases share one window and build on each other. Column 5 takes 3, column 0 brings 31
    // more for 34, and a second click on 0 goes back to 3. The last case adds the other ten
    // columns, 235 in all, for 238.
    const struct { std::initializer_list<int> clic; const char* larghezza; } casi[] = {
        {{5}, "3"},
        {{0}, "34"},
        {{0}, "3"},  // ticked and unticked: back to before
        {{1, 2, 3, 4, 6, 7, 8, 9, 10, 0}, "238"},
    };
    for (const auto& c : casi) {
        spunta(w, c.clic);
        EXPECT_EQ(w->Label13->text(), c.larghezza);
    }
    // setChecked emits no clicked signal, so two real clicks on one box follow before the label is
    // read. They leave nothing ticked and the label shows "0", unlike the empty text of a window
    // just opened.
    for (int i = 0; i < 11; ++i) w->Check2[i]->setChecked(false);
    spunta(w, {3, 3});
    EXPECT_EQ(w->Label13->text(), "0");
    r.atteso(ui::esclamazione, "Vesko", "Non è stato selezionato nessun dato da stampare");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(pagine.empty());
}

// Each window prints one account type: "c" for sps, "f" for spsforn. The mastro and the "ag"
// account appear in neither. Rows follow the name, so Bianchi's "MI " comes before Verdi's "ROM",
// though Verdi has the lower code.
TEST_F(StampaParametrica, SoloProvinciaClientiEFornitori) {
    parte("00060", "Verdi", "c", "ROMA");  // longer than its column: cut
    parte("00061", "Bianchi", "c", "MI");
    parte("00062", "Neri", "f", "TO");
    parte("00063", "Acquisti", "m", "XX");
    parte("00064", "Agente", "ag", "YY");
    const struct { const char* finestra; const char* titolo; const char* caption; QStringList righe; } casi[] = {
        {"sps", "STAMPA CLIENTI", "Stampa parametrica clienti", {"MI ", "ROM"}},
        {"spsforn", "STAMPA FORNITORI", "Stampa parametrica fornitori", {"TO "}},
    };
    for (const auto& c : casi) {
        pagine.clear();
        RisponditoreScriptato r;
        sps* w = finestra(c.finestra);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.caption);
        spunta(w, {5});
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        ASSERT_EQ(pagine.size(), 1u) << c.finestra;
        // The column is 3 wide, yet header and rules are 70: a narrow selection doesn't shrink the
        // page to its own width. The province heading is three blanks.
        EXPECT_EQ(pagine[0], (testata(c.titolo, 70, 1, "   ") + c.righe + QStringList{regolasps(70), " "})) << c.finestra;
        EXPECT_TRUE(w->isVisible());  // the window stays open
    }
}

TEST_F(StampaParametrica, TutteLeColonne) {
    recconto c = voce("00060", "Bianchi Mario & C. s.n.c. di Bianchi", "c");  // 36 characters
    c.descrizione2 = "Seconda riga";
    c.indirizzo = "Via Roma 1";
    c.cap = "20100";
    c.citta = "Milano";
    c.provincia = "MI";
    c.partitaiva = "01234567890";
    c.codicefiscale = "BNCMRA60A01F205X";
    c.telefono = "02 1234567";
    c.fax = "02 7654321";
    c.pagamento = "Rimessa diretta a vista";
    ASSERT_EQ(VmxPut(hpc, "00060", c, 0), 0);
    RisponditoreScriptato r;
    sps* w = finestra("sps");
    ASSERT_NE(w, nullptr);
    // Ticked from last to first, while the expected row runs from column 0 to 10: print order
    // doesn't depend on the order of the clicks.
    spunta(w, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    EXPECT_EQ(w->Label13->text(), "238");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // The second name line and the province have blank headings, but still take their 31 and 3
    // columns so that the later headings stay above their data.
    const QString intestazioni = QString("Ragione sociale").leftJustified(31) + QString(31, ' ') +
                                 QString("Indirizzo").leftJustified(31) + "CAP   " +
                                 QString("Città").leftJustified(26) + "   " + "P. iva      " +
                                 "Codice fiscale   " + QString("Telefono").leftJustified(25) +
                                 QString("Fax").leftJustified(25) + QString("Pagamento").leftJustified(31);
    // The 36-character name is cut to 31 and fills its column, so "Seconda riga" follows it with
    // no blank between. The tax codes keep one blank after their 11 and 16 characters.
    const QString riga = QString("Bianchi Mario & C. s.n.c. di Bi") + QString("Seconda riga").leftJustified(31) +
                         QString("Via Roma 1").leftJustified(31) + "20100 " + QString("Milano").leftJustified(26) +
                         "MI " + "01234567890 " + "BNCMRA60A01F205X " + QString("02 1234567").leftJustified(25) +
                         QString("02 7654321").leftJustified(25) + QString("Rimessa diretta a vista").leftJustified(31);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(intestazioni.size(), 238);
    EXPECT_EQ(riga.size(), 238);
    EXPECT_EQ(pagine[0], (testata("STAMPA CLIENTI", 238, 1, intestazioni) + QStringList{riga, regolasps(238), " "}));
}

TEST_F(StampaParametrica, SaltoPaginaEPaginaFinale) {
    // In name order, not code order.
    parte("00063", "Alfa", "c", "AA");
    parte("00062", "Beta", "c", "BB");
    parte("00061", "Gamma", "c", "CC");
    parte("00060", "Delta", "c", "DD");
    // Five header lines and a first row make 6, still within the limit; the second row makes 7 and
    // closes the page.
    righepagina = 6;  // two data lines a page
    RisponditoreScriptato r;
    sps* w = finestra("sps");
    ASSERT_NE(w, nullptr);
    spunta(w, {5});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Four rows fill two pages exactly, and the closing rule and blank line still go out, on a
    // third page with its own header. Delta comes before Gamma, hence "DD " before "CC ".
    const std::vector<QStringList> attese = {
        testata("STAMPA CLIENTI", 70, 1, "   ") + QStringList{"AA ", "BB ", regolasps(70)},
        testata("STAMPA CLIENTI", 70, 2, "   ") + QStringList{"DD ", "CC ", regolasps(70)},
        testata("STAMPA CLIENTI", 70, 3, "   ") + QStringList{regolasps(70), " "},
    };
    EXPECT_EQ(pagine, attese);
}

TEST_F(StampaParametrica, DallaPaginaDieci) {
    // Ten rows at one a page reach a two-digit page number, plus an eleventh page for the closing
    // lines.
    for (int i = 0; i < 10; ++i) parte(codicecinque(60 + i), QString("Cliente %1").arg(i), "c", "PR");
    ParametriParametrica p;
    p.colonne[5] = true;
    p.tipo = "c";
    p.titolo = "STAMPA CLIENTI";
    p.righepagina = 0;  // one data line a page
    p.data = data;
    p.azienda = "Azienda di prova";
    const auto pagine = pagine_parametrica(p);
    ASSERT_EQ(pagine.size(), 11u);
    EXPECT_EQ(pagine[9], (testata("STAMPA CLIENTI", 70, 10, "   ") + QStringList{"PR ", regolasps(70)}));
    // The second digit of the page number isn't taken from the blanks before it, so the line
    // passes the 70 of the rules by one.
    EXPECT_EQ(pagine[9][1].size(), 71);
    EXPECT_EQ(pagine[10], (testata("STAMPA CLIENTI", 70, 11, "   ") + QStringList{regolasps(70), " "}));
}
