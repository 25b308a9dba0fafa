// The settlement windows: the presets from the clock, the ventilation
// fields, the missing amount, the VAT position, the previous year's credit,
// the definitive store before the preview, the ventilation that cannot be
// computed.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "printing/antep.h"
#include "support/trova.h"
#include "vat_registers/registriprova.h"
#include "vat_settlement/liqiva.h"
#include "vat_settlement/liqiva1.h"
#include "vat_settlement/liquidazione.h"
#include "vat_settlement/regcred.h"
#include "vat_settlement/viva.h"
#include "vat_settlement/righeregistri.h"

namespace {

const char* const mancante = "Non è stato inserito l'importo";

// Company "AB", year 2003, the clock at 15 August 2003, lire; the balances
// record "1" with every slot 0 but saldo(7), 1,000 carried into August.
class FinestreLiquidazione : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        ui::impostaoggi(QDate(2003, 8, 15));
        bufparamr = recparametri{};
        recsaldiiva s;
        s.saldo[7] = 1000;
        scrivi("si", "1", s);
    }

    using Saldi = std::array<double, 14>;
    Saldi saldi() {
        const auto t = tutti<recsaldiiva>("si");
        EXPECT_EQ(t.size(), 1u);
        return t.empty() ? Saldi{} : t[0].record.saldo;
    }
};

}  // namespace

