#include "archives/scadenze.h"

#include <algorithm>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"

namespace {

QString datachiave(int anno, int mese, int giorno) {
    return QStringLiteral("%1%2%3")
        .arg(anno, 4, 10, QLatin1Char('0'))
        .arg(mese, 2, 10, QLatin1Char('0'))
        .arg(giorno, 2, 10, QLatin1Char('0'));
}

// The condition of the account just read cannot be used.
void avvisocondizione(const QString& motivo) {
    ui::beep();
    ui::messaggio(QStringLiteral("La condizione di pagamento ") + bufpcr.pagamento + motivo, ui::ok,
                  ui::esclamazione, QStringLiteral("Errore"));
}

// Moves (anno, mese) on by `quanti` months; the year follows.
void avanza(int& anno, int& mese, int quanti) {
    int totale = anno * 12 + (mese - 1) + quanti;
    if (totale < 0) totale = 0;
    anno = totale / 12;
    mese = totale % 12 + 1;
}

// One deadline archive: its handle, open and close procedures, counter and
// reporting positions (single deadline, instalments).
struct Destinazione {
    qint32& handle;
    void (*apri)();
    void (*chiudi)();
    const char* contatore;
    PosizioniNumerazione singola;
    PosizioniNumerazione rate;
    // The caller's transaction's own handle, 0 when it holds none.
    qint32 transazione = 0;
};

template <class R>
bool scriviscadenze(R& buffer, const Destinazione& d, const QString& codice, const std::vector<RataFattura>& rate,
                    const QString& numerodoc, const QString& datadoc, const QString& segno) {
    // A handle opened inside the caller's transaction would be a connection
    // of its own on an archive the transaction holds, which waits out the
    // busy wait once the transaction's pending pages lock the file.
    const bool propria = d.transazione == 0;
    if (propria) {
        d.apri();
        if (statoisam != 0) return false;
    }
    const qint32 handle = propria ? d.handle : d.transazione;
    auto scrivi = [&](std::size_t i, const PosizioniNumerazione& posizioni) {
        // Nothing of an earlier write stays in the fields this one does not fill.
        buffer = R{};
        buffer.numerofattura = numerodoc;
        buffer.datafattura = datadoc;
        buffer.intestatario = codice;
        buffer.importo = rate[i].importo;
        buffer.datascadenza = rate[i].datascadenza;
        buffer.datapagamento.clear();
        buffer.chiaveconto = codice + rate[i].datascadenza;
        // What is owed to the party is never collected by bank receipt.
        buffer.tipo = rate[i].importo < 0 ? QStringLiteral("rd") : bufcpagr.tipo;
        buffer.riservato9 = segno;
        return !inseriscinumerato(handle, QString::fromLatin1(d.contatore), codifica(buffer), posizioni).isEmpty();
    };
    bool fatto = true;
    if (bufcpagr.numerorate == 0) {
        for (std::size_t i = 0; i < rate.size() && fatto; ++i) fatto = scrivi(i, d.singola);
    } else {
        // The instalments are counted in the shared `indice2`, left one past
        // the last instalment written.
        for (indice2 = 1; indice2 <= qint16(rate.size()) && fatto; ++indice2)
            fatto = scrivi(std::size_t(indice2 - 1), d.rate);
    }
    if (propria) d.chiudi();
    return fatto;
}

}  // namespace

std::vector<QString> datescadenze(const reccondizionepagamento& c, const QString& datadoc) {
    int anno = datadoc.mid(0, 4).toInt();
    int mese = datadoc.mid(4, 2).toInt();
    const int giornofattura = datadoc.mid(6, 2).toInt();
    if (c.numerorate < 1) return {datachiave(anno, mese, giornofattura)};

    const int regola = c.giornoscadenza;
    const bool regolagiorno = regola == 10 || regola == 15 || regola == 20;
    int lavoro = giornofattura;
    avanza(anno, mese, c.primarata);
    std::vector<QString> date;
    for (int rata = 1; rata <= c.numerorate; ++rata) {
        if (c.saltaagosto == 1 && mese == 8) mese = 9;
        if (regola == 30) {
            lavoro = giornidelmese(anno, mese);
        } else if (regolagiorno) {
            // Only the first instalment can move: afterwards the working day
            // stays at the rule's day.
            if (lavoro <= regola) lavoro = regola;
            if (lavoro > regola) {
                lavoro = regola;
                avanza(anno, mese, 1);
            }
        }
        int giorno = lavoro;
        if (c.agosto == 1 && mese == 8) {
            giorno = 31;
        } else if (c.agosto == 2 && (mese == 8 || mese == 12)) {
            avanza(anno, mese, 1);
            giorno = 15;
        }
        date.push_back(datachiave(anno, mese, std::min(giorno, giornidelmese(anno, mese))));
        avanza(anno, mese, 1);
    }
    return date;
}

namespace {

// What an invoice of total `importo` still owes after the paid deadlines
// `pagate`, exact.
Importo ancoradovuto(double importo, const std::vector<ScadenzaPagata>& pagate) {
    Importo resto = Importo::dadouble(importo);
    for (const ScadenzaPagata& p : pagate) resto = resto - Importo::dadouble(p.importo);
    return resto;
}

}  // namespace

