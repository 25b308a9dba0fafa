// "Ripara archivi" run on the movements again and again while another
// workstation registers loads of A1: every load that workstation was told is
// registered is in the archive, none is refused, and A1's stock equals its
// movements.
#include <unistd.h>

#include <set>

#include "stress/figliprova.h"
#include "warehouse/progressivi.h"

using RiparazioneConcorrente = FigliProva;

TEST_F(RiparazioneConcorrente, NessunCaricoRegistratoVaPerso) {
    constexpr int carichi = 80;
    const QString mm = nomearchivio("mm");
    ASSERT_FALSE(VmxInUso(mm));
    const Archivi prima = archivi();
    const qint32 contatore = progressivo("mm");
    int esiti[2];
    ASSERT_EQ(pipe(esiti), 0);
    chiudi();
    // Load i carries document number i: each one told apart in "mm".
    const pid_t altra = avvia(0, [&] {
        close(esiti[0]);
        for (int i = 1; i <= carichi; ++i) {
            const char registrato =
                registramovimenti({{"ca", "20030320", QString::number(i), "A1", 1, 10, "", ""}}) ? 1 : 0;
            if (write(esiti[1], &registrato, 1) != 1) return 3;
        }
        return 0;
    });
    close(esiti[1]);
    riapri();
    // One repair after each load the other workstation reports, run while
    // it goes on with the next.
    std::set<QString> registrati;
    int riparazioni = 0, rifiutate = 0;
    char registrato = 0;
    for (int i = 1; read(esiti[0], &registrato, 1) == 1; ++i) {
        if (registrato) registrati.insert(QString::number(i));
        QString messaggio;
        const qint16 stato = VTRepair(mm, messaggio, 0, 2);
        if (stato == 0)
            ++riparazioni;
        else if (stato == 15)
            ++rifiutate;
        else
            ADD_FAILURE() << stato << " " << messaggio.toStdString();
    }
    close(esiti[0]);
    const int stato = attendi(altra);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    QString messaggio;
    EXPECT_EQ(VTRepair(mm, messaggio, 0, 2), 0);
    ++riparazioni;
    RecordProperty("riparazioni", riparazioni);
    RecordProperty("rifiutate", rifiutate);

    EXPECT_EQ(int(registrati.size()), carichi);
    const Archivi dopo = archivi();
    std::set<QString> trovati;
    double caricati = 0;
    for (const auto& [k, m] : dopo.mm) {
        if (prima.mm.count(k)) continue;
        EXPECT_EQ(m.codicearticolo, "A1") << k.toStdString();
        EXPECT_TRUE(trovati.insert(QString::number(m.numerodocumento.toInt())).second)
            << m.numerodocumento.toStdString();
        caricati += m.quantita;
    }
    EXPECT_EQ(trovati, registrati);
    EXPECT_EQ(dopo.ma.at("A1").carico - prima.ma.at("A1").carico, caricati);
    EXPECT_EQ(dopo.ma.at("A1").esistenza - prima.ma.at("A1").esistenza, caricati);
    EXPECT_EQ(progressivo("mm") - contatore, qint32(trovati.size()));
    EXPECT_EQ(differenze(prima.xx, dopo.xx), QStringList());
}
