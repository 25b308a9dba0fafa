#pragma once
// `STRIA` "Stampa registro iva acquisti": the purchases register of a month,
// its final print marked in "regia1".
#include "vat_registers/finestraregistro.h"

class STRIA : public FinestraRegistro {
    Q_OBJECT
public:
    explicit STRIA(QWidget* parent = nullptr) : FinestraRegistro(TipoRegistro::acquisti, parent) {}
};
