#pragma once
// Sales invoice 7 registered as "00000058" (register rows " 59" and " 60",
// typed rows " 9" and " 10") with its two deadlines, the first paid, beside
// three deadlines that share its customer or its number: last year's
// invoice 7 carried over, invoice 9, another customer's invoice 7.
#include <QStringList>

#include "registrations/registrazioniprova.h"

class RevisioneFatturaProva : public RegistrazioniProva {
public:
    void SetUp() override {
        RegistrazioniProva::SetUp();
        const auto& t = registrazioni::tipo(registrazioni::Genere::fatturavendita);
        ASSERT_TRUE(registrazioni::registra(t, fattura()).registrata);
        ASSERT_EQ(chiavi<recscadenzacliente>("sd"), QStringList({"00000001", "00000002"}));
        auto sd = tutti<recscadenzacliente>("sd");
        sd[0].record.datapagamento = "20250210";
        scrivi("sd", sd[0].chiave, sd[0].record);
        scrivi("sd", "00000003",
               scadenzaprova<recscadenzacliente>("00007", "20240315", "00061", 50, "20250115", "", "rd"));
        scrivi("sd", "00000004",
               scadenzaprova<recscadenzacliente>("00009", "20250131", "00061", 70, "20250228", "", "rd"));
        scrivi("sd", "00000005",
               scadenzaprova<recscadenzacliente>("00007", "20250131", "00064", 90, "20250228", "", "rd"));
        scriviprogressivo("scaclird", 5);
    }
};
