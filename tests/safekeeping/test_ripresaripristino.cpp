// What a restore keeps with its mark so that, run again after a stop, it
// tells what the whole one would have told: the state before it and the
// pairs of years judged, read back as written, only by a run of the same
// backup into the same folder, and never when damaged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripresaripristino.h"
#include "platform/zip/archiviozip.h"

namespace {

// Two archives of two years: keys sharing their start, one not ASCII,
// fingerprints of ten hex digits and others (an earlier version's, none).
StatoRiporti statodiprova() {
    StatoRiporti s;
    s.voci[QStringLiteral("AB 2002 sd ")] = {{QStringLiteral("00000001"), QStringLiteral("0123456789"), true},
                                            {QStringLiteral("00000002"), QStringLiteral("abcdefabcd"), false},
                                            {QStringLiteral("00000002bis"), QStringLiteral("ABCDEF0123"), true},
                                            {QStringLiteral("00000100"), QString(), false},
                                            {QStringLiteral("città 7"), QStringLiteral("0123456789x"), true}};
    s.voci[QStringLiteral("AB 2003 xx ")] = {};
    s.voci[QStringLiteral("AB 2003 sd ")] = {{QStringLiteral("1"), QStringLiteral("ffffffffff"), false}};
    return s;
}

bool uguali(const StatoRiporti& a, const StatoRiporti& b) {
    if (a.voci.size() != b.voci.size()) return false;
    for (const auto& [radice, voci] : a.voci) {
        const auto i = b.voci.find(radice);
        if (i == b.voci.end() || i->second.size() != voci.size()) return false;
        for (size_t k = 0; k < voci.size(); ++k)
            if (voci[k].chiave != i->second[k].chiave || voci[k].impronta != i->second[k].impronta ||
                voci[k].riportata != i->second[k].riportata)
                return false;
    }
    return true;
}

std::vector<AccordoAnni> giudicatediprova() {
    AccordoAnni a;
    a.azienda = QStringLiteral("AB");
    a.vecchio = QStringLiteral("2002");
    a.nuovo = QStringLiteral("2003");
    a.scadenzeriaperte = 1;
    a.scadenzedariportare = true;
    AccordoAnni b;
    b.azienda = QStringLiteral("AB");
    b.vecchio = QStringLiteral("2003");
    b.nuovo = QStringLiteral("2004");
    b.documentiriaperti = 2;
    b.scadenzericonosciute = 300;
    b.documentiriconosciuti = 4;
    b.scadenzetolte = {5, 6, 7};
    b.documentitolti = {8, 0, 100000};
    b.documentidatrasferire = true;
    b.contraddizioni = {QStringLiteral("Scadenza del cliente Rossi Mario, fattura n. 4 del 02/12/2002: perché"),
                        QString()};
    b.giatolte = {QStringLiteral("sd 0f4fc376-e17a-4a97-a2e6-34b366c586a9 00000001")};
    b.tolte = {QStringLiteral("sd 2c5527c9-c748-497f-aa01-293ddc57ecfc 00000003"),
               QStringLiteral("xx 68696811-1886-401f-b055-daab7638dc41 00000002")};
    // A pair that changed nothing is kept too.
    AccordoAnni c;
    c.azienda = QStringLiteral("AB");
    c.vecchio = QStringLiteral("2004");
    c.nuovo = QStringLiteral("2005");
    return {a, b, c};
}

bool uguali(const std::vector<AccordoAnni>& a, const std::vector<AccordoAnni>& b) {
    return righeaccordo(a) == righeaccordo(b) && contraddizioniaccordo(a) == contraddizioniaccordo(b) &&
           codificagiudicate(a) == codificagiudicate(b) && a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const AccordoAnni& x, const AccordoAnni& y) {
               return x.azienda == y.azienda && x.vecchio == y.vecchio && x.nuovo == y.nuovo;
           });
}

}  // namespace

