// The article totals stored while another process changes the stock of the
// same articles: every rewrite is locked and changes only the two work
// fields, so the other process's changes all stay.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "statistics/statistiche.h"
#include "support/risponditore.h"

namespace {

constexpr int quantistatistiche = 100;
constexpr int giristatistiche = 4;

struct CondivisoStatistiche {
    std::atomic<int> scritture{0};
    std::atomic<int> errori{0};
};

QString codicestatistiche(int i) { return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')); }

// The child: the stock of every article raised by one, `giri` times over.
int scrivi(CondivisoStatistiche* c) {
    for (int g = 0; g < giristatistiche; ++g)
        for (int i = 1; i <= quantistatistiche; ++i) {
            if (cambiaarticolo(codicestatistiche(i), [](recarticolo& a) { a.esistenza += 1; }, 999) != 0) ++c->errori;
            ++c->scritture;
        }
    return 0;
}

}  // namespace

TEST(StatisticheConcorrenti, LeEsistenzeDiUnAltroProcessoRestano) {
    RisponditoreScriptato r;
    QTemporaryDir dir;
    dirdati = dir.filePath("dati") + "/";
    annolavoro = "2003";
    codazienda = "AB";
    QDir().mkpath(dirdati);
    const VoceCatalogo* v = vocecatalogo("ma");
    ASSERT_EQ(VmxCreate(nomearchivio("ma"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    for (int i = 1; i <= quantistatistiche; ++i) {
        recarticolo a;
        a.codice = codicestatistiche(i);
        a.statquantita = 99;
        ASSERT_EQ(VmxPut(h, a.codice, codifica(a), 1), 0);
    }
    ASSERT_EQ(VmxClose(h), 0);
    // The company's counters, open all along as in the program: a storing
    // transaction names them.
    const VoceCatalogo* pr = vocecatalogo("pr");
    ASSERT_EQ(VmxCreate(nomearchivio("pr"), pr->lunghezzachiave, pr->opzioni, 0, 0, pr->specifica), 0);
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);

    void* p = mmap(nullptr, sizeof(CondivisoStatistiche), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto* c = new (p) CondivisoStatistiche;
    const pid_t pid = fork();
    if (pid == 0) _exit(scrivi(c));
    while (c->scritture < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Runs of alternating figures, in small batches, for as long as the
    // other process writes.
    int corse = 0, durante = 0;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (c->scritture < giristatistiche * quantistatistiche && std::chrono::steady_clock::now() < limite) {
        const int prima = c->scritture;
        CifreStatistica cifre;
        for (int i = 1; i <= quantistatistiche; i += 2) cifre[codicestatistiche(i)] = {double(corse + i), 0.5};
        ASSERT_TRUE(memorizzacifre(cifre, 20));
        ++corse;
        if (c->scritture > prima) ++durante;
    }
    int stato = 0;
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    EXPECT_EQ(c->errori, 0);
    EXPECT_GE(durante, 1);

    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    for (int i = 1; i <= quantistatistiche; ++i) {
        QString trovata, chiave;
        VmxRecord rec;
        ASSERT_EQ(VmxGet(h, 0, 1, codicestatistiche(i), trovata, chiave, rec), 0);
        recarticolo a;
        ASSERT_TRUE(decodifica(rec, a));
        EXPECT_EQ(a.esistenza, giristatistiche) << i;
        // The last run's own figures.
        EXPECT_EQ(a.statquantita, i % 2 ? double(corse - 1 + i) : 0.0) << i;
        EXPECT_EQ(a.statvalore, i % 2 ? 0.5 : 0.0) << i;
    }
    VmxClose(h);
    VmxClose(hpr);
    hpr = 0;
    munmap(p, sizeof(CondivisoStatistiche));
}
