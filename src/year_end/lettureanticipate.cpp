#include "year_end/lettureanticipate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "archives/archivi.h"
#include "archives/riporti.h"
#include "platform/isam/isam.h"
#include "year_end/coppieanni.h"
#include "year_end/vociriportate.h"

// The reads made ahead of the agreement of the years: the state of the
// years before a restore replaces anything, and the archives of the carried
// items read on threads of their own while the backup is extracted.

namespace accordo {
namespace {

// The items of the old year's archive `codice` of records R, carried or
// open, into `stato` under their radice; kept whole in `letture` when the
// restore does not replace the year (`tenere`).
template <class R>
void statodi(const QString& cartella, const EsercizioAzienda& vecchio, const char* codice, const QString& nuovo,
             const recesercizio* ct, bool tenere, StatoRiporti& stato) {
    const QString file = filedi(cartella, codice, vecchio);
    if (!QFileInfo::exists(file)) return;
    const QString radice = radicedi(vecchio, codice);
    const QStringList corse = ct ? riportidellanno(*ct) : QStringList();
    auto& qui = stato.voci[radice];
    RecordScritto<R> scritto;
    LettureAnticipate::Lettura letta;
    Voce v;
    bool leggibili = true;
    const qint16 esito = VmxScorriFile(file, letta.versione, [&](QByteArrayView primaria, QByteArrayView dati) {
        // A record that does not read holds nothing here, and the archive is
        // read again by the agreement.
        if (!leggioriginale(primaria, dati, scritto, v, tenere ? Uso::avanti : Uso::stato)) {
            leggibili = false;
            return true;
        }
        // Told as carried while open: one paid or continued stays marked
        // while its copy stands, and is no item to carry.
        const bool riportata = v.aperta && ct && segnovalido(segnodi(v.campo), nuovo, corse);
        if (riportata || v.aperta) qui.push_back({v.chiave, v.impronta, riportata});
        if (tenere) letta.originali.push_back(std::move(v));
        return true;
    }, [&](qint64 quanti) {
        if (tenere) letta.originali.reserve(size_t(quanti));
    });
    // The walk gives them in key order; sorted all the same, for the search.
    const auto prima = [](const StatoVoce& a, const StatoVoce& b) { return a.chiave < b.chiave; };
    if (!std::is_sorted(qui.begin(), qui.end(), prima)) std::sort(qui.begin(), qui.end(), prima);
    if (tenere && esito == 0 && leggibili) {
        std::promise<std::optional<LettureAnticipate::Lettura>> fatta;
        fatta.set_value(std::move(letta));
        stato.letture->originali[radice] = fatta.get_future();
    }
}


// Archive file `file` walked whole, each record given to `leggi` (its
// primary key and stored bytes, the parse to use, the vector to add to:
// false for a record that does not read), room made for them first. False
// when the file or a record does not read.
template <class R, class T, class Leggi>
bool leggifile(const QString& file, quint32& versione, qint64& letti, std::vector<T>& voci, const Leggi& leggi) {
    RecordScritto<R> scritto;
    bool leggibili = true;
    const qint16 stato = VmxScorriFile(
        file, versione,
        [&](QByteArrayView primaria, QByteArrayView dati) {
            ++letti;
            return leggi(primaria, dati, scritto, voci) || (leggibili = false);
        },
        [&](qint64 quanti) { voci.reserve(size_t(quanti)); });
    return stato == 0 && leggibili && versione != 0;
}

// Archive file `file` read whole as the agreement reads an old year's
// archive of records R, or as it reads a next year's (the copies). None when
// it does not read: the agreement reads it again and tells it. An item's
// record is not kept (a year of documents is many megabytes, and the
// agreement rewrites few of them, after reading them again in one walk),
// but what the agreement asks of every item a copy of this version stands
// for is made here too.
template <class R>
std::optional<LettureAnticipate::Lettura> originalidelfile(const QString& file) {
    LettureAnticipate::Lettura l;
    qint64 letti = 0;
    const auto leggi = [](QByteArrayView primaria, QByteArrayView dati, RecordScritto<R>& scritto,
                          std::vector<Voce>& voci) {
        Voce v;
        if (!leggioriginale(primaria, dati, scritto, v, Uso::avanti)) return false;
        voci.push_back(std::move(v));
        return true;
    };
    if (!leggifile<R>(file, l.versione, letti, l.originali, leggi)) return std::nullopt;
    return l;
}
template <class R>
std::optional<LettureAnticipate::Copie> copiedelfile(const QString& file) {
    LettureAnticipate::Copie c;
    if (!leggifile<R>(file, c.versione, c.letti, c.copie, leggicopia<R>)) return std::nullopt;
    return c;
}

}  // namespace
}  // namespace accordo

