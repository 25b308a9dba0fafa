#include "vat_deadlines/scadenzari.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/nomiconti.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace {

const char* const scadenzaeliminata =
    "La scadenza è stata eliminata da un'altra postazione: l'elenco viene letto di nuovo";

struct Archivio {
    qint32& handle;
    void (*apri)();
    void (*chiudi)();
    qint16 numero;       // in erroriarchivi
    qint16 lettura;      // position of the read by key before a rewrite
    qint16 riscrittura;  // position of the rewrite
};

Archivio archivio(bool fornitori) {
    if (fornitori) return {hsf, aprisf, chiudisf, 19, 1805, 1806};
    return {hsd, aprisd, chiudisd, 17, 1801, 1802};
}

bool passa(const QString& datapagamento, const QString& tipo, Filtro f) {
    switch (f) {
    case Filtro::nessuno: return true;
    case Filtro::aperte: return datapagamento.isEmpty();
    case Filtro::aperterd: return datapagamento.isEmpty() && tipo == QLatin1String("rd");
    case Filtro::aperterb: return datapagamento.isEmpty() && tipo == QLatin1String("rb");
    }
    return false;
}

template <class R>
QString riga(const R& r, const QString& chiave, Coda coda, const QString& nome) {
    QString s = rigascadenza(r.numerofattura, r.datafattura, nome, r.importo, r.datascadenza);
    switch (coda) {
    case Coda::nessuna: break;
    case Coda::tipo: s += QLatin1Char(' ') + r.tipo; break;
    case Coda::variazione: {
        QString pagata = formattadata(chiaveadata(r.datapagamento));
        // An empty payment date converts to "//", whose number is zero.
        if (pagata.left(2).toInt() == 0) pagata = QString(10, QLatin1Char(' '));
        s += QLatin1Char(' ') + pagata + QString(9, QLatin1Char(' ')) + chiave;
        break;
    }
    case Coda::pagamento: s += QString(9, QLatin1Char(' ')) + chiave; break;
    }
    return s;
}

template <class R>
QString riga(const R& r, const QString& chiave, Coda coda, NomiConti& nomi) {
    return riga(r, chiave, coda, nomi.nome(r.intestatario));
}

// The deadline read still stands as the change list's line `mostrata` shows
// it, every column but the party's name compared.
template <class R>
bool comemostrata(const R& r, const QString& chiave, const QString& mostrata) {
    const QString adesso = riga(r, chiave, Coda::variazione, QString());
    // The name's 30 columns follow the number and the invoice date.
    const qsizetype nome = numerofatturasei(r.numerofattura).size() + 12;
    return mostrata.size() == adesso.size() && QStringView(mostrata).left(nome) == QStringView(adesso).left(nome) &&
           QStringView(mostrata).mid(nome + 30) == QStringView(adesso).mid(nome + 30);
}

template <class R>
QStringList scansione(R& buffer, const QString& seek, const Scansione& s) {
    QStringList righe;
    NomiConti nomi;
    const Archivio a = archivio(s.fornitori);
    ui::impostapuntatore(ui::clessidra);
    a.apri();
    QString trovata, chiave;
    statoisam = VmxGet(a.handle, 5, 1, seek, trovata, chiave, buffer);
    if (statoisam == 0 && passa(buffer.datapagamento, buffer.tipo, s.filtro)) righe << riga(buffer, chiave, s.coda, nomi);
    for (indice = 0; indice < s.limite;) {
        statoisam = VmxGet(a.handle, 5, 2, QString(), trovata, chiave, buffer);
        if (statoisam != 0) break;
        if (!passa(buffer.datapagamento, buffer.tipo, s.filtro)) continue;
        righe << riga(buffer, chiave, s.coda, nomi);
        ++indice;
    }
    a.chiudi();
    ui::impostapuntatore(ui::normale);
    return righe;
}

// A payment, change or deletion of a deadline while the deadline carry-over
// into the next year runs: refused in words.
QString testoriportoincorso() {
    return QStringLiteral("Il trasferimento dello scadenzario nell'anno %1 è in corso: riprovare al termine")
        .arg(annolavoro.toInt() + 1);
}

