// The rebuild of the article progressives killed after its k-th article
// write: the articles stay as they were, and the next run gives what an
// uninterrupted one gives. And the rebuild with another workstation posting
// between its sums and its rewrite: every article ends equal to its
// movements and open documents.
#include "figliprova.h"
#include "documents/tipi.h"
#include "warehouse/progressivi.h"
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

namespace {

// Postings of documents and movements committed at another workstation while
// the rebuild runs.
class RicostruzioneConcorrente : public FigliProva {
public:
    void SetUp() override {
        FigliProva::SetUp();
        // Confirmation 1 (A1 2, B2 3 committed) stored before invoice 1 (A1 2,
        // B2 3 unloaded): the documents' pass reads the confirmation first.
        emetti(2, "1");
        emetti(opzionefattura, "1");
        const Archivi a = archivi();
        ASSERT_EQ(a.mm.size(), 2u);
        ASSERT_EQ(a.xx.size(), 2u);
    }

    // The rebuild run by one workstation; when its progress count reaches
    // `momento` the other commits `posta` while it waits.
    void durante(qint64 momento, const std::function<int()>& posta) {
        aturno(
            [&](const std::function<void()>& turno) {
                bool atteso = false;
                const bool ricostruito = ricostruisciprogressivi([&](qint64 n) {
                    if (n != momento) return;
                    turno();
                    atteso = true;
                });
                return ricostruito && atteso ? 0 : 1;
            },
            posta);
    }

    struct Atteso {
        double carico, scarico, esistenza, impegnato, disponibilita;
    };
    // After the rebuild with `posta` committed at progress count `momento`:
    // A1 and B2 as expected, and a rebuild alone finds nothing to change.
    void verifica(qint64 momento, const std::function<int()>& posta, Atteso a1, Atteso b2) {
        durante(momento, posta);
        const Archivi dopo = archivi();
        for (const auto& [codice, atteso] : {std::pair{"A1", a1}, std::pair{"B2", b2}}) {
            const recarticolo& r = dopo.ma.at(codice);
            EXPECT_EQ(r.carico, atteso.carico) << codice;
            EXPECT_EQ(r.scarico, atteso.scarico) << codice;
            EXPECT_EQ(r.esistenza, atteso.esistenza) << codice;
            EXPECT_EQ(r.impegnato, atteso.impegnato) << codice;
            EXPECT_EQ(r.disponibilita, atteso.disponibilita) << codice;
        }
        EXPECT_TRUE(ricostruisciprogressivi());
        EXPECT_EQ(differenze(dopo.ma, archivi().ma), QStringList());
    }

    // The progress counts of the rebuild: "mm" read to its end (its two
    // movements), then "xx" (its two documents).
    static constexpr qint64 movimentiletti = 3, documentiletti = 3;
};

}  // namespace

// Invoice 1 left A1 at 8: 4 x A1 loaded once the movements are summed.
TEST_F(RicostruzioneConcorrente, CaricoRegistratoDopoLaSommaDeiMovimenti) {
    verifica(
        movimentiletti, [] { return registramovimenti({{"ca", "20030320", "", "A1", 4, 40, "", ""}}) ? 0 : 1; },
        {4, 2, 12, 2, 10}, {0, 3, 7, 3, 4});
}

// Confirmation 2 issued once the documents have been read to their end.
TEST_F(RicostruzioneConcorrente, ConfermaEmessaDuranteIDocumenti) {
    verifica(
        movimentiletti + documentiletti,
        [this] {
            emetti(2, "2");
            return HasFailure() ? 1 : 0;
        },
        {0, 2, 8, 4, 4}, {0, 3, 7, 6, 1});
}

// Confirmation 1, read as open, followed meanwhile by delivery note 1.
TEST_F(RicostruzioneConcorrente, BollaDaUnaConfermaGiaLetta) {
    verifica(
        movimentiletti + 1,
        [this] {
            segui(2, "1", 4, "1");
            return HasFailure() ? 1 : 0;
        },
        {0, 4, 6, 0, 6}, {0, 6, 4, 0, 4});
}

// The same load registered while the movements are being summed (after the
// first): met by the sum and, A1's figures having moved since they were
// read, its movements summed again under the rewrite: counted once.
TEST_F(RicostruzioneConcorrente, CaricoRegistratoMentreSiSommanoIMovimenti) {
    verifica(
        1, [] { return registramovimenti({{"ca", "20030320", "", "A1", 4, 40, "", ""}}) ? 0 : 1; },
        {4, 2, 12, 2, 10}, {0, 3, 7, 3, 4});
}

