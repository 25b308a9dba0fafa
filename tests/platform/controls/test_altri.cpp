// Spin, calendar, the rich-text box's formatting and the list box one
// types into.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTextBlock>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/controls/calendario.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/spin.h"

using namespace controlli;

TEST(Spin, FrecceDentroILimiti) {
    Spin s;
    s.impostalimiti(0, 2);
    QSignalSpy cambi(&s, &Spin::cambiato);
    auto* su = s.findChild<QToolButton*>("su");
    auto* giu = s.findChild<QToolButton*>("giu");
    QTest::mouseClick(giu, Qt::LeftButton);
    EXPECT_EQ(s.valore(), 0);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(su, Qt::LeftButton);
    EXPECT_EQ(s.valore(), 2);
    EXPECT_EQ(cambi.count(), 2);
    s.impostalimiti(0, 1);
    EXPECT_EQ(s.valore(), 1);
}

TEST(Calendario, GiorniEMesiInItaliano) {
    Calendario c;
    QSignalSpy cambi(&c, &Calendario::cambiato);
    c.impostadata(QDate(2024, 3, 5));
    EXPECT_EQ(c.data(), QDate(2024, 3, 5));
    EXPECT_EQ(cambi.count(), 1);
    auto* mese = c.findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_TRUE(mese);
    EXPECT_EQ(mese->text(), "Marzo");
    c.showNextMonth();
    EXPECT_EQ(mese->text(), "Aprile");
    auto* tabella = c.findChild<QTableView*>();
    ASSERT_TRUE(tabella);
    QString iniziali;
    for (int col = 0; col < 7; ++col) iniziali += tabella->model()->data(tabella->model()->index(0, col)).toString();
    // Sunday first, as the layout draws the row, whatever the locale.
    EXPECT_EQ(c.firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(iniziali, "DLMMGVS");
}

TEST(CampoRicco, CarattereDellaSelezioneEAllineamento) {
    CampoRicco campo;
    campo.document()->setDefaultFont(QFont("DejaVu Sans", 10));
    campo.setPlainText("uno due");
    QTextCursor c = campo.textCursor();
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    campo.setTextCursor(c);
    ui::Carattere grassetto{"Liberation Mono", 12, true, false, false, true, QColor(Qt::red)};
    campo.impostacaratteresel(grassetto);
    EXPECT_EQ(campo.caratteresel({}), grassetto);
    // Over both words the uniform properties come from the text, the mixed ones
    // keep the previous values.
    c.setPosition(7, QTextCursor::KeepAnchor);
    campo.setTextCursor(c);
    ui::Carattere precedente{"X", 99, true, true, true, true, QColor(Qt::green)};
    const ui::Carattere misto = campo.caratteresel(precedente);
    EXPECT_EQ(misto.nome, "X");
    EXPECT_EQ(misto.dimensione, 99);
    EXPECT_TRUE(misto.grassetto);
    EXPECT_FALSE(misto.corsivo);
    EXPECT_FALSE(misto.barrato);
    EXPECT_EQ(misto.colore, QColor(Qt::green));
    campo.impostaallineamento(CampoRicco::centro);

    CampoRicco altro;
    altro.document()->setDefaultFont(campo.document()->defaultFont());
    QSignalSpy cambialtro(&altro, &CampoRicco::cambiato);
    altro.impostatestortf(campo.testortf());
    EXPECT_EQ(cambialtro.count(), 1);
    EXPECT_EQ(altro.testo(), "uno due");
    EXPECT_EQ(altro.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(altro.testortf(), campo.testortf());
}

// In a window that is no dialog, Enter on the button with the focus presses
// that button, not the window's default one.
TEST(Pulsanti, InvioPremeIlPulsanteConIlFuoco) {
    QWidget finestra;
    QPushButton* ok = controlli::pulsante(&finestra, "Command1", "OK");
    QPushButton* annulla = controlli::pulsante(&finestra, "Command2", "&Annulla");
    controlli::tastipredefiniti(&finestra, ok, annulla);
    finestra.show();
    QSignalSpy premutook(ok, &QPushButton::clicked), premutoannulla(annulla, &QPushButton::clicked);
    annulla->setFocus();
    QTest::keyClick(annulla, Qt::Key_Return);
    EXPECT_EQ(premutoannulla.count(), 1);
    EXPECT_EQ(premutook.count(), 0);
}

// Escape in a window without a cancel button: one closes, another (a
// dialog, which would take it for its close box) stays; a cancel button
// given after answers first.
TEST(Pulsanti, EscapeSenzaAnnulla) {
    QWidget chiude;
    auto* campo = new QLineEdit(&chiude);
    controlli::escapesenzaannulla(&chiude, true);
    chiude.show();
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Escape);
    EXPECT_FALSE(chiude.isVisible());

    QDialog resta;
    auto* altro = new QLineEdit(&resta);
    controlli::escapesenzaannulla(&resta, false);
    QSignalSpy respinto(&resta, &QDialog::rejected);
    resta.show();
    altro->setFocus();
    QTest::keyClick(altro, Qt::Key_Escape);
    EXPECT_TRUE(resta.isVisible());
    EXPECT_EQ(respinto.count(), 0);

    QWidget conannulla;
    auto* terzo = new QLineEdit(&conannulla);
    QPushButton* annulla = controlli::pulsante(&conannulla, "Command2", "&Annulla");
    controlli::escapesenzaannulla(&conannulla, true);
    controlli::tastipredefiniti(&conannulla, nullptr, annulla);
    QSignalSpy premuto(annulla, &QPushButton::clicked);
    conannulla.show();
    terzo->setFocus();
    QTest::keyClick(terzo, Qt::Key_Escape);
    EXPECT_EQ(premuto.count(), 1);
    EXPECT_TRUE(conannulla.isVisible());
}

// Typed text stays as typed, beside entries it begins or matches in other
// letters; Enter adds nothing to the list.
TEST(ElencoScrivibile, IlTestoRestaComeDigitato) {
    QComboBox c;
    elencoscrivibile(&c);
    c.addItems({"10", "DOC", "FATTURA BIS"});
    c.setCurrentIndex(-1);
    c.show();
    for (const char* t : {"1", "doc", "FATT", "FATTURA"}) {
        c.setEditText(QString());
        QTest::keyClicks(c.lineEdit(), t);
        EXPECT_EQ(c.currentText().toStdString(), t);
        EXPECT_FALSE(c.lineEdit()->hasSelectedText()) << t;
        QTest::keyClick(c.lineEdit(), Qt::Key_Return);
        EXPECT_EQ(c.currentText().toStdString(), t);
        EXPECT_EQ(c.count(), 3);
    }
}
