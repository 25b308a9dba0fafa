// The movement print read back line for line: heading with page number,
// lines and totals in both money modes, the selection rules, the page
// breaks, numbers wider than their column, the checks at "OK" and a read
// that fails.
#include <QAction>
#include <QMdiSubWindow>

#include "accounts/registra.h"
#include "platform/controls/campotesto.h"
#include "printing/antep.h"
#include "shell/mdiform1.h"
#include "provastampemovimenti.h"
#include "warehouse/stamovm.h"
#include "warehouse/stampamovimenti.h"

namespace {

// Heading and lines share one grid, so the captions must end or begin where the cells do: "N.doc."
// ends at column 20, "Cliente/Fornitore" begins after 21, "Articolo" after 52, "Quantità" ends at
// 80 and "Valore" at 94. Moving a cell in rigamovimenti() means moving its caption here too.
const QString colonnemovimenti =
    "   Data       N.doc. Cliente/Fornitore              Articolo            Quantità        Valore";

// The heading takes five lines, so the first movement of a page stands at index 5, on which the
// indices in the tests below rely. The page number is the one part that varies; the date is a
// literal, so the print has to run with 14/05/2003 as its date.
QStringList testamovimenti(int pagina) {
    return {regolastampa(),
            "Data: 14/05/2003" + QString(18, ' ') + "MOVIMENTI DI MAGAZZINO" + QString(31, ' ') + "Pag.  " +
                QString::number(pagina),
            "Azienda di prova", regolastampa(), colonnemovimenti};
}

// Builds the expected line from cells already formatted as text. The widths are 2 + 1 + 10 + 1 + 6
// + 1 + 31 + 14 + 14 + 14 = 94. The justifying calls pad but do not cut, so a caller has to pass a
// name or document number already shortened as the print would shorten it, or the expected line
// comes out longer than 94.
QString rigamovimenti(const char* tipo, const char* data, const char* numero, const char* nome, const char* codice,
             const char* quantita, const char* valore) {
    return QString(tipo) + ' ' + data + ' ' + QString(numero).rightJustified(6) + ' ' +
           QString(nome).leftJustified(31) + QString(codice).leftJustified(14) + QString(quantita).rightJustified(14) +
           QString(valore).rightJustified(14);
}

// Both labels are 16 characters long, "Totale valore:" by means of two closing blanks, so that the
// totals end in the same column, 31. With its two rules the closing block takes four lines.
QStringList fine(const char* quantita, const char* valore) {
    return {regolastampa(), "Totale quantità:" + QString(quantita).rightJustified(15),
            "Totale valore:  " + QString(valore).rightJustified(15), regolastampa()};
}

class Movimenti : public ProvaStampeMagazzino {
public:
    // The base set-up runs first because the records are added to the state it leaves. The three
    // accounts differ in kind, "c", "f" and "ag", so that the tests can tell which kinds a
    // selection accepts.
    void SetUp() override {
        ProvaStampeMagazzino::SetUp();
        articolo("A1", "Vite", "V");
        articolo("B2", "Bullone", "V");
        conto("00001", "Rossi Mario", "c");
        conto("00002", "Bianchi Forniture", "f");
        conto("00003", "Verdi Agente", "ag");
    }
    // Takes dates as they are typed, dd/mm/yyyy, while movimento() and pagine_movimenti() take
    // them as yyyymmdd.
    void date(STAMOVM& w, const QString& dalla, const QString& alla) {
        figlio<controlli::CampoTesto>(w, "text1")->impostatesto(dalla);
        figlio<controlli::CampoTesto>(w, "text2")->impostatesto(alla);
    }
    // Clicking the button runs the window's checks before the print, unlike pagine_movimenti(),
    // which the tests call without a window.
    void ok(STAMOVM& w) { figlio<QPushButton>(w, "Command1")->click(); }
};

}  // namespace

