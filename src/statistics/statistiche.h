#pragma once
// The six statistics of the warehouse movements: their table (what each one
// differs in), the period rule, the heading, the three kinds of line, the scan
// of "mm" by date of the four listings and the passes of the article totals
// (counting in memory, listing; the storing into the work fields of "ma").
// No widget here: the windows gather their fields and call these.
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

#include "warehouse/cornice.h"

struct recmovimento;

// What a window's body prints.
enum class CorpoStatistica {
    perarticolo,  // one line per movement of one article, with its party
    perconto,     // one line per movement of one party, with its article
    totali,       // the net sales per article, of one customer or of all
};

// One row of the table of the six windows.
struct Statistica {
    const char* nome;        // the window's name
    const char* titolo;      // its caption
    const char* piu;         // the kind taken with its own sign
    const char* meno;        // the returns kind, negated
    CorpoStatistica corpo;
    bool soggetto;           // a subject field `text1`
    const char* etichetta;   // its label
    const char* ricerca;     // F5's pick list ("" with the article lists)
    const char* tipoconto;   // the account type the party field accepts
    int regola;              // the rule's length
    int spazi;               // blanks after the date in the title line
    const char* parola;      // the title word
    const char* colonne;     // the column heading
};

const std::vector<Statistica>& statistiche();
// The row of window `nome` (which must be in the table).
const Statistica& statistica(const QString& nome);

// The period rule of "Dalla data:" and "Alla data:": an empty start ("",
// `mascheradata`, "__/__/____") becomes today, an empty end the start; each
// is checked by `controlladataanno` (its box when refused). 0 both passed,
// 2 the start refused, 3 the end refused; the texts as the check leaves them.
int controllaperiodo(QString& dalla, QString& alla);

// One run's choice.
struct SceltaStatistica {
    QString inizio, fine;  // yyyymmdd, both included
    QString soggetto;      // the article code or the party's account code; "" every customer
    QString titolo;        // the subject in the title line: "code description" or the name
    QString dalla, alla;   // the period fields' texts (the totals' heading)
};

// The heading block of a run, the clock's date taken now.
CorniceMagazzino cornicestatistica(const Statistica& s, const SceltaStatistica& scelta);

// The lines. Texts are cut to their columns, numbers never: a wider number
// is printed whole and the line grows.
// Sales or purchases of one article (94): date, party's name in 31, city in
// 25, quantity and value in 13 each.
QString rigaperarticolo(const recmovimento& m, const QString& nome, const QString& citta);
// Movements of one party (83): date, article code in 14, description in 30,
// quantity and value in 14 each.
QString rigaperconto(const recmovimento& m, const QString& codice, const QString& descrizione);
// Article totals (72): code in 14, description in 30, quantity and value in
// 14 each.
QString rigatotali(const QString& codice, const QString& descrizione, double quantita, double valore);

// The pages of a listing window, from "mm" (open in `hmm`) and, for the
// party listings, "ma" (open in `hma`): the seek on the start date, its
// movement with no page check, then the next ones up to the end date (past it
// when `finoallafine`, as a check of that stop). A failed read ends the scan
// with one report and the document closes on what was read.
std::vector<QStringList> pagine_elenco(const Statistica& s, const SceltaStatistica& scelta,
                                       bool finoallafine = false);

// Net sales of one article in one run.
struct Cifre {
    double quantita = 0;
    double valore = 0;
};
using CifreStatistica = QHash<QString, Cifre>;

// A figure this small is a sum of amounts that cancel out: it counts as 0.
bool cifranulla(double x);

// The counting pass over "mm" (open in `hmm`) in date order: within the
// period (of customer `cliente` when not empty) "sc" adds, "rc" takes off,
// each article's sums from 0 in the order of the movements. False after a
// failed read (reported), with what was counted up to it. After `passidata`
// movements walked along the date key, the rest is read in the archive's
// stored order and put in date order in memory: the same sums to the last
// bit. A walk looks up each movement apart, several times the cost of a
// stored-order read, so by default (-1) a period holding more than a fifth
// of the archive is read in stored order from its first movement on, a
// shorter one walked.
bool contacifre(const QString& inizio, const QString& fine, const QString& cliente, CifreStatistica& cifre,
                int passidata = -1);
// The listing pass: the articles of "ma" (open in `hma`) in code order whose
// category is not "**********" and whose figures are not both zero.
std::vector<QStringList> pagine_totali(const Statistica& s, const SceltaStatistica& scelta,
                                       const CifreStatistica& cifre);
// A whole run after the window's checks: the hourglass, the archives opened,
// the passes (the totals: the count and the listing, "ma" read only), the
// document on the print surface (the preview when
// `anteprima`, the call returning once it is closed), the archives closed.
void stampastatistica(const Statistica& s, const SceltaStatistica& scelta, bool anteprima);

// Where the runs' failures are reported.
inline constexpr qint16 posizioneletturastatistiche = 3101;   // a read of "mm" (op. 5, archive 15)
inline constexpr qint16 posizioneelencostatistiche = 3102;    // a read of "ma" listing (op. 5, archive 14)
inline constexpr qint16 posizionebloccostatistiche = 3103;    // a lock not granted (op. 4, archive 14)
