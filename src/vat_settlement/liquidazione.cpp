#include "vat_settlement/liquidazione.h"

#include <bit>
#include <cmath>

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/progressivi.h"

namespace liquidazione {

// ---- period ------------------------------------------------------------

QString mesescelto(const Periodo& p) { return QStringLiteral("%1").arg(p.mese, 2, 10, QLatin1Char('0')); }

namespace {
// The value of a month written as two digits, or -1 for any other text.
// The scans test every row of the year, so the month is read as a number
// instead of building and comparing texts; for two digits the text order
// and the number order agree.
int duecifre(const QString& mese) {
    if (mese.size() != 2) return -1;
    const char16_t a = mese[0].unicode(), b = mese[1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
    return (a - u'0') * 10 + (b - u'0');
}
}  // namespace

bool nelperiodo(const Periodo& p, const QString& mese) {
    // `mesescelto` and the quarter's months are two digits: no other text
    // equals them.
    const int m = duecifre(mese);
    if (!p.trimestrale) return m == p.mese;
    return m >= 3 * p.trimestre - 2 && m <= 3 * p.trimestre;
}

bool finoalperiodo(const Periodo& p, const QString& mese) {
    const int m = duecifre(mese);
    if (!p.trimestrale) return m >= 0 ? m <= p.mese : mese <= mesescelto(p);
    return (m >= 0 ? double(m) : valnumero(mese)) < 3 * p.trimestre + 1;
}

int slotperiodo(const Periodo& p) { return p.trimestrale ? p.trimestre : p.mese; }

qint16 posizioneslotperiodica(int n) {
    if (n <= 6) return qint16(971 + n);
    if (n <= 8) return 978;
    if (n <= 10) return 979;
    return qint16(969 + n);
}

qint16 posizioneslotannuale(int n) { return qint16(1001 + n); }

// ---- balances record "si" ---------------------------------------------

double saldoprecedente(const Periodo& p, const Saldi& saldi) {
    const int n = slotperiodo(p);
    return n <= 1 ? saldi[13] : saldi[std::size_t(n - 1)];
}

namespace {

const QString chiavesaldi = QStringLiteral("1");

// Record "1" into `bufsir`; a failure reported. "si" must be open.
bool leggirecordsaldi(qint16 posizione) {
    QString trovata, primaria;
    statoisam = VmxGet(hsi, 0, 1, chiavesaldi, trovata, primaria, bufsir);
    const bool letto = statoisam == 0;
    erroriarchivi(5, 11, posizione);
    return letto;
}

// One slot changed under the record's lock, the other twelve as stored at
// that moment: a balance written by another window or workstation since
// this one read the record is kept. The lock is released before any report,
// so no message waits while it is held.
bool cambiasaldo(int slot, double valore, qint16 posizionescrittura, qint16 posizionelettura) {
    aprisi();
    if (statoisam != 0) return false;
    bool scritto = false;
    qint16 operazione = 4;
    qint16 posizione = posizionescrittura;
    statoisam = bloccarecord(hsi, chiavesaldi);
    if (statoisam == 0) {
        QString trovata, primaria;
        statoisam = VmxGet(hsi, 0, 1, chiavesaldi, trovata, primaria, bufsir);
        if (statoisam != 0) {
            operazione = 5;
            posizione = posizionelettura;
        } else {
            bufsiw = bufsir;
            bufsiw.saldo[std::size_t(slot)] = valore;
            statoisam = VmxPut(hsi, chiavesaldi, bufsiw, 2);
            scritto = statoisam == 0;
            const qint16 stato = statoisam;
            VmxFlush(hsi);
            statoisam = stato;
        }
        const qint16 stato = statoisam;
        VmxUnlock(hsi, chiavesaldi);
        statoisam = stato;
    }
    erroriarchivi(operazione, 11, posizione);
    chiudisi();
    return scritto;
}

}  // namespace

std::optional<Saldi> leggisaldi(qint16 posizione) {
    aprisi();
    if (statoisam != 0) return std::nullopt;
    // Never what the buffer held before: a failed read gives no balances.
    std::optional<Saldi> saldi;
    if (leggirecordsaldi(posizione)) {
        saldi = bufsir.saldo;
        (*saldi)[0] = 0;
    }
    chiudisi();
    return saldi;
}

bool scrivisaldo(int slot, double valore, qint16 posizione) {
    if (slot < 1 || slot > 13) return false;
    return cambiasaldo(slot, valore, posizione, posizione);
}

bool registracredito(double importo) { return cambiasaldo(13, importo, 448, 449); }

// ---- amounts -----------------------------------------------------------

double arrotondamigliaia(double x) { return std::floor(x / 1000 + 0.499) * 1000; }

// ---- sums per VAT slot ---------------------------------------------------

Voci voci(const TabellaIva& tabella) { return vociiva(tabella); }

void azzera(Voci& voci) {
    voci.resize(slotiva);
    for (Voce& v : voci) v.imponibile = v.imposta = Importo{};
}

void aggiungi(Voci& voci, const QString& codiceiva, double imponibile, double imposta) {
    aggiungiaslot(voci, slotdelcodice(voci, codiceiva), imponibile, imposta);
}

int primoslot(const Voci& voci, const QString& codiceiva) {
    const quint32 insieme = slotdelcodice(voci, codiceiva);
    return insieme ? std::countr_zero(insieme) : -1;
}

namespace {

// What the settlement uses of a register row: the fields of the record
// just decoded, not copies.
struct Riga {
    const QString &mese, &codiceiva, &aliquota;
    double imponibile, imposta;
};

using Sceltamese = std::function<bool(const QString& mese)>;

// Every record of the open archive `handle` in primary-key order (the order
// of key 0), in one read of the archive: each decoded in place, only the
// five fields the settlement uses, and handed to `f` when `scelta` keeps its
// month (every one when empty). A record that does not decode ends the walk,
// as a read that fails does; what was handed stays handed.
template <class R, class F>
void scorrirecord(qint32 handle, const Sceltamese& scelta, F&& f) {
    R b;
    VmxScorri(handle, [&](QByteArrayView, QByteArrayView dati) {
        if (!decodifica(dati, b, &R::mese, &R::codiceiva, &R::aliquota, &R::imponibile, &R::imposta)) return false;
        if (scelta && !scelta(b.mese)) return true;
        f(Riga{b.mese, b.codiceiva, b.aliquota, b.imponibile, b.imposta});
        return true;
    });
}

// Every row of the register in primary-key order, to the end or to the
// first read that fails; `f` gets the rows `scelta` keeps (all when empty).
// The settlement reads each register whole: one read of the archive, not a
// positioned read per row.
template <class F>
void scorriregistro(Registro registro, const Sceltamese& scelta, F&& f) {
    bool aperto = false;
    switch (registro) {
    case Registro::acquisti:
        apriia();
        aperto = statoisam == 0;
        if (aperto) scorrirecord<recivaacquisti>(hia, scelta, f);
        break;
    case Registro::vendite:
        apriiv();
        aperto = statoisam == 0;
        if (aperto) scorrirecord<recivavendite>(hiv, scelta, f);
        break;
    case Registro::corrispettivi:
        apriic();
        aperto = statoisam == 0;
        if (aperto) scorrirecord<recivacorrispettivi>(hic, scelta, f);
        break;
    }
    statoisam = 0;
    if (!aperto) return;
    switch (registro) {
    case Registro::acquisti: chiudiia(); break;
    case Registro::vendite: chiudiiv(); break;
    case Registro::corrispettivi: chiudiic(); break;
    }
}

}  // namespace

void sommaregistro(Registro registro, Voci& voci, const std::function<bool(const QString& mese)>& scelta) {
    SommeIva somme(voci);
    scorriregistro(registro, scelta,
                   [&](const Riga& r) { somme.aggiungi(r.codiceiva, r.aliquota, r.imponibile, r.imposta); });
}

Importo ivaregistro(Registro registro, const Voci& voci) {
    bool (*scelta)(const Voce&) = consomme;
    if (registro == Registro::acquisti) scelta = detraibile;
    if (registro == Registro::vendite) scelta = venduta;
    Importo iva;
    for (const Voce& v : voci)
        if (scelta(v)) iva = iva + v.imposta;
    return iva;
}

// ---- ventilation of takings -------------------------------------------

const QString messaggioventilazioneimpossibile =
    QStringLiteral("Impossibile calcolare la ventilazione: l'ammontare degli acquisti non è positivo");

Voci baseventilazione(const TabellaIva& tabella, const OpzioniVentilazione& o, qint16 posizionemancante,
                      const std::function<bool(const QString& mese)>& scelta) {
    Voci base = voci(tabella);
    SommeIva c(base);
    int mancanti = 0;
    scorriregistro(Registro::acquisti, scelta, [&](const Riga& r) {
        if (r.codiceiva.isEmpty()) return;
        // Codes are unique whatever their case, so the first slot the sums'
        // match finds is the code's record.
        const quint32 insieme = c.slot(r.codiceiva);
        if (!insieme) {
            // Reported for every such row once the register is read: no box
            // waits while the read holds the archive. The rows after it
            // still count.
            ++mancanti;
            return;
        }
        const reccodiceiva& codice = tabella[std::size_t(std::countr_zero(insieme))];
        if (codice.indetraibile != 0 || !(codice.aliquota > 0)) return;
        for (const QString& escluso : o.esclusi)
            if (!escluso.isEmpty() && escluso == r.codiceiva) return;
        aggiungiaslot(base, insieme, r.imponibile, r.imposta);
    });
    for (int i = 0; i < mancanti; ++i) {
        statoisam = 1;
        erroriarchivi(5, 9, posizionemancante);
        statoisam = 0;
    }
    return base;
}

Ventilazione ventila(const Voci& base, double importo, bool ineuro) {
    Ventilazione v;
    // The base is made of the slots that get a line: a slot whose purchases
    // are 0 or negative (more credit notes than purchases) would shrink it
    // and make the shares of the others add up to more than the takings, so
    // a rate's VAT could exceed what the whole takings hold.
    Importo somma;
    bool positivi = false;
    for (const Voce& s : base) {
        if (!(s.imponibile > Importo{})) continue;
        somma = somma + s.imponibile + s.imposta;
        positivi = true;
    }
    const double totaleacquisti = somma.adouble();
    if (!positivi) return v;
    // Computed before anything is printed: a share over a base that is not
    // positive (a slot whose VAT is below minus its taxable) is infinite or
    // of the wrong sign.
    if (!(totaleacquisti > 0)) {
        v.impossibile = true;
        return v;
    }
    // Each rate's VAT rounded once, to the cent or the lira, on the decimal
    // the computed double stands for; the total is the exact sum of the
    // lines as they print.
    Importo totale;
    for (const Voce& s : base) {
        if (!(s.imponibile > Importo{})) continue;
        const double aliquota = s.slot.aliquota;
        const double quota = (s.imposta + s.imponibile).adouble() * importo / totaleacquisti;
        const double netto = quota / ((aliquota + 100) / 100);
        const double imposta = arrotondaadecimali(netto * aliquota / 100, decimaliimporti(ineuro));
        v.voci.push_back({aliquota, quota, imposta});
        totale = totale + Importo::dadouble(imposta);
    }
    v.totale = totale.adouble();
    return v;
}

// ---- the on-screen VAT position -------------------------------------

namespace {

// Held exactly in ten-thousandths (every amount the program computes; a
// balance written into "si" by other means may hold more).
bool esatto(double x) { return Importo::dadouble(x).adouble() == x; }

// carried + purchases - sales - receipts. Exact amounts are summed exactly
// (0,10 + 0,20 - 0,30 is 0); a balance that is not keeps its fraction of a
// cent in doubles.
double saldofinale(double precedente, double acquisti, double vendite, double corrispettivi) {
    if (esatto(precedente) && esatto(acquisti) && esatto(vendite) && esatto(corrispettivi))
        return (Importo::dadouble(precedente) + Importo::dadouble(acquisti) - Importo::dadouble(vendite) -
                Importo::dadouble(corrispettivi))
            .adouble();
    return precedente + acquisti - vendite - corrispettivi;
}

}  // namespace

Situazione situazioneiva(const Periodo& p) {
    Situazione s;
    const std::optional<Saldi> saldi = leggisaldi(447);
    s.saldoprecedente = saldi ? saldoprecedente(p, *saldi) : 0;
    const auto periodo = [&p](const QString& mese) { return nelperiodo(p, mese); };

    // The settlement's sums and choices, so that the two always agree.
    const Voci tabella = voci(leggitabellaiva([](int) -> qint16 { return 447; }));
    auto iva = [&](Registro registro) {
        Voci v = tabella;
        sommaregistro(registro, v, periodo);
        return ivaregistro(registro, v).adouble();
    };
    s.ivaacquisti = iva(Registro::acquisti);
    s.ivavendite = iva(Registro::vendite);
    s.ivacorrispettivi = iva(Registro::corrispettivi);
    s.saldoliquidazione = saldofinale(s.saldoprecedente, s.ivaacquisti, s.ivavendite, s.ivacorrispettivi);
    return s;
}

// ---- the settlement result ----------------------------------------------

Risultato risultato(double saldoprecedente, double ivaacquisti, double ivavendite, double ivacorrispettivi,
                    bool ineuro) {
    Risultato r;
    r.saldoprecedente = saldoprecedente;
    r.ivaacquisti = ineuro ? ivaacquisti : arrotondamigliaia(ivaacquisti);
    r.ivavendite = ineuro ? ivavendite : arrotondamigliaia(ivavendite);
    r.ivacorrispettivi = ineuro ? ivacorrispettivi : arrotondamigliaia(ivacorrispettivi);
    r.saldoliquidazione = saldofinale(r.saldoprecedente, r.ivaacquisti, r.ivavendite, r.ivacorrispettivi);
    return r;
}

double saldodefinitivo(double saldoliquidazione, double minimoiva) {
    // A debit the company pays is not carried: 0, not the slot's old value.
    if (saldoliquidazione > 0 || std::fabs(saldoliquidazione) < minimoiva) return saldoliquidazione;
    return 0;
}

bool memorizzaliquidazione(const Periodo& p, const Risultato& r) {
    return scrivisaldo(slotperiodo(p), saldodefinitivo(r.saldoliquidazione, bufparamr.minimoiva), 1000);
}

}  // namespace liquidazione
