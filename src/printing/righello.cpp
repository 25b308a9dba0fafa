/*
 * Builds 150-column digit rulers and a numbered sheet from them, each line number replacing the
 * ruler's first columns.
 */
#include "printing/righello.h"

QString righellodecine() {
    QString s(150, ' ');
    for (int c = 10; c <= 150; c += 10) s[c - 1] = QChar('0' + (c / 10) % 10);
    return s;
}

QString righellounita() {
    QString s;
    for (int c = 1; c <= 150; ++c) s += QChar('0' + c % 10);
    return s;
}

QStringList righetracciato(int righe, int colonne) {
    const auto numero = [](int n) { return QString("%1").arg(n, 2, 10, QChar('0')); };
    const QString unita = righellounita();
    QString zeri;
    for (int c = 3; c <= 140; ++c) zeri += c % 10 == 0 ? '0' : ' ';
    // QString::left returns the whole string for a negative count, so a negative width must yield
    // empty lines here.
    const auto taglia = [colonne](const QString& s) { return colonne >= 0 ? s.left(colonne) : QString(); };

    QStringList righe_{taglia("01" + righellodecine().mid(2))};
    // Lines are added in pairs, so righe 2 and 3 both give 5 lines.
    for (int n = 1; righe + 2 > n;) {
        ++n;
        righe_ << taglia(numero(n) + ' ' + unita.mid(3));
        ++n;
        righe_ << taglia(numero(n) + zeri);
    }
    return righe_;
}
