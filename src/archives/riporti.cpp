#include "archives/riporti.h"

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

#include <QCryptographicHash>
#include <QSet>
#include <QUuid>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// An archive of the company read under a handle of its own, closed at the
// end of the look-up; one that does not open holds nothing.
struct ArchivioAnno {
    qint32 handle = 0;
    qint16 stato = 0;
    ArchivioAnno(const QString& codice, const QString& anno) {
        stato = VmxOpen(nomearchivio(codice, anno, codazienda), 0, 3, handle, VmxPassword);
        if (stato != 0) handle = 0;
    }
    ~ArchivioAnno() {
        if (handle) VmxClose(handle);
    }
};

// A look-up reads only: it leaves the status of the caller's last call.
struct StatoConservato {
    qint16 stato = statoisam;
    ~StatoConservato() { statoisam = stato; }
};

// The year after the working year, four digits; "" without a working
// company and year.
QString annodopo() { return codazienda.isEmpty() ? QString() : annovicino(annolavoro, 1); }

// Record "1" of year `anno`'s "ct" in `e`: the read's status, or -1 when
// the archive does not open (the year is gone).
qint16 leggiesercizio(const QString& anno, recesercizio& e) {
    const ArchivioAnno ct(QStringLiteral("ct"), anno);
    if (!ct.handle) return -1;
    QString letta, chiave;
    return VmxGet(ct.handle, 0, 1, QStringLiteral("1"), letta, chiave, e);
}

// The year after the working year when its record "1" says that the items
// of kind `documenti` it received are known only by the earlier rule; ""
// otherwise (no next year, or the marks hold).
QString annoanteriore(bool documenti) {
    const QString successivo = annodopo();
    if (successivo.isEmpty()) return {};
    recesercizio e;
    if (leggiesercizio(successivo, e) != 0) return {};
    return riportoanteriore(e, documenti) ? successivo : QString();
}

// The earlier rule for a deadline, on the next year's archive `h`: one of
// the party (key 3) with the same invoice and due date, or, for an unpaid
// one of a numbered invoice (or any one when `fattura`: the invoice is
// asked about), any of the same invoice.
template <class R>
bool scadenzaanteriore(qint32 h, const R& r, bool fattura) {
    if (!h || r.intestatario.isEmpty()) return false;
    const bool numerata = !r.numerofattura.trimmed().isEmpty() && !r.datafattura.trimmed().isEmpty();
    const bool ognirata = numerata && (fattura || r.datapagamento.isEmpty());
    QString letta, chiave;
    R c;
    qint16 stato = VmxGet(h, 3, 1, r.intestatario, letta, chiave, c);
    while (stato == 0 && c.intestatario == r.intestatario) {
        if (c.numerofattura == r.numerofattura && c.datafattura == r.datafattura &&
            (ognirata || c.datascadenza == r.datascadenza))
            return true;
        stato = VmxGet(h, 3, 2, QString(), letta, chiave, c);
    }
    return false;
}

// The earlier rule for a deadline of the working year without a mark.
template <class R>
QString scadenzaanteriore(const R& r, bool fattura) {
    const StatoConservato conservato;
    const QString anno = annoanteriore(false);
    if (anno.isEmpty()) return {};
    const bool fornitori = std::is_same_v<R, recscadenzafornitore>;
    const ArchivioAnno a(fornitori ? QStringLiteral("sf") : QStringLiteral("sd"), anno);
    return scadenzaanteriore(a.handle, r, fattura) ? anno : QString();
}

// The earlier rule for stage `tipo` of `d` on the next year's "xx" `h`: a
// chain under its number with the same date and party, or, for a stage
// still open, one under any number with the same date, party and first line
// (the transfer renumbered a copy whose number the year held). A stage dated
// in the old year can only have come there by the transfer.
bool stadioanteriore(qint32 h, const recdocumento& d, size_t tipo) {
    QString letta, chiave;
    recdocumento c;
    const QString& numero = d.numero[tipo];
    qint16 stato = VmxGet(h, qint16(tipo), 1, numero, letta, chiave, c);
    while (stato == 0 && c.numero[tipo] == numero) {
        if (c.data[tipo] == d.data[tipo] && c.intestatario == d.intestatario) return true;
        stato = VmxGet(h, qint16(tipo), 2, QString(), letta, chiave, c);
    }
    if (!stadioaperto(d, tipo)) return false;
    VmxBOF(h, qint16(tipo));
    while (VmxGet(h, qint16(tipo), 2, QString(), letta, chiave, c) == 0)
        if (!c.numero[tipo].isEmpty() && c.data[tipo] == d.data[tipo] && c.intestatario == d.intestatario &&
            c.codice[1] == d.codice[1] && c.descrizione[1] == d.descrizione[1])
            return true;
    return false;
}

