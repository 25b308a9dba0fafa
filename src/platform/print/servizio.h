#pragma once
// The print server (CUPS), asked directly: which printers it has and in what
// state, and whether it takes a job. Qt's own printing never tells whether a
// job was taken, so a print is sent here as the PDF file the surface writes.
#include <QString>

#include <vector>

namespace stampa::servizio {

struct Stampante {
    QString nome;
    bool accetta = true;  // not rejecting jobs
    bool ferma = false;   // stopped (disabled): jobs wait until it is started
};

struct Elenco {
    bool risponde = false;  // false: no print server answered
    std::vector<Stampante> stampanti;
    QString predefinita;  // empty: no default printer
};

// The printers of the server the environment names (CUPS_SERVER, else the
// system's), read again at each call.
Elenco elenco();

struct Invio {
    int lavoro = 0;  // the job's number; 0: not taken
    bool ferma = false;  // taken by a stopped printer
    // Not taken: why, as the end of "La stampa non è stata eseguita: …".
    QString causa;
};

// The server the environment names now: a socket's path or a host.
QString server();

// Sends the PDF file `file` to printer `nome` as one job of `copie` copies
// on A4 paper.
Invio invia(const QString& nome, const QString& file, const QString& titolo, int copie);

}  // namespace stampa::servizio
