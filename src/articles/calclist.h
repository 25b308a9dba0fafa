#pragma once
// `CALCLIST` "Stampa listino calcolato": the prices one list would take from
// the recomputation (percentages, conversion, rounding), under a heading the
// user types. Nothing is written back.
#include <array>

#include "articles/stalist.h"

class CALCLIST : public FinestraListino {
    Q_OBJECT
public:
    explicit CALCLIST(QWidget* parent = nullptr);

    controlli::CampoTesto* text6 = nullptr;
    controlli::CampoTesto *Sconto1 = nullptr, *sconto2 = nullptr, *sconto3 = nullptr;
    QCheckBox* Check2 = nullptr;
    // The rounding options top to bottom, "Nessuno" first.
    std::array<QRadioButton*, 11> arrotondamento{};

protected:
    void completa(ParametriListino& p) const override;
};
