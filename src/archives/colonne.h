#pragma once
// The pieces every printed line is made of: a text cut to its column, a
// number never cut (a wider one is written whole and the line grows, the
// cells after it moving right), and the leading number of a text as the
// reports read their fields and codes.
#include <QString>
#include <QStringView>

// A text cell: `testo` in `larghezza` columns, left- or right-aligned; a
// longer text keeps its first characters.
void aggiungitesto(QString& riga, QStringView testo, qsizetype larghezza);
void aggiungitestodestra(QString& riga, QStringView testo, qsizetype larghezza);
// A number cell: the formatted `cifre` right- or left-aligned in `larghezza`
// columns; a wider number is written whole. A number never touches the cell
// before it: when its digits would follow a non-blank (a right-aligned number
// that fills or passes its columns, a left-aligned one after a full cell) one
// blank goes between and the rest of the line moves right. A cell placed
// right after a number begins with a blank of the layout's.
void aggiunginumero(QString& riga, QStringView cifre, qsizetype larghezza);
void aggiunginumerosinistra(QString& riga, QStringView cifre, qsizetype larghezza);

// The number a text begins with, blanks before it passed over: an optional
// sign, digits, a point and decimals; what follows is ignored. " 20" is 20,
// "00012" 12, "4.5" 4.5, "12a" 12, "" and "abc" 0.
double valnumero(QStringView testo);
