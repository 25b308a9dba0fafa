#pragma once
// `ELF` "Stampa allegato fornitori": the annual supplier list, with the VAT
// codes of columns C (three boxes) and D (one box).
#include "annual_lists/allegato.h"

class ELF : public FinestraAllegato {
    Q_OBJECT
public:
    explicit ELF(QWidget* parent = nullptr);

    QLabel *Label3 = nullptr, *Label4 = nullptr;
};
