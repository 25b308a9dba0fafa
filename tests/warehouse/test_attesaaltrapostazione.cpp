// A movement registered in "Registrazione movimenti di magazzino" while
// another workstation (a process of its own) holds the movements archive at
// a long work: the window is served all along, says after about a second
// whom and what it waits for, and either stores the movement once when the
// other lets go, or, when the wait cannot end, says so in words and stores
// nothing, the window keeping what was typed.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QSysInfo>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>

#include "support/duemontaggi.h"
#include "support/risponditore.h"
#include "warehouse/movimentiprova.h"

namespace {

// The other workstation: at "Ricostruzione magazzino", holding the
// movements archive.
void tienemovimenti(Postazione& altra) {
    ASSERT_NE(altra.riga("pronta "), "<nessuna>");
    ASSERT_EQ(altra.fa("lavoro Ricostruzione magazzino", "lavoro "), "Ricostruzione magazzino");
    ASSERT_EQ(altra.fa("tieni " + nomearchivio("mm"), "tenuto "), "0");
}

QString chi(const Postazione& altra) {
    return "nella postazione " + QSysInfo::machineHostName() + " (processo " + QString::number(altra.pid()) +
           "), che esegue Ricostruzione magazzino";
}

// The words in the box over the window, where one is shown.
QString riquadro() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Attesa" && w->isVisible())
            if (auto* l = w->findChild<QLabel*>("Testo")) return l->text();
    return QString();
}

}  // namespace

class AttesaAltraPostazione : public MovimentiProva {
protected:
    void SetUp() override {
        MovimentiProva::SetUp();
        // The archive the test workstation opens at its start.
        ASSERT_EQ(VmxCreate(dirdati + "prova", 10, 0, 0, 0, "x10$,$"), 0);
    }
    void TearDown() override {
        VmxDurataAttesa(10000);
        MovimentiProva::TearDown();
    }
};

TEST_F(AttesaAltraPostazione, LaFinestraServitaDiceDopoUnSecondoChiAttendeERegistraUnaVolta) {
    Postazione altra(dirdati);
    tienemovimenti(altra);
    const qint32 contatore = progressivo("mm");
    const double caricato = articolo("V1").carico;

    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    compila(w);
    // Told, the person sees the box; then the other workstation ends its
    // work.
    QString visto;
    r.allattesa = [&](const QString& testo) {
        if (testo.isEmpty() || !visto.isEmpty()) return;
        QApplication::processEvents();
        visto = riquadro();
        EXPECT_EQ(altra.fa("lascia", "lasciato "), "0");
    };
    // A timer of the window's event loop: its beats go on during the wait.
    std::vector<qint64> battiti;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { battiti.push_back(QDateTime::currentMSecsSinceEpoch()); });
    timer.start();
    const qint64 inizio = QDateTime::currentMSecsSinceEpoch();
    w.Command1->click();
    const qint64 fine = QDateTime::currentMSecsSinceEpoch();
    timer.stop();
    r.verifica();

    ASSERT_FALSE(r.attese.empty());
    const QString parole = "Attesa dell'archivio movim. magazzino, in uso " + chi(altra);
    EXPECT_EQ(r.attese.front().testo, parole);
    EXPECT_EQ(visto, parole);
    // After about a second, never before.
    EXPECT_GE(r.attese.front().quando - inizio, 900);
    EXPECT_GE(fine - inizio, 900);
    // The events served all along: beats through the wait, none missing
    // for long (a quarter of a second on an idle machine).
    EXPECT_GE(std::count_if(battiti.begin(), battiti.end(), [&](qint64 b) { return b < r.attese.front().quando; }), 5);
    qint64 buco = 0;
    for (std::size_t i = 1; i < battiti.size(); ++i) buco = std::max(buco, battiti[i] - battiti[i - 1]);
    EXPECT_LT(buco, 1000);

    // Stored once.
    const auto m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].codicearticolo, "V1");
    EXPECT_EQ(m[0].quantita, 4);
    EXPECT_EQ(progressivo("mm"), contatore + 1);
    EXPECT_EQ(articolo("V1").carico, caricato + 4);
    // The words go once the window is back at its events.
    QTest::qWait(800);
    EXPECT_EQ(ui::attesamostrata(), "");
    EXPECT_EQ(riquadro(), "");
    EXPECT_EQ(r.attese.back().testo, "");
    altra.esci();
}

TEST_F(AttesaAltraPostazione, LAttesaCheNonPuoFinireLoDiceNonScriveNullaETieneIlDigitato) {
    Postazione altra(dirdati);
    tienemovimenti(altra);
    const qint32 contatore = progressivo("mm");
    const double caricato = articolo("V1").carico;
    VmxDurataAttesa(2000);

    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    compila(w);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "L'archivio movim. magazzino è rimasto in uso " + chi(altra) +
                 ": operazione non eseguita (registrazione dati), riprovare tra poco");
    const qint64 inizio = QDateTime::currentMSecsSinceEpoch();
    w.Command1->click();
    const qint64 durata = QDateTime::currentMSecsSinceEpoch() - inizio;
    r.verifica();
    EXPECT_GE(durata, 2000);
    ASSERT_FALSE(r.attese.empty());
    EXPECT_EQ(r.attese.front().testo, "Attesa dell'archivio movim. magazzino, in uso " + chi(altra));
    // Nothing written, the window as it was.
    EXPECT_TRUE(movimenti().empty());
    EXPECT_EQ(progressivo("mm"), contatore);
    EXPECT_EQ(articolo("V1").carico, caricato);
    EXPECT_EQ(w.text4->text(), "V1");
    EXPECT_EQ(w.text5->valore(), 4);
    EXPECT_EQ(w.text3->valore(), 12);

    // The work over, the same command stores the movement once.
    ASSERT_EQ(altra.fa("lascia", "lasciato "), "0");
    w.Command1->click();
    r.verifica();
    const auto m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].quantita, 4);
    EXPECT_EQ(progressivo("mm"), contatore + 1);
    EXPECT_EQ(articolo("V1").carico, caricato + 4);
    altra.esci();
}
