#pragma once
// The frame the four warehouse prints share: every page begins with a rule of
// macrons, "Data: " with the date of the print (taken once per run), the
// print's blanks and title, the company name, the rule again and the column
// heading; a page that a line takes past `righepagina` ends with the rule and
// the next one begins with the heading again. The pages are built by
// `stampa::Pagine`; the cells of a line by the two helpers below, which cut a
// text to its column and never a number.
#include <QString>
#include <QStringList>
#include <QStringView>

#include "printing/pagine.h"
#include "archives/colonne.h"

struct CorniceMagazzino {
    QString regola;        // the rule: macrons (U+00AF)
    QString intestazione;  // "Data: " + date + blanks + title
    QString azienda;       // the company name as stored
    QString colonne;       // the column heading
    // The text between the title and the page number ("Pag. " and its blank
    // included); empty: the heading carries no page number.
    QString primadelnumero;

    // The five heading lines of page `pagina` (from 1).
    QStringList testata(int pagina) const;
};

// The rule of `lunghezza` macrons.
QString regolamagazzino(int lunghezza);
// The date of the heading, dd/mm/yyyy, from the program's clock (ui::oggi).
QString datatestatamagazzino();

// The frame of one run: the date taken now, the company from bufdatazr.
// `spazi` blanks stand between the date and `titolo`.
CorniceMagazzino cornicemagazzino(int lunghezzaregola, int spazi, const QString& titolo, const QString& colonne,
                                  const QString& primadelnumero = {});

// The page builder of a run: `righepagina` lines a page (the parameter by
// default), the frame's heading on every page, the rule at the foot of a page
// the count breaks. Check after each line (`Pagine::riga`) so that a page
// holds the heading and righepagina - 4 lines.
stampa::Pagine paginemagazzino(const CorniceMagazzino& cornice);
stampa::Pagine paginemagazzino(const CorniceMagazzino& cornice, int righeperpagina);

// A line's quantity and value added to the totals as the line prints
// them, the quantity to its two decimals and the value to the cent (to the
// lira), so that each total is the sum of its lines.
void sommacomestampate(double& totalequantita, double& totalevalore, double quantita, double valore);

// Articles of this category stay out of the inventory, the movement print and
// the parametric print, and out of their totals.
bool categoriafuoristampa(const QString& categoria);
