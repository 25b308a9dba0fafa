#pragma once
// A large shop's working year (`annolavoro` of company `codazienda`, in
// folder `dirdati`), built through the archive layer for the benchmarks of
// the year's end: at full size 100,000 articles (each with its 50 list
// prices), 11,002 accounts, 100,000 customer deadlines (one in ten paid),
// 12,000 supplier deadlines (one in six paid) and 10,500 documents of five
// lines, 7,000 of them open (order confirmations and supplier orders, the
// articles' committed and ordered quantities theirs). The deadlines fall
// due in the year after.
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "companies/archiviazienda.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "banco.h"
#include "documents/tipi.h"

namespace annogrande {

struct Misura {
    int articoli = 0, conti = 0, clienti = 0, fornitori = 0, documenti = 0;
};

// Of the documents, two in three are open: a confirmation, a supplier order,
// then one closed (a confirmation invoiced) in turn.
inline Misura dimensioni(int righe) {
    return {righe, std::max(1, int(qint64(righe) * 11002 / 100000)), righe, std::max(1, righe * 12 / 100),
            std::max(3, righe * 105 / 1000)};
}

inline QString cinque(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

template <class R>
bool scrivi(const QString& codice, int quanti, const std::function<QString(int, R&)>& crea) {
    return banco::riempi<R>(codice, quanti, 20000, crea);
}

inline QString codicearticolo(int i) { return QStringLiteral("A%1").arg(i, 9, 10, QLatin1Char('0')); }

// Day i of year `anno`, yyyymmdd.
inline QString giorno(const QString& anno, int i) {
    return anno +
           QStringLiteral("%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

// Document i (from 1) of the year: its stages and its five lines, each of
// article `articolo(i, r)`, r quantity.
inline int articolodiriga(int i, int r, int articoli) { return int((qint64(i) * 5 + r) * 7919 % articoli) + 1; }

inline recdocumento documento(int i, int articoli) {
    recdocumento d;
    const int tipo = i % 3;  // 1 open confirmation, 2 open order, 0 confirmation invoiced
    const QString numero = numerocinque((i + 2) / 3);
    const QString data = giorno(annolavoro, i);
    if (tipo == 2) {
        d.numero[10] = numero;
        d.data[10] = data;
        d.intestatario = cinque(1001 + i % 10000);
    } else {
        d.numero[2] = numero;
        d.data[2] = data;
        d.intestatario = cinque(1001 + i % 10000);
        if (tipo == 0) {
            d.numero[6] = numero;
            d.data[6] = data;
        }
    }
    d.riservato28 = QStringLiteral("      ");
    for (int r = 1; r <= 5; ++r) {
        const auto k = size_t(r);
        d.codice[k] = codicearticolo(articolodiriga(i, r, articoli));
        d.descrizione[k] = QStringLiteral("Riga %1 del documento %2").arg(r).arg(i);
        d.quantita[k] = r;
        d.prezzo[k] = 15000;
        d.importo[k] = 15000.0 * r;
        d.codiceiva[k] = QStringLiteral("20");
    }
    d.totalemerce = 225000;
    d.ivacodice[1] = QStringLiteral("20");
    d.ivaaliquota[1] = 20;
    d.ivaimponibile[1] = 225000;
    d.ivaimposta[1] = 45000;
    return d;
}

inline bool riempianno(const Misura& m, const char* programma) {
    const QString anno = annolavoro, dopo = annovicino(anno, 1);
    // The articles' committed and ordered quantities are those of the open
    // documents, as the year's own postings left them.
    std::vector<double> impegnato(size_t(m.articoli) + 1), ordinato(size_t(m.articoli) + 1);
    for (int i = 1; i <= m.documenti; ++i)
        for (int r = 1; r <= 5; ++r) {
            if (i % 3 == 0) continue;
            (i % 3 == 1 ? impegnato : ordinato)[size_t(articolodiriga(i, r, m.articoli))] += r;
        }
    creaannoazienda(pianonuovoanno(137), annolavoro, codazienda, [programma](const PassoCreazione& p) {
        std::fprintf(stderr, "%s: creazione fallita (%d, %d, %d)\n", programma, p.operazione, p.archivio,
                     p.posizione);
    });
    bool ok = scrivi<recconto>(QStringLiteral("pc"), m.conti, [](int i, recconto& c) {
        const QString codice = cinque(i);
        c.tipo = i <= 100 ? QStringLiteral("m") : i <= 1000 ? QStringLiteral("cc") : QStringLiteral("c");
        c.classe = QStringLiteral("r");
        c.mastro = i <= 100 ? codice : cinque(1 + i % 100);
        c.descrizione = QStringLiteral("Cliente numero %1 Srl").arg(i);
        c.indirizzo = QStringLiteral("Via Roma %1").arg(i % 200);
        c.citta = QStringLiteral("Milano");
        c.ordinamento = c.mastro + codice;
        return codice;
    });
    ok = ok && scrivi<recarticolo>(QStringLiteral("ma"), m.articoli, [&](int i, recarticolo& a) {
        a.codice = codicearticolo(i);
        a.codicefornitore = QStringLiteral("F%1").arg((qint64(i) * 7919) % 100003, 8, 10, QLatin1Char('0'));
        a.descrizione = QStringLiteral("ARTICOLO DI PROVA %1").arg((qint64(i) * 104729) % 99991);
        a.categoria = QStringLiteral("CAT%1").arg(i % 40);
        a.codiceiva = QStringLiteral("20");
        a.unitamisura = QStringLiteral("PZ");
        a.esistenzainiziale = i % 50;
        a.carico = i % 30;
        a.valorecarico = a.carico * 1000;
        a.scarico = i % 20;
        a.valorescarico = a.scarico * 1500;
        a.esistenza = a.esistenzainiziale + a.carico - a.scarico;
        a.impegnato = impegnato[size_t(i)];
        a.ordinato = ordinato[size_t(i)];
        a.disponibilita = a.esistenza - a.impegnato + a.ordinato;
        a.ultimoprezzoacquisto = 1000 + i % 9000;
        a.ultimadataacquisto = anno + QStringLiteral("1015");
        a.ultimadatavendita = anno + QStringLiteral("1120");
        for (int l = 1; l <= 50; ++l) a.listino[size_t(l)] = 1500 + l * 10 + i % 100;
        return a.codice;
    });
    auto scadenza = [&](int i, auto& s, int pagata) {
        s.numerofattura = QString::number(1 + i / 2);
        s.datafattura = giorno(anno, i);
        s.intestatario = cinque(1001 + i % 10000);
        s.importo = 100000 + (i % 1000) * 1370;
        s.datascadenza = giorno(dopo, i);
        if (i % pagata == 0) s.datapagamento = s.datascadenza;
        s.chiaveconto = s.intestatario + s.datascadenza;
        s.tipo = i % 3 ? QStringLiteral("rd") : QStringLiteral("rb");
        s.riservato9 = anno + QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        return chiaveotto(i);
    };
    ok = ok && scrivi<recscadenzacliente>(QStringLiteral("sd"), m.clienti,
                                         [&](int i, recscadenzacliente& s) { return scadenza(i, s, 10); });
    ok = ok && scrivi<recscadenzafornitore>(QStringLiteral("sf"), m.fornitori,
                                           [&](int i, recscadenzafornitore& s) { return scadenza(i, s, 6); });
    ok = ok && scrivi<recdocumento>(QStringLiteral("xx"), m.documenti, [&](int i, recdocumento& d) {
        d = documento(i, m.articoli);
        return chiaveotto(i);
    });
    return ok;
}


// `quanti` movements of the year: loads, sales, returns, spread over the
// `articoli` articles and the days (the articles' stock still to be made
// theirs).
inline bool movimentianno(int quanti, int articoli) {
    return banco::riempi<recmovimento>(QStringLiteral("mm"), quanti, 20000, [&](int i, recmovimento& m) {
        static const char* tipi[] = {"ca", "sc", "sc", "rc", "rf"};
        m.tipomovimento = QString::fromLatin1(tipi[i % 5]);
        m.datamovimento = giorno(annolavoro, i / 7);
        m.numerodocumento = QString::number(i % 99999);
        m.codicearticolo = codicearticolo(1 + int(qint64(i) * 7919 % articoli));
        m.quantita = 1 + i % 5;
        m.valore = m.quantita * (10 + i % 90);
        m.intestatario = cinque(1001 + i % 10000);
        m.categoria = QString::number(i % 40);
        return chiaveotto(i);
    });
}

// The run of a benchmark of the shop: its application, company "AB" in
// lire, no one at the screen (any message is counted in `nessuno`) until it
// ends, and the size asked for (banco::righeverifica, else `piena`).
struct Banco {
    explicit Banco(const char* programma, int piena)
        : nome(programma), app(argc, argv), nessuno(programma), verifica(banco::righeverifica()),
          misura(dimensioni(verifica ? verifica : piena)) {
        codazienda = QStringLiteral("AB");
        euro = 0;
        ui::installarisponditore(&nessuno);
    }
    ~Banco() { ui::installarisponditore(nullptr); }
    QByteArray nome;
    int argc = 1;
    char* argv[2] = {nome.data(), nullptr};
    QCoreApplication app;
    banco::Nessuno nessuno;
    const int verifica;
    const Misura misura;
};

// The working year `anno` as the year's end runs find it: its "ct", "pc"
// and "pr" open in the shared handles.
inline bool apriannocorrente(const QString& anno) {
    annolavoro = anno;
    for (auto [codice, h] : {std::pair{"ct", &hct}, {"pc", &hpc}, {"pr", &hpr}})
        if (VmxOpen(nomearchivio(QString::fromLatin1(codice)), 0, 3, *h, VmxPassword) != 0) return false;
    return true;
}

inline void chiudiannocorrente() {
    for (qint32* h : {&hct, &hpc, &hpr}) {
        VmxClose(*h);
        *h = 0;
    }
}

}  // namespace annogrande
