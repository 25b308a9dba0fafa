// A new company made from "Nuova azienda" and stopped part-way: its year is
// whole or absent, and making the company again from the window ends exactly
// as a creation never stopped, with no box; a company whose year is whole is
// refused as made already.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

#include "companies/apriaz.h"
#include "companies/archiviazienda.h"
#include "year_end/finanno.h"
#include "companies/installazioneprova.h"
#include "platform/isam/guasti.h"
#include "stress/figli.h"
#include "stress/recordarchivi.h"
#include "support/risponditore.h"

namespace nuovaaziendainterrotta {

int scritture = 0, limite = 0;
void conta() {
    if (++scritture == limite) kill(getpid(), SIGKILL);
}

class NuovaAziendaInterrotta : public InstallazioneProva {
public:
    inline static const QString anno = QStringLiteral("2030");
    inline static const QString nome = QStringLiteral("Rossi srl");

    // A fresh installation of its own for each case, chosen as at start-up.
    void nuovocaso() {
        chiudi();
        caso = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(caso->isValid());
        ASSERT_TRUE(modello.copia(caso->path()));
        dirdati = caso->path() + '/';
        apri();
    }
    static void apri() {
        ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
        for (auto [codice, h] : {std::pair{"ct", &hct}, {"pc", &hpc}, {"pr", &hpr}})
            ASSERT_EQ(VmxOpen(nomearchivio(codice), 0, 3, *h, VmxPassword), 0) << codice;
        ASSERT_TRUE(leggiazienda("AB"));
    }
    static void chiudi() {
        for (qint32* h : {&hct, &hpc, &hpr, &hdataz}) {
            VmxClose(*h);
            *h = 0;
        }
    }

    // The creation the window makes, in a child killed at its `k`-th write
    // (never when 0); its writes when it ran to the end.
    static int creazione(int k) {
        chiudi();
        const pid_t pid = fork();
        if (pid == 0) {
            static MutoContato box;
            ui::installarisponditore(&box);
            if (VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword)) _exit(250);
            recazienda nuova;
            nuova.ragionesociale = nome;
            nuova.usata = 1;
            nuova.attiva = 1;
            int conteggio = 0;
            const QString codice = cercaslot(leggislot(), conteggio);
            scritture = 0;
            limite = k;
            VmxDopoScrittura(conta);
            const EsitoNuovaAzienda esito = creanuovaazienda(codice, nuova, anno, [] {});
            _exit(esito != EsitoNuovaAzienda::creata ? 251 : box.messaggi ? 252 : scritture);
        }
        int stato = 0;
        EXPECT_EQ(waitpid(pid, &stato, 0), pid);
        apri();
        if (k == 0) {
            EXPECT_TRUE(WIFEXITED(stato));
            return WEXITSTATUS(stato);
        }
        EXPECT_TRUE(WIFSIGNALED(stato)) << "uccisa alla scrittura " << k;
        return -1;
    }

    // The register and every archive of the new company, record by record.
    static QMap<QString, QByteArray> fotografia() {
        QMap<QString, QByteArray> m;
        leggirecord(dirdati + "dataz", "dataz", m);
        for (const QString& a : VmxArchivi(dirdati, "*AD*.isd")) leggirecord(a, QFileInfo(a).fileName(), m);
        return m;
    }

    // "Nuova azienda" used again as a user does, the same name and year.
    static void dinuovo(RisponditoreScriptato& r, bool accettata) {
        Apriaz w;
        auto* t5 = w.findChild<QLineEdit*>("text5");
        t5->clear();
        QTest::keyClicks(t5, anno);
        QTest::keyClicks(w.findChild<QLineEdit*>("text1"), nome);
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(w.result() == QDialog::Accepted, accettata);
    }

    // After a stop: the year whole, and the window refuses it; or no year,
    // and the window makes it whole.
    void completa(const std::string& dove) {
        const QStringList anni = annidisponibili("AD");
        if (anni.isEmpty()) {
            RisponditoreScriptato r;
            dinuovo(r, true);
            EXPECT_EQ(r.beeps, 0) << dove;
            EXPECT_FALSE(QDir(cartellanuovoanno(anno, "AD")).exists()) << dove;
        } else {
            EXPECT_EQ(anni, QStringList{anno}) << dove;
            EXPECT_TRUE(fotografia() == intera) << dove;
            RisponditoreScriptato r;
            r.atteso(ui::esclamazione, "Errore", "Archivi già creati");
            dinuovo(r, false);
            EXPECT_EQ(r.beeps, 1) << dove;
        }
        EXPECT_EQ(annidisponibili("AD"), QStringList{anno}) << dove;
        EXPECT_TRUE(fotografia() == intera) << dove;
        EXPECT_FALSE(installazioneinterrotta(dirdati)) << dove;
    }

    std::unique_ptr<QTemporaryDir> caso;
    QMap<QString, QByteArray> intera;
};

}  // namespace nuovaaziendainterrotta

using nuovaaziendainterrotta::NuovaAziendaInterrotta;

TEST_F(NuovaAziendaInterrotta, UccisaAUnaScritturaIlSuoAnnoEInteroOAssenteEDiNuovoSiCrea) {
    // A creation never stopped, its writes counted.
    nuovocaso();
    const int totale = creazione(0);
    ASSERT_GT(totale, 60);
    ASSERT_LT(totale, 250);
    intera = fotografia();
    ASSERT_TRUE(intera.contains(anno + "ADct 1"));
    ASSERT_TRUE(intera.contains(anno + "ADpr conto"));
    ASSERT_TRUE(intera.contains("ADssmod"));

    // The register's write, "ct" and "si", the counters inside their
    // transaction (which leave the same state between them: one in ten),
    // and the last ones.
    for (int k = 1; k <= totale; ++k) {
        if (k > 4 && k < totale - 1 && k % 10 != 0) continue;
        nuovocaso();
        creazione(k);
        completa("uccisa alla scrittura " + std::to_string(k) + " di " + std::to_string(totale));
    }
}

// Stopped while the archives built aside take their places: those moved are
// there, the rest and "ct" still aside. With no "ct" there is no year; the
// window makes it again, whole.
TEST_F(NuovaAziendaInterrotta, FermataMentreGliArchiviPrendonoIlLoroPosto) {
    nuovocaso();
    ASSERT_GT(creazione(0), 0);
    intera = fotografia();
    QStringList ordine = pianonuovaazienda().ordine;
    ordine.removeAll("ct");
    ordine << "ct";
    for (int spostati : {0, 1, 9, 10, 13}) {
        nuovocaso();
        ASSERT_GT(creazione(0), 0);
        const QString aparte = cartellanuovoanno(anno, "AD");
        ASSERT_TRUE(QDir().mkpath(aparte));
        for (int i = spostati; i < ordine.size(); ++i) {
            const QString finale = nomearchivio(ordine[i], anno, "AD");
            ASSERT_EQ(VmxRinomina(finale, aparte + QFileInfo(finale).fileName()), 0) << ordine[i].toStdString();
        }
        ASSERT_TRUE(annidisponibili("AD").isEmpty());
        completa("dopo " + std::to_string(spostati) + " archivi al loro posto");
    }
}
