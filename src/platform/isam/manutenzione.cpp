// Verification, index rebuild and repair of an archive file.
//
// Findings come back as items ended by a comma. Group 1 (indexes out of step
// with their records) is mended by rebuilding the index values from the
// records; group 2 (a damaged file or unreadable records) by copying every
// readable record into a new file that then takes the old one's place.
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/file/filecartella.h"
#include "platform/isam/guasti.h"
#include "platform/isam/interno.h"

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

struct Esame {
    bool file = true;       // SQLite's own checks pass
    bool meta = true;       // the description is readable
    int illeggibili = 0;    // records that do not decode
    int disallineati = 0;   // records whose index values differ
    int record = 0;
};

QString trovafile(const QString& archivio, qint16& stato) {
    const QString f = filedati(nomearchivio(archivio));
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

// Gives the file every expected index its description or its schema lacks:
// the column, the description, the index. Inside the caller's transaction.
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
    for (int n : m.indici) {
        const QByteArray k = QByteArray::number(n);
        const QByteArray sql = "CREATE INDEX IF NOT EXISTS i" + k + " ON r(k" + k + ", pk)";
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Makes every expected index and recomputes every index value from its
// record.
qint16 ricostruisci(sqlite3* db, const QString& attesa, int& aggiornati) {
    aggiornati = 0;
    Meta m;
    if (!leggimeta(db, "main", m)) return 14;
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return statodasqlite(rc, db);
    rc = completaindici(db, m, attesa);
    if (rc == SQLITE_OK && m.indici.empty()) {
        rc = sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return 0;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return 14;
    }
    if (rc != SQLITE_OK) {
        const qint16 stato = statodasqlite(rc, db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return stato ? stato : 14;
    }
    QByteArray upd = "UPDATE r SET ";
    for (size_t i = 0; i < m.indici.size(); ++i)
        upd += (i ? ", k" : "k") + QByteArray::number(m.indici[i]) + " = ?" + QByteArray::number(i + 2);
    upd += " WHERE pk = ?1";
    sqlite3_stmt *sel = nullptr, *st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT pk, dati FROM r", -1, &sel, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, upd.constData(), -1, &st, nullptr);
    std::vector<std::pair<QByteArray, std::vector<QByteArray>>> nuovi;
    std::vector<QByteArray> valori;
    while (sel && st && (rc = sqlite3_step(sel)) == SQLITE_ROW) {
        VmxRecord r{QByteArray(static_cast<const char*>(sqlite3_column_blob(sel, 1)), sqlite3_column_bytes(sel, 1))};
        if (valoriindice(m, r, valori))
            nuovi.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(sel, 0)),
                                          sqlite3_column_bytes(sel, 0)),
                               valori);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    for (const auto& [pk, v] : nuovi) {
        if (rc != SQLITE_OK) break;
        sqlite3_bind_text(st, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
        for (size_t i = 0; i < v.size(); ++i)
            sqlite3_bind_text(st, int(i) + 2, v[i].constData(), int(v[i].size()), SQLITE_STATIC);
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(st);
        ++aggiornati;
    }
    sqlite3_finalize(sel);
    sqlite3_finalize(st);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        qint16 s = statodasqlite(rc, db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return s ? s : 14;
    }
    return 0;
}

// Every record that can still be read, by every road into the file: the
// table in key order (starting again past a damaged stretch), then each
// index, whose entries name records the table walk may have missed.
std::vector<std::pair<QByteArray, QByteArray>> recupera(sqlite3* db, const Meta& m) {
    std::map<QByteArray, QByteArray> trovati;
    auto leggiuno = [&](const QByteArray& pk) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT dati FROM r WHERE pk = ?1", -1, &st, nullptr) != SQLITE_OK) return;
        sqlite3_bind_text(st, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            trovati[pk] = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
    };
    QByteArray dopo;
    for (int giri = 0; giri < 100000; ++giri) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT pk, dati FROM r WHERE pk > ?1 ORDER BY pk", -1, &st, nullptr) != SQLITE_OK)
            break;
        sqlite3_bind_text(st, 1, dopo.constData(), int(dopo.size()), SQLITE_STATIC);
        int rc;
        bool avanzato = false;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QByteArray pk(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
            trovati[pk] = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
            dopo = pk;
            avanzato = true;
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) break;
        // Past the damage: skip a little further along the key space.
        if (!avanzato) dopo += '\x01';
    }
    for (int n : m.indici) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT pk FROM r INDEXED BY i" + QByteArray::number(n);
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) continue;
        std::vector<QByteArray> pks;
        while (sqlite3_step(st) == SQLITE_ROW)
            pks.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
        for (const auto& pk : pks)
            if (!trovati.count(pk)) leggiuno(pk);
    }
    std::vector<std::pair<QByteArray, QByteArray>> out;
    std::vector<QByteArray> valori;
    for (auto& [pk, dati] : trovati)
        if (valoriindice(m, VmxRecord{dati}, valori) && !pk.isEmpty() && QString::fromUtf8(pk).size() <= m.lunghezzachiave)
            out.emplace_back(pk, dati);
    return out;
}

