#include "articles/listini.h"

#include "archives/denaro.h"

namespace {

bool corrisponde(const QString& casella, const QString& campo) {
    return casella.isEmpty() || casella.compare(campo, Qt::CaseInsensitive) == 0;
}

// Int(a / b) for b > 0: the greatest whole number not above the quotient.
qint64 interodiviso(qint64 a, qint64 b) {
    qint64 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

int cifraunita(qint64 n) { return int((n < 0 ? -n : n) % 10); }

// One digit decides: 0 to 2 down to the step, 3 to 7 to the half step, 8 and 9 up.
qint64 aunacifra(qint64 n) {
    const qint64 base = interodiviso(n, 10) * 10;
    const int u = cifraunita(n);
    if (u <= 2) return base;
    if (u <= 7) return base + 5;
    return base + 10;
}

// The remainder against a quarter and three quarters of the step: exactly a
// quarter goes down, exactly three quarters to the half.
qint64 aquarti(qint64 n, qint64 passo) {
    const qint64 base = interodiviso(n, passo) * passo;
    const qint64 resto = n - base;
    if (resto * 4 <= passo) return base;
    if (resto * 4 <= passo * 3) return base + passo / 2;
    return base + passo;
}

}  // namespace

bool selezionaarticolo(const recarticolo& a, const QString& categoria, const QString& libero1,
                       const QString& libero2) {
    return corrisponde(categoria, a.categoria) && corrisponde(libero1, a.campolibero1) &&
           corrisponde(libero2, a.campolibero2);
}

double leggipercentuale(const QString& testo) {
    QString numero;
    bool cifre = false, virgola = false;
    for (const QChar c : testo) {
        if (c == ' ') continue;
        if ((c == '+' || c == '-') && numero.isEmpty()) {
            numero += c;
        } else if (c.isDigit() && c.unicode() < 128) {
            numero += c;
            cifre = true;
        } else if (c == '.' && !virgola) {
            numero += c;
            virgola = true;
        } else {
            break;
        }
    }
    if (!cifre) return 0;
    return numero.toDouble();
}

double calcolaprezzolistino(double prezzo, const QString& s1, const QString& s2, const QString& s3,
                            bool convertiineuro, int regola) {
    double p = prezzo;
    for (const QString* s : {&s1, &s2, &s3}) p = p + leggipercentuale(*s) * p / 100;
    if (convertiineuro) {
        if (regola == arrotondanessuno) p = p / 1936.27;
        else lireineuro(p);
    }
    return arrotondaprezzo(p, regola);
}

double arrotondaprezzo(double prezzo, int regola) {
    const qint64 n = Importo::dadouble(prezzo).decimillesimi;
    switch (regola) {
    case arrotondacentesimi:
        return double(interodiviso(n + 50, 100)) / 100;
    case arrotonda5centesimi:
        return double(aunacifra(interodiviso(n, 100))) / 100;
    case arrotonda10centesimi:
        return double(interodiviso(n + 500, 1000)) / 10;
    case arrotonda50centesimi:
        return double(aquarti(n, 10000)) / 10000;
    case arrotondaunita:
        return double(interodiviso(n + 5000, 10000));
    case arrotonda5unita:
        return double(aunacifra(interodiviso(n, 10000)));
    case arrotonda10unita:
        return double(interodiviso(n + 50000, 100000) * 10);
    case arrotonda50unita:
        return double(aquarti(interodiviso(n, 10000), 100));
    case arrotonda100unita:
        return double(interodiviso(n + 500000, 1000000) * 100);
    case arrotonda500unita:
        return double(aquarti(interodiviso(n, 10000), 1000));
    default:
        return prezzo;
    }
}
