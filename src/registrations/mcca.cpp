#include "registrations/mcca.h"

MCCA::MCCA(QWidget* parent) : MCFA(true, parent) {}
