#include "warehouse/ricostruzione.h"

#include <QHashFunctions>
#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "articles/articoli.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"
#include "warehouse/progressivi.h"

namespace {

// The totals the rebuild starts from 0 and adds to.
constexpr std::array<double recarticolo::*, 10> progressivi{
    &recarticolo::carico,        &recarticolo::valorecarico,      &recarticolo::scarico,
    &recarticolo::valorescarico, &recarticolo::impegnato,         &recarticolo::ordinato,
    &recarticolo::resoclienti,   &recarticolo::valoreresoclienti, &recarticolo::resofornitori,
    &recarticolo::valoreresofornitori,
};

// The totals the open orders give; the movements give the others.
constexpr std::array<bool, progressivi.size()> dagliordini{false, false, false, false, true,
                                                           true,  false, false, false, false};

// One article's totals while the movements and orders are added up.
struct Somme {
    std::array<double, progressivi.size()> valori{};
    // A movement or a line of the article was met: its two quantities are
    // computed again from the totals, as after every addition.
    bool movimenti = false;
    bool ordini = false;
    qint32 contati = 0;  // the movements of the article summed
};

// The place of each code in the list of codes: open addressing, each slot
// holding the code's hash and, up to its key length, the code itself, so that
// a look-up (one per movement and per order line) reads one slot, not the
// strings of the slots it probes, each one elsewhere in memory.
class Posti {
public:
    void prepara(const std::vector<QString>& codici) {
        size_t n = 16;
        while (n < 2 * codici.size()) n *= 2;
        voci_.assign(n, Voce{});
        for (size_t i = 0; i < codici.size(); ++i) {
            const QString& c = codici[i];
            const size_t h = qHash(c);
            size_t j = h & (n - 1);
            while (voci_[j].posto >= 0) j = (j + 1) & (n - 1);
            Voce& v = voci_[j];
            v.hash = h;
            v.posto = qint32(i);
            v.lunghezza = quint16(std::min<qsizetype>(c.size(), 0xffff));
            if (c.size() <= qsizetype(v.codice.size())) std::copy(c.begin(), c.end(), v.codice.begin());
        }
    }
    // -1 for a code not in the list.
    qint32 trova(const QString& codice, const std::vector<QString>& codici) const {
        const size_t n = voci_.size();
        const size_t h = qHash(codice);
        for (size_t j = h & (n - 1); voci_[j].posto >= 0; j = (j + 1) & (n - 1)) {
            const Voce& v = voci_[j];
            if (v.hash != h || v.lunghezza != codice.size()) continue;
            const bool uguale = codice.size() <= qsizetype(v.codice.size())
                                    ? std::equal(codice.begin(), codice.end(), v.codice.begin())
                                    : codici[size_t(v.posto)] == codice;
            if (uguale) return v.posto;
        }
        return -1;
    }

private:
    struct Voce {
        size_t hash = 0;
        qint32 posto = -1;
        quint16 lunghezza = 0;
        std::array<QChar, 13> codice{};
    };
    std::vector<Voce> voci_;
};

struct Articoli {
    std::vector<QString> codici;  // in key order
    std::vector<Somme> somme;     // by the place of the code
    Posti posti;
    recarticolo appoggio;         // where each addition is posted
    // The movements (key) and order lines (key and line) whose article is
    // missing and was warned of: summed again, they are not warned of twice.
    QSet<QString> avvisati;
    // The figures each article held when the codes were read (figure), when
    // read with them: inside a transaction that holds "ma" they stay so.
    std::vector<std::array<double, 13>> lette;
    // The last movement and the last document summed (their primary keys,
    // in the order of registration): a sum taken up again goes on after
    // them.
    QString ultimomovimento, ultimodocumento;
    // How many movements and documents the sums met, each once: what the
    // archives hold when nothing was taken away behind the sums.
    qint64 movimentiletti = 0, documentiletti = 0;

