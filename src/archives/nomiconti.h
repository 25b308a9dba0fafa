#pragma once
// The memory of the party names one report prints. A report that names the
// party of each line (the deadline print, the registers, the annual lists,
// the statistics) keeps one for its run and reads each account of "pc" once,
// however many of its lines name it; a name changed meanwhile shows from the
// next report on.
#include <QString>

#include <QHash>

#include <vector>

class NomiConti {
public:
    // The description of the account `codice`, read through the shared "pc"
    // handle the first time; "" when the account does not exist or its record
    // does not read. The reference holds until the next call.
    const QString& nome(const QString& codice);
    // The names of the codes not yet known read together, in one short read
    // of "pc": a report that reads its lines some at a time asks for their
    // parties first, then names each line with `nome`.
    void leggi(const std::vector<QString>& codici);

private:
    const QString* trova(const QString& codice, quint64 breve) const;
    const QString& metti(const QString& codice, quint64 breve, const QString& nome);

    QHash<quint64, QString> brevi_;  // by the short form of the code
    QHash<QString, QString> nomi_;   // the other codes
};
