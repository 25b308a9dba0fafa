#include "safekeeping/ripresaripristino.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "companies/lavoriarchivi.h"
#include "platform/file/filecartella.h"
#include "platform/zip/archiviozip.h"

namespace {

// ---- bytes written and read back ---------------------------------------------

class Scritti {
public:
    void numero(quint64 n) {
        for (; n >= 0x80; n >>= 7) dati.append(char((n & 0x7f) | 0x80));
        dati.append(char(n));
    }
    void byte(uchar b) { dati.append(char(b)); }
    void bytes(QByteArrayView b) {
        numero(quint64(b.size()));
        dati.append(b);
    }
    void testo(const QString& t) { bytes(t.toUtf8()); }
    QByteArray dati;
};

class Letti {
public:
    explicit Letti(QByteArrayView dati) : dati_(dati) {}
    bool numero(quint64& n) {
        n = 0;
        for (int spostamento = 0; spostamento < 64; spostamento += 7) {
            if (pos_ >= dati_.size()) return false;
            const uchar b = uchar(dati_[pos_++]);
            n |= quint64(b & 0x7f) << spostamento;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    // A count of things of at least one byte each: never more than the bytes
    // left, so that damaged bytes ask for no memory.
    bool quanti(quint64& n) { return numero(n) && n <= quint64(dati_.size() - pos_); }
    bool byte(uchar& b) {
        if (pos_ >= dati_.size()) return false;
        b = uchar(dati_[pos_++]);
        return true;
    }
    bool bytes(QByteArrayView& b, quint64 n) {
        if (n > quint64(dati_.size() - pos_)) return false;
        b = dati_.sliced(pos_, qsizetype(n));
        pos_ += qsizetype(n);
        return true;
    }
    bool bytes(QByteArrayView& b) {
        quint64 n = 0;
        return numero(n) && bytes(b, n);
    }
    bool testo(QString& t) {
        QByteArrayView b;
        if (!bytes(b)) return false;
        t = QString::fromUtf8(b);
        return true;
    }
    bool finito() const { return pos_ == dati_.size(); }

private:
    QByteArrayView dati_;
    qsizetype pos_ = 0;
};

// A fingerprint as improntariporto writes it, ten hex digits, kept in five
// bytes; any other text as it is.
constexpr uchar riportata = 1, incinquebyte = 2;
bool cinquebyte(const QString& impronta, uchar (&b)[5]) {
    if (impronta.size() != 10) return false;
    const auto cifra = [](QChar c) {
        const ushort u = c.unicode();
        return u >= '0' && u <= '9' ? int(u - '0') : u >= 'a' && u <= 'f' ? int(u - 'a' + 10) : -1;
    };
    for (int i = 0; i < 5; ++i) {
        const int alta = cifra(impronta[2 * i]), bassa = cifra(impronta[2 * i + 1]);
        if (alta < 0 || bassa < 0) return false;
        b[i] = uchar(alta << 4 | bassa);
    }
    return true;
}
QString diecicifre(QByteArrayView b) {
    static constexpr char cifre[] = "0123456789abcdef";
    QString t(10, Qt::Uninitialized);
    for (int i = 0; i < 5; ++i) {
        t[2 * i] = QLatin1Char(cifre[uchar(b[i]) >> 4]);
        t[2 * i + 1] = QLatin1Char(cifre[uchar(b[i]) & 0xf]);
    }
    return t;
}

// ---- the files beside the mark -------------------------------------------------

// What begins every mark, also one written before it kept anything.
const QByteArray parolesegno = QByteArrayLiteral("ripristino in corso\n");
// The pairs judged, with the record of copies taken out each found and the
// lines it added; those an earlier version kept hold neither.
const QByteArray tiposegno = QByteArrayLiteral("VKS1"), tipogiudicate = QByteArrayLiteral("VKG2"),
                 tipogiudicatesenzatolte = QByteArrayLiteral("VKG1");
// A mark written by a run again over one whose state could not be read: it
// keeps no state, only that what the whole restore changed is not known.
const QByteArray tiposegnoignoto = QByteArrayLiteral("VKSI");
constexpr qsizetype lunghezzaidentita = 16, lunghezzacontrollo = 20;

QByteArray controllo(QByteArrayView dati) { return QCryptographicHash::hash(dati, QCryptographicHash::Sha1); }

// `dati` followed by its check.
QByteArray controllati(QByteArray dati) { return dati.append(controllo(dati)); }
// The bytes before the check, when it holds.
bool controllati(QByteArrayView tutti, QByteArrayView& dati) {
    if (tutti.size() < lunghezzacontrollo) return false;
    dati = tutti.first(tutti.size() - lunghezzacontrollo);
    return controllo(dati) == tutti.last(lunghezzacontrollo);
}


QByteArray letto(const QString& file) {
    QFile f;
    return apriinlettura(f, file) ? f.readAll() : QByteArray();
}

void rimuovi(const QString& file) {
    if (QFile::remove(file)) sincronizzacartella(file);
}

}  // namespace

QByteArray codificastato(const StatoRiporti& stato) {
    Scritti s;
    // In the order of their names, so that the same state gives the same bytes.
    std::vector<const std::pair<const QString, std::vector<StatoVoce>>*> radici;
    radici.reserve(stato.voci.size());
    for (const auto& r : stato.voci) radici.push_back(&r);
    std::sort(radici.begin(), radici.end(), [](auto a, auto b) { return a->first < b->first; });
    s.numero(radici.size());
    qsizetype quante = 0;
    for (const auto* r : radici) quante += qsizetype(r->second.size());
    s.dati.reserve(quante * 16 + 64);
    for (const auto* r : radici) {
        s.testo(r->first);
        s.numero(r->second.size());
        QByteArray prima;
        for (const StatoVoce& v : r->second) {
            // A field added to StatoVoce stops the build here: it must be kept too.
            const auto& [chiave, impronta, riportato] = v;
            const QByteArray k = chiave.toUtf8();
            qsizetype comune = 0;
            const qsizetype massimo = std::min(k.size(), prima.size());
            while (comune < massimo && k[comune] == prima[comune]) ++comune;
            s.numero(quint64(comune));
            s.bytes(QByteArrayView(k).sliced(comune));
            uchar b[5];
            const bool corta = cinquebyte(impronta, b);
            s.byte(uchar((riportato ? riportata : 0) | (corta ? incinquebyte : 0)));
            if (corta) s.dati.append(reinterpret_cast<const char*>(b), 5);
            else s.testo(impronta);
            prima = k;
        }
    }
    return std::move(s.dati);
}

bool decodificastato(QByteArrayView dati, StatoRiporti& stato) {
    Letti l(dati);
    StatoRiporti letto;
    quint64 radici = 0;
    if (!l.quanti(radici)) return false;
    for (quint64 i = 0; i < radici; ++i) {
        QString radice;
        quint64 n = 0;
        if (!l.testo(radice) || !l.quanti(n)) return false;
        auto& voci = letto.voci[radice];
        voci.reserve(size_t(n));
        QByteArray chiave;
        for (quint64 j = 0; j < n; ++j) {
            quint64 comune = 0;
            QByteArrayView resto, b;
            uchar segni = 0;
            if (!l.numero(comune) || comune > quint64(chiave.size()) || !l.bytes(resto) || !l.byte(segni)) return false;
            chiave.truncate(qsizetype(comune));
            chiave.append(resto);
            StatoVoce v;
            v.chiave = QString::fromUtf8(chiave);
            v.riportata = segni & riportata;
            if (segni & incinquebyte) {
                if (!l.bytes(b, 5)) return false;
                v.impronta = diecicifre(b);
            } else if (!l.testo(v.impronta))
                return false;
            voci.push_back(std::move(v));
        }
    }
    if (!l.finito()) return false;
    stato.voci = std::move(letto.voci);
    return true;
}

QByteArray codificagiudicate(const std::vector<AccordoAnni>& giudicate) {
    Scritti s;
    s.numero(giudicate.size());
    for (const AccordoAnni& e : giudicate) {
        // A field added to AccordoAnni stops the build here: it must be kept too.
        const auto& [azienda, vecchio, nuovo, scadenzeriaperte, documentiriaperti, scadenzericonosciute,
                     documentiriconosciuti, scadenzetolte, documentitolti, scadenzedariportare, documentidatrasferire,
                     contraddizioni, giatolte, tolte] = e;
        for (const QString* t : {&azienda, &vecchio, &nuovo}) s.testo(*t);
        for (qint64 n : {scadenzeriaperte, documentiriaperti, scadenzericonosciute, documentiriconosciuti})
            s.numero(quint64(n));
        for (const auto* m : {&scadenzetolte, &documentitolti})
            for (qint64 n : *m) s.numero(quint64(n));
        s.byte(uchar((scadenzedariportare ? 1 : 0) | (documentidatrasferire ? 2 : 0)));
        for (const QStringList* righe : {&contraddizioni, &giatolte, &tolte}) {
            s.numero(quint64(righe->size()));
            for (const QString& r : *righe) s.testo(r);
        }
    }
    return std::move(s.dati);
}

bool decodificagiudicate(QByteArrayView dati, std::vector<AccordoAnni>& giudicate, bool contolte) {
    Letti l(dati);
    quint64 n = 0;
    if (!l.quanti(n)) return false;
    std::vector<AccordoAnni> lette(static_cast<size_t>(n));
    for (AccordoAnni& e : lette) {
        for (QString* t : {&e.azienda, &e.vecchio, &e.nuovo})
            if (!l.testo(*t)) return false;
        quint64 v = 0;
        for (qint64* c : {&e.scadenzeriaperte, &e.documentiriaperti, &e.scadenzericonosciute, &e.documentiriconosciuti}) {
            if (!l.numero(v)) return false;
            *c = qint64(v);
        }
        for (auto* m : {&e.scadenzetolte, &e.documentitolti})
            for (qint64& c : *m) {
                if (!l.numero(v)) return false;
                c = qint64(v);
            }
        uchar segni = 0;
        if (!l.byte(segni)) return false;
        e.scadenzedariportare = segni & 1;
        e.documentidatrasferire = segni & 2;
        for (QStringList* righe : {&e.contraddizioni, &e.giatolte, &e.tolte}) {
            if (righe != &e.contraddizioni && !contolte) break;
            quint64 quante = 0;
            if (!l.quanti(quante)) return false;
            for (quint64 i = 0; i < quante; ++i) {
                QString r;
                if (!l.testo(r)) return false;
                *righe << r;
            }
        }
    }
    if (!l.finito()) return false;
    giudicate = std::move(lette);
    return true;
}

// The mark: its words, then what it keeps, checked whole:
//   tiposegno, identita_ (this mark's own), the backup's fingerprint, the state before;
//   or tiposegnoignoto, identita_, the backup's fingerprint and no state.
// Beside it, "ripristino.accordi": tipogiudicate, the identity of the mark it
// belongs to, the pairs judged; checked whole (one of an earlier version,
// tipogiudicatesenzatolte, read as it is). A file of pairs left by a restore
// that ended (killed between the removal of the two) names a mark gone: it
// is not taken. A mark of another backup tells the folder as it is found;
// one that does not read whole (or an earlier version's, its words alone),
// or a file of pairs of this mark that does not, leaves what the stopped
// run changed unknown.
MemoriaRipristino::MemoriaRipristino(const QString& cartella, const QString& filezip)
    : segno_(segnoripristino(cartella)),
      giudicate_(QDir(cartella).absolutePath() + QStringLiteral("/ripristino.accordi")),
      backup_(improntazip(filezip)) {
    accordo_.conserva = [this](const std::vector<AccordoAnni>& giudicate) { return conserva(giudicate); };
    if (!QFileInfo::exists(segno_) || backup_.isEmpty()) return;
    const QByteArray segno = letto(segno_);
    QByteArrayView dati;
    ignoto_ = true;
    if (!segno.startsWith(parolesegno) || !controllati(QByteArrayView(segno).sliced(parolesegno.size()), dati))
        return;
    segnatoignoto_ = dati.startsWith(tiposegnoignoto);
    if (!segnatoignoto_ && !dati.startsWith(tiposegno)) return;
    Letti l(dati.sliced(tiposegno.size()));
    QByteArrayView identita, backup, stato;
    if (!l.bytes(identita, lunghezzaidentita) || !l.bytes(backup) || !l.bytes(stato) || !l.finito() ||
        (!segnatoignoto_ && !decodificastato(stato, stato_))) {
        segnatoignoto_ = false;
        return;
    }
    // Another backup: the folder as it is now.
    if (backup != backup_) {
        ignoto_ = segnatoignoto_ = false;
        stato_ = {};
        return;
    }
    ignoto_ = segnatoignoto_;
    identita_ = identita.toByteArray();
    ripresa_ = true;
    if (!QFileInfo::exists(giudicate_)) return;
    const QByteArray accordi = letto(giudicate_);
    QByteArrayView pari;
    const bool contolte = accordi.startsWith(tipogiudicate);
    if (!controllati(accordi, pari) || (!contolte && !pari.startsWith(tipogiudicatesenzatolte))) {
        ignoto_ = true;
        return;
    }
    Letti p(pari.sliced(tipogiudicate.size()));
    QByteArrayView suo, giudicate;
    if (!p.bytes(suo, lunghezzaidentita)) {
        ignoto_ = true;
        return;
    }
    // The pairs of a mark gone.
    if (suo != identita_) return;
    if (!p.bytes(giudicate) || !p.finito() || !decodificagiudicate(giudicate, accordo_.giudicate, contolte)) {
        accordo_.giudicate.clear();
        ignoto_ = true;
    }
}

void MemoriaRipristino::prima(StatoRiporti& letto) {
    // What was read of the folder now stays for the reads it saves: the
    // agreement takes those only where nobody wrote since.
    if (ripresa_) letto.voci = std::move(stato_.voci);
}

bool MemoriaRipristino::segna(const StatoRiporti& prima) {
    if (ripresa_ && ignoto_ == segnatoignoto_) return true;
    if (!ripresa_) {
        quint32 caso[lunghezzaidentita / 4];
        QRandomGenerator::system()->fillRange(caso);
        identita_ = QByteArray(reinterpret_cast<const char*>(caso), lunghezzaidentita);
        // The pairs an earlier restore judged are not this one's.
        accordo_.giudicate.clear();
    }
    // What an earlier run changed unknown: so it stays for the runs after
    // this one, which find the folder as this one leaves it.
    Scritti s;
    s.dati = ignoto_ ? tiposegnoignoto : tiposegno;
    s.dati.append(identita_);
    s.bytes(backup_);
    s.bytes(ignoto_ ? QByteArray() : codificastato(prima));
    return scriviintero(segno_, parolesegno + controllati(std::move(s.dati)));
}

bool MemoriaRipristino::conserva(const std::vector<AccordoAnni>& giudicate) {
    Scritti s;
    s.dati = tipogiudicate;
    s.dati.append(identita_);
    s.bytes(codificagiudicate(giudicate));
    return scriviintero(giudicate_, controllati(std::move(s.dati)));
}

void MemoriaRipristino::togli() {
    // The mark first: once it is gone, the pairs beside it name none.
    rimuovi(segno_);
    rimuovi(giudicate_);
}