// The lock of the deadline `chiave` in the open archive `a`, the one every
// payment, change and deletion holds from its read to its write. Refused
// while the carry-over runs: it holds its deadlines until it commits, and
// then they belong to the next year, so no wait would help. False after the
// archive is closed and the failure told.
bool bloccaperscrivere(const Archivio& a, const QString& chiave) {
    bool inriporto = false;
    statoisam = bloccascadenza(a.handle, chiave, inriporto);
    if (statoisam == 0) return true;
    if (!inriporto) erroriarchivi(5, a.numero, a.lettura);
    a.chiudi();
    if (inriporto) controlli::rifiuto(testoriportoincorso());
    return false;
}

// Reads the deadline `chiave` and rewrites it after `cambia` has set the
// write buffer. A failed read writes nothing; so does a record `ammessa`
// refuses (false), whose box it shows after the lock and the archive are
// released: the read and the write stand under the record's lock. A
// deadline that is no longer there, deleted at another workstation since
// the list showed it, is told so in words (also after the release) and
// `eliminata` is set.
template <class R, class F, class A>
bool riscrivi(bool fornitori, R& letto, R& scritto, const QString& chiave, F cambia, A ammessa,
              bool* eliminata = nullptr) {
    const Archivio a = archivio(fornitori);
    a.apri();
    if (!bloccaperscrivere(a, chiave)) return false;
    QString trovata, primaria;
    statoisam = VmxGet(a.handle, 0, 1, chiave, trovata, primaria, letto);
    bool sparita = statoisam == 1;
    if (!sparita) erroriarchivi(5, a.numero, a.lettura);
    bool fatto = false, rifiutata = false;
    if (statoisam == 0 && !(rifiutata = !ammessa(letto, false))) {
        // Whatever the change leaves, the mark of its document included,
        // stays as read.
        scritto = letto;
        cambia(scritto);
        statoisam = VmxPut(a.handle, chiave, scritto, 2);
        // Every deletion takes this lock: a record gone under it is the
        // work of a writer that skipped it, told as a deletion all the same.
        if (statoisam == 1) sparita = true;
        else erroriarchivi(4, a.numero, a.riscrittura);
        fatto = statoisam == 0;
    }
    const qint16 stato = statoisam;
    VmxUnlock(a.handle, chiave);
    a.chiudi();
    statoisam = stato;
    if (rifiutata) ammessa(letto, true);
    if (sparita) {
        controlli::rifiuto(QString::fromUtf8(scadenzaeliminata));
        if (eliminata) *eliminata = true;
    }
    return fatto;
}

template <class R, class F>
bool riscrivi(bool fornitori, R& letto, R& scritto, const QString& chiave, F cambia) {
    return riscrivi(fornitori, letto, scritto, chiave, cambia, [](const R&, bool) { return true; });
}

// The refusal of acting on the deadline `chiave` of the open archive `a`
// when it was carried into the next year; "" otherwise, also when it cannot
// be read (the action then meets that itself).
QString rifiutoaperto(const Archivio& a, bool fornitori, const QString& chiave, AzioneRiportata azione) {
    const qint16 stato = statoisam;
    QString trovata, primaria, rifiuto;
    if (fornitori) {
        recscadenzafornitore r;
        if (VmxGet(a.handle, 0, 1, chiave, trovata, primaria, r) == 0)
            rifiuto = rifiutoscadenzariportata(true, r, azione);
    } else {
        recscadenzacliente r;
        if (VmxGet(a.handle, 0, 1, chiave, trovata, primaria, r) == 0)
            rifiuto = rifiutoscadenzariportata(false, r, azione);
    }
    statoisam = stato;
    return rifiuto;
}

}  // namespace

QString rifiutoscadenza(bool fornitori, const QString& chiave, AzioneRiportata azione) {
    const Archivio a = archivio(fornitori);
    a.apri();
    if (statoisam != 0) return {};
    const QString rifiuto = rifiutoaperto(a, fornitori, chiave, azione);
    a.chiudi();
    return rifiuto;
}

