#include "accounts/stampapianoconti.h"

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "printing/pagine.h"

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
