// A scan in a secondary-key order while another process commits all the
// time: the read-ahead is dropped and restarted at each of its commits, and
// the cursor rules hold all the same.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <set>
#include <thread>

#include "platform/isam/isam.h"

namespace {

constexpr int recordscansione = 20000;

VmxRecord voce(const QString& nome, const QString& nota, double importo) {
    VmxScrittura w;
    w.testo(nome);
    w.testo(nota);
    w.doppio(importo);
    return w.record();
}

QString chiavescansione(int i) { return QString("%1").arg(i, 8, 10, QChar('0')); }
// Equal names in runs of ten: they come in primary-key order.
QString nomedi(int i) { return QString("N%1").arg(i % (recordscansione / 10), 5, 10, QChar('0')); }

QString notascansione(const VmxRecord& r) {
    VmxLettura l(r);
    QString nome, nota;
    l.testo(nome);
    l.testo(nota);
    return nota;
}

}  // namespace

TEST(ScansioneConScrittore, OgniRecordUnaVoltaInOrdineEVedeCioCheEStatoScritto) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2003ABss");
    ASSERT_EQ(VmxCreate(nome, 8, 0, 0, 0, "x6$,$,#"), 0);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 0; i < recordscansione; ++i) ASSERT_EQ(VmxPut(h, chiavescansione(i), voce(nomedi(i), "vecchia", i), 1), 0);
    ASSERT_EQ(VmxCommitTrans(), 0);

    // The other workstation: rewrites the amount of one record after another,
    // each a commit of its own, until it is stopped.
    const pid_t scrittore = fork();
    if (scrittore == 0) {
        qint32 h2 = 0;
        if (VmxOpen(nome, 0, 3, h2, VmxPassword)) _exit(2);
        const pid_t padre = getppid();
        for (int giro = 1; getppid() == padre; ++giro) {
            const int i = int((qint64(giro) * 7919) % recordscansione);
            if (VmxPut(h2, chiavescansione(i), voce(nomedi(i), "vecchia", -giro), 2)) _exit(3);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        _exit(0);
    }
    // A second one that writes when asked: a record ahead of the scan is
    // rewritten, another ahead deleted; the scan must see both at once.
    int chiedi[2], fatto[2];
    ASSERT_EQ(pipe(chiedi), 0);
    ASSERT_EQ(pipe(fatto), 0);
    const pid_t suordinazione = fork();
    if (suordinazione == 0) {
        close(chiedi[1]);
        close(fatto[0]);
        qint32 h2 = 0;
        if (VmxOpen(nome, 0, 3, h2, VmxPassword)) _exit(2);
        int i;
        while (read(chiedi[0], &i, sizeof i) == sizeof i) {
            // Two records of name i: one rewritten in its place, one deleted.
            const int nuovo = i + 3 * (recordscansione / 10), via = i + 5 * (recordscansione / 10);
            if (VmxPut(h2, chiavescansione(nuovo), voce(nomedi(nuovo), "nuova", 0), 2) || VmxDelete(h2, chiavescansione(via))) _exit(3);
            if (write(fatto[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    close(chiedi[0]);
    close(fatto[1]);

    // The scan by name: name k holds k, k + 2000, k + 4000 ... in that order.
    QString t, p, ultimov, ultimopk;
    VmxRecord r;
    ASSERT_EQ(VmxBOF(h, 1), 0);
    int letti = 0, riscritti = 0, cancellati = 0;
    std::set<int> attesinuovi, attesisparire, visti;
    while (VmxGet(h, 1, 2, "", t, p, r) == 0) {
        EXPECT_TRUE(ultimov < t || (ultimov == t && ultimopk < p)) << p.toStdString();
        ultimov = t;
        ultimopk = p;
        const int i = p.toInt();
        EXPECT_TRUE(visti.insert(i).second) << "letto due volte: " << i;
        EXPECT_FALSE(attesisparire.count(i)) << "cancellato ma letto: " << i;
        if (attesinuovi.count(i)) {
            EXPECT_EQ(notascansione(r), QString("nuova")) << i;
            ++riscritti;
        }
        ++letti;
        // Now and then the other workstation writes ahead, on the next name:
        // the scan must see the rewrite and not the deleted record.
        const int k = i % (recordscansione / 10);
        if (letti % 997 == 0 && k + 1 < recordscansione / 10) {
            const int avanti = k + 1;
            ASSERT_EQ(write(chiedi[1], &avanti, sizeof avanti), ssize_t(sizeof avanti));
            int risposta = 0;
            ASSERT_EQ(read(fatto[0], &risposta, sizeof risposta), ssize_t(sizeof risposta));
            attesinuovi.insert(avanti + 3 * (recordscansione / 10));
            attesisparire.insert(avanti + 5 * (recordscansione / 10));
            ++cancellati;
        }
    }
    close(chiedi[1]);
    close(fatto[0]);
    kill(scrittore, SIGKILL);
    int st = 0;
    waitpid(scrittore, &st, 0);
    waitpid(suordinazione, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_GT(cancellati, 0);
    EXPECT_EQ(riscritti, cancellati);
    EXPECT_EQ(letti, recordscansione - cancellati);
    VmxClose(h);
}
