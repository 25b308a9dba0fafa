#pragma once
// `REGSM` "Variazione scorta minima": the minimum stock of one article; the
// stock on hand and the available quantity stay as stored.
#include "articles/reges.h"

class REGSM : public QuantitaArticolo {
    Q_OBJECT
public:
    explicit REGSM(QWidget* parent = nullptr);

protected:
    double quantita(const recarticolo& articolo) const override { return articolo.scortaminima; }
    qint16 registra(const QString& codice, double valore) override { return registrascortaminima(codice, valore); }
};
