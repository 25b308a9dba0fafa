#pragma once
// The company of CorrispettivoProva ready for warehouse movements: an agent,
// a ledger group, a customer with price list 3 and automatic discounts, and
// articles "V1" (barcode and supplier code, lists 1 and 3) and "D2" (list 1
// at 1234); today is 05/03/2003.
#include "articles/articoliprova.h"
#include "documents/corrispettivoprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "support/comuni.h"
#include "warehouse/regmovm.h"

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

    // In "Registrazione movimenti di magazzino": the party and the date
    // 15/03/2003 typed, each field left.
    static void intestazione(REGMOVM& w, const QString& intestatario = "Fornitore Uno") {
        digita(w.text1, intestatario);
        esci(w.text1);
        w.text2->impostamaschera("%%/%%/%%%%");
        w.text2->impostatesto("15/03/2003");
        esci(w.text2);
    }
    // A load from "Fornitore Uno" dated 15/03/2003 of 4 "V1", document 12,
    // with every field's exit run.
    static void compila(REGMOVM& w, const QString& intestatario = "Fornitore Uno") {
        intestazione(w, intestatario);
        digita(w.text3, "12");
        digita(w.text4, "V1");
        esci(w.text4);
        digita(w.text5, "4");
        esci(w.text5);
    }

    std::vector<recmovimento> movimenti() {
        std::vector<recmovimento> m;
        for (const auto& l : tutti<recmovimento>("mm")) m.push_back(l.record);
        return m;
    }
};
