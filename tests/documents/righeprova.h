#pragma once
// The line fields of the issue and revision windows, each retyped as a user
// does, and how the stored document shows what was typed: for the tests of
// a value that must reach the document however the field is left.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

#include "archives/tracciati.h"
#include "documents/finestradocumento.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/spin.h"
#include "support/risponditore.h"

struct CampoRiga {
    const char* nome;
    std::function<QLineEdit*(FinestraDocumento&, int)> campo;
    QString digitato;
    // What the line must hold before (the amount is typed only on a line
    // without quantity, price and percentages).
    bool soloimporto;
    std::function<void(const recdocumento&, int)> verifica;
};

inline std::vector<CampoRiga> campiriga() {
    using F = FinestraDocumento;
    return {
        {"codice", [](F& w, int r) { return w.codice[r]; }, "B2", false,
         [](const recdocumento& d, int n) { EXPECT_EQ(d.codice[n], "B2"); }},
        {"descrizione", [](F& w, int r) { return w.des[r]; }, "Vite zincata", false,
         [](const recdocumento& d, int n) { EXPECT_EQ(d.descrizione[n], "Vite zincata"); }},
        {"quantità", [](F& w, int r) { return w.quantita[r]; }, "7", false,
         [](const recdocumento& d, int n) { EXPECT_EQ(d.quantita[n], 7); }},
        {"prezzo", [](F& w, int r) { return w.prezzo[r]; }, "3,33", false,
         [](const recdocumento& d, int n) { EXPECT_EQ(d.prezzo[n], 3.33); }},
        {"sconto 1", [](F& w, int r) { return w.sconto1[r]; }, "-10", false,
         [](const recdocumento& d, int n) { EXPECT_EQ(d.sconto1[n], -10); }},
        {"sconto 2", [](F& w, int r) { return w.sconto2[r]; }, "5", false,
         [](const recdocumento& d, int n) { EXPECT_EQ(d.sconto2[n], 5); }},
        {"sconto 3", [](F& w, int r) { return w.sconto3[r]; }, "+2", false,
         [](const recdocumento& d, int n) { EXPECT_EQ(d.sconto3[n], 2); }},
        {"importo", [](F& w, int r) { return w.importo[r]; }, "12,50", true,
         [](const recdocumento& d, int n) { EXPECT_DOUBLE_EQ(d.importo[n], 12.5); }},
    };
}

// One of the pager's arrows, "su" or "giu".
inline QToolButton* freccia(FinestraDocumento& w, const char* nome) {
    return w.Spin->findChild<QToolButton*>(QString::fromLatin1(nome));
}

// The field given the focus: leaving the one that has it may move it on, so
// the user clicks again.
inline void afuoco(QWidget* campo) {
    for (int volta = 0; volta < 4 && !campo->hasFocus(); ++volta) campo->setFocus();
    ASSERT_TRUE(campo->hasFocus());
}

// Row r's field retyped as the case says, not left, then the pager's arrow
// clicked and the page turned back: the row shows the line as typed.
inline void ridigitaegira(FinestraDocumento& w, const CampoRiga& c, int r) {
    w.SSTab1->setCurrentIndex(1);
    if (c.soloimporto) {
        for (QLineEdit* campo : {static_cast<QLineEdit*>(w.quantita[r]), static_cast<QLineEdit*>(w.prezzo[r])}) {
            afuoco(campo);
            campo->clear();
            QTest::keyClicks(campo, "0");
            QTest::keyClick(campo, Qt::Key_Tab);
        }
        for (QLineEdit* campo : {w.sconto1[r], w.sconto2[r], w.sconto3[r]}) campo->clear();
    }
    QLineEdit* campo = c.campo(w, r);
    afuoco(campo);
    campo->clear();
    QTest::keyClicks(campo, c.digitato);
    const int pagina = w.Spin->valore();
    QTest::mouseClick(freccia(w, "su"), Qt::LeftButton);
    EXPECT_EQ(w.Spin->valore(), pagina + 1);
    QTest::mouseClick(freccia(w, "giu"), Qt::LeftButton);
    EXPECT_EQ(w.Spin->valore(), pagina);
}

