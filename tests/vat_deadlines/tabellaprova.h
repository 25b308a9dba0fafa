/*
 * Gives each test its own table of VAT slots. SetUp creates the archive from its catalogue entry,
 * opens it in the global handle and fills it with blank records, which TearDown closes again. A
 * test stores values with slot and reads them back with letto, both through that same handle, so
 * neither works outside the span between SetUp and TearDown.
 */
#pragma once
// An installation's "civa" with its 25 free slots, open in `hciva` as after
// start-up, in a temporary data directory; messages go to a scripted
// responder.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "support/risponditore.h"
#include "vat_deadlines/tabellaiva.h"

class TabellaProva : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dirdati = dir.path() + '/';
        const VoceCatalogo* v = vocecatalogo("civa");
        ASSERT_EQ(VmxCreate(dirdati + "civa", v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
        ASSERT_EQ(VmxOpen(dirdati + "civa", 0, 3, hciva, VmxPassword), 0);
        for (int n = 0; n < slotiva; ++n) ASSERT_EQ(VmxPut(hciva, chiaveslotiva(n), reccodiceiva{}, 0), 0);
        statoisam = 0;
    }
    void TearDown() override {
        VmxClose(hciva);
        hciva = 0;
    }

    void slot(int n, const QString& codice, double aliquota, qint16 indetraibile, const QString& descrizione) {
        reccodiceiva r;
        r.codice = codice;
        r.aliquota = aliquota;
        r.indetraibile = indetraibile;
        r.descrizione = descrizione;
        // SetUp already stored slots 0 to slotiva - 1, so this put replaces a blank record.
        ASSERT_EQ(VmxPut(hciva, chiaveslotiva(n), r, 0), 0);
    }

    reccodiceiva letto(int n) {
        reccodiceiva r;
        QString trovata, primaria;
        EXPECT_EQ(VmxGet(hciva, 0, 1, chiaveslotiva(n), trovata, primaria, r), 0);
        return r;
    }

    QTemporaryDir dir;
    RisponditoreScriptato risposte;
};
