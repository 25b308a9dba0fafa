// The masked text field and the numeric field, driven by keys as a user does.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "support/clic.h"
#include "support/mostrato.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

using namespace controlli;

TEST(CampoTesto, MascheraDataVuotaEDigitata) {
    CampoTesto campo;
    campo.impostamaschera("%%/%%/%%%%");
    EXPECT_EQ(campo.testo(), "__/__/____");
    campo.impostatesto("__/__/2024");
    EXPECT_EQ(campo.testo(), "__/__/2024");
    campo.setCursorPosition(0);
    QTest::keyClicks(&campo, "0503");
    EXPECT_EQ(campo.testo(), "05/03/2024");
    // Letters have no place in a date.
    campo.impostatesto("");
    campo.setCursorPosition(0);
    QTest::keyClicks(&campo, "1a2x");
    EXPECT_EQ(campo.testo(), "12/__/____");
}

namespace {

// A date field that, like the windows' own, takes its text when it gets the
// focus, beside a field that holds the focus first.
struct FinestraData : QObject {
    QWidget w;
    CampoTesto* altro;
    CampoTesto* data;
    QString entrata;
    bool rifiuta = false;

    explicit FinestraData(const QString& testo) : entrata(testo) {
        auto* l = new QVBoxLayout(&w);
        altro = new CampoTesto(&w);
        data = new CampoTesto(&w);
        data->impostamaschera("%%/%%/%%%%");
        data->impostatesto(testo);
        data->setFixedWidth(140);
        l->addWidget(altro);
        l->addWidget(data);
        data->installEventFilter(this);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        altro->setFocus();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == data && entratanelcampo(e)) data->impostatesto(entrata);
        // A window's check refusing the date: the field takes the focus back.
        if (o == data && e->type() == QEvent::FocusOut && rifiuta) data->setFocus();
        return false;
    }
};

}  // namespace

// Wherever the click put the cursor in a date with empty places, typing
// fills it from its first empty place and steps over the slashes.
TEST(CampoTesto, ClicOvunqueLaDataSiRiempieDallInizio) {
    struct Caso { QString entrata; DataCliccata clic; };
    std::vector<Caso> casi;
    for (const QString entrata : {"__/__/2026"})
        for (const DataCliccata& c : datecliccate("2026")) casi.push_back({entrata, c});
    // Half a date typed into the bare mask: the windows refuse it.
    casi.push_back({"__/__/____", {-1, false, "1312", "13/12/____", false}});
    casi.push_back({"__/__/____", {-1, true, "1312", "13/12/____", false}});
    for (const Caso& c : casi)
        for (bool giadentro : {false, true}) {
            SCOPED_TRACE(c.entrata.toStdString() + " " + nomecaso(c.clic) + (giadentro ? " nel campo" : ""));
            FinestraData f(c.entrata);
            if (giadentro) f.data->setFocus();
            digitadata(f.data, c.clic);
        }
}

// Half a date typed, a click anywhere: typing goes on at the first empty
// place. Keys move the cursor as they always did.
TEST(CampoTesto, DopoIlClicSiContinuaDalPrimoPostoVuoto) {
    FinestraData f("__/__/2024");
    clicnelcampo(f.data, 8);
    QTest::keyClicks(f.data, "12");
    clicnelcampo(f.data, -1);
    QTest::keyClicks(f.data, "07");
    EXPECT_EQ(f.data->testo(), "12/07/2024");
    clicnelcampo(f.data, 8);
    QTest::keyClick(f.data, Qt::Key_Home);
    QTest::keyClick(f.data, Qt::Key_Right);
    QTest::keyClicks(f.data, "5");
    EXPECT_EQ(f.data->testo(), "15/07/2024");
    // Shift alone (before a "/" on an Italian keyboard) is no key typed yet.
    f.data->impostatesto("15/07/2024");
    QTest::keyClick(f.data, Qt::Key_Shift);
    QTest::keyClicks(f.data, "2");
    EXPECT_EQ(f.data->testo(), "25/07/2024");
}

