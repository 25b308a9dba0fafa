#pragma once
// One data folder reached through two bindfs mounts, whose file locks do not
// reach each other (each FUSE mount keeps its locks to itself, as a network
// share without a lock service does), and workstations at work on them,
// each a process of its own (tests/postazione), under a clock set apart with
// faketime when asked. The mounts are made and undone by the fixture; it
// skips only where /dev/fuse is missing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <signal.h>

#include "platform/isam/isam.h"
#include "platform/isam/postazioni.h"
#include "support/stampaqstring.h"

// A workstation at work on `cartella`, started (under `orologio`, a faketime
// offset, when given) and told what to do line by line.
class Postazione {
public:
    // With `attendere` false it returns at once, and presenza() waits for
    // the start: two workstations started within milliseconds.
    Postazione(const QString& cartella, const QString& orologio = {}, bool attendere = true) {
        const QString programma = QCoreApplication::applicationDirPath() + "/postazioneprova";
        if (orologio.isEmpty())
            p_.start(programma, {cartella});
        else
            p_.start("faketime", {"-f", orologio, programma, cartella});
        if (attendere) presenza();
    }
    void presenza() { presente_ = riga("presente "); }
    ~Postazione() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.kill();
        p_.waitForFinished(5000);
    }

    // The first line from now on that begins with `inizio` (without it);
    // "<nessuna>" when none came within `secondi`.
    QString riga(const QString& inizio, int secondi = 15) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (p_.canReadLine()) {
                const QString r = QString::fromUtf8(p_.readLine()).chopped(1);
                righe_ << r;
                if (r.startsWith(inizio)) return r.mid(inizio.size());
            }
            if (t.elapsed() > secondi * 1000 || p_.state() == QProcess::NotRunning) return "<nessuna>";
            p_.waitForReadyRead(100);
        }
    }
    // `comando` sent; its answer is read by riga().
    void manda(const QString& comando) {
        p_.write((comando + '\n').toUtf8());
        p_.waitForBytesWritten();
    }
    // `comando` sent, and the line that begins with `risposta`.
    QString fa(const QString& comando, const QString& risposta) {
        manda(comando);
        return riga(risposta);
    }
    // A write: its status, followed by the words when it was refused.
    QString scrivi(const QString& chiave, const QString& come = "scrivi") {
        const QString stato = fa(come + ' ' + chiave, come == "scrivi" ? "scritto " : "transazione ");
        return stato == "20" ? stato + ' ' + riga("testo ") : stato;
    }
    void esci() {
        p_.write("esci\n");
        p_.waitForBytesWritten();
        p_.closeWriteChannel();
        p_.waitForFinished(15000);
    }
    void uccidi() {
        ::kill(pid_t(p_.processId()), SIGKILL);
        p_.waitForFinished(5000);
    }
    // Every line it said that began with `inizio`, reading what is there.
    QStringList dette(const QString& inizio) {
        riga("<mai>", 0);
        QStringList d;
        for (const QString& r : righe_)
            if (r.startsWith(inizio)) d << r;
        return d;
    }
    qint64 pid() const { return p_.processId(); }
    // The workstation of `pid` on this computer as the words name it.
    static QString nome(qint64 pid) {
        return QSysInfo::machineHostName() + " (processo " + QString::number(pid) + ")";
    }
    // Microseconds from the start of the presence to the end of its look
    // at the records; "<nessuna>" when it did not start.
    QString presente() const { return presente_; }

private:
    QProcess p_;
    QStringList righe_;
    QString presente_;
};

// A data folder holding the archive "prova", with what the tests of the
// presence read of it once the workstations are done.
class PresenzeProva : public ::testing::Test {
protected:
    void TearDown() override {
        // This process's own look at the records may have found a
        // workstation it is not kept apart from: forgotten for the next test.
        VmxFinePresenza();
    }

    // Every file of the folder but the workstations' records, byte for byte.
    QMap<QString, QByteArray> archivi() const {
        QMap<QString, QByteArray> m;
        for (const QString& f : QDir(dati).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (f.startsWith("postazione-")) continue;
            QFile file(QDir(dati).filePath(f));
            m[f] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illeggibile>");
        }
        return m;
    }
    QStringList record() const { return QDir(dati).entryList({"postazione-*"}, QDir::Files); }
    // The keys of the archive, read once every workstation has ended.
    QStringList chiavi() const {
        QStringList k;
        qint32 h = 0;
        if (VmxOpen(dati + "/prova", 0, 3, h, VmxPassword) != 0) return {"<non aperto>"};
        VmxScorri(h, [&](QByteArrayView primaria, QByteArrayView) {
            k << QString::fromUtf8(primaria.toByteArray());
            return true;
        });
        VmxClose(h);
        k.sort();
        return k;
    }

    QString dati;
};

class DueMontaggi : public PresenzeProva {
protected:
    void SetUp() override {
        if (!QFileInfo::exists("/dev/fuse")) GTEST_SKIP() << "/dev/fuse assente: nessun montaggio FUSE possibile qui";
        ASSERT_FALSE(QStandardPaths::findExecutable("bindfs").isEmpty()) << "bindfs non installato (scripts/install-deps)";
        ASSERT_FALSE(QStandardPaths::findExecutable("faketime").isEmpty())
            << "faketime non installato (scripts/install-deps)";
        ASSERT_TRUE(base.isValid());
        dati = base.filePath("dati");
        ASSERT_TRUE(QDir().mkpath(dati));
        for (const char* m : {"a", "b"}) {
            const QString punto = base.filePath(m);
            ASSERT_TRUE(QDir().mkpath(punto));
            ASSERT_EQ(QProcess::execute("bindfs", {"--no-allow-other", dati, punto}), 0) << "bindfs su " << m;
            montati << punto;
        }
        a = montati[0];
        b = montati[1];
        ASSERT_EQ(VmxCreate(dati + "/prova", 10, 0, 0, 0, "x10$,$"), 0);
    }
    void TearDown() override {
        PresenzeProva::TearDown();
        for (const QString& m : montati) QProcess::execute("fusermount3", {"-u", m});
    }

    QTemporaryDir base;
    QString a, b;
    QStringList montati;
};

