#pragma once
// Whether a writer killed in a commit left a journal behind in a folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A journal SQLite plays back: not empty, its header written (a journal
// whose first byte is still zero was cut off before its first sync).
inline bool giornalecaldo(const QString& cartella) {
    for (const QFileInfo& f : QDir(cartella).entryInfoList({"*.isd-journal"}, QDir::Files)) {
        QFile g(f.filePath());
        char primo = 0;
        if (f.size() > 0 && g.open(QIODevice::ReadOnly) && g.getChar(&primo) && primo != 0) return true;
    }
    return false;
}
