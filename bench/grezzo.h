#pragma once
// Raw SQLite work the benchmarks measure the program against.
#include <sqlite3.h>

#include <QByteArray>

#include <utility>
#include <vector>

namespace banco {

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

}  // namespace banco
