// The next year opened on one workstation while another registers customers
// in the working year: the customers registered during the walk of the chart
// are carried, and the new year's counter "conto" stands at the highest code
// its chart holds, so that an account, a customer and a supplier registered
// there take free codes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <algorithm>

#include "accounts/anagrafica.h"
#include "accounts/parti.h"
#include "accounts/pianoconti.h"
#include "accounts/rcliente.h"
#include "accounts/regforn.h"
#include "accounts/rpc.h"
#include "companies/archiviazienda.h"
#include "year_end/finanno.h"
#include "companies/installazioneprova.h"
#include "platform/isam/guasti.h"
#include "stress/figli.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace {

// The opening workstation's side: after each of its writes that carries one
// of the first `durante` entries of the chart, it asks the other workstation
// for one registration and waits until it is done.
struct RegiaApertura {
    int richiesta = -1, risposta = -1;
    int prima = 0;  // writes of the opening before the walk of the chart
    int durante = 0;
    int scritture = 0;
};
RegiaApertura regiaapertura;

void dopounascritturadellapertura() {
    const int n = ++regiaapertura.scritture - regiaapertura.prima;
    if (n < 1 || n > regiaapertura.durante) return;
    char c = 'c';
    if (write(regiaapertura.richiesta, &c, 1) != 1 || read(regiaapertura.risposta, &c, 1) != 1) _exit(5);
}

QStringList chiavipiano(const QString& archivio) {
    QStringList c;
    for (const auto& l : tutti<recconto>(archivio)) c << l.chiave + " " + l.record.tipo + " " + l.record.descrizione;
    return c;
}

qint32 contodi(const QString& archivio) {
    for (const auto& l : tutti<recprogressivo>(archivio))
        if (l.chiave == "conto") return l.record.valore;
    return -1;
}

class AperturaConRegistrazioni : public InstallazioneProva {
public:
    static void apri(const QString& anno) {
        annolavoro = anno;
        for (auto [codice, h] : {std::pair{"ct", &hct}, {"pc", &hpc}, {"pr", &hpr}})
            ASSERT_EQ(VmxOpen(nomearchivio(codice), 0, 3, *h, VmxPassword), 0) << codice;
    }
    static void chiudi() {
        for (qint32* h : {&hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
    }
    static void clic(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

}  // namespace

TEST_F(AperturaConRegistrazioni, IlContoDelNuovoAnnoNonRestaDietroAiCodiciRiportati) {
    // Customers 00080 to 00136, the counter at 137.
    for (int i = 80; i <= 136; ++i) {
        recconto c;
        c.descrizione = QString("Cliente %1").arg(i);
        c.tipo = tipoconto::cliente;
        c.mastro = mastroclienti;
        c.ordinamento = mastroclienti + codicecinque(i);
        ASSERT_EQ(VmxPut(hpc, codicecinque(i), c, 1), 0);
    }
    progressivo("conto", 137);
    // The payment conditions the registration windows list, none of them.
    const VoceCatalogo* cpag = vocecatalogo("cpag");
    ASSERT_EQ(VmxCreate(nomearchivio("cpag"), cpag->lunghezzachiave, cpag->opzioni, 0, 0, cpag->specifica), 0);

    // More customers registered during the walk than a registration passes
    // over before it gives up.
    constexpr int durante = 110;
    int richiesta[2], risposta[2];
    ASSERT_EQ(pipe(richiesta), 0);
    ASSERT_EQ(pipe(risposta), 0);
    chiudi();
    const pid_t apertura = fork();
    if (apertura == 0) {
        close(richiesta[0]);
        close(risposta[1]);
        static MutoContato box;
        ui::installarisponditore(&box);
        annolavoro = "2003";
        for (auto [codice, h] : {std::pair{"ct", &hct}, {"pc", &hpc}, {"pr", &hpr}})
            if (VmxOpen(nomearchivio(codice), 0, 3, *h, VmxPassword)) _exit(2);
        // Record "1" of "ct" and "si", then the counters, come before the chart.
        regiaapertura = {richiesta[1], risposta[0], 2 + int(pianonuovoanno(0).progressivi.size()), durante, 0};
        VmxDopoScrittura(dopounascritturadellapertura);
        const EsitoNuovoAnno esito = aprinuovoanno("2004", false);
        _exit(esito != EsitoNuovoAnno::aperto ? 3 : box.messaggi ? 4 : 0);
    }
    close(richiesta[1]);
    close(risposta[0]);
    apri("2003");
    QStringList registrati;
    {
        RisponditoreScriptato r;
        char c = 0;
        while (read(richiesta[0], &c, 1) == 1) {
            azzerascritturaconto();
            bufpcw.descrizione = QString("Nuovo %1").arg(registrati.size() + 1);
            bufpcw.tipo = tipoconto::cliente;
            bufpcw.mastro = mastroclienti;
            registrati << inseriscinuovaparte(tipoconto::cliente).codice;
            ASSERT_EQ(write(risposta[1], &c, 1), 1);
        }
        r.verifica();
    }
    close(richiesta[0]);
    close(risposta[1]);
    int stato = 0;
    ASSERT_EQ(waitpid(apertura, &stato, 0), apertura);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);

    ASSERT_EQ(registrati.size(), durante);
    EXPECT_EQ(registrati.front(), "00138");
    EXPECT_EQ(registrati.back(), "00247");
    // Everything registered during the walk reached the new year.
    const QStringList piano = chiavipiano(nomearchivio("pc"));
    EXPECT_EQ(chiavipiano(nomearchivio("pc", "2004", "AB")), piano);
    qint32 piualto = 0;
    for (const auto& l : tutti<recconto>(nomearchivio("pc", "2004", "AB")))
        piualto = std::max(piualto, l.chiave.toInt());
    EXPECT_EQ(piualto, 247);
    EXPECT_GE(contodi(nomearchivio("pr", "2004", "AB")), piualto);

    // In the new year each new entry takes the next code, with no box.
    chiudi();
    apri("2004");
    RisponditoreScriptato r;
    {
        RPC w;
        clic(w.Option1);
        immetti(w.text1, "Mastro nuovo");
        clic(w.Command1);
    }
    {
        RCLIENTE w;
        immetti(w.SSTab1->text1, "Cliente nuovo");
        clic(w.Command1);
    }
    {
        regforn w;
        immetti(w.SSTab1->text1, "Fornitore nuovo");
        clic(w.Command1);
    }
    r.verifica();
    QStringList nuovi = chiavipiano(nomearchivio("pc"));
    for (const QString& v : piano) nuovi.removeOne(v);
    EXPECT_EQ(nuovi, QStringList({"00248 m Mastro nuovo", "00249 c Cliente nuovo", "00250 f Fornitore nuovo"}));
    EXPECT_EQ(contodi(nomearchivio("pr")), 250);
}
