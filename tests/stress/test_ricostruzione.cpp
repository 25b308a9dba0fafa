// The rebuild of the article progressives killed after its k-th article
// write: the articles stay as they were, and the next run gives what an
// uninterrupted one gives.
#include "figliprova.h"
#include "warehouse/ricostruzione.h"

namespace {

constexpr int articoli = 40;

class RicostruzioneFigli : public FigliProva {
public:
    void SetUp() override {
        FigliProva::SetUp();
        for (int i = 1; i <= articoli; ++i) {
            recarticolo a;
            a.codice = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
            a.descrizione = "Articolo " + a.codice;
            a.esistenzainiziale = i * 0.1;
            a.carico = 1000;  // left by earlier postings
            a.esistenza = 1000 + i * 0.1;
            a.ultimoprezzoacquisto = i;
            a.ultimadataacquisto = "20030301";
            scrivi("ma", a.codice, a);
        }
        const char* tipi[] = {"ca", "sc", "rc", "rf", "sg", "cp", "tc", "ts", "zz"};
        for (int i = 1; i <= 400; ++i) {
            recmovimento m;
            m.tipomovimento = tipi[i % 9];
            m.datamovimento = "20030401";
            m.codicearticolo = i % 97 ? QStringLiteral("R%1").arg(1 + i * 7 % articoli, 3, 10, QLatin1Char('0'))
                                      : QStringLiteral("X1");
            m.quantita = 0.1 * (i % 7);
            m.valore = 0.3 * i;
            scrivi("mm", chiaveotto(i), m);
        }
        scriviprogressivo("mm", 400);
        for (int i = 1; i <= 20; ++i) {
            recdocumento d;
            d.numero[i % 2 ? 2 : 10] = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            for (size_t r = 1; r <= 100; r += 9) {
                d.codice[r] = QStringLiteral("R%1").arg(1 + (i * 13 + int(r)) % articoli, 3, 10, QLatin1Char('0'));
                d.quantita[r] = 0.7 * double(r);
            }
            scrivi("xx", chiaveotto(i), d);
        }
    }

    std::map<QString, recarticolo> magazzino() {
        std::map<QString, recarticolo> m;
        for (const auto& l : tutti<recarticolo>("ma")) m[l.chiave] = l.record;
        return m;
    }
    void ripristina(const std::map<QString, recarticolo>& m) {
        for (const auto& [k, a] : m) scrivi("ma", k, a);
    }
};

}  // namespace

TEST_F(RicostruzioneFigli, UccisaDopoOgniScritturaLasciaGliArticoliComeErano) {
    const auto prima = magazzino();
    // The uninterrupted result.
    EXPECT_EQ(figlio(0, [] { return ricostruisciprogressivi() ? 0 : 1; }), 0);
    const auto dopo = magazzino();
    ASSERT_FALSE(differenze(prima, dopo).isEmpty());
    ripristina(prima);
    for (int k : {1, 2, articoli / 2, articoli - 1, articoli}) {
        const int stato = figlio(k, [] { return ricostruisciprogressivi() ? 0 : 1; });
        ASSERT_TRUE(WIFSIGNALED(stato)) << k;
        EXPECT_EQ(differenze(prima, magazzino()), QStringList()) << k;
        EXPECT_EQ(figlio(0, [] { return ricostruisciprogressivi() ? 0 : 1; }), 0) << k;
        EXPECT_EQ(differenze(dopo, magazzino()), QStringList()) << k;
        ripristina(prima);
    }
}