StatoRiporti statoriporti(const QString& cartella, const std::vector<EsercizioAzienda>& anni,
                          const QStringList& sostituiti) {
    using namespace accordo;
    StatoRiporti stato;
    stato.letture = std::make_shared<LettureAnticipate>();
    const QString qui = QDir(cartella).absolutePath() + QLatin1Char('/');
    const auto esistein = [&qui](const EsercizioAzienda& a) { return QFileInfo::exists(filedi(qui, "ct", a)); };
    const auto restituito = [&anni](const EsercizioAzienda& a) {
        return std::find(anni.begin(), anni.end(), a) != anni.end();
    };
    for (const auto& [vecchio, nuovo] : coppiedi(anni, false, esistein)) {
        // A next year neither here nor brought back: no pair to agree.
        if (!esistein(nuovo) && !restituito(nuovo)) continue;
        // Record "1" of the next year: the runs it holds.
        recesercizio ct;
        bool letto = false;
        if (esistein(nuovo)) {
            quint32 versione = 0;
            VmxScorriFile(filedi(qui, "ct", nuovo), versione, [&](QByteArrayView primaria, QByteArrayView dati) {
                if (primaria != QByteArrayView("1")) return true;
                letto = decodifica(dati, ct);
                return false;
            });
        }
        // A next year gone or unread carries nothing.
        const recesercizio* e = letto ? &ct : nullptr;
        // What the restore leaves in place is kept for the agreement.
        const auto tenere = [&](const char* codice) {
            return !restituito(vecchio) && !sostituiti.contains(QFileInfo(filedi(qui, codice, vecchio)).fileName());
        };
        statodi<recscadenzacliente>(qui, vecchio, "sd", nuovo.second, e, tenere("sd"), stato);
        statodi<recscadenzafornitore>(qui, vecchio, "sf", nuovo.second, e, tenere("sf"), stato);
        statodi<recdocumento>(qui, vecchio, "xx", nuovo.second, e, tenere("xx"), stato);
    }
    return stato;
}

// What each archive of the carried items is read as, by its file name in
// lower case: the old year of a pair (originals), the next year (copies),
// and whether the restore brings it back.
struct LettureAvanti::Dati {
    struct Ruolo {
        QString codice, radice;
        bool originali = false, copie = false;
    };
    std::unordered_map<QString, Ruolo> ruoli;
    std::mutex m;
    LettureAnticipate letture;

    // The reads of `ruolo` from `file`, started on threads of their own.
    void leggi(const QString& file, const Ruolo& r) {
        using namespace accordo;
        const auto avvia = [&](auto originali, auto copie) {
            if (r.originali) letture.originali[r.radice] = std::async(std::launch::async, originali, file);
            if (r.copie) letture.copie[r.radice] = std::async(std::launch::async, copie, file);
        };
        if (r.codice == QLatin1String("sd"))
            avvia(originalidelfile<recscadenzacliente>, copiedelfile<recscadenzacliente>);
        else if (r.codice == QLatin1String("sf"))
            avvia(originalidelfile<recscadenzafornitore>, copiedelfile<recscadenzafornitore>);
        else
            avvia(originalidelfile<recdocumento>, copiedelfile<recdocumento>);
    }
};

LettureAvanti::LettureAvanti(const QString& cartella, const std::vector<EsercizioAzienda>& anni)
    : d_(std::make_unique<Dati>()) {
    using accordo::filedi;
    using accordo::radicedi;
    const QString qui = QDir(cartella).absolutePath() + QLatin1Char('/');
    const auto restituito = [&anni](const EsercizioAzienda& a) {
        return std::find(anni.begin(), anni.end(), a) != anni.end();
    };
    const auto esiste = [&](const EsercizioAzienda& a) {
        return !a.second.isEmpty() && (restituito(a) || QFileInfo::exists(filedi(qui, "ct", a)));
    };
    // Only the pairs that hold a restored year: one after them reads what
    // the pair before it wrote.
    const auto ruolo = [&](const EsercizioAzienda& a, const char* codice) -> Dati::Ruolo& {
        Dati::Ruolo& r = d_->ruoli[QFileInfo(filedi(qui, codice, a)).fileName().toLower()];
        r.codice = QString::fromLatin1(codice);
        r.radice = radicedi(a, codice);
        return r;
    };
    for (const auto& [azienda, anno] : anni) {
        const EsercizioAzienda a{azienda, anno}, prima{azienda, annovicino(anno, -1)},
            dopo{azienda, annovicino(anno, 1)};
        for (const char* codice : {"sd", "sf", "xx"}) {
            if (esiste(dopo)) {
                ruolo(a, codice).originali = true;
                ruolo(dopo, codice).copie = true;
            }
            if (esiste(prima)) ruolo(a, codice).copie = true;
        }
    }
    // What the restore leaves in place is read now, from the folder; the
    // old years among it statoriporti reads.
    for (const auto& [azienda, anno] : anni)
        if (const EsercizioAzienda dopo{azienda, annovicino(anno, 1)}; esiste(dopo) && !restituito(dopo))
            for (const char* codice : {"sd", "sf", "xx"})
                if (const QString file = filedi(qui, codice, dopo); QFileInfo::exists(file))
                    d_->leggi(file, {QString::fromLatin1(codice), radicedi(dopo, codice), false, true});
}

LettureAvanti::~LettureAvanti() = default;

void LettureAvanti::estratto(const QString& file, const QString& nome) {
    const std::lock_guard<std::mutex> tenuto(d_->m);
    if (const auto i = d_->ruoli.find(nome.toLower()); i != d_->ruoli.end()) d_->leggi(file, i->second);
}

void LettureAvanti::consegna(StatoRiporti& stato) {
    const std::lock_guard<std::mutex> tenuto(d_->m);
    if (!stato.letture) stato.letture = std::make_shared<LettureAnticipate>();
    stato.letture->originali.merge(d_->letture.originali);
    stato.letture->copie.merge(d_->letture.copie);
}