TEST_F(FinestreLiquidazione, PeriodoDalloOrologio) {
    VIVA v;
    LIQIVA l;
    for (QWidget* w : {static_cast<QWidget*>(&v), static_cast<QWidget*>(&l)}) {
        EXPECT_TRUE(trova<QRadioButton>(w, "mese8")->isChecked());
        EXPECT_TRUE(trova<QRadioButton>(w, "trim3")->isChecked());
        EXPECT_TRUE(trova<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_EQ(trova<QRadioButton>(w, "trim1")->text(), QString::fromUtf8(" 1°"));
        EXPECT_EQ(trova<QRadioButton>(w, "mese12")->text(), "Dicembre");
        EXPECT_EQ(trova<QGroupBox>(w, "Frame1")->title(), "Iva");
        EXPECT_TRUE(trova<QGroupBox>(w, "Frame2")->isEnabled());
        EXPECT_FALSE(trova<QGroupBox>(w, "Frame3")->isEnabled());
        trova<QRadioButton>(w, "Option2")->click();
        EXPECT_FALSE(trova<QGroupBox>(w, "Frame2")->isEnabled());
        EXPECT_TRUE(trova<QGroupBox>(w, "Frame3")->isEnabled());
        trova<QRadioButton>(w, "Option1")->click();
        EXPECT_TRUE(trova<QGroupBox>(w, "Frame2")->isEnabled());
        EXPECT_FALSE(trova<QGroupBox>(w, "Frame3")->isEnabled());
    }
    EXPECT_EQ(v.windowTitle(), "Situazione Iva");
    EXPECT_EQ(l.windowTitle(), "Liquidazione Iva");
    EXPECT_TRUE(trova<QCheckBox>(&l, "Check4")->isChecked());
    for (const char* c : {"Check1", "Check2", "Check3"}) EXPECT_FALSE(trova<QCheckBox>(&l, c)->isChecked()) << c;
    LIQIVA1 a;
    EXPECT_EQ(a.windowTitle(), "Liquidazione Iva annuale");
    EXPECT_EQ(trova<QLabel>(&a, "Label1")->text(), "Dati riepilogativi iva 2003");
    EXPECT_TRUE(trova<QCheckBox>(&a, "Check3")->isChecked());
    EXPECT_EQ(trova<QCheckBox>(&a, "Check2")->text(), "Ventilazione iva ");
}

TEST_F(FinestreLiquidazione, CampiVentilazioneNascostiConservati) {
    LIQIVA l;
    LIQIVA1 a;
    struct Caso {
        QWidget* w;
        const char* etichette[2];
    } casi[] = {{&l, {"Label2", "Label3"}}, {&a, {"Label3", "Label4"}}};
    for (const Caso& c : casi) {
        c.w->show();
        QList<QWidget*> campi = {trova<QLabel>(c.w, c.etichette[0]), trova<QLabel>(c.w, c.etichette[1]),
                                 trova<QWidget>(c.w, "text3")};
        for (int i = 4; i <= 8; ++i) campi << trova<QWidget>(c.w, QStringLiteral("Text%1").arg(i));
        for (QWidget* w : campi) EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
        auto* Check2 = trova<QCheckBox>(c.w, "Check2");
        Check2->click();
        for (QWidget* w : campi) EXPECT_TRUE(w->isVisible()) << qPrintable(w->objectName());
        QTest::keyClicks(trova<controlli::CampoNumerico>(c.w, "text3"), "1500");
        QTest::keyClicks(trova<controlli::CampoTesto>(c.w, "Text6"), "a1x");
        Check2->click();
        for (QWidget* w : campi) EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
        Check2->click();
        EXPECT_EQ(trova<controlli::CampoNumerico>(c.w, "text3")->valore(), 1500);
        EXPECT_EQ(trova<controlli::CampoTesto>(c.w, "Text6")->text(), "a1");
    }
    EXPECT_EQ(trova<QLabel>(&l, "Label3")->text(),
              "Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:");
}

// LIQIVA: in both currencies the window stays as it was and nothing is
// printed; no beep comes with the box.
TEST_F(FinestreLiquidazione, ImportoMancantePeriodica) {
    for (qint16 valuta : {0, 1}) {
        euro = valuta;
        LIQIVA l;
        l.show();
        trova<QCheckBox>(&l, "Check2")->click();
        if (valuta == 1) QTest::keyClicks(trova<controlli::CampoNumerico>(&l, "text3"), "-5");
        risposte.atteso(ui::esclamazione, "Errore", QString::fromUtf8(mancante));
        trova<QPushButton>(&l, "Command1")->click();
        risposte.verifica();
        EXPECT_TRUE(l.isVisible());
        EXPECT_TRUE(trova<QCheckBox>(&l, "Check2")->isChecked());
    }
    EXPECT_TRUE(documenti.empty());
    EXPECT_EQ(risposte.beeps, 0);
}

// LIQIVA1: in lire the window stays open as typed, in euro it closes.
TEST_F(FinestreLiquidazione, ImportoMancanteAnnuale) {
    for (qint16 valuta : {0, 1}) {
        euro = valuta;
        LIQIVA1 a;
        a.show();
        trova<QCheckBox>(&a, "Check2")->click();
        QTest::keyClicks(trova<controlli::CampoTesto>(&a, "Text4"), "N");
        risposte.atteso(ui::esclamazione, "Errore", QString::fromUtf8(mancante));
        trova<QPushButton>(&a, "Command1")->click();
        risposte.verifica();
        EXPECT_EQ(a.isVisible(), valuta == 0) << valuta;
        EXPECT_EQ(trova<controlli::CampoTesto>(&a, "Text4")->text(), "N");
    }
    EXPECT_TRUE(documenti.empty());
    EXPECT_EQ(risposte.beeps, 0);
}

TEST_F(FinestreLiquidazione, AnnualeStampaEChiude) {
    LIQIVA1 a;
    a.show();
    trova<QPushButton>(&a, "Command1")->click();
    EXPECT_FALSE(a.isVisible());
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].pagine[0].value(1),
              QString(35, ' ') + "LIQUIDAZIONE IVA Anno: 2003");
}