TEST_F(Movimenti, RigheETotaliInEuroDalPrimoMovimentoDellaDataIniziale) {
    // Movements 1 to 3 lie on the two end dates, which both belong to the range; 4 and 5 lie one
    // day outside on either side. The totals prove them left out: 10 + 2,5 + 1 = 13,50 and 25,5 +
    // 12 + 3 = 40,50.
    movimento(1, "ca", "20030301", "0042", "A1", 10, 25.5, "00002");
    movimento(2, "sc", "20030310", "7", "B2", 2.5, 12, "00001");
    movimento(3, "sc", "20030310", "FT/12345", "A1", 1, 3);
    movimento(4, "sc", "20030228", "1", "A1", 1, 1);
    movimento(5, "sc", "20030311", "1", "A1", 1, 1);
    STAMOVM w;
    EXPECT_EQ(w.windowTitle(), "Stampa movimenti di magazzino");
    date(w, "01/03/2003", "10/03/2003");
    ok(w);
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    // The document number loses its leading zeros ("0042" becomes "42"), and one that is not all
    // digits is cut to six characters ("FT/12345" becomes "FT/123"). The third movement names no
    // account, so its name cell stays blank and the article keeps its column.
    EXPECT_EQ(pagine[0], testamovimenti(1) + QStringList({
                                        rigamovimenti("ca", "01/03/2003", "42", "Bianchi Forniture", "A1", "10,00", "25,50"),
                                        rigamovimenti("sc", "10/03/2003", "7", "Rossi Mario", "B2", "2,50", "12,00"),
                                        rigamovimenti("sc", "10/03/2003", "FT/123", "", "A1", "1,00", "3,00"),
                                    }) + fine("13,50", "40,50"));
    // A literal width keeps a mistake in rigamovimenti() from hiding the same mistake in the
    // print.
    EXPECT_EQ(pagine[0][5].size(), 94);
}

TEST_F(Movimenti, InLireQuantitaConDecimaliValoreInteroEZeroInBianco) {
    // The switch is set before the print runs, and the same window then prints twice: once for a
    // day with a movement and once for a day without, giving one document per click of "OK".
    euro = 0;
    movimento(1, "ca", "20030301", "1", "A1", 2.75, 1500);
    STAMOVM w;
    date(w, "01/03/2003", "01/03/2003");
    ok(w);
    date(w, "02/03/2003", "02/03/2003");
    ok(w);
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testamovimenti(1) + QStringList({rigamovimenti("ca", "01/03/2003", "1", "", "A1",
                                                                                    "2,75", "1.500")}) +
                                                      fine("2,75", "1.500")}));
    // No movement: the quantity total keeps its decimals as in euro, the
    // zero value prints as blanks.
    EXPECT_EQ(documenti[1], (std::vector<QStringList>{testamovimenti(1) + fine("0,00", "")}));
    // Spelled out without fine(), so that the padding itself is checked: eleven blanks and "0,00"
    // fill the 15 columns. Index 6 is the quantity total because with no movements the closing
    // rule follows the heading directly, at index 5.
    EXPECT_EQ(documenti[1][0][6], "Totale quantità:           0,00");
}

TEST_F(Movimenti, ValoreEDocumentoPiuLarghiDellaColonnaStampatiInteri) {
    euro = 0;
    conto("00004", "Ragione sociale lunga trentacinque c", "f");
    // Seven digits remain of the document number once its leading zero is dropped, still one more
    // than the column holds. All digits, it is not shortened as "FT/12345" is in the test above.
    movimento(1, "ca", "20030301", "01234567", "A1", 1, 123456789012.0, "00004");
    movimento(2, "ca", "20030301", "2", "A1", 1, 900000000000.0);
    // Called without the window, so the dates are given as yyyymmdd and the three empty fields
    // leave the selection open.
    const auto pagine = pagine_movimenti({"", "20030301", "20030301", "", ""});
    ASSERT_EQ(pagine.size(), 1u);
    // Seven digits of the document and fifteen of the value, a blank before
    // them: the line grows by three, the cells after each number move right;
    // the name keeps its 31 columns.
    EXPECT_EQ(pagine[0][5], "ca 01/03/2003 1234567 Ragione sociale lunga trentacin" + QString("A1").leftJustified(14) +
                                "          1,00" + " 123.456.789.012");
    EXPECT_EQ(pagine[0][8], "Totale quantità:           2,00");
    EXPECT_EQ(pagine[0][9], "Totale valore:  1.023.456.789.012");
}

