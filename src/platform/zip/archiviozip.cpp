#include "platform/zip/archiviozip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include "platform/file/filecartella.h"
#include "platform/file/privato.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <memory>

namespace {

constexpr zip_uint64_t blocco = 1 << 16;

bool sincronizza(const QString& percorso, bool cartella) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), (cartella ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString cartelladi(const QString& file) { return QFileInfo(file).absolutePath(); }

QString filebloccato(const QString& nome) { return nome + QStringLiteral(".blocco"); }

// ---- writing ---------------------------------------------------------------

struct Scrittura {
    const LetturaVoce* lettura = nullptr;
    const EventiZip* eventi = nullptr;
    qint16 errore = codicezip::fatto;  // the first failure of a source
    VoceNonLetta nonletta;             // and its entry
};

struct Sorgente {
    Scrittura* s = nullptr;
    VoceZip voce;
    QString letto;
    bool preparato = false;
    QFile file;
    zip_error_t errore{};
};

void fallisci(Sorgente* so, qint16 codice, int zerr, int e = 0) {
    if (so->s->errore == codicezip::fatto) {
        so->s->errore = codice;
        so->s->nonletta = {so->voce.file, e};
    }
    zip_error_set(&so->errore, zerr, 0);
}

void rilascia(Sorgente* so) {
    so->file.close();
    if (so->preparato && so->s->lettura->dopo) so->s->lettura->dopo(so->voce, so->letto);
    so->preparato = false;
}

zip_int64_t sorgente(void* ud, void* dati, zip_uint64_t lunghezza, zip_source_cmd_t comando) {
    auto* so = static_cast<Sorgente*>(ud);
    switch (comando) {
    case ZIP_SOURCE_OPEN: {
        so->letto = so->voce.file;
        if (so->s->lettura->prima) {
            so->letto = so->s->lettura->prima(so->voce);
            so->preparato = true;
            if (so->letto.isEmpty()) {
                rilascia(so);
                fallisci(so, codicezip::lettura, ZIP_ER_READ);
                return -1;
            }
        }
        so->file.setFileName(so->letto);
        if (!so->file.open(QIODevice::ReadOnly)) {
            const int e = errno;
            rilascia(so);
            fallisci(so, codicezip::apertura, ZIP_ER_OPEN, e);
            return -1;
        }
        return 0;
    }
    case ZIP_SOURCE_READ: {
        const qint64 n = so->file.read(static_cast<char*>(dati), qint64(lunghezza));
        if (n < 0) {
            fallisci(so, codicezip::lettura, ZIP_ER_READ, errno);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        rilascia(so);
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(dati);
        zip_stat_init(st);
        const QFileInfo fi(so->voce.file);
        if (fi.exists()) {
            st->mtime = fi.lastModified().toSecsSinceEpoch();
            st->valid |= ZIP_STAT_MTIME;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&so->errore, dati, lunghezza);
    case ZIP_SOURCE_FREE:
        rilascia(so);
        zip_error_fini(&so->errore);
        delete so;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&so->errore, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

void progressoscrittura(zip_t*, double frazione, void* ud) {
    const auto* s = static_cast<Scrittura*>(ud);
    if (s->eventi->progresso) s->eventi->progresso(int(frazione * 100 + 0.5));
}

int annullascrittura(zip_t*, void* ud) {
    const auto* s = static_cast<Scrittura*>(ud);
    return s->eventi->annulla && s->eventi->annulla() ? 1 : 0;
}

}  // namespace

Temporanei::Temporanei(const QString& vicino, const char* etichetta) {
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const quint32 id = numerocasuale();
        const QString n = QStringLiteral("%1.%2-%3").arg(vicino, QLatin1String(etichetta)).arg(id, 8, 16, QLatin1Char('0'));
        if (QFileInfo::exists(n)) continue;
        // Made as any file of the folder, so that another account's
        // cleaning can take it once this work is over.
        const int fd = aprifile(filebloccato(n), O_RDWR | O_CREAT | O_EXCL);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return;
        }
        if (prendiofd(fd, F_WRLCK) && stessofile(fd, filebloccato(n))) {
            fd_ = fd;
            nome_ = n;
            return;
        }
        ::close(fd);
    }
}

Temporanei::~Temporanei() {
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(filebloccato(nome_)).constData());
    ::close(fd_);
}

void pulisciavanzi(const QString& cartella, const char* etichetta, const QString& inizio) {
    const QRegularExpression forma(QStringLiteral("^(") + QRegularExpression::escape(inizio) + QStringLiteral(".*\\.") + QRegularExpression::escape(QLatin1String(etichetta)) +
                                   QStringLiteral("-[0-9a-f]{8})(.*)$"));
    const QDir d(cartella);
    std::map<QString, QStringList> gruppi;
    for (const QString& n : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const auto m = forma.match(n);
        if (m.hasMatch()) gruppi[m.captured(1)] << n;
    }
    if (gruppi.empty()) return;
    // Every name taken and removed in the folder as opened now: a folder
    // among them is emptied through descriptors, never through a link.
    const int c = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (c < 0) return;
    for (const auto& [nome, voci] : gruppi) {
        // The lock file comes first and goes last: with none, the work ended
        // or died and nobody uses what is left. One that is no regular file
        // (a pipe, a link) is nobody's work: its group stays.
        const QByteArray b = QFile::encodeName(filebloccato(nome));
        const int fd = bloccoavanzo(c, b, false);
        if (fd < 0 && errno != ENOENT) continue;
        for (const QString& v : voci)
            if (v != filebloccato(nome)) rimuoviin(c, QFile::encodeName(v), false);
        if (fd >= 0) {
            ::unlinkat(c, b.constData(), 0);
            ::close(fd);
        }
    }
    ::close(c);
}

qint16 scrivizip(const QString& filezip, const std::vector<VoceZip>& voci, const EventiZip& eventi,
                 const LetturaVoce& lettura, const QString& commento, VoceNonLetta* nonletta,
                 const QString& cartellalavoro) {
    if (voci.empty()) return codicezip::altro;
    // Written in a private folder beside its place, on the same file system
    // so that a rename puts it there: while it is written nobody else can
    // read it or plant anything under its names.
    QString lavoro = cartellalavoro;
    AlberoDaRimuovere rimuovi{{}, true};
    if (lavoro.isEmpty()) {
        lavoro = rimuovi.cartella = cartellaprivata(cartelladi(filezip), QFileInfo(filezip).fileName() + QStringLiteral(".parziale-"));
        if (lavoro.isEmpty()) return codicezip::scrittura;
    }
    const QString parziale = lavoro + QStringLiteral("/parziale.zip");
    // Made empty and 0600 first: libzip writes through a temporary of its
    // own beside it, which takes the modes of the file it will replace.
    const int vuoto = ::open(QFile::encodeName(parziale).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (vuoto < 0) return codicezip::scrittura;
    ::close(vuoto);
    int zerr = 0;
    zip_t* z = zip_open(QFile::encodeName(parziale).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!z) {
        QFile::remove(parziale);
        return codicezip::apertura;
    }

    Scrittura s;
    s.lettura = &lettura;
    s.eventi = &eventi;
    bool aggiunte = true;
    for (const VoceZip& v : voci) {
        auto* so = new Sorgente;
        so->s = &s;
        so->voce = v;
        zip_error_init(&so->errore);
        zip_source_t* src = zip_source_function(z, sorgente, so);
        if (!src) {
            zip_error_fini(&so->errore);
            delete so;
            aggiunte = false;
            break;
        }
        const QByteArray nome = v.nome.toUtf8();
        const zip_int64_t i = zip_file_add(z, nome.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (i < 0) {
            zip_source_free(src);
            aggiunte = false;
            break;
        }
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 6);
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16);
    }
    if (aggiunte && !commento.isEmpty()) {
        const QByteArray c = commento.toUtf8();
        aggiunte = zip_set_archive_comment(z, c.constData(), zip_uint16_t(c.size())) == 0;
    }
    if (!aggiunte) {
        zip_discard(z);
        QFile::remove(parziale);
        return codicezip::altro;
    }
    zip_register_progress_callback_with_state(z, 0.01, progressoscrittura, nullptr, &s);
    zip_register_cancel_callback_with_state(z, annullascrittura, nullptr, &s);

    if (zip_close(z) != 0) {
        const int e = zip_error_code_zip(zip_get_error(z));
        zip_discard(z);
        QFile::remove(parziale);
        if (s.errore != codicezip::fatto) {
            if (nonletta) *nonletta = s.nonletta;
            return s.errore;
        }
        if (e == ZIP_ER_CANCELLED) return codicezip::annullato;
        if (e == ZIP_ER_WRITE || e == ZIP_ER_TMPOPEN || e == ZIP_ER_RENAME || e == ZIP_ER_CLOSE)
            return codicezip::scrittura;
        return codicezip::altro;
    }
    // The backup holds the shop's archives: the account and its group read
    // it as the umask allows, the other accounts of the computer never.
    // Only a complete, synced zip replaces the one of the same name.
    if (::chmod(QFile::encodeName(parziale).constData(), modicreazione() & ~mode_t(S_IRWXO)) != 0 ||
        !sincronizza(parziale, false) || std::rename(QFile::encodeName(parziale).constData(),
                                                     QFile::encodeName(filezip).constData()) != 0) {
        QFile::remove(parziale);
        return codicezip::scrittura;
    }
    sincronizza(cartelladi(filezip), true);
    if (eventi.progresso) eventi.progresso(100);
    return codicezip::fatto;
}

// ---- reading ---------------------------------------------------------------

namespace {

struct ZipAperto {
    zip_t* z = nullptr;
    ~ZipAperto() {
        if (z) zip_discard(z);
    }
};

// A zip opened for reading only when it is a regular file, and never
// waiting: a pipe put under its name in a shared folder would hang the
// open until somebody writes to it.
zip_t* apriinlettura(const QString& filezip, int flag, int* zerr) {
    const int fd = ::open(QFile::encodeName(filezip).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        *zerr = ZIP_ER_OPEN;
        return nullptr;
    }
    // libzip reads through a copy of the descriptor and closes this one
    // only once it opened the zip.
    zip_t* z = zip_fdopen(fd, flag, zerr);
    if (!z) ::close(fd);
    return z;
}

// Links and other special files are never extracted.
bool regolare(zip_t* z, zip_uint64_t i) {
    zip_uint8_t sistema = 0;
    zip_uint32_t attributi = 0;
    if (zip_file_get_external_attributes(z, i, 0, &sistema, &attributi) == 0 && sistema == ZIP_OPSYS_UNIX) {
        const unsigned tipo = (attributi >> 16) & S_IFMT;
        if (tipo != 0 && tipo != S_IFREG) return false;
    }
    return true;
}

// The rest of an entry's name below the prefix, when it names a file
// directly there; empty otherwise. `sicuro` false: the entry would leave the
// destination or is not a regular file.
QString resto(zip_t* z, zip_uint64_t i, const QString& nome, const QString& prefisso, bool& sicuro) {
    sicuro = true;
    if (!nome.startsWith(prefisso)) return {};
    const QString r = nome.mid(prefisso.size());
    if (r.isEmpty() || r.endsWith(QLatin1Char('/'))) return {};  // a folder
    const QStringList parti = r.split(QLatin1Char('/'));
    if (r.startsWith(QLatin1Char('/')) || r.contains(QLatin1Char('\\')) || r.contains(QChar(0)) ||
        parti.contains(QStringLiteral("..")) || parti.contains(QStringLiteral("."))) {
        sicuro = false;
        return {};
    }
    if (parti.size() > 1) return {};  // below a subfolder: not an archive of the directory
    if (!regolare(z, i)) {
        sicuro = false;
        return {};
    }
    return r;
}

// The file name chosen by `Estrazione::nomefile`, when it is a plain name.
QString sceltadi(zip_t* z, zip_uint64_t i, const QString& nome, const Estrazione& e) {
    if (!regolare(z, i)) return {};
    const QString f = e.nomefile(nome);
    if (f.contains(QLatin1Char('/')) || f.contains(QLatin1Char('\\')) || f.contains(QChar(0)) ||
        f == QLatin1String(".") || f == QLatin1String(".."))
        return {};
    return f;
}

struct Temporaneo {
    std::unique_ptr<Temporanei> presa;  // keeps other processes' cleaning away until the end
    QString obiettivo;
    zip_uint64_t indice = 0;  // its entry's place in the zip
    const QString& file() const { return presa->nome(); }
};

void rimuovi(const std::vector<Temporaneo>& t) {
    for (const auto& x : t) QFile::remove(x.file());
}

bool pieno(int e) { return e == ENOSPC || e == EDQUOT; }

// Writes entry i into `dove`, a new file that is to take the place of
// `obiettivo`; a code of codicezip (a CRC that does not match included).
// `discopieno` tells a write refused for lack of room.
qint16 estraivoce(zip_t* z, zip_uint64_t i, const QString& dove, const QString& obiettivo, const EventiZip& eventi,
                  zip_uint64_t& fatti, zip_uint64_t totale, bool& discopieno, bool date = false) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, 0, &st) != 0) return codicezip::lettura;
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (!f) return codicezip::lettura;
    const int fd = aprifile(dove, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        discopieno = pieno(errno);
        zip_fclose(f);
        return codicezip::scrittura;
    }
    comesostituito(fd, obiettivo);
    std::unique_ptr<char[]> buf(new char[blocco]);
    qint16 esito = codicezip::fatto;
    zip_uint64_t letti = 0;
    for (;;) {
        if (eventi.annulla && eventi.annulla()) {
            esito = codicezip::annullato;
            break;
        }
        const zip_int64_t n = zip_fread(f, buf.get(), blocco);
        if (n < 0) {  // a CRC that does not match ends here too
            esito = codicezip::lettura;
            break;
        }
        if (n == 0) break;
        for (zip_int64_t scritti = 0; scritti < n;) {
            const ssize_t w = ::write(fd, buf.get() + scritti, size_t(n - scritti));
            if (w <= 0) {
                discopieno = w < 0 && pieno(errno);
                esito = codicezip::scrittura;
                break;
            }
            scritti += w;
        }
        if (esito) break;
        letti += zip_uint64_t(n);
        fatti += zip_uint64_t(n);
        if (eventi.progresso && totale) eventi.progresso(int(fatti * 100 / totale));
    }
    if (!esito && (st.valid & ZIP_STAT_SIZE) && letti != st.size) esito = codicezip::lettura;
    if (!esito && date && (st.valid & ZIP_STAT_MTIME)) {
        const struct timespec tempi[2] = {{0, UTIME_OMIT}, {st.mtime, 0}};
        ::futimens(fd, tempi);
    }
    if (!esito && ::fsync(fd) != 0) {
        discopieno = pieno(errno);
        esito = codicezip::scrittura;
    }
    if (::close(fd) != 0 && !esito) {
        discopieno = pieno(errno);
        esito = codicezip::scrittura;
    }
    zip_fclose(f);
    return esito;
}

