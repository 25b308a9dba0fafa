#pragma once
// A mouse click in a text field at a chosen place, the way a user puts the
// cursor there, and the clicks and typings every date field must take.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "support/risponditore.h"

// The point of `campo` whose click puts the cursor before character
// `posizione` of what it shows; -1: its right edge, past the text.
inline QPoint puntonelcampo(QLineEdit* campo, int posizione) {
    const int y = campo->height() / 2;
    if (posizione < 0) return {campo->width() - 3, y};
    for (int x = 0; x < campo->width(); ++x)
        if (campo->cursorPositionAt(QPoint(x, y)) == posizione) return {x, y};
    ADD_FAILURE() << "nessun punto per la posizione " << posizione;
    return {0, y};
}

// A click at `posizione` (as puntonelcampo); `trascina`: the hand moves a
// little while the button is down, as a real mouse does.
inline void clicnelcampo(QLineEdit* campo, int posizione, bool trascina = false) {
    const QPoint p = puntonelcampo(campo, posizione);
    if (!trascina) return QTest::mouseClick(campo, Qt::LeftButton, {}, p);
    QTest::mousePress(campo, Qt::LeftButton, {}, p);
    QTest::mouseMove(campo, p + QPoint(2, 0));
    QTest::mouseRelease(campo, Qt::LeftButton, {}, p + QPoint(2, 0));
}

// A click at `posizione` of a date field of working year `anno` (with the
// hand moving while the button is down when `trascina`) and what is typed
// then: the field must show `campo`, a date that `valida` says exists.
struct DataCliccata {
    int posizione;
    bool trascina;
    QString digitato;
    QString campo;
    bool valida;
};
inline std::vector<DataCliccata> datecliccate(const QString& anno) {
    std::vector<DataCliccata> casi;
    // The start, the middle, past the text, and just after each slash.
    for (int p : {0, 4, -1, 3, 6})
        for (bool trascina : {false, true}) {
            // "1312" keeps the year the field showed.
            for (const QString& t : {"1312" + anno, "13/12/" + anno, QStringLiteral("1312")})
                casi.push_back({p, trascina, t, "13/12/" + anno, true});
            casi.push_back({p, trascina, "3111" + anno, "31/11/" + anno, false});
        }
    return casi;
}

// What a case is called in a failure.
inline std::string nomecaso(const DataCliccata& c) {
    return "posizione " + std::to_string(c.posizione) + (c.trascina ? " trascinando" : "") + " digitato " +
           c.digitato.toStdString();
}

// The click of a case.
inline void clicnelcampo(QLineEdit* campo, const DataCliccata& c) { clicnelcampo(campo, c.posizione, c.trascina); }

// A case played on the date field `campo`: the click, the keys typed, the
// field as they left it.
inline void digitadata(QLineEdit* campo, const DataCliccata& c) {
    clicnelcampo(campo, c);
    ASSERT_TRUE(campo->hasFocus());
    QTest::keyClicks(campo, c.digitato);
    EXPECT_EQ(campo->displayText().toStdString(), c.campo.toStdString());
}

// A case typed into `campo`, then a click on `altro` to leave it: a date
// that exists stays as typed; one that does not is refused on leaving ("La
// data inserita non è valida", title "Errore") and the field takes the focus
// back showing `vuota`, what it shows on entry.
inline void digitaedesci(QLineEdit* campo, QWidget* altro, const DataCliccata& c, RisponditoreScriptato& r,
                         const QString& vuota) {
    digitadata(campo, c);
    if (!c.valida) r.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
    QTest::mouseClick(altro, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(campo->hasFocus(), !c.valida);
    EXPECT_EQ(campo->displayText().toStdString(), (c.valida ? c.campo : vuota).toStdString());
}
