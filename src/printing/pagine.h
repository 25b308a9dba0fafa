#pragma once
// The page builder every report fills: pages of text lines, each beginning
// with the report's heading (made per page, so it can carry the page
// number), a count of the lines of the page against the lines a page holds,
// the lines that end a page the report breaks, and the closing lines of the
// report. No widget here: the pages go to the print surface through
// `stampapagine` (printing/documento.h) and tests compare them as text.
//
// A page breaks only at a check (`controlla`), once its counted lines pass
// the lines a page holds: the lines added between two checks are never split
// (the reports check after each line or record, and a few lines that belong
// together are added before one check). Lines that must also stay within the
// page's lines (a long line parted by `acapo`) go in with `insieme`.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace stampa {

class Pagine {
public:
    using Testata = std::function<QStringList(int pagina)>;

    // `righepagina` is the parameters' lines a page; `testata` the heading
    // of page `pagina` (from 1), whose lines count; `fondo` the lines that
    // end a page when the next one begins, outside the count.
    Pagine(int righepagina, Testata testata, QStringList fondo = {});

    // Lines of the body, counted, with no check.
    void aggiungi(const QString& riga);
    void aggiungi(QString&& riga);
    void aggiungi(const QStringList& righe);
    // A line the count leaves out (a spacer the layout does not reckon with).
    void aggiungifuoriconto(const QString& riga);

    // The check: when the counted lines of the page pass `righepagina`, the
    // page takes its `fondo` and the next begins with its heading. One page
    // at most per check, so a heading as tall as the page gives a page per
    // check and never an endless run of pages. True when the page broke.
    bool controlla();

    // One line, then the check.
    void riga(const QString& riga);
    void riga(QString&& riga);
    // Lines that stay together on one page, then the check.
    void gruppo(const QStringList& righe);
    // Lines that stay together within the lines a page holds: on a new page
    // when this one, holding lines of the body, cannot take them all; then
    // the check. Only lines more than a page holds pass its count.
    void insieme(const QStringList& righe);

    enum class Chiusura {
        sullapagina,  // on the page in course, whatever its count
        intera,       // whole: on a new page when this one would pass `righepagina`
    };
    // Ends the report with its closing lines and hands over the pages; the
    // builder is spent afterwards.
    std::vector<QStringList> chiudi(const QStringList& chiusura = {}, Chiusura modo = Chiusura::sullapagina);

    // The number of the page in course, from 1, and its counted lines.
    int pagina() const { return pagina_; }
    int righe() const { return righe_; }
    const std::vector<QStringList>& pagine() const { return pagine_; }

private:
    void nuova();
    // The page in course ends with its `fondo`; the next begins.
    void salta();

    int righepagina_;
    Testata testata_;
    QStringList fondo_;
    std::vector<QStringList> pagine_;
    int pagina_ = 0;
    int righe_ = 0;
    int testa_ = 0;  // heading lines of the page in course
};

// `riga` parted into lines of at most `colonne` characters, so that a page
// shows it at its font instead of narrowing it: each part ends before a blank
// (the blank where it is parted goes), a word longer than a line is cut; the
// parts after the first begin with `rientro` blanks, so that the line they
// continue stands out. A line that fits comes back as it is.
QStringList acapo(const QString& riga, int colonne, int rientro = 0);

}  // namespace stampa
