#pragma once
// `STRIC` "Stampa registro iva corrispettivi": the receipts register of a
// month, without progressive number or final print.
#include "vat_registers/finestraregistro.h"

class STRIC : public FinestraRegistro {
    Q_OBJECT
public:
    explicit STRIC(QWidget* parent = nullptr) : FinestraRegistro(TipoRegistro::corrispettivi, parent) {}
};