// An entry the extraction takes: its place in the zip, its name there, the
// file it becomes and its size.
struct Scelta {
    zip_uint64_t indice;
    QString nome;
    QString obiettivo;
    zip_uint64_t dimensione;
};

// The extraction given up: its codes, no file extracted.
EsitoEstrazione& fallita(EsitoEstrazione& esito, qint16 codice, qint16 sotto = 0) {
    esito.codice = codice;
    esito.sottocodice = sotto;
    esito.estratte.clear();
    return esito;
}

// The entries to extract into `destinazione` and their total size; those
// refused (unsafe, chosen twice, outside the destination) named in
// `esito.scartate`. False when a name cannot be read.
bool sceglivoci(zip_t* z, const Estrazione& e, const QString& destinazione, std::vector<Scelta>& scelte,
                zip_uint64_t& totale, EsitoEstrazione& esito) {
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* c = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!c) return false;
        const QString nome = QString::fromUtf8(c);
        QString r;
        if (e.nomefile) {
            if (nome.endsWith(QLatin1Char('/'))) continue;  // a folder
            r = sceltadi(z, zip_uint64_t(i), nome, e);
            if (r.isEmpty()) {
                esito.scartate << nome;
                continue;
            }
        } else {
            bool sicuro = true;
            r = resto(z, zip_uint64_t(i), nome, e.prefisso, sicuro);
            if (!sicuro) {
                esito.scartate << nome;
                continue;
            }
            if (r.isEmpty()) continue;
        }
        const QString obiettivo = destinazione + QLatin1Char('/') + r;
        // Belt and braces: the cleaned path must still be a file of the destination.
        if (QFileInfo(QDir::cleanPath(obiettivo)).absolutePath() != destinazione) {
            esito.scartate << nome;
            continue;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        const zip_uint64_t dim = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        bool doppia = false;
        for (const auto& s : scelte) doppia = doppia || s.obiettivo == obiettivo;
        if (doppia) {
            esito.scartate << nome;
            continue;
        }
        scelte.push_back({zip_uint64_t(i), nome, obiettivo, dim});
        totale += dim;
    }
    return true;
}