// Computed twice the labels show the same figures, not figures added to or
// appended to the first ones; another month shows its own.
TEST_F(FinestreLiquidazione, SituazioneDueVolte) {
    righe<recivaacquisti>("ia", {acquisto("08", "A1", 100000, 20000), acquisto("08", "N", 50000, 10000)});
    righe<recivavendite>("iv", {vendita("08", "A1", 1000000, 200000), vendita("07", "A1", 10, 2)});
    VIVA v;
    v.show();
    for (int volta = 0; volta < 2; ++volta) {
        trova<QPushButton>(&v, "Command1")->click();
        EXPECT_EQ(trova<QLabel>(&v, "Label6")->text(), "1.000");
        EXPECT_EQ(trova<QLabel>(&v, "Label7")->text(), "20.000");
        EXPECT_EQ(trova<QLabel>(&v, "Label8")->text(), "200.000");
        EXPECT_EQ(trova<QLabel>(&v, "Label9")->text(), "0");
        EXPECT_EQ(trova<QLabel>(&v, "Label10")->text(), "179.000");
        EXPECT_EQ(trova<QLabel>(&v, "Label5")->text(), "Iva a debito:");
    }
    EXPECT_TRUE(v.isVisible());
    trova<QRadioButton>(&v, "Option2")->click();
    trova<QRadioButton>(&v, "trim1")->click();
    euro = 1;
    trova<QPushButton>(&v, "Command1")->click();
    EXPECT_EQ(trova<QLabel>(&v, "Label6")->text(), "0,00");
    EXPECT_EQ(trova<QLabel>(&v, "Label8")->text(), "0,00");
    EXPECT_EQ(trova<QLabel>(&v, "Label10")->text(), "0,00");
    EXPECT_EQ(trova<QLabel>(&v, "Label5")->text(), "Iva a credito:");
}

TEST_F(FinestreLiquidazione, CreditoAnnoPrecedente) {
    auto registra = [](const char* digitato, bool ok) {
        REGCRED r;
        r.show();
        auto* text1 = trova<controlli::CampoNumerico>(&r, "text1");
        EXPECT_EQ(text1->text(), "");
        QTest::keyClicks(text1, digitato);
        if (ok)
            QTest::keyClick(text1, Qt::Key_Return);
        else
            trova<QPushButton>(&r, "Command2")->click();
        EXPECT_FALSE(r.isVisible());
    };
    registra("1234567", true);
    Saldi s = saldi();
    EXPECT_EQ(s[13], 1234567);
    EXPECT_EQ(s[7], 1000);
    registra("-500", true);
    EXPECT_EQ(saldi()[13], -500);
    registra("777", false);
    EXPECT_EQ(saldi()[13], -500);
    {
        REGCRED r;
        r.show();
        QTest::keyClicks(trova<controlli::CampoNumerico>(&r, "text1"), "888");
        QTest::keyClick(&r, Qt::Key_Escape);
        EXPECT_FALSE(r.isVisible());
    }
    EXPECT_EQ(saldi()[13], -500);
    registra("", true);
    s = saldi();
    EXPECT_EQ(s[13], 0);
    EXPECT_EQ(s[7], 1000);
    // Euro: the keypad's decimal key types the comma.
    euro = 1;
    REGCRED r;
    r.show();
    auto* text1 = trova<controlli::CampoNumerico>(&r, "text1");
    QTest::keyClicks(text1, "12");
    QTest::keyClick(text1, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(text1, "34");
    EXPECT_EQ(text1->text(), "12,34");
    trova<QPushButton>(&r, "Command1")->click();
    EXPECT_DOUBLE_EQ(saldi()[13], 12.34);
}

// "Definitiva" with the preview: the balance is stored when the preview
// shows, and the window closes after it.
TEST_F(FinestreLiquidazione, DefinitivaMemorizzataPrimaDellAnteprima) {
    righe<recivaacquisti>("ia", {acquisto("08", "A1", 100000, 20000)});
    LIQIVA l;
    l.show();
    trova<QCheckBox>(&l, "Check1")->click();
    trova<QCheckBox>(&l, "Check3")->click();
    bool mostrata = false;
    double nellanteprima = -1;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        mostrata = w->objectName() == "ANTEP";
        nellanteprima = saldi()[8];
        w->close();
    });
    trova<QPushButton>(&l, "Command1")->click();
    EXPECT_TRUE(mostrata);
    // Carried 1,000 + purchases 20,000.
    EXPECT_EQ(nellanteprima, 21000);
    EXPECT_FALSE(l.isVisible());
    EXPECT_TRUE(documenti.empty());
    EXPECT_EQ(saldi()[8], 21000);
}