TEST_F(Movimenti, CategoriaAttualeFiltriSenzaMaiuscoleEArticoloCancellato) {
    // The article's category, not the movement, hides movement 3: were it printed, the first
    // totals would read 10,00 and not 5,00. Movement 4 names an article that was never written,
    // which must not be taken for a hidden one.
    articolo("C3", "Nascosto", "**********");
    movimento(1, "ca", "20030301", "1", "A1", 1, 1, "00002");
    movimento(2, "sc", "20030301", "2", "a1", 1, 1, "00001");
    movimento(3, "ca", "20030301", "3", "C3", 5, 5, "00002");
    movimento(4, "ca", "20030301", "4", "Z9", 2, 2, "00002");
    movimento(5, "ca", "20030301", "5", "B2", 1, 1, "00003");
    STAMOVM w;
    date(w, "01/03/2003", "01/03/2003");
    ok(w);
    // A code typed in lower case, with the kind "Carico".
    figlio<QRadioButton>(w, "Option2")->click();
    // The code matches "A1" in spite of its case. Movement 2 holds "a1" exactly as typed and is
    // still left out, because it is of kind "sc" while "Carico" selects "ca".
    figlio<QLineEdit>(w, "text3")->setText("a1");
    ok(w);
    // The counterpart with "Tutti".
    figlio<QRadioButton>(w, "Option1")->click();
    // The article has to be cleared, or "a1" would still apply and shut out movement 5, which is
    // on B2. The name is set after the option is clicked, because changing the option can empty
    // it.
    figlio<QLineEdit>(w, "text3")->clear();
    figlio<QLineEdit>(w, "text4")->setText("Verdi Agente");
    ok(w);
    ASSERT_EQ(documenti.size(), 3u);
    const QString a1 = rigamovimenti("ca", "01/03/2003", "1", "Bianchi Forniture", "A1", "1,00", "1,00");
    // The second line shows the code as the movement holds it, "a1", and not as the article's
    // record spells it. The totals add 1 + 1 + 2 + 1 = 5,00.
    EXPECT_EQ(documenti[0][0],
              testamovimenti(1) + QStringList({a1, rigamovimenti("sc", "01/03/2003", "2", "Rossi Mario", "a1", "1,00", "1,00"),
                                      // The article is gone: the movement is printed.
                                      rigamovimenti("ca", "01/03/2003", "4", "Bianchi Forniture", "Z9", "2,00", "2,00"),
                                      rigamovimenti("ca", "01/03/2003", "5", "Verdi Agente", "B2", "1,00", "1,00")}) +
                  fine("5,00", "5,00"));
    EXPECT_EQ(documenti[1][0], testamovimenti(1) + QStringList({a1}) + fine("1,00", "1,00"));
    EXPECT_EQ(documenti[2][0],
              testamovimenti(1) + QStringList({rigamovimenti("ca", "01/03/2003", "5", "Verdi Agente", "B2", "1,00", "1,00")}) +
                  fine("1,00", "1,00"));
}

// The name has to go when the option changes, since an account that suits one kind of movement may
// be refused under another, as the test of the checks at "OK" shows for a customer under "Carico".
TEST_F(Movimenti, OpzioneCambiaEtichettaESvuotaIlNominativo) {
    STAMOVM w;
    auto* text4 = figlio<QLineEdit>(w, "text4");
    text4->setText("Rossi Mario");
    figlio<QRadioButton>(w, "Option2")->click();
    EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "Fornitore:");
    EXPECT_TRUE(text4->text().isEmpty());
    figlio<QRadioButton>(w, "Option3")->click();
    EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "Cliente:");
    figlio<QRadioButton>(w, "Option6")->click();
    EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "Cliente/Forn.:");
}