QString inserisciscadenza(bool fornitori) {
    const Archivio a = archivio(fornitori);
    a.apri();
    if (statoisam != 0) return {};
    QString chiave;
    if (fornitori) {
        recscadenzafornitore r;
        copiascadenza(bufsfw, r);
        chiave = inseriscinumerato(hsf, QStringLiteral("scafornrd"), codifica(r), {1143, 1144, 19, 1145});
    } else {
        recscadenzacliente r;
        copiascadenza(bufsdw, r);
        chiave = inseriscinumerato(hsd, QStringLiteral("scaclird"), codifica(r), {1137, 1138, 17, 1139});
    }
    a.chiudi();
    return chiave;
}

QString rigascadenza(const QString& numerofattura, const QString& datafattura, const QString& nome, double importo,
                     const QString& datascadenza) {
    const QString modello = euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###");
    // A number that fills its 14 columns or more still stands apart from the
    // name, so that the change window reads it back whole.
    QString cifre = formattanumero(importo, modello);
    cifre = cifre.size() < 14 ? cifre.rightJustified(14) : QLatin1Char(' ') + cifre;
    return numerofatturasei(numerofattura) + QLatin1Char(' ') +
           formattadata(chiaveadata(datafattura)) + QLatin1Char(' ') + nome.leftJustified(30, QLatin1Char(' '), true) +
           cifre + QLatin1Char(' ') +
           formattadata(chiaveadata(datascadenza));
}