TEST_F(FinestreLiquidazione, PeriodicaStampaSenzaDefinitiva) {
    LIQIVA l;
    l.show();
    trova<QLineEdit>(&l, "Text1")->setText("Nota uno");
    trova<QPushButton>(&l, "Command1")->click();
    EXPECT_FALSE(l.isVisible());
    ASSERT_EQ(documenti.size(), 1u);
    const QStringList& p = documenti[0].pagine.back();
    EXPECT_EQ(p.value(1), QString(28, ' ') + "LIQUIDAZIONE IVA  Mese: Agosto  Anno: 2003");
    EXPECT_EQ(p.value(p.size() - 2), "Nota uno");
    EXPECT_EQ(saldi()[8], 0);
}

// The base of the ventilation is below 0 while a slot's taxable is above 0
// (its VAT below minus its taxable): the box, nothing printed or stored,
// the window open.
TEST_F(FinestreLiquidazione, VentilazioneImpossibileFinestraAperta) {
    righe<recivaacquisti>("ia", {acquisto("08", "A1", 100000, 20000), acquisto("08", "A1", -1000, -130000)});
    LIQIVA l;
    l.show();
    trova<QCheckBox>(&l, "Check1")->click();
    trova<QCheckBox>(&l, "Check2")->click();
    QTest::keyClicks(trova<controlli::CampoNumerico>(&l, "text3"), "50000");
    risposte.atteso(ui::esclamazione, "Errore", liquidazione::messaggioventilazioneimpossibile);
    trova<QPushButton>(&l, "Command1")->click();
    risposte.verifica();
    EXPECT_TRUE(l.isVisible());
    EXPECT_TRUE(documenti.empty());
    EXPECT_EQ(saldi()[8], 0);
}

namespace {

// The settlement `w` prints with its preview ticked or not: the first page,
// from the preview (closed as the user closes it) or from the printer.
QStringList paginastampata(QWidget& w, bool anteprima, FinestreLiquidazione& f) {
    QStringList pagina;
    if (anteprima)
        QTimer::singleShot(0, [&pagina] {
            auto* a = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
            ASSERT_NE(a, nullptr);
            pagina = a->vsPrinter->documento().pagine.at(0);
            a->close();
        });
    f.documenti.clear();
    QTest::mouseClick(trova<QPushButton>(&w, "Command1"), Qt::LeftButton);
    if (!anteprima && !f.documenti.empty()) pagina = f.documenti[0].pagine.at(0);
    EXPECT_FALSE(w.isVisible());
    return pagina;
}

}  // namespace