std::vector<RataFattura> ratefattura(reccondizionepagamento c, double importo, const QString& datadoc,
                              const std::vector<ScadenzaPagata>& pagate, bool ineuro) {
    if (importo < 0) c.numerorate = 0;
    const std::vector<QString> date = datescadenze(c, datadoc);
    std::vector<RataFattura> rate;
    const auto ripartisci = [&](Importo totale, const std::vector<QString>& scadenze) {
        const std::vector<double> quote = quoterate(totale.adouble(), int(scadenze.size()), ineuro);
        for (std::size_t i = 0; i < quote.size() && i < scadenze.size(); ++i) rate.push_back({scadenze[i], quote[i]});
    };
    if (pagate.empty()) {
        ripartisci(Importo::dadouble(importo), date);
        return rate;
    }
    // Each paid deadline stands for the instalment due on its day, else for
    // the first one left.
    std::vector<bool> pagata(date.size(), false);
    std::size_t altrove = 0;
    for (const ScadenzaPagata& p : pagate) {
        std::size_t i = 0;
        while (i < date.size() && (pagata[i] || date[i] != p.datascadenza)) ++i;
        if (i < date.size()) pagata[i] = true;
        else ++altrove;
    }
    for (std::size_t i = 0; i < date.size() && altrove > 0; ++i)
        if (!pagata[i]) {
            pagata[i] = true;
            --altrove;
        }
    const Importo resto = ancoradovuto(importo, pagate);
    if (resto == Importo{}) return rate;
    std::vector<QString> aperte;
    for (std::size_t i = 0; i < date.size(); ++i)
        if (!pagata[i]) aperte.push_back(date[i]);
    if (resto < Importo{} || aperte.empty()) {
        rate.push_back({date.back(), resto.adouble()});
        return rate;
    }
    ripartisci(resto, aperte);
    return rate;
}

QString segnoregistrazione(const QString& numreg) { return numreg.isEmpty() ? QString() : annolavoro + numreg; }

bool generascadenze(const QString& nomeintestatario, const double& importo, const QString& numerodoc,
                    const QString& datadoc, const QString& numreg, const ScadenzeRiprese* riprese,
                    ArchiviScadenze transazione) {
    QString trovata, codice;
    statoisam = VmxGet(hpc, 1, 1, nomeintestatario, trovata, codice, bufpcr);
    if (statoisam != 0) {
        // Never deadlines for whatever account the buffer held before.
        erroriarchivi(5, 1, 64);
        return false;
    }
    bool condizione = !bufpcr.pagamento.isEmpty();
    if (condizione) {
        apricpag();
        // The open's failure is reported already: the condition may well exist.
        if (statoisam != 0) return false;
        QString codicecondizione;
        const qint16 letta = VmxGet(hcpag, 1, 1, bufpcr.pagamento, trovata, codicecondizione, bufcpagr);
        if (letta != 0) {
            avvisocondizione(QStringLiteral(" non risulta più registrata"));
            chiudicpag();
            return false;
        }
        chiudicpag();
        condizione = !bufcpagr.tipo.isEmpty();
        if (condizione && (bufcpagr.numerorate < 0 || bufcpagr.numerorate > 4)) {
            avvisocondizione(QStringLiteral(" non è valida: il numero delle rate deve essere da 0 a 4"));
            return false;
        }
    }
    // An invoice under revision that had deadlines keeps owing what it owes
    // when its party's condition is gone: one deadline on its latest due date.
    // Those dates are the schedule of the party they were taken from: never
    // another party's.
    const bool saldo =
        !condizione && riprese && !riprese->ultimascadenza.isEmpty() && riprese->intestatario == codice;
    if (!condizione && !saldo) return true;
    std::vector<RataFattura> rate;
    if (saldo) {
        bufcpagr = reccondizionepagamento{};
        bufcpagr.tipo = QStringLiteral("rd");
        const Importo resto = ancoradovuto(importo, riprese->pagate);
        if (importovalido(importo) && resto != Importo{}) rate.push_back({riprese->ultimascadenza, resto.adouble()});
    } else if (importovalido(importo)) {
        rate = ratefattura(bufcpagr, importo, datadoc, riprese ? riprese->pagate : std::vector<ScadenzaPagata>{},
                           euro == 1);
    }
    if (!importovalido(importo) ||
        std::any_of(rate.begin(), rate.end(), [](const RataFattura& r) { return !importovalido(r.importo); })) {
        // Never deadlines that do not add up to the total.
        ui::beep();
        ui::messaggio(QString::fromLatin1(importotroppogrande), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
        return false;
    }
    if (importo < 0) {
        bufcpagr.numerorate = 0;
        bufcpagr.tipo = QStringLiteral("rd");
    }
    if (rate.empty()) return true;

    const QString segno = segnoregistrazione(numreg);
    const QString& tipo = bufpcr.tipo;
    if (tipo == QLatin1String("c"))
        return scriviscadenze(
            bufsdw, {hsd, aprisd, chiudisd, "scaclird", {66, 67, 17, 68}, {69, 70, 17, 71}, transazione.sd}, codice,
            rate, numerodoc, datadoc, segno);
    if (tipo == QLatin1String("f") || tipo == QLatin1String("ag"))
        return scriviscadenze(
            bufsfw, {hsf, aprisf, chiudisf, "scafornrd", {78, 79, 19, 80}, {81, 82, 19, 83}, transazione.sf}, codice,
            rate, numerodoc, datadoc, segno);
    return true;
}

qint16 bloccascadenza(qint32 handle, const QString& chiave, bool& inriporto) {
    inriporto = false;
    const qint16 stato = bloccarecord(handle, chiave);
    if (stato != 0) return stato;
    if (VmxProvaLock(handle, chiaveriporto) != 3) return 0;
    VmxUnlock(handle, chiave);
    inriporto = true;
    return 3;
}
