#pragma once
// Collects the documents that would go to the printer.
#include <vector>

#include "platform/print/superficie.h"

struct Raccolta {
    Raccolta() {
        stampa::installadestinazione([this](const stampa::Documento& d, stampa::Modo m) {
            documenti.push_back(d);
            modi.push_back(m);
        });
    }
    ~Raccolta() { stampa::installadestinazione({}); }
    std::vector<stampa::Documento> documenti;
    std::vector<stampa::Modo> modi;
};

