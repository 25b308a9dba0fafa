// Boxes raised inside a transaction of the archives wait for its end: a
// failed posting reports after the rollback, with no lock held while the box
// is on screen; a question inside a transaction is an error. A write that
// holds locks outside a transaction holds its boxes back alike.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "archives/archivi.h"
#include "platform/isam/isam.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace {

VmxRecord registrazione(const QString& nome) {
    VmxScrittura w;
    w.testo(nome);
    w.testo(QString());
    w.doppio(0);
    return w.record();
}

// Notes, for every box and beep, whether a transaction was open, and runs
// `durante` while a box is on screen.
class Testimone : public RisponditoreScriptato {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        intransazione.push_back(VmxInTrans());
        if (durante) durante();
        return RisponditoreScriptato::messaggio(m);
    }
    void beep() override {
        intransazione.push_back(VmxInTrans());
        RisponditoreScriptato::beep();
    }
    std::vector<bool> intransazione;
    std::function<void()> durante;
};

// The exit code of a child; -1 when it did not end by itself. A child held
// off by a lock left behind ends by itself too: refused (3), or its write
// given up by the archive layer (4).
int attendi(pid_t pid) {
    int st = 0;
    if (waitpid(pid, &st, 0) != pid) return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class Trattenuta : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sd = dir.filePath("2003ABsd");
        sf = dir.filePath("2003ABsf");
        for (const QString& n : {sd, sf}) ASSERT_EQ(VmxCreate(n, 8, 0, 0, 0, "x5$,$,#"), 0);
        ASSERT_EQ(VmxOpen(sd, 0, 3, hsdp, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(sf, 0, 3, hsfp, VmxPassword), 0);
        ASSERT_EQ(VmxPut(hsdp, "00001", registrazione("ROSSI"), 1), 0);
        ASSERT_EQ(VmxPut(hsfp, "00001", registrazione("BIANCHI"), 1), 0);
    }
    void TearDown() override {
        if (VmxInTrans()) VmxRollbackTrans();
        VmxClose(hsdp);
        VmxClose(hsfp);
    }

    // A posting that writes a new deadline in "sd" and then one in "sf" over
    // a key that exists: reported, then rolled back.
    void registrazionefallita() {
        ASSERT_EQ(VmxBeginTrans({hsdp, hsfp}), 0);
        ASSERT_EQ(VmxLock(hsdp, "00001"), 0);
        statoisam = VmxPut(hsdp, "00002", registrazione("VERDI"), 1);
        erroriarchivi(4, 17, 610);
        statoisam = VmxPut(hsfp, "00001", registrazione("NERI"), 1);
        erroriarchivi(4, 19, 620);
        statoisam = VmxPut(hsdp, "00001", registrazione("NERI"), 1);
        erroriarchivi(4, 17, 630);
    }

    QTemporaryDir dir;
    QString sd, sf;
    qint32 hsdp = 0, hsfp = 0;
};

TEST_F(Trattenuta, ErroreInRegistrazioneDopoIlRollback) {
    Testimone r;
    r.atteso(ui::esclamazione, errorearchivi,
             "Errore:  2\rOperazione: registrazione dati\rArchivio: scad. fornitori\rPosizione:  620");
    r.atteso(ui::esclamazione, errorearchivi,
             "Errore:  2\rOperazione: registrazione dati\rArchivio: scad. clienti rd\rPosizione:  630");
    registrazionefallita();
    EXPECT_TRUE(r.ricevuti.empty());
    EXPECT_EQ(r.beeps, 0);
    ASSERT_EQ(VmxRollbackTrans(), 0);
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(r.intransazione, std::vector<bool>(4, false));
    QString t, p;
    VmxRecord buf;
    EXPECT_EQ(VmxGet(hsdp, 0, 1, "00002", t, p, buf), 1);
}

