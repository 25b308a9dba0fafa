/*
 * Turns what the comparison of two consecutive years found into the Italian sentences the user
 * reads. Each contradiction is worded for a single copy and its original, and the texts collected
 * in a pair's result are later counted by the closing message and laid out in pages for the print.
 * The refusal and progress texts are built apart from these, from an archive name or the years
 * alone. No state is kept between calls, and the one archive read is the party's name in the next
 * year's chart.
 */
#include "year_end/paroleaccordo.h"

#include <QFileInfo>

#include <type_traits>
#include <utility>
#include <vector>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "printing/pagine.h"
#include "year_end/accordoanni.h"

// The words of the agreement of the years: the contradictions it names, the
// lines of the restore's closing message and the print of the
// contradictions.

namespace accordo {

namespace {

// The name of party `codice` in the chart open as `pc` (0: none), with the
// code when it is not found.
QString nomeparte(qint32 pc, const QString& codice) {
    recconto conto;
    QString trovata, chiave;
    // The handle can be -1 as well as 0: apricoppia does not refuse a pair because its chart
    // failed to open. Hence the test for a positive handle; a failed read or a blank description
    // falls back to the code too, so a contradiction is still worded.
    if (pc > 0 && VmxGet(pc, 0, 1, codice, trovata, chiave, conto) == 0 && !conto.descrizione.trimmed().isEmpty())
        return conto.descrizione.trimmed();
    return codice.trimmed();
}

QString data(const QString& chiave) { return formattadata(chiaveadata(chiave)); }
// Going through an integer drops leading zeros, "000123" giving "123"; a text that is not a number
// comes out as "0".
QString numero(const QString& n) { return QString::number(n.toInt()); }

}  // namespace

// Serves both kinds of deadline, which differ here only in the opening words. `o` is read only
// when `stato` is chiuso, so it must not be null then; in the other states it may be.
template <class R>
QString contraddizione(const R& c, const R* o, Originale stato, Copia copia, const QString& v, const QString& n,
                       qint32 pc) {
    const bool fornitori = std::is_same_v<R, recscadenzafornitore>;
    QString vecchio;
    switch (stato) {
    case Originale::chiuso: vecchio = QStringLiteral("pagata il ") + data(o->datapagamento); break;
    case Originale::cambiato: vecchio = QStringLiteral("modificata dopo il riporto"); break;
    case Originale::riportato: vecchio = QStringLiteral("riportata"); break;
    // Without an original there is nothing to describe, so the old year is simply said not to hold
    // the item.
    default: vecchio = QStringLiteral("non presente"); break;
    }
    QString nuovo = copia == Copia::chiusa     ? QStringLiteral("pagata il ") + data(c.datapagamento)
                    : copia == Copia::toccata ? QStringLiteral("aperta e modificata")
                                              : QStringLiteral("aperta");
    // With the original still as it was carried over, the disagreement lies in the copy itself, so
    // "aperta" would not explain it: the copy is called modified, and its payment date is kept
    // when it was closed.
    if (stato == Originale::riportato)
        nuovo = copia == Copia::chiusa ? QStringLiteral("modificata e ") + nuovo : QStringLiteral("modificata");
    // The year `n` decides the currency the amount is shown in, since the amount comes from the
    // copy held there.
    return (fornitori ? QStringLiteral("Scadenza del fornitore ") : QStringLiteral("Scadenza del cliente ")) +
           nomeparte(pc, c.intestatario) + QStringLiteral(", fattura n. ") + numero(c.numerofattura) +
           QStringLiteral(" del ") + data(c.datafattura) + QStringLiteral(", ") + importomostrato(c.importo, annoineuro(n)) +
           QStringLiteral(" al ") + data(c.datascadenza) + QStringLiteral(": nel ") + v + QLatin1Char(' ') + vecchio +
           QStringLiteral(", nel ") + n + QLatin1Char(' ') + nuovo + QStringLiteral("; da correggere con Variazione scadenzario nel ") + n;
}
// The original goes unnamed because no date of closing is given for a document. The header
// declares this specialization so that other files do not take the general template, whose
// deadline fields a document lacks.
template <>
QString contraddizione(const recdocumento& c, const recdocumento*, Originale stato, Copia copia, const QString& v,
                       const QString& n, qint32 pc) {
    // One index picks the number, the date and the opening words alike: 2 for a customer's order
    // confirmation, 10 for a supplier order when number 2 is empty.
    const size_t tipo = c.numero[2].isEmpty() ? 10 : 2;
    QString vecchio;
    switch (stato) {
    case Originale::chiuso: vecchio = QStringLiteral("proseguito"); break;
    case Originale::cambiato: vecchio = QStringLiteral("modificato dopo il trasferimento"); break;
    case Originale::riportato: vecchio = QStringLiteral("trasferito"); break;
    default: vecchio = QStringLiteral("non presente"); break;
    }
    QString nuovo = copia == Copia::chiusa     ? QStringLiteral("proseguito")
                    : copia == Copia::toccata ? QStringLiteral("aperto e modificato")
                                              : QStringLiteral("aperto");
    if (stato == Originale::riportato)
        nuovo = copia == Copia::chiusa ? QStringLiteral("modificato e proseguito") : QStringLiteral("modificato");
    // The total is rebuilt from the VAT slots, taxable amount plus tax: slots of 100 + 20 and 50 +
    // 5 give 175.
    double totale = 0;
    for (size_t i = 0; i < c.ivaimponibile.size(); ++i) totale += c.ivaimponibile[i] + c.ivaimposta[i];
    return (tipo == 2 ? QStringLiteral("Conferma ordine n. ") : QStringLiteral("Ordine a fornitore n. ")) +
           numero(c.numero[tipo]) + QStringLiteral(" del ") + data(c.data[tipo]) + QStringLiteral(" di ") +
           nomeparte(pc, c.intestatario) + QStringLiteral(", ") + importomostrato(totale, annoineuro(n)) +
           QStringLiteral(": nel ") + v + QLatin1Char(' ') + vecchio + QStringLiteral(", nel ") + n + QLatin1Char(' ') +
           nuovo + QStringLiteral("; da correggere con Annullamento documento nel ") + n;
}
// The template's body is in this file and the header only declares it, so the two deadline types
// are instantiated here for the other files to link. A further type using the general body needs
// its own line.
template QString contraddizione(const recscadenzacliente&, const recscadenzacliente*, Originale, Copia, const QString&,
                                const QString&, qint32);
template QString contraddizione(const recscadenzafornitore&, const recscadenzafornitore*, Originale, Copia,
                                const QString&, const QString&, qint32);

// `nome` may carry a folder, as when verificaaccordo passes the path of an extracted copy less its
// extension; only the file name is shown.
QString danneggiato(const QString& nome, const QString& anno) {
    return QStringLiteral("L'archivio ") + QFileInfo(nome).fileName() + QStringLiteral(" dell'anno ") + anno +
           QStringLiteral(" non si legge: gli anni non si possono accordare e il ripristino non è stato effettuato");
}

}  // namespace accordo

