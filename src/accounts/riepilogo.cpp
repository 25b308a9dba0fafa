#include "accounts/riepilogo.h"

#include <QHash>

#include <algorithm>

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"
#include "printing/pagine.h"

std::vector<PosizioneMastro> tabellamastri() {
    std::vector<PosizioneMastro> tabella;
    QString trovata, codice;
    recconto r;
    qint16 stato = VmxGet(hpc, 11, 1, tipoconto::mastro, trovata, codice, r);
    while (stato == 0 && r.tipo == tipoconto::mastro) {
        tabella.push_back({codice, r.descrizione, Importo{}, r.classe});
        stato = VmxGet(hpc, 11, 2, QString(), trovata, codice, r);
    }
    return tabella;
}

namespace {

// Every row of one register in one read of the archive (its pages in
// primary-key order), each record decoding only its account and its two
// amounts; the sums gathered per account text, exactly, so that each
// account is looked up once, after the three registers. A read that fails,
// or a record that does not decode, ends the register there.
template <class R>
void sommaregistro(qint32 handle, QHash<QString, Importo>& perconto) {
    R riga;
    VmxScorri(handle, [&](QByteArrayView, QByteArrayView dati) {
        if (!decodifica(dati, riga, &R::contropartita, &R::imponibile, &R::altriimporti)) return false;
        Importo& somma = perconto[riga.contropartita];
        somma = somma + Importo::dadouble(riga.imponibile) + Importo::dadouble(riga.altriimporti);
        return true;
    });
}

const QString formatoriga[2] = {QStringLiteral("#,###,###,##0"), QStringLiteral("##,###,##0.00")};
const QString formatototale[2] = {QStringLiteral("##,###,###,##0"), QStringLiteral("###,###,##0.00")};

}  // namespace

void totalimastri(std::vector<PosizioneMastro>& tabella) {
    QHash<QString, Importo> perconto;
    apriia();
    sommaregistro<recivaacquisti>(hia, perconto);
    chiudiia();
    apriiv();
    sommaregistro<recivavendite>(hiv, perconto);
    chiudiiv();
    apriic();
    sommaregistro<recivacorrispettivi>(hic, perconto);
    chiudiic();

    // A row's account is the "pc" record a seek of its text finds: the text
    // cut to the length of the chart's codes, none for a blank one. Texts
    // that cut to one code are one account, read once.
    const qsizetype lunghezza = vocecatalogo(QStringLiteral("pc"))->lunghezzachiave;
    QHash<QString, Importo> percodice;
    for (auto c = perconto.cbegin(); c != perconto.cend(); ++c) {
        const QString codice = c.key().left(lunghezza);
        if (codice.isEmpty()) continue;
        Importo& somma = percodice[codice];
        somma = somma + c.value();
    }
    std::vector<QString> codici(percodice.keyBegin(), percodice.keyEnd());
    std::sort(codici.begin(), codici.end());
    QHash<QString, size_t> posizioni;
    for (size_t i = 0; i < tabella.size(); ++i) posizioni.insert(tabella[i].codice, i);
    // A code with no account, or whose account does not read, counts nowhere.
    recconto conto;
    VmxGetChiavi(hpc, codici, [&](const QString& codice, QByteArrayView dati) {
        if (!decodifica(dati, conto, &recconto::mastro)) return;
        const auto p = posizioni.constFind(conto.mastro);
        if (p == posizioni.cend()) return;
        PosizioneMastro& pos = tabella[p.value()];
        pos.totale = pos.totale + percodice.value(codice);
    });
}

QString rigariepilogo(const QString& descrizione, Importo importo, bool ineuro) {
    // An amount wider than its field is shown whole (a cut number would
    // lie), a blank apart from a description that fills its 30 columns.
    QString riga;
    aggiungitesto(riga, descrizione, 30);
    aggiunginumero(riga, formattanumero(importo.adouble(), formatoriga[ineuro]), 14);
    return riga;
}

QString totaleriepilogo(Importo importo, bool ineuro) {
    return formattanumero(importo.adouble(), formatototale[ineuro]);
}

RiepilogoMastri calcolariepilogo(const std::vector<PosizioneMastro>& tabella, bool ineuro) {
    RiepilogoMastri r;
    for (const PosizioneMastro& p : tabella) {
        if (p.classe == QLatin1String("r")) {
            r.ricavi << rigariepilogo(p.descrizione, p.totale, ineuro);
            r.totalericavi = r.totalericavi + p.totale;
        } else if (p.classe == QLatin1String("c")) {
            r.costi << rigariepilogo(p.descrizione, p.totale, ineuro);
            r.totalecosti = r.totalecosti + p.totale;
        }
    }
    return r;
}

std::vector<QStringList> pagine_riepilogo(const std::vector<PosizioneMastro>& tabella, const ParametriRiepilogo& p) {
    const QString regola(95, QChar(0xAF));
    const QString regolatotale(45, u'-');
    stampa::Pagine pagine(
        p.righepagina,
        [&](int) {
            return QStringList{regola,
                               QStringLiteral("Data: ") + p.data + QString(26, u' ') +
                                   QStringLiteral("RIEPILOGO RICAVI E COSTI"),
                               p.azienda, regola,
                               QStringLiteral("Descrizione") + QString(25, u' ') +
                                   QStringLiteral("Totale importi registrati")};
        },
        {regola});
    // One pass over the table for one class; the page is checked after every
    // position, printed or not.
    auto passata = [&](const QString& classe) {
        Importo totale;
        for (const PosizioneMastro& pos : tabella) {
            if (pos.classe == classe) {
                pagine.aggiungi(rigariepilogo(pos.descrizione, pos.totale, p.ineuro));
                totale = totale + pos.totale;
            }
            pagine.controlla();
        }
        return totale;
    };

    const Importo ricavi = passata(QStringLiteral("r"));
    // The revenue totals count, but only the first position of the costs checks the page.
    pagine.aggiungi({regolatotale, rigariepilogo(QStringLiteral("Totale ricavi:"), ricavi, p.ineuro), QString(),
                     QString()});
    const Importo costi = passata(QStringLiteral("c"));
    return pagine.chiudi({regolatotale, rigariepilogo(QStringLiteral("Totale costi:"), costi, p.ineuro), QString(),
                          QString(), rigariepilogo(QStringLiteral("Ricavi - Costi:"), ricavi - costi, p.ineuro)});
}
