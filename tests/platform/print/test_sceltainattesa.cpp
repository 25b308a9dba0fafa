// The box over a print that waits, as the person sees it (no responder): it
// shows at once over the windows, its words change as the job moves, a
// button pressed is what the print's wait reads, and "Attendi" pressed goes
// away while the box stays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/ui.h"

TEST(SceltaInAttesa, MostrataAggiornataEScelta) {
    QWidget finestra;
    finestra.show();
    ui::SceltaInAttesa box("La stampante UFFICIO non risponde: la stampa è in coda.",
                           {"&Attendi", "Salva in &PDF", "&Rinuncia"}, ui::esclamazione, "Vesko");
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "Scelta");
    EXPECT_EQ(d->windowTitle(), "Vesko");
    auto* testo = d->findChild<QLabel*>("Testo");
    ASSERT_NE(testo, nullptr);
    EXPECT_EQ(testo->text(), "La stampante UFFICIO non risponde: la stampa è in coda.");
    const auto bottoni = d->findChildren<QPushButton*>();
    ASSERT_EQ(bottoni.size(), 3);
    EXPECT_EQ(box.servi(50), -1);
    box.aggiorna("La stampante UFFICIO non stampa: carta esaurita.\rAttendere?");
    EXPECT_EQ(testo->text(), "La stampante UFFICIO non stampa: carta esaurita.\nAttendere?");
    QTimer::singleShot(0, [&] { bottoni[0]->click(); });
    EXPECT_EQ(box.servi(200), 0);
    box.nascondi(0);
    EXPECT_FALSE(bottoni[0]->isVisible());
    EXPECT_TRUE(d->isVisible());
    QTimer::singleShot(0, [&] { bottoni[1]->click(); });
    EXPECT_EQ(box.servi(200), 1);
}

TEST(SceltaInAttesa, SceltaConPulsantiNominati) {
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChildren<QPushButton*>().at(1)->click();
    });
    EXPECT_EQ(ui::scelta("Le pagine non contano come stampate.", {"Stampa di &nuovo", "Salva in &PDF", "&Annulla"},
                         ui::domanda, "Vesko"),
              1);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->reject();  // Escape: the last button
    });
    EXPECT_EQ(ui::scelta("Le pagine non contano come stampate.", {"Stampa di &nuovo", "Salva in &PDF", "&Annulla"},
                         ui::domanda, "Vesko"),
              2);
}
