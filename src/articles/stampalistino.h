#pragma once
// The price-list print: one line per selected article with code, description
// and price, in code or description order, under a five-line heading that
// every page repeats. The stored-price print and the calculated one differ
// only in the second heading line and in the price each line shows.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct ParametriListino {
    int listino = 1;  // 1 to 50
    QString categoria, libero1, libero2;
    bool alternativa = false;     // the alternative description
    bool perdescrizione = false;  // description order, else code order
    QString intestazione;         // the second heading line, whole
    // The printed price from the stored one; none: the stored one.
    std::function<double(double)> prezzo;
};

// Archive "ma" in the error report, and the place of a failed read.
inline constexpr qint16 posizioneletturalistino = 1531;

// The rule above and below the heading and at the foot of every page.
QString rigalistino();
// The heading line of the stored-price print: "Data: ", the date, the list
// number and the three selection texts as typed.
QString intestazionelistino(const QString& data, int listino, const QString& categoria, const QString& libero1,
                            const QString& libero2);
// The blanks before a calculated print's heading text of `lunghezza`
// characters: 15 - lunghezza / 2, halves to the even number, none below 0.
int spaziintestazione(int lunghezza);
QString intestazionecalcolato(const QString& data, const QString& testo);
// One article line: code in 14 columns, description in 31 (longer ones cut),
// the price right-aligned in 14 by `decimali`; a wider price is printed
// whole and the line grows.
QString rigaarticololistino(const QString& codice, const QString& descrizione, double prezzo, int decimali);

// The pages, from the articles of "ma" (opened and closed here). The walk
// ends at the end of the archive or at the first failed read, reported once;
// the pages read so far are kept.
std::vector<QStringList> pagine_listino(const ParametriListino& p);
// Those pages on the print surface, into the preview when `anteprima`; the
// call returns once the preview is closed.
void stampalistino(const ParametriListino& p, bool anteprima);
