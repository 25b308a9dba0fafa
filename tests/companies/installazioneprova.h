#pragma once
// A fresh installation in a temporary data directory: the register "dataz"
// open in `hdataz` as at start-up, and company "AB" with year 2003 chosen,
// its "ct", "pc" and "pr" open in the shared handles.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "companies/installazione.h"
#include "companies/registroaziende.h"
#include "archives/aziendaprova.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"
#include "support/modello.h"

inline bool esistearchivio(const QString& nome) {
    qint32 h = 0;
    if (VmxOpen(nome, 0, 3, h, VmxPassword) != 0) return false;
    VmxClose(h);
    return true;
}

// Writes a record straight into the archive `nome` under a handle of its
// own; `modo` 2 rewrites one that is there.
template <class R>
void metti(const QString& nome, const QString& chiave, const R& r, qint16 modo = 0) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0) << nome.toStdString();
    ASSERT_EQ(VmxPut(h, chiave, r, modo), 0);
    VmxClose(h);
}

// Sets the counter `nome` of the open "pr".
inline void progressivo(const QString& nome, qint32 valore) {
    recprogressivo p;
    p.valore = valore;
    ASSERT_EQ(VmxPut(hpr, nome, p, 0), 0);
}

class InstallazioneProva : public ::testing::Test {
public:
    // The installation is built once per suite and copied for each test.
    static void SetUpTestSuite() { preparamodello({}); }
    static void TearDownTestSuite() { modello.scarta(); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(modello.pronto());
        ASSERT_TRUE(modello.copia(dir.path()));
        dirdati = dir.path() + '/';
        ui::impostaoggi(QDate(2003, 5, 14));
        ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
        codazienda = "AB";
        annolavoro = "2003";
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
        ASSERT_TRUE(leggiazienda("AB"));
        statoisam = 0;
    }

    void TearDown() override {
        for (qint32* h : {&hct, &hpc, &hpr, &hdataz}) {
            VmxClose(*h);
            *h = 0;
        }
        ui::impostaoggi(QDate());
    }

    // Writes a slot of the register as it stands after a new company or a
    // deletion.
    void scrivislot(const QString& codice, const QString& nome, qint16 usata, qint16 attiva) {
        recazienda r;
        r.ragionesociale = nome;
        r.usata = usata;
        r.attiva = attiva;
        ASSERT_EQ(VmxPut(hdataz, codice, r, 2), 0);
    }

    QTemporaryDir dir;

protected:
    // The suite's template: the register, company "AB" with year 2003, then
    // what `altro` adds (a subclass's own archives), with `dirdati` on the
    // template folder.
    static void preparamodello(const std::function<void()>& altro) {
        modello.prepara([&altro](const QString& cartella) {
            dirdati = cartella;
            ui::impostaoggi(QDate(2003, 5, 14));
            EXPECT_EQ(crearegistroaziende(dirdati), 0);
            EXPECT_EQ(creaarchiviazienda(dirdati, "2003", "AB"), 0);
            codazienda = "AB";
            annolavoro = "2003";
            if (altro) altro();
            ui::impostaoggi(QDate());
        });
    }

    inline static Modello modello;
};