TEST(RipresaRipristino, LoStatoDiPrimaSiRileggeComEraInPochiByteAVoce) {
    const StatoRiporti s = statodiprova();
    StatoRiporti letto;
    ASSERT_TRUE(decodificastato(codificastato(s), letto));
    EXPECT_TRUE(uguali(s, letto));
    // A large shop's 100.000 deadlines under their counters' keys: a few
    // bytes each.
    StatoRiporti grande;
    auto& voci = grande.voci[QStringLiteral("AB 2003 sd ")];
    for (int i = 1; i <= 100000; ++i)
        voci.push_back({QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
                        QString::number(quint64(i) * 2654435761u % 0xffffffffffu, 16).rightJustified(10, u'0'),
                        i % 3 == 0});
    const QByteArray dati = codificastato(grande);
    EXPECT_LE(dati.size(), 100000 * 10) << dati.size();
    ASSERT_TRUE(decodificastato(dati, letto));
    EXPECT_TRUE(uguali(grande, letto));
}

TEST(RipresaRipristino, LeCoppieGiudicateSiRileggonoComErano) {
    std::vector<AccordoAnni> lette;
    ASSERT_TRUE(decodificagiudicate(codificagiudicate(giudicatediprova()), lette));
    EXPECT_TRUE(uguali(lette, giudicatediprova()));
    ASSERT_EQ(lette.size(), 3u);
    EXPECT_EQ(lette[1].giatolte, giudicatediprova()[1].giatolte);
    EXPECT_EQ(lette[1].tolte, giudicatediprova()[1].tolte);
    EXPECT_TRUE(lette[0].giatolte.isEmpty());
    EXPECT_TRUE(lette[0].tolte.isEmpty());
    ASSERT_TRUE(decodificagiudicate(codificagiudicate({}), lette));
    EXPECT_TRUE(lette.empty());
    // Kept by an earlier version, without the lines of the copies taken out
    // (the two counts of none, one byte each, last): read as such, and only
    // as such.
    const AccordoAnni a = giudicatediprova()[0];
    const QByteArray senzatolte = codificagiudicate({a}).chopped(2);
    EXPECT_FALSE(decodificagiudicate(senzatolte, lette));
    ASSERT_TRUE(decodificagiudicate(senzatolte, lette, false));
    EXPECT_TRUE(uguali(lette, {a}));
}

// Cut anywhere or followed by more, neither reads, and nothing is taken.
TEST(RipresaRipristino, DatiMonchiNonSiLeggono) {
    const QByteArray stato = codificastato(statodiprova()), giudicate = codificagiudicate(giudicatediprova());
    for (qsizetype n = 0; n < stato.size(); ++n) {
        StatoRiporti letto;
        EXPECT_FALSE(decodificastato(QByteArrayView(stato).first(n), letto)) << n;
        EXPECT_TRUE(letto.voci.empty());
    }
    for (qsizetype n = 0; n < giudicate.size(); ++n) {
        std::vector<AccordoAnni> lette;
        EXPECT_FALSE(decodificagiudicate(QByteArrayView(giudicate).first(n), lette)) << n;
        EXPECT_TRUE(lette.empty());
    }
    StatoRiporti letto;
    EXPECT_FALSE(decodificastato(stato + '\0', letto));
    std::vector<AccordoAnni> lette;
    EXPECT_FALSE(decodificagiudicate(giudicate + '\0', lette));
}

namespace {

class MemoriaDiProva : public ::testing::Test {
protected:
    void SetUp() override {
        cartella = dir.path() + QStringLiteral("/dati/");
        ASSERT_TRUE(QDir().mkpath(cartella));
        zip = backup(QStringLiteral("a"), "uno");
        altro = backup(QStringLiteral("b"), "due");
    }
    // A backup of one file holding `contenuto`.
    QString backup(const QString& nome, const char* contenuto) {
        const QString file = dir.path() + QLatin1Char('/') + nome + QStringLiteral(".isd");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        f.close();
        const QString z = dir.path() + QLatin1Char('/') + nome + QStringLiteral(".zip");
        EXPECT_EQ(scrivizip(z, {{file, QStringLiteral("dati/2003ABsd.isd")}}), codicezip::fatto);
        return z;
    }
    QStringList segni() const { return QDir(cartella).entryList({QStringLiteral("ripristino*")}, QDir::Files); }
    QTemporaryDir dir;
    QString cartella, zip, altro;
};

}  // namespace

