#include "archives/denaro.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "archives/variabili.h"

namespace {

using Lungo = Decimillesimi;

constexpr Lungo centesimo = 100;   // ten-thousandths in a cent
constexpr Lungo lira = 10000;      // ten-thousandths in a whole unit
constexpr Lungo nessuno = Importo::indefinito.decimillesimi;
constexpr double cambiolegale = 1936.27;

using Regola = Arrotondamento;

// Sums and products that stand for no amount when either side does, or when
// they do not fit the count: never wrapped, never cut.
Lungo piu(Lungo a, Lungo b) {
    Lungo r = 0;
    if (a == nessuno || b == nessuno || __builtin_add_overflow(a, b, &r) || r == nessuno) return nessuno;
    return r;
}
Lungo meno(Lungo a, Lungo b) {
    Lungo r = 0;
    if (a == nessuno || b == nessuno || __builtin_sub_overflow(a, b, &r) || r == nessuno) return nessuno;
    return r;
}
Lungo per(Lungo a, Lungo b) {
    Lungo r = 0;
    if (a == nessuno || b == nessuno || __builtin_mul_overflow(a, b, &r) || r == nessuno) return nessuno;
    return r;
}

// a / b (b > 0) made whole by the rule: giu toward minus infinity, versozero
// toward zero, and the three ways of settling a half.
Lungo dividi(Lungo a, Lungo b, Regola regola) {
    if (a == nessuno || b == nessuno || b <= 0) return nessuno;
    Lungo giu = a / b;
    if (a % b < 0) --giu;
    const Lungo resto = a - giu * b;  // 0 <= resto < b
    if (resto == 0) return giu;
    switch (regola) {
    case Regola::giu: return giu;
    case Regola::versozero: return a < 0 ? giu + 1 : giu;
    case Regola::mezzosu: return 2 * resto >= b ? giu + 1 : giu;
    case Regola::mezzodazero:
        if (2 * resto != b) return 2 * resto > b ? giu + 1 : giu;
        return a < 0 ? giu : giu + 1;
    case Regola::pari:
        if (2 * resto != b) return 2 * resto > b ? giu + 1 : giu;
        return giu % 2 == 0 ? giu : giu + 1;
    }
    return giu;
}

// A count made whole in `unita` by the rule, as a count again.
Lungo arrotonda(Lungo a, Lungo unita, Regola regola) { return per(dividi(a, unita, regola), unita); }

double indouble(Lungo decimillesimi) { return Importo{decimillesimi}.adouble(); }

Lungo esatto(double valore) { return Importo::dadouble(valore).decimillesimi; }

// The decimal that a finite double stands for (its shortest round-trip text),
// rounded to `decimali` places with halves to even or away from zero.
std::string tondo(double valore, int decimali, Regola regola) {
    char testo[400];
    const auto fine = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::fixed).ptr;
    std::string s(testo, fine);
    const bool negativo = s.front() == '-';
    if (negativo) s.erase(0, 1);
    const auto punto = s.find('.');
    const std::string frazione = punto == std::string::npos ? std::string() : s.substr(punto + 1);
    std::string cifre = s.substr(0, punto) + frazione.substr(0, decimali);
    cifre.append(decimali - std::min<std::size_t>(decimali, frazione.size()), '0');
    if (frazione.size() > std::size_t(decimali)) {
        const char dopo = frazione[decimali];
        const bool oltre = frazione.find_first_not_of('0', decimali + 1) != std::string::npos;
        const bool dispari = (cifre.back() - '0') % 2 == 1;
        if (dopo > '5' || (dopo == '5' && (oltre || regola == Regola::mezzodazero || dispari))) {
            auto i = cifre.size();
            while (i > 0 && cifre[i - 1] == '9') cifre[--i] = '0';
            if (i == 0) cifre.insert(0, 1, '1');
            else ++cifre[i - 1];
        }
    }
    if (decimali > 0) cifre.insert(cifre.size() - decimali, 1, '.');
    const bool zero = cifre.find_first_not_of("0.") == std::string::npos;
    return negativo && !zero ? "-" + cifre : cifre;
}

