#pragma once
// The rules of the manual movement registration: the five kinds with their
// party label and pop-up, the party types each kind accepts, the value of a
// movement with its discounts, and the registration of one movement after
// checking again what the field exits checked.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

#include "archives/tracciati.h"

struct TipoMovimento {
    const char* didascalia;  // the option's caption
    const char* codice;      // the movement kind
    const char* etichetta;   // the party field's label
    const char* ricerca;     // the party pop-up of F5
};
// " Carico", " Scarico", " Reso cliente", " Reso fornitore", " Scarico
// generico", in the order of their options.
const std::array<TipoMovimento, 5>& tipimovimento();

// A party of type `tipoconto` for a movement of kind `tipo`. Leaving the
// party field, loads and supplier returns take a supplier or an agent, the
// other kinds a customer; at registration (`registrazione`) loads and
// supplier returns take a supplier only.
bool intestatarioammesso(const QString& tipo, const QString& tipoconto, bool registrazione);

// A percentage as the discount fields show it: "-10", "0", "+5".
QString testoscontoautomatico(qint16 percentuale);

// Price times quantity, then for each discount in order value * s / 100 +
// value, s the signed number at the start of its text (none: 0): exact, at
// the precision of quantity x price (decimalivalori), not cut to the cent.
double valoremovimento(double prezzo, double quantita, const QStringList& sconti);

// The account named `nome` (key 1 of "pc", exact name) into `bufpcr`,
// `codice` its account code. False when no account has that name.
bool leggiintestatario(const QString& nome, QString& codice);

// What the window holds when "&Registra" is pressed.
struct SchedaMovimento {
    QString tipo;            // "ca", "sc", "rc", "rf", "sg"
    QString intestatario;    // the party's name
    QString data;            // as the date field shows it
    QString numero;          // the document number, as text
    QString codice;          // article code, barcode or supplier code
    qint16 chiavecodice = 0; // what `codice` is: 0 article code, 3 barcode, 2 supplier code
    QString quantita;        // the quantity field's text
    double valorequantita = 0;
    double valore = 0;
};

enum class CampoMovimento { nessuno, intestatario, data, numero, codice, quantita, valore };

struct EsitoMovimento {
    bool registrato = false;
    // The field that gets the focus after a refusal.
    CampoMovimento fuoco = CampoMovimento::nessuno;
    // The code of the article found by the look-up, "" when none was.
    QString codice;
};

// First, whoever calls, a kind of none of the five options (a beep) and a
// number that is not a whole one of up to six digits ("Il numero inserito
// non è valido") are refused. Then the checks of "&Registra" in order
// (party, date, article and quantity given; the value within what money
// holds, else "Importo troppo grande" with the focus to the value; the party
// found with the registration's type rule; the article found by the chosen
// code kind; the date valid in the working year), each with its beep and
// message, then the movement and its article registered together. The
// party's code and province and the article's category come from these
// reads, never from what another window left behind.
EsitoMovimento registramovimentomanuale(const SchedaMovimento& s);