// Text brought into a field of the window `w` without typing there: through
// the edit menu's "Incolla" (the right button pressed on the field, the text
// on the clipboard), or dragged from elsewhere and dropped on it. Each
// asserts that the field did not take it: no menu shown, the drop refused.
struct TestoPortato {
    const char* gesto;
    std::function<void(QWidget& w, QLineEdit* campo, const QString& testo, RisponditoreScriptato& r)> porta;
};

inline std::vector<TestoPortato> testiportati() {
    return {
        {"Incolla",
         [](QWidget& w, QLineEdit* campo, const QString& testo, RisponditoreScriptato& r) {
             r.testoappunti = testo;
             controlli::installamenumodifica(&w);
             QTest::mouseClick(campo, Qt::RightButton);
             EXPECT_FALSE(controlli::menumodifica()->isVisible());
         }},
        {"trascinato",
         [](QWidget&, QLineEdit* campo, const QString& testo, RisponditoreScriptato&) {
             QMimeData dati;
             dati.setText(testo);
             const QPoint p = campo->rect().center();
             QDragEnterEvent entra(p, Qt::CopyAction, &dati, Qt::LeftButton, {});
             QApplication::sendEvent(campo, &entra);
             QDropEvent lascia(p, Qt::CopyAction, &dati, Qt::LeftButton, {});
             QApplication::sendEvent(campo, &lascia);
             EXPECT_FALSE(lascia.isAccepted());
         }},
    };
}

// Alt and the button's letter, as the main window gives it to the child in
// use: the focus to the button, so that the field being left runs its
// check, then the button's click.
inline void premiconalt(QPushButton* b) {
    b->setFocus(Qt::ShortcutFocusReason);
    b->click();
}

// An accompanying invoice begun in the issue window as a user begins it: the
// kind, number 1, the party typed, the article `codice` entered on line 1
// and its quantity typed; the focus left on the line's price.
inline void iniziafattura(FinestraDocumento& w, const QString& codice, const QString& quantita) {
    w.Option1[9]->click();
    w.text1->setFocus();
    w.text1->clear();
    QTest::keyClicks(w.text1, "1");
    w.text2->setFocus();
    w.Text7->setFocus();
    w.Text7->clear();
    QTest::keyClicks(w.Text7, "Rossi Mario");
    w.text2->setFocus();
    w.SSTab1->setCurrentIndex(1);
    w.codice[1]->setFocus();
    w.codice[1]->clear();
    QTest::keyClicks(w.codice[1], codice);
    QTest::keyClick(w.codice[1], Qt::Key_Tab);
    ASSERT_TRUE(w.quantita[1]->hasFocus());
    w.quantita[1]->clear();
    QTest::keyClicks(w.quantita[1], quantita);
    QTest::keyClick(w.quantita[1], Qt::Key_Tab);
    ASSERT_TRUE(w.prezzo[1]->hasFocus());
}

// Invoice number 1, issued with article "A1" on line 1, loaded into the
// revision window; the focus on the line's price.
inline void caricafattura(FinestraDocumento& w) {
    w.Option1[9]->click();
    w.text1->setFocus();
    w.text1->clear();
    QTest::keyClicks(w.text1, "1");
    w.text2->setFocus();
    ASSERT_EQ(w.codice[1]->text(), "A1");
    w.SSTab1->setCurrentIndex(1);
    // Leaving the field that has the focus may move it on: the user clicks again.
    for (int volta = 0; volta < 4 && !w.prezzo[1]->hasFocus(); ++volta) w.prezzo[1]->setFocus();
    ASSERT_TRUE(w.prezzo[1]->hasFocus());
}

// Line 1's price typed, then its description, then the line left for the
// next one's code.
inline void prezzoedescrizione(FinestraDocumento& w, const QString& prezzo, const QString& descrizione) {
    w.prezzo[1]->clear();
    QTest::keyClicks(w.prezzo[1], prezzo);
    QTest::keyClick(w.prezzo[1], Qt::Key_Tab);
    w.des[1]->setFocus();
    w.des[1]->clear();
    QTest::keyClicks(w.des[1], descrizione);
    w.codice[2]->setFocus();
}