// 10^k for 0 <= k <= 22, each exactly a double: read from here, never
// computed: a running sum takes one at every addition, where pow would cost
// more than the sum itself.
constexpr double potenzeesatte[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^k for 0 <= k <= 38, the powers a 128-bit count holds.
Lungo potenza(int k) {
    Lungo p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

// valore * 10^decimali to the nearest whole, when that needs no decimal
// text: below 2^31 x 10^4 the product lies within 0.005 of the same product
// on the decimal the double stands for, so away from a half both have the
// same nearest whole, and no rule for halves comes in. False near a half
// (or for a larger product or more decimals): the text decides.
bool interovicino(double valore, int decimali, qint64& n) {
    if (decimali < 0 || decimali > 9) return false;
    const double r = valore * potenzeesatte[decimali];
    if (!(std::fabs(r) < 2147483648.0 * 10000.0)) return false;
    const double giu = std::floor(r);
    const double resto = r - giu;
    if (std::fabs(resto - 0.5) < 0.01) return false;
    n = qint64(giu) + (resto > 0.5 ? 1 : 0);
    return true;
}

// The digits of a decimal text ("-12.345") as a count, its point dropped.
Lungo contatesto(const std::string& s) {
    Lungo n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') continue;
        n = piu(per(n, 10), c - '0');
        if (n == nessuno) return nessuno;
    }
    return s.front() == '-' ? -n : n;
}

// The count of units of 10^-decimali of `valore` made whole at `decimali`
// places (0 to 30) by the rule for halves.
Lungo contaascala(double valore, int decimali, Regola regola) {
    if (qint64 n; interovicino(valore, decimali, n)) return n;
    if (!std::isfinite(valore)) return nessuno;
    return contatesto(tondo(valore, decimali, regola));
}

// The count of ten-thousandths of `valore` made whole at `decimali` places
// (0 to 4) by the rule for halves.
Lungo contaadecimali(double valore, int decimali, Regola regola) {
    return per(contaascala(valore, decimali, regola), potenza(4 - decimali));
}

// The decimal digits of a count not below 0 ("" for 0).
std::string cifredi(unsigned __int128 n) {
    std::string cifre;
    for (; n != 0; n /= 10) cifre.insert(cifre.begin(), char('0' + int(n % 10)));
    return cifre;
}

// The double nearest (-)cifre x 10^esponente, read as text does.
double doubledacifre(std::string cifre, int esponente, bool negativo) {
    if (cifre.empty()) cifre = "0";
    cifre += 'e' + std::to_string(esponente);
    if (negativo) cifre.insert(cifre.begin(), '-');
    double risultato = 0;
    std::from_chars(cifre.data(), cifre.data() + cifre.size(), risultato);
    return risultato;
}

// The double nearest conto x 10^-scala.
double decimaleadouble(Lungo conto, int scala) {
    if (conto == nessuno) return std::numeric_limits<double>::quiet_NaN();
    // Both sides exact, the quotient is the nearest double.
    if (scala >= 0 && scala <= 22 && conto >= -(Lungo(1) << 53) && conto <= (Lungo(1) << 53))
        return double(qint64(conto)) / potenzeesatte[scala];
    const bool negativo = conto < 0;
    return doubledacifre(cifredi(negativo ? -static_cast<unsigned __int128>(conto) : conto), -scala, negativo);
}

// a / 10^k made whole by the rule, for any k >= 0: beyond 10^38 the
// quotient is less than a half in size.
Lungo dividiperpotenza(Lungo a, int k, Regola regola) {
    if (a == nessuno) return nessuno;
    if (k <= 38) return dividi(a, potenza(k), regola);
    if (a < 0 && regola == Regola::giu) return -1;
    return 0;
}

}  // namespace

Importo Importo::dadouble(double valore) { return {contaadecimali(valore, 4, Regola::pari)}; }

