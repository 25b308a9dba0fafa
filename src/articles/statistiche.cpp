/*
 * Turns article and movement records into the figures and texts an article card shows.
 * contabiliarticolo formats one record with the help of the pattern, average and date functions.
 * caricatotali runs contamovimenti over the movements of two years, and the column functions make
 * table cells of the monthly arrays it fills. The scan reads into the shared bufmmr, and the one
 * handle hmm serves both years in turn, so the first archive is closed before the second is
 * opened.
 */
#include "articles/statistiche.h"

#include <cmath>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

namespace {

QString decimaliprezzo(const QString& intero, int decimali) {
    // The decimals are held between 2 and 5: a setting of 0 still prints two, a setting of 7
    // prints five.
    const int d = decimali <= 2 ? 2 : std::min(decimali, 5);
    return intero + QString(d, QChar('0'));
}

}  // namespace

QString formatoprezzoscheda(int decimali, bool ineuro) {
    if (!ineuro) return QStringLiteral("###,###,##0");
    return decimaliprezzo(QStringLiteral("###,##0."), decimali);
}

QString formatolistino(int decimali) { return decimaliprezzo(QStringLiteral("###,###,##0."), decimali); }

double prezzomedio(double valore, double quantita) {
    return quozienteesatto(valore, decimalivalori(euro == 1), quantita, decimaliquantita);
}

QString datascheda(const QString& aaaammgg) {
    const QString data = formattadata(chiaveadata(aaaammgg));
    // The day is the part before the first slash; text that is no number converts to 0 and gives
    // an empty string too.
    return data.section('/', 0, 0).toInt() == 0 ? QString() : data;
}

Contabili contabiliarticolo(const recarticolo& a, bool ineuro, int decimali) {
    Contabili c;
    const QString fq = QStringLiteral("###,###,##0.00");
    // The position in this array is the position in Contabili::quantita, so a reordering here
    // moves the figures shown.
    const double quantita[10] = {a.esistenzainiziale, a.carico,    a.resoclienti, a.scarico,       a.resofornitori,
                                 a.esistenza,         a.impegnato, a.ordinato,    a.disponibilita, a.scortaminima};
    for (int i = 0; i < 10; ++i) c.quantita[i] = formattanumero(quantita[i], fq);
    const QString fv = ineuro ? QStringLiteral("##,###,##0.00") : QStringLiteral("##,###,###,##0");
    const double valori[4] = {a.valorecarico, a.valoreresoclienti, a.valorescarico, a.valoreresofornitori};
    for (int i = 0; i < 4; ++i) c.valori[i] = formattanumero(valori[i], fv);
    const QString fp = formatoprezzoscheda(decimali, ineuro);
    // A negative last purchase price is shown as 0.
    c.prezzi[0] = formattanumero(a.ultimoprezzoacquisto < 0 ? 0 : a.ultimoprezzoacquisto, fp);
    c.prezzi[1] = formattanumero(prezzomedio(a.valorecarico, a.carico), fp);
    c.prezzi[2] = formattanumero(prezzomedio(a.valorescarico, a.scarico), fp);
    c.date[0] = datascheda(a.ultimadataacquisto);
    c.date[1] = datascheda(a.ultimadatavendita);
    return c;
}

QString percorsofigura(const QString& figura, const QString& cartellaprogramma, const QString& datidir) {
    auto haunita = [](const QString& p) { return p.size() >= 2 && p[0].isLetter() && p[1] == ':'; };
    if (figura.size() <= 3 || !haunita(figura) || !haunita(cartellaprogramma) || !haunita(datidir)) return figura;
    // With the program on C: and the data on D:, "C:\foto\a.bmp" becomes "D:\foto\a.bmp"; "c:" and
    // "C:" count as the same drive.
    if (cartellaprogramma.left(2).compare(datidir.left(2), Qt::CaseInsensitive) == 0) return figura;
    return datidir.left(2) + figura.mid(2);
}