// A fresh 100-byte file header for a file of `lunghezza` bytes in pages of
// `pagina` bytes, as SQLite writes it for an archive of ours: rollback
// journal, no reserved bytes, no free pages, UTF-8.
QByteArray intestazione(int pagina, qint64 lunghezza) {
    QByteArray h(100, '\0');
    auto* b = reinterpret_cast<uchar*>(h.data());
    std::memcpy(b, "SQLite format 3", 16);  // with its closing NUL
    qToBigEndian<quint16>(pagina == 65536 ? 1 : quint16(pagina), b + 16);
    b[18] = 1;   // write version: rollback journal
    b[19] = 1;   // read version
    b[21] = 64;  // payload fractions
    b[22] = 32;
    b[23] = 32;
    qToBigEndian<quint32>(1, b + 24);  // change counter
    qToBigEndian<quint32>(quint32(lunghezza / pagina), b + 28);
    qToBigEndian<quint32>(1, b + 40);  // schema cookie
    qToBigEndian<quint32>(4, b + 44);  // schema format
    qToBigEndian<quint32>(1, b + 56);  // UTF-8
    qToBigEndian<quint32>(1, b + 92);  // the page count is valid for change 1
    qToBigEndian<quint32>(SQLITE_VERSION_NUMBER, b + 96);
    return h;
}

// A file whose header is damaged, read through a copy `copia` that has a new
// header: every archive is created with SQLite's default page size, tried
// first; the others are tried where the file's length is a whole number of
// their pages. The copy's connection with the archive's description read,
// or nullptr.
sqlite3* conintestazionenuova(const QString& file, const QString& copia, Meta& m) {
    const qint64 lunghezza = QFileInfo(file).size();
    QFile::remove(copia);
    if (lunghezza < 512 || !QFile::copy(file, copia)) return nullptr;
    for (int pagina : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        if (lunghezza % pagina) continue;
        QFile f(copia);
        if (!f.open(QIODevice::ReadWrite) || f.write(intestazione(pagina, lunghezza)) != 100) return nullptr;
        f.close();
        qint16 stato = 0;
        sqlite3* db = seguito(apridb(copia, false, stato));
        if (db && leggimeta(db, "main", m)) return db;
        sqlite3_close_v2(db);
    }
    return nullptr;
}

