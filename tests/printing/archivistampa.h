#pragma once
// The archives a print reads besides those of the company and year:
// "modulo", "ssmod" and "civa" (open in its shared handle, as from start-up).
#include "archives/aziendaprova.h"
#include "archives/variabili.h"
#include "printing/modulipronti.h"
#include "printing/stampamodulo.h"
#include "printing/valoristampa.h"

class ArchiviStampa : public AziendaProva {
protected:
    void SetUp() override {
        AziendaProva::SetUp();
        for (const char* codice : {"modulo", "ssmod", "civa"}) {
            const VoceCatalogo* v = vocecatalogo(codice);
            ASSERT_EQ(VmxCreate(nomearchivio(codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
        }
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
    }
    void TearDown() override {
        VmxClose(hciva);
        AziendaProva::TearDown();
    }
    void scriviscelta(const recsceltamodulo& s) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ssmod"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, "1", s, 0), 0);
        VmxClose(h);
    }
};

// Printing from there: "Courier New" at 10 points, the printer not chosen at
// each print, no preview, the main layouts.
class ModuliStampa : public ArchiviStampa {
protected:
    void SetUp() override {
        ArchiviStampa::SetUp();
        fontstampa = "Courier New";
        dimensionefont = 10;
        bufparamr.impostastampante = 0;
        anteprima = 0;
        modulialternativi = 0;
    }
};

// A template line composed on a layout `colonne` wide.
inline QString componi(const QString& modello, int colonne = 150) {
    bufmodulor.colonne = colonne;
    componiriga(modello);
    return rigastampa;
}

// A template row with the field at column 1, padded with blanks to its width.
inline QString riferimento(const char* codice, int larghezza) { return QString("[%1]").arg(codice).leftJustified(larghezza); }

// The ready layouts and the choice of them written, as the program installs
// them, into "modulo" and "ssmod", which exist.
inline void installamodulipronti() {
    qint32 m = 0, s = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("modulo"), 0, 3, m, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nomearchivio("ssmod"), 0, 3, s, VmxPassword), 0);
    EXPECT_EQ(scrivimodulipronti(m), 0);
    EXPECT_EQ(scrivisceltapronta(s), 0);
    VmxClose(m);
    VmxClose(s);
}