QString numerofatturasei(const QString& numerofattura) {
    // Digits alone, the usual number: its value is the digits without their
    // leading zeros (no need to go through a double).
    QStringView cifre = QStringView(numerofattura).trimmed();
    if (!cifre.isEmpty() && cifre.size() <= 15 &&
        std::all_of(cifre.begin(), cifre.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        while (!cifre.isEmpty() && cifre.front() == u'0') cifre = cifre.mid(1);
        QString s;
        s.reserve(std::max<qsizetype>(6, cifre.size()));
        s += cifre;
        while (s.size() < 6) s += u' ';
        return s;
    }
    bool numerico = false;
    const double numero = numerofattura.trimmed().toDouble(&numerico);
    // A number is never cut: a wider one widens the line. A text keeps to its six columns.
    if (numerico) return formattanumero(numero, QStringLiteral("######")).leftJustified(6);
    return numerofattura.leftJustified(6, QLatin1Char(' '), true);
}

QStringList scansionescadenze(const QString& data, const Scansione& s) {
    const QString seek = dataa8cifre(data);
    return s.fornitori ? scansione(bufsfr, seek, s) : scansione(bufsdr, seek, s);
}

QString chiaveriga(const QString& riga) { return riga.right(8); }

ValoriVariazione valorivariazione(const QString& riga) {
    // From the end: key 8, 9 blanks, payment date 10, a blank, due date 10,
    // a blank; before them the amount, right-aligned after the name's 30
    // columns, with a blank before it (see rigascadenza).
    const int data = int(riga.size()) - 38;
    if (data < 1) return {};
    const QString importo = riga.left(data - 1).section(QLatin1Char(' '), -1);
    return {importoditesto(importo), importo, riga.mid(data, 10)};
}

bool controlladalla(QString& data) {
    if (data == mascheradata || data == QLatin1String("__/__/____")) data = oggi;
    QString controllo = data;
    return controlladata(controllo);
}

double importoditesto(const QString& testo) {
    QString t = testo.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

EsitoVariazione variascadenza(bool fornitori, const QString& riga, double importo, const QString& datascadenza) {
    const QString chiave = chiaveriga(riga);
    auto cambia = [&](auto& w) {
        w.importo = importo;
        w.datascadenza = datascadenza;
        w.chiaveconto = w.intestatario + datascadenza;
    };
    bool modificata = false, eliminata = false;
    QString riportata;
    // What the user typed is a change of the deadline the list showed: one
    // changed elsewhere meanwhile is not written over. One carried into the
    // next year is changed there.
    auto mostrata = [&](const auto& r, bool avvisa) {
        if (!avvisa) riportata = rifiutoscadenzariportata(fornitori, r, AzioneRiportata::modifica);
        if (!riportata.isEmpty()) {
            if (avvisa) controlli::rifiuto(riportata);
            return false;
        }
        modificata = !comemostrata(r, chiave, riga);
        if (modificata && avvisa)
            controlli::rifiuto(
                QStringLiteral("La scadenza è stata modificata da un'altra postazione: l'elenco viene letto di nuovo"));
        return !modificata;
    };
    const bool variata = fornitori ? riscrivi(true, bufsfr, bufsfw, chiave, cambia, mostrata, &eliminata)
                                   : riscrivi(false, bufsdr, bufsdw, chiave, cambia, mostrata, &eliminata);
    if (variata) return EsitoVariazione::variata;
    if (eliminata) return EsitoVariazione::eliminata;
    if (!riportata.isEmpty()) return EsitoVariazione::riportata;
    return modificata ? EsitoVariazione::modificata : EsitoVariazione::fallita;
}

EsitoEliminazione eliminascadenza(bool fornitori, const QString& chiave) {
    const Archivio a = archivio(fornitori);
    a.apri();
    // The lock a change or a payment holds from its read to its rewrite.
    if (!bloccaperscrivere(a, chiave)) return EsitoEliminazione::fallita;
    // Read again under the lock: one carried into the next year is deleted
    // there.
    if (const QString riportata = rifiutoaperto(a, fornitori, chiave, AzioneRiportata::eliminazione);
        !riportata.isEmpty()) {
        VmxUnlock(a.handle, chiave);
        a.chiudi();
        controlli::rifiuto(riportata);
        return EsitoEliminazione::riportata;
    }
    statoisam = VmxDelete(a.handle, chiave);
    const qint16 stato = statoisam;
    VmxUnlock(a.handle, chiave);
    a.chiudi();
    statoisam = stato;
    if (stato == 0) return EsitoEliminazione::eliminata;
    if (stato != 1) return EsitoEliminazione::fallita;
    controlli::rifiuto(QString::fromUtf8(scadenzaeliminata));
    return EsitoEliminazione::giaeliminata;
}

namespace {

// The deadlines of one invoice through key 3, in key order, all read before
// anything is written: a walk never reads past a record it has changed. 0
// or the status of a failed read, for the caller to report.
template <class R>
qint16 leggiscadenzefattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                            const QString& datafattura, std::vector<std::pair<QString, R>>& trovate) {
    QString trovata, chiave;
    R r;
    qint16 stato = VmxGet(handle, 3, 1, intestatario, trovata, chiave, r);
    while (stato == 0 && r.intestatario == intestatario) {
        if (r.numerofattura == numerofattura && r.datafattura == datafattura) trovate.emplace_back(chiave, r);
        stato = VmxGet(handle, 3, 2, QString(), trovata, chiave, r);
    }
    return stato == 1 ? 0 : stato;
}

// The same, a failed read reported at `posizione`.
template <class R>
bool scadenzefattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                     const QString& datafattura, qint16 archivio, qint16 posizione,
                     std::vector<std::pair<QString, R>>& trovate) {
    const qint16 stato = leggiscadenzefattura(handle, intestatario, numerofattura, datafattura, trovate);
    if (stato != 0) {
        statoisam = stato;
        erroriarchivi(5, archivio, posizione);
        return false;
    }
    return true;
}

bool elimina(qint32 handle, const QString& chiave, qint16 archivio, qint16 posizione) {
    // Held already when the posting locked its deadlines first
    // (bloccascadenzefattura); inside the transaction it is never waited
    // for, since a payment holding it waits on the transaction's archives.
    statoisam = VmxLock(handle, chiave);
    if (statoisam != 0) {
        erroriarchivi(6, archivio, posizione);
        return false;
    }
    const bool transazione = VmxInTrans();
    statoisam = VmxDelete(handle, chiave);
    if (!transazione) {
        const qint16 stato = statoisam;
        VmxUnlock(handle, chiave);
        statoisam = stato;
    }
    if (statoisam == 0) return true;
    erroriarchivi(6, archivio, posizione);
    return false;
}

// Takes the deadlines of `trovate` marked in `proprio`: with `riprese` (a
// revision) the paid ones stay and are listed there, and the latest due date
// of all of them is noted.
template <class R>
bool eliminascelte(qint32 handle, const std::vector<std::pair<QString, R>>& trovate, const std::vector<bool>& proprio,
                   qint16 archivio, qint16 posizione, ScadenzeRiprese* riprese) {
    for (std::size_t i = 0; i < trovate.size(); ++i) {
        if (!proprio[i]) continue;
        const auto& [k, r] = trovate[i];
        if (riprese && r.datascadenza > riprese->ultimascadenza) riprese->ultimascadenza = r.datascadenza;
        if (riprese && !r.datapagamento.isEmpty()) {
            riprese->pagate.push_back({k, r.datascadenza, r.datapagamento, r.importo});
        } else if (!elimina(handle, k, archivio, posizione)) {
            return false;
        }
    }
    statoisam = 0;
    return true;
}

template <class R>
bool eliminascadenzedi(qint32 handle, const QString& intestatario, const QString& numerofattura,
                       const QString& datafattura, qint16 archivio, qint16 posizione,
                       std::vector<ScadenzaPagata>* pagate) {
    std::vector<std::pair<QString, R>> trovate;
    if (!scadenzefattura(handle, intestatario, numerofattura, datafattura, archivio, posizione, trovate))
        return false;
    ScadenzeRiprese riprese;
    if (!eliminascelte(handle, trovate, std::vector<bool>(trovate.size(), true), archivio, posizione,
                       pagate ? &riprese : nullptr))
        return false;
    if (pagate) *pagate = std::move(riprese.pagate);
    return true;
}

void scadenzeindistinte(const QString& numerofattura, const QString& datafattura) {
    ui::beep();
    ui::messaggio(QStringLiteral("Non è possibile distinguere le scadenze della fattura n. ") +
                      numerofatturasei(numerofattura).trimmed() + QStringLiteral(" del ") + formattadata(chiaveadata(datafattura)) +
                      QStringLiteral(" da quelle di un altro documento con lo stesso numero, la stessa data e lo "
                                     "stesso intestatario: l'operazione non è stata eseguita"),
                  ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}

// The deadlines of one invoice into `trovate`, and which of them are its
// own (scadenzeproprie); none when nobody can tell, or after a failed read
// (reported, statoisam not 0).
template <class R>
std::optional<std::vector<bool>> trovaproprie(qint32 handle, qint32 registro, qint32 documenti,
                                              const QString& intestatario, const QString& numerofattura,
                                              const QString& datafattura, const QString& numreg, qint16 archivio,
                                              qint16 posizione, bool fornitori,
                                              std::vector<std::pair<QString, R>>& trovate) {
    statoisam = 0;
    if (!scadenzefattura(handle, intestatario, numerofattura, datafattura, archivio, posizione, trovate))
        return std::nullopt;
    const QString segno = segnoregistrazione(numreg);
    std::vector<QString> segni;
    for (const auto& [k, r] : trovate) segni.push_back(r.riservato9);
    // The other documents matter only for deadlines that carry no mark,
    // when none carries the invoice's own: read only then.
    std::optional<std::vector<bool>> proprio = scadenzeproprie(segni, segno, std::nullopt);
    if (!proprio)
        proprio = scadenzeproprie(
            segni, segno,
            altridocumenti(registro, documenti, fornitori, intestatario, numerofattura, datafattura, numreg));
    statoisam = 0;
    return proprio;
}

template <class R>
bool eliminaproprie(qint32 handle, qint32 registro, qint32 documenti, const QString& intestatario,
                    const QString& numerofattura, const QString& datafattura, const QString& numreg,
                    qint16 archivio, qint16 posizione, bool fornitori, ScadenzeRiprese* riprese) {
    std::vector<std::pair<QString, R>> trovate;
    const std::optional<std::vector<bool>> proprio = trovaproprie(
        handle, registro, documenti, intestatario, numerofattura, datafattura, numreg, archivio, posizione,
        fornitori, trovate);
    if (!proprio) {
        if (statoisam != 0) return false;
        scadenzeindistinte(numerofattura, datafattura);
        return false;
    }
    if (riprese) riprese->intestatario = intestatario;
    return eliminascelte(handle, trovate, *proprio, archivio, posizione, riprese);
}

// The paid ones among the deadlines eliminaproprie would take, read only.
template <class R>
std::vector<ScadenzaPagata> pagateproprie(qint32 handle, qint32 registro, qint32 documenti,
                                          const QString& intestatario, const QString& numerofattura,
                                          const QString& datafattura, const QString& numreg, qint16 archivio,
                                          qint16 posizione, bool fornitori) {
    std::vector<std::pair<QString, R>> trovate;
    const std::optional<std::vector<bool>> proprio = trovaproprie(
        handle, registro, documenti, intestatario, numerofattura, datafattura, numreg, archivio, posizione,
        fornitori, trovate);
    std::vector<ScadenzaPagata> pagate;
    for (std::size_t i = 0; proprio && i < trovate.size(); ++i) {
        const auto& [k, r] = trovate[i];
        if ((*proprio)[i] && !r.datapagamento.isEmpty())
            pagate.push_back({k, r.datascadenza, r.datapagamento, r.importo});
    }
    return pagate;
}

template <class R>
bool riportapagamentidi(qint32 handle, const QString& intestatario, const QString& numerofattura,
                        const QString& datafattura, const QString& segno, const std::vector<ScadenzaPagata>& pagate,
                        qint16 archivio, qint16 posizione) {
    for (const ScadenzaPagata& p : pagate) {
        QString trovata, chiave;
        R r;
        statoisam = VmxGet(handle, 0, 1, p.chiave, trovata, chiave, r);
        if (statoisam != 0) {
            erroriarchivi(5, archivio, posizione);
            return false;
        }
        if (r.intestatario == intestatario && r.numerofattura == numerofattura && r.datafattura == datafattura &&
            r.riservato9 == segno)
            continue;
        r.intestatario = intestatario;
        r.numerofattura = numerofattura;
        r.datafattura = datafattura;
        r.chiaveconto = intestatario + r.datascadenza;
        r.riservato9 = segno;
        statoisam = VmxPut(handle, p.chiave, r, 2);
        if (statoisam != 0) {
            erroriarchivi(4, archivio, posizione);
            return false;
        }
    }
    statoisam = 0;
    return true;
}

// The mark of registration `numreg` added to `altri`, once.
void aggiungisegno(std::vector<QString>& altri, const QString& numreg) {
    const QString segno = segnoregistrazione(numreg);
    if (std::find(altri.begin(), altri.end(), segno) == altri.end()) altri.push_back(segno);
}

// The registrations other than `numreg` with register rows of party, number
// and date, walked by key `chiave` from `inizio` while `dentro` holds, added
// to `altri` each once; false when a read failed.
template <class R, class D>
bool altrarighe(qint32 handle, qint16 chiave, const QString& inizio, D dentro, const QString& intestatario,
                const QString& numerofattura, const QString& datafattura, const QString& numreg,
                std::vector<QString>& altri) {
    QString trovata, primaria;
    R r;
    qint16 stato = VmxGet(handle, chiave, 1, inizio, trovata, primaria, r);
    while (stato == 0 && dentro(r)) {
        if (r.intestatario == intestatario && r.numerodocumento == numerofattura &&
            dataachiave(r.datadocumento) == datafattura && r.numreg != numreg)
            aggiungisegno(altri, r.numreg);
        stato = VmxGet(handle, chiave, 2, QString(), trovata, primaria, r);
    }
    return stato == 0 || stato == 1;
}

}  // namespace

std::optional<std::vector<bool>> scadenzeproprie(const std::vector<QString>& segni, const QString& proprio,
                                                 const std::optional<std::vector<QString>>& altri) {
    std::vector<bool> scelte(segni.size(), false);
    bool trovate = false;
    for (std::size_t i = 0; i < segni.size(); ++i) {
        scelte[i] = !proprio.isEmpty() && segni[i] == proprio;
        trovate = trovate || scelte[i];
    }
    if (trovate) return scelte;
    // None carries its mark: the unmarked ones are its own when no other
    // document can have written them, that is when every other one has its
    // own marked deadlines here (a document posted since the marks came
    // carries them on all of its deadlines).
    bool senzasegno = false;
    for (std::size_t i = 0; i < segni.size(); ++i) {
        scelte[i] = segni[i].isEmpty();
        senzasegno = senzasegno || scelte[i];
    }
    if (!senzasegno) return scelte;
    if (!altri) return std::nullopt;
    for (const QString& altro : *altri)
        if (altro.isEmpty() || std::find(segni.begin(), segni.end(), altro) == segni.end()) return std::nullopt;
    return scelte;
}

std::optional<std::vector<QString>> altridocumenti(qint32 registro, qint32 documenti, bool fornitori,
                                                   const QString& intestatario, const QString& numerofattura,
                                                   const QString& datafattura, const QString& numreg) {
    std::vector<QString> altri;
    const bool letti =
        fornitori ? altrarighe<recivaacquisti>(
                        registro, 5, intestatario, [&](const recivaacquisti& r) { return r.intestatario == intestatario; },
                        intestatario, numerofattura, datafattura, numreg, altri)
                  : altrarighe<recivavendite>(
                        registro, 2, numerofattura,
                        [&](const recivavendite& r) { return r.numerodocumento == numerofattura; }, intestatario,
                        numerofattura, datafattura, numreg, altri);
    if (!letti) return std::nullopt;
    if (fornitori || documenti == 0) return altri;
    QString trovata, chiave;
    recdocumento d;
    qint16 stato = VmxGet(documenti, 6, 1, numerofattura, trovata, chiave, d);
    while (stato == 0 && d.numero[6] == numerofattura) {
        if (d.intestatario == intestatario && d.data[6] == datafattura && d.numreg != numreg)
            aggiungisegno(altri, d.numreg);
        stato = VmxGet(documenti, 6, 2, QString(), trovata, chiave, d);
    }
    if (stato != 0 && stato != 1) return std::nullopt;
    return altri;
}

bool eliminascadenzefattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                            const QString& datafattura, qint16 posizione, bool fornitori,
                            std::vector<ScadenzaPagata>* pagate) {
    return fornitori ? eliminascadenzedi<recscadenzafornitore>(handle, intestatario, numerofattura, datafattura, 19,
                                                               posizione, pagate)
                     : eliminascadenzedi<recscadenzacliente>(handle, intestatario, numerofattura, datafattura, 17,
                                                             posizione, pagate);
}