// Every entry chosen written into a file aside of its target
// (`temporanei`) and checked. False, the files removed and the codes in
// `esito`, when one could not be written or read or failed its check.
bool estraiscelte(zip_t* z, std::vector<Scelta>& scelte, zip_uint64_t totale, const Estrazione& e,
                  const EventiZip& eventi, std::vector<Temporaneo>& temporanei, EsitoEstrazione& esito) {
    // The largest entries first: each file extracted is checked on a thread
    // of its own while the next ones are extracted, and what is left to
    // check once the last is out is the smallest. (Checks side by side were
    // slower: they and the extraction contend for the same memory and disk.)
    // The targets are replaced in entry order all the same.
    std::stable_sort(scelte.begin(), scelte.end(),
                     [](const Scelta& a, const Scelta& b) { return a.dimensione > b.dimensione; });
    zip_uint64_t fatti = 0;
    // The checks go one after the other, in the order of extraction: the
    // place of the first that fails, -1 when none does.
    std::future<int> verifica;
    const auto verifica_ = [&e](std::future<int> prima, size_t k, QString file, QString obiettivo) {
        if (prima.valid())
            if (const int posto = prima.get(); posto >= 0) return posto;
        return e.valido(file, obiettivo) ? -1 : int(k);
    };
    // Out of here, the checks are done: their files may go.
    struct Attesa {
        std::future<int>& f;
        ~Attesa() {
            if (f.valid()) f.wait();
        }
    } attesa{verifica};
    for (const auto& s : scelte) {
        Temporaneo t{std::make_unique<Temporanei>(s.obiettivo, "ripristino"), s.obiettivo, s.indice};
        if (!t.presa->valido()) {
            rimuovi(temporanei);
            fallita(esito, codicezip::scrittura);
            return false;
        }
        bool discopieno = false;
        const qint16 c =
            estraivoce(z, s.indice, t.file(), s.obiettivo, eventi, fatti, totale, discopieno, e.date);
        temporanei.push_back(std::move(t));
        if (c != codicezip::fatto) {
            if (verifica.valid()) verifica.wait();
            rimuovi(temporanei);
            if (c == codicezip::lettura)
                fallita(esito, codicezip::altro, codicezip::nonleggibile);
            else
                fallita(esito, c, discopieno ? codicezip::discopieno : 0);
            return false;
        }
        if (e.valido)
            verifica = std::async(std::launch::async, verifica_, std::move(verifica), temporanei.size() - 1,
                                  temporanei.back().file(), temporanei.back().obiettivo);
    }
    if (verifica.valid())
        if (const int k = verifica.get(); k >= 0) {
            esito.danneggiate << scelte[size_t(k)].nome;
            rimuovi(temporanei);
            fallita(esito, codicezip::altro, codicezip::danneggiata);
            return false;
        }
    return true;
}

