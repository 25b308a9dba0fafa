#include "warehouse/ricostruzione.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

#include "archives/archivi.h"
#include "articles/articoli.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"
#include "warehouse/progressivi.h"

namespace {

constexpr qint16 archiviodocumenti = 12;
constexpr qint16 archiviomagazzino = 14;
constexpr qint16 archiviomovimenti = 15;

// The totals the rebuild starts from 0 and adds to.
constexpr std::array<double recarticolo::*, 10> progressivi{
    &recarticolo::carico,        &recarticolo::valorecarico,      &recarticolo::scarico,
    &recarticolo::valorescarico, &recarticolo::impegnato,         &recarticolo::ordinato,
    &recarticolo::resoclienti,   &recarticolo::valoreresoclienti, &recarticolo::resofornitori,
    &recarticolo::valoreresofornitori,
};

// One article's totals while the movements and orders are added up.
struct Somme {
    std::array<double, progressivi.size()> valori{};
    // A movement or a line of the article was met: its two quantities are
    // computed again from the totals, as after every addition.
    bool toccato = false;
};

struct Articoli {
    std::vector<QString> codici;  // in key order
    std::vector<Somme> somme;     // by the place of the code
    QHash<QString, int> posto;
    recarticolo appoggio;         // where each addition is posted

    // The totals of `codice`; nullptr, after the warning, for an article
    // "ma" does not hold.
    Somme* trova(const QString& codice) {
        const auto it = posto.constFind(codice);
        if (it == posto.constEnd()) {
            controlli::rifiuto(QStringLiteral("Non è stato trovato l'articolo ") + codice);
            return nullptr;
        }
        Somme& s = somme[size_t(*it)];
        s.toccato = true;
        return &s;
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

// Every code of "ma". False after a reported failed read.
bool leggicodici(Articoli& a) {
    QString trovata, chiave;
    QByteArrayView vista;
    VmxBOF(hma, 0);
    for (;;) {
        const qint16 stato = VmxGetVista(hma, 0, 2, QString(), trovata, chiave, vista);
        if (stato == 1) return true;
        if (stato != 0) {
            riferisci(stato, 5, archiviomagazzino, posizionericostruzionearticoli);
            return false;
        }
        a.posto.insert(chiave, int(a.codici.size()));
        a.codici.push_back(chiave);
    }
}

// Every movement of "mm" in the order of registration.
bool sommamovimenti(Articoli& a, qint64& conteggio, const std::function<void(qint64)>& avanzamento) {
    QString trovata, chiave;
    VmxBOF(hmm, 0);
    for (;;) {
        const qint16 stato = VmxGet(hmm, 0, 2, QString(), trovata, chiave, bufmmr, &recmovimento::tipomovimento,
                                    &recmovimento::codicearticolo, &recmovimento::quantita, &recmovimento::valore);
        ++conteggio;
        if (avanzamento) avanzamento(conteggio);
        if (stato == 1) return true;
        if (stato != 0) {
            riferisci(stato, 5, archiviomovimenti, posizionericostruzionemovimenti);
            return false;
        }
        if (Somme* s = a.trova(bufmmr.codicearticolo))
            a.aggiungi(*s, [](recarticolo& r) {
                riportaprogressivi(r, bufmmr.tipomovimento, bufmmr.quantita, bufmmr.valore);
            });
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
void sommarighe(Articoli& a, F&& cambia) {
    for (size_t i = 1; i <= 100; ++i) {
        const QString& codice = bufxxr.codice[i];
        if (codice.isEmpty() || codice == QLatin1String("*") || codice == QLatin1String("**")) continue;
        if (Somme* s = a.trova(codice)) a.aggiungi(*s, [&](recarticolo& r) { cambia(r, bufxxr.quantita[i]); });
    }
}

// The open order confirmations and supplier orders of "xx".
bool sommaordini(Articoli& a, qint64& conteggio, const std::function<void(qint64)>& avanzamento) {
    QString trovata, chiave;
    QByteArrayView vista;
    VmxBOF(hxx, 0);
    for (;;) {
        qint16 stato = VmxGetVista(hxx, 0, 2, QString(), trovata, chiave, vista);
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
            riferisci(stato, 5, archiviodocumenti, posizionericostruzionedocumenti);
            return false;
        }
        if (conferma) sommarighe(a, variaimpegnato);
        if (ordine) sommarighe(a, variaordinato);
    }
}

// Every article read again and rewritten with its totals, in one
// transaction: all or nothing.
bool riscrivi(Articoli& a) {
    if (const qint16 s = VmxBeginTrans({hma})) {
        riferisci(s, 4, archiviomagazzino, posizionericostruzionearticoli);
        return false;
    }
    QString trovata, chiave;
    qint16 stato = 0, operazione = 4;
    for (size_t i = 0; stato == 0 && i < a.codici.size(); ++i) {
        stato = VmxGet(hma, 0, 1, a.codici[i], trovata, chiave, bufmar);
        if (stato == 1) {  // deleted meanwhile
            stato = 0;
            continue;
        }
        if (stato != 0) {
            operazione = 5;
            break;
        }
        bufmaw = bufmar;
        const Somme& s = a.somme[i];
        for (size_t j = 0; j < progressivi.size(); ++j) bufmaw.*progressivi[j] = s.valori[j];
        if (s.toccato) {
            ricalcolaquantita(bufmaw);
        } else {
            bufmaw.esistenza = bufmaw.esistenzainiziale;
            bufmaw.disponibilita = bufmaw.esistenzainiziale;
        }
        stato = VmxPut(hma, a.codici[i], bufmaw, 2);
    }
    if (stato == 0) {
        stato = VmxCommitTrans();
    } else {
        VmxRollbackTrans();
    }
    // Shown once the transaction has ended.
    if (stato != 0) riferisci(stato, operazione, archiviomagazzino, posizionericostruzionearticoli);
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
    bool fatto = leggicodici(a);
    a.somme.resize(a.codici.size());
    fatto = fatto && sommamovimenti(a, conteggio, avanzamento);
    chiudimm();
    if (fatto) {
        aprixx();
        fatto = sommaordini(a, conteggio, avanzamento);
        chiudixx();
    }
    fatto = fatto && riscrivi(a);
    chiudima();
    return fatto;
}
