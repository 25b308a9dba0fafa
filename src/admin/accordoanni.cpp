#include "admin/accordoanni.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "admin/archiviazienda.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

namespace {

bool esiste(const EsercizioAzienda& a) { return archiviopresente(nomearchivio(QStringLiteral("ct"), a.second, a.first)); }

// The archives of the agreement, each open once under its name; closed at
// the end, the caller's status kept.
struct Aperti {
    std::map<QString, qint32> handle;
    ~Aperti() {
        const qint16 stato = statoisam;
        for (const auto& [nome, h] : handle) VmxClose(h);
        statoisam = stato;
    }
    // 0 when a missing archive is allowed (`facoltativo`) and missing.
    qint32 apri(const QString& codice, const EsercizioAzienda& a, bool facoltativo = false) {
        const QString nome = nomearchivio(codice, a.second, a.first);
        if (const auto i = handle.find(nome); i != handle.end()) return i->second;
        qint32 h = 0;
        if (facoltativo && !archiviopresente(nome)) return 0;
        if (VmxOpen(nome, 0, 3, h, VmxPassword) != 0) return -1;
        handle[nome] = h;
        return h;
    }
};

// Locks taken by the agreement, released at the end.
struct Bloccati {
    std::vector<std::pair<qint32, QString>> presi;
    ~Bloccati() {
        const qint16 stato = statoisam;
        for (const auto& [h, chiave] : presi) VmxUnlock(h, chiave);
        statoisam = stato;
    }
    qint16 blocca(qint32 h, const QString& chiave) {
        if (!h) return 0;
        for (const auto& [preso, k] : presi)
            if (preso == h && k == chiave) return 0;
        const qint16 stato = bloccarecord(h, chiave);
        if (stato == 0) presi.emplace_back(h, chiave);
        return stato;
    }
};

// How far the agreement got, reported now and then: records of the pairs
// read, then records rewritten, each under the words of its pair.
struct Passi {
    const AvanzamentoAccordo& avanzamento;
    QString testo;
    qint64 fatti = 0, totale = 0;
    void riporta() const {
        if (avanzamento) avanzamento(testo, std::min(fatti, totale), totale);
    }
    // `quanti` steps more; reported every so many.
    void avanza(qint64 quanti = 1) {
        const qint64 prima = fatti;
        fatti += quanti;
        if (prima / 512 != fatti / 512 || fatti >= totale) riporta();
    }
    void fase(qint64 quanti) {
        fatti = 0;
        totale = quanti;
        riporta();
    }
};

// An old item rewritten by the agreement, under its key.
struct Riscritto {
    qint32 handle;
    QString chiave;
    VmxRecord record;
};

// The new carry field of an old item with field `campo` and fingerprint
// `impronta` under `chiave`, against the next year `nuovo` (its record "1"
// `ct`, its copies `copie`); `campo` unchanged when it agrees. `riaperto`
// and `riconosciuto` tell what changed.
QString accorda(const QString& campo, const QString& chiave, const QString& impronta, const QString& nuovo,
                const recesercizio& ct, const std::map<QString, CopiaRiportata>& copie, bool& riaperto,
                bool& riconosciuto) {
    riaperto = riconosciuto = false;
    const QString segno = segnodi(campo);
    const bool valido = segnovalido(segno, nuovo, ct);
    QString nuovocampo = campo;
    if (const CopiaRiportata* c = copiadi(copie, chiave, impronta)) {
        // A year that lists no run knows its copies by the earlier rule.
        const QString corsa = corsadellacopia(*c, ct, identitaanno(ct));
        if (valido || corsa.isEmpty()) return campo;
        impostasegno(nuovocampo, segnoriporto(nuovo, corsa, c->chiave));
        riconosciuto = true;
        return nuovocampo;
    }
    if (segno.isEmpty() || valido || segno.section(u' ', 0, 0) != nuovo) return campo;
    // Carried by a run the next year no longer holds: open here again.
    impostasegno(nuovocampo, QString());
    riaperto = true;
    return nuovocampo;
}

// The old items of one archive of records R, open as `h`, whose carry
// field `campo` the agreement changes, into `scritti`; how many it opens
// again and recognises. The walk's status.
template <class R>
qint16 accordaarchivio(qint32 h, QString R::*campo, const QString& nuovo, const recesercizio& ct,
                       const std::map<QString, CopiaRiportata>& copie, std::vector<Riscritto>& scritti,
                       qint64& riaperti, qint64& riconosciuti, Passi& passi) {
    R r;
    bool leggibili = true;
    const qint16 stato = VmxScorri(h, [&](QByteArrayView primaria, QByteArrayView dati) {
        passi.avanza();
        if (!decodifica(dati, r)) return leggibili = false;
        const QString chiave = QString::fromUtf8(primaria);
        bool riaperto = false, riconosciuto = false;
        const QString nuovocampo =
            accorda(r.*campo, chiave, improntariporto(r), nuovo, ct, copie, riaperto, riconosciuto);
        if (!riaperto && !riconosciuto) return true;
        r.*campo = nuovocampo;
        scritti.push_back({h, chiave, codifica(r)});
        riaperti += riaperto ? 1 : 0;
        riconosciuti += riconosciuto ? 1 : 0;
        return true;
    });
    return stato == 0 && !leggibili ? qint16(7) : stato;
}

QString danneggiato(const QString& nome, const QString& anno) {
    return QStringLiteral("L'archivio ") + QFileInfo(nome).fileName() + QStringLiteral(" dell'anno ") + anno +
           QStringLiteral(" non si legge: gli anni non si possono accordare e il ripristino non è stato effettuato");
}

}  // namespace