// Whether an instalment of the invoice among the working year's deadlines
// of the party `intestatario` (key 3) carries a mark still standing, or,
// in a year carried by the earlier version, has a copy in the next year.
template <class R>
QString rataportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                    const QString& datafattura) {
    const StatoConservato conservato;
    if (intestatario.isEmpty()) return {};
    const ArchivioAnno a(fornitori ? QStringLiteral("sf") : QStringLiteral("sd"), annolavoro);
    if (!a.handle) return {};
    QString letta, chiave;
    R r;
    qint16 stato = VmxGet(a.handle, 3, 1, intestatario, letta, chiave, r);
    while (stato == 0 && r.intestatario == intestatario) {
        if (r.numerofattura == numerofattura && r.datafattura == datafattura && !segnodi(r.riservato10).isEmpty())
            if (const QString anno = annoriporto(r.riservato10, fornitori ? QStringLiteral("sf") : QStringLiteral("sd"));
                !anno.isEmpty())
                return anno;
        stato = VmxGet(a.handle, 3, 2, QString(), letta, chiave, r);
    }
    R fattura;
    fattura.intestatario = intestatario;
    fattura.numerofattura = numerofattura;
    fattura.datafattura = datafattura;
    return scadenzaanteriore(fattura, true);
}

}  // namespace

bool stadioaperto(const recdocumento& d, size_t tipo) {
    if (tipo == 2) return d.numero[4].isEmpty() && d.numero[6].isEmpty();
    return d.numero[11].isEmpty();
}

const QString identitaanno(const recesercizio& ct) { return ct.riservato6.section(u'|', 0, 0); }

bool riportoanteriore(const recesercizio& ct, bool documenti) {
    if ((documenti ? ct.documentitrasferiti : ct.scadenzetrasferite) != QLatin1String("n")) return false;
    return identitaanno(ct).isEmpty() || ct.riservato6.section(u'|', 1).contains(documenti ? u'd' : u's');
}

QStringList riportidellanno(const recesercizio& ct) {
    QStringList corse{identitaanno(ct)};
    corse += ct.riservato3.split(u' ', Qt::SkipEmptyParts);
    corse.removeAll(QString());
    return corse;
}

QString nuovacorsa(recesercizio& ct, bool documenti) {
    const QString corsa = nuovaidentita();
    QString dariconoscere;
    if (riportoanteriore(ct, !documenti)) dariconoscere = documenti ? QStringLiteral("s") : QStringLiteral("d");
    // The year's first run gives it its identity; the later ones are
    // listed after it.
    const QString identita = identitaanno(ct);
    if (identita.isEmpty())
        ct.riservato6 = dariconoscere.isEmpty() ? corsa : corsa + u'|' + dariconoscere;
    else {
        ct.riservato6 = dariconoscere.isEmpty() ? identita : identita + u'|' + dariconoscere;
        ct.riservato3 = ct.riservato3.isEmpty() ? corsa : ct.riservato3 + u' ' + corsa;
    }
    return corsa;
}

QStringView parola(QStringView testo, int n) {
    for (; n > 0; --n) {
        const qsizetype spazio = testo.indexOf(u' ');
        if (spazio < 0) return {};
        testo = testo.sliced(spazio + 1);
    }
    const qsizetype spazio = testo.indexOf(u' ');
    return spazio < 0 ? testo : testo.first(spazio);
}

bool copiadellavoce(const CopiaRiportata& copia, const QString& anno, const QStringList& corse,
                    const VoceOriginale& v) {
    // The mark the run wrote on the item itself: the year, the run and the
    // copy's key. A key a restore gave the copy's year to another copy
    // since comes with another run.
    // Its words read in place: every copy of a year goes through here when
    // years are agreed.
    if (!v.segno.isEmpty() && !anno.isEmpty()) {
        const QStringView chiavecopia = parola(v.segno, 2);
        const QStringView corsa = parola(v.segno, 1);
        if (parola(v.segno, 0) == anno && !corsa.isEmpty() &&
            (chiavecopia.isEmpty() ? corsa == copia.corsa
                                   : chiavecopia == copia.chiave &&
                                         (corsa == copia.corsa || !corse.contains(copia.corsa))))
            return true;
    }
    // A copy of an earlier version: the earlier fingerprint, the same for
    // every instalment of one invoice, under the item's key. What it holds
    // itself may differ: whether it was changed in its own year or the item
    // in the old year cannot be told, and it still stands for the item, so
    // that no item is carried twice (a restore names it).
    if (copia.riportato.isEmpty()) return copia.impronta == v.anteriore();
    return copia.impronta == v.impronta && copia.riportato == v.voce();
}

const CopiaRiportata* copiadi(const CopieRiportate& copie, const QString& chiave, const VoceOriginale& v,
                              const QString& anno, const QStringList& corse) {
    const auto [da, a] = copie.equal_range(chiave);
    for (auto c = da; c != a; ++c)
        if (copiadellavoce(c->second, anno, corse, v)) return &c->second;
    return nullptr;
}

QString corsadellacopia(const CopiaRiportata& copia, const recesercizio& ct, const QString& ripiego) {
    return corsadellacopia(copia, riportidellanno(ct), ripiego);
}

QString corsadellacopia(const CopiaRiportata& copia, const QStringList& corse, const QString& ripiego) {
    return corse.contains(copia.corsa) ? copia.corsa : ripiego;
}

bool segnatodallacorsa(const QString& campo, const QString& corsa) {
    return !corsa.isEmpty() && segnodi(campo).section(u' ', 1, 1) == corsa;
}

void senzacorsa(recesercizio& ct, const recesercizio& letto) { ct.riservato3 = letto.riservato3; }

const QString chiavetolte = QStringLiteral("t");

QString copiatolta(const QString& codice, const QString& corsa, const QString& copia) {
    return codice + QLatin1Char(' ') + corsa + QLatin1Char(' ') + copia;
}

