#pragma once
// The monthly VAT registers (sales, purchases, receipts) as pages of text,
// their final-print marks "regiv1" and "regia1", and the receipts summary
// by rate of the documents. No widget here: the windows gather the options,
// call, and show or print what comes back.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "vat_deadlines/tabellaiva.h"

struct OpzioniRegistro {
    int mese = 1;              // 1-12
    bool intestazione = true;  // the company block in the heading
    qint64 primo = 1;          // progressive number of the first entry (sales, purchases)
    bool ineuro = false;
};

struct Registro {
    std::vector<QStringList> pagine;
    QStringList salti;      // the gap texts, in the order their boxes showed
    qint64 ultimo = 0;      // number of the last entry printed; `primo` - 1 when none
    bool completo = false;  // the register was opened and read to its end
};

// The registers of the month. Each reads the slot table, walks the year's
// rows in register order and keeps those of the month. A gap in the
// numbering shows its information box ("Vesko") where it is met and the
// walk goes on. A read that fails (a status other than "end") ends the walk
// with one report (operation 5, archive 5, 6 or 7, position 806, 836 or 870)
// and the pages are finished with what was read; such a register, or one
// whose archive did not open, is not complete.
Registro registrovendite(const OpzioniRegistro& o);
Registro registroacquisti(const OpzioniRegistro& o);
Registro registrocorrispettivi(const OpzioniRegistro& o);

// ---- final-print marks -------------------------------------------------

// What a register window shows of its mark: the name of the month last
// printed finally ("" when none, or when the mark holds no month 1-12) and
// the progressive number it proposes (the mark's value + 1; 1 when the mark
// cannot be read or that number falls outside 0-99,999,999).
struct Marca {
    QString mese;
    qint64 proposto = 1;
};
// `contatore` "regiv1" or "regia1" by key 0 of "pr"; a failed read is
// reported with operation 5, archive 4 and `posizione`.
Marca leggimarca(const QString& contatore, qint16 posizione);
// Writes the mark in mode 0, without lock: the month as "MM" and the last
// progressive number; reported with operation 4, archive 4, `posizione`;
// then flushes "pr". A mark that holds a later month stays as it is: a
// final print moves the mark forward, never back.
void scrivimarca(const QString& contatore, int mese, qint64 ultimo, qint16 posizione);

constexpr qint64 progressivomassimo = 99999999;

// ---- receipts summary by rate ------------------------------------------

// One entry per slot of the VAT code table: its rate (0 for a free slot)
// and whether it is the first entry holding that rate, the one that
// collects it.
struct AliquotaRiepilogo {
    double aliquota = 0;
    bool raccoglie = false;
};
using AliquoteRiepilogo = std::array<AliquotaRiepilogo, slotiva>;
// Reads the table (reports at position 807 for slot "0", 808 for the others).
AliquoteRiepilogo aliquoteriepilogo();
AliquoteRiepilogo aliquoteriepilogo(const TabellaIva& tabella);

struct RigaRiepilogo {
    QString aliquota, totale, imponibile, iva;
};
struct RiepilogoCorrispettivi {
    std::vector<RigaRiepilogo> righe;  // one per rate with amounts, in table order
    QString totale;                    // the grand total as shown
};
// The receipts of "xx" dated from `dalla` to `alla` (yyyymmdd, both
// included), by the rate of each VAT slot. A failed read ends the walk with
// one report (operation 5, archive 12, position 871); what was read shows.
RiepilogoCorrispettivi riepilogocorrispettivi(const AliquoteRiepilogo& aliquote, const QString& dalla, const QString& alla,
                                 bool ineuro);
