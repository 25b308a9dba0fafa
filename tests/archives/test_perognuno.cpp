// The work a run does on each of its copies, shared out among the cores the
// process may use, its caller serving the window until every share is done.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "archives/riporti.h"

namespace {

// The calling thread held to the first `quanti` cores it may run on, for as
// long as this lives; `tenuto` false where it may run on fewer.
struct Nuclei {
    cpu_set_t tutti{};
    bool tenuto = false;
    explicit Nuclei(int quanti) {
        if (sched_getaffinity(0, sizeof tutti, &tutti) != 0 || CPU_COUNT(&tutti) < quanti) return;
        cpu_set_t scelti;
        CPU_ZERO(&scelti);
        for (int c = 0, presi = 0; c < CPU_SETSIZE && presi < quanti; ++c)
            if (CPU_ISSET(c, &tutti)) {
                CPU_SET(c, &scelti);
                ++presi;
            }
        tenuto = sched_setaffinity(0, sizeof scelti, &scelti) == 0;
    }
    ~Nuclei() {
        if (tenuto) sched_setaffinity(0, sizeof tutti, &tutti);
    }
};

}  // namespace

// Each item once, on as many threads as the cores the process may use (one
// core: the caller's alone); the caller, its own share done at once, keeps
// being called back while another share is slow to end.
TEST(PerOgnuno, OgniVoceUnaVoltaSuiNucleiConcessiEIlChiamanteServito) {
    for (const int quanti : {1, 2}) {
        const Nuclei nuclei(quanti);
        if (!nuclei.tenuto) continue;
        constexpr std::size_t n = 256;
        std::vector<std::atomic<int>> fatti(n);
        std::mutex m;
        std::set<std::thread::id> fili;
        const std::thread::id chiamante = std::this_thread::get_id();
        int propri = 0, sentiti = 0;
        perognuno(
            n,
            [&](std::size_t i) {
                ++fatti[i];
                const std::thread::id qui = std::this_thread::get_id();
                {
                    const std::lock_guard<std::mutex> l(m);
                    fili.insert(qui);
                }
                if (qui == chiamante)
                    ++propri;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            },
            [&] {
                EXPECT_EQ(std::this_thread::get_id(), chiamante);
                ++sentiti;
            });
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(fatti[i], 1) << quanti << " " << i;
        EXPECT_EQ(fili.size(), std::size_t(quanti)) << quanti;
        if (quanti == 1) {
            EXPECT_EQ(propri, int(n));
            EXPECT_EQ(sentiti, int(n));
        } else {
            // Its half at once, then the other's 128 items of 2 ms: called
            // back every 20 ms meanwhile.
            EXPECT_EQ(propri, int(n / 2));
            EXPECT_GT(sentiti, propri + 5);
        }
    }
}
