// The periodic and the annual settlement as lines of text: heading, the
// blocks of the three registers (or the ventilation in place of the
// receipts), the result. Everything is read here and nothing stored; the
// windows print the lines and store the result.

#include <cmath>

#include "archives/aliquote.h"
#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/variabili.h"
#include "printing/pagine.h"
#include "vat_settlement/liquidazione.h"

namespace liquidazione {

namespace {

const QString corta(50, QChar(0x00AF));
const QString lunga(95, QChar(0x00AF));
const QString testaaliquote = QStringLiteral("Aliquota             Imponibile       Imposta");

QString spazi(qsizetype n) { return QString(n, QLatin1Char(' ')); }

// The settlement counts no lines: only `aggiungi`, never a check, so its one
// page holds the whole report and the print surface goes on over a full
// page by itself. The count only sizes the page's first reservation.
constexpr int righesenzasalto = 256;

// ---- amounts -------------------------------------------------------------

// A register block's amount: lire with no compulsory digit (what rounds to 0
// is blank), euro with an exact 0 blank; the exact sum is formatted.
QString importoblocco(Importo v, bool ineuro) {
    if (!ineuro) return formattanumero(v.adouble(), QStringLiteral("##,###,###,###"));
    if (v == Importo{}) return {};
    return formattanumero(v.adouble(), QStringLiteral("###,###,##0.00"));
}

// The ventilation's amounts: in euro a 0 prints as "0,00".
QString importoventilato(double v, bool ineuro) {
    return formattanumero(v, ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###"));
}

// The result's amounts: a 0 prints as "0" or "0,00".
QString importorisultato(double v, bool ineuro) {
    return formattanumero(v, ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,##0"));
}

// ---- lines ---------------------------------------------------------------

QString rigarisultato(const QString& etichetta, double importo, bool ineuro) {
    QString r = etichetta;
    aggiunginumero(r, importorisultato(importo, ineuro), 15);
    return r;
}

// ---- blocks --------------------------------------------------------------

struct Totali {
    Importo imponibile, imposta;
    void aggiungi(const Voce& v) {
        imponibile = imponibile + v.imponibile;
        imposta = imposta + v.imposta;
    }
};

// "IVA NORMALE" or "IVA INDETRAIBILE": the rows of the slots `scelta` keeps,
// the total between rules; the annual print leaves two blanks after it.
// Gives the block's VAT.
Importo bloccoaliquote(stampa::Pagine& p, const Voci& voci, const QString& titolo, bool (*scelta)(const Voce&),
                       bool ineuro, bool annuale) {
    p.aggiungi(titolo);
    p.aggiungi(testaaliquote);
    Totali t;
    for (const Voce& v : voci) {
        if (!scelta(v)) continue;
        p.aggiungi(
            rigaaliquota(v.slot.aliquota, {importoblocco(v.imponibile, ineuro), importoblocco(v.imposta, ineuro)}));
        t.aggiungi(v);
    }
    p.aggiungi(corta);
    p.aggiungi(rigatotale(17, {importoblocco(t.imponibile, ineuro), importoblocco(t.imposta, ineuro)}));
    p.aggiungi(corta);
    if (annuale) p.aggiungi(QStringLiteral("  "));
    return t.imposta;
}

void bloccoesente(stampa::Pagine& p, const Voci& voci, bool ineuro) {
    p.aggiungi(QStringLiteral("ESENTE - NON SOGGETTO"));
    p.aggiungi(QStringLiteral("Articolo           Imponibile  "));
    Totali t;
    for (const Voce& v : voci) {
        if (!esente(v)) continue;
        p.aggiungi(rigadescrizione(v.slot.descrizione, 15, {importoblocco(v.imponibile, ineuro)}));
        t.aggiungi(v);
    }
    p.aggiungi(corta);
    p.aggiungi(rigatotale(15, {importoblocco(t.imponibile, ineuro)}));
    p.aggiungi(corta);
    p.aggiungi(QStringLiteral(" "));
    p.aggiungi(QStringLiteral(" "));
}

// Gives the deductible purchase VAT (the "IVA NORMALE" block's).
Importo bloccoacquisti(stampa::Pagine& p, const Voci& voci, bool ineuro, bool annuale) {
    p.aggiungi(QStringLiteral("                   IVA ACQUISTI"));
    p.aggiungi(corta);
    const Importo iva = bloccoaliquote(p, voci, QStringLiteral("IVA NORMALE"), detraibile, ineuro, annuale);
    bloccoaliquote(p, voci, QStringLiteral("IVA INDETRAIBILE"), indetraibile, ineuro, annuale);
    bloccoesente(p, voci, ineuro);
    return iva;
}

// No non-deductible block: the VAT of a sale is owed whatever the code's
// marker, so every rate prints under "IVA NORMALE".
Importo bloccovendite(stampa::Pagine& p, const Voci& voci, bool ineuro, bool annuale) {
    p.aggiungi(QStringLiteral("                   IVA VENDITE "));
    p.aggiungi(corta);
    const Importo iva = bloccoaliquote(p, voci, QStringLiteral("IVA NORMALE"), venduta, ineuro, annuale);
    bloccoesente(p, voci, ineuro);
    return iva;
}

// Every slot with a sum, whatever its rate and marker; rate 0 by its
// description in 17.
Importo bloccocorrispettivi(stampa::Pagine& p, const Voci& voci, bool ineuro) {
    p.aggiungi(QStringLiteral("                  CORRISPETTIVI"));
    p.aggiungi(corta);
    p.aggiungi(testaaliquote);
    Totali t;
    for (const Voce& v : voci) {
        if (!consomme(v)) continue;
        const QString imponibile = importoblocco(v.imponibile, ineuro), imposta = importoblocco(v.imposta, ineuro);
        p.aggiungi(rigacodice(v.slot, {imponibile, imposta}));
        t.aggiungi(v);
    }
    p.aggiungi(corta);
    p.aggiungi(rigatotale(17, {importoblocco(t.imponibile, ineuro), importoblocco(t.imposta, ineuro)}));
    p.aggiungi(corta);
    p.aggiungi(QStringLiteral("  "));
    return t.imposta;
}

// The entries whose VAT is above 0, then the total of all of them.
void bloccoventilazione(stampa::Pagine& p, const Ventilazione& v, bool ineuro) {
    p.aggiungi(QStringLiteral("           VENTILAZIONE IVA CORRISPETTIVI"));
    p.aggiungi(corta);
    p.aggiungi(QStringLiteral("Aliquota                Imposta"));
    for (const VoceVentilata& e : v.voci)
        if (e.imposta > 0) p.aggiungi(rigaaliquota(e.aliquota, {importoventilato(e.imposta, ineuro)}));
    p.aggiungi(corta);
    p.aggiungi(rigatotale(17, {importoventilato(v.totale, ineuro)}));
    p.aggiungi(QStringLiteral(" "));
    p.aggiungi(QStringLiteral(" "));
}

void bloccorisultato(stampa::Pagine& p, const Risultato& r, bool ineuro) {
    p.aggiungi(rigarisultato(
        r.saldoprecedente >= 0 ? QStringLiteral("Credito precedente:") : QStringLiteral("Debito precedente :"),
        std::fabs(r.saldoprecedente), ineuro));
    p.aggiungi(rigarisultato(QStringLiteral("Iva acquisti:      "), r.ivaacquisti, ineuro));
    p.aggiungi(rigarisultato(QStringLiteral("Iva vendite:       "), r.ivavendite, ineuro));
    p.aggiungi(rigarisultato(QStringLiteral("Iva corrispettivi: "), r.ivacorrispettivi, ineuro));
    p.aggiungi(corta);
    p.aggiungi(rigarisultato(
        r.saldoliquidazione >= 0 ? QStringLiteral("Iva a credito:     ") : QStringLiteral("Iva a debito:      "),
        std::fabs(r.saldoliquidazione), ineuro));
    p.aggiungi(corta);
    p.aggiungi(QStringLiteral(" "));
}

// The eight heading lines around `titolo`; the company block is four empty
// lines when not asked for.
void testata(stampa::Pagine& p, const QString& titolo, bool intestazione) {
    p.aggiungi(lunga);
    p.aggiungi(titolo);
    if (intestazione)
        p.aggiungi(QStringList{bufdatazr.ragionesociale, bufdatazr.indirizzo, bufdatazr.citta,
                               QStringLiteral("P.IVA ") + bufdatazr.partitaiva});
    else
        p.aggiungi(QStringList{QString(), QString(), QString(), QString()});
    p.aggiungi(lunga);
    p.aggiungi(QStringLiteral(" "));
}

QString titoloperiodo(const Periodo& p) {
    const QString inizio = spazi(28) + QStringLiteral("LIQUIDAZIONE IVA  ");
    const QString anno = QStringLiteral("  Anno: ") + annolavoro;
    if (p.trimestrale) return inizio + QString::number(p.trimestre) + QStringLiteral("° Trimestre") + anno;
    return inizio + QStringLiteral("Mese: ") + mesi[std::size_t(p.mese)] + anno;
}

// The blocks of the three registers, or the ventilation in place of the
// receipts: `scelta` keeps the rows of the settlement (all when empty),
// `base` those of the ventilation base, whose missing codes are reported at
// `mancante`.
struct Corpo {
    Importo acquisti, vendite;
    double corrispettivi = 0;
    bool impossibile = false;  // nothing to print
};
using Scelta = std::function<bool(const QString& mese)>;
Corpo corpo(stampa::Pagine& p, const TabellaIva& tabella, const OpzioniLiquidazione& o, const Scelta& scelta,
            const Scelta& base, qint16 mancante, bool annuale) {
    Corpo c;
    Voci v = voci(tabella);
    sommaregistro(Registro::acquisti, v, scelta);
    c.acquisti = bloccoacquisti(p, v, o.ineuro, annuale);

    azzera(v);
    sommaregistro(Registro::vendite, v, scelta);
    c.vendite = bloccovendite(p, v, o.ineuro, annuale);

    if (!o.conventilazione) {
        azzera(v);
        sommaregistro(Registro::corrispettivi, v, scelta);
        c.corrispettivi = bloccocorrispettivi(p, v, o.ineuro).adouble();
        return c;
    }
    const Ventilazione vent =
        ventila(baseventilazione(tabella, o.ventilazione, mancante, base), o.ventilazione.importo, o.ineuro);
    c.impossibile = vent.impossibile;
    if (!c.impossibile) bloccoventilazione(p, vent, o.ineuro);
    c.corrispettivi = vent.totale;
    return c;
}

// The result block after the body; nothing at all when the ventilation was
// impossible.
Liquidazione chiudi(stampa::Pagine& p, const Corpo& c, double saldoprecedente, const OpzioniLiquidazione& o) {
    Liquidazione l;
    if (c.impossibile) {
        l.ventilazioneimpossibile = true;
        return l;
    }
    l.risultato = risultato(saldoprecedente, c.acquisti.adouble(), c.vendite.adouble(), c.corrispettivi, o.ineuro);
    bloccorisultato(p, l.risultato, o.ineuro);
    return l;
}

}  // namespace

Liquidazione liquidazioneperiodica(const OpzioniLiquidazione& o) {
    const Periodo& periodo = o.periodo;
    const TabellaIva tabella = leggitabellaiva(posizioneslotperiodica);
    const Saldi saldi = leggisaldi(994).value_or(Saldi{});

    stampa::Pagine p(righesenzasalto, {});
    testata(p, titoloperiodo(periodo), o.intestazione);
    // The ventilation base runs from January to the period's end; a code the
    // table lacks is reported at 995 (monthly) or 996-999 (by quarter).
    const Corpo c = corpo(
        p, tabella, o, [&periodo](const QString& mese) { return nelperiodo(periodo, mese); },
        [&periodo](const QString& mese) { return finoalperiodo(periodo, mese); },
        qint16(periodo.trimestrale ? 995 + periodo.trimestre : 995), false);
    Liquidazione l = chiudi(p, c, saldoprecedente(periodo, saldi), o);
    if (l.ventilazioneimpossibile) return l;
    p.aggiungi(o.nota1);
    p.aggiungi(o.nota2);
    l.righe = p.chiudi().front();
    return l;
}

Liquidazione liquidazioneannuale(const OpzioniLiquidazione& o) {
    const TabellaIva tabella = leggitabellaiva(posizioneslotannuale);

    stampa::Pagine p(righesenzasalto, {});
    testata(p, spazi(35) + QStringLiteral("LIQUIDAZIONE IVA Anno: ") + annolavoro, o.intestazione);
    const Corpo c = corpo(p, tabella, o, {}, {}, 1026, true);
    // Only the previous year's credit is carried; an unreadable record gives 0.
    const std::optional<Saldi> saldi = c.impossibile ? std::nullopt : leggisaldi(1027);
    Liquidazione l = chiudi(p, c, saldi ? (*saldi)[13] : 0, o);
    if (!l.ventilazioneimpossibile) l.righe = p.chiudi().front();
    return l;
}

}  // namespace liquidazione
