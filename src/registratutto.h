#pragma once
// Every subsystem registers its windows, one call each: the program does it
// at start, and so do the tests that drive the whole program.
#include "accounts/registra.h"
#include "safekeeping/registra.h"
#include "annual_lists/registra.h"
#include "articles/registra.h"
#include "document_maint/registra.h"
#include "documents/registra.h"
#include "printing/registra.h"
#include "registrations/registra.h"
#include "statistics/registra.h"
#include "vat_deadlines/registra.h"
#include "vat_registers/registra.h"
#include "vat_settlement/registra.h"
#include "warehouse/registra.h"

inline void registratutto() {
    registraprinting();
    registraadmin();
    registraaccounts();
    registravat_deadlines();
    registraarticles();
    registradocuments();
    registradocument_maint();
    registrawarehouse();
    registraregistrations();
    registravat_registers();
    registravat_settlement();
    registraannual_lists();
    registrastatistics();
}
