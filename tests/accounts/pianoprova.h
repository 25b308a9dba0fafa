#pragma once
// Company "AB", year 2003, with a chart of accounts written straight into
// "pc" and the counter "conto" at 50.
#include "accounts/pianoconti.h"
#include "archives/aziendaprova.h"

class PianoProva : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        scriviprogressivo("conto", 50);
        bufparamr = recparametri{};
        bufparamr.maxdescrizioni = 30;
    }

    // An entry written straight into "pc" with its placing by kind.
    recconto voce(const QString& codice, const QString& nome, const QString& tipo, const QString& mastro = {},
                  const QString& classe = {}) {
        recconto r;
        r.descrizione = nome;
        r.tipo = tipo;
        r.mastro = tipo == "m" ? codice : tipo == "c" ? "00001" : tipo == "f" ? "00002" : mastro;
        r.classe = classe;
        r.ordinamento = r.mastro + (tipo == "m" ? QString("00000") : codice);
        EXPECT_EQ(VmxPut(hpc, codice, r, 1), 0);
        return r;
    }

    // The entry under `codice`, nullopt when there is none.
    std::optional<recconto> leggi(const QString& codice) {
        recconto r;
        QString t, k;
        if (VmxGet(hpc, 0, 1, codice, t, k, r) != 0) return std::nullopt;
        return r;
    }

    int quante() { return int(tutti<recconto>("pc").size()); }
};
