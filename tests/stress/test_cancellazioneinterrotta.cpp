// "Cancellazione archivi" killed at each of its removals and at its write of
// the register, then run again from the window: the year is still listed
// while any of its archives remains, and the run again leaves it gone with
// every archive; the company goes whole with its last year.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "companies/cancella.h"
#include "companies/cancellazioneprova.h"
#include "platform/isam/guasti.h"
#include "stress/figli.h"
#include "support/risponditore.h"

namespace {

class CancellazioneInterrotta : public CancellazioneProva {
public:
    void SetUp() override {
        CancellazioneProva::SetUp();
        risposta = QStringLiteral("si");
    }

    // A fresh copy of the installation in a folder of its own, `dirdati` and
    // `hdataz` on it; with `unanno`, year 2002 of AC deleted first.
    void nuovacartella(QTemporaryDir& d, bool unanno) {
        ASSERT_TRUE(modello.copia(d.path()));
        VmxClose(hdataz);
        dirdati = d.path() + '/';
        ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
        if (unanno) {
            ASSERT_TRUE(cancellaanno("Azienda AAAAAAAAA", "AC", "2002", false));
        }
    }

    // The deletion of `anno` killed at its `k`-th removal or register write;
    // true when it ended before that.
    static bool cancellauccisa(const QString& anno, bool ultimo, int k) {
        VmxClose(hdataz);
        const pid_t pid = fork();
        if (pid == 0) {
            static MutoContato muto;
            ui::installarisponditore(&muto);
            if (VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword)) _exit(2);
            limite = k;
            VmxDopoScrittura(conta);
            cancellaanno("Azienda AAAAAAAAA", "AC", anno, ultimo, [](const QString& a) {
                conta();
                return VmxKill(a);
            });
            _exit(muto.messaggi ? 3 : 0);
        }
        int stato = 0;
        EXPECT_EQ(waitpid(pid, &stato, 0), pid);
        EXPECT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
        if (WIFEXITED(stato)) {
            EXPECT_EQ(WEXITSTATUS(stato), 0);
            return true;
        }
        EXPECT_TRUE(WIFSIGNALED(stato));
        return false;
    }

    // "Cancellazione archivi" as the user runs it again: the company, the
    // year if one is listed, OK, SI. No box.
    void dinuovo(const QString& anno) {
        RisponditoreScriptato r;
        Cancella w;
        // Gone whole already.
        if (w.findChild<QComboBox*>("Combo1")->findText("Azienda AAAAAAAAA") < 0) return;
        scegli(w, "Azienda AAAAAAAAA", anno);
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }

    static recazienda slot(const QString& codice) {
        recazienda r;
        QString t, k;
        EXPECT_EQ(VmxGet(hdataz, 0, 1, codice, t, k, r), 0);
        return r;
    }

private:
    inline static int scritture = 0, limite = 0;
    static void conta() {
        if (++scritture == limite) kill(getpid(), SIGKILL);
    }
};

}  // namespace

// One of two years: 13 removals.
TEST_F(CancellazioneInterrotta, UnAnnoDiDueSiCompletaRieseguendola) {
    bool finita = false;
    int k = 1;
    for (; !finita && k < 40; ++k) {
        SCOPED_TRACE(k);
        QTemporaryDir d;
        nuovacartella(d, false);
        finita = cancellauccisa("2002", false, k);
        const size_t rimasti = VmxArchivi(dirdati, "2002AC*.isd").size();
        // Listed while anything of it is left.
        EXPECT_EQ(annidisponibili("AC").contains("2002"), rimasti > 0) << rimasti;
        if (!finita) dinuovo("2002");
        EXPECT_EQ(VmxArchivi(dirdati, "2002AC*").size(), 0u);
        EXPECT_EQ(annidisponibili("AC"), QStringList({"2003"}));
        EXPECT_EQ(VmxArchivi(dirdati, "2003AC*.isd").size(), 13u);
        EXPECT_TRUE(esistearchivio(dirdati + "ACssmod"));
        EXPECT_EQ(slot("AC").ragionesociale, "Azienda AAAAAAAAA");
        EXPECT_EQ(slot("AC").attiva, 1);
    }
    EXPECT_TRUE(finita);
    EXPECT_EQ(k, 15);
}

// The last year: 13 removals, "ssmod", the register's slot.
TEST_F(CancellazioneInterrotta, LUltimoAnnoSiCompletaConLAziendaRieseguendola) {
    bool finita = false;
    int k = 1;
    for (; !finita && k < 40; ++k) {
        SCOPED_TRACE(k);
        QTemporaryDir d;
        nuovacartella(d, true);
        finita = cancellauccisa("2003", true, k);
        const size_t rimasti = VmxArchivi(dirdati, "2003AC*.isd").size();
        EXPECT_EQ(annidisponibili("AC").contains("2003"), rimasti > 0) << rimasti;
        if (!finita) dinuovo("2003");
        EXPECT_EQ(VmxArchivi(dirdati, "*AC*").size(), 0u);
        const recazienda s = slot("AC");
        EXPECT_TRUE(s.ragionesociale.isEmpty());
        EXPECT_EQ(s.usata, 1);
        EXPECT_EQ(s.attiva, 0);
        EXPECT_EQ(elencoaziende(), QStringList({"Azienda di prova"}));
    }
    EXPECT_TRUE(finita);
    EXPECT_EQ(k, 17);
}
