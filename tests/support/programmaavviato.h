#pragma once
// The whole program started on a fresh installation with every window
// registered, the sample company open and the main window active; the
// windows of its menu opened one by one, a modal window that one of them
// opens closed at once as the user who leaves it with Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "archives/variabili.h"
#include "registratutto.h"
#include "shell/mdiform1.h"
#include "support/programmainstallato.h"

class ProgrammaAvviato : public ProgrammaInstallato {
public:
    static bool attiva(QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    void SetUp() override {
        ProgrammaInstallato::SetUp();
        registratutto();
    }
    void TearDown() override {
        chiusura.stop();
        principale.reset();
        ProgrammaInstallato::TearDown();
    }

    // Start-up with the sample company, the main window up and active. From
    // then on a pick list or another modal window opened by a check is a box
    // too: closed at once, as the user who leaves it with Escape.
    void avvia() {
        QTimer::singleShot(0, [] {
            QWidget* scelta = finestracaricata("SCELTA");
            ASSERT_NE(scelta, nullptr);
            QTest::mouseClick(scelta->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        principale = std::make_unique<MDIForm1>();
        ASSERT_TRUE(principale->avvio());
        ASSERT_FALSE(codazienda.isEmpty());
        principale->show();
        ASSERT_TRUE(attiva(principale.get()));
        chiusura.setInterval(0);
        QObject::connect(&chiusura, &QTimer::timeout, [this] {
            if (QWidget* p = QApplication::activePopupWidget()) p->close();
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != provata) {
                ++modali;
                sceltaricerca.clear();
                m->close();
            }
        });
        chiusura.start();
    }

    // The registered window `nome` loaded, shown and active; nullptr (and a
    // failure) when it does not come up.
    QWidget* apri(const QString& nome) {
        QPointer<QWidget> w = caricafinestra(nome);
        if (!w) {
            ADD_FAILURE() << nome.toStdString() << " non si carica";
            return nullptr;
        }
        provata = w;
        w->show();
        if (!w || w->isHidden() || !attiva(w)) {
            ADD_FAILURE() << nome.toStdString() << " non si mostra";
            if (w) w->close();
            return nullptr;
        }
        return w;
    }

    // Every window but the main one closed.
    void chiudi(QWidget* w) {
        provata = nullptr;
        if (w) w->close();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != principale.get() && t->isVisible()) t->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The focus put into `campo` with no leave of the control before it:
    // through another window.
    bool dentro(const QPointer<QWidget>& w, QWidget* controllo) {
        QPointer<QWidget> campo = controllo;
        if (!attiva(principale.get()) || !campo) return false;
        campo->setFocus();
        return w && attiva(w) && campo && campo->hasFocus();
    }

    std::unique_ptr<MDIForm1> principale;
    QTimer chiusura;
    QPointer<QWidget> provata;
    int modali = 0;
};

