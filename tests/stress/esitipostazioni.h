#pragma once
// What a forked workstation that issues documents left in its file of
// outcomes (a line each: number, "s" when stored, the kind, the box it saw),
// and the working year chosen as the program chooses it.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <set>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "archives/aziendaprova.h"

// A box that shows a bare archive status, not words.
inline bool statonudo(const QString& testo) { return testo.contains(QStringLiteral("Posizione:")); }

// Every document of kind `tipo` dated in year `anno` that the workstation's
// `esiti` lists stored in that year's "xx", every other one refused in
// words; how many were stored.
inline int verificaesiti(const QString& anno, size_t tipo, const QString& esiti) {
    std::set<QString> emessi;
    for (const auto& l : ::tutti<recdocumento>(nomearchivio("xx", anno, "AB")))
        if (!l.record.numero[tipo].isEmpty() && l.record.data[tipo].startsWith(anno))
            emessi.insert(QString::number(l.record.numero[tipo].toInt()));
    QFile f(esiti);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    int registrati = 0;
    for (const QString& riga : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList campi = riga.split('\t');
        EXPECT_EQ(campi.size(), 4) << riga.toStdString();
        if (campi.size() != 4) continue;
        if (campi[1] == "s") {
            ++registrati;
            EXPECT_TRUE(emessi.count(campi[0])) << anno.toStdString() << " " << riga.toStdString();
        } else {
            EXPECT_FALSE(emessi.count(campi[0])) << anno.toStdString() << " " << riga.toStdString();
            EXPECT_FALSE(campi[3].isEmpty()) << anno.toStdString() << " " << riga.toStdString();
            EXPECT_FALSE(statonudo(campi[3])) << anno.toStdString() << " " << riga.toStdString();
        }
    }
    return registrati;
}

// The working year `anno` chosen: the shared handles on its archives.
inline void sceglianno(const QString& anno) {
    for (qint32* h : {&hpc, &hpr, &hct}) {
        VmxClose(*h);
        *h = 0;
    }
    annolavoro = anno;
    ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
}
