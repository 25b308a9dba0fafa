// The deadline carry-over into 2004 run again and again while one
// workstation issues invoice after invoice in 2003 and another in 2004 (both
// holding the VAT table's lock to their commits, the second also the 2004
// counter of customer deadlines): each run carries every deadline open when
// it began, once, or says in words why it carried nothing; every invoice of
// the other workstations is stored, or refused in words, never with a bare
// archive status.
#include <poll.h>
#include <unistd.h>

#include <QFile>
#include <QTextStream>

#include <map>
#include <set>

#include "year_end/finanno.h"
#include "archives/riporti.h"
#include "archives/progressivi.h"
#include "archives/scadenze.h"
#include "documents/tipi.h"
#include "support/risponditore.h"
#include "stress/esitipostazioni.h"
#include "stress/figliprova.h"

namespace riportoconfatture {

constexpr int riporti = 20;

// The refusals of a carry-over that found a lock of either year held past
// the wait.
const QStringList scadenzarioinuso = {
    QStringLiteral("Lo scadenzario dell'anno 2003 è in uso in un'altra postazione: riprovare tra poco"),
    QStringLiteral("Lo scadenzario dell'anno 2004 è in uso in un'altra postazione: riprovare tra poco"),
};

bool richiesto(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// A box that shows an archive status and a call site instead of words.

// A deadline as the two years both hold it: invoice number and due date.
template <class R>
QString chiavescadenza(const R& s) {
    return s.numerofattura + QLatin1Char('/') + s.datascadenza;
}

class RiportoConFatture : public FigliProva {
protected:
    void SetUp() override {
        FigliProva::SetUp();
        scrivi("ct", "1", recesercizio{});
        scriviprogressivo("conto", 99);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        // Open deadlines to carry: ten invoices, two instalments each.
        for (int n = 1; n <= 10; ++n) ASSERT_TRUE(fattura(n, "10/11/2003"));
        ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
        VmxClose(hct);
        hct = 0;
    }
    void TearDown() override {
        VmxClose(hct);
        hct = 0;
        FigliProva::TearDown();
    }

    // Invoice `n` of `data` to Rossi Mario, A1 1 x 10,00 + VAT 20 %: two
    // instalments of 6,00.
    static bool fattura(int n, const QString& data) {
        Emissione f = emissione(opzionefattura, QString::number(n), "Rossi Mario");
        f.data = data;
        riga(f, 1, "A1", 1, 10);
        slot(f, 1, 10, 2);
        f.editor.totalemerce = 10;
        f.editor.totalefattura = 12;
        return registradocumento(f, [] { return false; }).esito == EsitoRegistrazione::registrato;
    }

    // A workstation of the working year issuing invoice after invoice dated
    // `data` until `ferma` says stop, telling `avviata` after its third;
    // `esiti` gets one line each: number, outcome (s stored, n not), the
    // last box's title and text. Started with the shared handles closed.
    pid_t postazione(const QString& data, int avviata, int ferma, const QString& esiti) {
        return avvia(0, [=] {
            static Persona persona;
            ui::installarisponditore(&persona);
            QFile f(esiti);
            if (!f.open(QIODevice::WriteOnly)) return 2;
            QTextStream out(&f);
            char c = 'a';
            for (int n = 100; !richiesto(ferma); ++n) {
                persona.visti.clear();
                const bool registrata = fattura(n, data);
                const ui::Messaggio m = persona.visti.empty() ? ui::Messaggio{} : persona.visti.back();
                out << n << '\t' << (registrata ? 's' : 'n') << '\t' << m.titolo << '\t'
                    << QString(m.testo).replace('\n', ' ').replace('\r', ' ') << '\n';
                out.flush();
                if (n == 102 && write(avviata, &c, 1) != 1) return 3;
            }
            return 0;
        });
    }



    // 2004 as before any carry-over: none of the deadlines of 2003 (its own
    // invoices' stay), its mark unset, and a new identity, so the marks the
    // last run left on 2003's deadlines name another instance of 2004.
    static void azzera2004() {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("sd", "2004", "AB"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h, hct}), 0);
        for (const auto& l : ::tutti<recscadenzacliente>(nomearchivio("sd", "2004", "AB")))
            if (l.record.datafattura.startsWith("2003")) {
                EXPECT_EQ(VmxDelete(h, l.chiave), 0);
            }
        recesercizio e = marca();
        e.scadenzetrasferite.clear();
        e.riservato6.clear();
        EXPECT_EQ(VmxPut(hct, "1", e, 2), 0);
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }

    // Record "1" of the working year's "ct" as it stands.
    static recesercizio marca() {
        recesercizio e;
        QString trovata, chiave;
        EXPECT_EQ(VmxGet(hct, 0, 1, "1", trovata, chiave, e), 0);
        return e;
    }

    // The deadlines of 2003 that 2004 holds.
    static std::vector<Letto<recscadenzacliente>> portate() {
        std::vector<Letto<recscadenzacliente>> p;
        for (const auto& l : ::tutti<recscadenzacliente>(nomearchivio("sd", "2004", "AB")))
            if (l.record.datafattura.startsWith("2003")) p.push_back(l);
        return p;
    }

    // The open deadlines of 2003.
    static std::set<QString> aperte2003() {
        std::set<QString> a;
        for (const auto& l : ::tutti<recscadenzacliente>(nomearchivio("sd", "2003", "AB")))
            if (l.record.datapagamento.isEmpty()) a.insert(chiavescadenza(l.record));
        return a;
    }
};

}  // namespace riportoconfatture

using namespace riportoconfatture;

