/*
 * Prints the warehouse with the columns ticked by the user, each described by one row of a fixed
 * table. The ticks and the currency choice become a vector of cells, and the heading, the article
 * lines and the totals all walk that vector, which keeps their columns in the same order. A print
 * builds the cells once, then adds each selected article to the totals and writes its line. Ticks
 * and totals are both indexed by the box number of a column, not by its position in the table.
 */
#include "warehouse/parametrica.h"

#include <algorithm>
#include <cmath>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "articles/listini.h"
#include "articles/statistiche.h"
#include "platform/isam/isam.h"
#include "warehouse/cornice.h"

namespace {

using T = TipoColonna;
using A = recarticolo;

// The order of the rows is the order on paper. The first number is the tick box and has gaps (6
// and 12 are absent), so a position must not stand in for it. A text column needs its text member,
// a quantity or value column its number member: both are dereferenced without a test. Average
// prices and price lists have neither, as their figures are obtained in rigaarticolo.
const std::array<ColonnaMagazzino, 28> colonne{{
    {1, "Codice", "Codice", 14, T::testo, false, &A::codice},
    {2, "Codice barre", "Codice barre", 14, T::testo, false, &A::codicebarre},
    {3, "Codice forn.", "Codice forn.", 14, T::testo, false, &A::codicefornitore},
    {4, "Descrizione", "Descrizione", 31, T::testo, false, &A::descrizione},
    {5, "Descr. altern.", "Descrizione alternativa 1", 31, T::testo, false, &A::descrizionealternativa},
    {7, "Categoria", "Categoria", 11, T::testo, false, &A::categoria},
    {8, "Campo libero 1", "Libero 1", 11, T::testo, false, &A::campolibero1},
    {9, "Campo libero 2", "Libero 2", 11, T::testo, false, &A::campolibero2},
    {10, "Unità misura", "UM", 3, T::testo, false, &A::unitamisura},
    {11, "Codice iva", "CI", 3, T::testo, false, &A::codiceiva},
    {13, "Esist.iniziale", "Esist.iniz.", 14, T::quantita, true, nullptr, &A::esistenzainiziale},
    {14, "Carico", "Carico", 14, T::quantita, true, nullptr, &A::carico},
    {15, "Valore carico", "Val. carico", 14, T::valore, true, nullptr, &A::valorecarico},
    {16, "Reso clienti", "Reso clienti", 14, T::quantita, true, nullptr, &A::resoclienti},
    {17, "Val. reso clienti", "Val.reso cli.", 14, T::valore, true, nullptr, &A::valoreresoclienti},
    {18, "Scarico", "Scarico", 14, T::quantita, true, nullptr, &A::scarico},
    {19, "Valore scarico", "Val. scarico", 14, T::valore, true, nullptr, &A::valorescarico},
    {20, "Reso fornitore", "Reso forn.", 14, T::quantita, true, nullptr, &A::resofornitori},
    {21, "Val. reso forn.", "Val.reso for.", 14, T::valore, true, nullptr, &A::valoreresofornitori},
    {22, "Esistenza", "Esistenza", 14, T::quantita, true, nullptr, &A::esistenza},
    {23, "Impegnato", "Impegnato", 14, T::quantita, true, nullptr, &A::impegnato},
    {24, "Ordinato", "Ordinato", 14, T::quantita, true, nullptr, &A::ordinato},
    {25, "Disponibilità", "Disponibilità", 14, T::quantita, true, nullptr, &A::disponibilita},
    {26, "Prezzo medio acq.", "Prez.m.a.", 11, T::prezzomedio, false},
    {27, "Prezzo medio vend.", "Prez.m.v.", 11, T::prezzomedio, false},
    {28, "Scorta", "Scorta", 14, T::quantita, true, nullptr, &A::scortaminima},
    {29, "Listino", "    Listino", 14, T::listino, false},
    {30, "Listino", "    Listino", 14, T::listino, false},
}};

// A ticked column as one run prints it: its number pattern and, for a price
// list, the element of `listino` (none: out of range, blanks).
struct Cella {
    // Points into the constant table, which outlives every run.
    const ColonnaMagazzino* colonna;
    QString formato;
    std::optional<int> listino;
    QString intestazione;
};

// The currency comes from the choice of the print, s.ineuro, not from the shared euro flag. Values
// and average prices have decimals in euro only, while quantities keep two in both currencies.
QString formato(const ColonnaMagazzino& c, const SceltaParametrica& s) {
    switch (c.tipo) {
    case T::testo: return {};
    case T::quantita: return QStringLiteral("###,###,##0.00");
    case T::valore: return s.ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,##0");
    case T::prezzomedio: return s.ineuro ? QStringLiteral("####,##0.00") : QStringLiteral("###,###,##0");
    // The chosen number of price decimals counts in euro only; in lire 2 is passed whatever
    // decimaliprezzo holds.
    case T::listino: return formatolistino(s.ineuro ? s.decimaliprezzo : 2);
    }
    return {};
}

std::vector<Cella> celle(const SceltaParametrica& s) {
    std::vector<Cella> v;
    for (const auto& c : colonne) {
        // Unticked columns are dropped here, so the code that walks the cells has no ticks to
        // test.
        if (!s.spunte[size_t(c.casella)]) continue;
        Cella x{&c, formato(c, s), std::nullopt, {}};
        // Decoded before it is padded, so the accented letter of "Disponibilità" counts as one
        // column and not as two bytes.
        const QString titolo = QString::fromUtf8(c.intestazione);
        if (c.tipo == T::testo) {
            // Padding does not shorten, here or for the numbers below, so a title in the table
            // must fit its width: "Val.reso cli." takes 13 of its 14 columns.
            x.intestazione = titolo.leftJustified(c.larghezza);
        } else if (c.tipo == T::listino) {
            // The two price lists share type and title; only the box number tells which combo box
            // belongs to which.
            const QString& combo = c.casella == 29 ? s.listino1 : s.listino2;
            x.listino = listinoscelto(combo);
            // Not padded: the list as the combo box shows it.
            x.intestazione = (titolo + combo).left(c.larghezza);
        } else {
            x.intestazione = titolo.rightJustified(c.larghezza);
        }
        v.push_back(std::move(x));
    }
    return v;
}

void numero(QString& riga, double valore, const Cella& c) {
    aggiunginumero(riga, formattanumero(valore, c.formato), c.colonna->larghezza);
}

QString rigaarticolo(const recarticolo& a, const std::vector<Cella>& v) {
    QString riga;
    for (const Cella& c : v) {
        const ColonnaMagazzino& k = *c.colonna;
        switch (k.tipo) {
        case T::testo: aggiungitesto(riga, a.*k.campotesto, k.larghezza); break;
        case T::quantita:
        // Quantities and values are printed alike; they differ only in the pattern already stored
        // in the cell.
        case T::valore: numero(riga, a.*k.camponumero, c); break;
        case T::prezzomedio:
            numero(riga,
                   k.casella == 26 ? prezzomedio(a.valorecarico, a.carico) : prezzomedio(a.valorescarico, a.scarico),
                   c);
            break;
        case T::listino:
            if (c.listino)
                numero(riga, a.listino[size_t(*c.listino)], c);
            else
                riga += QString(k.larghezza, u' ');
            break;
        }
    }
    return riga;
}

QString rigatotali(const TotaliParametrica& t, const std::vector<Cella>& v) {
    QString riga;
    for (const Cella& c : v) {
        if (c.colonna->totale)
            numero(riga, t[size_t(c.colonna->casella)], c);
        else
            riga += QString(c.colonna->larghezza, u' ');
    }
    return riga;
}

QString rigaintestazione(const std::vector<Cella>& v) {
    QString riga;
    for (const Cella& c : v) riga += c.intestazione;
    return riga;
}

}  // namespace