TEST_F(Movimenti, LaPaginaSiRompeAncheDopoL_UltimaRiga) {
    // Exactly as many movements as one page holds, so that the break falls after the last of them.
    // A break tested only before printing a further line would leave the totals on page 1.
    for (int i = 1; i <= 56; ++i) movimento(i, "ca", "20030301", QString::number(i), "A1", 1, 1);
    const auto pagine = pagine_movimenti({"", "20030301", "20030301", "", ""});
    // 56 lines fill the page: the rule closes it, and the totals stand on a
    // page of their own under the heading.
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].size(), 5 + 56 + 1);
    // Index 60 is the 56th movement: five heading lines, then 55 movements before it.
    EXPECT_EQ(pagine[0][60], rigamovimenti("ca", "01/03/2003", "56", "", "A1", "1,00", "1,00"));
    EXPECT_EQ(pagine[0].last(), regolastampa());
    EXPECT_EQ(pagine[1], testamovimenti(2) + fine("56,00", "56,00"));
}

TEST_F(Movimenti, OkControllaDallaDataEIlNominativoSenzaStampare) {
    movimento(1, "ca", "20030301", "1", "A1", 1, 1, "00002");
    RisponditoreScriptato r;
    STAMOVM w;
    // Qt delivers focus events only to an active window, and this test depends on where the focus
    // goes.
    attiva(w);
    // Enter with the focus still in "Dalla data:", holding a date of
    // another year.
    auto* text1 = figlio<controlli::CampoTesto>(w, "text1");
    text1->setFocus();
    text1->impostatesto("01/03/2002");
    figlio<controlli::CampoTesto>(w, "text2")->impostatesto("31/03/2003");
    // The expected message is set before the key is pressed, because the message comes up while
    // the key press is still being handled.
    r.atteso(ui::esclamazione, "Errore", "La data deve essere dell'anno 2003");
    QTest::keyClick(text1, Qt::Key_Return);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.focusWidget(), text1);
    EXPECT_TRUE(documenti.empty());

    // A name that matches no account, then a customer under "Carico".
    date(w, "01/03/2003", "31/03/2003");
    auto* text4 = figlio<QLineEdit>(w, "text4");
    text4->setText("Nessuno");
    // An unknown name is refused with a beep and the focus moved to the name; no message is
    // scripted for it. The beep counts in this test are running totals, so one more refusal means
    // one more than before.
    ok(w);
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(w.focusWidget(), text4);
    // The option is clicked before the name is typed, because the click empties the name. "Rossi
    // Mario" exists, but as a customer, and "Carico" wants a supplier.
    figlio<QRadioButton>(w, "Option2")->click();
    text4->setText("Rossi Mario");
    ok(w);
    EXPECT_EQ(r.beeps, 3);
    EXPECT_EQ(w.focusWidget(), text4);
    EXPECT_TRUE(documenti.empty());

    text4->setText("Bianchi Forniture");
    ok(w);
    // The accepted name leaves its account code in the global codiceconto: "Bianchi Forniture" is
    // 00002, the account of movement 1, which is therefore the line printed.
    EXPECT_EQ(codiceconto, "00002");
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], testamovimenti(1) +
                             QStringList({rigamovimenti("ca", "01/03/2003", "1", "Bianchi Forniture", "A1", "1,00", "1,00")}) +
                             fine("1,00", "1,00"));
}

