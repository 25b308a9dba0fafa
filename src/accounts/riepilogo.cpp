#include "accounts/riepilogo.h"

#include <QHash>

#include <optional>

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

// The rows of one register in the order of its account key. The rows of an
// account come together, so its mastro is read once for all of them.
template <class R>
void sommaregistro(qint32 handle, qint16 chiave, std::vector<PosizioneMastro>& tabella,
                   const QHash<QString, size_t>& posizioni, QHash<QString, std::optional<QString>>& mastri) {
    QString trovata, primaria;
    R riga;
    VmxBOF(handle, chiave);
    while (VmxGet(handle, chiave, 2, QString(), trovata, primaria, riga) == 0) {
        auto m = mastri.find(riga.contropartita);
        if (m == mastri.end()) {
            recconto conto;
            QString t, k;
            std::optional<QString> mastro;
            if (VmxGet(hpc, 0, 1, riga.contropartita, t, k, conto) == 0) mastro = conto.mastro;
            m = mastri.insert(riga.contropartita, mastro);
        }
        if (!m.value()) continue;  // no such account: the row counts nowhere
        const auto p = posizioni.find(*m.value());
        if (p == posizioni.end()) continue;
        PosizioneMastro& pos = tabella[p.value()];
        pos.totale = pos.totale + Importo::dadouble(riga.imponibile) + Importo::dadouble(riga.altriimporti);
    }
}

const QString formatoriga[2] = {QStringLiteral("#,###,###,##0"), QStringLiteral("##,###,##0.00")};
const QString formatototale[2] = {QStringLiteral("##,###,###,##0"), QStringLiteral("###,###,##0.00")};

}  // namespace

void totalimastri(std::vector<PosizioneMastro>& tabella) {
    QHash<QString, size_t> posizioni;
    for (size_t i = 0; i < tabella.size(); ++i) posizioni.insert(tabella[i].codice, i);
    QHash<QString, std::optional<QString>> mastri;
    apriia();
    sommaregistro<recivaacquisti>(hia, 12, tabella, posizioni, mastri);
    chiudiia();
    apriiv();
    sommaregistro<recivavendite>(hiv, 11, tabella, posizioni, mastri);
    chiudiiv();
    apriic();
    sommaregistro<recivacorrispettivi>(hic, 9, tabella, posizioni, mastri);
    chiudiic();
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