void contamovimenti(qint32 handle, const QString& codice, Conteggio conteggio, TotaliMensili& totali) {
    // Cleared before the seek, so an article without movements, or a failed read, gives zeros and
    // not the totals of an earlier call.
    for (int m = 1; m <= 12; ++m) totali.quantita[m] = totali.valore[m] = 0;
    const QString aggiunto = conteggio == Conteggio::venduto ? QStringLiteral("sc") : QStringLiteral("ca");
    const QString tolto = conteggio == Conteggio::venduto ? QStringLiteral("rc") : QStringLiteral("rf");
    QString trovata, primaria;
    // A seek that misses leaves the position where the code would stand: the
    // next read goes on from there.
    qint16 stato = VmxGet(handle, 4, 1, codice, trovata, primaria, bufmmr);
    if (stato != 0 && stato != 1) return;
    if (stato == 1) stato = VmxGet(handle, 4, 2, QString(), trovata, primaria, bufmmr);
    // Key 4 keeps the movements of one code together, so the first different code ends the scan;
    // after a missed seek this test stops it before anything is counted.
    while (stato == 0 && bufmmr.codicearticolo == codice) {
        bool ok = false;
        // The month is characters 5 and 6 of the date: "20240315" gives "03", month 3.
        const int m = bufmmr.datamovimento.mid(4, 2).toInt(&ok);
        if (ok && m >= 1 && m <= 12) {
            if (bufmmr.tipomovimento == aggiunto) {
                totali.quantita[m] += bufmmr.quantita;
                totali.valore[m] += bufmmr.valore;
            } else if (bufmmr.tipomovimento == tolto) {
                totali.quantita[m] -= bufmmr.quantita;
                totali.valore[m] -= bufmmr.valore;
            }
        }
        stato = VmxGet(handle, 4, 2, QString(), trovata, primaria, bufmmr);
    }
}

bool caricatotali(const QString& codice, Conteggio conteggio, TotaliMensili& anno, TotaliMensili& precedente) {
    aprimm();
    contamovimenti(hmm, codice, conteggio, anno);
    chiudimm();
    const QString annoprecedente = QString::number(annolavoro.toInt() - 1);
    if (VmxOpen(nomearchivio(QStringLiteral("mm"), annoprecedente, codazienda), 0, 3, hmm,
                QString::fromLatin1(VmxPassword)) != 0)
        return false;
    contamovimenti(hmm, codice, conteggio, precedente);
    VmxClose(hmm);
    return true;
}

namespace {

QStringList colonna(const std::array<double, 13>& v, const QString& formato, bool vuotosezero) {
    QStringList celle;
    double totale = 0;
    for (int m = 1; m <= 12; ++m) totale += v[m];
    // Row 13 is the year's total, summed from the unformatted values, so it can differ from the
    // sum of the rounded cells above it. The rule for empty cells applies to it as well.
    for (int r = 1; r <= 13; ++r) {
        const double x = r == 13 ? totale : v[r];
        celle << (vuotosezero && x == 0 ? QString() : formattanumero(x, formato));
    }
    return celle;
}

}  // namespace

QStringList colonnaquantita(const TotaliMensili& t) {
    return colonna(t.quantita, QStringLiteral("##,###,###,###"), false);
}

QStringList colonnavalore(const TotaliMensili& t, bool ineuro) {
    return ineuro ? colonna(t.valore, QStringLiteral("##,###,##0.00"), true)
                  : colonna(t.valore, QStringLiteral("##,###,###,###"), false);
}

QString valoregrafico(double valore, bool ineuro) {
    const double scalato = valore / (ineuro ? 1000.0 : 1000000.0);
    // Up to 15 significant digits without trailing zeros: 2500000 lire become " 2.5". Zero is not
    // negative and so gets the leading blank.
    const QString t = QString::number(scalato, 'g', 15);
    return scalato < 0 ? t : QLatin1Char(' ') + t;
}
