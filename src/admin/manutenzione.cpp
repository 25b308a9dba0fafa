#include "admin/manutenzione.h"

#include <QApplication>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "admin/archiviazienda.h"
#include "admin/registroaziende.h"
#include "admin/usoarchivicomuni.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"
#include "shell/mdiform1.h"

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

Clessidra::Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Clessidra::~Clessidra() { QApplication::restoreOverrideCursor(); }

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
    return voci;
}

namespace {

// The folder's entries on the disk, so that a file written or removed there
// stays so after a crash.
bool sincronizzacartella(const QString& file) {
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool fatto = ::fsync(fd) == 0;
    ::close(fd);
    return fatto;
}

// The restore's mark, on the disk before anything is replaced.
bool scrivisegno(const QString& segno) {
    QSaveFile f(segno);
    if (!f.open(QIODevice::WriteOnly) || f.write("ripristino in corso\n") < 0 || !f.commit()) return false;
    return sincronizzacartella(segno);
}

void toglisegno(const QString& segno) {
    if (QFile::remove(segno)) sincronizzacartella(segno);
}

// The stem of the copies' folder in the system's temporary folder, which
// other programs share.
const QString inizio = QStringLiteral("vesko-backup");

// Where the snapshot's copies go: the system's temporary folder when it has
// room for them, else beside the zip.
QString vicinocopie(const QString& filezip, const std::vector<VoceZip>& voci) {
    qint64 serve = 64 << 20;
    for (const VoceZip& v : voci) serve += QFileInfo(v.file).size() + QFileInfo(v.file).size() / 8;
    const QStorageInfo tmp(QDir::tempPath());
    if (tmp.isValid() && tmp.bytesAvailable() > serve) return QDir::tempPath() + QLatin1Char('/') + inizio;
    return filezip;
}

}  // namespace

qint16 salvaarchivi(const QString& filezip, const std::vector<VoceZip>& voci, const EventiZip& eventi,
                    const QString& commento) {
    // Super-journals of postings killed before they used them.
    VmxPulisciCartella(QDir::cleanPath(dirdati));
    // What a backup killed mid-way left behind.
    const QString cartellazip = QFileInfo(filezip).absolutePath();
    pulisciavanzi(cartellazip, "parziale");
    pulisciavanzi(cartellazip, "copie");
    pulisciavanzi(QDir::tempPath(), "copie", inizio);
    if (voci.empty()) return scrivizip(filezip, voci, eventi, {}, commento);

    // All the archives as one snapshot first, so that a posting written
    // meanwhile is in the backup whole or not at all; then the zip of it.
    const Temporanei copie(vicinocopie(filezip, voci), "copie");
    if (!copie.valido() || !QDir().mkdir(copie.nome())) return codicezip::scrittura;
    struct Rimuovi {
        QString cartella;
        ~Rimuovi() { QDir(cartella).removeRecursively(); }
    } rimuovi{copie.nome()};
    std::vector<QString> archivi;
    for (const VoceZip& v : voci) archivi.push_back(v.file);
    if (VmxIstantanea(archivi, copie.nome()) != 0) return codicezip::lettura;
    LetturaVoce lettura{[&](const VoceZip& v) { return copie.nome() + QLatin1Char('/') + QFileInfo(v.file).fileName(); },
                        {}};
    return scrivizip(filezip, voci, eventi, lettura, commento);
}

QString commentobackup(const QString& anno, const QString& codice, bool tutti) {
    if (tutti) return QStringLiteral("Vesko: backup di tutti gli archivi");
    return QStringLiteral("Vesko: backup dell'azienda ") + codice + QStringLiteral(", anno ") + anno;
}