// Writes `righe` into a new archive described by `m`, which then takes the
// place of `file`.
qint16 ricrea(const QString& file, const QString& nome, const Meta& m,
              const std::vector<std::pair<QByteArray, QByteArray>>& righe, QString& messaggio) {
    // The new file is built beside the old one, then renamed over it.
    const QString nuovo = nome + QStringLiteral(".isr");
    QFile::remove(nuovo);
    QFile::remove(nuovo + QStringLiteral("-journal"));
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(nuovo.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfsper(nuovo));
    if (rc == SQLITE_OK) rc = impostadb(dst);
    if (rc == SQLITE_OK) rc = creaschema(dst, m);
    if (rc == SQLITE_OK) rc = sqlite3_exec(dst, "BEGIN", nullptr, nullptr, nullptr);
    QByteArray ins = "INSERT INTO r(pk, dati";
    QByteArray val = "?1, ?2";
    for (size_t i = 0; i < m.indici.size(); ++i) {
        ins += ", k" + QByteArray::number(m.indici[i]);
        val += ", ?" + QByteArray::number(i + 3);
    }
    ins += ") VALUES(" + val + ")";
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(dst, ins.constData(), -1, &st, nullptr);
    std::vector<QByteArray> valori;
    for (const auto& [pk, dati] : righe) {
        if (rc != SQLITE_OK) break;
        valoriindice(m, VmxRecord{dati}, valori);
        sqlite3_bind_text(st, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
        sqlite3_bind_blob(st, 2, dati.constData(), int(dati.size()), SQLITE_STATIC);
        for (size_t i = 0; i < valori.size(); ++i)
            sqlite3_bind_text(st, int(i) + 3, valori[i].constData(), int(valori[i].size()), SQLITE_STATIC);
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK) rc = sqlite3_exec(dst, "COMMIT", nullptr, nullptr, nullptr);
    qint16 stato = rc == SQLITE_OK ? 0 : statodasqlite(rc, dst);
    sqlite3_close_v2(dst);
    if (stato == 0 && !comesostituito(nuovo, file)) stato = 13;
    if (stato == 0 && std::rename(nuovo.toUtf8().constData(), file.toUtf8().constData()) != 0) stato = 13;
    if (stato) {
        QFile::remove(nuovo);
        return stato;
    }
    QFile::remove(file + QStringLiteral("-journal"));
    messaggio = QStringLiteral("Recuperati %1 record,").arg(righe.size());
    return 0;
}

qint16 ripara(const QString& file, const QString& nome, QString& messaggio) {
    messaggio.clear();
    qint16 stato = 0;
    sqlite3* db = seguito(apridb(file, false, stato));
    if (!db && stato != 14) return stato;
    Meta m;
    const QString copia = nome + QStringLiteral(".ish");
    if (!db || !leggimeta(db, "main", m)) {
        // The header, or the schema it leads to, cannot be read: try again
        // through a new header before giving up.
        const bool aperto = db != nullptr;
        sqlite3_close_v2(db);
        db = conintestazionenuova(file, copia, m);
        if (!db) {
            QFile::remove(copia);
            messaggio = aperto ? QStringLiteral("Descrizione dell'archivio illeggibile: riparazione impossibile,")
                               : QStringLiteral("Intestazione dell'archivio danneggiata: ripristinare l'archivio dal backup,");
            return 14;
        }
    }
    const auto righe = recupera(db, m);
    sqlite3_close_v2(db);
    QFile::remove(copia);
    return ricrea(file, nome, m, righe, messaggio);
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
    // look below reports.
    if (QFileInfo::exists(file + QStringLiteral("-journal"))) {
        qint32 h = 0;
        if (VmxOpen(nomearchivio(archivio), 0, 3, h, VmxPassword) == 0) {
            QString trovata, primaria;
            VmxRecord r;
            VmxBOF(h, 0);
            VmxGet(h, 0, 2, QString(), trovata, primaria, r);
            VmxClose(h);
        }
    }
    sqlite3* db = seguito(apridb(file, false, stato));
    if (!db) {
        messaggio = stato == 14 ? QStringLiteral("File danneggiato Grp=2,") : QStringLiteral("Archivio non apribile,");
        return stato;
    }
    const Esame e = esamina(db);
    std::vector<int> mancanti;
    if (Meta m; e.meta && leggimeta(db, "main", m)) mancanti = indicimancanti(db, m, specifica);
    sqlite3_close_v2(db);
    risultato = e.record;
    if (!e.meta) messaggio += QStringLiteral("Descrizione dell'archivio illeggibile,");
    if (!e.file) messaggio += QStringLiteral("File danneggiato Grp=2,");
    if (e.illeggibili) messaggio += QStringLiteral("Record illeggibili: %1 Grp=2,").arg(e.illeggibili);
    if (e.disallineati) messaggio += QStringLiteral("Indici non allineati: %1 Grp=1,").arg(e.disallineati);
    for (int n : mancanti) messaggio += QStringLiteral("Indice mancante: campo %1 Grp=1,").arg(n);
    if (messaggio.isEmpty()) {
        messaggio = QStringLiteral("Nessun errore rilevato,");
        return 0;
    }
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
    if (const qint16 s = riservato.riserva(nomearchivio(archivio))) return s;
    return ricostruzione(file, messaggio, risultato1, specifica);
}

void VmxDuranteManutenzione(std::function<void()> f) { durante() = std::move(f); }

qint16 VTRepair(const QString& archivio, QString& messaggio, qint32, qint32 gruppo, const QString& specifica) {
    if (auto e = esitosimulato(archivio, true)) {
        messaggio = e->messaggio;
        return e->stato;
    }
    qint16 stato = 0;
    const QString file = trovafile(archivio, stato);
    if (stato) return stato;
    if (gruppo != 1 && gruppo != 2) return 5;
    const QString nome = nomearchivio(archivio);
    // Held against every workstation for the whole run: a posting
    // committed between the copy and the rename below would be written into
    // the file the copy then replaces.
    VmxRiservati riservato;
    if (const qint16 s = riservato.riserva(nome)) return s;
    if (gruppo == 1) {
        qint32 n = 0;
        return ricostruzione(file, messaggio, n, specifica);
    }
    return ripara(file, nome, messaggio);
}
