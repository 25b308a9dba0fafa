#pragma once
// The memory of the party names one report prints. A report that names the
// party of each line (the deadline print, the registers, the annual lists,
// the statistics) keeps one for its run and reads each account of "pc" once,
// however many of its lines name it; a name changed meanwhile shows from the
// next report on.
#include <QString>

#include <QHash>

class NomiConti {
public:
    // The description of the account `codice`, read through the shared "pc"
    // handle the first time; "" when the account does not exist or its record
    // does not read. The reference holds until the next call.
    const QString& nome(const QString& codice);

private:
    QHash<QString, QString> nomi_;
};
