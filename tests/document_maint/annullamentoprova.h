#pragma once
// Documents issued through their own postings, ready to be cancelled, and
// the archives a cancellation writes as stored.
#include <map>

#include "documents/corrispettivoprova.h"
#include "documents/seguito.h"

class AnnullamentoProva : public CorrispettivoProva {
public:
    // A document of option `opzione` (the issue window's) numbered `numero`:
    // lines A1 2 x 10 and B2 3 x 5, VAT 20 on 35.
    void emetti(qint16 opzione, const QString& numero, const QString& intestatario = "Rossi Mario",
                const QString& data = "15/03/2003") {
        Emissione e = emissione(opzione, numero, intestatario);
        e.data = data;
        riga(e, 1, "A1", 2, 10);
        riga(e, 2, "*", 0, 0);
        riga(e, 3, "B2", 3, 5);
        slot(e, 1, 35, 7);
        e.editor.totalefattura = 42;
        ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
    }
    // The next stage of a chain, dated 20/03/2003.
    void segui(qint16 precedente, const QString& numeroprecedente, qint16 emissione, const QString& numero) {
        Seguito s;
        s.precedente = precedente;
        s.numeroprecedente = numeroprecedente;
        s.emissione = emissione;
        s.numero = numero;
        s.data = "20/03/2003";
        s.spedizioneattiva = false;
        ASSERT_EQ(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
    }
    void ricevuta(const QString& numero) {
        Corrispettivo c = corrispettivo(numero);
        for (int i : {1, 2}) {
            RigaDocumento& r = c.righe[size_t(i)];
            r.codice = i == 1 ? "A1" : "B2";
            r.descrizione = r.codice;
            r.quantita = i;
            r.prezzo = 12;
            r.importo = 12 * i;
            r.codiceiva = "20";
        }
        ASSERT_TRUE(registracorrispettivo(c, true).registrato);
    }

    // The archives a cancellation writes, record by record.
    struct Archivi {
        std::map<QString, recdocumento> xx;
        std::map<QString, recarticolo> ma;
        std::map<QString, recmovimento> mm;
        std::map<QString, recivavendite> iv;
        std::map<QString, recscadenzacliente> sd;
    };
    Archivi archivi() {
        Archivi a;
        for (const auto& l : tutti<recdocumento>("xx")) a.xx[l.chiave] = l.record;
        for (const auto& l : tutti<recarticolo>("ma")) a.ma[l.chiave] = l.record;
        for (const auto& l : tutti<recmovimento>("mm")) a.mm[l.chiave] = l.record;
        for (const auto& l : tutti<recivavendite>("iv")) a.iv[l.chiave] = l.record;
        for (const auto& l : tutti<recscadenzacliente>("sd")) a.sd[l.chiave] = l.record;
        return a;
    }
};

// The names of the differing fields of every record of two maps, and the
// keys only one of them holds.
template <Tracciato R>
QStringList differenze(const std::map<QString, R>& a, const std::map<QString, R>& b,
                       const QStringList& ignorati = {}) {
    QStringList d;
    for (const auto& [k, r] : a) {
        auto it = b.find(k);
        if (it == b.end()) {
            d << k + ": tolto";
            continue;
        }
        for (const QString& c : campidiversi(r, it->second))
            if (!ignorati.contains(c)) d << k + ": " + c;
    }
    for (const auto& [k, r] : b)
        if (!a.count(k)) d << k + ": aggiunto";
    return d;
}
