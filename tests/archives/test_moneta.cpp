// The money of a year: the counter "moneta" of its "pr" when the year's
// opening recorded it, otherwise the calendar (lire before 2002, the
// installation's money after); the working year's sets the run-wide `euro`.
#include <gtest/gtest.h>

#include "archives/aziendaprova.h"
#include "archives/moneta.h"

namespace {

class Moneta : public AziendaProva {};

TEST_F(Moneta, IlContatoreDellAnnoPrimaDelCalendario) {
    const struct {
        const char* anno;
        qint32 contatore;  // -1: not written, as in a year opened before
        qint16 installazione;
        qint16 moneta;
    } casi[] = {
        {"1999", -1, 1, 0}, {"2001", -1, 1, 0}, {"2002", -1, 1, 1}, {"2010", -1, 0, 0},
        {"2001", 1, 0, 1},  {"1999", 0, 1, 0},  {"2010", 0, 1, 0},  {"2010", 1, 0, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.anno) + " " + std::to_string(c.contatore) + " " + std::to_string(c.installazione));
        bufparamr.euro = c.installazione;
        recprogressivo p;
        p.valore = c.contatore;
        if (c.contatore >= 0) ASSERT_EQ(VmxPut(hpr, contatoremoneta, p, 0), 0);
        else VmxDelete(hpr, contatoremoneta);
        // The shared counter buffer a window may be reading is left alone.
        bufprr.valore = 77;
        EXPECT_EQ(monetaanno(hpr, c.anno), c.moneta);
        EXPECT_EQ(bufprr.valore, 77);
        annolavoro = c.anno;
        euro = 1 - c.moneta;
        impostamonetaannolavoro();
        EXPECT_EQ(euro, c.moneta);
    }
    // A "pr" not open: the calendar's word.
    bufparamr.euro = 1;
    EXPECT_EQ(monetaanno(0, "2001"), 0);
    EXPECT_EQ(monetaanno(0, "2002"), 1);
    // No year chosen yet: the installation's money.
    annolavoro.clear();
    impostamonetaannolavoro();
    EXPECT_EQ(euro, 1);
    bufparamr.euro = 0;
    impostamonetaannolavoro();
    EXPECT_EQ(euro, 0);
}

}  // namespace