    // The totals of `codice`, met at movement or document `chiave` (line
    // `riga` of a document); nullptr, after the warning, for an article "ma"
    // does not hold.
    Somme* trova(const QString& codice, const QString& chiave, size_t riga = 0) {
        const qint32 posto = posti.trova(codice, codici);
        if (posto < 0) {
            const QString dove = riga ? chiave + QLatin1Char('/') + QString::number(riga) : chiave;
            if (!avvisati.contains(dove)) {
                avvisati.insert(dove);
                controlli::rifiuto(QStringLiteral("Non è stato trovato l'articolo ") + codice);
            }
            return nullptr;
        }
        return &somme[size_t(posto)];
    }
    // The totals of the movements (or of the orders) back to nothing, to be
    // summed again.
    void azzera(bool ordini) {
        for (Somme& s : somme) {
            for (size_t i = 0; i < progressivi.size(); ++i)
                if (dagliordini[i] == ordini) s.valori[i] = 0;
            (ordini ? s.ordini : s.movimenti) = false;
            if (!ordini) s.contati = 0;
        }
        (ordini ? ultimodocumento : ultimomovimento).clear();
        (ordini ? documentiletti : movimentiletti) = 0;
    }
    // `cambia` applied to the totals through the articles' own rules.
    template <class F>
    void aggiungi(Somme& s, F&& cambia) {
        for (size_t i = 0; i < progressivi.size(); ++i) appoggio.*progressivi[i] = s.valori[i];
        cambia(appoggio);
        for (size_t i = 0; i < progressivi.size(); ++i) s.valori[i] = appoggio.*progressivi[i];
    }
};

void riferisci(qint16 stato, qint16 operazione, qint16 archivio, qint16 posizione) {
    statoisam = stato;
    erroriarchivi(operazione, archivio, posizione);
    statoisam = stato;
}

// The figures of an article the rewrite compares: its progressives, its
// opening stock, stock and availability.
constexpr std::array<double recarticolo::*, 13> figure{
    &recarticolo::carico,        &recarticolo::valorecarico,      &recarticolo::scarico,
    &recarticolo::valorescarico, &recarticolo::impegnato,         &recarticolo::ordinato,
    &recarticolo::resoclienti,   &recarticolo::valoreresoclienti, &recarticolo::resofornitori,
    &recarticolo::valoreresofornitori, &recarticolo::esistenzainiziale, &recarticolo::esistenza,
    &recarticolo::disponibilita,
};

// The figures of the stored article `dati` into `bufmar`.
bool leggifigure(QByteArrayView dati) {
    return decodifica(dati, bufmar, &recarticolo::esistenzainiziale, &recarticolo::carico, &recarticolo::valorecarico,
                      &recarticolo::scarico, &recarticolo::valorescarico, &recarticolo::esistenza,
                      &recarticolo::impegnato, &recarticolo::ordinato, &recarticolo::disponibilita,
                      &recarticolo::resoclienti, &recarticolo::valoreresoclienti, &recarticolo::resofornitori,
                      &recarticolo::valoreresofornitori);
}

// Every code of "ma", in one read of the archive, and with `conlefigure`
// each article's figures (Articoli::lette); `sentito` (when given) called
// every few hundred. False after a reported failed read.
// With `breve`, in short reads: outside a transaction no posting waits for
// the whole walk.
bool leggicodici(Articoli& a, bool conlefigure = false, const std::function<void()>& sentito = {},
                 bool breve = false) {
    bool leggibili = true;
    std::size_t letti = 0;
    const auto ogni = [&](QByteArrayView primaria, QByteArrayView dati) {
        if (sentito && ++letti % 256 == 0) sentito();
        a.codici.push_back(QString::fromUtf8(primaria));
        if (!conlefigure) return true;
        if (!leggifigure(dati)) return leggibili = false;
        std::array<double, 13>& f = a.lette.emplace_back();
        for (size_t i = 0; i < figure.size(); ++i) f[i] = bufmar.*figure[i];
        return true;
    };
    qint16 stato = breve ? VmxScorriBreve(hma, ogni) : VmxScorri(hma, ogni);
    if (stato == 0 && !leggibili) stato = 7;
    if (stato != 0) {
        riferisci(stato, 5, numeroarchivio::magazzino, posizionericostruzionearticoli);
        return false;
    }
    a.posti.prepara(a.codici);
    a.somme.resize(a.codici.size());
    return true;
}

// Every movement of "mm" in the order of registration.
// Those after `a.ultimomovimento`, when it names one, and only for the
// articles not marked in `rifatti` (when given).
bool sommamovimenti(Articoli& a, qint64& conteggio, const std::function<void(qint64)>& avanzamento,
                    const std::vector<char>* rifatti = nullptr) {
    QString trovata, chiave;
    if (a.ultimomovimento.isEmpty()) {
        VmxBOF(hmm, 0);
    } else {
        // Found (summed already) or missed (gone since): the next read goes
        // on after it either way.
        const qint16 stato = VmxGet(hmm, 0, 1, a.ultimomovimento, trovata, chiave, bufmmr, &recmovimento::tipomovimento);
        if (stato != 0 && stato != 1) {
            riferisci(stato, 5, numeroarchivio::movimenti, posizionericostruzionemovimenti);
            return false;
        }
    }
    for (;;) {
        const qint16 stato = VmxGet(hmm, 0, 2, QString(), trovata, chiave, bufmmr, &recmovimento::tipomovimento,
                                    &recmovimento::codicearticolo, &recmovimento::quantita, &recmovimento::valore);
        ++conteggio;
        if (avanzamento) avanzamento(conteggio);
        if (stato == 1) return true;
        if (stato != 0) {
            riferisci(stato, 5, numeroarchivio::movimenti, posizionericostruzionemovimenti);
            return false;
        }
        a.ultimomovimento = chiave;
        if (rifatti) {
            const qint32 posto = a.posti.trova(bufmmr.codicearticolo, a.codici);
            if (posto >= 0 && (*rifatti)[size_t(posto)]) continue;
        }
        ++a.movimentiletti;
        if (Somme* s = a.trova(bufmmr.codicearticolo, chiave)) {
            s->movimenti = true;
            ++s->contati;
            a.aggiungi(*s, [](recarticolo& r) {
                riportaprogressivi(r, bufmmr.tipomovimento, bufmmr.quantita, bufmmr.valore);
            });
        }
    }
}

// The stage numbers of a stored document: its first twelve fields. The
// rest (hundreds of fields) is decoded only for an open order.
bool leggistadi(QByteArrayView dati, recdocumento& d) {
    VmxLettura l(dati);
    for (size_t k = 1; k <= 12; ++k)
        if (!l.testo(d.numero[k])) return false;
    return true;
}

// Every line of the document in `bufxxr` with an article added through
// `cambia`.
template <class F>
void sommarighe(Articoli& a, const QString& chiave, F&& cambia) {
    for (size_t i = 1; i <= 100; ++i) {
        const QString& codice = bufxxr.codice[i];
        if (codice.isEmpty() || codice == QLatin1String("*") || codice == QLatin1String("**")) continue;
        if (Somme* s = a.trova(codice, chiave, i)) {
            s->ordini = true;
            a.aggiungi(*s, [&](recarticolo& r) { cambia(r, bufxxr.quantita[i]); });
        }
    }
}

// The open order confirmations and supplier orders of "xx", read through
// `documenti`.
// Those after `a.ultimodocumento`, when it names one.
bool sommaordini(Articoli& a, qint64& conteggio, const std::function<void(qint64)>& avanzamento,
                 qint32 documenti = hxx) {
    QString trovata, chiave;
    QByteArrayView vista;
    if (a.ultimodocumento.isEmpty()) {
        VmxBOF(documenti, 0);
    } else {
        const qint16 stato = VmxGetVista(documenti, 0, 1, a.ultimodocumento, trovata, chiave, vista);
        if (stato != 0 && stato != 1) {
            riferisci(stato, 5, numeroarchivio::documenti, posizionericostruzionedocumenti);
            return false;
        }
    }
    for (;;) {
        qint16 stato = VmxGetVista(documenti, 0, 2, QString(), trovata, chiave, vista);
        const auto& n = bufxxr.numero;
        if (stato == 0 && !leggistadi(vista, bufxxr)) stato = 7;
        const bool conferma = stato == 0 && !n[2].isEmpty() && n[4].isEmpty() && n[6].isEmpty();
        const bool ordine = stato == 0 && !n[10].isEmpty() && n[11].isEmpty();
        if ((conferma || ordine) && !decodifica(vista, bufxxr, &recdocumento::codice, &recdocumento::quantita))
            stato = 7;
        ++conteggio;
        if (avanzamento) avanzamento(conteggio);
        if (stato == 1) return true;
        if (stato != 0) {
            riferisci(stato, 5, numeroarchivio::documenti, posizionericostruzionedocumenti);
            return false;
        }
        a.ultimodocumento = chiave;
        ++a.documentiletti;
        if (conferma) sommarighe(a, chiave, variaimpegnato);
        if (ordine) sommarighe(a, chiave, variaordinato);
    }
}

// The rebuilt progressives of `r` from its totals.
void ricostruito(recarticolo& r, const Somme& s) {
    for (size_t j = 0; j < progressivi.size(); ++j) r.*progressivi[j] = s.valori[j];
    if (s.movimenti || s.ordini) {
        ricalcolaquantita(r);
    } else {
        r.esistenza = sommaadecimali({r.esistenzainiziale}, decimaliquantita);
        r.disponibilita = r.esistenza;
    }
}

// The same progressives to the bit, as the record would store them.
bool stessiprogressivi(const recarticolo& a, const recarticolo& b) {
    auto uguali = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (const auto campo : progressivi)
        if (!uguali(a.*campo, b.*campo)) return false;
    return uguali(a.esistenza, b.esistenza) && uguali(a.disponibilita, b.disponibilita);
}

// Every article of the list read again and, where `rifai` (given the
// record as stored and the article's totals) changes its progressives,
// rewritten, inside the caller's transaction. The articles are read in one
// walk of the archive (or their figures are those read with the codes), and
// those that change are written after it: an article deleted since the list
// was made is passed over, one added is not in the list. 0, or the status of
// the failure, whose operation (5 read, 4 write) is left in `operazione`.
template <class F>
qint16 riscriviarticoli(Articoli& a, F&& rifai, qint16& operazione, const std::function<void()>& sentito = {}) {
    // The stored article, its figures in `bufmar`, whose new ones differ.
    const auto cambia = [&](qint32 posto) {
        // An article that holds the new values already is not written again.
        for (const auto campo : figure) a.appoggio.*campo = bufmar.*campo;
        rifai(a.appoggio, a.somme[size_t(posto)]);
        return !stessiprogressivi(a.appoggio, bufmar);
    };
    std::vector<std::pair<qint32, QByteArray>> cambiati;
    qint16 stato = 0;
    operazione = 5;
    if (!a.lette.empty()) {
        // Read again by its code when it changes.
        for (size_t i = 0; i < a.lette.size(); ++i) {
            for (size_t j = 0; j < figure.size(); ++j) bufmar.*figure[j] = a.lette[i][j];
            if (cambia(qint32(i))) cambiati.emplace_back(qint32(i), QByteArray());
        }
    } else {
        QString codice;
        bool leggibili = true;
        stato = VmxScorri(hma, [&](QByteArrayView primaria, QByteArrayView dati) {
            codice = QString::fromUtf8(primaria);
            const qint32 posto = a.posti.trova(codice, a.codici);
            if (posto < 0) return true;
            if (!leggifigure(dati)) return leggibili = false;
            if (cambia(posto)) cambiati.emplace_back(posto, dati.toByteArray());
            return true;
        });
        if (stato == 0 && !leggibili) stato = 7;
        if (stato != 0) return stato;
    }
    QString trovata, chiave;
    QByteArrayView vista;
    for (const auto& [posto, dati] : cambiati) {
        operazione = 5;
        if (dati.isEmpty()) {
            stato = VmxGetVista(hma, 0, 1, a.codici[size_t(posto)], trovata, chiave, vista);
            if (stato == 1) {  // deleted meanwhile
                stato = 0;
                continue;
            }
            if (stato == 0 && !decodifica(vista, bufmar)) stato = 7;
        } else {
            decodifica(QByteArrayView(dati), bufmar);
        }
        if (stato != 0) break;
        operazione = 4;
        bufmaw = bufmar;
        rifai(bufmaw, a.somme[size_t(posto)]);
        stato = VmxPut(hma, a.codici[size_t(posto)], bufmaw, 2);
        if (stato != 0) break;
        if (sentito) sentito();
    }
    return stato;
}

// The movements of the article at `posto` summed again from the start, in
// the order of registration (its index lists them so), as "mm" now holds
// them. False after a reported failed read.
bool sommaarticolo(Articoli& a, qint32 posto) {
    const QString& codice = a.codici[size_t(posto)];
    Somme& s = a.somme[size_t(posto)];
    for (size_t i = 0; i < progressivi.size(); ++i)
        if (!dagliordini[i]) s.valori[i] = 0;
    s.movimenti = false;
    a.movimentiletti -= s.contati;
    s.contati = 0;
    // The index holds the code cut to its key length: longer codes that
    // share it are passed over.
    const QString radice = codice.left(13);
    QString trovata, chiave;
    qint16 stato = VmxGet(hmm, 4, 1, radice, trovata, chiave, bufmmr, &recmovimento::tipomovimento,
                          &recmovimento::codicearticolo, &recmovimento::quantita, &recmovimento::valore);
    if (stato == 1)
        stato = VmxGet(hmm, 4, 2, QString(), trovata, chiave, bufmmr, &recmovimento::tipomovimento,
                       &recmovimento::codicearticolo, &recmovimento::quantita, &recmovimento::valore);
    while (stato == 0 && bufmmr.codicearticolo.left(13) == radice) {
        if (bufmmr.codicearticolo == codice) {
            s.movimenti = true;
            ++s.contati;
            ++a.movimentiletti;
            a.aggiungi(s, [](recarticolo& r) {
                riportaprogressivi(r, bufmmr.tipomovimento, bufmmr.quantita, bufmmr.valore);
            });
        }
        stato = VmxGet(hmm, 4, 2, QString(), trovata, chiave, bufmmr, &recmovimento::tipomovimento,
                       &recmovimento::codicearticolo, &recmovimento::quantita, &recmovimento::valore);
    }
    if (stato == 0 || stato == 1) return true;
    riferisci(stato, 5, numeroarchivio::movimenti, posizionericostruzionemovimenti);
    return false;
}

// Inside the rewrite's transaction, which holds "mm" and "xx" too, until
// the commit: what was committed since the articles' figures were first
// read (before the movements and orders were summed) summed in as it now
// stands, where summing all again would keep every other workstation
// waiting for a whole read of the year. A posting writes an article's
// progressives with its movements, and its committed and ordered
// quantities with its order lines, in one transaction: an article whose
// movement totals moved since has its own movements summed again through
// their index; when committed or ordered quantities moved, every open order
// is summed again. Movements and documents registered after the last one
// summed are summed in after it, in their order, as the full sum would meet
// them. Codes added or deleted meanwhile sum everything again over the new
// list. `a.lette` is left what the articles hold now. False after a
// reported failed read.
bool sommadinuovo(Articoli& a) {
    Articoli b;
    if (!leggicodici(b, true)) return false;
    qint64 conteggio = 0;
    if (b.codici != a.codici) {
        b.avvisati = std::move(a.avvisati);
        a = std::move(b);
        return sommamovimenti(a, conteggio, {}) && sommaordini(a, conteggio, {});
    }
    bool ordini = false;
    std::vector<char> rifatti(a.codici.size(), 0);
    for (size_t i = 0; i < a.lette.size(); ++i)
        for (size_t j = 0; j < progressivi.size(); ++j) {
            if (std::memcmp(&a.lette[i][j], &b.lette[i][j], sizeof(double)) == 0) continue;
            if (dagliordini[j])
                ordini = true;
            else
                rifatti[i] = 1;
        }
    a.lette = std::move(b.lette);
    for (size_t posto = 0; posto < rifatti.size(); ++posto)
        if (rifatti[posto] && !sommaarticolo(a, qint32(posto))) return false;
    if (!sommamovimenti(a, conteggio, {}, &rifatti)) return false;
    // A movement or a document taken away behind the sums without moving
    // an article's figures (one added and taken away again, say), or put
    // there behind them, leaves the archive holding another number of them
    // than the sums met: then all of them are summed again.
    qint64 quanti = 0;
    if (const qint16 stato = VmxQuanti(hmm, quanti)) {
        riferisci(stato, 5, numeroarchivio::movimenti, posizionericostruzionemovimenti);
        return false;
    }
    if (quanti != a.movimentiletti) {
        a.azzera(false);
        if (!sommamovimenti(a, conteggio, {})) return false;
    }
    if (ordini) a.azzera(true);
    if (!sommaordini(a, conteggio, {})) return false;
    if (const qint16 stato = VmxQuanti(hxx, quanti)) {
        riferisci(stato, 5, numeroarchivio::documenti, posizionericostruzionedocumenti);
        return false;
    }
    if (quanti == a.documentiletti) return true;
    a.azzera(true);
    return sommaordini(a, conteggio, {});
}

// Every article read again and rewritten with its totals, in one
// transaction: all or nothing. The transaction holds "mm" and "xx" as well:
// a posting at another workstation waits for it, and what was committed
// since the articles were first read is summed again under it first.
bool riscrivi(Articoli& a) {
    if (const qint16 s = VmxBeginTrans({hma, hmm, hxx})) {
        riferisci(s, 4, numeroarchivio::magazzino, posizionericostruzionearticoli);
        return false;
    }
    if (!sommadinuovo(a)) {
        // Reported by the sum, shown once the transaction has ended.
        VmxRollbackTrans();
        return false;
    }
    qint16 operazione = 4;
    qint16 stato = riscriviarticoli(a, ricostruito, operazione);
    if (stato == 0) {
        stato = VmxCommitTrans();
    } else {
        VmxRollbackTrans();
    }
    // Shown once the transaction has ended.
    if (stato != 0) riferisci(stato, operazione, numeroarchivio::magazzino, posizionericostruzionearticoli);
    return stato == 0;
}

}  // namespace

