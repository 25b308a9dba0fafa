#pragma once
// The chart windows registered, today 14/05/2003, the company "Azienda di
// prova", 60 lines a page, and every document sent to the printer kept as
// its pages.
#include <QDate>

#include "pianoprova.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"

class StampeProva : public PianoProva {
public:
    void SetUp() override {
        PianoProva::SetUp();
        registraaccounts();
        ui::impostaoggi(QDate(2003, 5, 14));
        bufdatazr.ragionesociale = "Azienda di prova";
        righepagina = 60;
        stampa::installadestinazione([this](const stampa::Documento& d, stampa::Modo) { pagine = d.pagine; });
    }
    void TearDown() override {
        stampa::installadestinazione({});
        ui::impostaoggi(QDate());
        azzeraregistro();
        euro = 1;
        PianoProva::TearDown();
    }

    std::vector<QStringList> pagine;
};
