#pragma once
// A print server of the test's own: a cupsd on a private configuration,
// spool and socket in a temporary folder, named to the program (and to the
// print commands) through CUPS_SERVER while it lives, and stopped by its pid
// at the end. No system service is touched. Its queues write every job as
// a file of its own in the queue's folder, named by the job's number and
// copies, so a test reads what each job printed.
//
// Without it, every test executable names a socket where no server answers
// (see main.cpp): a print server on the machine never changes a result.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

class ServizioStampa {
public:
    // Starts the server with no queue; avviato() tells whether it answers.
    ServizioStampa();
    ~ServizioStampa();
    ServizioStampa(const ServizioStampa&) = delete;
    ServizioStampa& operator=(const ServizioStampa&) = delete;

    bool avviato() const { return avviato_; }
    // What went wrong, for the test's failure message.
    const QString& errore() const { return errore_; }

    // A queue that takes jobs and writes each one as a file.
    bool coda(const QString& nome);
    bool predefinita(const QString& nome);
    bool rifiuta(const QString& nome);   // cupsreject
    bool accetta(const QString& nome);   // cupsaccept
    bool ferma(const QString& nome);     // cupsdisable
    bool avvia(const QString& nome);     // cupsenable
    bool elimina(const QString& nome);   // lpadmin -x
    // A queue of the network printer at `uri`, made from what the printer
    // says of itself (lpadmin -m everywhere): the printer must be on.
    bool codarete(const QString& nome, const QString& uri);
    // Every job of the queue cancelled (cancel -a).
    bool annullatutti(const QString& nome);
    // The server held still (SIGSTOP) and let go again (SIGCONT), by its pid.
    void sospendi();
    void riprendi();
    // Stops the server while the socket stays named: no server answers.
    void arresta();

    // The jobs the server holds for the queue, done or waiting.
    int lavori(const QString& coda);
    struct Lavoro {
        int numero = 0;
        int copie = 0;
        QString file;  // the PDF the job wrote
    };
    // The jobs the queue wrote, in order, once `attesi` are there (waited
    // for a while) or at once when `attesi` is 0.
    std::vector<Lavoro> scritti(const QString& coda, int attesi = 0);

    // A PDF file's pages and text (pdfinfo, pdftotext -layout).
    static int pagine(const QString& pdf);
    static QString testo(const QString& pdf);

private:
    bool comando(const QString& programma, const QStringList& argomenti);
    QString cartellacoda(const QString& nome) const;

    QTemporaryDir cartella_;
    QProcess cupsd_;
    QByteArray primaserver_;
    bool avviato_ = false;
    QString errore_;
};
