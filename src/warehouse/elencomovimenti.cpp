#include "warehouse/elencomovimenti.h"

#include <algorithm>
#include <vector>

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/nomiconti.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "platform/isam/isam.h"
#include "warehouse/progressivi.h"

namespace {

constexpr qint16 chiavedata = 2;

// One pass of the scan: rows appended until `limite`, the last movement
// listed kept in `s`.
class Lettore {
public:
    Lettore(qint32 mm, ScansioneMovimenti& s, const QString& tipo) : mm_(mm), s_(s), tipo_(tipo) {}

    // The current record as a candidate.
    void candidato() {
        if (!tipoammesso(m_, tipo_)) return;
        righe << rigamovimento(m_, chiave_, nomi_.nome(m_.intestatario));
        s_.ultimadata = m_.datamovimento.left(8);
        s_.ultimachiave = chiave_;
    }
    // A read of the scan: true with a record; the end of "mm" is false, and
    // so is a failure, reported once (nothing reads again after it).
    bool leggi(qint16 operazione, const QString& valore = QString()) {
        QString trovata;
        statoisam = VmxGet(mm_, chiavedata, operazione, valore, trovata, chiave_, m_);
        if (statoisam == 0) return true;
        if (statoisam != 1) {
            erroriarchivi(5, numeroarchivio::movimenti, posizionescansionemovimenti);
            fallito = true;
        }
        return false;
    }
    void continua(int limite) {
        while (!fallito && righe.size() < limite && leggi(2)) candidato();
        if (!fallito) statoisam = 0;
    }
    // After the last movement listed, once the cursor was moved: its date
    // sought again, the movements up to it passed over. The first movement
    // after it, when there is one, is the current record (true).
    bool riposiziona() {
        if (s_.ultimachiave.isEmpty()) {
            VmxBOF(mm_, chiavedata);
            return false;
        }
        if (!leggi(1, s_.ultimadata)) return false;
        while (m_.datamovimento.left(8) == s_.ultimadata && chiave_ <= s_.ultimachiave)
            if (!leggi(2)) return false;
        return true;
    }

    QStringList righe;
    bool fallito = false;

private:
    qint32 mm_;
    ScansioneMovimenti& s_;
    const QString& tipo_;
    NomiConti nomi_;
    recmovimento m_;
    QString chiave_;
};

}  // namespace

QString intestazionemovimenti() {
    return QString::fromUtf8(
        "    Data     N. doc. Cliente/fornitore              Articolo             Quantità        Valore");
}

