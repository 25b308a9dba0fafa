// The VAT table saved at one workstation while another registers a delivery
// note with a line at the code the save removes, and the save killed after
// each of its writes: no stored document names a code the table lacks, and
// the table is whole as before or as after.
#include <unistd.h>

#include <random>
#include <set>

#include "documents/tipi.h"
#include "stress/figliprova.h"
#include "vat_deadlines/tabellaiva.h"

namespace {

using TabellaIvaConcorrente = FigliProva;

TabellaIva tabellaora() {
    qint32 h = 0;
    TabellaIva t;
    if (VmxOpen(nomearchivio("civa"), 0, 3, h, VmxPassword) != 0) {
        ADD_FAILURE() << "civa";
        return t;
    }
    for (int n = 0; n < slotiva; ++n) {
        QString trovata, primaria;
        EXPECT_EQ(VmxGet(h, 0, 1, chiaveslotiva(n), trovata, primaria, t[size_t(n)]), 0) << n;
    }
    VmxClose(h);
    return t;
}

QStringList codici(const TabellaIva& t) {
    QStringList c;
    for (const reccodiceiva& r : t)
        if (!r.codice.isEmpty()) c << r.codice;
    return c;
}

bool stessatabella(const TabellaIva& a, const TabellaIva& b) {
    for (int n = 0; n < slotiva; ++n)
        if (codifica(a[size_t(n)]).dati != codifica(b[size_t(n)]).dati) return false;
    return true;
}

}  // namespace

TEST_F(TabellaIvaConcorrente, UnaBollaEUnSalvataggioNonLascianoMaiUnCodiceSenzaTabella) {
    int salvataggi = 0, bolle = 0;
    for (int giro = 0; giro < 20; ++giro) {
        SCOPED_TRACE(giro);
        // A code nothing uses yet, in a slot of its own.
        const QString codice = QStringLiteral("Q") + QChar('A' + giro);
        const int n = 3 + giro;
        reccodiceiva nuovo{codice, 4, 0, "Quattro"};
        scrivi("civa", chiaveslotiva(n), nuovo);
        const TabellaIva prima = tabellaora();
        TabellaIva senza = prima;
        senza[size_t(n)] = reccodiceiva{};
        std::mt19937 caso{static_cast<unsigned>(giro)};
        // Starts spread over 60 ms, so that either may be under way when the
        // other looks.
        const int ritardo = int(caso() % 60000);
        chiudi();
        // Workstation 1 empties the code's row and saves.
        const pid_t tabella = avvia(0, [&] {
            usleep(useconds_t(ritardo));
            UsoCodiceIva uso;
            if (registratabellaiva(senza, codici(prima), uso)) return 0;
            return uso.codice == codice ? 1 : 4;
        });
        // Workstation 2 registers a delivery note with a line at that code.
        const pid_t bolla = avvia(0, [&] {
            usleep(useconds_t(60000 - ritardo));
            Emissione e = emissione(4, QString::number(giro + 1), "Rossi Mario");
            riga(e, 1, "A1", 1, 100, codice);
            e.editor.iva[size_t(n)].codice = codice;
            e.editor.iva[size_t(n)].aliquota = Importo::dadouble(4);
            slot(e, n, 100, 4);
            return registradocumento(e, [] { return true; }).esito == EsitoRegistrazione::registrato ? 0 : 1;
        });
        const int st = attendi(tabella), sb = attendi(bolla);
        riapri();
        ASSERT_TRUE(WIFEXITED(st));
        ASSERT_TRUE(WIFEXITED(sb));
        ASSERT_LE(WEXITSTATUS(st), 1);
        ASSERT_LE(WEXITSTATUS(sb), 1);
        const bool salvato = WEXITSTATUS(st) == 0, registrata = WEXITSTATUS(sb) == 0;
        // One of the two goes through: the other is refused for it.
        EXPECT_NE(salvato, registrata);
        salvataggi += salvato;
        bolle += registrata;
        const TabellaIva dopo = tabellaora();
        EXPECT_TRUE(stessatabella(dopo, salvato ? senza : prima));
        const QStringList intabella = codici(dopo);
        for (const auto& [id, d] : archivi().xx) {
            for (size_t i = 1; i < d.codiceiva.size(); ++i) {
                if (d.codice[i].isEmpty()) continue;
                EXPECT_TRUE(intabella.contains(d.codiceiva[i])) << id.toStdString() << " " << i;
            }
        }
        if (HasFailure()) return;
    }
    RecordProperty("salvataggi", salvataggi);
    RecordProperty("bolle", bolle);
}

TEST_F(TabellaIvaConcorrente, SalvataggioUccisoLasciaLaTabellaPrimaODopo) {
    // Code "10", used by a delivery note, moved from slot 2 to slot 4.
    Emissione e = emissione(4, "1", "Rossi Mario");
    riga(e, 1, "A1", 1, 100, "10");
    slot(e, 2, 100, 10);
    ASSERT_EQ(registradocumento(e, [] { return true; }).esito, EsitoRegistrazione::registrato);
    const TabellaIva prima = tabellaora();
    TabellaIva spostata = prima;
    std::swap(spostata[2], spostata[4]);
    const auto salva = [&] {
        UsoCodiceIva uso;
        return registratabellaiva(spostata, codici(prima), uso) ? 0 : 1;
    };
    int stato = 0, k = 1;
    for (; k < 40; ++k) {
        SCOPED_TRACE(k);
        stato = figlio(k, salva);
        if (!WIFSIGNALED(stato)) break;
        EXPECT_TRUE(stessatabella(tabellaora(), prima));
        if (HasFailure()) return;
    }
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    // One write per slot, all in one commit.
    EXPECT_EQ(k, slotiva + 1);
    EXPECT_TRUE(stessatabella(tabellaora(), spostata));
}
