/*
 * Scans the movement archive in date order, keeps the movements that match the selection and lays
 * them out as pages with closing totals. stampamovimenti shows the hourglass, has pagine_movimenti
 * build all the pages and then sends them to the printer or preview. The reads report through the
 * shared statoisam, so each status must be used or saved before the next archive call.
 */
#include "warehouse/stampamovimenti.h"

#include <QHash>

#include <algorithm>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/nomiconti.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "warehouse/cornice.h"

namespace {

// The key the scan reads along; stopping at the first date past the range relies on its date
// order.
constexpr qint16 chiavedatamovimenti = 2;

const QString& modelloquantita() {
    static const QString m = QStringLiteral("###,###,##0.00");
    return m;
}

// Both forms are 14 characters long, the width of the value column. The choice is made at each
// call, so it follows the current value of euro.
QString modelloimporto() {
    return euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###");
}

// In lire one digit wider than a row's value, filling the 15 columns of the closing lines.
QString modellototale() {
    return euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("###,###,###,###");
}

QString colonnemovimenti() {
    return QStringLiteral(
        "   Data       N.doc. Cliente/Fornitore              Articolo            Quantità        Valore");
}

// With a ten-character date and no number too wide, the line measures 2+1+10+1+6+1+31+14+14+14 =
// 94 characters, and the headings must stay aligned with these widths.
QString rigaformattata(const recmovimento& m, const QString& nome, const QString& formatoimporto) {
    const QString quantita = formattanumero(m.quantita, modelloquantita());
    const QString importo = formattanumero(m.valore, formatoimporto);
    const QString numero = numerodocumentomovimento(m.numerodocumento);
    QString s;
    s.reserve(94 + numero.size() + quantita.size() + importo.size());
    aggiungitesto(s, m.tipomovimento, 2);
    s += u' ';
    s += formattadata(chiaveadata(m.datamovimento));
    s += u' ';
    s += numero;
    s += u' ';
    aggiungitesto(s, nome, 31);
    aggiungitesto(s, m.codicearticolo, 14);
    aggiunginumero(s, quantita, 14);
    aggiunginumero(s, importo, 14);
    return s;
}

// The categories of the articles the print meets, each read once: true
// when the article stays out. An article that is gone, or does not read,
// is printed.
class CategorieArticoli {
public:
    // Needs "ma" open, because the first question about a code reads the article.
    bool escluso(const QString& codice) {
        auto i = esclusi_.constFind(codice);
        if (i != esclusi_.constEnd()) return *i;
        QString trovata, primaria;
        recarticolo a;
        // Only the category is fetched, and it is looked at only if the read succeeded.
        const bool fuori = VmxGet(hma, 0, 1, codice, trovata, primaria, a, &recarticolo::categoria) == 0 &&
                           categoriafuoristampa(a.categoria);
        // A failed read is remembered too, so a missing article is not searched for again on each
        // of its movements.
        esclusi_.insert(codice, fuori);
        return fuori;
    }

private:
    QHash<QString, bool> esclusi_;
};

}  // namespace

