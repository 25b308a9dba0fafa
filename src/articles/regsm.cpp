/*
 * Gives the shared QuantitaArticolo window its minimum-stock name and texts.
 */
#include "articles/regsm.h"

REGSM::REGSM(QWidget* parent)
    : QuantitaArticolo(QStringLiteral("REGSM"), QStringLiteral("Variazione scorta minima"),
                       QStringLiteral("Scorta minima"), parent) {}
