#include "safekeeping/manutenzione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <array>
#include <cerrno>

#include <sys/stat.h>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "companies/lavoriarchivi.h"
#include "platform/file/filecartella.h"
#include "platform/file/privato.h"
#include "platform/isam/conservati.h"
#include "platform/isam/postazioni.h"

namespace {

struct Cinque {
    const char* codice;
    qint32* handle;
    qint16 numero;
};

const std::array<Cinque, 5>& cinque() {
    static const std::array<Cinque, 5> c{{{"dataz", &hdataz, 3},
                                          {"civa", &hciva, 9},
                                          {"ct", &hct, 2},
                                          {"pc", &hpc, 1},
                                          {"pr", &hpr, 4}}};
    return c;
}

}  // namespace

void chiudicinque(const PosizioniCinque& p) {
    for (size_t i = 0; i < 5; ++i) {
        chiudiarchivio(*cinque()[i].handle, cinque()[i].numero, p.chiusura[i]);
        *cinque()[i].handle = 0;
    }
}

void apricinque(const PosizioniCinque& p) {
    for (size_t i : {1, 0, 2, 3, 4}) {
        const Cinque& c = cinque()[i];
        apriarchivio(nomearchivio(QString::fromLatin1(c.codice)), *c.handle, c.numero, p.apertura[i]);
    }
}


QStringList mascherebackup(const QString& anno, const QString& codice, bool tutti) {
    if (tutti) return {QStringLiteral("*.IS?")};
    return {anno + codice + QStringLiteral("??.*"), codice + QStringLiteral("??.*"), QStringLiteral("gg.*"),
            QStringLiteral("civa.*"), QStringLiteral("cpag.*"), QStringLiteral("param.*"),
            QStringLiteral("dataz.*")};
}