ContenutoBackup contenutobackup(const QString& filezip) {
    const QString commento = commentozip(filezip);
    if (commento == commentobackup({}, {}, true)) return {true, {}};
    static const QRegularExpression azienda(QStringLiteral("^Vesko: backup dell'azienda ([A-Z]{2}), anno \\d{4}$"));
    if (const auto m = azienda.match(commento); m.hasMatch()) return {false, m.captured(1)};
    // A zip without the comment: by the archives it holds.
    QSet<QString> aziende;
    bool modelli = false;
    for (const QString& voce : vocizip(filezip)) {
        if (!voce.endsWith(QStringLiteral(".isd"), Qt::CaseInsensitive)) continue;
        const QString nome = voce.mid(voce.lastIndexOf(QLatin1Char('/')) + 1);
        const VoceCatalogo* v = vocedelfile(nome);
        if (v && (v->codice == QLatin1String("modulo") || v->codice == QLatin1String("ssmod"))) modelli = true;
        if (const QString a = aziendadelfile(nome); !a.isEmpty()) aziende.insert(a);
    }
    if (modelli || aziende.size() != 1) return {true, {}};
    return {false, *aziende.begin()};
}

namespace {

// The installation archives whose records are taken back one by one, so
// that what the other companies use stays.
bool unitoarecord(const QString& file) {
    const VoceCatalogo* v = vocedelfile(file);
    return v && (v->codice == QLatin1String("dataz") || v->codice == QLatin1String("civa") ||
                 v->codice == QLatin1String("cpag"));
}

// The installation archives as the user knows them, in the order a message
// lists them.
const std::array<std::pair<const char*, const char*>, 6>& nomicomuni() {
    static const std::array<std::pair<const char*, const char*>, 6> n{{{"dataz", "registro delle aziende"},
                                                                       {"civa", "codici iva"},
                                                                       {"cpag", "condizioni di pagamento"},
                                                                       {"param", "parametri"},
                                                                       {"gg", "agenda"},
                                                                       {"modulo", "moduli di stampa"}}};
    return n;
}

bool archiviocomune(const QString& file) {
    const VoceCatalogo* v = vocedelfile(file);
    return v && v->ambito == Ambito::installazione;
}

template <class R>
std::map<QString, R> tuttiirecord(qint32 h) {
    std::map<QString, R> m;
    QString trovata, chiave;
    R r;
    VmxBOF(h, 0);
    while (VmxGet(h, 0, 2, QString(), trovata, chiave, r) == 0) m[chiave] = r;
    return m;
}

// Inside the transaction: `h` made to hold `dopo` in place of `prima`. The
// failing call's numbers go to `fallito`, reported once the transaction is
// over.
template <class R>
bool riscrivi(qint32 h, const std::map<QString, R>& prima, const std::map<QString, R>& dopo, qint16 archivio,
              PassoCreazione& fallito) {
    for (const auto& [chiave, r] : prima) {
        if (dopo.count(chiave)) continue;
        statoisam = VmxDelete(h, chiave);
        if (statoisam != 0) {
            fallito = {6, archivio, 3721};
            return false;
        }
    }
    for (const auto& [chiave, r] : dopo) {
        statoisam = VmxPut(h, chiave, r, 0);
        if (statoisam != 0) {
            fallito = {4, archivio, 3722};
            return false;
        }
    }
    return true;
}

// An archive of the folder and its copy from the backup, each on a handle of
// its own for the length of the merge.
struct Coppia {
    qint32 vivo = 0;
    qint32 copia = 0;
    ~Coppia() {
        if (vivo) VmxClose(vivo);
        if (copia) VmxClose(copia);
    }
};

// The codes of `tolti` that the archives of `aziende` use, one walk for
// each found and one more; false when an archive could not be read.
template <class F>
bool inuso(QStringList tolti, F cerca, QStringList& usati) {
    while (!tolti.isEmpty()) {
        bool letto = true;
        const QString trovato = cerca(tolti, letto);
        if (!letto) return false;
        if (trovato.isEmpty()) break;
        usati << trovato;
        tolti.removeAll(trovato);
    }
    return true;
}

// The lowest free key of the form "0001" ... "2000" in `m`; "" none.
template <class R>
QString primacondizionelibera(const std::map<QString, R>& m) {
    for (int n = 1; n <= 2000; ++n)
        if (const QString c = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); !m.count(c)) return c;
    return {};
}

