/*
 * Works out whether a date falls in a period already printed or settled, and totals the VAT
 * register rows of one account. Month and journal checks compare the date with marks read from
 * "pr" through the shared `bufprr`, so `hpr` must be open beforehand; the settlement check opens
 * "si" itself. The answers become texts, shown as notices or gathered in a list that the user
 * confirms one by one. The totals walk the three VAT registers and overwrite their shared read
 * buffers.
 */
#include "archives/avvisi.h"

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

namespace {

// Reads the final-print mark `nome` of "pr" into `bufprr`; a failure is
// reported and leaves no mark to compare with.
bool leggisegno(const QString& nome) {
    QString trovata, primaria;
    statoisam = VmxGet(hpr, 0, 1, nome, trovata, primaria, bufprr);
    erroriarchivi(5, 4, 56);
    return statoisam == 0;
}

bool duecifre(const QString& t) { return t.size() == 2 && t[0].isDigit() && t[1].isDigit(); }

// Sums taxable and other amounts of the rows of one register whose account
// (field `chiave`) is `conto`, exactly.
template <class R>
Importo totaleregistro(qint32 handle, qint16 chiave, R& buffer, const QString& conto) {
    // Adds up in `Importo` and leaves the conversion to double to the callers, so rounding does
    // not build up row by row: rows of 100 + 5 and 50 + 0 give 155.
    Importo totale;
    QString trovata, primaria;
    auto aggiungi = [&] {
        totale = totale + Importo::dadouble(buffer.imponibile) + Importo::dadouble(buffer.altriimporti);
    };
    if (VmxGet(handle, chiave, 1, conto, trovata, primaria, buffer) == 0) aggiungi();
    statoisam = 0;
    while (statoisam == 0) {
        statoisam = VmxGet(handle, chiave, 2, conto, trovata, primaria, buffer);
        // The reads go on in key order past the account's last row, so the first row of another
        // account ends the sum.
        if (statoisam == 0 && buffer.contropartita != conto) break;
        if (statoisam == 0) aggiungi();
    }
    return totale;
}

}  // namespace

// Returns the last printed month, not the month of `data`, when the latter is covered: mark "03"
// with month "02" gives 3, with month "04" gives 0.
int mesestampatoregistro(const QString& segno, const QString& data) {
    if (!leggisegno(segno)) return 0;
    const QString stampato = bufprr.testo;
    const QString mese = data.mid(3, 2);
    if (!duecifre(stampato) || !duecifre(mese)) return 0;
    const int ultimo = stampato.toInt();
    return ultimo >= 1 && ultimo <= 12 && mese.toInt() <= ultimo ? ultimo : 0;
}

// Maps the current counter to its register mark, "prot3" to "regia3"; any other form gives an
// empty string.
QString segnoacquisti() {
    const QString contatore = contatoreprotocollo;
    if (contatore.size() == 5 && contatore.startsWith(QLatin1String("prot")) && contatore[4] >= u'1' &&
        contatore[4] <= u'9')
        return QStringLiteral("regia") + contatore[4];
    return {};
}

QString testoregistrostampato(bool vendite, int mese) {
    return (vendite ? QStringLiteral("Il registro iva vendite è stato stampato al mese di ")
                    : QStringLiteral("Il registro iva acquisti è stato stampato al mese di ")) +
           mesi[mese];
}

int meseliquidato(const QString& data) {
    const QString testo = data.mid(3, 2);
    if (!duecifre(testo)) return 0;
    const int mese = testo.toInt();
    if (mese < 1 || mese > 12) return 0;
    // Read on a handle of its own: the settlement window may hold "si" open.
    qint32 h = 0;
    if (VmxOpen(nomearchivio(QStringLiteral("si")), 0, 3, h, VmxPassword) != 0) return 0;
    recsaldiiva saldi;
    QString trovata, primaria;
    // The status stays in a local variable, so this check leaves `statoisam` as it was.
    const qint16 stato = VmxGet(h, 0, 1, QStringLiteral("1"), trovata, primaria, saldi);
    VmxClose(h);
    if (stato != 0 || trovata != QLatin1String("1")) return 0;
    // A balance in a later month also closes this one: for month 2, a nonzero `saldo[3]` is enough
    // to return 2.
    for (int k = mese; k <= 12; ++k)
        if (saldi.saldo[std::size_t(k)] != 0) return mese;
    return 0;
}

QString testomeseliquidato(int mese) {
    return QStringLiteral("La liquidazione iva del mese di ") + mesi[mese] +
           QStringLiteral(" è stata memorizzata come definitiva");
}

QStringList avvisimesechiuso(const QString& segno, bool vendite, const QString& data) {
    QStringList avvisi;
    // An empty `segno` skips only the register check; the settlement is still looked up.
    if (!segno.isEmpty())
        if (const int stampato = mesestampatoregistro(segno, data)) avvisi << testoregistrostampato(vendite, stampato);
    if (const int liquidato = meseliquidato(data)) avvisi << testomeseliquidato(liquidato);
    return avvisi;
}

// Stops at the first notice not answered with OK; an empty list counts as confirmed.
bool confermaavvisi(const QStringList& avvisi) {
    for (const QString& avviso : avvisi) {
        ui::beep();
        if (ui::messaggio(avviso, ui::okannulla, ui::esclamazione, QStringLiteral("ATTENZIONE")) != ui::rok)
            return false;
    }
    return true;
}

void avvisoregistroacquisti(QString& data) {
    if (const int stampato = mesestampatoregistro(segnoacquisti(), data))
        controlli::rifiuto(testoregistrostampato(false, stampato), QStringLiteral("ATTENZIONE"));
}

void avvisogiornale(QString& data) {
    if (!leggisegno(QStringLiteral("giornale"))) return;
    const QString stampato = bufprr.testo;
    if (stampato.isEmpty()) return;
    // Both sides are in key form, so they compare as text; the printed date itself counts as
    // covered.
    if (dataachiave(data) <= stampato)
        controlli::rifiuto(QStringLiteral("Il giornale di contabilità è stato stampato al ") +
                               formattadata(chiaveadata(stampato)), QStringLiteral("ATTENZIONE"));
}

// Needs `hia`, `hiv` and `hic` already open, unlike `totaleivaconto`, which opens and closes each
// register around its sum.
double totaleivacontoaperto(const QString& conto) {
    const Importo totale = totaleregistro(hia, 12, bufiar, conto) + totaleregistro(hiv, 11, bufivr, conto) +
                           totaleregistro(hic, 9, buficr, conto);
    return totale.adouble();
}

// Takes the account from `appoggio2` and leaves the result in `totaleconto`.
void totaleivaconto() {
    Importo totale;
    apriia();
    totale = totale + totaleregistro(hia, 12, bufiar, appoggio2);
    chiudiia();
    apriiv();
    totale = totale + totaleregistro(hiv, 11, bufivr, appoggio2);
    chiudiiv();
    apriic();
    totale = totale + totaleregistro(hic, 9, buficr, appoggio2);
    chiudiic();
    totaleconto = totale.adouble();
}
