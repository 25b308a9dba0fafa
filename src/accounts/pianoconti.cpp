#include "accounts/pianoconti.h"

#include <algorithm>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "printing/pagine.h"

Collocazione collocazione(const QString& tipo, const QString& codice, const QString& classe, const recconto& mastro) {
    if (tipo == tipoconto::mastro) return {codice, classe, codice + QStringLiteral("00000")};
    if (tipo == tipoconto::conto) return {mastro.mastro, mastro.classe, mastro.mastro + codice};
    if (tipo == tipoconto::cliente) return {mastroclienti, QString(), mastroclienti + codice};
    if (tipo == tipoconto::fornitore) return {mastrofornitori, QString(), mastrofornitori + codice};
    return {};
}

QString codicecinque(qint32 valore) { return QStringLiteral("%1").arg(valore, 5, 10, QLatin1Char('0')); }

void azzeraconto() { bufpcw = recconto{}; }

bool cercanome(const QString& nome, QString* codice) {
    QString trovata, primaria;
    statoisam = VmxGet(hpc, 1, 1, nome, trovata, primaria, bufpcr);
    if (statoisam != 0) return false;
    if (codice) *codice = primaria;
    return true;
}

QString nuovocodiceconto(qint16 posizionelettura, qint16 posizionescrittura) {
    qint32 valore = 0;
    // A sixth digit would not fit the five-character key: every insert would
    // fail and use up a number.
    if (prendiprogressivo(QStringLiteral("conto"), posizionelettura, posizionescrittura, valore, 1, codicemassimo))
        return codicecinque(valore);
    if (statoisam == 0) {
        ui::beep();
        ui::messaggio(QStringLiteral("Raggiunto il numero massimo di codici del piano dei conti"), ui::ok,
                      ui::esclamazione, QStringLiteral("Errore"));
    }
    return {};
}

// ---- search pop-ups --------------------------------------------------------

namespace {

// The kind of a record read raw, decoding only the fields up to `tipo`: the
// typed walks pass over thousands of other entries and need nothing else.
QString tiporaw(const VmxRecord& r) {
    VmxLettura l(r);
    QString campo;
    for (int i = 0; i < 11; ++i)
        if (!l.testo(campo)) return {};
    return campo;
}

bool primainchiave(const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); }

}  // namespace

ListaRicerca listaricerca(const QString& tipo, const QString& testo, int n, bool precedenti) {
    return listaricerca(tipo.isEmpty() ? QStringList() : QStringList{tipo}, testo, n, precedenti);
}

ListaRicerca listaricerca(const QStringList& tipi, const QString& testo, int n, bool precedenti) {
    sceltaricerca.clear();
    ListaRicerca lista;
    statoisam = VmxBOF(hpc, 1);
    erroriarchivi(5, 1, 1105);
    conteggio = 0;
    const bool tutti = tipi.isEmpty();
    QString trovata, primaria;
    VmxRecord r;
    statoisam = VmxGet(hpc, 1, 1, testo, trovata, primaria, r);
    if (statoisam == 0 && (tutti || tipi.contains(tiporaw(r)))) lista.righe << trovata;

    // One side of the typed text: `operazione` 4 backwards, 2 forwards.
    auto cammina = [&](qint16 operazione, bool conta) {
        if (tutti) {
            for (indice = 0; indice <= n; ++indice) {
                statoisam = VmxGet(hpc, 1, operazione, testo, trovata, primaria, r);
                if (statoisam != 0) continue;
                lista.righe << trovata;
                if (conta) ++conteggio;
            }
            return;
        }
        indice = 0;
        while (indice < n) {
            statoisam = VmxGet(hpc, 1, operazione, testo, trovata, primaria, r);
            if (statoisam != 0) break;
            if (!tipi.contains(tiporaw(r))) continue;
            lista.righe << trovata;
            ++indice;
            if (conta) ++conteggio;
        }
    };
    if (precedenti) cammina(4, true);
    // Back to the typed text, so that the forward walk starts there.
    statoisam = VmxGet(hpc, 1, 1, testo, trovata, primaria, r);
    cammina(2, false);

    // The selection is by position: keep the key's own order.
    std::stable_sort(lista.righe.begin(), lista.righe.end(), primainchiave);
    if (conteggio < lista.righe.size()) lista.selezionata = conteggio;
    return lista;
}

