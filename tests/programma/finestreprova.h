#pragma once
// Every window of the menu bar opened from its entry and closed as a user
// closes it, for the tests that sweep them all.
#include <QAbstractButton>
#include <QPointer>

#include "programmaprova.h"

class FinestreProva : public ProgrammaProva {
public:
    void SetUp() override {
        ProgrammaProva::SetUp();
        principale->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    }

    // The entries of the menu bar that open a window of their own.
    static std::vector<VoceMenu> vocifinestra() {
        std::vector<VoceMenu> voci;
        for (const VoceMenu& v : vocimenu())
            if (v.azione == Azione::finestra && finestraregistrata(QString::fromLatin1(v.finestra))) voci.push_back(v);
        return voci;
    }

    // Chooses the entry and runs `azione` on its window while it is up (a
    // modal one from inside its own loop), then closes it as a user does.
    // False when the window never came up.
    bool usa(const VoceMenu& v, const std::function<void(QWidget*)>& azione) {
        const QString nome = QString::fromLatin1(v.finestra);
        bool fatto = false;
        int tentativi = 0;
        QObject contesto;
        std::function<void()> prova = [&] {
            if (fatto) return;
            QWidget* w = finestracaricata(nome);
            if (w && !finestranascosta(w)) {
                fatto = true;
                attiva(w);
                QPointer<QWidget> finestra = w;
                azione(w);
                if (finestra) chiudi(finestra);
            } else if (++tentativi < 1000) {
                QTimer::singleShot(0, &contesto, prova);
            }
        };
        QTimer::singleShot(0, &contesto, prova);
        scegli(QString::fromLatin1(v.nome));
        // A child window is up once its entry returns.
        prova();
        eliminate();
        return fatto;
    }

    // The window comes to the front with the keyboard, as a click on it
    // brings it.
    void attiva(QWidget* w) {
        if (auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            principale->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
            principale->area()->setActiveSubWindow(cornice);
        } else {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
        if (!w->isAncestorOf(QApplication::focusWidget())) w->focusWidget() ? w->focusWidget()->setFocus() : w->setFocus();
    }

    // Escape to the control that has the focus; when the window is still
    // there, its cancel button, else its close box.
    static void chiudi(QWidget* w) {
        QPointer<QWidget> finestra = w;
        QWidget* fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco && w->isAncestorOf(fuoco) ? fuoco : w, Qt::Key_Escape);
        eliminate();
        if (!finestra || finestranascosta(finestra)) return;
        for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
            const QString testo = QString(b->text()).remove('&');
            if (b->isVisible() && b->isEnabled() && (testo == "Annulla" || testo == "Esci" || testo == "Chiudi")) {
                QTest::mouseClick(b, Qt::LeftButton);
                eliminate();
                return;
            }
        }
        auto* cornice = qobject_cast<QMdiSubWindow*>(finestra->parentWidget());
        cornice ? cornice->close() : finestra->close();
        eliminate();
    }
};
