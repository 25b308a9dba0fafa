#pragma once
// `elc` "Stampa allegato clienti": the annual customer list, with the VAT
// codes of column C in three boxes; the fourth box is hidden and stays empty.
#include "annual_lists/allegato.h"

class elc : public FinestraAllegato {
    Q_OBJECT
public:
    explicit elc(QWidget* parent = nullptr);
};