std::vector<EsercizioAzienda> annidegliarchivi(const QStringList& nomi) {
    static const QRegularExpression ct(QStringLiteral("^([0-9]{4})(.{2})ct\\.isd$"),
                                       QRegularExpression::CaseInsensitiveOption);
    std::set<EsercizioAzienda> anni;
    for (const QString& n : nomi)
        if (const auto m = ct.match(QFileInfo(n).fileName()); m.hasMatch()) anni.insert({m.captured(2), m.captured(1)});
    return {anni.begin(), anni.end()};
}

std::vector<EsercizioAzienda> annivicini(const QString& cartella, const std::vector<EsercizioAzienda>& anni) {
    const CartellaDati qui(cartella);
    std::set<EsercizioAzienda> vicini;
    for (const auto& [azienda, anno] : anni)
        for (const int passo : {-1, 1}) {
            const EsercizioAzienda v{azienda, annovicino(anno, passo)};
            if (std::find(anni.begin(), anni.end(), v) == anni.end() && esiste(v)) vicini.insert(v);
        }
    return {vicini.begin(), vicini.end()};
}

QString testoannoinuso(const QString& anno) {
    return QStringLiteral("Gli archivi dell'anno ") + anno +
           QStringLiteral(" sono in uso in un'altra postazione: il ripristino non è stato effettuato");
}

QString rifiutoaccordo(const QString& cartella, const std::vector<EsercizioAzienda>& vicini) {
    const CartellaDati qui(cartella);
    for (const EsercizioAzienda& v : vicini) {
        Aperti aperti;
        Bloccati bloccati;
        for (const char* codice : {"ct", "sd", "sf", "xx", "pr"}) {
            const QString c = QString::fromLatin1(codice);
            const QString nome = nomearchivio(c, v.second, v.first);
            const bool facoltativo = c == QLatin1String("pr");
            if (facoltativo && !archiviopresente(nome)) continue;
            if (VmxVerificaCopia(nome + QStringLiteral(".isd")) != 0 || aperti.apri(c, v) <= 0)
                return danneggiato(nome, v.second);
        }
        // The locks the agreement takes on a year, as the year after or as
        // the year before a restored one: none may be held elsewhere.
        const std::pair<const char*, QString> blocchi[] = {
            {"ct", QStringLiteral("1")}, {"sd", chiaveriporto}, {"sf", chiaveriporto}, {"pr", QStringLiteral("xx")}};
        for (const auto& [codice, chiave] : blocchi) {
            const qint32 h = aperti.apri(QString::fromLatin1(codice), v, true);
            if (h > 0 && bloccati.blocca(h, chiave) != 0) return testoannoinuso(v.second);
        }
    }
    return {};
}

QString testoaccordo(const QString& vecchio, const QString& nuovo) {
    return QStringLiteral("Accordo degli anni %1 e %2 in corso…").arg(vecchio, nuovo);
}