QStringList copietolte(const recesercizio& t) { return t.riservato1.split(u'\n', Qt::SkipEmptyParts); }

void aggiungitolte(recesercizio& t, const QStringList& nuove, const QStringList& corse) {
    QStringList righe;
    QSet<QString> viste;
    const QSet<QString> tenute(corse.begin(), corse.end()), aggiunte(nuove.begin(), nuove.end());
    // A line of a run the year no longer holds goes at the next writing
    // (until then it may still free a mark the old year holds of that run,
    // which a restore reads from the record as it found it; a rerun finds it
    // again kept with the restore's mark). A line just added stays, whatever
    // its run: the restore that wrote it, stopped and run again, finds the
    // old year's mark again as the backup holds it, and frees it as the
    // whole restore did. A line added again stays where it was, so that the
    // rerun writes the lines in the order the whole restore did.
    const auto aggiungi = [&](const QString& r, bool nuova) {
        if ((nuova || aggiunte.contains(r) || tenute.contains(r.section(u' ', 1, 1))) && !viste.contains(r)) {
            viste.insert(r);
            righe << r;
        }
    };
    for (const QString& r : copietolte(t)) aggiungi(r, false);
    for (const QString& r : nuove) aggiungi(r, true);
    t.riservato1 = righe.join(u'\n');
}

bool segnovalido(const QString& segno, const QString& anno, const recesercizio& ct) {
    return segnovalido(segno, anno, riportidellanno(ct));
}

bool segnovalido(const QString& segno, const QString& anno, const QStringList& corse) {
    // Its first two words, read in place: every item of a year goes through
    // here when years are agreed.
    const QStringView s(segno);
    const qsizetype spazio = s.indexOf(u' ');
    if (spazio < 0 || s.first(spazio) != anno) return false;
    const QStringView resto = s.sliced(spazio + 1);
    const qsizetype fine = resto.indexOf(u' ');
    const QStringView corsa = fine < 0 ? resto : resto.first(fine);
    return !corsa.isEmpty() && corse.contains(corsa);
}

bool copiaanteriore(qint32 h, const recscadenzacliente& r) { return scadenzaanteriore(h, r, false); }
bool copiaanteriore(qint32 h, const recscadenzafornitore& r) { return scadenzaanteriore(h, r, false); }
bool copiaanteriore(qint32 h, const recdocumento& d) {
    if (!h) return false;
    return (!d.numero[2].isEmpty() && stadioanteriore(h, d, 2)) ||
           (!d.numero[10].isEmpty() && stadioanteriore(h, d, 10));
}

QString scadenzariportata(const recscadenzacliente& r) {
    return segnodi(r.riservato10).isEmpty() ? scadenzaanteriore(r, false)
                                            : annoriporto(r.riservato10, QStringLiteral("sd"));
}
QString scadenzariportata(const recscadenzafornitore& r) {
    return segnodi(r.riservato10).isEmpty() ? scadenzaanteriore(r, false)
                                            : annoriporto(r.riservato10, QStringLiteral("sf"));
}

QString documentotrasferito(const recdocumento& d) {
    if (!segnodi(d.riservato43).isEmpty()) return annoriporto(d.riservato43, QStringLiteral("xx"));
    if (d.numero[2].isEmpty() && d.numero[10].isEmpty()) return {};
    const StatoConservato conservato;
    const QString anno = annoanteriore(true);
    if (anno.isEmpty()) return {};
    const ArchivioAnno a(QStringLiteral("xx"), anno);
    return copiaanteriore(a.handle, d) ? anno : QString();
}

QString annosuccessivo() {
    const StatoConservato conservato;
    const QString successivo = annodopo();
    if (successivo.isEmpty()) return {};
    return esisteanno(successivo, codazienda) ? successivo : QString();
}

QString annovicino(const QString& anno, int passo) {
    bool numero = false;
    const int a = anno.toInt(&numero);
    return numero ? QStringLiteral("%1").arg(a + passo, 4, 10, QLatin1Char('0')) : QString();
}

QString segnoriporto(const QString& anno, const QString& corsa, const QString& copia) {
    QString segno = anno + QLatin1Char(' ') + corsa;
    if (!copia.isEmpty()) segno += QLatin1Char(' ') + copia;
    return segno;
}

QString origineriporto(const QString& chiave, const QString& impronta, const QString& corsa,
                       const QString& riportato) {
    QString origine = chiave + QLatin1Char(' ') + impronta + QLatin1Char(' ') + corsa;
    if (!riportato.isEmpty()) origine += QLatin1Char(' ') + riportato;
    return origine;
}

CopiaRiportata copiariportata(const QString& chiave, const QString& origine) {
    const QStringList parti = origine.split(u' ');
    const auto parte = [&parti](qsizetype i) { return i < parti.size() ? parti[i] : QString(); };
    return {chiave, parte(1), parte(2), parte(3), parte(4), {}};
}

QString segnodi(const QString& campo) {
    const qsizetype sbarra = campo.indexOf(u'|');
    return sbarra < 0 ? campo : campo.first(sbarra);
}
QString originedi(const QString& campo) { return campo.section(u'|', 1); }

