#pragma once
// The run of the installation tool, apart from its command line so that it
// can be run (and stopped) inside a test process.
#include <QString>

class QTextStream;

// Installs into the data directory `cartella` (created when missing),
// saying what it does in `uscita`: 0 when the installation is whole, 1 when
// something could not be made.
int installa(const QString& cartella, QTextStream& uscita);