// The files extracted take their targets' places in entry order, once none
// of the targets is in use and the caller agrees; the destination synced.
// False, the files not yet in place removed and the codes in `esito`, when
// one could not.
bool sostituisci(std::vector<Temporaneo>& temporanei, const QString& destinazione, const Estrazione& e,
                 const EventiZip& eventi, EsitoEstrazione& esito) {
    std::sort(temporanei.begin(), temporanei.end(),
              [](const Temporaneo& a, const Temporaneo& b) { return a.indice < b.indice; });
    for (const auto& t : temporanei)
        if (e.sostituibile && !e.sostituibile(t.obiettivo)) esito.inuso << t.obiettivo;
    if (!esito.inuso.isEmpty()) {
        rimuovi(temporanei);
        fallita(esito, codicezip::altro);
        return false;
    }
    if (e.primadisostituire && !e.primadisostituire()) {
        rimuovi(temporanei);
        fallita(esito, codicezip::scrittura);
        return false;
    }
    int fatte = 0;
    for (const auto& t : temporanei) {
        if (eventi.sostituzione) eventi.sostituzione(fatte);
        if (std::rename(QFile::encodeName(t.file()).constData(), QFile::encodeName(t.obiettivo).constData()) != 0) {
            rimuovi(temporanei);
            fallita(esito, codicezip::scrittura);
            return false;
        }
        ++fatte;
        esito.estratte << t.obiettivo;
    }
    sincronizza(destinazione, true);
    if (eventi.sostituzione) eventi.sostituzione(fatte);
    return true;
}

}  // namespace

