#pragma once
// A program directory and a data directory of their own for each test, the
// ending of the program recorded instead of done.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"

// A modal window that closes itself as soon as it shows: accepted (a
// confirmed choice) or rejected (the close box).
inline QDialog* dialogochesichiude(bool accetta, std::function<void()> alcaricamento = nullptr) {
    auto* d = new QDialog;
    QTimer::singleShot(0, d, [d, accetta, alcaricamento] {
        if (alcaricamento) alcaricamento();
        if (accetta) d->accept();
        else d->reject();
    });
    return d;
}

class Principale : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(programma.isValid());
        ASSERT_TRUE(dati.isValid());
        azzeraregistro();
        ui::impostacartellaprogramma(programma.path());
        impostaterminazione([this](int c) { codicefine = c; });
        // Start-up always shows the company choice: by default one that is
        // confirmed without choosing anything.
        registrafinestra("SCELTA", [] { return dialogochesichiude(true); });
        ui::impostaoggi(QDate(2003, 5, 6));
        dirdati = dati.path() + '/';
        codazienda.clear();
        annolavoro.clear();
        contoricavi = "?";
        bufparamr = recparametri{};
        bufdatazr = recazienda{};
        hdataz = hciva = hparam = hct = hpc = hpr = 0;
        statoisam = 0;
    }

    void TearDown() override {
        for (qint32 h : {hdataz, hciva, hct, hpc, hpr}) VmxClose(h);
        impostaterminazione(nullptr);
        ui::impostacartellaprogramma(QString());
        ui::impostaoggi(QDate());
    }

    void scrivirr(const QByteArray& contenuto) {
        QFile rr(programma.path() + "/rr");
        ASSERT_TRUE(rr.open(QIODevice::WriteOnly));
        rr.write(contenuto);
    }

    // An archive of the catalogue created empty in the data directory.
    void crea(const QString& codice) {
        const VoceCatalogo* v = vocecatalogo(codice);
        ASSERT_EQ(VmxCreate(nomearchivio(codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    }

    // The installation as start-up expects it, with "rr" naming it.
    void installa(const recparametri& p) {
        scrivirr(dirdati.toUtf8() + "\r\n");
        crea("dataz");
        crea("civa");
        crea("param");
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(dirdati + "param", 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, "1", p, 0), 0);
        VmxClose(h);
    }

    // "ct", "pc" and "pr" of company AB, 2003, open as after the company choice.
    void aziendaaperta() {
        codazienda = "AB";
        annolavoro = "2003";
        for (const char* c : {"ct", "pc", "pr"}) crea(c);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
    }

    QByteArray www() {
        QFile f(dirdati + "www");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
    }

    bool terminato() const { return codicefine >= 0; }

    QTemporaryDir programma, dati;
    int codicefine = -1;
};

