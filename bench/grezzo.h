#pragma once
// Raw SQLite work the benchmarks measure the program against.
#include <sqlite3.h>

#include <QByteArray>

#include <utility>
#include <vector>

namespace banco {

// The first number of a query's first row (-1 when it does not read).
inline qint64 numero(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// Each row `chiave` of table `tabella` of `db` rewritten with its record,
// one row each: false at the first that fails.
inline bool riscrivirighe(sqlite3* db, const QByteArray& tabella,
                          const std::vector<std::pair<QByteArray, QByteArray>>& righe) {
    sqlite3_stmt* riscrivi = nullptr;
    bool ok = sqlite3_prepare_v2(db, "UPDATE " + tabella + " SET dati = ?1 WHERE pk = ?2", -1, &riscrivi,
                                 nullptr) == SQLITE_OK;
    for (const auto& [chiave, dati] : righe) {
        if (!ok) break;
        sqlite3_bind_blob(riscrivi, 1, dati.constData(), int(dati.size()), SQLITE_STATIC);
        sqlite3_bind_text(riscrivi, 2, chiave.constData(), int(chiave.size()), SQLITE_STATIC);
        ok = sqlite3_step(riscrivi) == SQLITE_DONE && sqlite3_changes(db) == 1;
        sqlite3_reset(riscrivi);
    }
    sqlite3_finalize(riscrivi);
    return ok;
}

// The rows of the archive file `file` whose record differs from the one
// under the same key in the archive open as `db` ("main"): each key and
// record as `file` holds them. False when they cannot be read.
inline bool righediverse(sqlite3* db, const QByteArray& file, std::vector<std::pair<QByteArray, QByteArray>>& righe) {
    sqlite3_stmt* in = nullptr;
    const QByteArray attacca = "ATTACH DATABASE '" + QByteArray(file).replace('\'', "''") + "' AS v";
    bool ok = sqlite3_exec(db, attacca.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "SELECT v.r.pk, v.r.dati FROM v.r JOIN main.r ON main.r.pk = v.r.pk "
                                     "WHERE main.r.dati <> v.r.dati", -1, &in, nullptr) == SQLITE_OK;
    int passo = SQLITE_ROW;
    while (ok && (passo = sqlite3_step(in)) == SQLITE_ROW)
        righe.emplace_back(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(in, 0)), sqlite3_column_bytes(in, 0)),
            QByteArray(static_cast<const char*>(sqlite3_column_blob(in, 1)), sqlite3_column_bytes(in, 1)));
    ok = ok && passo == SQLITE_DONE;
    sqlite3_finalize(in);
    return sqlite3_exec(db, "DETACH DATABASE v", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

}  // namespace banco
