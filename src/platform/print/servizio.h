#pragma once
// The print server (CUPS), asked directly: which printers it has and in what
// state, whether it takes a job, and what became of the job since. Qt's own
// printing never tells whether a job was taken, so a print is sent here as
// the PDF file the surface writes.
//
// Every call is bounded and served: it runs on a thread of its own while the
// window's events are served, the window says after a second what it waits
// for, and a server that lets about two seconds pass without answering is
// given up (the call tells it did not answer).
#include <QString>
#include <QStringList>

#include <vector>

namespace stampa::servizio {

// How long a server may keep silent before it is taken as not answering.
inline constexpr int silenziomassimo = 2000;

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
    // Not taken: why, as the end of "La stampa non è stata eseguita: …".
    QString causa;
    bool risponde = true;  // false: the server stopped answering
};

// Sends the PDF file `file` to printer `nome` as one job of `copie` copies
// on A4 paper. The job is made with its document in one request, so that a
// server given up half-way keeps no job of it.
Invio invia(const QString& nome, const QString& file, const QString& titolo, int copie);

// Where a job stands.
enum class Fase { ignota, inattesa, trattenuta, incorso, sospesa, annullata, interrotta, completata };

struct Lavoro {
    bool risponde = false;  // false: the server did not answer
    Fase fase = Fase::ignota;
    QStringList motivi;           // job-state-reasons
    QString messaggio;            // job-printer-state-message: the printer's word on the job
    QStringList motivistampante;  // job-printer-state-reasons: the printer's reasons as the job stands
    int impressioni = 0;          // job-impressions-completed
    // The printer's own state now.
    bool fermastampante = false;       // stopped (disabled) at the server
    QStringList motividellastampante;  // printer-state-reasons
    QString messaggiostampante;        // printer-state-message
    QString dispositivo;               // device-uri: where the server sends its jobs
    bool finita() const { return fase == Fase::annullata || fase == Fase::interrotta || fase == Fase::completata; }
};

// Job `numero` of printer `stampante`, with the printer's state.
Lavoro lavoro(int numero, const QString& stampante);
// Cancels job `numero`; false when the server did not do it.
bool annulla(int numero, const QString& stampante);
// Whether the device at `dispositivo` (a printer on the network) takes a
// connection now; true for a device that is not on the network.
bool raggiungibile(const QString& dispositivo);

}  // namespace stampa::servizio
