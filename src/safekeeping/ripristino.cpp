#include "safekeeping/ripristino.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include <sys/stat.h>

#include <chrono>
#include <future>

#include "safekeeping/archivicomuni.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "companies/registroaziende.h"
#include "safekeeping/ripresaripristino.h"
#include "archives/archivi.h"
#include "archives/permessi.h"
#include "archives/variabili.h"
#include "platform/file/filecartella.h"
#include "platform/file/privato.h"
#include "platform/isam/conservati.h"
#include "shell/registro.h"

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

// The companies whose archives the backup brings back: a company's backup
// its company's, a backup of every archive each company it holds archives
// of (`archivio` gives the archive an entry restores, "" none).
template <class F>
QStringList aziendedelbackup(const QString& filezip, const ContenutoBackup& contenuto, const F& archivio) {
    if (!contenuto.tutti) return {contenuto.azienda};
    QStringList aziende;
    for (const QString& voce : vocizip(filezip))
        if (const QString a = aziendadelfile(archivio(voce)); !a.isEmpty() && !aziende.contains(a)) aziende << a;
    return aziende;
}

// True when `cartella` holds archives of a company not among `aziende`.
bool altreaziende(const QString& cartella, const QStringList& aziende) {
    for (const QString& a : VmxArchivi(cartella))
        if (const QString c = aziendadelfile(a); !c.isEmpty() && !aziende.contains(c)) return true;
    return false;
}

}  // namespace

namespace {

// The name of an archive's data file as the backup stores it: no dot but
// that of ".isd".
bool nomedatiarchivio(const QString& nome) {
    return nome.endsWith(QStringLiteral(".isd"), Qt::CaseInsensitive) && nome.size() > 4 &&
           !nome.chopped(4).contains(QLatin1Char('.'));
}

// The folder of the company register, which every backup holds; else that
// of its first archive. False when the zip holds no archive.
bool cartellasalvata(const QString& filezip, QString& prefisso) {
    bool trovato = false;
    for (const QString& voce : vocizip(filezip)) {
        const qsizetype barra = voce.lastIndexOf(QLatin1Char('/'));
        const QString nome = voce.mid(barra + 1);
        if (!nomedatiarchivio(nome)) continue;
        const QString cartella = voce.left(barra + 1);
        if (nome.compare(QStringLiteral("dataz.isd"), Qt::CaseInsensitive) == 0) {
            prefisso = cartella;
            return true;
        }
        if (!trovato) prefisso = cartella;
        trovato = true;
    }
    return trovato;
}

}  // namespace

namespace {

// The refusal of a restore into `cartella` (ending with "/") that this
// account could not carry through: the archives `restituiti` it replaces,
// `scritti` it merges or writes, every archive of the years `anni` and
// `vicini` it brings to agree, its marks, and the folder it replaces them in.
QString rifiutoscritturaripristino(const QString& cartella, const QStringList& restituiti, const QStringList& scritti,
                                   const std::vector<EsercizioAzienda>& anni,
                                   const std::vector<EsercizioAzienda>& vicini) {
    QStringList archivi;
    for (const QString& nome : restituiti) archivi << cartella + nome;
    for (const QString& nome : scritti) archivi << cartella + nome;
    const VmxElenco incartella(cartella);
    for (const auto& elenco : {anni, vicini})
        for (const auto& [azienda, anno] : elenco)
            for (const QString& a : incartella.archivi(anno + azienda + QStringLiteral("??.isd"))) archivi << a;
    archivi.removeDuplicates();
    QStringList file = filedegliarchivi(archivi);
    // Its mark, and what the mark keeps of the agreement.
    file << segnoripristino(cartella) << cartella + QStringLiteral("ripristino.accordi");
    return rifiutoscrittura(file, cartella);
}

}  // namespace

QString prefissobackup(const QString& filezip) {
    QString prefisso;
    cartellasalvata(filezip, prefisso);
    return prefisso;
}

QString cartellabackup(const QString& filezip) {
    QString prefisso;
    return cartellasalvata(filezip, prefisso) ? QLatin1Char('/') + prefisso : QString();
}

