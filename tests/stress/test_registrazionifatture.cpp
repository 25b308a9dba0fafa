// Invoice registrations killed after each of their writes, and two
// workstations registering at once: every registration whole or absent,
// every row under a key and a registration number of its own.
#include <QSet>

#include <functional>

#include "registrations/registrazioniprova.h"
#include "stress/figli.h"

using namespace registrazioni;

using RegistrazioniFigli = Figli<RegistrazioniProva>;

TEST_F(RegistrazioniFigli, UccisaDopoOgniScritturaTuttaONiente) {
    const auto prima = stato();
    chiudi();
    int k = 1;
    for (; k < 40; ++k) {
        const int s = attendi(avvia(k, [] {
            Immissione r = fattura();
            return registra(tipo(Genere::fatturavendita), r).registrata ? 0 : 1;
        }));
        if (WIFEXITED(s)) {
            EXPECT_EQ(WEXITSTATUS(s), 0);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(s));
        riapri();
        EXPECT_EQ(stato(), prima) << "uccisa alla scrittura " << k;
        chiudi();
    }
    riapri();
    // Killed after each of its writes, then whole.
    EXPECT_GT(k, 10);
    EXPECT_EQ(tutti<recivavendite>("iv").size(), 2u);
    EXPECT_EQ(tutti<recrigaregistrazione>("tt").size(), 2u);
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 2u);
    EXPECT_EQ(progressivo("iv"), 60);
    EXPECT_EQ(progressivo("dati"), 10);
}

TEST_F(RegistrazioniFigli, DuePostazioniCinquantaRegistrazioniCiascuna) {
    const auto postazione = [](int primo) {
        return [primo] {
            for (int n = primo; n < primo + 50; ++n) {
                Immissione r = fattura();
                r.numero = QString::number(n);
                // Half with deadlines, half without.
                if (n % 2) r.intestatario = "CLIENTE SENZA";
                const std::uint64_t commit = VmxCommitCount();
                if (!registra(tipo(Genere::fatturavendita), r).registrata) return 1;
                if (VmxCommitCount() - commit != 1) return 3;
            }
            return 0;
        };
    };
    ASSERT_NO_FATAL_FAILURE(insieme(postazione(1), postazione(101)));

    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 200u);
    QSet<QString> numreg, numeri;
    for (const auto& l : iv) {
        numreg.insert(l.record.numreg);
        numeri.insert(l.record.numerodocumento + "/" + l.record.numreg);
    }
    // One number per registration, one registration per number.
    EXPECT_EQ(numreg.size(), 100);
    EXPECT_EQ(numeri.size(), 100);
    EXPECT_EQ(tutti<recrigaregistrazione>("tt").size(), 200u);
    EXPECT_EQ(progressivo("iv"), 57 + 300);
    EXPECT_EQ(progressivo("dati"), 8 + 200);
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 100u);
}
