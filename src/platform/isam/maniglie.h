#pragma once
// The open archives of this process and the transaction, shared by the files
// of the Vmx calls: isam.cpp (handles, writes), cursore.cpp (cursor and
// cache), blocchi.cpp (record locks), transazioni.cpp, guasti.cpp (the
// failure hook, whose calls are in guasti.h).
#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>

#include "platform/isam/interno.h"

namespace isam {

constexpr off_t kAperto = 1;
// Record locks are bytes of the lock file from here on (blocchi.cpp).
constexpr off_t kBlocchi = off_t(1) << 32;
constexpr int kSlot = 256;
constexpr int kBatchMin = 16;
constexpr int kBatchMax = 512;

// What tells a data file from any other and from itself written since.
struct Identita {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t dimensione = 0;
    timespec modifica{}, cambio{};
    bool operator==(const Identita& o) const {
        return dev == o.dev && ino == o.ino && dimensione == o.dimensione && modifica.tv_sec == o.modifica.tv_sec &&
               modifica.tv_nsec == o.modifica.tv_nsec &&
               cambio.tv_sec == o.cambio.tv_sec && cambio.tv_nsec == o.cambio.tv_nsec;
    }
};

// A row of a batch as SQLite gave it, undecoded: its key value, primary key
// and record stand one after the other in the batch's buffer from `inizio`.
// Only the rows handed out become strings: a batch that a commit of another
// process drops costs its copy alone.
struct Riga {
    std::size_t inizio = 0;
    int lv = 0, lpk = 0, ldati = 0;
};

// The prepared statements of one archive on one connection (its own, or the
// connection of a transaction, where it is attached under `schema`).
struct Accesso {
    sqlite3* db = nullptr;
    QByteArray schema;
    sqlite3_stmt* leggi = nullptr;       // dati and every index value by pk
    sqlite3_stmt* inserisci = nullptr;
    sqlite3_stmt* sostituisci = nullptr;
    sqlite3_stmt* riscrivi = nullptr;
    // The record alone, when no index value changes (nullptr: no index):
    // a rewrite that keeps its keys leaves every index page untouched.
    sqlite3_stmt* riscrividati = nullptr;
    sqlite3_stmt* cancella = nullptr;
    std::map<int, sqlite3_stmt*> avanti, indietro, dafine;
    // The record and the index columns of one set (bit i: the i-th index),
    // prepared on first use: a rewrite that moves two keys of five touches
    // two indexes, not five.
    std::map<std::uint64_t, sqlite3_stmt*> riscritture;
    // The set the last rewrite changed: when it was not empty the next one
    // reads the stored keys first instead of trying the record alone.
    std::uint64_t ultimecambiate = 0;

    ~Accesso() {
        for (auto* s : {leggi, inserisci, sostituisci, riscrivi, riscrividati, cancella}) sqlite3_finalize(s);
        for (auto* m : {&avanti, &indietro, &dafine})
            for (auto& [k, s] : *m) sqlite3_finalize(s);
        for (auto& [k, s] : riscritture) sqlite3_finalize(s);
    }
};

struct Archivio {
    qint32 handle = 0;
    QString nome;
    QString percorso;  // absolute path of the data file
    sqlite3* db = nullptr;
    const volatile unsigned char* intestazione = nullptr;  // mapped database header; null: no batches
    Meta meta;
    std::unique_ptr<Accesso> proprio;
    Accesso* tx = nullptr;  // owned by the transaction while one is running
    int fdlock = -1;
    Identita identita;  // the data file as it was at the open
    // Open addressing: a walk takes and drops a thousand locks a batch.
    QHash<QByteArray, off_t> blocchi;  // key -> its byte in the lock file
    QHash<off_t, int> byteblocchi;     // byte -> keys of this handle on it

    // Cursor.
    enum Stato { inizio, su, fine } stato = inizio;
    int chiavepos = 0;
    std::string posv, pospk;  // UTF-8, as bound to the statements
    // The record last handed out: in `cachebyte`, or in `singolo` when read
    // by its primary key. Valid until the next call on the handle.
    QByteArrayView vista;
    std::string singolo;
    std::vector<Riga> cache;
    std::string cachebyte;  // the bytes of the rows of `cache`
    int cacheidx = -1;
    bool cachefine = false, cacheinizio = false;
    int cachechiave = -1;
    quint32 cacheversione = 0;
    quint64 cachegenerazione = 0;
    quint64* generazione = nullptr;  // this file's write generation
    int batch = kBatchMin;

