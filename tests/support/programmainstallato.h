#pragma once
// The program as a user installs it: a fresh installation made by the
// installation tool, "rr" beside the program naming it, no window registered
// yet, and the ending of the program recorded instead of done.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"
#include "shell/mdiform1.h"

class ProgrammaInstallato : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(programma.isValid());
        ASSERT_TRUE(dati.isValid());
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + "/installa", {dati.path() + '/'});
        ASSERT_TRUE(p.waitForFinished(-1));
        ASSERT_EQ(p.exitCode(), 0);
        QFile rr(programma.path() + "/rr");
        ASSERT_TRUE(rr.open(QIODevice::WriteOnly));
        rr.write(dati.path().toUtf8() + "/\r\n");
        rr.close();
        azzeraregistro();
        ui::impostacartellaprogramma(programma.path());
        impostaterminazione([this](int c) { codicefine = c; });
        codazienda.clear();
        annolavoro.clear();
    }

    void TearDown() override {
        for (qint32* h : {&hdataz, &hciva, &hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
        impostaterminazione(nullptr);
        ui::impostacartellaprogramma(QString());
        azzeraregistro();
    }

    QTemporaryDir programma, dati;
    int codicefine = -1;
};