void impostasegno(QString& campo, const QString& segno) {
    const QString origine = originedi(campo);
    campo = origine.isEmpty() ? segno : segno + u'|' + origine;
}

void impostaorigine(QString& campo, const QString& origine) {
    const QString segno = segnodi(campo);
    campo = origine.isEmpty() ? segno : segno + u'|' + origine;
}

namespace {
// The SHA-1 of `dati`, by one hasher kept for every fingerprint of a walk
// (one made for each costs more than the hashing of a short text).
QByteArrayView sha1(QByteArrayView dati) {
    thread_local QCryptographicHash h(QCryptographicHash::Sha1);
    h.reset();
    h.addData(dati);
    return h.resultView();
}

// A fingerprint as it is written: the first ten hex digits of its hash.
QString diecicifre(QByteArrayView hash) {
    static constexpr char cifre[] = "0123456789abcdef";
    QString esadecimale(10, Qt::Uninitialized);
    for (int i = 0; i < 5; ++i) {
        esadecimale[2 * i] = QLatin1Char(cifre[(uchar(hash[i]) >> 4) & 0xf]);
        esadecimale[2 * i + 1] = QLatin1Char(cifre[uchar(hash[i]) & 0xf]);
    }
    return esadecimale;
}

// The parts of a fingerprint, each as UTF-8, joined by a unit separator
// and hashed: the same for a part given decoded or as stored.
class Impronta {
public:
    Impronta() { testo_.resize(0); }
    Impronta& operator<<(QByteArrayView utf8) {
        if (!primo_) testo_.append('\x1f');
        primo_ = false;
        testo_.append(utf8);
        return *this;
    }
    Impronta& operator<<(const QString& s) {
        // Parties, numbers and dates are plain ASCII: written straight in,
        // with no UTF-8 copy of their own.
        const char16_t* q = reinterpret_cast<const char16_t*>(s.constData());
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n && q[i] < 0x80) ++i;
        if (i < n) return *this << QByteArrayView(s.toUtf8());
        *this << QByteArrayView();
        const qsizetype p = testo_.size();
        testo_.resize(p + n);
        char* d = testo_.data() + p;
        for (i = 0; i < n; ++i) d[i] = char(q[i]);
        return *this;
    }
    QString fine() const { return diecicifre(sha1(testo_)); }

private:
    // One buffer for every fingerprint of a walk.
    static thread_local QByteArray testo_;
    bool primo_ = true;
};
thread_local QByteArray Impronta::testo_;

// Amounts and quantities as exact texts: the same double gives the same
// fingerprint on every machine.
QString cifra(double valore) {
    // The same few prices and quantities come back on line after line of a
    // walk, and writing a double out exactly is slow: each written once.
    thread_local std::unordered_map<quint64, QString> scritte;
    quint64 bit = 0;
    std::memcpy(&bit, &valore, sizeof bit);
    if (const auto i = scritte.find(bit); i != scritte.end()) return i->second;
    if (scritte.size() > 65536) scritte.clear();
    return scritte.emplace(bit, QString::number(valore, 'g', 17)).first->second;
}

template <class R>
QString improntascadenza(const R& r) {
    return (Impronta() << r.intestatario << r.numerofattura << r.datafattura << r.datascadenza).fine();
}
template <class R>
QString voce(const R& r) {
    return (Impronta() << r.intestatario << r.numerofattura << r.datafattura << r.datascadenza << cifra(r.importo))
        .fine();
}
template <class R>
QString copia(R r, QString R::*campo) {
    (r.*campo).clear();
    return diecicifre(sha1(codifica(r).dati));
}
// The carry field `campo` with its origin sealed by `impronta`, the copy's
// own fingerprint.
void sigilla(QString& campo, const QString& impronta) {
    // The four parts the run gave it (those missing empty, any beyond them
    // dropped), then the copy's own fingerprint.
    QString origine = originedi(campo);
    qsizetype spazi = 0;
    for (qsizetype i = 0; i < origine.size(); ++i)
        if (origine[i] == u' ' && ++spazi == 4) {
            origine.truncate(i);
            break;
        }
    for (; spazi < 3; ++spazi) origine += u' ';
    origine += u' ';
    origine += impronta;
    impostaorigine(campo, origine);
}
template <class R>
void suggella(R& r, QString R::*campo) {
    sigilla(r.*campo, copia(r, campo));
}
// The same in one encoding: the record written with the field empty, as
// its fingerprint reads it, noting where the field lies, then the sealed
// field put in its place.
template <class R>
VmxRecord suggellata(R& r, QString R::*campo) {
    const QString origine = std::exchange(r.*campo, QString());
    const void* posto = &(r.*campo);
    thread_local VmxScrittura w;
    w.ricomincia();
    qsizetype inizio = -1;
    R::campi(
        [&]<class T>(const Campo&, const T& valore) {
            if constexpr (std::is_same_v<T, QString>)
                if (static_cast<const void*>(&valore) == posto) inizio = w.dimensione();
            tracciati_dettaglio::scrivi(w, valore);
        },
        r);
    const VmxRecord vuoto = w.copia();
    r.*campo = origine;
    sigilla(r.*campo, diecicifre(sha1(vuoto.dati)));
    w.ricomincia();
    w.testo(r.*campo);
    const QByteArrayView pieno = w.vista();
    // The empty field is two bytes: its tag and a length of 0.
    const QByteArrayView prima = QByteArrayView(vuoto.dati).first(inizio),
                         dopo = QByteArrayView(vuoto.dati).sliced(inizio + 2);
    VmxRecord scritto;
    scritto.dati.reserve(prima.size() + pieno.size() + dopo.size());
    scritto.dati.append(prima).append(pieno).append(dopo);
    return scritto;
}
}  // namespace

