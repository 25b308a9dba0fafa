#pragma once
// A driverless network printer of the test's own: an ippeveprinter on a free
// port of the loopback, which will not start without DNS-SD, so beside it an
// avahi-daemon limited to the loopback on a D-Bus bus of its own (the
// daemon in a mount namespace of its own where the system allows, so that
// its fixed run folder is its own too). Everything is stopped by its pid.
//
// Its print command keeps each job it prints as a PDF file in the output
// folder, in the order printed, and does what the test asks of the next
// jobs: print at once, take its time, wait for paper, or fail for want of
// it. Turned off, the printer takes nothing and the job in hand never
// comes out.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class StampanteDiRete {
public:
    // `formati`: the document formats the printer takes.
    explicit StampanteDiRete(const QString& nome = QStringLiteral("UFFICIO"),
                             const QStringList& formati = {QStringLiteral("application/pdf"),
                                                           QStringLiteral("image/pwg-raster")});
    ~StampanteDiRete();
    StampanteDiRete(const StampanteDiRete&) = delete;
    StampanteDiRete& operator=(const StampanteDiRete&) = delete;

    bool accesa() const { return accesa_; }
    const QString& errore() const { return errore_; }
    // The printer's address, for the print server's queue.
    QString uri() const;

    // Turned on again (the same address); false when it does not answer.
    bool accendi();
    // Turned off at once: the job in hand is lost.
    void spegni();
    // Another printer at the same address: it takes only `formati`.
    bool riaccendicon(const QStringList& formati);

    enum class Modo { normale, lenta, senzacarta, guasta };
    // What the next jobs meet: `lenta` takes `millisecondi` a job;
    // `senzacarta` waits for paper (mettecarta); `guasta` runs out of paper
    // and fails the job.
    void imposta(Modo m, int millisecondi = 0);
    void mettecarta();

    // The PDF files of the jobs printed, in the order printed.
    QStringList stampati() const;
    // Waits (up to `ms`) until `n` jobs are printed; the files.
    QStringList stampati(int n, int ms);

private:
    bool avviaprinter();

    QTemporaryDir cartella_;
    QString nome_;
    QStringList formati_;
    int porta_ = 0;
    QProcess bus_, avahi_, printer_;
    bool accesa_ = false;
    QString errore_;
};