// The register, the VAT table and the payment conditions of the folder
// `cartella` taken from their copies in `aparte` (the codes in `codici`),
// keeping what the other companies need: the slot of every company other
// than `azienda` whose archives are on the disk, every VAT code and payment
// condition any company's archives use. One transaction over the three.
bool unisci(const QString& cartella, const QString& aparte, const QStringList& codici, const QString& azienda,
            QStringList& mantenuti) {
    const CartellaDati cd(cartella);
    std::map<QString, Coppia> coppie;
    for (const QString& c : codici) {
        Coppia& k = coppie[c];
        const VoceCatalogo* v = vocecatalogo(c);
        statoisam = VmxOpen(cartella + c, 0, 3, k.vivo, QString::fromLatin1(VmxPassword));
        erroriarchivi(2, v->numero, 3720);
        if (statoisam != 0) return false;
        statoisam = VmxOpen(aparte + c, 0, 3, k.copia, QString::fromLatin1(VmxPassword));
        erroriarchivi(2, v->numero, 3720);
        if (statoisam != 0) return false;
    }
    // The names of the companies on the disk as the folder's register has them.
    qint32 registro = coppie.count(QStringLiteral("dataz")) ? coppie[QStringLiteral("dataz")].vivo : 0;
    Coppia proprio;
    if (registro == 0 && VmxOpen(cartella + QStringLiteral("dataz"), 0, 3, proprio.vivo,
                                 QString::fromLatin1(VmxPassword)) == 0)
        registro = proprio.vivo;
    const std::vector<SlotAzienda> aziende = aziendesuldisco(registro);

    // Postings look their VAT codes up under the table's lock: none of them
    // may find a code the merge is about to drop.
    struct Blocco {
        qint32 h = 0;
        void lascia() {
            if (h) VmxUnlock(h, bloccotabellaiva);
            h = 0;
        }
        ~Blocco() { lascia(); }
    } blocco;
    if (coppie.count(QStringLiteral("civa"))) {
        const qint32 h = coppie[QStringLiteral("civa")].vivo;
        statoisam = bloccarecord(h, bloccotabellaiva);
        erroriarchivi(4, 9, 3723);
        if (statoisam != 0) return false;
        blocco.h = h;
    }

    std::map<QString, recazienda> registroprima, registrodopo;
    if (coppie.count(QStringLiteral("dataz"))) {
        const Coppia& k = coppie[QStringLiteral("dataz")];
        registroprima = tuttiirecord<recazienda>(k.vivo);
        registrodopo = tuttiirecord<recazienda>(k.copia);
        QStringList tenute;
        for (const SlotAzienda& a : aziende) {
            const auto vivo = registroprima.find(a.codice);
            if (a.codice == azienda || vivo == registroprima.end() || vivo->second.ragionesociale.isEmpty()) continue;
            if (registrodopo[a.codice].ragionesociale == vivo->second.ragionesociale) continue;
            registrodopo[a.codice] = vivo->second;
            tenute << vivo->second.ragionesociale;
        }
        if (!tenute.isEmpty()) mantenuti << QStringLiteral("Aziende mantenute nel registro: ") + tenute.join(QStringLiteral(", "));
    }

    std::map<QString, reccodiceiva> ivaprima, ivadopo;
    if (coppie.count(QStringLiteral("civa"))) {
        const Coppia& k = coppie[QStringLiteral("civa")];
        ivaprima = tuttiirecord<reccodiceiva>(k.vivo);
        ivadopo = tuttiirecord<reccodiceiva>(k.copia);
        QStringList tolti;
        for (const auto& [chiave, r] : ivaprima) {
            const bool resta = std::any_of(ivadopo.begin(), ivadopo.end(),
                                           [&r](const auto& d) { return d.second.codice == r.codice; });
            if (!r.codice.isEmpty() && !resta && !tolti.contains(r.codice)) tolti << r.codice;
        }
        QStringList usati;
        const bool letti = inuso(tolti, [&aziende](const QStringList& t, bool& letto) {
            const UsoCodiceIva uso = codiceivausato(t, aziende);
            letto = uso.letto;
            return uso.codice;
        }, usati);
        if (!letti) return false;
        // A code kept goes back to its slot when the backup's is free there,
        // else to the backup's first free slot.
        const auto libero = [&ivadopo](const QString& chiave) {
            const auto d = ivadopo.find(chiave);
            return d == ivadopo.end() || d->second.codice.isEmpty();
        };
        bool posto = true;
        for (const auto& [chiave, r] : ivaprima) {
            if (!usati.contains(r.codice)) continue;
            QString dove = libero(chiave) ? chiave : QString();
            for (int n = 0; n < slotiva && dove.isEmpty(); ++n)
                if (libero(chiaveslotiva(n))) dove = chiaveslotiva(n);
            if (dove.isEmpty()) {
                posto = false;
                break;
            }
            ivadopo[dove] = r;
        }
        if (!posto) {
            ivadopo = ivaprima;
            mantenuti << QStringLiteral("Tabella iva mantenuta com'era: nella tabella del backup non c'è posto per i "
                                        "codici in uso ") + usati.join(QStringLiteral(", "));
        } else if (!usati.isEmpty()) {
            mantenuti << QStringLiteral("Codici iva mantenuti nella tabella: ") + usati.join(QStringLiteral(", "));
        }
    }

    std::map<QString, reccondizionepagamento> cpagprima, cpagdopo;
    if (coppie.count(QStringLiteral("cpag"))) {
        const Coppia& k = coppie[QStringLiteral("cpag")];
        cpagprima = tuttiirecord<reccondizionepagamento>(k.vivo);
        cpagdopo = tuttiirecord<reccondizionepagamento>(k.copia);
        QStringList tolte;
        for (const auto& [chiave, r] : cpagprima) {
            const bool resta = std::any_of(cpagdopo.begin(), cpagdopo.end(),
                                           [&r](const auto& d) { return d.second.descrizione == r.descrizione; });
            if (!resta && !tolte.contains(r.descrizione)) tolte << r.descrizione;
        }
        QStringList usate;
        const bool lette = inuso(tolte, [&aziende](const QStringList& t, bool& letto) {
            const UsoCondizione uso = condizioneusata(t, aziende);
            letto = uso.letto;
            return uso.descrizione;
        }, usate);
        if (!lette) return false;
        bool posto = true;
        for (const auto& [chiave, r] : cpagprima) {
            if (!usate.contains(r.descrizione)) continue;
            const QString dove = cpagdopo.count(chiave) ? primacondizionelibera(cpagdopo) : chiave;
            if (dove.isEmpty()) {
                posto = false;
                break;
            }
            cpagdopo[dove] = r;
        }
        if (!posto) {
            cpagdopo = cpagprima;
            mantenuti << QStringLiteral("Condizioni di pagamento mantenute com'erano: nel backup non c'è posto per "
                                        "quelle in uso ") + usate.join(QStringLiteral(", "));
        } else if (!usate.isEmpty()) {
            mantenuti << QStringLiteral("Condizioni di pagamento mantenute: ") + usate.join(QStringLiteral(", "));
        }
    }

    std::vector<qint32> handles;
    for (const auto& [c, k] : coppie) handles.push_back(k.vivo);
    statoisam = VmxBeginTrans(handles);
    blocco.lascia();
    erroriarchivi(4, 3, 3724);
    if (statoisam != 0) return false;
    PassoCreazione fallito;
    bool fatto = true;
    for (const auto& [c, k] : coppie) {
        if (!fatto) break;
        if (c == QLatin1String("dataz"))
            fatto = riscrivi(k.vivo, registroprima, registrodopo, 3, fallito);
        else if (c == QLatin1String("civa"))
            fatto = riscrivi(k.vivo, ivaprima, ivadopo, 9, fallito);
        else
            fatto = riscrivi(k.vivo, cpagprima, cpagdopo, 20, fallito);
    }
    if (!chiuditransazione(fatto, 3, 3725)) {
        if (!fatto) erroriarchivi(fallito.operazione, fallito.archivio, fallito.posizione);
        return false;
    }
    return true;
}

}  // namespace

