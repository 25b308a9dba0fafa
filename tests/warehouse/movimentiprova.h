#pragma once
// The company of CorrispettivoProva ready for warehouse movements: an agent,
// a ledger group, a customer with price list 3 and automatic discounts, and
// articles "V1" (barcode and supplier code, lists 1 and 3) and "D2" (list 1
// at 1234); today is 05/03/2003.
#include "documents/corrispettivoprova.h"
#include "support/comuni.h"

class MovimentiProva : public CorrispettivoProva {
public:
    void SetUp() override {
        CorrispettivoProva::SetUp();
        conto("00004", "Agente Verdi", "ag", "PV", "");
        conto("00006", "Gruppo Mastro", "m", "", "");
        recconto c;
        c.descrizione = "Neri Anna";
        c.tipo = "c";
        c.provincia = "BG";
        c.listino = 3;
        c.automatico = 1;
        c.sconto1 = -10;
        c.sconto3 = 5;
        scrivi("pc", "00005", c);
        CorrispettivoProva::articolo("V1", "Vite zincata", "20", "8009991", 12.5, 0);
        recarticolo v1 = articolo("V1");
        v1.codicefornitore = "FV1";
        v1.listino[3] = 14.25;
        scrivi("ma", "V1", v1);
        CorrispettivoProva::articolo("D2", "Dado", "20", "8005678", 1234, 2);
    }

    std::vector<recmovimento> movimenti() {
        std::vector<recmovimento> m;
        for (const auto& l : tutti<recmovimento>("mm")) m.push_back(l.record);
        return m;
    }
};
