#include "archives/denaro.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "archives/variabili.h"

namespace {

using Lungo = __int128;  // products of two amounts do not fit 64 bits

constexpr Lungo centesimo = 100;   // ten-thousandths in a cent
constexpr Lungo lira = 10000;      // ten-thousandths in a whole unit
constexpr Lungo limite = 999'999'999'999'999;  // 15 digits: every such amount survives a double
constexpr double cambiolegale = 1936.27;

enum class Regola { giu, versozero, mezzosu, mezzodazero, pari };

// a / b (b > 0) made whole by the rule: giu toward minus infinity, versozero
// toward zero, and the three ways of settling a half.
Lungo dividi(Lungo a, Lungo b, Regola regola) {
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

Importo limitato(Lungo n) { return {qint64(n > limite ? limite : n < -limite ? -limite : n)}; }

double indouble(Lungo decimillesimi) { return limitato(decimillesimi).adouble(); }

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

// valore * 10^decimali to the nearest whole, when that needs no decimal
// text: below 2^31 the product lies within 0.005 of the same product on the
// decimal the double stands for, so away from a half both have the same
// nearest whole, and no rule for halves comes in. False near a half (or
// for a larger number or more decimals): the text decides.
bool interovicino(double valore, int decimali, qint64& n) {
    static constexpr double potenze[] = {1, 10, 100, 1000, 10000};
    if (decimali < 0 || decimali > 4 || !(std::fabs(valore) < 2147483648.0)) return false;
    const double r = valore * potenze[decimali];
    const double giu = std::floor(r);
    const double resto = r - giu;
    if (std::fabs(resto - 0.5) < 0.01) return false;
    n = qint64(giu) + (resto > 0.5 ? 1 : 0);
    return true;
}

}  // namespace

Importo Importo::dadouble(double valore) {
    if (qint64 n; interovicino(valore, 4, n)) return {n};
    if (std::isnan(valore)) return {};
    if (std::isinf(valore)) return limitato(valore > 0 ? limite : -limite);
    const std::string s = tondo(valore, 4, Regola::pari);
    Lungo n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') continue;
        n = n * 10 + (c - '0');
        if (n > limite) break;
    }
    return limitato(s.front() == '-' ? -n : n);
}

double Importo::adouble() const { return double(decimillesimi) / 10000.0; }

Importo operator*(Importo a, Importo b) {
    return limitato(dividi(Lungo(a.decimillesimi) * b.decimillesimi, lira, Regola::pari));
}

Importo operator*(Importo a, qint16 n) { return limitato(Lungo(a.decimillesimi) * n); }

Importo arrotondamezzosu(Importo importo, bool ineuro) {
    const Lungo unita = ineuro ? centesimo : lira;
    return limitato(dividi(importo.decimillesimi, unita, Regola::mezzosu) * unita);
}

double troncaacentesimi(double importo) {
    return indouble(dividi(esatto(importo), centesimo, Regola::giu) * centesimo);
}

double arrotondaacentesimi(double importo) {
    return indouble(dividi(esatto(importo), centesimo, Regola::mezzodazero) * centesimo);
}

double troncaalire(double importo) { return indouble(dividi(esatto(importo), lira, Regola::giu) * lira); }

double arrotondaalire(double importo) {
    return indouble(dividi(esatto(importo), lira, Regola::mezzodazero) * lira);
}

double arrotondaadecimali(double valore, int decimali) {
    if (!std::isfinite(valore)) return valore;
    const std::string s = tondo(valore, std::clamp(decimali, 0, 30), Regola::mezzodazero);
    double risultato = 0;
    std::from_chars(s.data(), s.data() + s.size(), risultato);
    return risultato;
}

double ivasuimponibile(double imponibile, double aliquota, bool ineuro) {
    // imponibile * aliquota / 100 is prodotto / 10^10: prodotto / 10^8 cents.
    const Lungo prodotto = esatto(imponibile) * esatto(aliquota);
    if (ineuro) return indouble(dividi(prodotto, 100'000'000, Regola::mezzosu) * centesimo);
    return indouble(dividi(prodotto + 9'000'000'000, 10'000'000'000, Regola::giu) * lira);
}

Scorporo scorporoiva(double lordo, double aliquota, bool ineuro) {
    const Lungo g = esatto(lordo);
    // 1 + aliquota / 100 is divisore / 10^6.
    const Lungo divisore = 1'000'000 + esatto(aliquota);
    if (divisore <= 0) return {indouble(g), 0};  // no rate takes the whole amount or more away
    const Lungo netto = ineuro ? dividi(g * 10'000, divisore, Regola::mezzosu) * centesimo
                               : dividi(g * 100, divisore, Regola::mezzosu) * lira;
    return {indouble(netto), indouble(g - netto)};
}

ScontoCassa scontocassa(double totale, int percentuale, bool ineuro) {
    const Lungo t = esatto(totale);
    if (ineuro) {
        const Lungo sconto = dividi(t * percentuale, 100, Regola::pari);
        return {indouble(sconto), indouble(dividi(t - sconto, centesimo, Regola::giu) * centesimo)};
    }
    const Lungo sconto = dividi(t * percentuale, 100 * lira, Regola::mezzosu) * lira;
    return {indouble(sconto), indouble(t - sconto)};
}

std::vector<double> quoterate(double totale, int numerorate, bool ineuro) {
    const Lungo t = esatto(totale);
    if (numerorate < 1) return {indouble(t)};
    const Lungo quota = ineuro ? dividi(dividi(t, numerorate, Regola::pari), centesimo, Regola::versozero) * centesimo
                               : dividi(t, numerorate * lira, Regola::versozero) * lira;
    std::vector<double> quote(numerorate, indouble(quota));
    quote[0] = indouble(t - quota * (numerorate - 1));
    return quote;
}

double lireineuro(double& importo) {
    Lungo cambio = esatto(cambiolire);
    if (cambio <= 0) {
        // A rate of 0 would divide by zero, and any rate but the legal one
        // would give wrong amounts.
        cambiolire = cambiolegale;
        cambio = esatto(cambiolire);
    }
    const Lungo lire = esatto(importo);
    const Lungo millesimi = (lire < 0 ? -lire : lire) * 1000 / cambio;
    Lungo centesimi = millesimi / 10;
    if (millesimi % 10 >= 5) ++centesimi;
    importo = indouble((lire < 0 ? -centesimi : centesimi) * centesimo);
    return importo;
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