double Importo::adouble() const {
    if (decimillesimi == nessuno) return std::numeric_limits<double>::quiet_NaN();
    // Up to 15 digits both sides are exact and the quotient is the nearest
    // double; a wider count goes through its decimal text.
    if (decimillesimi >= -massimo && decimillesimi <= massimo) return double(qint64(decimillesimi)) / 10000.0;
    const bool negativo = decimillesimi < 0;
    unsigned __int128 n = negativo ? -static_cast<unsigned __int128>(decimillesimi) : decimillesimi;
    std::string cifre;
    for (; n != 0; n /= 10) cifre.insert(cifre.begin(), char('0' + int(n % 10)));
    cifre.insert(cifre.size() - 4, 1, '.');
    if (negativo) cifre.insert(cifre.begin(), '-');
    double risultato = 0;
    std::from_chars(cifre.data(), cifre.data() + cifre.size(), risultato);
    return risultato;
}

double sommaadecimali(std::initializer_list<double> addendi, int decimali) {
    const int d = std::clamp(decimali, 0, 9);
    Lungo somma = 0;
    for (double x : addendi) somma = piu(somma, contaascala(x, d, Regola::mezzodazero));
    return decimaleadouble(somma, d);
}

std::strong_ordering confrontaadecimali(double a, double b, int decimali) {
    const int d = std::clamp(decimali, 0, 9);
    return Importo{contaascala(a, d, Regola::mezzodazero)} <=> Importo{contaascala(b, d, Regola::mezzodazero)};
}

Decimale Decimale::dadouble(double valore) {
    if (!std::isfinite(valore)) return {nessuno, 0};
    // The common case without text: the fewest decimals k (up to 9) at
    // which a whole n of at most 15 digits, n / 10^k, reads back as the
    // double. Such an n / 10^k is the decimal of 15 significant digits
    // nearest the double (two of them never share a double).
    for (int k = 0; k < 10; ++k) {
        const double r = std::nearbyint(valore * potenzeesatte[k]);
        if (!(std::fabs(r) < 1e15)) break;
        if (r / potenzeesatte[k] == valore) return {qint64(r), k};
    }
    char testo[40];
    const auto fine = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::scientific, 14).ptr;
    const std::string_view s(testo, size_t(fine - testo));
    const auto e = s.find('e');
    int esponente = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), esponente);
    std::string mantissa(s.substr(0, e));
    // d.dddddddddddddd x 10^esponente, its trailing zeros dropped.
    int scala = 14 - esponente;
    while (scala > 0 && mantissa.back() == '0') {
        mantissa.pop_back();
        --scala;
    }
    const Decimale d{contatesto(mantissa), scala};
    if (scala < 0) return d.ascala(0, Regola::pari);
    return scala > 30 ? d.ascala(30, Regola::pari) : d;
}

Decimale Decimale::ascala(int decimali, Arrotondamento regola) const {
    if (decimali >= scala) return {decimali - scala > 38 ? (conto == 0 ? 0 : nessuno) : per(conto, potenza(decimali - scala)), decimali};
    return {dividiperpotenza(conto, scala - decimali, regola), decimali};
}

double Decimale::adouble() const { return decimaleadouble(conto, scala); }

Decimale operator*(Decimale a, Decimale b) { return {per(a.conto, b.conto), a.scala + b.scala}; }

Decimillesimi interoadecimali(double valore, int decimali, Arrotondamento regola) {
    return Decimale::dadouble(valore).ascala(decimali, regola).conto;
}

Importo prodottoesatto(double a, double b) {
    return {(Decimale::dadouble(a) * Decimale::dadouble(b)).ascala(4, Regola::pari).conto};
}

double valoreesatto(double quantita, double prezzo, std::initializer_list<qint16> percentuali, int decimali) {
    // Beyond 18 decimals the running value is rounded (to even): the last
    // rounding, at no more than 9, does not see it, and the count stays
    // within 128 bits through each percentage.
    constexpr int decimalimassimi = 18;
    const auto ridotto = [](Decimale v) { return v.scala > decimalimassimi ? v.ascala(decimalimassimi, Regola::pari) : v; };
    Decimale v = ridotto(Decimale::dadouble(quantita) * Decimale::dadouble(prezzo));
    for (qint16 s : percentuali) v = ridotto(v * Decimale{100 + Lungo(s), 2});
    const int d = std::clamp(decimali, 0, 9);
    return v.ascala(d, Regola::mezzodazero).adouble();
}

