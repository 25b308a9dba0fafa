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

class QPainter;

namespace stampa {

struct Documento {
    QString carattere;
    double dimensione = 10;
    std::vector<QStringList> pagine;
};

enum class Modo {
    predefinita,  // the default printer, straight away
    dialogo,      // after the printer dialog
};

// Where finished documents go. The program sends them to a QPrinter (a PDF
// file when the machine has no printer); a test installs a collector. An
// empty function restores the printer.
using Destinazione = std::function<void(const Documento&, Modo)>;
void installadestinazione(Destinazione d);
void invia(const Documento& d, Modo m);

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

signals:
    void zoomcambiato();

private:
    void aggiornafoglio();
    // The lines a page physically holds at the document's font, measured
    // once per font: a report writes a hundred thousand lines.
    int righeperpagina();

    stampa::Documento documento_;
    int righeperpagina_ = 0;  // 0: not measured yet for this font
    bool anteprima_ = false;
    bool aperto_ = false;
    int paginamostrata_ = 1;
    int zoom_ = 100;
    FoglioAnteprima* foglio_;
};