// ---- chart print -----------------------------------------------------------

namespace {

const QString riga95 = QString(95, QChar(0xAF));

QString importo(double valore, bool ineuro) {
    return formattanumero(valore, ineuro ? QStringLiteral("####,###,##0.00") : QStringLiteral("###,###,###,##0"))
        .rightJustified(20);
}

}  // namespace

std::vector<QStringList> pagine_pianoconti(const ParametriStampa& p,
                                           const std::function<double(const QString&)>& totale) {
    stampa::Pagine pagine(
        p.righepagina,
        [&](int pagina) {
            return QStringList{riga95,
                               QStringLiteral("Data: ") + p.data + QString(26, u' ') +
                                   QStringLiteral("PIANO DEI CONTI") + QString(31, u' ') + QStringLiteral("Pag. ") +
                                   strnumero(pagina),
                               p.azienda, riga95,
                               QStringLiteral("Descrizione") + QString(25, u' ') +
                                   QStringLiteral("Totale importi registrati")};
        },
        {riga95});

    QString trovata, codice;
    recconto r;
    if (p.ordine == OrdineStampa::alfabetico) {
        VmxBOF(hpc, 1);
        while (VmxGet(hpc, 1, 2, QString(), trovata, codice, r) == 0) {
            if (r.tipo == tipoconto::mastro)
                pagine.aggiungi(QStringLiteral("*") + r.descrizione);
            else if (r.tipo == tipoconto::conto)
                pagine.aggiungi(QStringLiteral(" ") + r.descrizione.leftJustified(30) +
                                importo(totale(codice), p.ineuro));
            // Every entry read is a check, printed or not.
            pagine.controlla();
        }
    } else {
        for (const QString& classe : {QStringLiteral("r"), QStringLiteral("c")}) {
            if (classe == QStringLiteral("c")) pagine.aggiungifuoriconto(QStringLiteral(" "));
            QString ultimomastro;
            bool primo = true;
            qint16 stato = VmxGet(hpc, 13, 1, QStringLiteral("0"), trovata, codice, r);
            Q_UNUSED(stato);
            while (VmxGet(hpc, 13, 2, QString(), trovata, codice, r) == 0) {
                if (r.classe != classe) continue;
                // A new mastro's blank line stays with its first entry.
                QStringList righe;
                if (primo || r.mastro != ultimomastro) {
                    righe << QStringLiteral(" ");
                    ultimomastro = r.mastro;
                    primo = false;
                }
                if (r.tipo == tipoconto::conto)
                    righe << QStringLiteral(" ") + r.descrizione.leftJustified(30) + QStringLiteral(" ") +
                                 importo(totale(codice), p.ineuro);
                else
                    righe << r.descrizione;
                pagine.gruppo(righe);
            }
        }
    }
    return pagine.chiudi({riga95});
}

// ---- deletion checks -------------------------------------------------------

int contaassociati(const QString& codice) {
    int n = 0;
    QString trovata, primaria, mastro;
    VmxRecord r;
    VmxBOF(hpc, 1);
    while (VmxGet(hpc, 1, 2, QString(), trovata, primaria, r) == 0) {
        // Only the fields up to `mastro`: the walk passes every entry.
        VmxLettura l(r);
        for (int i = 0; i < 10; ++i) l.testo(mastro);
        if (l.ok() && mastro == codice) ++n;
    }
    return n;
}

bool registrazionipresenti(const QString& codice) {
    auto trova = [&](qint32 handle, std::initializer_list<qint16> chiavi) {
        QString trovata, primaria;
        VmxRecord r;
        for (const qint16 chiave : chiavi)
            if (VmxGet(handle, chiave, 1, codice, trovata, primaria, r) == 0) return true;
        return false;
    };
    apriia();
    bool trovata = trova(hia, {12, 5});
    chiudiia();
    if (trovata) return true;
    apriiv();
    trovata = trova(hiv, {11, 4});
    chiudiiv();
    if (trovata) return true;
    apriic();
    trovata = trova(hic, {9});
    chiudiic();
    return trovata;
}
