#pragma once
// Archives compared record for record by the tests that stop a run part-way.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "platform/isam/isam.h"

// Every record of `archivio` into `m` as "<nome> <primary key>" with its
// stored bytes, after "<nome>" itself; only "<nome> <non si apre>" when it
// does not open.
inline void leggirecord(const QString& archivio, const QString& nome, QMap<QString, QByteArray>& m) {
    qint32 h = 0;
    if (VmxOpen(archivio, 0, 3, h, VmxPassword) != 0) {
        m.insert(nome + " <non si apre>", {});
        return;
    }
    m.insert(nome, {});
    VmxBOF(h, 0);
    QString trovata, chiave;
    VmxRecord r;
    while (VmxGet(h, 0, 2, QString(), trovata, chiave, r) == 0) m.insert(nome + " " + chiave, r.dati);
    VmxClose(h);
}

// Every archive of folder `cartella`, record by record as stored.
inline QMap<QString, QByteArray> recordcartella(const QString& cartella) {
    QMap<QString, QByteArray> m;
    for (const QString& a : VmxArchivi(cartella)) leggirecord(a, QFileInfo(a).fileName(), m);
    return m;
}

// The files of folder `a` replaced by those of `da`.
inline void copiacartella(const QString& da, const QString& a) {
    for (const QString& f : QDir(a).entryList(QDir::Files | QDir::Hidden)) QFile::remove(a + f);
    for (const QString& f : QDir(da).entryList(QDir::Files | QDir::Hidden)) QFile::copy(da + f, a + f);
}

// The end of child `pid`, whose work may be killed part-way: true when it
// ended by itself, which it must do with status 0.
inline bool finitodasolo(pid_t pid) {
    int stato = 0;
    EXPECT_EQ(waitpid(pid, &stato, 0), pid);
    if (!WIFEXITED(stato)) return false;
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    return true;
}
