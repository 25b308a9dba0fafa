#pragma once
// Archives compared record for record by the tests that stop a run part-way.
#include <QByteArray>
#include <QMap>
#include <QString>

#include "platform/isam/isam.h"

// Every record of `archivio` into `m` as "<nome> <primary key>" with its
// stored bytes, after "<nome>" itself; only "<nome> <non si apre>" when it
// does not open.
inline void leggirecord(const QString& archivio, const QString& nome, QMap<QString, QByteArray>& m) {
    qint32 h = 0;
    if (VmxOpen(archivio, 0, 3, h, VmxPassword) != 0) {
        m.insert(nome + " <non si apre>", {});
        return;
    }
    m.insert(nome, {});
    VmxBOF(h, 0);
    QString trovata, chiave;
    VmxRecord r;
    while (VmxGet(h, 0, 2, QString(), trovata, chiave, r) == 0) m.insert(nome + " " + chiave, r.dati);
    VmxClose(h);
}
