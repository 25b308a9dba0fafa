#pragma once
// Money. Amounts are doubles in the records (whole lire, or euro with two
// decimals), but every rounding and every cut below is done on an exact count
// of ten-thousandths, never on x * 100 in double (where 0.29 * 100 is 28.999...).
#include <QString>
#include <QtGlobal>

#include <compare>
#include <initializer_list>
#include <vector>

// The count of an amount: 128 bits, so that the product of any two amounts
// the fields take, and any sum of such products, counts exactly.
using Decimillesimi = __int128;

// An exact amount: a signed count of ten-thousandths of a euro (or of a lira).
// Nothing is ever cut to a bound: a sum or product beyond what money holds is
// counted all the same, and `valido` tells whether a record may store it.
struct Importo {
    Decimillesimi decimillesimi = 0;

    // The most money holds, +-99,999,999,999.9999: 15 digits of
    // ten-thousandths, which a double keeps exactly.
    static constexpr Decimillesimi massimo = 999'999'999'999'999;
    // What stands for no amount: a NaN, an infinity or a double too large to
    // count in 128 bits, and whatever is computed from it. Below every amount
    // in comparisons.
    static const Importo indefinito;

    // Nearest ten-thousandth of the decimal that the double stands for (the
    // shortest text that reads back as it), ties to even: 0.29 is 2900 and
    // 2.675 is 26750.
    static Importo dadouble(double valore);
    // The double nearest the amount; NaN for `indefinito`.
    double adouble() const;
    // Within what money holds (never `indefinito`).
    bool valido() const { return decimillesimi >= -massimo && decimillesimi <= massimo; }

    friend Importo operator+(Importo a, Importo b);
    friend Importo operator-(Importo a, Importo b);
    friend auto operator<=>(Importo a, Importo b) = default;
    // The product to the nearest ten-thousandth, ties to even.
    friend Importo operator*(Importo a, Importo b);
    // An amount times a whole number (a signed percentage), exact.
    friend Importo operator*(Importo a, qint16 n);
};
inline constexpr Importo Importo::indefinito{-(Decimillesimi(1) << 126) * 2};

// Ways of making a decimal whole at some place: toward minus infinity,
// toward zero, and three ways of settling an exact half (toward plus
// infinity, away from zero, to the even neighbour).
enum class Arrotondamento { giu, versozero, mezzosu, mezzodazero, pari };

// An exact decimal of any precision: `conto` units of 10^-`scala`. Prices of
// five decimals, quantities of two, their products and the values of stock
// are counted so, never in double: 3 x 1.23456 is 3.70368, not
// 3.7036800000000003.
struct Decimale {
    Decimillesimi conto = 0;
    int scala = 0;

    // The decimal the double stands for: the one of 15 significant digits
    // nearest it (a double keeps any such decimal, and what its digits say
    // beyond is the noise of binary sums: 232.99999999999997 is 233), to at
    // most 30 decimals (ties to even beyond); undefined for a NaN, an
    // infinity or a double too large to count.
    static Decimale dadouble(double valore);
    // To `decimali` places (which may be fewer or more than `scala`; below 0
    // counts tens, hundreds), the last made whole by the rule.
    Decimale ascala(int decimali, Arrotondamento regola) const;
    // The double nearest the decimal; NaN when undefined.
    double adouble() const;
    // Neither undefined nor computed from an undefined decimal.
    bool definito() const { return conto != Importo::indefinito.decimillesimi; }

    // The exact product: the scales add. Undefined beyond 128 bits.
    friend Decimale operator*(Decimale a, Decimale b);
};

// The decimal a double stands for made whole at `decimali` places by the
// rule: the count of units of 10^-decimali. Int(p x 100 + 0.5) is
// interoadecimali(p, 2, mezzosu); Int(p / 10 + 0.5) is interoadecimali(p, -1, mezzosu).
Decimillesimi interoadecimali(double valore, int decimali, Arrotondamento regola);

// The product of the decimals two doubles stand for, formed exactly, then to
// the nearest ten-thousandth, ties to even: 1000 x 0.00333 is 3.33, where
// the product of the two amounts at four decimals (0.0033) gives 3.30.
Importo prodottoesatto(double a, double b);

// Quantity times price, then raised or lowered by each whole percentage in
// cascade (v = v + v x s / 100), all exact, then taken once to `decimali`
// places (0 to 9), halves away from zero. The double nearest the result.
double valoreesatto(double quantita, double prezzo, std::initializer_list<qint16> percentuali, int decimali);

// The quotient of `dividendo` at `decimalidividendo` decimals by `divisore`
// at `decimalidivisore` (each taken as by sommaadecimali), exact, then the
// nearest double; 0 when the divisor is nought at its decimals. Loads that
// all had price p average p: 0.2331 / 70 is 0.00333.
double quozienteesatto(double dividendo, int decimalidividendo, double divisore, int decimalidivisore);

// Whether money holds the amount a double stands for (to the ten-thousandth).
inline bool importovalido(double valore) { return Importo::dadouble(valore).valido(); }

// What the windows and postings say of an amount money cannot hold (title
// "Errore", as every refusal of a field).
inline constexpr const char* importotroppogrande = "Importo troppo grande";

// The functions below are exact on any amount, within money's range or beyond
// it, and never cut a result to a bound; a double that stands for no amount
// (see `Importo::indefinito`) gives NaN.

// To the cent (euro) or to the whole lira, halves toward plus infinity: the
// amount plus half a cent (half a lira) floored, on the exact value, so that
// 1.005 is 1.01 and -0.125 is -0.12.
Importo arrotondamezzosu(Importo importo, bool ineuro);