// Euro, January: 1.000,00 bought at 20 % and a supplier's credit note of
// 100,00 at 10 %; 1.320,00 of takings typed with the keypad's decimal key.
// The takings hold 1.320 x 20 / 120 = 220,00 of VAT, in both windows,
// previewed or printed; the definitive January stores the credit carried
// (1.000,00) + 190,00 - 220,00 = 970,00.
TEST_F(FinestreLiquidazione, VentilazioneConNotaDiCreditoSuAltraAliquota) {
    euro = 1;
    righe<recivaacquisti>("ia", {acquisto("01", "A1", 1000, 200), acquisto("01", "B", -100, -10)});
    recsaldiiva s;
    s.saldo[13] = 1000;
    scrivi("si", "1", s);
    const QString riga20 = "20  " + QString(13, ' ') + QString("220,00").rightJustified(14);
    const QString corrispettivi = "Iva corrispettivi: " + QString("220,00").rightJustified(15);
    auto digita = [](QWidget& w) {
        trova<QCheckBox>(&w, "Check2")->click();
        auto* text3 = trova<controlli::CampoNumerico>(&w, "text3");
        QTest::keyClicks(text3, "1320");
        QTest::keyClick(text3, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(text3, "00");
        EXPECT_EQ(text3->text(), "1320,00");
    };
    for (bool anteprima : {true, false}) {
        LIQIVA l;
        l.show();
        trova<QRadioButton>(&l, "mese1")->click();
        trova<QCheckBox>(&l, "Check1")->setChecked(true);
        trova<QCheckBox>(&l, "Check3")->setChecked(anteprima);
        digita(l);
        const QStringList periodica = paginastampata(l, anteprima, *this);
        EXPECT_TRUE(periodica.contains(riga20)) << anteprima;
        EXPECT_TRUE(periodica.contains(corrispettivi)) << anteprima;
        // The ventilation's only line.
        const qsizetype testa = periodica.indexOf("Aliquota                Imposta");
        ASSERT_GT(testa, 0);
        EXPECT_EQ(periodica.mid(testa + 1, 2), (QStringList{riga20, QString(50, QChar(0x00AF))})) << anteprima;
        EXPECT_DOUBLE_EQ(saldi()[1], 970) << anteprima;

        LIQIVA1 a;
        a.show();
        trova<QCheckBox>(&a, "Check1")->setChecked(anteprima);
        digita(a);
        const QStringList annuale = paginastampata(a, anteprima, *this);
        EXPECT_TRUE(annuale.contains(riga20)) << anteprima;
        EXPECT_TRUE(annuale.contains(corrispettivi)) << anteprima;
    }
}

namespace {

// `w` shown and active, the focus in `campo`, as the user finds it after a
// click in it.
void nelcampo(QWidget& w, QWidget* campo) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    campo->setFocus(Qt::MouseFocusReason);
}

}  // namespace