double quozienteesatto(double dividendo, int decimalidividendo, double divisore, int decimalidivisore) {
    const int da = std::clamp(decimalidividendo, 0, 9), db = std::clamp(decimalidivisore, 0, 9);
    const Lungo a = contaascala(dividendo, da, Regola::mezzodazero);
    const Lungo b = contaascala(divisore, db, Regola::mezzodazero);
    if (a == nessuno || b == nessuno) return std::numeric_limits<double>::quiet_NaN();
    if (b == 0) return 0;
    // a / 10^da over b / 10^db is (a x 10^db) / (b x 10^da): long division
    // to 20 significant digits, and a last digit 1 when something is left,
    // so that the text reads back as the double nearest the exact quotient.
    const bool negativo = (a < 0) != (b < 0);
    const Lungo numeratore = per(a < 0 ? -a : a, potenza(db));
    const Lungo denominatore = per(b < 0 ? -b : b, potenza(da));
    if (numeratore == nessuno || denominatore == nessuno) return std::numeric_limits<double>::quiet_NaN();
    Lungo resto = numeratore % denominatore;
    std::string cifre = cifredi(numeratore / denominatore);
    int esponente = 0;
    int significative = int(cifre.size());
    while (significative < 20 && resto != 0) {
        resto *= 10;
        const int c = int(resto / denominatore);
        resto %= denominatore;
        cifre += char('0' + c);
        --esponente;
        if (significative > 0 || c != 0) ++significative;
    }
    if (resto != 0) {
        cifre += '1';
        --esponente;
    }
    if (cifre.empty()) return 0;
    return doubledacifre(cifre, esponente, negativo);
}

Importo operator+(Importo a, Importo b) { return {piu(a.decimillesimi, b.decimillesimi)}; }

Importo operator-(Importo a, Importo b) { return {meno(a.decimillesimi, b.decimillesimi)}; }

Importo operator*(Importo a, Importo b) {
    return {dividi(per(a.decimillesimi, b.decimillesimi), lira, Regola::pari)};
}

Importo operator*(Importo a, qint16 n) { return {per(a.decimillesimi, n)}; }

Importo arrotondamezzosu(Importo importo, bool ineuro) {
    return {arrotonda(importo.decimillesimi, ineuro ? centesimo : lira, Regola::mezzosu)};
}

double troncaacentesimi(double importo) { return indouble(arrotonda(esatto(importo), centesimo, Regola::giu)); }

double arrotondaacentesimi(double importo) {
    return indouble(arrotonda(esatto(importo), centesimo, Regola::mezzodazero));
}

double troncaalire(double importo) { return indouble(arrotonda(esatto(importo), lira, Regola::giu)); }

double arrotondaalire(double importo) { return indouble(arrotonda(esatto(importo), lira, Regola::mezzodazero)); }

double arrotondaadecimali(double valore, int decimali) {
    if (!std::isfinite(valore)) return valore;
    const std::string s = tondo(valore, std::clamp(decimali, 0, 30), Regola::mezzodazero);
    double risultato = 0;
    std::from_chars(s.data(), s.data() + s.size(), risultato);
    return risultato;
}

