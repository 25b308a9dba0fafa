// Verification, index rebuild and repair of an archive file.
//
// Findings come back as items ended by a comma. Group 1 (indexes out of step
// with their records) is mended by rebuilding the index values from the
// records; group 2 (a damaged file or unreadable records) by reading every
// record the file's intact pages hold (pagine.cpp) into a new file that then
// takes the old one's place, the damaged one kept beside it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/file/filecartella.h"
#include "platform/isam/conservati.h"
#include "platform/isam/giornali.h"
#include "platform/isam/guasti.h"
#include "platform/file/privato.h"
#include "platform/isam/interno.h"
#include "platform/isam/isam.h"
#include "platform/isam/pagine.h"

using namespace isam;

namespace {

std::function<void()>& durante() {
    static std::function<void()> f;
    return f;
}

int passomanutenzione(void*) {
    if (durante()) durante()();
    return 0;
}

// The connection of a check, a rebuild or a repair calls back now and then.
sqlite3* seguito(sqlite3* db) {
    if (db && durante()) sqlite3_progress_handler(db, 20000, passomanutenzione, nullptr);
    return db;
}

void (*dopopasso)(int) = nullptr;

// The failure hook's stop between two steps of a repair's replacement.
void passo(int n) {
    if (dopopasso) dopopasso(n);
}

struct Esame {
    bool file = true;       // SQLite's own checks pass
    bool meta = true;       // the description is readable
    int illeggibili = 0;    // records that do not decode
    int disallineati = 0;   // records whose index values differ
    int record = 0;
};

QString trovafile(const QString& archivio, qint16& stato) {
    const QString f = filedati(nomesenzaisd(archivio));
    stato = QFileInfo::exists(f) ? 0 : 13;
    return f;
}

Esame esamina(sqlite3* db) {
    Esame e;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW || QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "ok")
            e.file = false;
    } else {
        e.file = false;
    }
    sqlite3_finalize(st);
    Meta m;
    if (!leggimeta(db, "main", m)) {
        e.meta = false;
        return e;
    }
    QByteArray sql = "SELECT dati";
    for (int n : m.indici) sql += ", k" + QByteArray::number(n);
    sql += " FROM r";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        e.file = false;
        return e;
    }
    int rc;
    std::vector<QByteArray> valori;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++e.record;
        VmxRecord r{QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0))};
        if (!valoriindice(m, r, valori)) {
            ++e.illeggibili;
            continue;
        }
        for (size_t i = 0; i < valori.size(); ++i) {
            const QByteArray k(reinterpret_cast<const char*>(sqlite3_column_text(st, int(i) + 1)),
                               sqlite3_column_bytes(st, int(i) + 1));
            if (k != valori[i]) {
                ++e.disallineati;
                break;
            }
        }
    }
    if (rc != SQLITE_DONE) e.file = false;
    sqlite3_finalize(st);
    return e;
}

// The indexes the file must have: those of `attesa` (the field definition the
// caller expects, "" for none) when it describes the same fields as the
// file, else those of the file's own description. Field numbers, 1-based,
// with their key lengths.
std::map<int, int> indiciattesi(const Meta& m, const QString& attesa) {
    std::map<int, int> indici;
    for (int n : m.indici) indici[n] = m.campi[size_t(n - 1)].lunghezzachiave;
    const auto campi = attesa.isEmpty() ? std::nullopt : VmxAnalizzaSpecifica(attesa);
    if (!campi || campi->size() != m.campi.size()) return indici;
    for (size_t i = 0; i < campi->size(); ++i)
        if ((*campi)[i].tipo != m.campi[i].tipo || (*campi)[i].elementi != m.campi[i].elementi) return indici;
    for (size_t i = 0; i < campi->size(); ++i)
        if ((*campi)[i].lunghezzachiave) indici[int(i) + 1] = (*campi)[i].lunghezzachiave;
    return indici;
}

// The names of the indexes the file holds ("i1", "i3" ...).
std::set<QByteArray> indicidelfile(sqlite3* db) {
    std::set<QByteArray> nomi;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index'", -1, &st, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) nomi.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return nomi;
}