void aggiunginumerodocumento(QString& riga, const QString& numero) {
    QStringView cifre = QStringView(numero).trimmed();
    if (!cifre.isEmpty() && std::all_of(cifre.begin(), cifre.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // Digits alone: the number is the digits without their leading zeros,
        // however many (no trip through a double).
        while (!cifre.isEmpty() && cifre.front() == u'0') cifre = cifre.mid(1);
        return aggiunginumero(riga, cifre, 6);
    }
    bool numerico = false;
    const double valore = cifre.toDouble(&numerico);
    if (numerico) return aggiunginumero(riga, formattanumero(valore, QStringLiteral("######")), 6);
    aggiungitestodestra(riga, numero, 6);
}

QString rigamovimento(const recmovimento& m, const QString& chiave, const QString& nome) {
    const QChar blank = QLatin1Char(' ');
    const QString modellovalore = euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###");
    QString r;
    r.reserve(112);
    aggiungitesto(r, m.tipomovimento, 2);
    r += blank;
    aggiungitesto(r, formattadata(chiaveadata(m.datamovimento)), 10);
    aggiunginumerodocumento(r, m.numerodocumento);
    r += blank;
    // Names and codes are laid out for their key lengths (30 and 13): a
    // longer one is cut so that a blank still follows it.
    aggiungitesto(r, nome.left(30), 31);
    aggiungitesto(r, m.codicearticolo.left(13), 14);
    r += QString(2, blank);
    aggiunginumero(r, formattanumero(m.quantita, QStringLiteral("###,###,##0.00")), 14);
    aggiunginumero(r, formattanumero(m.valore, modellovalore), 14);
    r += QString(6, blank);
    r += chiave;
    return r;
}

QString rigavista(const QString& riga) { return riga.chopped(std::min<qsizetype>(riga.size(), 14)); }

bool tipoammesso(const recmovimento& m, const QString& tipo) { return tipo.isEmpty() || m.tipomovimento == tipo; }

QStringList elencodalladata(qint32 mm, ScansioneMovimenti& s, const QString& chiavedata, const QString& tipo,
                            int limite, bool contaprimo) {
    s.ripresa = ScansioneMovimenti::Ripresa::corrente;
    s.ultimadata.clear();
    s.ultimachiave.clear();
    Lettore l(mm, s, tipo);
    if (l.leggi(1, chiavedata)) l.candidato();
    if (l.fallito) return l.righe;
    if (!contaprimo) limite += int(l.righe.size());
    l.continua(limite);
    return l.righe;
}

QStringList bloccoseguente(qint32 mm, ScansioneMovimenti& s, const QString& tipo, int limite) {
    Lettore l(mm, s, tipo);
    const auto ripresa = s.ripresa;
    s.ripresa = ScansioneMovimenti::Ripresa::corrente;
    if (ripresa == ScansioneMovimenti::Ripresa::dalprimo) {
        VmxBOF(mm, chiavedata);
    } else if (ripresa == ScansioneMovimenti::Ripresa::dopoultimo) {
        if (l.riposiziona()) l.candidato();
        if (l.fallito) return l.righe;
    }
    l.continua(limite);
    return l.righe;
}

EsitoStornoMovimento stornamovimento(qint32 mm, const QString& chiave) {
    // The article's code first, for its lock before the transaction.
    QString trovata, primaria;
    recmovimento m;
    statoisam = VmxGet(mm, 0, 1, chiave, trovata, primaria, m);
    if (statoisam == 1) {
        // Cancelled meanwhile from another workstation.
        statoisam = 0;
        return EsitoStornoMovimento::mancante;
    }
    if (statoisam != 0) {
        erroriarchivi(5, numeroarchivio::movimenti, posizioneletturamovimento);
        return EsitoStornoMovimento::fallito;
    }
    std::vector<QString> codici;
    if (!m.codicearticolo.isEmpty()) codici.push_back(m.codicearticolo);
    bool mancante = false;
    const bool fatto = transazionemagazzino(codici, false, [&](const posta::Archivi& a) {
        // Read again under the lock: what is taken off is what is deleted.
        statoisam = VmxGet(a.mm, 0, 1, chiave, trovata, primaria, m);
        if (statoisam == 1) {
            mancante = true;
            statoisam = 0;
            return true;
        }
        if (statoisam != 0) {
            erroriarchivi(5, numeroarchivio::movimenti, posizioneletturamovimento);
            return false;
        }
        if (!codici.empty()) {
            // An article that is gone (1) changes nothing; the movement still goes.
            const qint16 stato = cambiaprogressivi(
                a, m.codicearticolo,
                [&](recarticolo& art) {
                    stornaprogressivi(art, m.tipomovimento, m.quantita, m.valore);
                    ricalcolaquantita(art);
                },
                posizionearticolomovimento, posizioneriscritturaarticolo);
            if (stato != 0 && stato != 1) return false;
        }
        statoisam = VmxDelete(a.mm, chiave);
        if (statoisam != 0) {
            erroriarchivi(6, numeroarchivio::movimenti, posizionecancellazionemovimento);
            return false;
        }
        return true;
    });
    if (!fatto) return EsitoStornoMovimento::fallito;
    return mancante ? EsitoStornoMovimento::mancante : EsitoStornoMovimento::stornato;
}