double ivasuimponibile(double imponibile, double aliquota, bool ineuro) {
    // imponibile * aliquota / 100 is prodotto / 10^10: prodotto / 10^8 cents.
    const Lungo prodotto = per(esatto(imponibile), esatto(aliquota));
    if (ineuro) return indouble(per(dividi(prodotto, 100'000'000, Regola::mezzosu), centesimo));
    return indouble(per(dividi(piu(prodotto, 9'000'000'000), 10'000'000'000, Regola::giu), lira));
}

Scorporo scorporoiva(double lordo, double aliquota, bool ineuro) {
    const Lungo g = esatto(lordo);
    // 1 + aliquota / 100 is divisore / 10^6.
    const Lungo divisore = piu(1'000'000, esatto(aliquota));
    if (divisore != nessuno && divisore <= 0) return {indouble(g), 0};  // no rate takes the whole amount or more away
    const Lungo netto = ineuro ? per(dividi(per(g, 10'000), divisore, Regola::mezzosu), centesimo)
                               : per(dividi(per(g, 100), divisore, Regola::mezzosu), lira);
    return {indouble(netto), indouble(meno(g, netto))};
}

Importo nettodaivato(double lordo, double aliquota) {
    const Lungo g = esatto(lordo);
    // 1 + aliquota / 100 is divisore / 10^6.
    const Lungo divisore = piu(1'000'000, esatto(aliquota));
    if (divisore != nessuno && divisore <= 0) return {g};
    return {dividi(per(g, 1'000'000), divisore, Regola::pari)};
}

ScontoCassa scontocassa(double totale, int percentuale, bool ineuro) {
    const Lungo t = esatto(totale);
    if (ineuro) {
        const Lungo sconto = dividi(per(t, percentuale), 100, Regola::pari);
        return {indouble(sconto), indouble(arrotonda(meno(t, sconto), centesimo, Regola::giu))};
    }
    const Lungo sconto = per(dividi(per(t, percentuale), 100 * lira, Regola::mezzosu), lira);
    return {indouble(sconto), indouble(meno(t, sconto))};
}

std::vector<double> quoterate(double totale, int numerorate, bool ineuro) {
    const Lungo t = esatto(totale);
    if (numerorate < 1) return {indouble(t)};
    const Lungo quota = ineuro ? arrotonda(dividi(t, numerorate, Regola::pari), centesimo, Regola::versozero)
                               : per(dividi(t, numerorate * lira, Regola::versozero), lira);
    std::vector<double> quote(numerorate, indouble(quota));
    quote[0] = indouble(meno(t, per(quota, numerorate - 1)));
    return quote;
}

namespace {

// Lire to euro at `cambiolire` in units of 10^-decimali, halves away from
// zero: the same as deciding by the next digit of the cut quotient.
Lungo cambioineuro() {
    if (esatto(cambiolire) <= 0) {
        // A rate of 0 would divide by zero, and any rate but the legal one
        // would give wrong amounts.
        cambiolire = cambiolegale;
    }
    return esatto(cambiolire);
}

Lungo contoineuro(Lungo lire, int decimali) {
    return dividi(per(lire, potenza(decimali)), cambioineuro(), Regola::mezzodazero);
}
Lungo contoineuro(double lire, int decimali) { return contoineuro(esatto(lire), decimali); }

}  // namespace

double lireineuro(double& importo) {
    importo = decimaleadouble(contoineuro(importo, 2), 2);
    return importo;
}

double prezzolireineuro(double prezzo, int decimali) {
    const int d = std::clamp(decimali, 2, decimaliprezzomassimi);
    return decimaleadouble(contoineuro(prezzo, d), d);
}

std::vector<double> lireineuroinparti(const std::vector<double>& lire) {
    const size_t n = lire.size();
    std::vector<Lungo> parti(n), centesimi(n), resti(n);
    Lungo intero = 0, convertiti = 0;
    for (size_t i = 0; i < n; ++i) {
        parti[i] = esatto(lire[i]);
        centesimi[i] = contoineuro(parti[i], 2);
        intero = piu(intero, parti[i]);
        convertiti = piu(convertiti, centesimi[i]);
        // What the conversion left of the exact quotient, in hundredths of
        // a cent times the rate: lire x 100 / rate less the cents.
        resti[i] = meno(per(parti[i], 100), per(centesimi[i], cambioineuro()));
    }
    Lungo manca = meno(contoineuro(intero, 2), convertiti);
    std::vector<double> euro(n, std::nan(""));
    if (manca == nessuno) return euro;
    // The parts' conversions are each within half a cent of their quotient,
    // the whole's within half a cent of their sum: what they miss is fewer
    // cents than there are parts (none for one part), and as many parts as
    // that left more than nothing behind on the side the cents go.
    std::vector<size_t> ordine(n);
    for (size_t i = 0; i < n; ++i) ordine[i] = i;
    const Lungo verso = manca > 0 ? 1 : -1;
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](size_t a, size_t b) { return resti[a] * verso > resti[b] * verso; });
    for (size_t k = 0; manca != 0 && n > 0; ++k, manca -= verso) centesimi[ordine[k % n]] += verso;
    for (size_t i = 0; i < n; ++i) euro[i] = decimaleadouble(centesimi[i], 2);
    return euro;
}

QString importomostrato(double valore, bool ineuro) {
    return formattanumero(valore, ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,##0"));
}

bool annoineuro(const QString& anno) {
    if (anno == annolavoro) return euro == 1;
    return anno.toInt() >= 2002;
}

QString formattanumero(double valore, const QString& m) {
    // The reports format a number on every line: views, not copies, and the
    // result written in place in one string.
    const qsizetype punto = m.indexOf(u'.');
    const int decimali = punto < 0 ? 0 : int(m.size() - punto - 1);
    const QStringView parteintera = punto < 0 ? QStringView(m) : QStringView(m).left(punto);
    const bool gruppi = parteintera.contains(u',');
    const qsizetype minime = parteintera.count(u'0');

    // The digits as rounded: up to 15 of them are those of the double they
    // read back as, so they are printed as they are; a wider number goes
    // through the double as printed in full.
    std::string tondi;
    if (qint64 n; interovicino(valore, decimali, n)) {
        char testo[24];
        const auto fine = std::to_chars(testo, testo + sizeof testo, n < 0 ? -n : n).ptr;
        const std::string_view intero(testo, size_t(fine - testo));
        if (n < 0) tondi += '-';
        if (intero.size() <= size_t(decimali)) tondi.append(size_t(decimali) + 1 - intero.size(), '0');
        tondi += intero;
        if (decimali > 0) tondi.insert(tondi.size() - size_t(decimali), 1, '.');
    } else if (std::isfinite(valore) && decimali <= 30) {
        tondi = tondo(valore, decimali, Regola::mezzodazero);
        if (std::count_if(tondi.begin(), tondi.end(), [](char c) { return c >= '0' && c <= '9'; }) > 15)
            tondi.clear();
    }
    bool negativo;
    if (!tondi.empty()) {
        negativo = tondi.front() == '-';
        if (negativo) tondi.erase(0, 1);
    } else {
        const double arrotondato = arrotondaadecimali(valore, decimali);
        negativo = arrotondato < 0;
        tondi = QString::number(std::fabs(arrotondato), 'f', decimali).toStdString();
    }
    const std::string_view cifre = tondi;
    const std::size_t virgola = cifre.find('.');
    std::string_view intero = cifre.substr(0, virgola);
    const std::string_view frazione = virgola == cifre.npos ? std::string_view() : cifre.substr(virgola + 1);
    while (!intero.empty() && intero.front() == '0') intero.remove_prefix(1);
    const qsizetype zeri = std::max<qsizetype>(0, minime - qsizetype(intero.size()));
    const qsizetype n = zeri + qsizetype(intero.size());
    const qsizetype punti = gruppi && n > 0 ? (n - 1) / 3 : 0;
    QString s(qsizetype(negativo) + n + punti + (decimali > 0 ? 1 + qsizetype(frazione.size()) : 0), Qt::Uninitialized);
    QChar* c = s.data();
    if (negativo) *c++ = u'-';
    for (qsizetype i = 0; i < n; ++i) {
        if (gruppi && i > 0 && (n - i) % 3 == 0) *c++ = u'.';
        *c++ = QLatin1Char(i < zeri ? '0' : intero[size_t(i - zeri)]);
    }
    if (decimali > 0) {
        *c++ = u',';
        for (char f : frazione) *c++ = QLatin1Char(f);
    }
    return s;
}

QString numeroincampo(const QString& numero, int larghezza, bool adestra) {
    // The blank before a positive number only holds the sign's place: it
    // gives way first.
    const QString n = numero.size() > larghezza ? numero.trimmed() : numero;
    if (n.size() > larghezza) return QString(std::max(larghezza, 0), QLatin1Char('*'));
    return adestra ? n.rightJustified(larghezza) : n.leftJustified(larghezza);
}
