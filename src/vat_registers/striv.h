#pragma once
// `STRIV` "Stampa registro iva vendite": the sales register of a month, its
// final print marked in "regiv1".
#include "vat_registers/finestraregistro.h"

class STRIV : public FinestraRegistro {
    Q_OBJECT
public:
    explicit STRIV(QWidget* parent = nullptr) : FinestraRegistro(TipoRegistro::vendite, parent) {}
};
