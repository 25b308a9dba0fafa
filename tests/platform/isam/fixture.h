#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/isam/isam.h"

// A record of the test archive: "x5$,$,#" — an indexed name, a note, an amount.
inline VmxRecord rec(const QString& nome, const QString& nota = QString(), double importo = 0) {
    VmxScrittura w;
    w.testo(nome);
    w.testo(nota);
    w.doppio(importo);
    return w.record();
}

inline QString nomedi(const VmxRecord& r) {
    VmxLettura l(r);
    QString s;
    l.testo(s);
    return s;
}

// A new archive `nome` with its key length and record layout, opened in `h`.
inline void creaeapri(const QString& nome, qint16 lunghezzachiave, const char* specifica, qint32& h) {
    ASSERT_EQ(VmxCreate(nome, lunghezzachiave, 0, 0, 0, specifica), 0);
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
}

class ArchivioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        nome = dir.filePath("2002ABzz");
        creaeapri(nome, 8, "x5$,$,#", h);
    }
    void TearDown() override { VmxClose(h); }

    void metti(const QString& pk, const QString& nomecampo) { ASSERT_EQ(VmxPut(h, pk, rec(nomecampo), 1), 0); }

    // Reads with `op` on key `k` and returns "status pk value".
    std::string leggi(int k, int op, const QString& chiave = QString()) {
        QString trovata, primaria;
        qint16 s = VmxGet(h, qint16(k), qint16(op), chiave, trovata, primaria, buf);
        if (s) return std::to_string(s);
        return "0 " + primaria.toStdString() + " " + trovata.toStdString();
    }

    QTemporaryDir dir;
    QString nome;
    qint32 h = 0;
    VmxRecord buf;
};