// A date shown whole, corrected in part: the month clicked, selected by a
// double-click, or reached with the arrows before another window was looked
// at and this one came back, takes what is typed where it stands. A click
// past a date's first empty place starts there.
TEST(CampoTesto, DataPienaCorrettaDoveSiClicca) {
    struct Caso {
        const char* nome;
        QString entrata;
        std::function<void(FinestraData&)> porta;
        QString digitato, atteso;
    };
    const auto altrafinestra = [](FinestraData& f) {
        QWidget altra;
        altra.show();
        altra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
        EXPECT_FALSE(f.data->hasFocus());
        f.w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
    };
    const Caso casi[] = {
        {"clic sul mese", "15/03/2003", [](FinestraData& f) { clicnelcampo(f.data, 3); }, "04", "15/04/2003"},
        {"clic trascinando sul mese", "15/03/2003", [](FinestraData& f) { clicnelcampo(f.data, 3, true); }, "04",
         "15/04/2003"},
        {"clic a metà mese", "15/03/2003", [](FinestraData& f) { clicnelcampo(f.data, 4); }, "4", "15/04/2003"},
        {"clic sull'anno", "15/03/2003", [](FinestraData& f) { clicnelcampo(f.data, 6); }, "2004", "15/03/2004"},
        {"doppio clic sul mese", "15/03/2003",
         [](FinestraData& f) {
             QTest::mouseDClick(f.data, Qt::LeftButton, {}, puntonelcampo(f.data, 4));
             EXPECT_EQ(f.data->selectedText(), "03/");
         },
         "04", "15/04/2003"},
        {"mese selezionato, finestra lasciata e ripresa", "15/03/2003",
         [&](FinestraData& f) {
             QTest::mouseDClick(f.data, Qt::LeftButton, {}, puntonelcampo(f.data, 4));
             altrafinestra(f);
             EXPECT_EQ(f.data->selectedText(), "03/");
         },
         "04", "15/04/2003"},
        {"frecce, finestra lasciata e ripresa", "15/03/2003",
         [&](FinestraData& f) {
             f.data->setFocus();
             QTest::keyClick(f.data, Qt::Key_Home);
             for (int i = 0; i < 4 && f.data->cursorPosition() < 3; ++i) QTest::keyClick(f.data, Qt::Key_Right);
             altrafinestra(f);
             EXPECT_EQ(f.data->cursorPosition(), 3);
         },
         "04", "15/04/2003"},
        // At or after its last place a date shown whole takes nothing more:
        // typing starts again from its first place.
        {"clic in fondo", "15/03/2003", [](FinestraData& f) { clicnelcampo(f.data, -1); }, "13122003",
         "13/12/2003"},
        {"clic in fondo, con le barre", "15/03/2003", [](FinestraData& f) { clicnelcampo(f.data, -1, true); },
         "13/12/2003", "13/12/2003"},
        {"clic dopo l'ultima cifra", "15/03/2003", [](FinestraData& f) { clicnelcampo(f.data, 10); }, "13/12/2003",
         "13/12/2003"},
        {"clic prima dell'ultima cifra", "15/03/2003", [](FinestraData& f) { clicnelcampo(f.data, 9); },
         "13122003", "13/12/2003"},
        // A date half typed goes on where it stopped, wherever clicked after.
        {"clic dopo il primo posto vuoto", "15/__/____", [](FinestraData& f) { clicnelcampo(f.data, 8); }, "042003",
         "15/04/2003"},
        {"maschera vuota cliccata a metà", "__/__/____", [](FinestraData& f) { clicnelcampo(f.data, 4); },
         "15042003", "15/04/2003"},
    };
    for (const Caso& c : casi)
        for (bool giadentro : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (giadentro ? " nel campo" : ""));
            RisponditoreScriptato r;
            FinestraData f(c.entrata);
            if (giadentro) f.data->setFocus();
            c.porta(f);
            ASSERT_TRUE(f.data->hasFocus());
            QTest::keyClicks(f.data, c.digitato);
            EXPECT_EQ(f.data->testo(), c.atteso);
            EXPECT_EQ(r.beeps, 0);
        }
}