qint64 massimoricostruzione() {
    // A counter that cannot be read leaves the bar as it is: no report.
    QString trovata, chiave;
    recprogressivo contatore;
    if (VmxGet(hpr, 0, 1, QStringLiteral("mm"), trovata, chiave, contatore) != 0) return 0;
    return 2 * qint64(contatore.valore);
}

bool ricostruisciprogressivi(const std::function<void(qint64)>& avanzamento) {
    Articoli a;
    qint64 conteggio = 0;
    aprima();
    aprimm();
    // The articles' figures before anything is summed, no lock held across
    // the sums: a commit of any workstation after an article was read here
    // moves its figures, and its movements or orders are summed again at the
    // rewrite (sommadinuovo).
    bool fatto = leggicodici(a, true, {}, true);
    fatto = fatto && sommamovimenti(a, conteggio, avanzamento);
    if (fatto) {
        aprixx();
        fatto = sommaordini(a, conteggio, avanzamento) && riscrivi(a);
        chiudixx();
    }
    chiudimm();
    chiudima();
    return fatto;
}

bool ricalcolaordini(qint32 documenti, const std::function<void()>& sentito) {
    Articoli a;
    qint64 conteggio = 0;
    std::function<void(qint64)> avanzamento;
    if (sentito) avanzamento = [&sentito](qint64) { sentito(); };
    // The caller's transaction holds "ma": the figures read with the codes
    // are what the articles hold at the rewrite.
    if (!leggicodici(a, true, sentito) || !sommaordini(a, conteggio, avanzamento, documenti)) return false;
    qint16 operazione = 4;
    const qint16 stato = riscriviarticoli(
        a,
        [](recarticolo& r, const Somme& s) {
            for (size_t j = 0; j < progressivi.size(); ++j)
                if (dagliordini[j]) r.*progressivi[j] = s.valori[j];
            ricalcoladisponibilita(r);
        },
        operazione, sentito);
    if (stato != 0) riferisci(stato, operazione, numeroarchivio::magazzino, posizionericostruzionearticoli);
    return stato == 0;
}
