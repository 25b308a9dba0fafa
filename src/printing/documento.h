#pragma once
// The operations a document is written through: iniziadocumento, stampariga
// (any number, with nuovapagina between pages), then finiscidocumento and
// mostraanteprima, or chiudidocumento for both. A report builds its pages
// with `stampa::Pagine` (printing/pagine.h) and hands them over with
// `stampapagine`. The document lives on the preview window's print surface.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/print/superficie.h"

void iniziadocumento(bool anteprima);
void stampariga(const QString& testo);
void nuovapagina();
// Ends the document: begun without preview, it goes to the printer now;
// begun with preview, it is held (its pages on `antep()->vsPrinter`) until
// `mostraanteprima`, so that a report can first keep what it computed.
void finiscidocumento();
// Shows the finished document modally; the window unloads when it closes.
void mostraanteprima();
// After `finiscidocumento`: the preview shown when `anteprima`, else the
// preview flag put off for the next document.
void concludianteprima(bool anteprima);
// After `finiscidocumento` of a document begun for preview: printed after
// the printer dialog instead of shown.
void stampadopodialogo();
// Both at once: the preview shows when `anteprima`.
void chiudidocumento(bool anteprima);
// What became of the document begun last (esitodocumento) is kept by the
// preview window, which prints it too (printing/antep.h).

// The characters a line of a document begun now holds across its page at
// the print font (`fontstampa`, `dimensionefont`): what a report whose lines
// may be longer parts them to (stampa::acapo).
int colonnepagina();

// Pages a report built (a `stampa::Pagine`) onto the document begun, each
// after the first on a new page.
void scrivipagine(const std::vector<QStringList>& pagine);
// A whole report: begun, written, the pointer back to normal before the
// preview shows, and ended; what became of it.
const stampa::Risultato& stampapagine(const std::vector<QStringList>& pagine, bool anteprima);

// After pages that take legal numbers (a final register, named by `cosa`:
// "del registro") came out of a printer, whose job the print server calls
// completed even when the printer lost it or jammed: whether every page came
// out, asked naming them. No leaves the pages not counted and offers them
// again, to print or as a PDF file; true once the user says every page of a
// print came out.
bool pagineuscite(const std::vector<QStringList>& pagine, const QString& cosa);
