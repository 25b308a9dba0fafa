#include "archives/colonne.h"

namespace {

void spazi(QString& riga, qsizetype quanti) {
    if (quanti > 0) riga.resize(riga.size() + quanti, u' ');
}

// The digits about to be written right after what stands before them: a
// number that fills or passes its columns would touch the cell before it
// ("20" and "1999999,99" read "201999999,99"), so one blank keeps them
// apart and the rest of the line moves right.
void distacca(QString& riga, QStringView cifre) {
    if (!cifre.isEmpty() && cifre.front() != u' ' && !riga.isEmpty() && riga.back() != u' ') riga += u' ';
}

}  // namespace

void aggiungitesto(QString& riga, QStringView testo, qsizetype larghezza) {
    riga += testo.left(larghezza);
    spazi(riga, larghezza - testo.size());
}

void aggiungitestodestra(QString& riga, QStringView testo, qsizetype larghezza) {
    spazi(riga, larghezza - testo.size());
    riga += testo.left(larghezza);
}

void aggiunginumero(QString& riga, QStringView cifre, qsizetype larghezza) {
    spazi(riga, larghezza - cifre.size());
    distacca(riga, cifre);
    riga += cifre;
}

void aggiunginumerosinistra(QString& riga, QStringView cifre, qsizetype larghezza) {
    distacca(riga, cifre);
    riga += cifre;
    spazi(riga, larghezza - cifre.size());
}

double valnumero(QStringView testo) {
    qsizetype i = 0;
    while (i < testo.size() && (testo[i] == u' ' || testo[i] == u'\t')) ++i;
    const qsizetype inizio = i;
    if (i < testo.size() && (testo[i] == u'-' || testo[i] == u'+')) ++i;
    qsizetype cifre = 0;
    while (i < testo.size() && testo[i].isDigit() && testo[i].unicode() < 128) ++i, ++cifre;
    if (i < testo.size() && testo[i] == u'.') {
        ++i;
        while (i < testo.size() && testo[i].isDigit() && testo[i].unicode() < 128) ++i, ++cifre;
    }
    if (cifre == 0) return 0;
    // A whole number of up to 15 digits (the codes and document numbers of
    // nearly every line) is summed digit by digit: the same double, exactly.
    if (cifre <= 15 && i == inizio + cifre + (testo[inizio] == u'-' || testo[inizio] == u'+')) {
        qint64 n = 0;
        for (qsizetype k = i - cifre; k < i; ++k) n = n * 10 + (testo[k].unicode() - u'0');
        return testo[inizio] == u'-' ? -double(n) : double(n);
    }
    bool ok = false;
    const double v = testo.mid(inizio, i - inizio).toString().toDouble(&ok);
    return ok ? v : 0;
}