bool stessacartellafisica(const QString& a, const QString& b) {
    struct stat sa, sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return QDir::cleanPath(a) == QDir::cleanPath(b);
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString testoaltracartella(const QString& origine, const QString& inuso) {
    return QStringLiteral("Il backup viene dalla cartella dei dati ") + origine +
           QStringLiteral(": ripristinarlo nella cartella in uso ") + inuso + QLatin1Char('?');
}

QString PianoRipristino::archivio(const QString& voce) const {
    // Only archives, as the backup writes them: "<name>.isd" directly in the
    // data directory, the name without dots. A journal or a lock file from
    // a zip would damage or unlock an archive; anything else is no archive.
    if (!voce.startsWith(prefisso)) return {};
    const QString resto = voce.mid(prefisso.size());
    if (resto.contains(QLatin1Char('/')) || !nomedatiarchivio(resto)) return {};
    return resto.chopped(4) + QStringLiteral(".isd");
}

bool esclusioneripristino(const LavoroArchivi& lavoro, const QString& destinazione, EsitoRipristino& esito) {
    if (!lavoro.preso()) {
        esito.codice = codicezip::altro;
        esito.rifiuto = lavoro.rifiuto();
        return false;
    }
    VmxPulisciCartella(QDir::cleanPath(destinazione));
    return true;
}

PianoRipristino contenutoripristino(const QString& filezip, const QString& destinazione, bool comuni) {
    PianoRipristino p;
    // The archives of the data folder the backup was made from, under
    // whatever path that folder had there.
    p.prefisso = prefissobackup(filezip);
    p.destinazione = destinazione;
    p.cartella = QDir(destinazione).absolutePath() + QLatin1Char('/');
    const auto archivio = [&p](const QString& voce) { return p.archivio(voce); };
    // A company's backup: the installation archives the folder has are
    // left, or (asked) the register, the VAT table and the payment
    // conditions merged record by record and the others replaced. A backup
    // of every archive over a folder that also holds companies it does not
    // bring merges them the same way, so that those stay listed.
    p.contenuto = contenutobackup(filezip);
    p.delbackup = aziendedelbackup(filezip, p.contenuto, archivio);
    p.unire = comuni || (p.contenuto.tutti && altreaziende(p.cartella, p.delbackup));
    // The backup's register, left, is still read aside for the company's own
    // slot.
    if (!p.contenuto.tutti || p.unire) {
        for (const QString& voce : vocizip(filezip)) {
            const QString nome = archivio(voce);
            if (nome.isEmpty() || !archiviocomune(nome) || !QFileInfo::exists(p.cartella + nome)) continue;
            if (p.unire && !unitoarecord(nome)) continue;
            (p.unire ? p.daunire : p.lasciate).insert(voce);
            (p.unire ? p.uniti : p.lasciati) << nome.chopped(4);
            if (!p.unire && nome == QLatin1String("dataz.isd")) p.registro = voce;
        }
    }
    // The years the backup brings back, and their neighbours in the folder,
    // which stay: those must be sound and free, since the restore ends by
    // bringing the years to agree on what the carry-overs carried.
    for (const QString& voce : vocizip(filezip))
        if (const QString nome = archivio(voce);
            !nome.isEmpty() && !p.lasciate.contains(voce) && !p.daunire.contains(voce))
            p.restituiti << nome;
    p.anni = annidegliarchivi(p.restituiti);
    p.vicini = annivicini(p.cartella, p.anni);
    // The damaged files kept beside the archives the backup holds, where
    // the backup was made.
    const QStringList voci = vocizip(filezip);
    for (const QString& voce : voci) {
        if (!voce.startsWith(p.prefisso)) continue;
        const QString resto = voce.mid(p.prefisso.size());
        if (resto.contains(QLatin1Char('/'))) continue;
        if (const QString a = VmxArchivioConservato(resto);
            !a.isEmpty() && voci.contains(p.prefisso + a + QStringLiteral(".isd")))
            p.conservati << voce;
    }
    return p;
}

ComuniAParte::~ComuniAParte() {
    if (!rimuovere.isEmpty()) rimuovialbero(rimuovere, false);
}

bool estraiaparte(const QString& filezip, const PianoRipristino& piano, const EventiZip& eventi, ComuniAParte& aparte,
                  SlotDaRiportare& slot, EsitoRipristino& esito) {
    const QString& cartella = piano.cartella;
    // Everything it will replace, merge or agree, written by this account:
    // else it says so before the folder changes. The register left as it is
    // still gets back the company's slot.
    const QStringList scritti =
        piano.registro.isEmpty() ? piano.uniti : piano.uniti + QStringList{QStringLiteral("dataz")};
    if (const QString rifiuto =
            rifiutoscritturaripristino(cartella, piano.restituiti, scritti, piano.anni, piano.vicini);
        !rifiuto.isEmpty()) {
        esito.codice = codicezip::altro;
        esito.rifiuto = rifiuto;
        return false;
    }
    // What a restore killed part-way left, whichever account ran it.
    pulisciavanzi(piano.destinazione, "ripristino");
    const auto fallito = [&esito](const EsitoEstrazione& e) {
        static_cast<EsitoEstrazione&>(esito) = e;
        return false;
    };
    // The copies of the archives to merge, extracted and checked aside before
    // anything is replaced.
    if (!piano.daunire.isEmpty() || !piano.registro.isEmpty()) {
        EsitoEstrazione e;
        aparte.temporanei.emplace(cartella + QStringLiteral("comuni"), "ripristino");
        if (!aparte.temporanei->valido() || !QDir().mkdir(aparte.temporanei->nome())) {
            e.codice = codicezip::scrittura;
            return fallito(e);
        }
        aparte.rimuovere = aparte.temporanei->nome();
        Estrazione b;
        b.destinazione = aparte.temporanei->nome();
        b.nomefile = [&piano](const QString& voce) {
            return piano.daunire.contains(voce) || voce == piano.registro ? piano.archivio(voce) : QString();
        };
        b.valido = [](const QString& temporaneo, const QString&) { return VmxVerificaCopia(temporaneo) == 0; };
        e = estraizip(filezip, b, eventi);
        if (e.codice != codicezip::fatto) {
            e.scartate.clear();
            return fallito(e);
        }
    }
    if (!piano.registro.isEmpty()) {
        slot = slotdariportare(cartella, aparte.cartella(), piano.contenuto.azienda);
        if (!slot.letto || !slot.rifiuto.isEmpty()) {
            esito.codice = slot.letto ? codicezip::altro : codicezip::lettura;
            esito.rifiuto = slot.rifiuto;
            return false;
        }
    }
    return true;
}

bool sostituisciarchivi(const QString& filezip, const PianoRipristino& piano, const EventiZip& eventi,
                        MemoriaRipristino& memoria, std::optional<StatoRiporti>& prima, EsitoRipristino& esito) {
    const QString& cartella = piano.cartella;
    const std::vector<EsercizioAzienda>& anni = piano.anni;
    const std::vector<EsercizioAzienda>& vicini = piano.vicini;
    const QStringList& restituiti = piano.restituiti;
    if (const QString rifiuto = rifiutoaccordo(cartella, vicini); !rifiuto.isEmpty()) {
        esito.codice = codicezip::altro;
        esito.rifiuto = rifiuto;
        return false;
    }
    // Their every page read meanwhile: a year that does not read stops the
    // restore before anything is replaced.
    std::future<QString> verifica =
        std::async(std::launch::async, [cartella, vicini] { return verificaaccordo(cartella, vicini); });
    QString illeggibile;

    // What was carried and what was open before anything is replaced: the
    // agreement tells what it changed against it. Read on a thread of its
    // own while the backup is extracted beside the archives, and waited for
    // before the first is replaced.
    std::future<StatoRiporti> lettura =
        std::async(std::launch::async, [cartella, anni, restituiti] { return statoriporti(cartella, anni, restituiti); });
    // The agreement's other reads, made meanwhile too.
    LettureAvanti avanti(cartella, anni);
    const auto letto = [&] {
        if (prima) return;
        // The window served meanwhile, as the extraction serves it.
        constexpr std::future_status pronto = std::future_status::ready;
        constexpr std::chrono::milliseconds passo(100);
        while (verifica.wait_for(passo) != pronto)
            if (eventi.annulla) eventi.annulla();
        while (lettura.wait_for(passo) != pronto)
            if (eventi.annulla) eventi.annulla();
        illeggibile = verifica.get();
        prima = lettura.get();
        avanti.consegna(*prima);
        memoria.prima(*prima);
    };
    {
        Estrazione e;
        e.destinazione = piano.destinazione;
        // Each archive replaced is held against every workstation from its
        // check to the end of the replacements: one opened in between would
        // be written in the file replaced.
        VmxRiservati riservati;
        e.sostituibile = [&riservati, &letto](const QString& file) {
            letto();
            return riservati.riserva(file) != 15;
        };
        e.nomefile = [&piano](const QString& voce) {
            return piano.lasciate.contains(voce) || piano.daunire.contains(voce) ? QString() : piano.archivio(voce);
        };
        // Each archive out is read for the agreement while it is checked.
        e.valido = [&avanti](const QString& temporaneo, const QString& obiettivo) {
            avanti.estratto(temporaneo, QFileInfo(obiettivo).fileName());
            return VmxVerificaCopia(temporaneo) == 0;
        };
        // The archives are replaced one by one: from the first to the last
        // the folder holds a mix, which the mark tells the program until a
        // restore ends whole.
        e.primadisostituire = [&memoria, &letto, &illeggibile, &prima] {
            letto();
            return illeggibile.isEmpty() && memoria.segna(*prima);
        };
        static_cast<EsitoEstrazione&>(esito) = estraizip(filezip, e, eventi);
    }
    letto();
    if (!illeggibile.isEmpty()) {
        esito.codice = codicezip::altro;
        esito.rifiuto = illeggibile;
        esito.estratte.clear();
        return false;
    }
    for (const QString& voce : piano.lasciate) esito.scartate.removeAll(voce);
    for (const QString& voce : piano.daunire) esito.scartate.removeAll(voce);
    for (const QString& voce : piano.conservati) esito.scartate.removeAll(voce);
    // A journal left by a writer that crashed belongs to the file replaced:
    // rolled back into the restored one it would damage it.
    for (const QString& f : esito.estratte) QFile::remove(f + QStringLiteral("-journal"));
    return esito.codice == codicezip::fatto;
}

bool unisciripristino(const PianoRipristino& piano, const ComuniAParte& aparte, const SlotDaRiportare& slot,
                      EsitoRipristino& esito) {
    if (!piano.daunire.isEmpty()) {
        QStringList uniti = piano.uniti;
        uniti.sort();
        if (!unisciarchivicomuni(piano.cartella, aparte.cartella(), uniti, piano.delbackup, esito.mantenuti)) {
            // The mark stays: a restore run again takes them back.
            esito.codice = codicezip::scrittura;
            esito.mantenuti.clear();
            return false;
        }
    }
    // Run again after a stop, the restore finds the slot empty still, or
    // written.
    if (slot.riportare && !riportaslot(piano.cartella, piano.contenuto.azienda, slot, esito.mantenuti)) {
        esito.codice = codicezip::scrittura;
        esito.mantenuti.clear();
        return false;
    }
    return true;
}

bool accordaripristino(const PianoRipristino& piano, const StatoRiporti& prima, MemoriaRipristino& memoria,
                       const AvanzamentoAccordo& accordo, EsitoRipristino& esito) {
    std::vector<AccordoAnni> accordi;
    RipresaAccordo* const ripresa = memoria.accordo();
    if (QString rifiuto; !accordaanni(piano.cartella, piano.anni, prima, accordi, rifiuto, accordo, ripresa)) {
        esito.codice = codicezip::scrittura;
        esito.rifiuto = rifiuto;
        esito.mantenuti.clear();
        return false;
    }
    esito.mantenuti << righeaccordo(accordi, ripresa->ignoto);
    esito.contraddizioni = contraddizioniaccordo(accordi);
    if (!piano.lasciati.isEmpty()) {
        QStringList nomi;
        for (const auto& [codice, nome] : nomicomuni())
            if (piano.lasciati.contains(QString::fromLatin1(codice))) nomi << QString::fromUtf8(nome);
        esito.mantenuti.prepend(QStringLiteral("Archivi comuni a tutte le aziende lasciati come sono: ") +
                                nomi.join(QStringLiteral(", ")));
    }
    return true;
}

namespace {

QString causaconservati(const EsitoEstrazione& e) {
    if (e.codice == codicezip::annullato) return QStringLiteral("il ripristino è stato annullato");
    if (e.codice == codicezip::scrittura && e.sottocodice == codicezip::discopieno) return testoerrore(ENOSPC);
    return QStringLiteral("errore %1").arg(e.codice);
}

}  // namespace

void rimetticonservati(const QString& filezip, const PianoRipristino& piano, const EventiZip& eventi,
                       EsitoRipristino& esito) {
    if (piano.conservati.isEmpty()) return;
    QStringList rimessi, nonrimessi;
    QString causa;
    {
        // Extracted aside in the folder first, then each moved beside its
        // archive: a restore stopped meanwhile leaves nothing half-written
        // under a kept name.
        const Temporanei aparte(piano.cartella + QStringLiteral("conservati"), "ripristino");
        // Removed as every work folder is, no link inside it followed.
        AlberoDaRimuovere rimuovi;
        if (!aparte.valido() || !QDir().mkdir(aparte.nome())) {
            causa = testoerrore(errno);
        } else {
            rimuovi.cartella = aparte.nome();
            Estrazione e;
            e.destinazione = aparte.nome();
            // Listed by the date of their last write: it comes back too.
            e.date = true;
            e.nomefile = [&piano](const QString& voce) {
                return piano.conservati.contains(voce) ? voce.mid(piano.prefisso.size()) : QString();
            };
            const EsitoEstrazione estratti = estraizip(filezip, e, eventi);
            if (estratti.codice != codicezip::fatto) causa = causaconservati(estratti);
            for (const QString& voce : piano.conservati) {
                const QString nome = voce.mid(piano.prefisso.size());
                bool giornale = false;
                const QString archivio = VmxArchivioConservato(nome, &giornale);
                if (giornale) continue;
                if (!causa.isEmpty()) {
                    nonrimessi << nome;
                    continue;
                }
                QString posto;
                if (const qint16 stato = VmxRimettiConservato(aparte.nome() + QLatin1Char('/') + nome,
                                                              piano.cartella + archivio, posto)) {
                    nonrimessi << nome + QStringLiteral(" (errore %1)").arg(stato);
                    continue;
                }
                rimessi << QFileInfo(posto).fileName();
            }
        }
    }
    if (!rimessi.isEmpty())
        esito.mantenuti << QStringLiteral("Archivi danneggiati conservati rimessi accanto ai loro archivi: ") +
                               rimessi.join(QStringLiteral(", "));
    if (!nonrimessi.isEmpty())
        esito.mantenuti << QStringLiteral("Archivi danneggiati conservati del backup non rimessi") +
                               (causa.isEmpty() ? QString() : QStringLiteral(" (") + causa + QLatin1Char(')')) +
                               QStringLiteral(": ") + nonrimessi.join(QStringLiteral(", "));
}

void concludiripristino(MemoriaRipristino& memoria) { memoria.togli(); }

EsitoRipristino ripristinaarchivi(const QString& filezip, const QString& destinazione, const EventiZip& eventi,
                                 bool comuni, const AvanzamentoAccordo& accordo) {
    EsitoRipristino esito;
    // Held to the end. Its life also tells the mark of this restore from
    // that of one that stopped.
    const LavoroArchivi lavoro(destinazione, Lavoro::ripristino);
    if (!esclusioneripristino(lavoro, destinazione, esito)) return esito;
    // Run again after a stop, the restore tells what the whole one would
    // have: the mark keeps what that is measured against.
    MemoriaRipristino memoria(destinazione, filezip);
    const PianoRipristino piano = contenutoripristino(filezip, destinazione, comuni);
    ComuniAParte aparte;
    SlotDaRiportare slot;
    if (!estraiaparte(filezip, piano, eventi, aparte, slot, esito)) return esito;
    std::optional<StatoRiporti> prima;
    if (!sostituisciarchivi(filezip, piano, eventi, memoria, prima, esito)) return esito;
    if (!unisciripristino(piano, aparte, slot, esito)) return esito;
    if (!accordaripristino(piano, *prima, memoria, accordo, esito)) return esito;
    rimetticonservati(filezip, piano, eventi, esito);
    concludiripristino(memoria);
    return esito;
}

bool archiviavvio() {
    if (archiviusabili(dirdati)) return true;
    // A restore at work elsewhere: the program goes on, and the company
    // choice is refused until it has ended.
    if (!ripristinointerrotto(dirdati)) return true;
    // Nothing is open yet: the restore runs again here, or the program ends.
    mostrafinestra(QStringLiteral("BACK2"), Schema::modale, 0);
    return !ripristinointerrotto(dirdati);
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