// A year's takings of a million and more, in both windows: 1.250.000,00 at
// 20 % holds 1.250.000 x 20 / 120 = 208.333,33 of VAT. In lire the field
// holds eleven digits.
TEST_F(FinestreLiquidazione, CorrispettiviDiUnAnnoIntero) {
    euro = 1;
    righe<recivaacquisti>("ia", {acquisto("01", "A1", 1000, 200)});
    const QString corrispettivi = "Iva corrispettivi: " + QString("208.333,33").rightJustified(15);
    LIQIVA l;
    LIQIVA1 a;
    for (QWidget* w : {static_cast<QWidget*>(&l), static_cast<QWidget*>(&a)}) {
        SCOPED_TRACE(qPrintable(w->objectName()));
        documenti.clear();
        trova<QCheckBox>(w, "Check2")->click();
        auto* text3 = trova<controlli::CampoNumerico>(w, "text3");
        nelcampo(*w, text3);
        QTest::keyClicks(text3, "1250000");
        QTest::keyClick(text3, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(text3, "00");
        QTest::keyClick(text3, Qt::Key_Tab);
        EXPECT_EQ(text3->text(), "1250000,00");
        EXPECT_NE(QApplication::focusWidget(), text3);
        QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
        ASSERT_EQ(documenti.size(), 1u);
        EXPECT_TRUE(documenti[0].pagine.at(0).contains(corrispettivi));
    }
    euro = 0;
    LIQIVA lire;
    LIQIVA1 lire1;
    for (QWidget* w : {static_cast<QWidget*>(&lire), static_cast<QWidget*>(&lire1)}) {
        trova<QCheckBox>(w, "Check2")->click();
        auto* text3 = trova<controlli::CampoNumerico>(w, "text3");
        nelcampo(*w, text3);
        QTest::keyClicks(text3, "99999999999");
        QTest::keyClick(text3, Qt::Key_Tab);
        EXPECT_EQ(text3->valore(), 99999999999.0);
        EXPECT_NE(QApplication::focusWidget(), text3);
    }
    EXPECT_EQ(risposte.beeps, 0);
}

// A value beyond the takings field's largest stays as typed and is refused
// whole when the field is left, by Tab or by a click on "OK": the message
// names the field and its largest value, the focus stays in the field,
// nothing is printed and nothing stored.
TEST_F(FinestreLiquidazione, CorrispettiviOltreIlMassimoRifiutati) {
    righe<recivaacquisti>("ia", {acquisto("01", "A1", 1000, 200)});
    struct Caso {
        qint16 euro;
        const char* digitato;
        const char* massimo;
    } casi[] = {{1, "1234567890,00", "999.999.999,99"}, {0, "123456789012", "99.999.999.999"}};
    for (const Caso& c : casi) {
        euro = c.euro;
        const QString messaggio = QString::fromUtf8("Importo corrispettivi: valore non ammesso, il massimo è ") + c.massimo;
        LIQIVA l;
        LIQIVA1 a;
        trova<QCheckBox>(&l, "Check1")->setChecked(true);  // definitive
        for (QWidget* w : {static_cast<QWidget*>(&l), static_cast<QWidget*>(&a)}) {
            SCOPED_TRACE(qPrintable(w->objectName() + " " + c.digitato));
            risposte.beeps = 0;
            const Saldi prima = saldi();
            trova<QCheckBox>(w, "Check2")->click();
            auto* text3 = trova<controlli::CampoNumerico>(w, "text3");
            nelcampo(*w, text3);
            QTest::keyClicks(text3, c.digitato);
            EXPECT_EQ(text3->text(), c.digitato);
            risposte.atteso(ui::esclamazione, "Errore", messaggio);
            QTest::keyClick(text3, Qt::Key_Tab);
            risposte.verifica();
            EXPECT_EQ(QApplication::focusWidget(), text3);
            risposte.atteso(ui::esclamazione, "Errore", messaggio);
            QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
            risposte.verifica();
            EXPECT_EQ(QApplication::focusWidget(), text3);
            EXPECT_EQ(text3->text(), c.digitato);
            EXPECT_EQ(risposte.beeps, 2);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(documenti.empty());
            EXPECT_EQ(saldi(), prima);
            // Put right, it prints.
            text3->selectAll();
            QTest::keyClicks(text3, "1200");
            QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(documenti.size(), 1u);
            documenti.clear();
        }
    }
}

// The same at the previous year's credit: too many digits are refused at
// the field with its name and largest value, by Tab, by "OK" and by Enter,
// and nothing is stored.
TEST_F(FinestreLiquidazione, CreditoOltreIlMassimoRifiutato) {
    euro = 1;
    REGCRED r;
    auto* text1 = trova<controlli::CampoNumerico>(&r, "text1");
    nelcampo(r, text1);
    QTest::keyClicks(text1, "1234567");
    EXPECT_EQ(text1->text(), "1234567");
    const QString messaggio = QString::fromUtf8("Importo: valore non ammesso, il massimo è 999.999,99");
    risposte.atteso(ui::esclamazione, "Errore", messaggio);
    QTest::keyClick(text1, Qt::Key_Tab);
    risposte.atteso(ui::esclamazione, "Errore", messaggio);
    QTest::mouseClick(trova<QPushButton>(&r, "Command1"), Qt::LeftButton);
    risposte.atteso(ui::esclamazione, "Errore", messaggio);
    QTest::keyClick(text1, Qt::Key_Return);
    risposte.verifica();
    EXPECT_EQ(QApplication::focusWidget(), text1);
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(saldi()[13], 0);
    EXPECT_EQ(text1->text(), "1234567");
    // Escape leaves without a box and stores nothing.
    QTest::keyClick(text1, Qt::Key_Escape);
    EXPECT_FALSE(r.isVisible());
    EXPECT_EQ(saldi()[13], 0);
}
