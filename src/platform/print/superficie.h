#pragma once
// The print surface: a document of pages of fixed-pitch text lines, shown as a
// preview or sent to a printer. Every page is kept as its text lines, so what
// was printed can be read back line by line.
//
// Pages are A4 portrait with 10 mm margins. A line written on a page that is
// physically full goes to a new page by itself; callers that count their own
// lines per page never meet this.
#include <QPageLayout>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/print/dimensione.h"

class QPainter;

namespace stampa {

struct Documento {
    QString carattere;
    double dimensione = dimensionenormale;
    std::vector<QStringList> pagine;
};

enum class Modo {
    predefinita,  // the default printer, straight away
    dialogo,      // after the printer dialog
};

// What became of a document sent to print.
enum class Esito {
    nessuno,    // not sent: a preview closed without printing
    presa,      // a printer printed it: its job was followed to its end and completed
    pdf,        // no printer installed, or the file asked for: the pages went to a PDF file
    nonpresa,   // no printer took it (refused, gone, no server answering), told in a box
    nonuscita,  // taken, and never out: cancelled, aborted, failed at the printer, given up, or
                // its end unknown (the server stopped answering), told in a box
    annullata,  // the printer dialog was cancelled
};

struct Risultato {
    Esito esito = Esito::nessuno;
    QString stampante;  // the printer asked, when one was
    QString causa;      // not printed: why, as the box tells it
    QString file;       // the PDF file the pages were saved to, when they were
    int lavoro = 0;     // the job's number on the print server, when it went there
    // The pages are out: printed, the job followed to its completion at the
    // printer, or saved where no printer exists. What a print marks as done
    // (a register's final mark, a document's print offer) waits for this.
    bool stampata() const { return esito == Esito::presa || esito == Esito::pdf; }
    // A print asked that did not happen, told to the user.
    bool mancata() const {
        return esito == Esito::nonpresa || esito == Esito::nonuscita || esito == Esito::annullata;
    }
    // Printed on paper by a printer of the print server: a print that takes
    // legal page numbers asks whether every page came out.
    bool sucarta() const { return esito == Esito::presa && lavoro > 0; }
};

// Where finished documents go. The program sends them to the print server
// (the printer chosen in the dialog, else the default one; a PDF file when
// no printer exists); a test installs a collector, which takes every
// document. An empty function restores the print server.
using Destinazione = std::function<void(const Documento&, Modo)>;
void installadestinazione(Destinazione d);
// Prints, follows the job to its end at the printer, and tells the user
// what went wrong: a job not taken (the printer and the cause, with the
// offer of a PDF file instead); a job that does not move because the
// printer is stopped, off, out of paper or in error (a box that says so,
// kept up to date, offering to wait, to keep a PDF file instead, or to give
// up, the job cancelled for the last two); a job cancelled, aborted or
// failed at the printer (its cause, with the offer of a PDF file); the PDF
// file of a machine without printers or without a server answering.
Risultato invia(const Documento& d, Modo m);
// A print the caller draws itself (the article chart) as a PDF file: `scrivi`
// writes it, false when it cannot. It goes as invia sends a document, with
// the same words; a collector never takes it.
using ScrittorePdf = std::function<bool(const QString& file)>;
Risultato inviapdf(const ScrittorePdf& scrivi, Modo m);

// The least margin of every side, and the one asked for: the smallest whole
// number of points that is at least that (29).
inline constexpr double marginemm = 10;
int marginepunti();
QPageLayout impaginazione();
// Distance between two lines, in points, and how many lines fill a page.
double passoriga(const QString& carattere, double dimensione);
int righeperpagina(const QString& carattere, double dimensione);
// How many characters of a fixed-pitch font fit across the page.
int colonneperriga(const QString& carattere, double dimensione);

// Draws page `pagina` (0-based) with the painter's origin at the top left of
// the printable area, in the device's own units; a page whose widest line
// would pass the printable width is narrowed to fit it.
void disegnapagina(QPainter& p, const Documento& d, int pagina);
// Keeps the document as a PDF file of a new name in the prints folder and
// says so; the file, empty when it could not be written (told too).
QString salvainpdf(const Documento& d);
// Writes the whole document as a PDF file; false when the file cannot be written.
bool scrivipdf(const Documento& d, const QString& file);
// The folder where prints go as PDF files when no printer exists: the
// documents folder when the user has one, else the home folder. A test may
// point it elsewhere (an empty text restores the default).
QString cartellapdf();
void impostacartellapdf(const QString& cartella);

}  // namespace stampa

class FoglioAnteprima;

// The print control: builds the document and previews it.
class SuperficieStampa : public QScrollArea {
    Q_OBJECT
public:
    explicit SuperficieStampa(QWidget* parent = nullptr);

    // On: the document is held for the preview; off: it goes to the printer
    // when it ends.
    bool anteprima() const { return anteprima_; }
    void impostaanteprima(bool si) { anteprima_ = si; }

    void iniziadocumento();
    void impostacarattere(const QString& nome);
    void impostadimensione(double punti);
    void scriviriga(const QString& testo);
    // Lines in a row, as scriviriga one by one; a page that takes them whole
    // shares them instead of copying them line by line.
    void scrivirighe(const QStringList& righe);
    void nuovapagina();
    void finedocumento();

    int numeropagine() const { return int(documento_.pagine.size()); }
    const stampa::Documento& documento() const { return documento_; }

    // 1-based; kept within 1 and the page count.
    int paginamostrata() const { return paginamostrata_; }
    void impostapaginamostrata(int pagina);
    // Percent, kept within 0 and 500.
    int zoom() const { return zoom_; }
    void impostazoom(int percento);

    // Prints the document held for preview, straight or after the printer dialog.
    void stampa();
    void stampaconfinestra();
    // What became of the document's last print: nessuno while it was not sent.
    const stampa::Risultato& esito() const { return esito_; }

signals:
    void zoomcambiato();

private:
    void aggiornafoglio();
    // The lines a page physically holds at the document's font, measured
    // once per font: a report writes a hundred thousand lines.
    int righeperpagina();

    stampa::Documento documento_;
    stampa::Risultato esito_;
    int righeperpagina_ = 0;  // 0: not measured yet for this font
    bool anteprima_ = false;
    bool aperto_ = false;
    int paginamostrata_ = 1;
    int zoom_ = 100;
    FoglioAnteprima* foglio_;
};
