/*
 * Turns the chart of accounts into printable pages of text, read from the archive behind `hpc`.
 * The alphabetical order goes straight from each read to the page; the order by mastro first
 * gathers the entries in memory, then prints them class by class. Amounts come from the caller's
 * `totale`, so whatever it reads must be ready before the call and stay so until it returns.
 */
#include "accounts/stampapianoconti.h"

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "printing/pagine.h"

namespace {

// 0xAF is the macron, a stroke at the top of its cell, so a row of them reads as one rule.
const QString riga95 = QString(95, QChar(0xAF));

// Padded on the left to 20 columns so that the amounts line up; without the euro the pattern has
// no decimals.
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
        // Operation 2 gets no key and goes on from where key 1 stands, so the walk is first put at
        // its start.
        VmxBOF(hpc, 1);
        while (VmxGet(hpc, 1, 2, QString(), trovata, codice, r, &recconto::tipo, &recconto::descrizione) == 0) {
            if (r.tipo == tipoconto::mastro)
                pagine.aggiungi(QStringLiteral("*") + r.descrizione);
            else if (r.tipo == tipoconto::conto)
                pagine.aggiungi(QStringLiteral(" ") + r.descrizione.leftJustified(30) +
                                importo(totale(codice), p.ineuro));
            // Every entry read is a check, printed or not.
            pagine.controlla();
        }
    } else {
        // One walk over key 13 gives both classes, each in the walk's order;
        // the amounts are asked for as they are printed, class by class.
        struct Voce {
            QString codice, mastro, descrizione;
            bool conto;
        };
        std::vector<Voce> classi[2];  // "r", then "c"
        auto leggi = [&](qint16 operazione, const QString& chiave) {
            return VmxGet(hpc, 13, operazione, chiave, trovata, codice, r, &recconto::classe, &recconto::mastro,
                          &recconto::descrizione, &recconto::tipo);
        };
        // Only places the walk on key 13: the loop below stores what the reads after this one
        // give.
        qint16 stato = leggi(1, QStringLiteral("0"));
        Q_UNUSED(stato);
        while (leggi(2, QString()) == 0) {
            // Entries of another class are left out, customers among them: their change window
            // stores an empty class.
            const int k = r.classe == QLatin1String("r") ? 0 : r.classe == QLatin1String("c") ? 1 : -1;
            if (k >= 0) classi[k].push_back({codice, r.mastro, r.descrizione, r.tipo == tipoconto::conto});
        }
        for (int k = 0; k < 2; ++k) {
            if (k == 1) pagine.aggiungifuoriconto(QStringLiteral(" "));
            QString ultimomastro;
            // Without `primo`, a first entry with an empty mastro would equal the empty
            // `ultimomastro` and lose its blank line.
            bool primo = true;
            for (const Voce& v : classi[k]) {
                // A new mastro's blank line stays with its first entry.
                QStringList righe;
                // Mastri 10, 10, 20 print as blank, entry, entry, blank, entry.
                if (primo || v.mastro != ultimomastro) {
                    righe << QStringLiteral(" ");
                    ultimomastro = v.mastro;
                    primo = false;
                }
                if (v.conto)
                    righe << QStringLiteral(" ") + v.descrizione.leftJustified(30) + QStringLiteral(" ") +
                                 importo(totale(v.codice), p.ineuro);
                else
                    righe << v.descrizione;
                pagine.gruppo(righe);
            }
        }
    }
    return pagine.chiudi({riga95});
}