TEST_F(Movimenti, LetturaCheFallisceFermaLaStampaConUnSoloAvviso) {
    for (int i = 1; i <= 3; ++i) movimento(i, "ca", "20030301", QString::number(i), "A1", 1, 1);
    RisponditoreScriptato r;
    // The second read fails with error 15. The first movement is already on the page, the third is
    // not reached, and the totals still close the page with the sums of what was printed.
    VmxArmaGuasto(nomearchivio("mm"), VmxChiamata::get, 2, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "lettura dati", "movim. magazzino"));
    const auto pagine = pagine_movimenti({"", "20030301", "20030331", "", ""});
    r.verifica();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], testamovimenti(1) + QStringList({rigamovimenti("ca", "01/03/2003", "1", "", "A1", "1,00", "1,00")}) +
                             fine("1,00", "1,00"));
}

TEST_F(Movimenti, VociDelMenuApronoLeDueStampe) {
    RisponditoreScriptato r;
    MDIForm1 f;
    for (const char* voce : {"ma7", "ma13"}) {
        f.findChild<QAction*>(voce)->trigger();
        // Comparing with a QString compares the text; two plain char pointers would compare their
        // addresses.
        const char* nome = voce == QString("ma7") ? "STAMOVM" : "STAINV";
        QWidget* w = finestracaricata(nome);
        ASSERT_NE(w, nullptr) << nome;
        // The parent has to be a sub-window, which shows that the menu opens the print inside the
        // main window and not as a window of its own.
        EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr) << nome;
        EXPECT_EQ(figlio<QCheckBox>(*w, "Check1")->text(), "Anteprima:") << nome;
        EXPECT_TRUE(figlio<QRadioButton>(*w, "Option1")->isChecked()) << nome;
    }
}

TEST_F(Movimenti, F5NelNominativoApreLaRicercaDelTipo) {
    registraaccounts();
    STAMOVM w;
    auto* text4 = figlio<QLineEdit>(w, "text4");
    QStringList aperte;
    // Stands in for the user in the search window: it notes which window opened, leaves the chosen
    // name in the global sceltaricerca, from which the field is filled, and closes the window so
    // that the key press can return.
    auto scegli = [&aperte](QWidget* m) {
        aperte << m->objectName();
        sceltaricerca = "Verdi Agente";
        m->close();
    };
    // Has to be arranged before each F5, since the key press does not return while the modal
    // window is open. The option decides which window opens: ricerca7 for the initial choice,
    // ricerca3 after Option2, ricerca2 after Option4.
    almodale(scegli);
    QTest::keyClick(text4, Qt::Key_F5);
    EXPECT_EQ(text4->text(), "Verdi Agente");
    figlio<QRadioButton>(w, "Option2")->click();
    almodale(scegli);
    QTest::keyClick(text4, Qt::Key_F5);
    figlio<QRadioButton>(w, "Option4")->click();
    almodale(scegli);
    QTest::keyClick(text4, Qt::Key_F5);
    EXPECT_EQ(aperte, QStringList({"ricerca7", "ricerca3", "ricerca2"}));
}

TEST_F(Movimenti, AnteprimaConLeRigheDellaStampa) {
    movimento(1, "ca", "20030301", "1", "A1", 1, 1);
    STAMOVM w;
    date(w, "01/03/2003", "01/03/2003");
    figlio<QCheckBox>(w, "Check1")->setChecked(true);
    QStringList righe;
    almodale([&righe](QWidget* m) {
        auto* a = qobject_cast<ANTEP*>(m);
        ASSERT_NE(a, nullptr);
        // The lines are copied out before the window closes, so the checks after "OK" do not
        // depend on the preview still existing.
        righe = a->vsPrinter->documento().pagine.at(0);
        m->close();
    });
    ok(w);
    EXPECT_EQ(righe, testamovimenti(1) + QStringList({rigamovimenti("ca", "01/03/2003", "1", "", "A1", "1,00", "1,00")}) +
                         fine("1,00", "1,00"));
    // With the preview box ticked, "OK" sends nothing to the printer.
    EXPECT_TRUE(documenti.empty());
}