namespace {

// The keys of the deadlines of one invoice, in key order; 0 or the status
// of a failed read.
template <class R>
qint16 chiavifattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                     const QString& datafattura, std::vector<QString>& chiavi) {
    std::vector<std::pair<QString, R>> trovate;
    const qint16 stato = leggiscadenzefattura(handle, intestatario, numerofattura, datafattura, trovate);
    for (const auto& t : trovate) chiavi.push_back(t.first);
    return stato;
}

}  // namespace

bool bloccascadenzefattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                           const QString& datafattura, qint16 posizione, bool fornitori,
                           std::vector<std::pair<qint32, QString>>& presi) {
    std::vector<QString> chiavi;
    statoisam = fornitori
                    ? chiavifattura<recscadenzafornitore>(handle, intestatario, numerofattura, datafattura, chiavi)
                    : chiavifattura<recscadenzacliente>(handle, intestatario, numerofattura, datafattura, chiavi);
    // Refused while the deadline carry-over runs, as a payment is: what it
    // carries must not be deleted or rewritten before its commit.
    bool inriporto = false;
    for (std::size_t i = 0; statoisam == 0 && i < chiavi.size(); ++i) {
        statoisam = bloccascadenza(handle, chiavi[i], inriporto);
        if (statoisam == 0) presi.emplace_back(handle, chiavi[i]);
    }
    if (statoisam == 0) return true;
    // Every lock released before the report: nobody waits on a person
    // reading it.
    const qint16 stato = statoisam;
    for (const auto& [h, k] : presi) VmxUnlock(h, k);
    presi.clear();
    statoisam = stato;
    if (inriporto)
        controlli::rifiuto(testoriportoincorso());
    else
        erroriarchivi(5, fornitori ? 19 : 17, posizione);
    return false;
}