const std::array<ColonnaMagazzino, 28>& colonneparametrica() { return colonne; }

// Adds the nominal widths, so code, description and loads give 59; a line that grows because of a
// wide number is not foreseen here.
int larghezzastampa(const Spunte& spunte) {
    int l = 0;
    for (const auto& c : colonne)
        if (spunte[size_t(c.casella)]) l += c.larghezza;
    return l;
}

std::optional<int> listinoscelto(const QString& testo) {
    // Halves to the even number, as a whole-number index takes a fraction;
    // the list's number is read as it always was, up to a comma.
    const double n = std::nearbyint(leggipercentuale(testo.section(QLatin1Char(','), 0, 0)));
    // Both 0 and 50 are accepted, and -0.4 has already become 0. The result indexes the article's
    // price lists without another test, so this range must stay within that array.
    if (n < 0 || n > 50) return std::nullopt;
    return int(n);
}

QString intestazioneparametrica(const SceltaParametrica& s) { return rigaintestazione(celle(s)); }

QString rigaparametrica(const recarticolo& a, const SceltaParametrica& s) { return rigaarticolo(a, celle(s)); }

QString totaleparametrica(const TotaliParametrica& totali, const SceltaParametrica& s) {
    return rigatotali(totali, celle(s));
}

// Sums every column that has a total, ticked or not, so the ticks matter only when the totals are
// written.
void sommaparametrica(TotaliParametrica& totali, const recarticolo& a, const SceltaParametrica& s) {
    for (const auto& c : colonne) {
        if (!c.totale) continue;
        double& totale = totali[size_t(c.casella)];
        // Each addition is made at the decimals of the column's kind, because plain additions of
        // amounts such as 0.10 would drift over many articles.
        totale = sommaadecimali({totale, a.*c.camponumero},
                                c.tipo == T::valore ? decimaliimporti(s.ineuro) : decimaliquantita);
    }
}

std::vector<QStringList> pagine_parametrica(const SceltaParametrica& s) {
    const std::vector<Cella> v = celle(s);
    // A narrow choice still gets a frame of 70: the 59 columns of code, description and loads are
    // raised to it.
    const CorniceMagazzino cornice = cornicemagazzino(std::max(larghezzastampa(s.spunte), 70), 8,
                                                      QStringLiteral("STAMPA MAGAZZINO "), rigaintestazione(v));
    stampa::Pagine pagine = paginemagazzino(cornice);
    TotaliParametrica totali{};
    aprima();
    if (statoisam == 0) {
        statoisam = VmxBOF(hma, 0);
        QString trovata, primaria;
        recarticolo a;
        while (statoisam == 0) {
            // Names no members to read: which ones a line needs depends on the ticks, and the
            // totals use the others besides.
            statoisam = VmxGet(hma, 0, 2, QString(), trovata, primaria, a);
            // Leaves before the selection, so a record whose read failed is neither printed nor
            // added.
            if (statoisam != 0) break;
            if (!selezionaarticolo(a, s.categoria, s.libero1, s.libero2) || categoriafuoristampa(a.categoria)) continue;
            sommaparametrica(totali, a, s);
            // The last line is checked too: the rule and the totals then
            // take the place of a line and the page's rule, so the page
            // they close is never taller than a full one.
            pagine.riga(rigaarticolo(a, v));
        }
        // The end of the archive is no failure; any other status ends the
        // walk with what was read so far, reported once.
        if (statoisam != 1) erroriarchivi(5, numeroarchivio::magazzino, posizioneletturaparametrica);
        chiudima();
    }
    // Uses the same cells as the lines, and runs even when the archive did not open, with totals
    // of zero.
    return pagine.chiudi({cornice.regola, rigatotali(totali, v)});
}
