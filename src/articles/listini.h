#pragma once
// The price-list rules shared by the recomputation window and the two
// price-list prints: which articles a selection takes, how a new price is
// computed from a stored one, and the eleven rounding rules.
#include <QString>

#include <functional>

#include "archives/tracciati.h"
#include "platform/ui/ui.h"

// The rounding options of "Arrotondamento", in the order the window lists them.
enum RegolaArrotondamento {
    arrotondanessuno = 0,  // "Nessuno"
    arrotondacentesimi,    // "nnnnn,nn"
    arrotonda5centesimi,   // "nnnnn,n5"
    arrotonda10centesimi,  // "nnnnn,10"
    arrotonda50centesimi,  // "nnnnn,50"
    arrotondaunita,        // "nnnnn,00"
    arrotonda5unita,       // "nnnn5,00"
    arrotonda10unita,      // "nnn10,00"
    arrotonda50unita,      // "nnn50,00"
    arrotonda100unita,     // "nn100,00"
    arrotonda500unita,     // "nn500,00"
};

// True when each non-empty box equals its field (categoria, campolibero1,
// campolibero2): the whole text, letter case ignored, no trimming. An empty
// box takes every value.
bool selezionaarticolo(const recarticolo& a, const QString& categoria, const QString& libero1,
                       const QString& libero2);

// A percentage text as a number: "," or "." before the decimals, blanks
// ignored wherever they stand, a leading sign, reading stops at the first
// character that cannot continue the number ("1,2.3" is 1.2); empty or no
// digits is 0.
double leggipercentuale(const QString& testo);

// The new price: the three percentages one after the other (p += s * p / 100),
// then, with `convertiineuro`, lire to euro (lireineuro, or / 1936.27 with no
// rounding under "Nessuno"), then arrotondaprezzo by `regola`.
double calcolaprezzolistino(double prezzo, const QString& s1, const QString& s2, const QString& s3,
                           bool convertiineuro, int regola);

// One of the eleven rounding rules (RegolaArrotondamento). Every rule works on
// the exact decimal the price stands for, at all its decimals, and rounds it
// once: a double such as 0.58 (0.57999...) is cut as the 58 cents it stands
// for, and 4.49999 goes to 4 under "nnnnn,00", not through 4.5 to 5. Int is the
// greatest whole number not above; the units digit of a negative number is
// that of its magnitude. "Nessuno" (and any unknown rule) leaves the price as it is.
double arrotondaprezzo(double prezzo, int regola);

// ---- the price-list windows' writes ---------------------------------------

// Positions of the rewrite's failure report.
inline constexpr qint16 posizionevariaprezzo = 1822;
inline constexpr qint16 posizioneaggiornalistino = 1823;
inline constexpr qint16 posizionecopialistino = 1824;

// A price-list number the data holds: 1 to 50.
inline bool listinovalido(double numero) { return numero >= 1 && numero <= 50; }

// Every article in code order (key 1); each one `seleziona` accepts (on the
// record as the walk read it; an empty `seleziona` takes all) is changed by `cambia` under the change rule:
// locked, read again, only what `cambia` sets changed, rewritten, unlocked.
// The rewrites go in transactions of a few thousand articles, each lock held
// until its group commits; before waiting for a lock held elsewhere the group
// so far is committed. The walk ends at the end of the archive or at the
// first other failure (a read, a lock not granted, a rewrite, a commit),
// reported once at `posizione`. Returns 0, or the failure's status.
// `avanzamento` hears the articles read out of those the archive holds.
qint16 percorriarticoli(const std::function<bool(const recarticolo&)>& seleziona,
                        const std::function<void(recarticolo&)>& cambia, qint16 posizione,
                        const ui::Avanzamento& avanzamento = {});