bool accordaanni(const QString& cartella, const std::vector<EsercizioAzienda>& anni, std::vector<AccordoAnni>& esiti,
                 QString& rifiuto, const AvanzamentoAccordo& avanzamento) {
    const CartellaDati qui(cartella);
    esiti.clear();
    // Every pair of a year and the next that holds a restored year.
    std::set<std::pair<EsercizioAzienda, EsercizioAzienda>> coppie;
    for (const auto& [azienda, anno] : anni) {
        const EsercizioAzienda a{azienda, anno}, prima{azienda, annovicino(anno, -1)}, dopo{azienda, annovicino(anno, 1)};
        if (!esiste(a)) continue;
        if (esiste(prima)) coppie.insert({prima, a});
        if (esiste(dopo)) coppie.insert({a, dopo});
    }
    if (coppie.empty()) return true;

    Aperti aperti;
    Bloccati bloccati;
    std::vector<Riscritto> scritti;
    // The records to read, for the report: an archive that does not open is
    // told below.
    Passi passi{avanzamento, testoaccordo(coppie.begin()->first.second, coppie.begin()->second.second)};
    qint64 daleggere = 0;
    for (const auto& [vecchio, nuovo] : coppie)
        for (const EsercizioAzienda& a : {vecchio, nuovo})
            for (const char* codice : {"sd", "sf", "xx"})
                if (qint64 n = 0; aperti.apri(QString::fromLatin1(codice), a) > 0 &&
                                  VmxQuanti(aperti.apri(QString::fromLatin1(codice), a), n) == 0)
                    daleggere += n;
    passi.fase(daleggere);
    // Where the rewritten records of each pair begin, for the report.
    std::vector<std::pair<std::size_t, QString>> coppiascritti;
    // The old years' archives, in the order of the pairs: three a year.
    std::vector<qint32> transazione;
    for (const auto& [vecchio, nuovo] : coppie) {
        // The next year's runs frozen (its carry-overs take its record "1"
        // first), then the old year's archives as a carry-over from it takes
        // them: no run and no posting of an old item goes meanwhile.
        const qint32 ct = aperti.apri(QStringLiteral("ct"), nuovo);
        const qint32 sdv = aperti.apri(QStringLiteral("sd"), vecchio), sfv = aperti.apri(QStringLiteral("sf"), vecchio),
                     xxv = aperti.apri(QStringLiteral("xx"), vecchio);
        const qint32 prv = aperti.apri(QStringLiteral("pr"), vecchio, true);
        const qint32 sdn = aperti.apri(QStringLiteral("sd"), nuovo), sfn = aperti.apri(QStringLiteral("sf"), nuovo),
                     xxn = aperti.apri(QStringLiteral("xx"), nuovo);
        for (const auto& [h, codice, anno] :
             {std::tuple{ct, "ct", nuovo}, std::tuple{sdv, "sd", vecchio}, std::tuple{sfv, "sf", vecchio},
              std::tuple{xxv, "xx", vecchio}, std::tuple{prv, "pr", vecchio}, std::tuple{sdn, "sd", nuovo},
              std::tuple{sfn, "sf", nuovo}, std::tuple{xxn, "xx", nuovo}})
            if (h < 0) {
                rifiuto = danneggiato(nomearchivio(QString::fromLatin1(codice), anno.second, anno.first), anno.second);
                return false;
            }
        for (const auto& [h, codice, chiave, anno] :
             {std::tuple{ct, "ct", QStringLiteral("1"), nuovo}, std::tuple{sdv, "sd", chiaveriporto, vecchio},
              std::tuple{sfv, "sf", chiaveriporto, vecchio}, std::tuple{prv, "pr", QStringLiteral("xx"), vecchio}})
            if (const qint16 stato = bloccati.blocca(h, chiave); stato != 0) {
                rifiuto = stato == 3 ? testoannoinuso(anno.second)
                                     : danneggiato(nomearchivio(QString::fromLatin1(codice), anno.second, anno.first),
                                                   anno.second);
                return false;
            }
        passi.testo = testoaccordo(vecchio.second, nuovo.second);
        passi.riporta();
        coppiascritti.emplace_back(scritti.size(), passi.testo);
        recesercizio esercizio;
        QString trovata, chiave;
        const qint16 letto = VmxGet(ct, 0, 1, QStringLiteral("1"), trovata, chiave, esercizio);
        if (letto != 0 && letto != 1) {
            rifiuto = danneggiato(nomearchivio(QStringLiteral("ct"), nuovo.second, nuovo.first), nuovo.second);
            return false;
        }
        std::map<QString, CopiaRiportata> copiesd, copiesf, copiexx;
        AccordoAnni esito{vecchio.first, vecchio.second, nuovo.second};
        const auto leggi = [&](qint16 stato, const char* codice, const EsercizioAzienda& anno) {
            // The next year's copies are read whole, each archive counted
            // at its end.
            if (stato == 0 && anno == nuovo)
                if (qint64 n = 0; VmxQuanti(aperti.apri(QString::fromLatin1(codice), anno), n) == 0) passi.avanza(n);
            if (stato == 0) return true;
            rifiuto = danneggiato(nomearchivio(QString::fromLatin1(codice), anno.second, anno.first), anno.second);
            return false;
        };
        if (!leggi(copieriportate(sdn, QStringLiteral("sd"), copiesd), "sd", nuovo) ||
            !leggi(copieriportate(sfn, QStringLiteral("sf"), copiesf), "sf", nuovo) ||
            !leggi(copieriportate(xxn, QStringLiteral("xx"), copiexx), "xx", nuovo) ||
            !leggi(accordaarchivio<recscadenzacliente>(sdv, &recscadenzacliente::riservato10, nuovo.second, esercizio,
                                                       copiesd, scritti, esito.scadenzeriaperte,
                                                       esito.scadenzericonosciute, passi),
                   "sd", vecchio) ||
            !leggi(accordaarchivio<recscadenzafornitore>(sfv, &recscadenzafornitore::riservato10, nuovo.second,
                                                         esercizio, copiesf, scritti, esito.scadenzeriaperte,
                                                         esito.scadenzericonosciute, passi),
                   "sf", vecchio) ||
            !leggi(accordaarchivio<recdocumento>(xxv, &recdocumento::riservato43, nuovo.second, esercizio, copiexx,
                                                 scritti, esito.documentiriaperti, esito.documentiriconosciuti, passi),
                   "xx", vecchio))
            return false;
        for (const qint32 h : {sdv, sfv, xxv})
            if (std::find(transazione.begin(), transazione.end(), h) == transazione.end()) transazione.push_back(h);
        if (esito.scadenzeriaperte || esito.documentiriaperti || esito.scadenzericonosciute ||
            esito.documentiriconosciuti)
            esiti.push_back(esito);
    }
    if (scritti.empty()) return true;
    // A transaction joins at most eleven archives: the old years go three
    // at a time. A stop leaves the years as the restore left them, or some
    // agreed: the restore, not yet ended, is run again and finishes it.
    const std::vector<qint32>& archivi = transazione;
    passi.fase(qint64(scritti.size()));
    for (std::size_t inizio = 0; inizio < archivi.size(); inizio += 9) {
        const std::vector<qint32> parte(archivi.begin() + qsizetype(inizio),
                                        archivi.begin() + qsizetype(std::min(archivi.size(), inizio + 9)));
        statoisam = VmxBeginTrans(parte);
        bool fatto = statoisam == 0;
        const bool iniziata = fatto;
        auto coppia = coppiascritti.begin();
        for (std::size_t i = 0; i < scritti.size(); ++i) {
            if (!fatto) break;
            const Riscritto& s = scritti[i];
            if (std::find(parte.begin(), parte.end(), s.handle) == parte.end()) continue;
            for (; coppia != coppiascritti.end() && coppia->first <= i; ++coppia) passi.testo = coppia->second;
            passi.avanza();
            statoisam = VmxPut(s.handle, s.chiave, s.record, 2);
            fatto = statoisam == 0;
        }
        if (fatto) fatto = (statoisam = VmxCommitTrans()) == 0;
        else if (iniziata) VmxRollbackTrans();
        if (!fatto) {
            esiti.clear();
            rifiuto = QStringLiteral("Gli anni non si sono potuti accordare: eseguire di nuovo il ripristino");
            return false;
        }
    }
    return true;
}

QStringList righeaccordo(const std::vector<AccordoAnni>& esiti) {
    QStringList righe;
    for (const AccordoAnni& e : esiti) {
        const QString& v = e.vecchio;
        const QString& n = e.nuovo;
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
    }
    return righe;
}