// Down to the cent, toward minus infinity (the cut of Int).
double troncaacentesimi(double importo);
// To the nearest cent, halves away from zero.
double arrotondaacentesimi(double importo);
// Down to the whole lira, toward minus infinity.
double troncaalire(double importo);
// To the nearest whole lira, halves away from zero.
double arrotondaalire(double importo);
// To `decimali` decimals, halves away from zero, as the number patterns of
// the prints round ("###,###,##0.00"); any number of decimals.
double arrotondaadecimali(double valore, int decimali);

// Stock progressives are kept at the precision the program enters them:
// quantities to the two decimals their fields take; values, and the values
// of the movements, to the precision of quantity x price, the quantity's two
// decimals and the price's (up to five in euro, two in lire), so that loads
// at price p average p. What is shown and printed as money is rounded to the
// cent, or to the lira, where it is shown. Either precision keeps a value of
// the fields' size within the 15 digits a double holds exactly.
inline constexpr int decimaliquantita = 2;
inline constexpr int decimaliprezzomassimi = 5;
inline constexpr int decimalivalori(bool ineuro) { return decimaliquantita + (ineuro ? decimaliprezzomassimi : 2); }
// The decimals money shows and is settled to: the cent, or the whole lira.
inline constexpr int decimaliimporti(bool ineuro) { return ineuro ? 2 : 0; }

// The sum of `addendi`, each first taken to `decimali` decimals (0 to 9,
// halves away from zero) on the decimal it stands for, then added exactly:
// the double nearest that decimal sum. A change added and taken off again
// gives back the very same double, in whatever order the changes come, and
// a residue of binary sums (2.8e-17) counts as nothing.
double sommaadecimali(std::initializer_list<double> addendi, int decimali);
// The two numbers compared at `decimali` decimals (taken as by
// sommaadecimali): 0.29999999999999993 is equal to 0.3 at two decimals.
std::strong_ordering confrontaadecimali(double a, double b, int decimali);

// VAT on a taxable amount at a rate in percent. Euro: to the cent, halves
// toward plus infinity; lire: any fraction of a lira from 0.1 up is a whole lira.
double ivasuimponibile(double imponibile, double aliquota, bool ineuro);

// VAT taken out of an amount that includes it: the net is gross / (1 + rate
// / 100) to the cent (euro) or to the lira (lire), halves toward plus
// infinity; the VAT is the gross less the net.
struct Scorporo {
    double imponibile = 0;
    double iva = 0;
};
Scorporo scorporoiva(double lordo, double aliquota, bool ineuro);
// The net an amount that includes VAT holds, gross / (1 + rate / 100), to the
// ten-thousandth as money is counted (ties to even): 5.99 at 22 is 4.9098.
Importo nettodaivato(double lordo, double aliquota);

// Cash discount of a whole percentage on the goods total. Euro: the discount
// to the ten-thousandth, the net cut to the cent (toward minus infinity);
// lire: the discount to the lira, halves toward plus infinity.
struct ScontoCassa {
    double sconto = 0;
    double netto = 0;
};
ScontoCassa scontocassa(double totale, int percentuale, bool ineuro);

// The total split into n instalments: each share is total / n, in euro
// rounded to the ten-thousandth (ties to even) and cut to the cent, in lire
// cut to the lira, cuts toward zero; what the shares leave of the total goes
// on the first. n below 1 gives one share of the whole total.
std::vector<double> quoterate(double totale, int numerorate, bool ineuro);

// Lire to euro at `cambiolire`, to the cent with halves away from zero,
// decided by the thousandths digit of the cut quotient. The result is stored
// into the argument too. A rate of 0 or below is set back to the legal 1936.27.
double lireineuro(double& importo);
// A price in lire to euro at `decimali` decimals, the company's price
// decimals (below 2 taken as 2, above 5 as 5), halves away from zero as
// lireineuro settles the cent: 15.000 lire are 7,74685 at five decimals and
// 7,75 at two. A price keeps its own precision; only an amount goes to the cent.
double prezzolireineuro(double prezzo, int decimali);
// Parts of a whole in lire (the lines a VAT slot gathers) to euro so that
// they add up to their whole converted by lireineuro: each part first its
// own conversion, then the cents these miss of the converted whole given,
// one each, to the parts whose conversion left most of their exact quotient
// behind (largest remainder; among equals the first). No part moves more
// than a cent from its own conversion, and a whole of one part is that
// part's own conversion. Each part NaN when one stands for no amount.
std::vector<double> lireineuroinparti(const std::vector<double>& lire);

// A number through a pattern such as "###,###,##0.00", with a full stop
// between thousands and a comma before the decimals, rounded to the
// pattern's decimals with halves away from zero. The whole number, however
// wide: a report line that shows it grows to hold it.
QString formattanumero(double valore, const QString& modello);

// An amount as the program shows it in that currency, in a message or a
// label: euro with thousands dots and two decimals ("1.000,00", "30,00"),
// lire whole with thousands dots ("1.000.000"); 0 as "0,00" or "0".
QString importomostrato(double valore, bool ineuro);

// Whether the amounts of year `anno` (four digits) of the working company
// are euro. The working year's money is the run-wide `euro`, its own (see
// moneta.h); of any other year the law gives it: euro from 2002, when the
// lira ended, lire before. So a print that names amounts of another year
// shows them in their own money whatever year is in use.
bool annoineuro(const QString& anno);

// A number in a fixed-width field of a user's layout: aligned in exactly
// `larghezza` columns, or, when it is wider, the field filled with "*" (the
// overflow mark), never some of its digits. A leading blank (the sign's
// place) is dropped before the field counts as too narrow.
QString numeroincampo(const QString& numero, int larghezza, bool adestra = true);