EsitoRipristino ripristinaarchivi(const QString& filezip, const QString& destinazione, const EventiZip& eventi,
                                 bool comuni) {
    VmxPulisciCartella(QDir::cleanPath(destinazione));
    pulisciavanzi(destinazione, "ripristino");
    QString prefisso = nomevoce(dirdati) + QLatin1Char('/');
    if (prefisso == QLatin1String("/")) prefisso.clear();  // a data directory at the root
    // Only archives, as the backup writes them: "<name>.isd" directly in the
    // data directory, the name without dots. A journal or a lock file from
    // a zip would damage or unlock an archive; anything else is no archive.
    const auto archivio = [prefisso](const QString& voce) -> QString {
        if (!voce.startsWith(prefisso)) return {};
        const QString resto = voce.mid(prefisso.size());
        if (!resto.endsWith(QStringLiteral(".isd"), Qt::CaseInsensitive)) return {};
        const QString nome = resto.chopped(4);
        if (nome.isEmpty() || nome.contains(QLatin1Char('.')) || nome.contains(QLatin1Char('/'))) return {};
        return nome + QStringLiteral(".isd");
    };
    const QString cartella = QDir(destinazione).absolutePath() + QLatin1Char('/');
    const auto valido = [](const QString& temporaneo, const QString&) { return VmxVerificaCopia(temporaneo) == 0; };

    // A company's backup: the installation archives the folder has are
    // left, or (asked) the register, the VAT table and the payment
    // conditions merged record by record and the others replaced.
    const ContenutoBackup contenuto = contenutobackup(filezip);
    QSet<QString> lasciate, daunire;
    QStringList lasciati, uniti;
    if (!contenuto.tutti) {
        for (const QString& voce : vocizip(filezip)) {
            const QString nome = archivio(voce);
            if (nome.isEmpty() || !archiviocomune(nome) || !QFileInfo::exists(cartella + nome)) continue;
            if (comuni && !unitoarecord(nome)) continue;
            (comuni ? daunire : lasciate).insert(voce);
            (comuni ? uniti : lasciati) << nome.chopped(4);
        }
    }
    EsitoRipristino esito;
    const auto fallito = [&esito](const EsitoEstrazione& e) {
        static_cast<EsitoEstrazione&>(esito) = e;
        return esito;
    };

    // The copies of the archives to merge, extracted and checked aside before
    // anything is replaced.
    std::optional<Temporanei> aparte;
    struct Rimuovi {
        QString cartella;
        ~Rimuovi() {
            if (!cartella.isEmpty()) QDir(cartella).removeRecursively();
        }
    } rimuovi;
    if (!daunire.isEmpty()) {
        EsitoEstrazione e;
        aparte.emplace(cartella + QStringLiteral("comuni"), "ripristino");
        if (!aparte->valido() || !QDir().mkdir(aparte->nome())) {
            e.codice = codicezip::scrittura;
            return fallito(e);
        }
        rimuovi.cartella = aparte->nome();
        Estrazione b;
        b.destinazione = aparte->nome();
        b.nomefile = [&](const QString& voce) { return daunire.contains(voce) ? archivio(voce) : QString(); };
        b.valido = valido;
        e = estraizip(filezip, b, eventi);
        if (e.codice != codicezip::fatto) {
            e.scartate.clear();
            return fallito(e);
        }
    }

    {
        Estrazione e;
        e.destinazione = destinazione;
        // Each archive replaced is held against every workstation from its
        // check to the end of the replacements: one opened in between would
        // be written in the file replaced.
        VmxRiservati riservati;
        e.sostituibile = [&riservati](const QString& file) { return riservati.riserva(file) != 15; };
        e.nomefile = [&](const QString& voce) {
            return lasciate.contains(voce) || daunire.contains(voce) ? QString() : archivio(voce);
        };
        e.valido = valido;
        // The archives are replaced one by one: from the first to the last
        // the folder holds a mix, which the mark tells the program until a
        // restore ends whole.
        e.primadisostituire = [&destinazione] { return scrivisegno(segnoripristino(destinazione)); };
        static_cast<EsitoEstrazione&>(esito) = estraizip(filezip, e, eventi);
    }
    for (const QString& voce : lasciate) esito.scartate.removeAll(voce);
    for (const QString& voce : daunire) esito.scartate.removeAll(voce);
    // A journal left by a writer that crashed belongs to the file replaced:
    // rolled back into the restored one it would damage it.
    for (const QString& f : esito.estratte) QFile::remove(f + QStringLiteral("-journal"));
    if (esito.codice != codicezip::fatto) return esito;
    if (!daunire.isEmpty()) {
        uniti.sort();
        if (!unisci(cartella, aparte->nome() + QLatin1Char('/'), uniti, contenuto.azienda, esito.mantenuti)) {
            // The mark stays: a restore run again takes them back.
            esito.codice = codicezip::scrittura;
            esito.mantenuti.clear();
            return esito;
        }
    }
    if (!lasciati.isEmpty()) {
        QStringList nomi;
        for (const auto& [codice, nome] : nomicomuni())
            if (lasciati.contains(QString::fromLatin1(codice))) nomi << QString::fromUtf8(nome);
        esito.mantenuti.prepend(QStringLiteral("Archivi comuni a tutte le aziende lasciati come sono: ") +
                                nomi.join(QStringLiteral(", ")));
    }
    toglisegno(segnoripristino(destinazione));
    return esito;
}