bool eliminascadenzeproprie(qint32 handle, qint32 registro, qint32 documenti, const QString& intestatario,
                            const QString& numerofattura, const QString& datafattura, const QString& numreg,
                            qint16 posizione, bool fornitori, ScadenzeRiprese* riprese) {
    return fornitori ? eliminaproprie<recscadenzafornitore>(handle, registro, documenti, intestatario, numerofattura,
                                                            datafattura, numreg, 19, posizione, true, riprese)
                     : eliminaproprie<recscadenzacliente>(handle, registro, documenti, intestatario, numerofattura,
                                                          datafattura, numreg, 17, posizione, false, riprese);
}

std::vector<ScadenzaPagata> scadenzepagateproprie(qint32 handle, qint32 registro, qint32 documenti,
                                                  const QString& intestatario, const QString& numerofattura,
                                                  const QString& datafattura, const QString& numreg,
                                                  qint16 posizione, bool fornitori) {
    return fornitori ? pagateproprie<recscadenzafornitore>(handle, registro, documenti, intestatario, numerofattura,
                                                           datafattura, numreg, 19, posizione, true)
                     : pagateproprie<recscadenzacliente>(handle, registro, documenti, intestatario, numerofattura,
                                                         datafattura, numreg, 17, posizione, false);
}

