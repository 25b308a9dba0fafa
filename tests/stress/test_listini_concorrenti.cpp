// A price-list copy in one process while another posts stock movements on
// the same articles: both go through the change rule, so neither is lost.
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
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "articles/copialis.h"
#include "support/risponditore.h"

namespace {

// Runs price-list swaps in the parent against stock postings in a forked child, on the same 200
// articles, then checks each record for both effects. The child makes 4 x 200 = 800 postings and
// reports progress through counters in shared memory. The parent swaps until that count or a time
// limit is reached, so the number of swaps varies between runs and its parity decides the expected
// prices.
constexpr int quantilistini = 200;
constexpr int giri = 4;

struct CondivisoListini {
    std::atomic<int> registrazioni{0};
    std::atomic<int> errori{0};
};

QString codice(int i) { return QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')); }

// The child: one load of 1 on every article, `giri` times over.
int registra(CondivisoListini* c) {
    for (int g = 0; g < giri; ++g)
        for (int i = 1; i <= quantilistini; ++i) {
            const qint16 s = cambiaarticolo(
                codice(i), [](recarticolo& a) { postamovimento(a, "ca", 1, 2, "20030105"); }, 999);
            // A failed change still counts as a posting below, so the parent's loop can reach 800
            // and end; the failure shows in errori.
            if (s != 0) ++c->errori;
            ++c->registrazioni;
        }
    return 0;
}

}  // namespace

TEST(ListiniConcorrenti, CopiaEMovimentiSugliStessiArticoliRestanoEntrambi) {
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
    for (int i = 1; i <= quantilistini; ++i) {
        recarticolo a;
        a.codice = codice(i);
        a.listino[2] = i;
        a.listino[5] = 1000 + i;
        ASSERT_EQ(VmxPut(h, a.codice, codifica(a), 1), 0);
    }
    ASSERT_EQ(VmxClose(h), 0);

    void* p = mmap(nullptr, sizeof(CondivisoListini), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto* c = new (p) CondivisoListini;
    const pid_t pid = fork();
    // _exit skips destructors: an ordinary return in the child would remove the QTemporaryDir the
    // parent is still using.
    if (pid == 0) _exit(registra(c));
    while (c->registrazioni < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int scambi = 0, durante = 0;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (c->registrazioni < giri * quantilistini && std::chrono::steady_clock::now() < limite) {
        const int prima = c->registrazioni;
        ASSERT_EQ(copialistino(2, 5, true), 0);
        ++scambi;
        // Counts swaps during which at least one posting finished, the evidence that the two
        // really overlapped.
        if (c->registrazioni > prima) ++durante;
    }
    int stato = 0;
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    EXPECT_EQ(c->errori, 0);
    EXPECT_GE(durante, 1);

    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    for (int i = 1; i <= quantilistini; ++i) {
        QString trovata, chiave;
        VmxRecord rec;
        ASSERT_EQ(VmxGet(h, 0, 1, codice(i), trovata, chiave, rec), 0);
        recarticolo a;
        ASSERT_TRUE(decodifica(rec, a));
        // Four postings of 1 each: a swap writing back a stale record would leave 3 here.
        EXPECT_EQ(a.carico, giri) << i;
        EXPECT_EQ(a.esistenza, giri) << i;
        const bool dispari = scambi % 2 == 1;
        // For article 7, 3 swaps leave 1007 in listino[2] and 7 in listino[5]; 4 swaps bring back
        // 7 and 1007. A posting that overwrote a swap would break this.
        EXPECT_EQ(a.listino[2], dispari ? 1000 + i : i) << i;
        EXPECT_EQ(a.listino[5], dispari ? i : 1000 + i) << i;
    }
    VmxClose(h);
    munmap(p, sizeof(CondivisoListini));
}