TEST_F(Movimenti, CodiceArticoloControllatoAllUscita) {
    RisponditoreScriptato r;
    STAMOVM w;
    attiva(w);
    auto* text3 = figlio<QLineEdit>(w, "text3");
    text3->setFocus();
    text3->setText("Z9");
    // Moving the focus away triggers the check. The unknown code "Z9" beeps and brings the focus
    // back; "B2" lets it go, leaves the beep count at 1 and shows the article's description in
    // Label5.
    figlio<QLineEdit>(w, "text4")->setFocus();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.focusWidget(), text3);
    text3->setText("B2");
    figlio<QLineEdit>(w, "text4")->setFocus();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(figlio<QLabel>(w, "Label5")->text(), "Bullone");
}

// Movements typed at the precision of quantity x price print to the cent
// (to the lira), and the value total is the sum of the lines as printed:
// 3,70368 + 2,33331 + 1,11114 print 3,70 + 2,33 + 1,11 = 7,14 (not 7,15 of
// the unrounded 7,14813); in lire 3.703,5 twice and 0,4 print 3.704 + 3.704
// + nothing = 7.408 (not 7.407 of the unrounded 7.407,4).
TEST_F(Movimenti, TotaleValoreSommaDelleRigheStampate) {
    struct Caso {
        bool ineuro;
        double valori[3];
        const char* stampati[3];
        const char* totale;
    };
    const Caso casi[] = {
        {true, {3.70368, 2.33331, 1.11114}, {"3,70", "2,33", "1,11"}, "7,14"},
        {false, {3703.5, 3703.5, 0.4}, {"3.704", "3.704", ""}, "7.408"},
    };
    // The numbering runs on from one case to the next, so that the second case does not reuse the
    // numbers of the first. Each case has its own day, and its print therefore reads just its own
    // three movements.
    int numero = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.totale);
        euro = c.ineuro ? 1 : 0;
        const QString giorno = c.ineuro ? "20030301" : "20030302";
        for (double v : c.valori) movimento(++numero, "ca", giorno, "1", "A1", 1, v);
        const auto pagine = pagine_movimenti({"", giorno, giorno, "", ""});
        ASSERT_EQ(pagine.size(), 1u);
        const QString data = c.ineuro ? "01/03/2003" : "02/03/2003";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pagine[0][5 + i], rigamovimenti("ca", data.toLatin1().constData(), "1", "", "A1", "1,00",
                                                      c.stampati[i]));
        // Five heading lines and three movements come before the closing block, which starts at
        // index 8.
        EXPECT_EQ(pagine[0].mid(8), fine("3,00", c.totale));
    }
}

// In lire the quantity total keeps the quantities' decimals, as its lines:
// 9.999.999,99 + 9.999.999,99 - 0,50 = 19.999.999,48 (not "19.999.999") and
// 9.999.999,99 + 9.999.999,99 = 19.999.999,98 (not "20.000.000").
TEST_F(Movimenti, InLireTotaleQuantitaComeLeRighe) {
    euro = 0;
    movimento(1, "ca", "20030301", "1", "A1", 9999999.99, 1000);
    movimento(2, "ca", "20030301", "2", "A1", 9999999.99, 1000);
    movimento(3, "ca", "20030302", "3", "A1", -0.5, -1000);
    // The range over both days takes in the negative movement, which lowers both totals: 1.000 +
    // 1.000 - 1.000 leaves 1.000. The second print stops at the first day and gives 2.000.
    const auto tre = pagine_movimenti({"", "20030301", "20030302", "", ""});
    ASSERT_EQ(tre.size(), 1u);
    EXPECT_EQ(tre[0].mid(5), QStringList({rigamovimenti("ca", "01/03/2003", "1", "", "A1", "9.999.999,99", "1.000"),
                                           rigamovimenti("ca", "01/03/2003", "2", "", "A1", "9.999.999,99", "1.000"),
                                           rigamovimenti("ca", "02/03/2003", "3", "", "A1", "-0,50", "-1.000")}) +
                                  fine("19.999.999,48", "1.000"));
    const auto due = pagine_movimenti({"", "20030301", "20030301", "", ""});
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].mid(7), fine("19.999.999,98", "2.000"));
}