EsitoEstrazione estraizip(const QString& filezip, const Estrazione& e, const EventiZip& eventi) {
    EsitoEstrazione esito;
    ZipAperto za;
    int zerr = 0;
    za.z = apriinlettura(filezip, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!za.z) return fallita(esito, codicezip::altro, codicezip::nonleggibile);
    const QString destinazione = QDir::cleanPath(QDir(e.destinazione).absolutePath());
    if (!QFileInfo(destinazione).isDir()) return fallita(esito, codicezip::scrittura);
    std::vector<Scelta> scelte;
    zip_uint64_t totale = 0;
    if (!sceglivoci(za.z, e, destinazione, scelte, totale, esito))
        return fallita(esito, codicezip::altro, codicezip::nonleggibile);
    if (scelte.empty()) return fallita(esito, codicezip::altro);
    std::vector<Temporaneo> temporanei;
    if (!estraiscelte(za.z, scelte, totale, e, eventi, temporanei, esito) ||
        !sostituisci(temporanei, destinazione, e, eventi, esito))
        return esito;
    if (eventi.progresso) eventi.progresso(100);
    return esito;
}

QStringList vocizip(const QString& filezip) {
    QStringList out;
    ZipAperto za;
    int zerr = 0;
    za.z = apriinlettura(filezip, ZIP_RDONLY, &zerr);
    if (!za.z) return out;
    const zip_int64_t n = zip_get_num_entries(za.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) out << QString::fromUtf8(zip_get_name(za.z, zip_uint64_t(i), 0));
    return out;
}