// The first run marks the folder with the state before and keeps each pair
// it judges; a run of the same backup (also copied elsewhere) takes them, a
// run of another backup neither; the restore ended whole takes all away.
TEST_F(MemoriaDiProva, SoloLoStessoRipristinoRiprendeCiòCheIlPrimoHaTenuto) {
    {
        MemoriaRipristino m(cartella, zip);
        EXPECT_FALSE(m.ripresa());
        StatoRiporti letto = statodiprova();
        m.prima(letto);
        EXPECT_TRUE(uguali(letto, statodiprova()));
        ASSERT_TRUE(m.segna(letto));
        EXPECT_TRUE(QFile::exists(segnoripristino(cartella)));
        EXPECT_TRUE(m.accordo()->giudicate.empty());
        m.accordo()->giudicate = giudicatediprova();
        ASSERT_TRUE(m.accordo()->conserva(m.accordo()->giudicate));
    }
    const QString copia = dir.path() + QStringLiteral("/copia.zip");
    ASSERT_TRUE(QFile::copy(zip, copia));
    {
        MemoriaRipristino m(cartella, copia);
        ASSERT_TRUE(m.ripresa());
        StatoRiporti letto;
        letto.voci[QStringLiteral("AB 2002 sd ")] = {{QStringLiteral("00000001"), QStringLiteral("0123456789"), false}};
        m.prima(letto);
        EXPECT_TRUE(uguali(letto, statodiprova()));
        EXPECT_TRUE(uguali(m.accordo()->giudicate, giudicatediprova()));
        // Its mark is left as it is.
        ASSERT_TRUE(m.segna(StatoRiporti{}));
    }
    {
        MemoriaRipristino m(cartella, zip);
        EXPECT_TRUE(m.ripresa());
        EXPECT_EQ(m.accordo()->giudicate.size(), 3u);
    }
    // Another backup is another restore: measured on the folder as it is,
    // its own mark written.
    {
        MemoriaRipristino m(cartella, altro);
        EXPECT_FALSE(m.ripresa());
        EXPECT_TRUE(m.accordo()->giudicate.empty());
        StatoRiporti letto;
        m.prima(letto);
        EXPECT_TRUE(letto.voci.empty());
        ASSERT_TRUE(m.segna(letto));
    }
    {
        MemoriaRipristino m(cartella, altro);
        EXPECT_TRUE(m.ripresa());
        // The pairs kept beside the mark before were the other restore's.
        EXPECT_TRUE(m.accordo()->giudicate.empty());
        m.togli();
    }
    EXPECT_EQ(segni(), QStringList());
}

// A mark written before anything was kept with it, or damaged, is taken as
// no state: the run measures the folder as it is and writes its own.
TEST_F(MemoriaDiProva, UnSegnoSenzaStatoODanneggiatoNonSiRiprende) {
    {
        MemoriaRipristino m(cartella, zip);
        ASSERT_TRUE(m.segna(statodiprova()));
    }
    QFile f(segnoripristino(cartella));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray intero = f.readAll();
    f.close();
    for (const QByteArray& dati : {QByteArray("ripristino in corso\n"), intero.chopped(1), intero + 'x',
                                   QByteArray(intero).replace(intero.size() / 2, 1, "\x7f")}) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
        f.close();
        MemoriaRipristino m(cartella, zip);
        EXPECT_FALSE(m.ripresa());
        StatoRiporti letto;
        m.prima(letto);
        EXPECT_TRUE(letto.voci.empty());
    }
}