QString testoscadenzepagate(const std::vector<ScadenzaPagata>& pagate) {
    if (pagate.empty()) return {};
    Importo totale;
    for (const ScadenzaPagata& p : pagate) totale = totale + Importo::dadouble(p.importo);
    const QString importo = importomostrato(totale.adouble(), euro == 1);
    if (pagate.size() == 1)
        return QStringLiteral("1 scadenza già pagata, per ") + importo +
               QStringLiteral(", sarà eliminata con il suo pagamento");
    return QString::number(pagate.size()) + QStringLiteral(" scadenze già pagate, per ") + importo +
           QStringLiteral(", saranno eliminate con i loro pagamenti");
}

bool stessepagate(const std::vector<ScadenzaPagata>& a, const std::vector<ScadenzaPagata>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].chiave != b[i].chiave || a[i].datascadenza != b[i].datascadenza ||
            a[i].datapagamento != b[i].datapagamento || a[i].importo != b[i].importo)
            return false;
    return true;
}

bool riportapagamenti(qint32 handle, const QString& intestatario, const QString& numerofattura,
                      const QString& datafattura, const QString& numreg, const std::vector<ScadenzaPagata>& pagate,
                      qint16 posizione, bool fornitori) {
    const QString segno = segnoregistrazione(numreg);
    return fornitori ? riportapagamentidi<recscadenzafornitore>(handle, intestatario, numerofattura, datafattura,
                                                                segno, pagate, 19, posizione)
                     : riportapagamentidi<recscadenzacliente>(handle, intestatario, numerofattura, datafattura,
                                                              segno, pagate, 17, posizione);
}