QString segnoripristino(const QString& cartella) {
    return QDir(cartella).absolutePath() + QStringLiteral("/ripristino.interrotto");
}

bool ripristinointerrotto(const QString& cartella) { return QFileInfo::exists(segnoripristino(cartella)); }

QString testoripristinointerrotto() {
    return QStringLiteral("Il ripristino degli archivi è stato interrotto: eseguirlo di nuovo");
}

bool archiviavvio() {
    if (archiviusabili(dirdati)) return true;
    // Nothing is open yet: the restore runs again here, or the program ends.
    mostrafinestra(QStringLiteral("BACK2"), Schema::modale, 0);
    return !ripristinointerrotto(dirdati);
}

bool archiviusabili(const QString& cartella) {
    if (!ripristinointerrotto(cartella)) return true;
    ui::messaggio(testoripristinointerrotto(), ui::ok, ui::critico, QStringLiteral("Ripristino archivi"));
    return false;
}

QString propostabackup(const QString& azienda, const QString& anno) {
    return QDir::homePath() + QStringLiteral("/backup archivi ") + azienda + QLatin1Char(' ') + anno;
}

QString propostatutti() { return QDir::homePath() + QStringLiteral("/backup archivi directory Vesko"); }

QString propostasenzaarchivi(const QString& azienda, const QString& anno) {
    return QDir::homePath() + QStringLiteral("/backup ") + azienda + QLatin1Char(' ') + anno;
}

