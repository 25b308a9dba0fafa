// Takings and amounts outside VAT killed after each of their writes, and two
// workstations registering takings at once: every registration whole or
// absent, every value of counter "iv" taken once.
#include <QMap>
#include <QSet>

#include <algorithm>

#include "registrations/nonsoggetti.h"
#include "registrations/registrazioniprova.h"
#include "stress/figli.h"

using namespace registrazioni;

namespace {

class Corrispettivi : public Figli<RegistrazioniProva> {
public:
    // The takings of 28/02/2025: two lines.
    static Immissione corrispettivo() {
        Immissione r;
        r.datareg = "28/02/2025";
        r.descrizione = "Corrispettivo";
        r.righe[0] = {"RICAVI VENDITE", "1.000,00", "22", "220,00", 1000, 220};
        r.righe[1] = {"RICAVI VENDITE", "91,67", "20", "18,33", 91.67, 18.33};
        return r;
    }
    static int registracorrispettivo() { return registra(tipo(Genere::corrispettivo), corrispettivo()).registrata ? 0 : 1; }

    // Every archive a registration writes, the receipts register too.
    std::vector<QByteArray> archivi() {
        auto s = stato();
        QByteArray b;
        for (const auto& l : tutti<recivacorrispettivi>("ic")) b += l.chiave.toUtf8() + '|' + codifica(l.record).dati + '\n';
        s.push_back(b);
        return s;
    }

    // `corpo` killed after its first write, its second, ...: the archives as
    // before each time, until it runs to its end. The writes it made.
    int uccisaognivolta(const std::function<int()>& corpo) {
        const auto prima = archivi();
        for (int k = 1; k < 40; ++k) {
            const int s = figlio(k, corpo);
            if (WIFEXITED(s)) {
                EXPECT_EQ(WEXITSTATUS(s), 0);
                return k - 1;
            }
            EXPECT_TRUE(WIFSIGNALED(s));
            EXPECT_EQ(archivi(), prima) << "uccisa alla scrittura " << k;
        }
        ADD_FAILURE() << "mai finita";
        return 0;
    }
};

TEST_F(Corrispettivi, UccisoDopoOgniScritturaTuttoONiente) {
    EXPECT_GT(uccisaognivolta(registracorrispettivo), 5);
    // Whole: the number, a row and a key per line, the "tt" rows, both counters.
    QStringList ic;
    for (const auto& l : tutti<recivacorrispettivi>("ic"))
        ic << l.chiave + '|' + l.record.numreg + '|' + QString::number(l.record.imponibile);
    EXPECT_EQ(ic, QStringList({" 59|00000058|1000", " 60|00000058|91.67"}));
    QStringList tt;
    for (const auto& l : tutti<recrigaregistrazione>("tt")) tt << l.chiave + '|' + l.record.numreg;
    EXPECT_EQ(tt, QStringList({" 10|00000058", " 9|00000058"}));
    EXPECT_EQ(progressivo("iv"), 60);
    EXPECT_EQ(progressivo("dati"), 10);
}

TEST_F(Corrispettivi, NonSoggettiUccisiDopoOgniScritturaTuttoONiente) {
    using nonsoggetti::Registro;
    int numreg = 57;
    for (Registro registro : {Registro::acquisti, Registro::vendite, Registro::corrispettivi}) {
        SCOPED_TRACE(int(registro));
        EXPECT_GT(uccisaognivolta([registro] {
                      nonsoggetti::Immissione r;
                      r.datareg = "05/02/2025";
                      r.causale = "RIMBORSO SPESE";
                      r.importo = "-250,00";
                      r.valore = -250;
                      r.conto = "COSTI ACQUISTI";
                      r.registro = registro;
                      return nonsoggetti::registra(r).registrata ? 0 : 1;
                  }),
                  1);
        ++numreg;
        EXPECT_EQ(progressivo("iv"), numreg);
    }
    // One row in each register, under its number as key and `numreg`.
    const QString n58 = strnumero(58), n59 = strnumero(59), n60 = strnumero(60);
    ASSERT_EQ(tutti<recivaacquisti>("ia").size(), 1u);
    EXPECT_EQ(tutti<recivaacquisti>("ia")[0].chiave + tutti<recivaacquisti>("ia")[0].record.numreg,
              n58 + "00000058");
    ASSERT_EQ(tutti<recivavendite>("iv").size(), 1u);
    EXPECT_EQ(tutti<recivavendite>("iv")[0].chiave + tutti<recivavendite>("iv")[0].record.numreg, n59 + "00000059");
    const auto ic = tutti<recivacorrispettivi>("ic");
    ASSERT_EQ(ic.size(), 1u);
    EXPECT_EQ(ic[0].chiave + ic[0].record.numreg, n60 + "00000060");
    EXPECT_EQ(ic[0].record.altriimporti, -250);
    EXPECT_TRUE(tutti<recrigaregistrazione>("tt").empty());
}

TEST_F(Corrispettivi, DuePostazioniCinquantaCorrispettiviCiascuna) {
    const auto postazione = [] {
        for (int n = 0; n < 50; ++n) {
            const std::uint64_t commit = VmxCommitCount();
            if (registracorrispettivo() != 0) return 1;
            if (VmxCommitCount() - commit != 1) return 3;
        }
        return 0;
    };
    ASSERT_NO_FATAL_FAILURE(insieme(postazione, postazione));

    // Each registration whole: its two rows keyed by the two values after
    // its number; every value from 58 to 357 taken once.
    QMap<QString, QStringList> perregistrazione;
    QSet<qint64> valori;
    for (const auto& l : tutti<recivacorrispettivi>("ic")) {
        perregistrazione[l.record.numreg] << l.chiave;
        valori.insert(l.chiave.trimmed().toLongLong());
    }
    ASSERT_EQ(perregistrazione.size(), 100);
    for (auto i = perregistrazione.cbegin(); i != perregistrazione.cend(); ++i) {
        const qint64 n = i.key().toLongLong();
        QStringList chiavi = i.value(), attese{strnumero(n + 1), strnumero(n + 2)};
        chiavi.sort();
        attese.sort();
        EXPECT_EQ(chiavi, attese) << i.key().toStdString();
        valori.insert(n);
    }
    EXPECT_EQ(valori.size(), 300);
    EXPECT_EQ(*std::min_element(valori.cbegin(), valori.cend()), 58);
    EXPECT_EQ(*std::max_element(valori.cbegin(), valori.cend()), 357);
    EXPECT_EQ(progressivo("iv"), 357);
    EXPECT_EQ(tutti<recrigaregistrazione>("tt").size(), 200u);
    EXPECT_EQ(progressivo("dati"), 8 + 200);
}

}  // namespace