QString improntariporto(const recscadenzacliente& r) { return improntascadenza(r); }
QString improntariporto(const recscadenzafornitore& r) { return improntascadenza(r); }
QString improntariporto(const recdocumento& d) {
    return (Impronta() << d.intestatario << d.numero[2] << d.data[2] << d.numero[10] << d.data[10]).fine();
}
QString improntaanteriore(const recscadenzacliente& r) {
    return (Impronta() << r.intestatario << r.numerofattura << r.datafattura).fine();
}
QString improntaanteriore(const recscadenzafornitore& r) {
    return (Impronta() << r.intestatario << r.numerofattura << r.datafattura).fine();
}
QString improntaanteriore(const recdocumento& d) { return improntariporto(d); }
QString improntavoce(const recscadenzacliente& r) { return voce(r); }
QString improntavoce(const recscadenzafornitore& r) { return voce(r); }
QString improntavoce(const recdocumento& d) {
    Impronta parti;
    parti << d.intestatario << d.numero[2] << d.data[2] << d.numero[10] << d.data[10];
    for (size_t i = 1; i < d.codice.size(); ++i)
        if (!d.codice[i].isEmpty() || !d.descrizione[i].isEmpty())
            parti << QString::number(i) << d.codice[i] << d.descrizione[i] << cifra(d.quantita[i])
                  << cifra(d.prezzo[i]);
    return parti.fine();
}
QString improntapropria(const recscadenzacliente& r) { return improntascadenza(r); }
QString improntapropria(const recscadenzafornitore& r) { return improntascadenza(r); }
QString improntapropria(const recdocumento& d) {
    Impronta parti;
    parti << d.intestatario << d.data[2] << d.data[10];
    for (size_t i = 1; i < d.codice.size(); ++i)
        if (!d.codice[i].isEmpty() || !d.descrizione[i].isEmpty())
            parti << QString::number(i) << d.codice[i] << d.descrizione[i] << cifra(d.quantita[i]);
    return parti.fine();
}
VoceOriginale voceoriginale(const recscadenzacliente& r) { return voceoriginale(r, r.riservato10); }
VoceOriginale voceoriginale(const recscadenzafornitore& r) { return voceoriginale(r, r.riservato10); }
VoceOriginale voceoriginale(const recdocumento& d) { return voceoriginale(d, d.riservato43); }
QString improntacopia(const recscadenzacliente& r) { return copia(r, &recscadenzacliente::riservato10); }
QString improntacopia(const recscadenzafornitore& r) { return copia(r, &recscadenzafornitore::riservato10); }
QString improntacopia(const recdocumento& d) { return copia(d, &recdocumento::riservato43); }

namespace {

// The field numbers the fingerprints read, found once.
template <class R>
struct CampiScadenza {
    static const CampiScadenza& n() {
        static const CampiScadenza c = [] {
            R r;
            return CampiScadenza{numerocampo(r, &r.intestatario), numerocampo(r, &r.numerofattura),
                                 numerocampo(r, &r.datafattura),  numerocampo(r, &r.datascadenza),
                                 numerocampo(r, &r.importo),      numerocampo(r, &r.riservato10)};
        }();
        return c;
    }
    int intestatario, numerofattura, datafattura, datascadenza, importo, campo;
};
struct CampiDocumento {
    static const CampiDocumento& n() {
        static const CampiDocumento c = [] {
            recdocumento d;
            return CampiDocumento{numerocampo(d, &d.intestatario), numerocampo(d, &d.numero[1]),
                                  numerocampo(d, &d.data[1]),      numerocampo(d, &d.codice),
                                  numerocampo(d, &d.descrizione),  numerocampo(d, &d.quantita),
                                  numerocampo(d, &d.prezzo),       numerocampo(d, &d.riservato43)};
        }();
        return c;
    }
    // numero(k) and data(k) are fields of their own, from k = 1.
    int intestatario, numero1, data1, codice, descrizione, quantita, prezzo, campo;
};

double doppiodi(const VmxLettura& l) {
    VmxLettura m = l;
    double d = 0;
    m.doppio(d);
    return d;
}

template <class R>
QString improntascadenzascritta(const RecordScritto<R>& r, bool conscadenza) {
    const auto& n = CampiScadenza<R>::n();
    Impronta i;
    i << r.vista(n.intestatario) << r.vista(n.numerofattura) << r.vista(n.datafattura);
    if (conscadenza) i << r.vista(n.datascadenza);
    return i.fine();
}
template <class R>
QString vocescritta(const RecordScritto<R>& r) {
    const auto& n = CampiScadenza<R>::n();
    return (Impronta() << r.vista(n.intestatario) << r.vista(n.numerofattura) << r.vista(n.datafattura)
                       << r.vista(n.datascadenza) << cifra(doppiodi(r.lettore(n.importo))))
        .fine();
}
void testatascritta(Impronta& i, const RecordScritto<recdocumento>& d) {
    const auto& n = CampiDocumento::n();
    i << d.vista(n.intestatario) << d.vista(n.numero1 + 1) << d.vista(n.data1 + 1) << d.vista(n.numero1 + 9)
      << d.vista(n.data1 + 9);
}
// The record as stored with its carry field (field `campo`) read as empty,
// hashed whole.
template <class R>
QString copiascrittain(const RecordScritto<R>& r, int campo) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    const QByteArrayView dati = r.dati();
    h.addData(dati.first(r.inizio(campo)));
    static constexpr char vuoto[] = {'$', '\0'};
    h.addData(QByteArrayView(vuoto, 2));
    h.addData(dati.sliced(r.fine(campo)));
    return diecicifre(h.resultView());
}

}  // namespace