QString commentozip(const QString& filezip) {
    ZipAperto za;
    int zerr = 0;
    za.z = apriinlettura(filezip, ZIP_RDONLY, &zerr);
    if (!za.z) return {};
    int lunghezza = 0;
    const char* c = zip_get_archive_comment(za.z, &lunghezza, ZIP_FL_ENC_GUESS);
    return c ? QString::fromUtf8(c, lunghezza) : QString();
}

QByteArray improntazip(const QString& filezip) {
    ZipAperto za;
    int zerr = 0;
    za.z = apriinlettura(filezip, ZIP_RDONLY, &zerr);
    if (!za.z) return {};
    QCryptographicHash h(QCryptographicHash::Sha1);
    int lunghezza = 0;
    if (const char* c = zip_get_archive_comment(za.z, &lunghezza, ZIP_FL_ENC_RAW)) h.addData(QByteArrayView(c, lunghezza));
    const zip_int64_t n = zip_get_num_entries(za.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.z, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0) return {};
        // Each part with its length: no two contents read the same.
        const QByteArray nome(st.name ? st.name : "");
        const quint64 parti[] = {quint64(nome.size()), quint64(st.size), quint64(st.crc)};
        h.addData(QByteArrayView(reinterpret_cast<const char*>(parti), sizeof parti));
        h.addData(nome);
    }
    return h.result();
}
