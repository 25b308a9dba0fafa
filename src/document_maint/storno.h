#pragma once
// Taking back what a stage of an issued document posted: the article
// progressives and the movements of its lines, for invoices and credit notes
// their sales VAT rows, and for invoices their customer deadlines.
// Cancellation and revision both run it inside their own transaction.
#include <QString>
#include <QtGlobal>

#include <vector>

#include "archives/tracciati.h"
#include "documents/posta.h"
#include "vat_deadlines/scadenzari.h"

// Where a reversal's failures are reported.
struct PosizioniStorno {
    qint16 lettura = 0;     // an article's read (operation 5, archive 14), also an article that is gone
    qint16 scrittura = 0;   // an article's rewrite (operation 4, archive 14)
    qint16 scadenze = 601;  // a deadline, a VAT row or a movement that could not be deleted (operation 6)
};

// The reversal of stage `sigla` ("co", "bv", "br", "fa" or "fv", "nc",
// "or", "bc", "rr"; "of" posted nothing) of the stored record `d`, through
// the caller's handles in `a`, inside its transaction and under the article
// locks it took. Every article line (code neither empty nor "*" nor "**")
// goes through the article's change rule:
// - "co" gives its line quantities back from `impegnato`, "or" from
//   `ordinato`;
// - "bv", "rr" and an accompanying invoice take each line's movement off the
//   unload progressives and, when the chain holds stage 2 or 3 and
//   `riaprefonte`, commit the line quantity again; "br" off the supplier
//   returns, "nc" off the customer returns, "bc" off the loads, giving
//   `ordinato` back when the chain holds stage 10 and `riaprefonte`;
// - each movement found is deleted by the line's `idmovimento`; a missing
//   one is warned "Non è stato trovato il movimento di magazzino
//   corrispondente" (credit notes say nothing), and the article still gets
//   `esistenza` and `disponibilita` computed again;
// - an article that is gone is reported at `p.lettura` and its line changes
//   no article (its movement still goes).
// Invoices ("fa"/"fv") and credit notes ("nc") first lose every "iv" row of
// their `numreg`; an invoice then its own deadlines among those of its
// party, number and date (with `riprese`, a revision, the paid ones stay and
// are listed there; see eliminascadenzeproprie). A credit note touches no
// deadline. A deferred
// invoice (`fatturaaccomp` not 1) touches no movement. False after any other
// failure, reported: the caller rolls everything back.
// `riaprefonte` false (a revision): the confirmation or order the stage came
// from stays closed, so what it committed or ordered is not given back; the
// revised stage takes nothing off it either.
bool stornamovimenti(const posta::Archivi& a, const recdocumento& d, const QString& sigla, const PosizioniStorno& p,
                     ScadenzeRiprese* riprese = nullptr, bool riaprefonte = true);

// The article codes of `d`'s lines, each once, in the archive's key order:
// the locks a caller takes before its transaction.
std::vector<QString> articolidastornare(const recdocumento& d);
