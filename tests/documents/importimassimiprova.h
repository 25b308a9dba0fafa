#pragma once
// Amounts at the edge of what money holds (+-99,999,999,999.9999), in euro
// and in lire, as one line of an accompanying invoice: the table of cases,
// the line computed as the window computes it, and the check that what a
// registered invoice stored adds up.
#include <gtest/gtest.h>

#include <vector>

#include "archives/aziendaprova.h"
#include "archives/denaro.h"
#include "documents/editor.h"

inline const QString importotroppo = QStringLiteral("Importo troppo grande");

struct CasoLimite {
    const char* nome;
    bool ineuro;
    double quantita, prezzo;
    const char* codiceiva;  // "00" rate 0, "20" rate 20
    bool registrato;
    double importo;         // the line's amount when registered
};

inline const std::vector<CasoLimite>& casilimite() {
    static const std::vector<CasoLimite> casi = {
        {"euro al centesimo massimo", true, 1, 99999999999.99, "00", true, 99999999999.99},
        {"euro al centesimo massimo, negativo", true, -1, 99999999999.99, "00", true, -99999999999.99},
        {"euro appena sotto", true, 1, 99999999999.98, "00", true, 99999999999.98},
        {"euro al decimillesimo massimo: al centesimo è oltre", true, 1, 99999999999.9999, "00", false, 0},
        {"euro al decimillesimo massimo, negativo", true, -1, 99999999999.9999, "00", false, 0},
        {"euro appena oltre", true, 1, 100000000000.0, "00", false, 0},
        {"euro appena oltre, negativo", true, -1, 100000000000.0, "00", false, 0},
        {"euro 2 x 60 miliardi", true, 2, 60000000000.0, "00", false, 0},
        {"euro 2 x -60 miliardi", true, 2, -60000000000.0, "00", false, 0},
        {"euro con l'iva al limite", true, 1, 83333333333.32, "20", true, 83333333333.32},
        {"euro con l'iva oltre", true, 1, 83333333333.33, "20", false, 0},
        {"lire alla lira massima", false, 1, 99999999999.0, "00", true, 99999999999.0},
        {"lire alla lira massima, negativo", false, -1, 99999999999.0, "00", true, -99999999999.0},
        {"lire al decimillesimo massimo: alla lira è oltre", false, 1, 99999999999.9999, "00", false, 0},
        {"lire appena oltre", false, 1, 100000000000.0, "00", false, 0},
        {"lire appena oltre, negativo", false, -1, 100000000000.0, "00", false, 0},
        {"lire 2 x 60 miliardi", false, 2, 60000000000.0, "00", false, 0},
        {"lire con l'iva al limite", false, 1, 83333333332.0, "20", true, 83333333332.0},
        {"lire con l'iva oltre", false, 1, 83333333333.0, "20", false, 0},
    };
    return casi;
}

// The rate-0 code "00" in slot 3 of the editor (the fixtures write it into
// "civa" too).
inline void slotesente(EditorDocumento& d) { d.iva[3] = {"00", Importo{}, {}, {}}; }

// Line 1 of article "A1" at the case's quantity and price, the other lines
// emptied, computed as the window computes it; true when money holds it all.
inline bool rigaallimite(EditorDocumento& d, const CasoLimite& c) {
    for (RigaDocumento& r : d.righe) r = RigaDocumento{};
    slotesente(d);
    RigaDocumento& r = d.righe[1];
    r.codice = "A1";
    r.descrizione = "Vite";
    r.quantita = c.quantita;
    r.prezzo = c.prezzo;
    r.codiceiva = c.codiceiva;
    return calcolariga(d, 1, 0, false, c.ineuro);
}

// What the registered invoice `d` of `totale` stored adds up: the line, its
// slots with their VAT to the total, the sales register rows of its
// registration and the customer's deadlines to the total, the movement to
// the line.
inline void verificaquadra(const recdocumento& d, const CasoLimite& c, double totale) {
    EXPECT_EQ(d.importo[1], c.importo);
    EXPECT_EQ(d.totalemerce, c.importo);
    const Importo t = Importo::dadouble(totale);
    EXPECT_TRUE(t.valido());
    Importo imponibile, imposta;
    for (size_t j = 0; j < 25; ++j) {
        imponibile = imponibile + Importo::dadouble(d.ivaimponibile[j]);
        imposta = imposta + Importo::dadouble(d.ivaimposta[j]);
    }
    EXPECT_EQ(imponibile, Importo::dadouble(c.importo));
    EXPECT_EQ(imponibile + imposta, t);
    Importo registro;
    for (const auto& l : tutti<recivavendite>(nomearchivio("iv")))
        if (l.record.numreg == d.numreg)
            registro = registro + Importo::dadouble(l.record.imponibile) + Importo::dadouble(l.record.imposta);
    EXPECT_EQ(registro, t);
    Importo rate;
    int quante = 0;
    for (const auto& l : tutti<recscadenzacliente>(nomearchivio("sd"))) {
        EXPECT_TRUE(importovalido(l.record.importo));
        rate = rate + Importo::dadouble(l.record.importo);
        ++quante;
    }
    EXPECT_EQ(quante, c.importo < 0 ? 1 : 2);  // a negative total is one deadline
    EXPECT_EQ(rate, t);
    for (const auto& l : tutti<recmovimento>(nomearchivio("mm")))
        if (l.record.codicearticolo == "A1" && l.record.numerodocumento == "1") {
            EXPECT_EQ(l.record.valore, c.importo);
        }
}
