#pragma once
// Watches a long run of a window from inside the run, as the person at the
// screen would: a timer that fires only when the run serves the events, the
// progress the window shows while it goes, a second click on its command
// and a close that must change nothing, and a picture of the window in the
// middle of the run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/ui/ui.h"

// Every step of a run shown and its events served, however fast the run,
// while it lives.
struct OgniPasso {
    OgniPasso() { ui::Progresso::impostaintervallo(0); }
    ~OgniPasso() { ui::Progresso::impostaintervallo(100); }
};

// The figures a run reported, in their order.
struct Ascolto {
    std::vector<std::pair<qint64, qint64>> passi;
    ui::Avanzamento avanzamento() {
        return [this](qint64 fatti, qint64 totale) { passi.emplace_back(fatti, totale); };
    }
    // Never back, never past the total, and the total reached at the end.
    void verifica(qint64 totale) const {
        ASSERT_FALSE(passi.empty());
        qint64 prima = 0;
        for (const auto& [fatti, tot] : passi) {
            EXPECT_EQ(tot, totale);
            EXPECT_GE(fatti, prima);
            EXPECT_LE(fatti, tot);
            prima = fatti;
        }
        EXPECT_EQ(passi.back(), std::make_pair(totale, totale));
    }
};

class Osservatore : public QObject {
public:
    // `comando`: the window's button that started the run. `immagine`: where
    // the picture of the window in the middle of the run is written ("" for
    // none).
    Osservatore(QWidget* finestra, const char* comando, QString immagine = {})
        : finestra_(finestra), comando_(comando), immagine_(std::move(immagine)) {
        if (auto* d = qobject_cast<QDialog*>(finestra))
            connect(d, &QDialog::finished, this, [this] { ++chiusure; });
        connect(&timer_, &QTimer::timeout, this, [this] { battito(); });
        timer_.start(0);
    }
    ~Osservatore() override { timer_.stop(); }

    int battiti = 0;       // the timer fired: the run served the events
    int inmezzo = 0;       // ... while the bar stood between its ends
    int chiusure = 0;      // the window was closed while the run went on
    bool provato = false;  // the second click and the close were tried
    QString conteggio;     // what the count said in the middle of the run

private:
    QProgressBar* barra() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Avanzamento" && w->isVisible()) return w->findChild<QProgressBar*>("ProgressBar1");
        return finestra_->findChild<QProgressBar*>("ProgressBar1");
    }

    void battito() {
        ++battiti;
        QProgressBar* b = barra();
        if (!b || b->maximum() <= 0 || b->value() <= b->minimum() || b->value() >= b->maximum()) return;
        ++inmezzo;
        if (provato) return;
        provato = true;
        if (auto* c = b->window()->findChild<QLabel*>("Conteggio")) conteggio = c->text();
        if (!immagine_.isEmpty()) {
            // The window and the progress box over it, as they stand.
            b->window()->grab().save(immagine_ + "-avanzamento.png");
            finestra_->window()->grab().save(immagine_ + "-finestra.png");
        }
        // The user insists: the command again, Escape, the close box.
        if (auto* p = finestra_->findChild<QAbstractButton*>(comando_)) QTest::mouseClick(p, Qt::LeftButton);
        QTest::keyClick(finestra_, Qt::Key_Escape);
        finestra_->close();
    }

    QWidget* finestra_;
    const char* comando_;
    QString immagine_;
    QTimer timer_;
};