template <class R>
QString improntariporto(const RecordScritto<R>& r) {
    if constexpr (std::is_same_v<R, recdocumento>) {
        Impronta i;
        testatascritta(i, r);
        return i.fine();
    } else {
        return improntascadenzascritta(r, true);
    }
}
template <class R>
QString improntaanteriore(const RecordScritto<R>& r) {
    if constexpr (std::is_same_v<R, recdocumento>)
        return improntariporto(r);
    else
        return improntascadenzascritta(r, false);
}
template <class R>
QString improntavoce(const RecordScritto<R>& r) {
    if constexpr (std::is_same_v<R, recdocumento>) {
        const auto& n = CampiDocumento::n();
        Impronta parti;
        testatascritta(parti, r);
        // The four series side by side, element 0 passed over.
        VmxLettura codice = r.lettore(n.codice), descrizione = r.lettore(n.descrizione),
                   quantita = r.lettore(n.quantita), prezzo = r.lettore(n.prezzo);
        QByteArrayView c, s;
        double q = 0, p = 0;
        for (int i = 0; i < int(std::tuple_size_v<decltype(recdocumento::codice)>); ++i) {
            codice.vista(c);
            descrizione.vista(s);
            quantita.doppio(q);
            prezzo.doppio(p);
            if (i > 0 && (!c.isEmpty() || !s.isEmpty()))
                parti << QString::number(i) << c << s << cifra(q) << cifra(p);
        }
        return parti.fine();
    } else {
        return vocescritta(r);
    }
}
template <class R>
QString improntacopiascritta(const RecordScritto<R>& r) {
    if constexpr (std::is_same_v<R, recdocumento>)
        return copiascrittain(r, CampiDocumento::n().campo);
    else
        return copiascrittain(r, CampiScadenza<R>::n().campo);
}
namespace {
template <class R>
QString copiadadati(QByteArrayView dati) {
    RecordScritto<R> r;
    return r.leggi(dati) ? improntacopiascritta(r) : QString();
}
}  // namespace
template <>
QString improntacopiascritta<recscadenzacliente>(QByteArrayView dati) {
    return copiadadati<recscadenzacliente>(dati);
}
template <>
QString improntacopiascritta<recscadenzafornitore>(QByteArrayView dati) {
    return copiadadati<recscadenzafornitore>(dati);
}
template <>
QString improntacopiascritta<recdocumento>(QByteArrayView dati) {
    return copiadadati<recdocumento>(dati);
}
#define VESKO_IMPRONTE_SCRITTE(R)                                    \
    template QString improntariporto(const RecordScritto<R>&);       \
    template QString improntaanteriore(const RecordScritto<R>&);     \
    template QString improntavoce(const RecordScritto<R>&);          \
    template QString improntacopiascritta(const RecordScritto<R>&);
VESKO_IMPRONTE_SCRITTE(recscadenzacliente)
VESKO_IMPRONTE_SCRITTE(recscadenzafornitore)
VESKO_IMPRONTE_SCRITTE(recdocumento)
#undef VESKO_IMPRONTE_SCRITTE
void suggellacopia(recscadenzacliente& r) { suggella(r, &recscadenzacliente::riservato10); }
void suggellacopia(recscadenzafornitore& r) { suggella(r, &recscadenzafornitore::riservato10); }
void suggellacopia(recdocumento& d) { suggella(d, &recdocumento::riservato43); }
VmxRecord copiasuggellata(recscadenzacliente& r) { return suggellata(r, &recscadenzacliente::riservato10); }
VmxRecord copiasuggellata(recscadenzafornitore& r) { return suggellata(r, &recscadenzafornitore::riservato10); }
VmxRecord copiasuggellata(recdocumento& d) { return suggellata(d, &recdocumento::riservato43); }
VmxRecord copiasuggellata(const RecordScritto<recdocumento>& r, const QString& origine) {
    // As suggellata: the fingerprint of the record with the field empty (its
    // tag and a length of 0), then the sealed field put in its place.
    const int numero = CampiDocumento::n().campo;
    const QByteArrayView dati = r.dati(), prima = dati.first(r.inizio(numero)), dopo = dati.sliced(r.fine(numero));
    thread_local QCryptographicHash h(QCryptographicHash::Sha1);
    h.reset();
    h.addData(prima);
    static constexpr char vuoto[] = {'$', '\0'};
    h.addData(QByteArrayView(vuoto, 2));
    h.addData(dopo);
    QString campo;
    impostaorigine(campo, origine);
    sigilla(campo, diecicifre(h.resultView()));
    thread_local VmxScrittura w;
    w.ricomincia();
    w.testo(campo);
    VmxRecord scritto;
    scritto.dati.reserve(prima.size() + w.dimensione() + dopo.size());
    scritto.dati.append(prima).append(w.vista()).append(dopo);
    return scritto;
}

