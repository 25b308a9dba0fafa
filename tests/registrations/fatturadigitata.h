#pragma once
// The invoice of the examples typed into a registration window.
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/finestraregistrazione.h"
#include "support/comuni.h"

// The invoice of the examples typed into the window, every exit run; an
// empty `datareg` keeps the registration date the window holds.
inline void compila(FinestraRegistrazione& w, const QString& numero = "7", const QString& datareg = "03/02/2025") {
    if (!datareg.isEmpty()) w.text1->impostatesto(datareg);
    w.text2->setText(numero);
    esci(w.text2);
    entra(w.text3);
    w.text3->impostatesto("31/01/2025");
    esci(w.text3);
    w.text5->setText("CARTOLERIA NERI");
    esci(w.text5);
    w.text6->setText("1.230,45");
    w.controp[0]->setText("RICAVI VENDITE");
    esci(w.controp[0]);
    w.imponibile[0]->setText("1.000,00");
    w.codiva[0]->setText("22");
    esci(w.codiva[0]);
    w.controp[1]->setText("RICAVI VENDITE");
    w.imponibile[1]->setText("10,00");
    w.codiva[1]->setText("45");
    esci(w.codiva[1]);
}

// An invoice of one row registered on 10/02/2025: number `numero` of
// 05/02/2025 (protocol 41 for purchases) to `parte`, 1.000,00 on `conto` at
// code "22", total 1.220,00, every exit run.
inline void compilaunariga(FinestraRegistrazione& w, const QString& numero, const QString& parte,
                           const QString& conto) {
    w.text1->impostatesto("10/02/2025");
    if (w.text7) w.text7->setText("41");
    w.text2->setText(numero);
    esci(w.text2);
    entra(w.text3);
    w.text3->impostatesto("05/02/2025");
    esci(w.text3);
    w.text5->setText(parte);
    esci(w.text5);
    w.text6->setText("1.220,00");
    w.controp[0]->setText(conto);
    esci(w.controp[0]);
    w.imponibile[0]->setText("1.000,00");
    w.codiva[0]->setText("22");
    esci(w.codiva[0]);
}