QString nomevoce(const QString& percorso) {
    QString p = QDir::cleanPath(percorso);
    while (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
    return p;
}

std::vector<VoceZip> vocibackup(const QStringList& maschere) {
    std::vector<VoceZip> voci;
    QSet<QString> visti;
    for (const QString& m : maschere) {
        for (const QString& archivio : VmxArchivi(dirdati, m)) {
            const QString file = archivio + QStringLiteral(".isd");
            if (visti.contains(file)) continue;
            visti.insert(file);
            voci.push_back({file, nomevoce(file)});
        }
    }
    // The damaged files the repairs of those archives kept, with the
    // journal kept beside each: a move to a new computer by backup and
    // restore takes them along.
    for (const VmxConservato& c : VmxConservati(dirdati)) {
        if (!visti.contains(c.archivio + QStringLiteral(".isd"))) continue;
        for (const QString& file : c.giornale ? QStringList{c.file, c.file + QStringLiteral("-journal")}
                                              : QStringList{c.file})
            voci.push_back({file, nomevoce(file)});
    }
    return voci;
}

bool conservatodelbackup(const VoceZip& voce) {
    return !VmxArchivioConservato(QFileInfo(voce.file).fileName()).isEmpty();
}

namespace {

// Whether the folder `cartella` has room for the copies of `archivi`.
bool spazioperlecopie(const QString& cartella, const std::vector<QString>& archivi) {
    qint64 serve = 64 << 20;
    for (const QString& f : archivi) serve += QFileInfo(f).size() + QFileInfo(f).size() / 8;
    const QStorageInfo i(cartella);
    return i.isValid() && i.bytesAvailable() > serve;
}

// Why the archive `file` could not be copied (a status of the archive
// layer), in words.
QString causacopia(qint16 stato) {
    switch (stato) {
    case 11: return testoerrore(ENOSPC);
    case 12: return testoerrore(ENOMEM);
    case 14: return QStringLiteral("l'archivio è danneggiato: verificarlo con la verifica degli archivi");
    case 15:
        return QStringLiteral("l'archivio è rimasto occupato da un'altra postazione oltre l'attesa, oppure è stato "
                              "sostituito durante la copia: riprovare");
    case 16:
        return QStringLiteral("l'archivio è tenuto da una manutenzione in un'altra postazione: riprovare quando è "
                              "finita");
    case 18: return testoerrore(EMFILE);
    case 19: return testoerrore(ELOOP);
    case 20:
        if (const QString separata = VmxPostazioniSeparate(); !separata.isEmpty()) return separata;
        [[fallthrough]];
    default: return QStringLiteral("il file non c'è più o non si può leggere (errore %1)").arg(stato);
    }
}

// The refusal of a backup that could not read `file`.
QString testononletto(const QString& file, const QString& causa) {
    return QStringLiteral("Non è possibile leggere il file ") + file + QStringLiteral(": ") + causa +
           QStringLiteral(". Il backup non è stato scritto");
}

}  // namespace

qint16 salvaarchivi(const QString& filezip, const std::vector<VoceZip>& voci, const EventiZip& eventi,
                    const QString& commento, QString* rifiuto) {
    // No restore and no maintenance replaces an archive under the copy.
    const LavoroArchivi lavoro(dirdati, Lavoro::backup);
    if (!lavoro.preso()) {
        if (rifiuto) *rifiuto = lavoro.rifiuto();
        return codicezip::altro;
    }
    // Super-journals of postings killed before they used them.
    VmxPulisciCartella(QDir::cleanPath(dirdati));
    // What a backup of this account killed mid-way left behind: only in
    // its own folder, and the private folders it noted beside the zip.
    pulisciprivati();
    if (voci.empty()) return scrivizip(filezip, voci, eventi, {}, commento);

    // All the archives as one snapshot first, so that a posting written
    // meanwhile is in the backup whole or not at all; then the zip of it.
    // Nothing of it can be read by another account: the copies go to this
    // account's private work folder in the temporary folder, or where that
    // has no room to a private folder beside the zip, which the zip is
    // written in too (see platform/file/privato.h).
    LavoroPrivato privato("backup");
    if (!privato.valido()) return codicezip::scrittura;
    const QFileInfo zip(filezip);
    const QString accanto = privato.cartellaaccanto(zip.absolutePath(), zip.fileName() + QStringLiteral(".parziale-"));
    if (accanto.isEmpty()) return codicezip::scrittura;
    // Only the archives are copied; the kept damaged files are read in place.
    std::vector<QString> archivi;
    for (const VoceZip& v : voci)
        if (!conservatodelbackup(v)) archivi.push_back(v.file);
    QString copie = privato.cartella();
    if (!spazioperlecopie(copie, archivi)) {
        copie = accanto + QStringLiteral("/copie");
        if (::mkdir(QFile::encodeName(copie).constData(), 0700) != 0) return codicezip::scrittura;
    }
    // Every refusal names the file and why.
    QString fallito;
    if (const qint16 stato = VmxIstantanea(archivi, copie, &fallito)) {
        if (rifiuto) *rifiuto = testononletto(fallito, causacopia(stato));
        return codicezip::lettura;
    }
    // The kept damaged files are no archives to copy as one instant: no
    // program writes them, and nothing removes them while the backup holds
    // the folder (their removal is a maintenance). They are read in place.
    const auto dacopiare = [&](const VoceZip& v) {
        return conservatodelbackup(v) ? v.file : copie + QLatin1Char('/') + QFileInfo(v.file).fileName();
    };
    LetturaVoce lettura{dacopiare, {}};
    VoceNonLetta nonletta;
    const qint16 esito = scrivizip(filezip, voci, eventi, lettura, commento, &nonletta, accanto);
    if ((esito == codicezip::lettura || esito == codicezip::apertura) && rifiuto)
        *rifiuto = testononletto(nonletta.file, testoerrore(nonletta.errore));
    return esito;
}

QString commentobackup(const QString& anno, const QString& codice, bool tutti) {
    if (tutti) return QStringLiteral("Vesko: backup di tutti gli archivi");
    return QStringLiteral("Vesko: backup dell'azienda ") + codice + QStringLiteral(", anno ") + anno;
}

QString propostabackup(const QString& azienda, const QString& anno) {
    return QDir::homePath() + QStringLiteral("/backup archivi ") + azienda + QLatin1Char(' ') + anno;
}

QString propostatutti() { return QDir::homePath() + QStringLiteral("/backup archivi directory Vesko"); }

QString propostasenzaarchivi(const QString& azienda, const QString& anno) {
    return QDir::homePath() + QStringLiteral("/backup ") + azienda + QLatin1Char(' ') + anno;
}

namespace {
const QString caratterivietati = QStringLiteral(".*?<>|\"");
}

bool nomebackupvalido(const QString& testo) {
    QString nome = testo.mid(testo.lastIndexOf(QLatin1Char('/')) + 1);
    // The backup's own extension typed by the user is no forbidden dot.
    if (nome.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) nome.chop(4);
    if (nome.isEmpty()) return false;
    for (QChar c : caratterivietati)
        if (nome.contains(c)) return false;
    return true;
}

QString testonomebackupvietato() {
    QString elenco;
    for (QChar c : caratterivietati) elenco += QLatin1Char(' ') + c;
    return QStringLiteral("Nel nome del file di backup non è possibile utilizzare i seguenti caratteri: ") + elenco;
}

QString filebackup(const QString& testo) {
    if (testo.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) return testo;
    return testo + QStringLiteral(".zip");
}

QString testomessaggiobackup(qint16 codice, qint16 disco) {
    switch (codice) {
    case 0:
        return QStringLiteral("Inserire il disco numero") + (disco == -1 ? QStringLiteral(" 1") : strnumero(disco));
    case 2: return QStringLiteral("Non è possibile aprire il file");
    case 3: return QStringLiteral("Non è possibile leggere il file");
    case 4: return QStringLiteral("Non è possibile scrivere il file");
    case 5:
        return QStringLiteral("L'unità di destinazione selezionata non è removibile (non usare l'opzione "
                              "multivolume) oppure l'unità non è valida");
    case 11: return QStringLiteral("Il backup è stato annullato");
    case 13: return QStringLiteral("Errore non identificato");
    default: return {};
    }
}