EsitoPagamento pagascadenza(bool fornitori, const QString& chiave, const QString& datapagamento) {
    auto cambia = [&](auto& w) { w.datapagamento = datapagamento; };
    bool giapagata = false;
    QString riportata;
    // A payment is a fact: the one another workstation registered stands.
    // One carried into the next year is paid there.
    auto aperta = [&](const auto& r, bool avvisa) {
        if (!avvisa) riportata = rifiutoscadenzariportata(fornitori, r, AzioneRiportata::pagamento);
        if (!riportata.isEmpty()) {
            if (avvisa) controlli::rifiuto(riportata);
            return false;
        }
        giapagata = !r.datapagamento.isEmpty();
        if (giapagata && avvisa)
            controlli::rifiuto(QStringLiteral("La scadenza è già stata pagata il ") +
                               formattadata(chiaveadata(r.datapagamento)));
        return !giapagata;
    };
    bool eliminata = false;
    const bool pagata = fornitori ? riscrivi(true, bufsfr, bufsfw, chiave, cambia, aperta, &eliminata)
                                  : riscrivi(false, bufsdr, bufsdw, chiave, cambia, aperta, &eliminata);
    if (pagata) return EsitoPagamento::pagata;
    if (eliminata) return EsitoPagamento::eliminata;
    if (!riportata.isEmpty()) return EsitoPagamento::riportata;
    return giapagata ? EsitoPagamento::giapagata : EsitoPagamento::fallito;
}
