#pragma once
// VAT settlement: the rules the periodic settlement, the annual settlement
// and the on-screen VAT position share (the period, the balance carried in,
// the sums of the registers per VAT slot, the ventilation of takings, the
// lire rounding), the balances record "si", and the report lines. No widget
// here: the windows gather the options, call, and show or print what comes
// back.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "archives/denaro.h"
#include "vat_deadlines/sommeiva.h"
#include "vat_deadlines/tabellaiva.h"

namespace liquidazione {

// ---- period ------------------------------------------------------------

struct Periodo {
    bool trimestrale = false;
    int mese = 1;       // `numeromese`, 1-12: the month option (taken in both modes)
    int trimestre = 1;  // 1-4: the quarter option
};

// `mesescelto`: the month option as "01" ... "12".
QString mesescelto(const Periodo& p);
// A register row of the period: monthly `mese` equal to `mesescelto`,
// quarterly one of the quarter's three months ("01"-"03" ... "10"-"12"),
// compared as texts.
bool nelperiodo(const Periodo& p, const QString& mese);
// A row of the ventilation base: from January to the period's end (monthly
// `mese` <= `mesescelto` as texts; quarterly Val(`mese`) below 4, 7, 10, 13).
bool finoalperiodo(const Periodo& p, const QString& mese);
// The slot of "si" that takes the period's result: `numeromese`, or the quarter.
int slotperiodo(const Periodo& p);

// The report position of a failed read of slot n (0-24) of the VAT table:
// the periodic settlement 971 + n up to slot 6, 978 for 7 and 8, 979 for 9
// and 10, 969 + n from 11; the annual settlement 1001 + n.
qint16 posizioneslotperiodica(int n);
qint16 posizioneslotannuale(int n);

// ---- balances record "si" ---------------------------------------------

// Index 1-12 the periods, 13 the previous year's credit; index 0 unused (0).
using Saldi = std::array<double, 14>;

// The balance carried into the period: month 1 and the 1st quarter
// `saldo`(13), month m `saldo`(m - 1), quarter q `saldo`(q - 1).
double saldoprecedente(const Periodo& p, const Saldi& saldi);

// Record "1" of "si" (opened and closed here). A failed read is reported
// (operation 5, archive 11, `posizione`) and gives nullopt: never what the
// buffer held before.
std::optional<Saldi> leggisaldi(qint16 posizione);

// Changes one slot (1-13) of record "1" to `valore`, the others as stored
// now: "si" opened, record "1" locked (`bloccarecord`), read again, the slot
// changed, rewritten (mode 2), flushed, unlocked, closed. A lock not
// granted or a failed read or write is reported (operation 4 for the lock
// and the write, 5 for the read; archive 11, `posizione`) and nothing is
// written. True when written.
bool scrivisaldo(int slot, double valore, qint16 posizione);

// `REGCRED`'s "OK": `saldo`(13) := `importo` through `scrivisaldo`, failures
// at 448 (lock, write) and 449 (read).
bool registracredito(double importo);

// ---- amounts -----------------------------------------------------------

// Lire to the thousand: Int(x / 1000 + 0.499) * 1000 (2,500 -> 2,000;
// 2,501 -> 3,000; -501 -> -1,000).
double arrotondamigliaia(double x);

// The rate as the settlement prints it: `aliquotasenzaspazio`
// (archives/aliquote.h), 20 -> "20", 4.5 -> "4.5".

// ---- sums per VAT slot ---------------------------------------------------

// The sums per slot and, beyond the slots, per code and stored rate that no
// slot holds, as the registers total them (vat_deadlines/sommeiva.h).
using Voce = VoceIva;
using Voci = VociIva;

Voci voci(const TabellaIva& tabella);
// Sums to 0 and the entries beyond the slots dropped.
void azzera(Voci& voci);
// A row with a non-empty code adds to EVERY slot whose code equals it in
// capitals ("n1" into "N1"; "N1 " into none).
void aggiungi(Voci& voci, const QString& codiceiva, double imponibile, double imposta);
// The first slot whose code equals `codiceiva` in capitals, or -1.
int primoslot(const Voci& voci, const QString& codiceiva);

enum class Registro { acquisti, vendite, corrispettivi };

// Adds to `voci` every row of the register of the working year that
// `scelta` keeps (given the row's `mese`; all rows when `scelta` is empty),
// reading in primary-key order to the end: a row to the slots of its code
// (`aggiungi`), or, when no slot holds its code, to the entry of its code
// and stored rate beyond the slots (`SommeIva`, as the registers). Only a
// row without a code counts nowhere. "ia"/"iv"/"ic" is opened and closed
// here. A read that fails (a status other than end of archive) ends the
// scan; what was read stays summed.
void sommaregistro(Registro registro, Voci& voci, const std::function<bool(const QString& mese)>& scelta = {});

// The entries each block of the settlement prints: the registers' classes
// (vat_deadlines/sommeiva.h), `consomme`, `detraibile`, `indetraibile`,
// `venduta` and `esente`.
// The VAT a register gives the result, exactly as its block totals it:
// purchases "IVA NORMALE", sales "IVA NORMALE", every receipts entry.
Importo ivaregistro(Registro registro, const Voci& voci);

// ---- ventilation of takings -------------------------------------------

struct OpzioniVentilazione {
    double importo = 0;                // takings to ventilate (`text3`)
    std::array<QString, 5> esclusi;    // `Text4`-`Text8`, exact (case and blanks count); "" excludes nothing
};

// The base: the purchase rows `scelta` keeps (all when empty) whose code is
// in the table with marker 0 and rate above 0 and none of the excluded
// codes. A code the table lacks (looked up with the sums' match, first
// slot) is reported for every such row (operation 5, archive 9,
// `posizionemancante`) once the register is read, the row skipped and the
// scan going on.
Voci baseventilazione(const TabellaIva& tabella, const OpzioniVentilazione& o, qint16 posizionemancante,
                      const std::function<bool(const QString& mese)>& scelta = {});

struct VoceVentilata {
    double aliquota = 0;
    double quota = 0;    // G, the share of the takings, unrounded
    double imposta = 0;  // N x rate / 100 to the cent (euro) or the lira (lire), halves away from zero
};
struct Ventilazione {
    std::vector<VoceVentilata> voci;  // one per slot with taxable above 0, slot order
    double totale = 0;                // the exact sum of the entries
    // The base B is not above 0 while some slot's taxable is: no share can
    // be computed; nothing is to be printed or stored.
    bool impossibile = false;
};
// B = sum over the slots with taxable > 0 of (taxable + VAT), so that the
// shares add up to the takings; per such slot:
// G = (VAT + taxable) x importo / B, N = G / ((rate + 100) / 100),
// VAT = N x rate / 100 rounded once; doubles in this order up to the
// rounding.
Ventilazione ventila(const Voci& base, double importo, bool ineuro);

extern const QString messaggioventilazioneimpossibile;  // "Impossibile calcolare la ventilazione: ..."

// ---- the settlement result and the on-screen VAT position --------------

struct Risultato {
    double saldoprecedente = 0;
    double ivaacquisti = 0, ivavendite = 0, ivacorrispettivi = 0;
    double saldoliquidazione = 0;  // carried + purchases - sales - receipts
};

// The VAT position: the same figures as the settlement's, from the same
// sums (`sommaregistro`, `ivaregistro`), none rounded.
using Situazione = Risultato;
// Reads "si" (failure at 447: balances 0) and the three registers.
Situazione situazioneiva(const Periodo& p);

// Lire rounds the three totals (not the carried balance) to the thousand;
// result = carried + purchases - sales - receipts.
Risultato risultato(double saldoprecedente, double ivaacquisti, double ivavendite, double ivacorrispettivi,
                    bool ineuro);
// What "Definitiva" stores in the period's slot: the unrounded result when
// it is above 0 or its size below `minimoiva`, else 0.
double saldodefinitivo(double saldoliquidazione, double minimoiva);

// ---- the reports -------------------------------------------------------

struct OpzioniLiquidazione {
    Periodo periodo;                  // ignored by the annual settlement
    bool intestazione = true;         // company block in the heading
    bool conventilazione = false;     // ventilation in place of the receipts
    OpzioniVentilazione ventilazione;
    QString nota1, nota2;             // periodic only: `Text1`, `Text2`
    bool ineuro = false;
};

struct Liquidazione {
    QStringList righe;                // the report, line by line, no page breaks
    Risultato risultato;
    bool ventilazioneimpossibile = false;  // nothing to print or store
};

// The periodic settlement (`LIQIVA`): slot table (positions 971-993), "si"
// (994; unreadable: balances 0), purchases, sales, receipts or
// ventilation (995-999 for a missing code), result and notes. Reads only.
Liquidazione liquidazioneperiodica(const OpzioniLiquidazione& o);
// The annual settlement (`LIQIVA1`): slot table (1001-1025), every row of
// the year, ventilation (1026), "si" (1027; unreadable: 0). Reads only.
Liquidazione liquidazioneannuale(const OpzioniLiquidazione& o);

// The definitive store of a periodic run: the period's slot := the
// `saldodefinitivo` of the result against the parameters' `minimoiva`,
// through `scrivisaldo` at position 1000.
bool memorizzaliquidazione(const Periodo& p, const Risultato& r);

}  // namespace liquidazione