// "000123" gives "123" after three blanks, "-007" gives "-7" after four, and "1234567" stays
// whole. "AB12345" is a text and becomes "AB1234". An empty string, or a lone minus sign, also
// takes the text path.
QString numerodocumentomovimento(const QString& numero) {
    QStringView cifre = QStringView(numero).trimmed();
    const bool negativo = cifre.startsWith(u'-');
    if (negativo) cifre = cifre.mid(1);
    if (!cifre.isEmpty() && std::all_of(cifre.begin(), cifre.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // Its value, without going through a double: the digits without
        // their leading zeros.
        while (!cifre.isEmpty() && cifre.front() == u'0') cifre = cifre.mid(1);
        QString valore;
        // For a zero no digits are left, so the value stays empty and even "-0" prints as six
        // blanks.
        if (!cifre.isEmpty()) valore = (negativo ? QStringLiteral("-") : QString()) + cifre.toString();
        QString s;
        aggiunginumero(s, valore, 6);
        return s;
    }
    QString s;
    aggiunginumero(s, QStringView(numero).left(6), 6);
    return s;
}

QString rigamovimento(const recmovimento& m, const QString& nome) { return rigaformattata(m, nome, modelloimporto()); }

QStringList chiusuramovimenti(const QString& regola, double quantita, double valore) {
    // Quantities keep their two decimals in lire as in euro.
    QString q = QStringLiteral("Totale quantità:");
    aggiunginumero(q, formattanumero(quantita, modelloquantita()), 15);
    QString v = QStringLiteral("Totale valore:  ");
    aggiunginumero(v, formattanumero(valore, modellototale()), 15);
    return {regola, q, v, regola};
}

// Dates are compared as strings, which works because yyyymmdd sorts in calendar order. If "mm"
// does not open, the result still has its closing lines, with zero totals.
std::vector<QStringList> pagine_movimenti(const SceltaMovimenti& scelta) {
    const CorniceMagazzino cornice =
        cornicemagazzino(95, 18, QStringLiteral("MOVIMENTI DI MAGAZZINO"), colonnemovimenti(),
                         QString(31, QLatin1Char(' ')) + QStringLiteral("Pag.  "));
    stampa::Pagine pagine = paginemagazzino(cornice);
    const QString formatoimporto = modelloimporto();
    const QString articolo = scelta.articolo.toUpper();
    double totalequantita = 0, totalevalore = 0;
    NomiConti nomi;
    CategorieArticoli categorie;
    aprimm();
    // Saved at once, because opening the next archive may change statoisam.
    const bool mm = statoisam == 0;
    aprima();
    if (mm) {
        QString trovata, primaria;
        recmovimento m;
        auto leggi = [&](qint16 operazione, const QString& chiave) {
            return VmxGet(hmm, chiavedatamovimenti, operazione, chiave, trovata, primaria, m,
                          &recmovimento::tipomovimento, &recmovimento::datamovimento,
                          &recmovimento::numerodocumento, &recmovimento::codicearticolo, &recmovimento::quantita,
                          &recmovimento::valore, &recmovimento::intestatario);
        };
        // The seek finds the first movement of the from-date, or stands
        // before the first one after it.
        statoisam = leggi(1, scelta.inizio);
        bool letto = statoisam == 0;
        // Status 1 after the seek means no movement on the start date itself; the next read then
        // gives the first later one.
        if (statoisam == 1) {
            statoisam = leggi(2, QString());
            letto = statoisam == 0;
        }
        while (letto) {
            // Leaves letto true, so an ordinary end of range is not taken for a failed read. With
            // movements on days 5 and 8 and a range from 6 to 7, the first record read is day 8
            // and the scan stops here without a line.
            if (m.datamovimento > scelta.fine) break;
            // The category test stands last because it may read the article archive, and the
            // earlier conditions spare that for movements already ruled out.
            if ((scelta.tipo.isEmpty() || m.tipomovimento == scelta.tipo) && m.datamovimento >= scelta.inizio &&
                (articolo.isEmpty() || m.codicearticolo.toUpper() == articolo) &&
                (scelta.conto.isEmpty() || m.intestatario == scelta.conto) && !categorie.escluso(m.codicearticolo)) {
                pagine.riga(rigaformattata(m, nomi.nome(m.intestatario), formatoimporto));
                // Inside the same condition as the printed line, so the totals cover exactly the
                // movements listed.
                sommacomestampate(totalequantita, totalevalore, m.quantita, m.valore);
            }
            statoisam = leggi(2, QString());
            letto = statoisam == 0;
        }
        // The end of the archive is no failure; any other status ends the
        // scan with what was read so far, reported once.
        if (!letto && statoisam != 1) erroriarchivi(5, numeroarchivio::movimenti, posizioneletturamovimenti);
        chiudimm();
    }
    chiudima();
    return pagine.chiudi(chiusuramovimenti(cornice.regola, totalequantita, totalevalore));
}

// The hourglass is left on when this returns; the caller restores the pointer.
void stampamovimenti(const SceltaMovimenti& s, bool anteprima) {
    ui::impostapuntatore(ui::clessidra);
    stampapagine(pagine_movimenti(s), anteprima);
}