TEST_F(Trattenuta, AltraPostazioneScriveMentreIlMessaggioEAVideo) {
    Testimone r;
    // The other workstation: forked before the posting, so that it shares
    // none of it; it starts when the first box is on screen.
    int via[2];
    ASSERT_EQ(pipe(via), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(via[1]);
        char c;
        if (read(via[0], &c, 1) != 1) _exit(9);
        qint32 a = 0, b = 0;
        if (VmxOpen(sd, 0, 3, a, VmxPassword) || VmxOpen(sf, 0, 3, b, VmxPassword)) _exit(2);
        if (VmxLock(a, "00001")) _exit(3);
        if (VmxPut(a, "00009", registrazione("GIALLI"), 1) || VmxPut(b, "00009", registrazione("GIALLI"), 1))
            _exit(4);
        _exit(VmxClose(a) || VmxClose(b) ? 5 : 0);
    }
    int esito = -2;
    r.durante = [&] {
        if (esito != -2) return;
        char c = 'x';
        esito = write(via[1], &c, 1) == 1 ? attendi(pid) : -3;
    };
    r.atteso(ui::esclamazione, errorearchivi,
             "Errore:  2\rOperazione: registrazione dati\rArchivio: scad. fornitori\rPosizione:  620");
    r.atteso(ui::esclamazione, errorearchivi,
             "Errore:  2\rOperazione: registrazione dati\rArchivio: scad. clienti rd\rPosizione:  630");
    registrazionefallita();
    ASSERT_EQ(VmxRollbackTrans(), 0);
    r.verifica();
    close(via[1]);
    if (esito == -2) attendi(pid);  // no box came: the child ends on the closed pipe
    close(via[0]);
    EXPECT_EQ(esito, 0);
    QString t, p;
    VmxRecord buf;
    for (qint32 h : {hsdp, hsfp}) {
        ASSERT_EQ(VmxGet(h, 0, 1, "00009", t, p, buf), 0);
        EXPECT_EQ(p, QString("00009"));
        VmxLettura l(buf);
        QString nome;
        l.testo(nome);
        EXPECT_EQ(nome, QString("GIALLI"));
    }
}

TEST_F(Trattenuta, DomandaInTransazioneFallisceIlTest) {
    Testimone r;
    r.atteso(ui::domanda, "Conferma", "Continuare?", ui::rsi);
    r.rispostainput(QString("12"));
    ASSERT_EQ(VmxBeginTrans({hsdp, hsfp}), 0);
    ui::Risposta risposta = ui::rannulla;
    EXPECT_NONFATAL_FAILURE(risposta = ui::messaggio("Continuare?", ui::sino, ui::domanda, "Conferma"),
                            "domanda durante una transazione degli archivi");
    QString numero;
    EXPECT_NONFATAL_FAILURE(numero = ui::inputbox("Numero:", "Documento"),
                            "domanda durante una transazione degli archivi");
    // Shown anyway, at once: the question is never lost.
    EXPECT_EQ(risposta, ui::rsi);
    EXPECT_EQ(numero, QString("12"));
    EXPECT_EQ(r.intransazione, std::vector<bool>{true});
    ASSERT_EQ(VmxRollbackTrans(), 0);
}

// Held outside a transaction while a Trattieni lives: shown in their order
// once the last one ends, not when a transaction inside it ends. A question
// meanwhile is an error, shown at once.
TEST_F(Trattenuta, FuoriTransazioneDopoLUltimoTrattieni) {
    Testimone r;
    r.atteso(ui::domanda, "Conferma", "Continuare?", ui::rsi);
    r.atteso(ui::esclamazione, "Errore", "uno");
    r.atteso(ui::esclamazione, "Errore", "due");
    {
        const ui::Trattieni esterno;
        {
            const ui::Trattieni interno;
            EXPECT_EQ(ui::messaggio("uno", ui::ok, ui::esclamazione, "Errore"), ui::rok);
            ui::beep();
        }
        ASSERT_EQ(VmxBeginTrans({hsdp}), 0);
        ui::messaggio("due", ui::ok, ui::esclamazione, "Errore");
        ASSERT_EQ(VmxRollbackTrans(), 0);
        EXPECT_TRUE(r.ricevuti.empty());
        EXPECT_EQ(r.beeps, 0);
        ui::Risposta risposta = ui::rannulla;
        EXPECT_NONFATAL_FAILURE(risposta = ui::messaggio("Continuare?", ui::sino, ui::domanda, "Conferma"),
                                "domanda durante una transazione degli archivi");
        EXPECT_EQ(risposta, ui::rsi);
        EXPECT_EQ(r.ricevuti.size(), 1u);
    }
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    ASSERT_EQ(r.ricevuti.size(), 3u);
    EXPECT_EQ(r.ricevuti[1].testo, QString("uno"));
}

}  // namespace