namespace {
template <class R>
bool campoin(QByteArrayView dati, int numero, const QString& campo, VmxRecord& out) {
    RecordScritto<R> r;
    if (!r.leggi(dati)) return false;
    thread_local VmxScrittura w;
    w.ricomincia();
    w.testo(campo);
    const QByteArrayView pieno = w.vista();
    out.dati.clear();
    out.dati.reserve(dati.size() - (r.fine(numero) - r.inizio(numero)) + pieno.size());
    out.dati.append(dati.first(r.inizio(numero))).append(pieno).append(dati.sliced(r.fine(numero)));
    return true;
}
}  // namespace
template <>
bool conilcampo<recscadenzacliente>(QByteArrayView dati, const QString& campo, VmxRecord& out) {
    return campoin<recscadenzacliente>(dati, CampiScadenza<recscadenzacliente>::n().campo, campo, out);
}
template <>
bool conilcampo<recscadenzafornitore>(QByteArrayView dati, const QString& campo, VmxRecord& out) {
    return campoin<recscadenzafornitore>(dati, CampiScadenza<recscadenzafornitore>::n().campo, campo, out);
}
template <>
bool conilcampo<recdocumento>(QByteArrayView dati, const QString& campo, VmxRecord& out) {
    return campoin<recdocumento>(dati, CampiDocumento::n().campo, campo, out);
}

namespace {
// The cores the process may run on (all the machine's, or those a
// container or taskset leaves it), at least one.
std::size_t nuclei() {
    cpu_set_t insieme;
    if (sched_getaffinity(0, sizeof insieme, &insieme) == 0) return std::size_t(std::max(CPU_COUNT(&insieme), 1));
    return std::max(std::thread::hardware_concurrency(), 1u);
}
}  // namespace

void perognuno(std::size_t n, const std::function<void(std::size_t)>& f, const std::function<void()>& sentito) {
    // Some dozens of items a share at least: fewer are not worth a thread.
    // A share for each core the process may run on: more would only take
    // turns on them with the caller's, which serves the window.
    const std::size_t fili = std::clamp<std::size_t>(nuclei(), 1, 8);
    const std::size_t parti = std::clamp<std::size_t>(n / 32, 1, fili);
    const auto inizio = [n, parti](std::size_t parte) { return n * parte / parti; };
    std::vector<std::future<void>> altre;
    for (std::size_t parte = 1; parte < parti; ++parte)
        altre.push_back(std::async(std::launch::async, [&f, da = inizio(parte), a = inizio(parte + 1)] {
            for (std::size_t i = da; i < a; ++i) f(i);
        }));
    for (std::size_t i = 0; i < inizio(1); ++i) {
        f(i);
        if (sentito) sentito();
    }
    // Served while the other shares end.
    for (auto& a : altre)
        while (sentito && a.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) sentito();
    for (auto& a : altre) a.get();
}

QString nuovaidentita() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

namespace {

// The carry field `campo` of the record under `chiave` of the open archive
// `h`; false when it cannot be read.
template <class R>
bool campodi(qint32 h, QString R::*campo, const QString& chiave, QString& letto) {
    R r;
    QString trovata, primaria;
    if (VmxGet(h, 0, 1, chiave, trovata, primaria, r) != 0) return false;
    letto = r.*campo;
    return true;
}

// The carry field of the record under `chiave` in year `anno`'s archive
// `codice`; false when it cannot be read.
bool campodellacopia(const QString& codice, const QString& anno, const QString& chiave, QString& campo) {
    const ArchivioAnno a(codice, anno);
    if (!a.handle) return false;
    if (codice == QLatin1String("xx")) return campodi(a.handle, &recdocumento::riservato43, chiave, campo);
    if (codice == QLatin1String("sf")) return campodi(a.handle, &recscadenzafornitore::riservato10, chiave, campo);
    return campodi(a.handle, &recscadenzacliente::riservato10, chiave, campo);
}

// The year after `anno` when the item of year `anno` whose carry field is
// `campo` was carried there by a run that year holds, followed on to the
// years after it; "" otherwise.
QString annodelriporto(const QString& campo, const QString& anno, const QString& codice) {
    const QString segno = segnodi(campo);
    if (segno.isEmpty()) return {};
    const QString successivo = annovicino(anno, 1);
    if (successivo.isEmpty() || segno.section(u' ', 0, 0) != successivo) return {};
    recesercizio e;
    const qint16 stato = leggiesercizio(successivo, e);
    // The next year gone: what it held is acted on here again.
    if (stato == -1) return {};
    // A marker that cannot be read does not free what the year may hold.
    if (stato != 0) return successivo;
    if (!segnovalido(segno, successivo, e)) return {};
    // Carried on from there: the copy's own mark says where it went.
    const QString copia = segno.section(u' ', 2, 2);
    QString campocopia;
    if (copia.isEmpty() || !campodellacopia(codice, successivo, copia, campocopia)) return successivo;
    // Followed only into the copy the run wrote: a record a restore of that
    // year gave the key to since is another item's.
    const QString corsa = copiariportata(copia, originedi(campocopia)).corsa;
    if (corsa != segno.section(u' ', 1, 1) && (corsa.isEmpty() || riportidellanno(e).contains(corsa)))
        return successivo;
    const QString oltre = annodelriporto(campocopia, successivo, codice);
    return oltre.isEmpty() ? successivo : oltre;
}

}  // namespace