bool nomebackupvalido(const QString& testo) {
    QString nome = testo.mid(testo.lastIndexOf(QLatin1Char('/')) + 1);
    // The backup's own extension typed by the user is no forbidden dot.
    if (nome.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) nome.chop(4);
    if (nome.isEmpty()) return false;
    for (QChar c : QStringLiteral(".\"*?<>|"))
        if (nome.contains(c)) return false;
    return true;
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

QString testomessaggioripristino(qint16 codice, qint16 sottocodice) {
    if (codice == 11) return QStringLiteral("Il ripristino è stato annullato");
    if (codice == codicezip::scrittura && sottocodice == codicezip::discopieno)
        return QStringLiteral("Spazio insufficiente sul disco di destinazione");
    if (codice != 13) return {};
    switch (sottocodice) {
    case 2: return QStringLiteral("Inserire il primo disco ");
    case 3: return QStringLiteral("Inserire il disco %d. ");
    case 4: return QStringLiteral("Inserire il disco %d di %d. ");
    case 5: return QStringLiteral("Disco non leggibile");
    case 6: return QStringLiteral("Invalido primo disco");
    case 7: return QStringLiteral("Inserire l'ultimo disco del set di dischi");
    case 63: return QStringLiteral("L'operazione è stata annullata");
    default: return {};
    }
}