// The expected indexes the file lacks: not in its description, of another
// key length there, or without their index.
std::vector<int> indicimancanti(sqlite3* db, const Meta& m, const QString& attesa) {
    std::vector<int> mancanti;
    const std::set<QByteArray> nomi = indicidelfile(db);
    for (const auto& [n, lunghezza] : indiciattesi(m, attesa))
        if (m.campi[size_t(n - 1)].lunghezzachiave != lunghezza || !nomi.count("i" + QByteArray::number(n)))
            mancanti.push_back(n);
    return mancanti;
}

// Gives the file every expected index its description lacks: the column
// and the description (the index itself is made by rifaiindici). Inside the
// caller's transaction.
int completaindici(sqlite3* db, Meta& m, const QString& attesa) {
    const std::map<int, int> attesi = indiciattesi(m, attesa);
    bool descrizione = false;
    int rc = SQLITE_OK;
    for (const auto& [n, lunghezza] : attesi) {
        VmxCampo& c = m.campi[size_t(n - 1)];
        if (c.lunghezzachiave == lunghezza) continue;
        if (!c.lunghezzachiave) {
            const QByteArray sql = "ALTER TABLE r ADD COLUMN k" + QByteArray::number(n) + " TEXT NOT NULL DEFAULT ''";
            rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        c.lunghezzachiave = lunghezza;
        descrizione = true;
    }
    if (descrizione) {
        m.specifica = VmxComponiSpecifica(m.campi);
        m.indici.clear();
        for (size_t i = 0; i < m.campi.size(); ++i)
            if (m.campi[i].lunghezzachiave) m.indici.push_back(int(i) + 1);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "UPDATE meta SET valore = ?1 WHERE nome = 'specifica'", -1, &st, nullptr);
        const QByteArray specifica = m.specifica.toUtf8();
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, specifica.constData(), int(specifica.size()), SQLITE_STATIC);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Every index of the description dropped and, with `crea`, made again from
// the table.
int rifaiindici(sqlite3* db, const Meta& m, bool crea) {
    for (int n : m.indici) {
        const QByteArray k = QByteArray::number(n);
        QByteArray sql = "DROP INDEX IF EXISTS i" + k;
        if (crea) sql += "; CREATE INDEX i" + k + " ON r(k" + k + ", pk)";
        if (const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Makes every expected index and recomputes every index value from its
// record: the records whose stored values differ are rewritten, then every
// index is made again from the table at once (SQLite sorts its entries),
// where a rewrite of every record would move each entry of each index.
qint16 ricostruisci(sqlite3* db, const QString& attesa, int& letti) {
    letti = 0;
    Meta m;
    if (!leggimeta(db, "main", m)) return 14;
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return statodasqlite(rc, db);
    const auto fallito = [&](int rc) {
        const qint16 stato = statodasqlite(rc, db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return stato ? stato : qint16(14);
    };
    rc = completaindici(db, m, attesa);
    if (rc != SQLITE_OK) return fallito(rc);
    if (m.indici.empty()) {
        rc = sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? 0 : fallito(rc);
    }
    QByteArray sel = "SELECT pk, dati", upd = "UPDATE r SET ";
    for (size_t i = 0; i < m.indici.size(); ++i) {
        sel += ", k" + QByteArray::number(m.indici[i]);
        upd += (i ? ", k" : "k") + QByteArray::number(m.indici[i]) + " = ?" + QByteArray::number(i + 2);
    }
    sel += " FROM r";
    upd += " WHERE pk = ?1";
    sqlite3_stmt *leggi = nullptr, *scrivi = nullptr;
    rc = sqlite3_prepare_v2(db, sel.constData(), -1, &leggi, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, upd.constData(), -1, &scrivi, nullptr);
    // The keys whose values differ, with the right ones: few, or none.
    std::vector<std::pair<QByteArray, std::vector<QByteArray>>> diversi;
    std::vector<QByteArray> valori;
    while (rc == SQLITE_OK && (rc = sqlite3_step(leggi)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        ++letti;
        const VmxRecord r{QByteArray::fromRawData(static_cast<const char*>(sqlite3_column_blob(leggi, 1)),
                                                  sqlite3_column_bytes(leggi, 1))};
        if (!valoriindice(m, r, valori)) continue;
        for (size_t i = 0; i < valori.size(); ++i) {
            const QByteArrayView k(reinterpret_cast<const char*>(sqlite3_column_text(leggi, int(i) + 2)),
                                   sqlite3_column_bytes(leggi, int(i) + 2));
            if (k != valori[i]) {
                diversi.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(leggi, 0)),
                                                sqlite3_column_bytes(leggi, 0)),
                                     valori);
                break;
            }
        }
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    for (const auto& [pk, v] : diversi) {
        if (rc != SQLITE_OK) break;
        sqlite3_bind_text(scrivi, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
        for (size_t i = 0; i < v.size(); ++i)
            sqlite3_bind_text(scrivi, int(i) + 2, v[i].constData(), int(v[i].size()), SQLITE_STATIC);
        rc = sqlite3_step(scrivi);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(scrivi);
    }
    sqlite3_finalize(leggi);
    sqlite3_finalize(scrivi);
    if (rc == SQLITE_OK) rc = rifaiindici(db, m, true);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? 0 : fallito(rc);
}

// Where the layer's maintenance run is: `fatti` of `totale` steps.
std::pair<qint64, qint64>& avanzamento() {
    static std::pair<qint64, qint64> a;
    return a;
}

void segna(qint64 fatti, qint64 totale) {
    avanzamento() = {fatti, totale};
    if (durante()) durante()();
}

// Writes the records the salvage `s` kept of the file at `d` (`n` bytes)
// into the new archive file open as `db` (made by VmxCreate, empty), each
// with its index values, as they are read again from their pages: the
// indexes are made after the records, from the table at once.
int scrivirecord(sqlite3* db, const uchar* d, qint64 n, const Salvataggio& s) {
    const Meta& m = s.meta;
    // Nobody reads this file before it is complete and synced whole.
    int rc = sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = rifaiindici(db, m, false);
    QByteArray ins = "INSERT INTO r(pk, dati";
    QByteArray val = "?1, ?2";
    for (size_t i = 0; i < m.indici.size(); ++i) {
        ins += ", k" + QByteArray::number(m.indici[i]);
        val += ", ?" + QByteArray::number(i + 3);
    }
    ins += ") VALUES(" + val + ")";
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, ins.constData(), -1, &st, nullptr);
    const qint64 totale = s.recuperati;
    qint64 scritti = 0;
    if (rc == SQLITE_OK)
        ognisalvato(d, n, s, [&](QByteArrayView pk, QByteArrayView dati, const std::vector<QByteArray>& valori) {
            sqlite3_bind_text(st, 1, pk.data(), int(pk.size()), SQLITE_STATIC);
            sqlite3_bind_blob(st, 2, dati.data(), int(dati.size()), SQLITE_STATIC);
            for (size_t k = 0; k < valori.size(); ++k)
                sqlite3_bind_text(st, int(k) + 3, valori[k].constData(), int(valori[k].size()), SQLITE_STATIC);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(st);
            if ((++scritti & 4095) == 0) segna(scritti, totale);
            return rc == SQLITE_OK;
        });
    sqlite3_finalize(st);
    // The pages read again must give what their first reading counted, or
    // the count told would not be what was written.
    if (rc == SQLITE_OK && scritti != totale) rc = SQLITE_CORRUPT;
    segna(totale, totale);
    if (rc == SQLITE_OK) rc = rifaiindici(db, m, true);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rc;
}

// The name the damaged file is kept under beside the repaired one:
// "<archive>.danneggiato", numbered from 2 where taken. Not ".isd": no
// listing of archives, no backup and no verification takes it for one.
QString nomeconservato(const QString& nome, int numero) { return VmxNomeConservato(nome, numero); }

// The name under which a repair stopped before its end already kept the
// file `file` itself (the same file under a second name): "" when none.
// Kept again, it would stand under two names.
QString giaconservatocome(const QString& file, const QString& nome) {
    struct stat f;
    if (::lstat(QFile::encodeName(file).constData(), &f) != 0 || f.st_nlink < 2) return {};
    const QFileInfo i(nome);
    const QString prefisso = i.fileName() + QStringLiteral(".danneggiato");
    for (const QString& n : i.dir().entryList({prefisso + QLatin1Char('*')}, QDir::Files | QDir::System | QDir::Hidden)) {
        if (n.size() > prefisso.size() && !n.mid(prefisso.size()).toUInt()) continue;
        const QString percorso = i.dir().filePath(n);
        struct stat c;
        if (::lstat(QFile::encodeName(percorso).constData(), &c) == 0 && S_ISREG(c.st_mode) && c.st_dev == f.st_dev &&
            c.st_ino == f.st_ino)
            return percorso;
    }
    return {};
}

// A folder a repair stopped half-way left, gone (a link in its place or in
// it is removed, never followed).
void sgombra(const QString& cartella) { rimuovialbero(cartella, false); }

bool presente(const QString& file) {
    const QFileInfo f(file);
    return f.exists() || f.isSymLink();
}

// "<nome><suffisso>", numbered from 2 where the name is taken.
QString nomelibero(const QString& nome, const QString& suffisso) {
    QString libero = nome + suffisso;
    for (int numero = 2; presente(libero); ++numero) libero = nome + suffisso + QString::number(numero);
    return libero;
}

// Puts the archive file built at `nuovo` in the place of `file`, the
// damaged one kept as `conservato` (its journal beside it): at each
// instant the archive's name gives the damaged file or the repaired one.
// `giafatto`: the damaged file is already kept there (copied before its
// journal was played back). A failure leaves the folder as it was.
qint16 sostituisci(const QString& file, const QString& nuovo, QString& conservato, const QString& nome,
                   bool giafatto) {
    const QByteArray f = file.toUtf8();
    // The repaired archive is no narrower than the one it replaces, so that
    // every account that wrote the damaged one writes it too.
    if (!comesostituito(nuovo, file)) return 13;
    bool legato = false;
    // Kept already by a repair stopped after that step.
    if (const QString gia = giafatto ? QString() : giaconservatocome(file, nome); !gia.isEmpty()) {
        conservato = gia;
        giafatto = true;
    }
    for (int numero = 1; !giafatto; ++numero) {
        conservato = nomeconservato(nome, numero);
        if (presente(conservato)) continue;
        if (::link(f.constData(), conservato.toUtf8().constData()) == 0) {
            legato = true;
            break;
        }
        if (errno != EEXIST) return statodaerrno(errno);
    }
    const QString giornale = file + QStringLiteral("-journal");
    const QString giornaleconservato = conservato + QStringLiteral("-journal");
    bool spostato = !giafatto && presente(giornale);
    const auto disfa = [&](int e) {
        if (spostato) std::rename(giornaleconservato.toUtf8().constData(), giornale.toUtf8().constData());
        if (legato) ::unlink(conservato.toUtf8().constData());
        sincronizzacartella(file);
        return statodaerrno(e);
    };
    if (legato) passo(1);
    if (spostato && std::rename(giornale.toUtf8().constData(), giornaleconservato.toUtf8().constData()) != 0) {
        spostato = false;
        return disfa(errno);
    }
    if (spostato) passo(2);
    if (!sincronizzacartella(file)) return disfa(EIO);
    if (std::rename(nuovo.toUtf8().constData(), f.constData()) != 0) return disfa(errno);
    sincronizzacartella(file);
    passo(3);
    return 0;
}

// A failure after the answer, in words: the folder is as it was.
QString testofallimento(qint16 stato) {
    if (stato == 11)
        return QStringLiteral("Spazio su disco esaurito: riparazione non eseguita, l'archivio è rimasto com'era,");
    return QStringLiteral("Riparazione non eseguita (errore %1): l'archivio è rimasto com'era,").arg(stato);
}

// Plays back the hot journal beside `file` the way any open would, through
// the layer's file system (giornali.cpp): one of another archive is set
// aside; before the file's own is played the file as it is goes to
// `conservaa`. The journals set aside, and whether the copy was made.
QStringList giornaleprima(const QString& file, const QString& conservaa, bool& conservato) {
    conservato = false;
    if (presente(file + QStringLiteral("-journal")) && !giornaleirrisolvibile(file)) {
        conservaprimadelgiornale(file, conservaa);
        qint16 stato = 0;
        if (sqlite3* db = apridb(file, true, stato)) {
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
        }
        conservato = !conservaa.isEmpty() && copiaprimadelgiornale(file) == conservaa;
        conservaprimadelgiornale(file, {});
    }
    return giornalimessidaparte(file);
}

qint16 ripara(const QString& file, const QString& nome, QString& messaggio, VmxRiparazione& esito,
              const std::function<bool(const VmxRiparazione&)>& conferma, const VmxDescrizioneArchivio& catalogo) {
    messaggio.clear();
    esito = VmxRiparazione{};
    esito.conservato = giaconservatocome(file, nome);
    if (esito.conservato.isEmpty()) esito.conservato = nomelibero(nome, QStringLiteral(".danneggiato"));
    // A "-wal" or "-shm" beside it goes aside before anything reads the file.
    mettidapartewal(file);
    // A commit a crash cut off is played back (or dropped) first, as any
    // workstation's open would, the file as it was kept first: the pages
    // are then read as they stand.
    bool giaconservato = false;
    for (const QString& g : giornaleprima(file, esito.conservato, giaconservato))
        (tipomessodaparte(g) == Messodaparte::giornale ? esito.giornali : esito.wal) << g;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 13;
    const qint64 n = f.size();
    const uchar* d = n > 0 ? f.map(0, n) : nullptr;
    if (n > 0 && !d) return 13;
    Meta riserva;
    const bool conriserva =
        !catalogo.specifica.isEmpty() &&
        metadavoci({{"specifica", catalogo.specifica},
                    {"lunghezzachiave", QString::number(catalogo.lunghezzachiave)},
                    {"opzioni", QString::number(catalogo.opzioni)}},
                   riserva);
    Salvataggio s;
    salvarecord(d, n, s, segna, conriserva ? &riserva : nullptr);
    if (!s.leggibile) {
        messaggio = s.intestazione ? QStringLiteral("Descrizione dell'archivio illeggibile: riparazione impossibile,")
                                   : QStringLiteral("Intestazione dell'archivio danneggiata: ripristinare l'archivio dal backup,");
        return 14;
    }
    esito.descrizionedata = !s.descrizione;
    esito.recuperati = s.recuperati;
    esito.illeggibili = s.illeggibili;
    esito.paginemancanti = s.paginemancanti;
    esito.paginedanneggiate = s.paginedanneggiate;
    if (esito.perdite() && !(conferma && conferma(esito))) {
        messaggio = QStringLiteral("Riparazione non eseguita: l'archivio è rimasto com'era,");
        return 14;
    }
    // The new file is made by the layer's own creation in a folder of its
    // own beside the archive (no listing of archives looks into it), filled
    // without syncs and synced whole once complete.
    const QString cartella = nome + QStringLiteral(".riparazione");
    sgombra(cartella);
    qint16 stato = 0;
    if (!QDir().mkdir(cartella)) stato = statodaerrno(errno);
    const QString nuovo = cartella + QLatin1Char('/') + QFileInfo(nome).fileName();
    VmxCartellaProvvisoria(cartella, true);
    if (stato == 0)
        stato = VmxCreate(nuovo, qint16(s.meta.lunghezzachiave), s.meta.opzioni, 0, 0, s.meta.specifica);
    if (stato == 0) {
        sqlite3* db = seguito(apridb(filedati(nuovo), true, stato));
        if (db) {
            const int rc = scrivirecord(db, d, n, s);
            stato = rc == SQLITE_OK ? 0 : statodasqlite(rc, db);
            if (rc != SQLITE_OK && !stato) stato = 13;
        }
        sqlite3_close_v2(db);
    }
    if (stato == 0) stato = VmxSincronizzaCartella(cartella, true);
    VmxCartellaProvvisoria(cartella, false);
    f.close();
    if (stato == 0) stato = sostituisci(file, filedati(nuovo), esito.conservato, nome, giaconservato);
    sgombra(cartella);
    if (stato == 0) passo(4);
    if (stato) {
        messaggio = testofallimento(stato);
        return stato;
    }
    messaggio = QStringLiteral("Recuperati %1 record,").arg(esito.recuperati);
    return 0;
}

}  // namespace

namespace {

// The file of `db` as one instant of it, copied under a short read lock
// into `cartella` and open there: the check reads the copy at its leisure
// (the whole file, for seconds on a year of movements) while the other
// workstations go on committing, and finds in it what it would find in
// place, byte for byte. nullptr where no copy can be had (a file too damaged
// to take the read, no room for it beside the system's temporary files):
// the file is then checked in place.
sqlite3* istantaneadi(sqlite3* db, const LavoroPrivato& cartella) {
    if (!cartella.valido()) return nullptr;
    sqlite3_file* f = nullptr;
    sqlite3_int64 dimensione = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
        f->pMethods->xFileSize(f, &dimensione) != SQLITE_OK ||
        QStorageInfo(cartella.cartella()).bytesAvailable() < 2 * dimensione + (qint64(64) << 20))
        return nullptr;
    const QString copia = cartella.cartella() + QStringLiteral("/verifica.isd");
    if (sqlite3_exec(db, "BEGIN; SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return nullptr;
    }
    const qint16 stato = copiaintera(db, copia);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (stato) return nullptr;
    // Opened as a file of its own, outside the data folder's file layer.
    sqlite3* c = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copia).constData(), &c, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(c);
        return nullptr;
    }
    sqlite3_exec(c, "PRAGMA mmap_size=4294967296", nullptr, nullptr, nullptr);
    return seguito(c);
}

}  // namespace

qint16 VTVal(const QString& archivio, QString& messaggio, qint32, qint32& risultato, const QString& specifica) {
    messaggio.clear();
    risultato = 0;
    if (auto e = esitosimulato(archivio, false)) {
        messaggio = e->messaggio;
        return e->stato;
    }
    qint16 stato = 0;
    const QString file = trovafile(archivio, stato);
    if (stato) {
        messaggio = QStringLiteral("Archivio non trovato,");
        return stato;
    }
    if (giornaleirrisolvibile(file)) {
        messaggio = QStringLiteral("Giornale di una registrazione interrotta non risolvibile Grp=2,");
        return 14;
    }
    // A commit cut off by a crash left its journal: an ordinary open and read
    // play it back (or drop it, when the commit had been decided) under the
    // locks every reader takes, so the file is judged as any workstation will
    // find it, not as a damaged one. What they cannot settle the read-only
    // look below reports. The file as it was is kept first; a journal of
    // another archive is set aside unplayed (giornali.cpp).
    QString note;
    mettidapartewal(file);
    if (presente(file + QStringLiteral("-journal"))) {
        const QString nome = nomesenzaisd(archivio);
        const QString copia = nomelibero(nome, QStringLiteral(".interrotto"));
        conservaprimadelgiornale(file, copia);
        qint32 h = 0;
        if (VmxOpen(nome, 0, 3, h, VmxPassword) == 0) {
            QString trovata, primaria;
            VmxRecord r;
            VmxBOF(h, 0);
            VmxGet(h, 0, 2, QString(), trovata, primaria, r);
            VmxClose(h);
        }
        if (copiaprimadelgiornale(file) == copia)
            note += QStringLiteral("Giornale di una registrazione interrotta applicato: l'archivio com'era è "
                                   "conservato come %1,").arg(copia);
        conservaprimadelgiornale(file, {});
    }
    for (const QString& g : giornalimessidaparte(file)) {
        switch (tipomessodaparte(g)) {
        case Messodaparte::giornale:
            note += QStringLiteral("Giornale di un altro archivio messo da parte senza applicarlo: %1,").arg(g);
            break;
        case Messodaparte::wal:
            note += QStringLiteral("Giornale WAL messo da parte senza applicarlo: %1,").arg(g);
            break;
        case Messodaparte::indicewal:
            note += QStringLiteral("Indice di un giornale WAL messo da parte: %1,").arg(g);
            break;
        }
    }
    sqlite3* db = seguito(apridb(file, false, stato));
    if (!db) {
        messaggio = note + (stato == 14 ? QStringLiteral("File danneggiato Grp=2,") : QStringLiteral("Archivio non apribile,"));
        return stato;
    }
    // In a private folder of this account: nobody else reads the copy.
    const LavoroPrivato cartella("verifica");
    if (sqlite3* copia = istantaneadi(db, cartella)) {
        sqlite3_close_v2(db);
        db = copia;
    }
    const Esame e = esamina(db);
    std::vector<int> mancanti;
    if (Meta m; e.meta && leggimeta(db, "main", m)) mancanti = indicimancanti(db, m, specifica);
    sqlite3_close_v2(db);
    risultato = e.record;
    // Its records are read by the repair, the description taken from the
    // program's catalogue.
    if (!e.meta) messaggio += QStringLiteral("Descrizione dell'archivio illeggibile Grp=2,");
    if (!e.file) messaggio += QStringLiteral("File danneggiato Grp=2,");
    if (e.illeggibili) messaggio += QStringLiteral("Record illeggibili: %1 Grp=2,").arg(e.illeggibili);
    if (e.disallineati) messaggio += QStringLiteral("Indici non allineati: %1 Grp=1,").arg(e.disallineati);
    for (int n : mancanti) messaggio += QStringLiteral("Indice mancante: campo %1 Grp=1,").arg(n);
    if (messaggio.isEmpty()) {
        messaggio = note + QStringLiteral("Nessun errore rilevato,");
        return 0;
    }
    messaggio.prepend(note);
    return 14;
}

namespace {

qint16 ricostruzione(const QString& file, QString& messaggio, qint32& risultato1, const QString& specifica) {
    qint16 stato = 0;
    sqlite3* db = seguito(apridb(file, true, stato));
    if (!db) return stato;
    int n = 0;
    stato = ricostruisci(db, specifica, n);
    sqlite3_close_v2(db);
    risultato1 = n;
    messaggio = stato ? QString() : QStringLiteral("Indici ricostruiti,");
    return stato;
}

}  // namespace

qint16 VTRebuild(const QString& archivio, QString& messaggio, qint32, qint32& risultato1, qint32& risultato2,
                 const QString& specifica) {
    risultato1 = risultato2 = 0;
    if (auto e = esitosimulato(archivio, true)) {
        messaggio = e->messaggio;
        return e->stato;
    }
    qint16 stato = 0;
    const QString file = trovafile(archivio, stato);
    if (stato) return stato;
    // Held against every workstation for the whole run.
    VmxRiservati riservato;
    if (const qint16 s = riservato.riserva(nomesenzaisd(archivio))) return s;
    return ricostruzione(file, messaggio, risultato1, specifica);
}

void VmxDuranteManutenzione(std::function<void()> f) { durante() = std::move(f); }

void VmxDopoPassoRiparazione(void (*f)(int passo)) { dopopasso = f; }

namespace isam {

void sgombrariparazione(const QString& nome) { sgombra(nome + QStringLiteral(".riparazione")); }

void sgombrariparazioni(const QString& cartella) {
    const QDir dir(cartella);
    for (const QString& c : dir.entryList({QStringLiteral("*.riparazione")}, QDir::Dirs | QDir::NoDotAndDotDot |
                                                                                   QDir::Hidden | QDir::System)) {
        const QString nome = dir.filePath(c.left(c.size() - int(qstrlen(".riparazione"))));
        // A repair at work holds its archive reserved; none is, once the
        // reservation is taken here.
        qint32 r = 0;
        if (QFileInfo::exists(filedati(nome))) {
            if (VmxRiserva(nome, r) != 0) continue;
        }
        sgombra(dir.filePath(c));
        // Stopped after keeping the damaged file under a second name of the
        // same file: every write to the archive would change the kept one
        // too. The name goes (the next repair keeps the file anew), and a
        // journal moved beside it comes back.
        if (const QString doppio = r ? giaconservatocome(filedati(nome), nome) : QString(); !doppio.isEmpty()) {
            const QString giornale = filedati(nome) + QStringLiteral("-journal");
            if (presente(doppio + QStringLiteral("-journal")) && !presente(giornale))
                std::rename(QFile::encodeName(doppio + QStringLiteral("-journal")).constData(),
                            QFile::encodeName(giornale).constData());
            ::unlink(QFile::encodeName(doppio).constData());
            sincronizzacartella(giornale);
        }
        if (r) VmxLascia(r);
    }
}

}  // namespace isam

std::pair<qint64, qint64> VmxAvanzamentoManutenzione() { return avanzamento(); }

qint16 VTRepair(const QString& archivio, QString& messaggio, qint32 riservato, qint32 gruppo,
                const QString& specifica) {
    VmxRiparazione esito;
    return VTRepair(archivio, messaggio, riservato, gruppo, specifica, esito, {});
}

qint16 VTRepair(const QString& archivio, QString& messaggio, qint32, qint32 gruppo, const QString& specifica,
                VmxRiparazione& esito, const std::function<bool(const VmxRiparazione&)>& conferma,
                const VmxDescrizioneArchivio& catalogo) {
    esito = VmxRiparazione{};
    avanzamento() = {0, 0};
    if (auto e = esitosimulato(archivio, true)) {
        messaggio = e->messaggio;
        return e->stato;
    }
    qint16 stato = 0;
    const QString file = trovafile(archivio, stato);
    if (stato) return stato;
    if (gruppo != 1 && gruppo != 2) return 5;
    const QString nome = nomesenzaisd(archivio);
    // Held against every workstation for the whole run: a posting
    // committed between the reading and the rename below would be written
    // into the file the new one then replaces.
    VmxRiservati riservato;
    if (const qint16 s = riservato.riserva(nome)) return s;
    if (gruppo == 1) {
        qint32 n = 0;
        return ricostruzione(file, messaggio, n, specifica);
    }
    return ripara(file, nome, messaggio, esito, conferma, catalogo);
}
