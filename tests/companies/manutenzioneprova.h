#pragma once
// The installation of InstallazioneProva with every installation archive
// ("civa", "param", "cpag", "gg", "modulo") and "civa" open in `hciva`, as
// at start-up: the five archives the maintenance windows close and reopen.
#include <QAbstractButton>
#include <QFile>
#include <QPushButton>
#include <QtTest/QTest>

#include "installazioneprova.h"
#include "support/risponditore.h"

// Push buttons by the mouse; check boxes and options by their click, which
// does not depend on where their caption ends.
inline void clic(QWidget& w, const char* nome) {
    auto* b = w.findChild<QAbstractButton*>(nome);
    ASSERT_NE(b, nullptr) << nome;
    if (qobject_cast<QPushButton*>(b))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        b->click();
}

class ManutenzioneProva : public InstallazioneProva {
public:
    static void SetUpTestSuite() {
        preparamodello([] {
            for (const char* c : {"civa", "param", "cpag", "gg", "modulo"}) {
                const VoceCatalogo* v = vocecatalogo(c);
                EXPECT_EQ(VmxCreate(nomearchivio(c), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0) << c;
            }
        });
    }

    void SetUp() override {
        InstallazioneProva::SetUp();
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
    }
    void TearDown() override {
        VmxClose(hciva);
        hciva = 0;
        InstallazioneProva::TearDown();
    }

    // The five archives are open again in their shared handles, on the
    // current company and year.
    static void cinqueaperti() {
        for (qint32 h : {hdataz, hciva, hct, hpc, hpr}) EXPECT_EQ(VmxBOF(h, 0), 0) << h;
        EXPECT_FALSE(VmxInUso(dirdati + "2003ABsd"));
    }

    static void scriviconto(const QString& codice, const QString& nome, const QString& tipo = "cc") {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        ASSERT_EQ(VmxPut(hpc, codice, c, 0), 0);
    }

    // The VAT code `codice` in the table's slot `chiave`, named by an article
    // of year 2003 of company `azienda`.
    static void codiceivadiarticolo(const QString& chiave, const QString& codice, const QString& azienda) {
        reccodiceiva iva;
        iva.codice = codice;
        iva.aliquota = 8;
        ASSERT_EQ(VmxPut(hciva, chiave, iva, 0), 0);
        recarticolo articolo;
        articolo.codice = "ART1";
        articolo.codiceiva = codice;
        metti(dirdati + "2003" + azienda + "ma", "ART1", articolo);
    }

    static QStringList nomiconti() {
        QStringList n;
        for (const auto& l : tutti<recconto>(nomearchivio("pc"))) n << l.chiave + " " + l.record.descrizione;
        return n;
    }
};