QString testoannoinuso(const QString& anno) {
    return QStringLiteral("Gli archivi dell'anno ") + anno +
           QStringLiteral(" sono in uso in un'altra postazione: il ripristino non è stato effettuato");
}

QString testoaccordo(const QString& vecchio, const QString& nuovo) {
    return QStringLiteral("Accordo degli anni %1 e %2 in corso…").arg(vecchio, nuovo);
}

// `esiti` must come with the older pair first, as accordaanni fills it, because the runs to make
// are listed in that order.
QStringList righeaccordo(const std::vector<AccordoAnni>& esiti, bool ignoto) {
    QStringList righe;
    if (ignoto)
        righe << QStringLiteral("Ciò che il ripristino interrotto aveva salvato non si legge: i cambiamenti negli "
                                "anni non si possono elencare");
    // The runs to make, in the order the years pass their items on.
    std::vector<std::pair<QString, QString>> dafare;
    for (const AccordoAnni& e : esiti) {
        const QString& v = e.vecchio;
        const QString& n = e.nuovo;
        // The chained arg calls fill the lowest marker left: the year takes both %1, then the
        // count %2, then the next year %3.
        if (e.scadenzeriaperte)
            righe << QStringLiteral("Scadenze del %1 di nuovo aperte nel %1: %2; riportarle eseguendo di nuovo "
                                    "Trasferimento scadenzario nel %3")
                         .arg(v)
                         .arg(e.scadenzeriaperte)
                         .arg(n);
        if (e.documentiriaperti)
            righe << QStringLiteral("Documenti del %1 di nuovo aperti nel %1: %2; trasferirli eseguendo di nuovo "
                                    "Trasferimento documenti nel %3")
                         .arg(v)
                         .arg(e.documentiriaperti)
                         .arg(n);
        if (e.scadenzericonosciute)
            righe << QStringLiteral("Scadenze del %1 riconosciute come già riportate nel %2: %3")
                         .arg(v, n)
                         .arg(e.scadenzericonosciute);
        if (e.documentiriconosciuti)
            righe << QStringLiteral("Documenti del %1 riconosciuti come già trasferiti nel %2: %3")
                         .arg(v, n)
                         .arg(e.documentiriconosciuti);
        // The words are matched by position to the counters of copies taken out, so both tables
        // must keep the order of the reasons in those arrays.
        static const char* const scadenze[] = {"pagate", "modificate", "non presenti"};
        static const char* const documenti[] = {"proseguiti", "modificati", "non presenti"};
        for (size_t m = 0; m < 3; ++m)
            if (e.scadenzetolte[m])
                righe << QStringLiteral("Scadenze riportate dal %1 tolte dal %2 perché %3 nel %1: %4")
                             .arg(v, n, QString::fromUtf8(scadenze[m]))
                             .arg(e.scadenzetolte[m]);
        for (size_t m = 0; m < 3; ++m)
            if (e.documentitolti[m])
                righe << QStringLiteral("Documenti trasferiti dal %1 tolti dal %2 perché %3 nel %1: %4")
                             .arg(v, n, QString::fromUtf8(documenti[m]))
                             .arg(e.documentitolti[m]);
        if (!e.contraddizioni.isEmpty())
            righe << QStringLiteral("Voci in contraddizione tra il %1 e il %2: %3; sono elencate nella stampa che segue")
                         .arg(v, n)
                         .arg(e.contraddizioni.size());
        // Within a pair deadlines come before documents. The text must stay identical to the run's
        // name in the reopened lines above, since the search below looks for it there.
        if (e.scadenzedariportare) dafare.emplace_back(QStringLiteral("Trasferimento scadenzario nel "), n);
        if (e.documentidatrasferire) dafare.emplace_back(QStringLiteral("Trasferimento documenti nel "), n);
    }
    // One run is said by its own line; several, in their order.
    if (dafare.size() > 1 || (dafare.size() == 1 && !righe.join(QLatin1Char('\n')).contains(dafare[0].first + dafare[0].second))) {
        // Three deadlines reopened in 2004 already name "Trasferimento scadenzario nel 2005", so
        // that run alone adds no list. A single run is listed when no line names it, as when the
        // reopened counts were zeroed because the earlier changes are unknown.
        QStringList passi;
        for (const auto& [corsa, anno] : dafare) passi << corsa + anno;
        righe << QStringLiteral("Da eseguire, in quest'ordine: ") + passi.join(QStringLiteral(", "));
    }
    // The first line is the notice put in at the start under the same `ignoto`, so index 0 exists
    // and is the right one to extend.
    if (ignoto && !dafare.empty())
        righe[0] += QStringLiteral("; i trasferimenti da eseguire portano solo ciò che non hanno già portato");
    return righe;
}

QStringList contraddizioniaccordo(const std::vector<AccordoAnni>& esiti) {
    QStringList voci;
    for (const AccordoAnni& e : esiti) voci << e.contraddizioni;
    return voci;
}

// A page length of zero or less falls back to 65 lines. Each contradiction is wrapped to `colonne`
// and handed over as one block, under a numbered heading and a blank line.
std::vector<QStringList> paginecontraddizioni(const QStringList& voci, int righepagina, int colonne) {
    stampa::Pagine pagine(righepagina > 0 ? righepagina : 65, [](int pagina) {
        return QStringList{QStringLiteral("Ripristino archivi: voci in contraddizione tra gli anni - pagina %1").arg(pagina),
                           QString()};
    });
    for (const QString& v : voci) pagine.insieme(stampa::acapo(v, colonne, 2));
    return pagine.chiudi();
}