// A key a field cannot take is refused with a beep, never dropped in
// silence: a digit past a full date or past the decimals, a character past
// the field's length, a letter in a figure. A comma where no decimals go
// stays in the text, as a point does, and the field refuses to be left with
// it.
TEST(CampoTesto, TastoRifiutatoSuona) {
    struct Caso {
        const char* nome;
        std::function<QLineEdit*(QWidget*)> crea;
        QString digitato, mostrato;
        int beeps;
        bool lasciato;
        const char* messaggio = nullptr;  // the refusal's box on leaving
    };
    const auto data = [](QWidget* w) {
        auto* c = campo(w, "data");
        c->impostamaschera("%%/%%/%%%%");
        c->impostatesto("15/03/2003");
        return c;
    };
    const auto cifre = [](int intere, int decimali) {
        return [=](QWidget* w) { return numero(w, "numero", intere, decimali); };
    };
    const Caso casi[] = {
        {"data piena, una cifra dopo Fine", data, "\x1b" "4", "15/03/2003", 1, true},
        {"data con le barre", data, "13/12/2003", "13/12/2003", 0, true},
        {"lettera in una data", data, "1a", "15/03/2003", 1, true},
        // A digit beyond the size goes in as typed, and the whole value is
        // refused on leaving: the field never keeps a value not typed.
        {"terzo decimale", cifre(5, 2), "1,555", "1,555", 1, false,
         "Valore non ammesso: al massimo 2 decimali"},
        {"sesta cifra intera", cifre(5, 2), "123456", "123456", 1, false,
         "Valore non ammesso: il massimo è 99.999,99"},
        {"decima cifra in lire", cifre(9, 0), "1.234.567.890", "1.234.567.890", 1, false,
         "Valore non ammesso: il massimo è 999.999.999"},
        {"lettera in un importo", cifre(5, 2), "1x", "1", 1, true},
        {"virgola senza decimali", cifre(6, 0), "1,5", "1,5", 1, false},
        {"virgola senza decimali, 22,5", cifre(10, 0), "22,5", "22,5", 1, false},
        {"punto senza decimali", cifre(6, 0), "1.5", "1.5", 1, false},
        {"virgola con i decimali", cifre(9, 2), "1,5", "1,5", 0, true},
        {"seconda virgola", cifre(6, 0), "1,5,", "1,5", 2, false},
        {"oltre la lunghezza", [](QWidget* w) { return campo(w, "testo", 3); }, "abcd", "abc", 1, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        QWidget w;
        auto* v = new QVBoxLayout(&w);
        QLineEdit* altro = campo(&w, "altro");
        v->addWidget(altro);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QLineEdit* f = c.crea(&w);
        v->addWidget(f);
        f->show();
        f->setFocus(Qt::TabFocusReason);
        if (qobject_cast<CampoNumerico*>(f)) f->clear();
        r.beeps = 0;
        // "\x1b" stands for the End key.
        QString digitato = c.digitato;
        if (digitato.startsWith(QChar(0x1b))) {
            QTest::keyClick(f, Qt::Key_End);
            digitato.remove(0, 1);
        }
        QTest::keyClicks(f, digitato);
        EXPECT_EQ(f->displayText(), c.mostrato);
        if (c.messaggio) r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        QTest::keyClick(f, Qt::Key_Tab);
        r.verifica();
        EXPECT_EQ(r.beeps, c.beeps);
        EXPECT_EQ(altro->hasFocus(), c.lasciato);
        EXPECT_EQ(f->displayText(), c.mostrato);
    }
}

// However the focus comes into a date, or a text the program puts into it
// while it has the focus, the first key typed fills it from its first empty
// place (the first place when none is empty), the slashes typed or not.
TEST(CampoTesto, ComunqueVengaIlFuocoLaDataSiRiempieDallInizio) {
    struct Via {
        const char* nome;
        std::function<void(FinestraData&)> entra;
    };
    const Via vie[] = {
        {"dal programma", [](FinestraData& f) { f.data->setFocus(); }},
        {"Tab", [](FinestraData& f) { QTest::keyClick(f.altro, Qt::Key_Tab); }},
        {"Maiusc+Tab", [](FinestraData& f) { f.data->setFocus(Qt::BacktabFocusReason); }},
        {"finestra riattivata",
         [](FinestraData& f) {
             f.data->setFocus();
             QWidget altra;
             altra.show();
             altra.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
             f.w.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
         }},
        {"testo del programma",
         [](FinestraData& f) {
             f.data->setFocus();
             QTest::keyClick(f.data, Qt::Key_Home);
             f.data->impostatesto(f.entrata);
         }},
        {"data rifiutata",
         [](FinestraData& f) {
             f.data->setFocus();
             f.rifiuta = true;
             QTest::keyClick(f.data, Qt::Key_Tab);
             f.rifiuta = false;
         }},
    };
    for (const QString entrata : {"__/__/2026", "15/06/2026", "__/__/____"})
        for (const Via& v : vie)
            for (const QString digitato : {"12032026", "12/03/2026"}) {
                SCOPED_TRACE(entrata.toStdString() + " " + v.nome + " " + digitato.toStdString());
                FinestraData f(entrata);
                v.entra(f);
                ASSERT_TRUE(f.data->hasFocus());
                QTest::keyClicks(f.data, digitato);
                EXPECT_EQ(f.data->testo(), "12/03/2026");
            }
}

// Digits and Backspace are typed, any other character beeps; Escape goes on
// to the window as from any field, and closes it.
TEST(CampoTesto, SoloCifreLasciaEscapeAllaFinestra) {
    RisponditoreScriptato r;
    QWidget w;
    auto* v = new QVBoxLayout(&w);
    auto* campo = new CampoTesto(&w);
    campo->impostasolocifre();
    auto* annulla = new QPushButton("&Annulla", &w);
    v->addWidget(campo);
    v->addWidget(annulla);
    QObject::connect(annulla, &QPushButton::clicked, &w, &QWidget::close);
    tastipredefiniti(&w, nullptr, annulla);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    campo->setFocus();
    QTest::keyClicks(campo, "1a2/3");
    QTest::keyClick(campo, Qt::Key_Backspace);
    EXPECT_EQ(campo->text(), "12");
    EXPECT_EQ(r.beeps, 2);
    QTest::keyClick(campo, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(r.beeps, 2);
}

// A text the program puts into a field without the focus shows from its first
// character, however long; the focus, a click or a key then finds the cursor
// where any line edit has it, so what the user types lands where it did.
TEST(CampoTesto, TestoCaricatoSiVedeDallInizio) {
    QWidget finestra;
    auto* v = new QVBoxLayout(&finestra);
    auto* altro = new QLineEdit(&finestra);
    auto* testo = new CampoTesto(&finestra);
    auto* numero = new CampoNumerico(&finestra);
    numero->impostacifre(11, 2);
    auto* semplice = new QLineEdit(&finestra);
    mostrainizio(semplice);
    for (QLineEdit* c : {altro, static_cast<QLineEdit*>(testo), static_cast<QLineEdit*>(numero), semplice}) {
        c->setFixedWidth(90);
        v->addWidget(c);
    }
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    const QString descrizione = "Martello carpentiere 500 g";

    struct Caso {
        const char* nome;
        QLineEdit* campo;
        std::function<void()> carica;
    };
    const std::vector<Caso> casi = {
        {"impostatesto", testo, [&] { testo->impostatesto(descrizione); }},
        {"lo stesso testo di nuovo", testo, [&] { testo->setText(descrizione); }},
        {"importo", numero, [&] { numero->impostavalore(12345678901.25); }},
        {"campo semplice", semplice, [&] { semplice->setText(descrizione); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        altro->setFocus();
        c.carica();
        const QString caricato = c.campo->text();
        ASSERT_GT(c.campo->fontMetrics().horizontalAdvance(caricato), c.campo->width());
        EXPECT_TRUE(mostradallinizio(c.campo));
        // The program gives it the focus: typing goes on at the end, or,
        // in a figure, replaces it whole, as after Tab.
        c.campo->setFocus();
        EXPECT_EQ(c.campo->cursorPosition(), caricato.size());
        QTest::keyClick(c.campo, Qt::Key_Backspace);
        EXPECT_EQ(c.campo->text(), c.campo == numero ? QString() : caricato.chopped(1));
        // Tab selects the whole text, as in any line edit.
        altro->setFocus();
        c.carica();
        c.campo->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.campo->selectedText(), c.campo->text());
        // A click puts the cursor where it falls.
        altro->setFocus();
        c.carica();
        QTest::mouseClick(c.campo, Qt::LeftButton, {}, puntonelcampo(c.campo, 0));
        EXPECT_EQ(c.campo->cursorPosition(), 0);
    }

    // A text set while the field has the focus leaves the cursor after it;
    // left without a key typed, the field shows its start again.
    testo->setFocus();
    testo->impostatesto(descrizione);
    EXPECT_EQ(testo->cursorPosition(), descrizione.size());
    altro->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(mostradallinizio(testo));
    // What the user typed stays in sight when the field is left.
    testo->setFocus();
    QTest::keyClicks(testo, " zincato");
    altro->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(testo->cursorPosition(), testo->text().size());
    // A date keeps its mask's rules: the cursor stays where the window puts it.
    auto* data = new CampoTesto(&finestra);
    data->impostamaschera("%%/%%/%%%%");
    altro->setFocus();
    data->impostatesto("05/03/2024");
    EXPECT_EQ(data->cursorPosition(), 10);
}

TEST(CampoTesto, MascheraQt) {
    EXPECT_EQ(mascheraqt("%%/%%/%%%%"), "00/00/0000;_");
    EXPECT_EQ(mascheraqt("A-%"), "\\A-0;_");
    EXPECT_EQ(mascheraqt(""), "");
}

TEST(CampoTesto, SoloNumeri) {
    CampoTesto campo;
    campo.impostasolonumeri(true);
    QTest::keyClicks(&campo, "12a,3");
    EXPECT_EQ(campo.testo(), "123");
    QTest::keyClick(&campo, Qt::Key_Backspace);
    EXPECT_EQ(campo.testo(), "12");
    campo.selectAll();
    campo.insert("4x");  // a paste of letters is refused too
    EXPECT_EQ(campo.testo(), "12");
}

TEST(CampoTesto, EventiDiTastieraMouseECambio) {
    CampoTesto campo;
    QSignalSpy cambi(&campo, &CampoTesto::cambiato);
    QSignalSpy mouse(&campo, &CampoTesto::mousegiu);
    std::vector<std::pair<int, int>> giu;
    std::vector<int> premuti;
    QObject::connect(&campo, &CampoTesto::tastogiu, [&](int& c, int m) { giu.push_back({c, m}); });
    QObject::connect(&campo, &CampoTesto::tastopremuto, [&](int& c) {
        premuti.push_back(c);
        if (c == 'x') c = 0;                          // cancelled by the handler
        if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';  // upper case by the handler
    });
    QTest::keyClick(&campo, Qt::Key_F5);
    QTest::keyClick(&campo, Qt::Key_F6, Qt::ShiftModifier);
    QTest::keyClicks(&campo, "axb");
    EXPECT_EQ(campo.testo(), "AB");
    // Shift has a key-down of its own (16) before F6.
    EXPECT_EQ(giu.at(0), std::make_pair(116, 0));
    EXPECT_EQ(giu.at(1), std::make_pair(16, 1));
    EXPECT_EQ(giu.at(2), std::make_pair(117, 1));
    EXPECT_EQ(premuti, (std::vector<int>{'a', 'x', 'b'}));
    EXPECT_EQ(cambi.count(), 2);
    QTest::mouseClick(&campo, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 3));
    ASSERT_EQ(mouse.count(), 1);
    EXPECT_EQ(mouse.at(0).at(0).toInt(), 2);
    EXPECT_EQ(mouse.at(0).at(1).toInt(), 1);
}

TEST(CampoTesto, TastoGiuAnnullatoNonArrivaAlCampo) {
    CampoTesto campo;
    QObject::connect(&campo, &CampoTesto::tastogiu, [](int& c, int) {
        if (c == 'A') c = 0;
    });
    QTest::keyClicks(&campo, "bab");
    EXPECT_EQ(campo.testo(), "bb");
}

TEST(Tasti, CodiciClassici) {
    struct Caso { int tasto; Qt::KeyboardModifiers mod; int codice; };
    const Caso casi[] = {
        {Qt::Key_F5, Qt::NoModifier, 116}, {Qt::Key_F8, Qt::NoModifier, 119},
        {Qt::Key_Escape, Qt::NoModifier, 27}, {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Period, Qt::NoModifier, 0}, {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_5, Qt::NoModifier, 53}, {Qt::Key_Q, Qt::ShiftModifier, 81},
        {Qt::Key_Delete, Qt::NoModifier, 46}, {Qt::Key_Down, Qt::NoModifier, 40},
    };
    for (const auto& c : casi) EXPECT_EQ(codicetasto(c.tasto, c.mod), c.codice) << c.tasto;
    EXPECT_EQ(statomaiuscole(Qt::ShiftModifier | Qt::AltModifier), 5);
}

TEST(CampoNumerico, StatoDelTestoDigitato) {
    using S = QValidator::State;
    struct Caso { const char* testo; int intere, decimali; double min, max; S atteso; };
    const Caso casi[] = {
        {"", 2, 1, -9, 99, S::Intermediate},   {"-", 2, 1, -9, 99, S::Intermediate},
        {"99", 2, 1, -9, 99, S::Acceptable},   {"100", 2, 1, -9, 99, S::Invalid},
        {"9,5", 2, 1, -9, 99, S::Acceptable},  {"9,55", 2, 1, -9, 99, S::Invalid},
        {"-9", 2, 1, -9, 99, S::Acceptable},   {"-10", 2, 1, -9, 99, S::Invalid},
        {"-1", 5, 0, 0, 99999, S::Invalid},    {"1,", 5, 0, 0, 99999, S::Intermediate},
        {"1,", 9, 2, -1e9, 1e9, S::Acceptable}, {"1.5", 9, 2, -1e9, 1e9, S::Acceptable},
        {"1,2,3", 9, 2, -1e9, 1e9, S::Invalid}, {"0", 5, 0, 1, 99999, S::Intermediate},
        {"12a", 5, 0, 0, 99999, S::Invalid},   {"١", 5, 0, 0, 99999, S::Invalid},
        // Dots grouping the thousands, as the lists show amounts.
        {"1.234,50", 6, 2, -1e6, 1e6, S::Acceptable}, {"-1.234.567", 11, 0, -1e11, 1e11, S::Acceptable},
        {"1234.567", 9, 2, -1e9, 1e9, S::Invalid}, {"1,234.5", 9, 2, -1e9, 1e9, S::Invalid},
        {"1.234.567", 6, 0, -1e9, 1e9, S::Invalid}, {"1.500", 9, 2, -1e9, 1e9, S::Acceptable},
        // A dot that cannot group thousands is the decimal mark...
        {"1.23", 6, 2, -1e6, 1e6, S::Acceptable}, {"1.", 9, 2, -1e9, 1e9, S::Acceptable},
        {"-12.50", 9, 2, -1e9, 1e9, S::Acceptable}, {"1.555", 9, 2, -1e9, 1e9, S::Acceptable},
        {"1.5555", 9, 2, -1e9, 1e9, S::Invalid},  {"1.5,", 9, 2, -1e9, 1e9, S::Invalid},
        // ... or, where no decimals go or more dots stand, groups typed so far.
        {"1.5", 5, 0, 0, 99999, S::Intermediate}, {"1.", 5, 0, 0, 99999, S::Intermediate},
        {"1.234.5", 9, 2, -1e9, 1e9, S::Intermediate}, {"1.2.3", 9, 2, -1e9, 1e9, S::Invalid},
        {"99.5", 5, 0, 0, 99999, S::Intermediate}, {"999.5", 5, 0, 0, 99999, S::Invalid},
        {"1.234.", 9, 2, -1e9, 1e9, S::Intermediate},
        // A comma where no decimals go stays, to be refused when the field is
        // left; a second comma, a letter after it, or too many digits before
        // it cannot be typed.
        {"1,5", 5, 0, 0, 99999, S::Intermediate}, {",5", 5, 0, 0, 99999, S::Intermediate},
        {"1,5,", 5, 0, 0, 99999, S::Invalid},     {"1,a", 5, 0, 0, 99999, S::Invalid},
        {"123456,5", 5, 0, 0, 99999, S::Invalid}, {"-1,5", 5, 0, 0, 99999, S::Invalid},
    };
    for (const auto& c : casi)
        EXPECT_EQ(statonumero(QString::fromUtf8(c.testo), c.intere, c.decimali, c.min, c.max), c.atteso) << c.testo;
}

TEST(CampoNumerico, ValoreETesto) {
    EXPECT_EQ(valoretesto("1234,56"), 1234.56);
    EXPECT_EQ(valoretesto("1.234,56"), 1234.56);
    EXPECT_EQ(valoretesto("-1.234.567"), -1234567);
    EXPECT_EQ(valoretesto(""), 0);
    EXPECT_EQ(valoretesto("-"), 0);
    EXPECT_EQ(valoretesto("1.5"), 1.5);
    EXPECT_EQ(valoretesto("-12.50"), -12.5);
    EXPECT_EQ(valoretesto("1."), 1);
    EXPECT_EQ(valoretesto("1.000"), 1000);
    EXPECT_EQ(testovalore(0, 1), "0,0");
    EXPECT_EQ(testovalore(-0.001, 2), "0,00");
    EXPECT_EQ(testovalore(1234.5, 2), "1234,50");
    EXPECT_EQ(testovalore(7, 0), "7");
}

TEST(CampoNumerico, DigitazioneConVirgolaDelTastierino) {
    CampoNumerico campo;
    campo.impostacifre(5, 2);
    campo.impostalimiti(0, 99999.99);
    QTest::keyClicks(&campo, "123");
    QTest::keyClick(&campo, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(&campo, "45");
    EXPECT_EQ(campo.text(), "123,45");
    EXPECT_DOUBLE_EQ(campo.valore(), 123.45);
    EXPECT_FALSE(campo.oltremisura());
    // The third decimal goes in as typed; the field refuses it on leaving.
    QTest::keyClicks(&campo, "6");
    EXPECT_EQ(campo.text(), "123,456");
    EXPECT_TRUE(campo.oltremisura());
    EXPECT_TRUE(campo.testorifiutato());
    campo.setText("123,45");
    QTest::keyClicks(&campo, "-");
    EXPECT_EQ(campo.text(), "123,45");
    campo.clear();
    QTest::keyClicks(&campo, "1234567");
    EXPECT_EQ(campo.text(), "1234567");
    EXPECT_TRUE(campo.oltremisura());
    EXPECT_EQ(campo.testomassimo(), "99.999,99");
    campo.impostavalore(3);
    EXPECT_EQ(campo.text(), "3,00");
}

// An amount shown with its thousands dots reads back whole; a digit taken
// out of it takes the dots away. A dot typed on the main keyboard where it
// cannot group thousands stays, the decimal mark.
TEST(CampoNumerico, ImportoConIPuntiDelleMigliaia) {
    CampoNumerico campo;
    campo.impostacifre(6, 2);
    campo.impostalimiti(-999999.99, 999999.99);
    campo.setText("1.234,50");
    EXPECT_DOUBLE_EQ(campo.valore(), 1234.5);
    QTest::keyClick(&campo, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(&campo, Qt::Key_Backspace);
    EXPECT_EQ(campo.text(), "1.234");
    QTest::keyClick(&campo, Qt::Key_Backspace);
    EXPECT_EQ(campo.text(), "123");
    EXPECT_DOUBLE_EQ(campo.valore(), 123);
    campo.clear();
    QTest::keyClicks(&campo, "1.5");
    EXPECT_EQ(campo.text(), "1.5");
    EXPECT_DOUBLE_EQ(campo.valore(), 1.5);
    // A comma cannot follow a decimal mark.
    QTest::keyClicks(&campo, ",");
    EXPECT_EQ(campo.text(), "1.5");
}

// Typed by keys and the field left with Tab: a dot that cannot group
// thousands is read as the decimal mark; where no decimals go, or the dots
// read neither way, a beep and the focus kept, the window's check not run.
TEST(CampoNumerico, PuntoLettoComeVirgolaORifiutatoUscendo) {
    struct Caso {
        const char* digitato;
        int decimali;
        bool lasciato;
        double valore;
    };
    const Caso casi[] = {
        {"1.5", 2, true, 1.5},      {"12.50", 2, true, 12.5},  {"1.", 2, true, 1},
        {"1.000", 2, true, 1000},   {"1.234,5", 2, true, 1234.5}, {"12,50", 2, true, 12.5},
        {"1.5", 0, false, 0},       {"1.000", 0, true, 1000},  {"1.234.5", 2, false, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.digitato) + " decimali " + std::to_string(c.decimali));
        RisponditoreScriptato r;
        QWidget w;
        auto* v = new QVBoxLayout(&w);
        auto* campo = numero(&w, "campo", 9, c.decimali);
        auto* altro = numero(&w, "altro", 9, 2);
        v->addWidget(campo);
        v->addWidget(altro);
        int uscite = 0;
        double letto = -1;
        struct Filtro : QObject {
            std::function<bool(QObject*, QEvent*)> f;
            bool eventFilter(QObject* o, QEvent* e) override { return f(o, e); }
        } filtro;
        filtro.f = [&](QObject* o, QEvent* e) {
            if (uscitadalcampo(e, o)) {
                ++uscite;
                letto = campo->valore();
            }
            return false;
        };
        campo->installEventFilter(&filtro);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        campo->setFocus();
        QTest::keyClicks(campo, c.digitato);
        QTest::keyClick(campo, Qt::Key_Tab);
        EXPECT_EQ(campo->text(), c.digitato);
        EXPECT_EQ(altro->hasFocus(), c.lasciato);
        EXPECT_EQ(campo->hasFocus(), !c.lasciato);
        EXPECT_EQ(r.beeps, c.lasciato ? 0 : 1);
        EXPECT_EQ(uscite, c.lasciato ? 1 : 0);
        if (c.lasciato) {
            EXPECT_DOUBLE_EQ(letto, c.valore);
        }
    }
}

// The refusal of a value beyond the field's size names the field by its
// label (the label whose buddy it is, else the one before it on its row) and
// gives its largest value, or its least for a value below 0. Tab leaves the
// field once it is put right.
TEST(CampoNumerico, OltreLaMisuraRifiutatoConIlNomeDelCampo) {
    struct Caso {
        const char* nome;
        bool compagno;  // the label's buddy, or only beside it
        int intere, decimali;
        bool negativi;
        const char* digitato;
        const char* messaggio;
    } casi[] = {
        {"Prezzo:", true, 7, 2, false, "12345678", "Prezzo: valore non ammesso, il massimo è 9.999.999,99"},
        {"&Quantità:", false, 5, 0, true, "-123456", "Quantità: valore non ammesso, il minimo è -99.999"},
        {"Totale", false, 11, 0, false, "123.456.789.012", "Totale: valore non ammesso, il massimo è 99.999.999.999"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        RisponditoreScriptato r;
        QWidget w;
        auto* v = new QVBoxLayout(&w);
        auto* riga = new QHBoxLayout;
        auto* etichetta = new QLabel(QString::fromUtf8(c.nome), &w);
        CampoNumerico* f = numero(&w, "numero", c.intere, c.decimali, c.negativi);
        if (c.compagno) etichetta->setBuddy(f);
        riga->addWidget(etichetta);
        riga->addWidget(f);
        v->addLayout(riga);
        QLineEdit* altro = campo(&w, "altro");
        v->addWidget(altro);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        f->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f, c.digitato);
        EXPECT_EQ(f->text(), c.digitato);
        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        QTest::keyClick(f, Qt::Key_Tab);
        r.verifica();
        EXPECT_TRUE(f->hasFocus());
        EXPECT_EQ(f->text(), c.digitato);
        EXPECT_EQ(r.beeps, 1);
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClick(f, Qt::Key_Tab);
        EXPECT_TRUE(altro->hasFocus());
        EXPECT_EQ(r.beeps, 1);
    }
}

// The limit the refused value passed: the decimals when only they are too
// many (the value, cut to them, within the bounds), else the largest value,
// or the least below 0; after the field's name given with its row, or alone.
TEST(CampoNumerico, IlRifiutoDiceIlLimitePassato) {
    struct Caso {
        const char* nome;
        int riga;
        int intere, decimali;
        double minimo, massimo;
        const char* testo;
        const char* messaggio;
    } casi[] = {
        {"Prezzo", 1, 11, 2, -99999999999.99, 99999999999.99, "1,23456",
         "Prezzo, riga 1: valore non ammesso, al massimo 2 decimali"},
        {"Prezzo", 1, 11, 2, -99999999999.99, 99999999999.99, "123456789012",
         "Prezzo, riga 1: valore non ammesso, il massimo è 99.999.999.999,99"},
        {"Prezzo", 1, 11, 2, -99999999999.99, 99999999999.99, "-1,001",
         "Prezzo, riga 1: valore non ammesso, al massimo 2 decimali"},
        {"Prezzo", 1, 11, 2, -99999999999.99, 99999999999.99, "-123456789012",
         "Prezzo, riga 1: valore non ammesso, il minimo è -99.999.999.999,99"},
        // Both passed: the value is beyond the largest.
        {"Prezzo", 1, 11, 2, -99999999999.99, 99999999999.99, "123456789012,123",
         "Prezzo, riga 1: valore non ammesso, il massimo è 99.999.999.999,99"},
        {"Listino 4", 0, 9, 2, 0, 1e15, "12,345", "Listino 4: valore non ammesso, al massimo 2 decimali"},
        {"Listino 4", 0, 9, 2, 0, 1e15, "1.234.567.890", "Listino 4: valore non ammesso, il massimo è 999.999.999,99"},
        {"Aliquota", 5, 2, 1, -9, 99, "22,25", "Aliquota, riga 5: valore non ammesso, al massimo 1 decimale"},
        // Within the digits, beyond the bound: the bound.
        {"Aliquota", 5, 2, 1, -9, 99, "99,5", "Aliquota, riga 5: valore non ammesso, il massimo è 99,0"},
        // Cut to its decimals it would still be beyond the bound.
        {"Aliquota", 5, 2, 1, -9, 99, "99,05", "Aliquota, riga 5: valore non ammesso, il massimo è 99,0"},
        {"", 0, 5, 3, 0, 1e15, "1,0005", "Valore non ammesso: al massimo 3 decimali"},
        {"", 0, 5, 3, 0, 1e15, "123456", "Valore non ammesso: il massimo è 99.999,999"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        QWidget w;
        auto* f = new CampoNumerico(&w);
        f->impostacifre(c.intere, c.decimali);
        f->impostalimiti(c.minimo, c.massimo);
        if (*c.nome) f->impostanome(QString::fromUtf8(c.nome), c.riga);
        f->setText(QString::fromUtf8(c.testo));
        EXPECT_TRUE(f->oltremisura());
        EXPECT_EQ(f->testooltremisura(), QString::fromUtf8(c.messaggio));
    }
}
