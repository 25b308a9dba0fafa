#pragma once
// An archive's file as the repair's tests see it: its bytes, and its records
// as SQLite itself reads them, beside the layer.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <map>

namespace filearchivio {

// Each record's encoded data under its primary key.
using Record = std::map<QByteArray, QByteArray>;

// Each row of `sql`, read by SQLite from the archive file.
template <class F>
void interroga(const QString& file, const char* sql, F&& riga) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(st) == SQLITE_ROW) riga(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

inline Record leggi(const QString& file) {
    Record r;
    interroga(file, "SELECT pk, dati FROM r", [&](sqlite3_stmt* st) {
        r[QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] =
            QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
    });
    return r;
}

inline QByteArray letto(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void scrivifile(const QString& file, const QByteArray& dati) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(dati), dati.size());
}

}  // namespace filearchivio
