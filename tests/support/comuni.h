#pragma once
// What tests of every subsystem share: a field left or entered as a Tab does,
// the question no posting of the test may ask, the titles of the usual boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

#include "platform/controls/campotesto.h"

// The field's focus leaves it for another control.
inline void esci(QWidget* campo) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &e);
}

// The field entered from another control.
inline void entra(QWidget* campo) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &e);
}

// A control of the window by its name.
template <class T = QWidget>
T* figlio(QWidget& w, const char* nome) {
    T* c = w.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// The window shown and active, as a user has it.
inline void attiva(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The answer to a question the test does not expect: the test fails.
inline std::function<bool()> maichiesto() {
    return [] {
        ADD_FAILURE() << "domanda inattesa";
        return false;
    };
}

inline const QString errore = QStringLiteral("Errore");
inline const QString errorearchivi = QStringLiteral("Errore durante operazione sugli archivi");

// The words of a printed line: what stands between blanks.
inline QStringList parole(const QString& riga) { return riga.split(u' ', Qt::SkipEmptyParts); }

// Enters the field, types `testo` as keys and leaves it with Tab, as a user
// fills a window: a masked field (a date) from its first place, the mask's
// literals left out of what is typed; any other field emptied first.
inline void immetti(controlli::CampoTesto* c, const QString& testo) {
    ASSERT_NE(c, nullptr);
    c->setFocus();
    if (c->maschera().isEmpty()) {
        c->clear();
        QTest::keyClicks(c, testo);
    } else {
        c->setCursorPosition(0);
        QTest::keyClicks(c, QString(testo).remove(u'/'));
    }
    QTest::keyClick(c, Qt::Key_Tab);
}