namespace {

// Every copy of an item of the year before that the open archive `h` of
// records R holds, by the key of its original there: only the carry field
// `campo` of each record is decoded.
template <class R>
qint16 copiedi(qint32 h, QString R::*campo, CopieRiportate& copie) {
    bool leggibili = true;
    R r;
    const qint16 stato = VmxScorri(h, [&](QByteArrayView primaria, QByteArrayView dati) {
        if (!decodifica(dati, r, campo)) return leggibili = false;
        const QString origine = originedi(r.*campo);
        if (origine.isEmpty()) return true;
        CopiaRiportata c = copiariportata(QString::fromUtf8(primaria), origine);
        // A copy of an earlier version is known by what it holds itself too:
        // read whole (few years hold any).
        if (c.riportato.isEmpty()) {
            R intero;
            if (!decodifica(dati, intero)) return leggibili = false;
            c.propria = improntapropria(intero);
        }
        copie.emplace(origine.section(u' ', 0, 0), std::move(c));
        return true;
    });
    return stato == 0 && !leggibili ? qint16(7) : stato;
}

}  // namespace

qint16 copieriportate(qint32 h, const QString& codice, CopieRiportate& copie) {
    if (codice == QLatin1String("xx")) return copiedi(h, &recdocumento::riservato43, copie);
    if (codice == QLatin1String("sf")) return copiedi(h, &recscadenzafornitore::riservato10, copie);
    return copiedi(h, &recscadenzacliente::riservato10, copie);
}

QString annoriporto(const QString& campo, const QString& codice) {
    if (segnodi(campo).isEmpty() || codazienda.isEmpty()) return {};
    const StatoConservato conservato;
    return annodelriporto(campo, annolavoro, codice);
}

QString fatturariportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                         const QString& datafattura) {
    return fornitori ? rataportata<recscadenzafornitore>(true, intestatario, numerofattura, datafattura)
                     : rataportata<recscadenzacliente>(false, intestatario, numerofattura, datafattura);
}

Generati generatidocumento(qint16 tipo) {
    if (tipo == 6) return Generati::scadenze;
    if (tipo == 2 || tipo == 10) return Generati::documenti;
    return Generati::nulla;
}

QString testoscadenzariportata(const QString& anno, AzioneRiportata azione) {
    QString seguito;
    switch (azione) {
    case AzioneRiportata::pagamento: seguito = QStringLiteral("registrare il pagamento nel "); break;
    case AzioneRiportata::eliminazione: seguito = QStringLiteral("eliminarla nel "); break;
    default: seguito = QStringLiteral("modificarla nel "); break;
    }
    return QStringLiteral("La scadenza è stata riportata nell'anno ") + anno + QStringLiteral(": ") + seguito + anno;
}

QString testodocumentotrasferito(const QString& anno, AzioneRiportata azione) {
    QString seguito;
    switch (azione) {
    case AzioneRiportata::prosecuzione: seguito = QStringLiteral("proseguirlo nel "); break;
    case AzioneRiportata::annullamento: seguito = QStringLiteral("annullarlo nel "); break;
    default: seguito = QStringLiteral("modificarlo nel "); break;
    }
    return QStringLiteral("Il documento è stato trasferito nell'anno ") + anno + QStringLiteral(": ") + seguito +
           anno;
}

QString testofatturariportata(const QString& anno) {
    return QStringLiteral("La scadenza della fattura è stata riportata nell'anno ") + anno +
           QStringLiteral(": correggere la fattura nel ") + anno + QStringLiteral(" con una nota di credito");
}

QString rifiutodocumentoriportato(const recdocumento& d, AzioneRiportata azione) {
    if (const QString anno = documentotrasferito(d); !anno.isEmpty()) return testodocumentotrasferito(anno, azione);
    if (!d.numero[6].isEmpty())
        if (const QString anno = fatturariportata(false, d.intestatario, d.numero[6], d.data[6]); !anno.isEmpty())
            return testofatturariportata(anno);
    return {};
}

QStringList avvisoannoaperto(Generati generati) {
    const QString anno = annosuccessivo();
    if (anno.isEmpty()) return {};
    QString avviso = QStringLiteral("L'anno ") + anno + QStringLiteral(" è già stato aperto: le giacenze iniziali e i riporti del ") +
                     anno + QStringLiteral(" non seguiranno questa modifica");
    // What the posting leaves open is still taken by a further run of the
    // carry-over in the next year: the user is told which one.
    if (generati == Generati::scadenze)
        avviso += QStringLiteral("; le scadenze di questa registrazione passeranno al ") + anno +
                  QStringLiteral(" eseguendo di nuovo Trasferimento scadenzario nel ") + anno;
    else if (generati == Generati::documenti)
        avviso += QStringLiteral("; i documenti aperti di questa registrazione passeranno al ") + anno +
                  QStringLiteral(" eseguendo di nuovo Trasferimento documenti nel ") + anno;
    return {avviso};
}