TEST_F(RiportoConFatture, OgniRiportoPortaTutteLeScadenzeApertePrimaOLoDiceEOgniFatturaERegistrata) {
    const QString esiti2003 = dirdati + "fatture2003.txt", esiti2004 = dirdati + "fatture2004.txt";
    int avviata[2], ferma[2];
    ASSERT_EQ(pipe(avviata), 0);
    ASSERT_EQ(pipe(ferma), 0);
    chiudi();
    VmxClose(hct);
    hct = 0;
    // A workstation issuing invoices in 2003, another in 2004, throughout.
    const pid_t fatture2003 = postazione("10/11/2003", avviata[1], ferma[0], esiti2003);
    annolavoro = "2004";
    const pid_t fatture2004 = postazione("10/01/2004", avviata[1], ferma[0], esiti2004);
    char c = 0;
    ASSERT_EQ(read(avviata[0], &c, 1), 1);
    ASSERT_EQ(read(avviata[0], &c, 1), 1);

    // This workstation in 2004: the carry-over, again and again.
    ASSERT_NO_FATAL_FAILURE(sceglianno("2004"));
    int riportati = 0, rifiutati = 0;
    for (int giro = 0; giro < riporti && !HasFatalFailure(); ++giro) {
        SCOPED_TRACE(giro);
        ASSERT_NO_FATAL_FAILURE(azzera2004());
        const std::set<QString> aperteprima = aperte2003();
        Persona persona;
        ui::installarisponditore(&persona);
        QString rifiuto;
        const EsitoTrasferimento esito = trasferiscescadenze("2003", false, &rifiuto);
        ui::installarisponditore(nullptr);
        for (const ui::Messaggio& m : persona.visti) ADD_FAILURE() << m.testo.toStdString();
        const auto riportate = portate();
        if (esito == EsitoTrasferimento::trasferito) {
            ++riportati;
            const std::set<QString> aperte = aperte2003();
            std::set<QString> viste;
            for (const auto& l : riportate) {
                const QString k = chiavescadenza(l.record);
                EXPECT_TRUE(viste.insert(k).second) << "riportata due volte: " << k.toStdString();
                EXPECT_TRUE(aperte.count(k)) << k.toStdString();
            }
            for (const QString& k : aperteprima) EXPECT_TRUE(viste.count(k)) << "non riportata: " << k.toStdString();
            EXPECT_EQ(marca().scadenzetrasferite, "n");
        } else {
            ++rifiutati;
            EXPECT_EQ(esito, EsitoTrasferimento::inuso);
            EXPECT_TRUE(scadenzarioinuso.contains(rifiuto)) << rifiuto.toStdString();
            EXPECT_TRUE(riportate.empty());
            EXPECT_EQ(marca().scadenzetrasferite, "");
        }
    }
    ASSERT_EQ(write(ferma[1], &c, 1), 1);
    const int stato2003 = attendi(fatture2003), stato2004 = attendi(fatture2004);
    ASSERT_TRUE(WIFEXITED(stato2003));
    EXPECT_EQ(WEXITSTATUS(stato2003), 0);
    ASSERT_TRUE(WIFEXITED(stato2004));
    EXPECT_EQ(WEXITSTATUS(stato2004), 0);
    RecordProperty("riportati", riportati);
    RecordProperty("rifiutati", rifiutati);
    EXPECT_GT(riportati, 0);

    // Every invoice of the other workstations stored, or refused in words.
    const int registrate2003 = verificaesiti("2003", 6, esiti2003), registrate2004 = verificaesiti("2004", 6, esiti2004);
    EXPECT_GT(registrate2003, 0);
    EXPECT_GT(registrate2004, 0);
    ASSERT_NO_FATAL_FAILURE(sceglianno("2003"));
    riapri();
}

// A deadline of 2003 held at the other workstation past the wait (a payment
// left half-way): the carry-over says so in words and carries nothing, its
// mark unset; once the lock goes, it carries every open deadline.
TEST_F(RiportoConFatture, UnaScadenzaTenutaOltreLAttesaLoDiceENonPortaNulla) {
    int presa[2], lascia[2];
    ASSERT_EQ(pipe(presa), 0);
    ASSERT_EQ(pipe(lascia), 0);
    chiudi();
    const pid_t cassa = avvia(0, [&] {
        aprisd();
        bool inriporto = false;
        if (statoisam || bloccascadenza(hsd, chiaveotto(7), inriporto) || inriporto) return 2;
        char c = 'p';
        if (write(presa[1], &c, 1) != 1 || read(lascia[0], &c, 1) != 1) return 3;
        chiudisd();
        return 0;
    });
    char c = 0;
    ASSERT_EQ(read(presa[0], &c, 1), 1);
    ASSERT_NO_FATAL_FAILURE(sceglianno("2004"));
    const int attesa = attesablocco;
    attesablocco = 300;
    {
        RisponditoreScriptato r;
        QString rifiuto;
        EXPECT_EQ(trasferiscescadenze("2003", false, &rifiuto), EsitoTrasferimento::inuso);
        EXPECT_EQ(rifiuto, scadenzarioinuso[0]);
        r.verifica();
    }
    attesablocco = attesa;
    EXPECT_TRUE(portate().empty());
    EXPECT_EQ(marca().scadenzetrasferite, "");
    ASSERT_EQ(write(lascia[1], &c, 1), 1);
    const int stato = attendi(cassa);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    {
        RisponditoreScriptato r;
        EXPECT_EQ(trasferiscescadenze("2003", false), EsitoTrasferimento::trasferito);
        r.verifica();
    }
    std::set<QString> riportate;
    for (const auto& l : portate()) riportate.insert(chiavescadenza(l.record));
    EXPECT_EQ(riportate.size(), 20u);
    EXPECT_EQ(riportate, aperte2003());
    EXPECT_EQ(marca().scadenzetrasferite, "n");
    ASSERT_NO_FATAL_FAILURE(sceglianno("2003"));
    riapri();
}