    Accesso& accesso() { return tx ? *tx : *proprio; }
};

extern std::unordered_map<qint32, std::unique_ptr<Archivio>> archivi;
extern qint32 ultimohandle;
extern std::atomic<std::uint64_t> commitdurevoli;
extern std::atomic<std::uint64_t> recordletti;  // VmxRecordLetti
// Write generation per data file: raised by every write of this process, so
// that every handle of the process on that file drops its batch.
extern std::unordered_map<QString, quint64> generazioni;

struct Transazione {
    sqlite3* db = nullptr;
    std::map<QString, QByteArray> schemi;  // path -> schema name
    std::vector<std::unique_ptr<Accesso>> accessi;
    std::vector<std::pair<qint32, QByteArray>> sblocchi;  // unlocks deferred to the end
    std::vector<std::pair<qint32, QByteArray>> presi;     // locks taken inside
    std::vector<int> fddachiudere;                        // lock files of handles closed inside
    std::set<QString> mappate;                            // files whose descriptor it keeps open
    // The status of the first failure after which SQLite had rolled the whole
    // transaction back by itself (disk full, I/O error, out of memory): from
    // then on nothing more is written through it, and its commit reports that.
    qint16 fallita = 0;
};
extern std::unique_ptr<Transazione> trans;
extern std::vector<void (*)()> dopotransazione;

// True while the handle reads and writes inside a live transaction.
inline bool intransazione(const Archivio* a) { return a->tx && !trans->fallita; }

void fallisci(qint16 stato);
qint16 esito(const Archivio* a, qint16 stato);
Archivio* trova(qint32 h);
void scritto(Archivio* a);
const volatile unsigned char* mappaintestazione(const QString& percorso);
// Whether `file` lies on a network file system (or cannot be told).
bool suarete(const QString& file);
void rilasciaintestazione(const QString& percorso);
quint32 versione(Archivio* a);
QByteArray colonna(int chiave);
sqlite3_stmt* prepara(Accesso& ac, const QByteArray& sql, qint16& stato);
std::unique_ptr<Accesso> creaaccesso(sqlite3* db, const QByteArray& schema, const Meta& m, qint16& stato);
sqlite3_stmt* riscrittura(Accesso& ac, const Meta& m, std::uint64_t cambiate, qint16& stato);
sqlite3_stmt* ordine(Archivio* a, std::map<int, sqlite3_stmt*>& m, int chiave, int verso, qint16& stato);
qint16 leggirighe(Archivio* a, int chiave, int verso, QByteArrayView valore, QByteArrayView primaria, int quanti);
bool cachevalida(Archivio* a, int chiave);
void svuotacache(Archivio* a);
void impostacache(Archivio* a, int chiave, bool fine, bool inizio, quint32 ver);
void consegna(Archivio* a, int idx, QString& trovata, QString& primaria);
qint16 cambiachiave(Archivio* a, int chiave);
// The reads of the cursor: on 0 the record read is in `a->vista`.
qint16 passo(Archivio* a, int chiave, int verso, QString& trovata, QString& primaria);
qint16 cerca(Archivio* a, int chiave, const QString& valore, QString& trovata, QString& primaria);
qint16 rileggi(Archivio* a, int chiave, const QString& pk, QString& trovata, QString& primaria);
// The length a key's values are cut to (0: the primary key).
int lunghezzadichiave(const Archivio* a, int chiave);
bool chiavevalida(Archivio* a, int chiave);
qint16 controllapk(Archivio* a, const QString& pk);
bool lockofd(int fd, short tipo, off_t inizio);
qint16 prendiblocco(Archivio* a, const QByteArray& k);
void rilasciablocco(Archivio* a, const QByteArray& k);
// Releases the locks of `chiavi` the handle holds (the others are skipped).
void rilasciablocchi(Archivio* a, std::vector<QByteArray> chiavi);
bool tienebloccoprocesso(const QString& percorso, const QByteArray& k);
void chiudimaniglia(Archivio* a);
// Keeps the idle connection of a handle being closed for the next open of its
// file (isam.cpp); false when it is not kept.
bool ritira(Archivio* a);
// Closes the kept connections of `percorso` (of every file when empty).
void scartaritirate(const QString& percorso);
void finetransazione();
qint16 arruola(Archivio* a);

}  // namespace isam
