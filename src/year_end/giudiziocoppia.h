#pragma once
// How the agreement of the years (accordoanni.h) judges one kind of carried
// item of a pair of years: each copy of the next year by its original, then
// each original by the copies that stand. Shared by the files of the
// agreement alone.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <future>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "archives/archivi.h"
#include "platform/isam/isam.h"
#include "year_end/accordoanni.h"

namespace accordo {

// How far the agreement got, reported now and then: records of the pairs
// read, then records written, each under the words of its pair.
struct Passi {
    const AvanzamentoAccordo& avanzamento;
    QString testo;
    qint64 fatti = 0, totale = 0;
    void riporta() const {
        if (avanzamento) avanzamento(testo, std::min(fatti, totale), totale);
    }
    // `quanti` steps more; reported every so many.
    void avanza(qint64 quanti = 1) {
        const qint64 prima = fatti;
        fatti += quanti;
        if (prima / 512 != fatti / 512 || fatti >= totale) riporta();
    }
    // Between the reads and the writes, the items judged: the same figures
    // told again every so many, so the window is served meanwhile.
    qint64 giudicati = 0;
    void giudica() {
        if (++giudicati % 512 == 0) riporta();
    }
    void fase(qint64 quanti) {
        fatti = 0;
        totale = quanti;
        riporta();
    }
};

// A record rewritten or deleted by the agreement, under its key.
struct Riscritto {
    qint32 handle;
    QString chiave;
    VmxRecord record;
};

// What a kind of items read is let go of on threads of their own while the
// agreement goes on (a year's worth of strings takes a while to free),
// waited for at its end.
struct Scarti {
    std::vector<std::future<void>> liberati;
    template <class T>
    void lascia(T& v) {
        liberati.push_back(std::async(std::launch::async, [w = std::move(v)]() mutable { T().swap(w); }));
        v = T();
    }
};

// A pair of years being agreed: the old year and the next, the next
// year's record "1" and chart (for the names), the state before the
// restore, and what the kinds of items gather: old records to rewrite,
// copies to take out, contradictions.
struct Giudizio {
    EsercizioAzienda vecchio, nuovo;
    const recesercizio& ct;
    qint32 pc;
    const StatoRiporti& prima;
    std::vector<Riscritto>& vecchi;
    std::vector<Riscritto>& tolte;
    QStringList& contraddizioni;
    Passi& passi;
    // The copies earlier agreements took out of the next year (its record
    // "t", copietolte), and the lines of those this one takes out.
    const std::unordered_set<QString>& giatolte;
    QStringList& nuovetolte;
    // What the years were before the restore is not known.
    bool ignoto;
    // The records of each archive as counted for the report, by handle:
    // room made for them without counting again.
    const std::unordered_map<qint32, qint64>& quanti;
    Scarti& scarti;
    std::size_t quantiin(qint32 h) const {
        const auto i = quanti.find(h);
        return i == quanti.end() ? 0 : std::size_t(i->second);
    }
};
// What one kind tells the user: items open again, recognised, copies taken
// out by MotivoTolta, a carry-over to run again.
struct Conti {
    qint64& riaperti;
    qint64& riconosciuti;
    std::array<qint64, 3>& motivi;
    bool& dariportare;
};

// One kind of item of a pair judged: the old year's archive `hv` of code
// `codice`, the next year's `hn`. The copies to take out go to `g.tolte`,
// their records to `tolti`. The walks' status, `fallito` the year whose
// archive did not read. For recscadenzacliente, recscadenzafornitore and
// recdocumento.
template <class R>
qint16 accordatipo(const Giudizio& g, qint32 hv, qint32 hn, const char* codice, std::vector<R>& tolti, Conti conti,
                   QString& fallito);

}  // namespace accordo
