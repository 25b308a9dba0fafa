#pragma once
// The movement list of the view and of the cancellation window: the line of
// a movement, the fill from a date and the next block through the scan of
// "mm" in date order (key 2), and the cancellation of one movement.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "archives/tracciati.h"

// Where the failures of the list and of the cancellation are reported.
inline constexpr qint16 posizionescansionemovimenti = 1961;  // a read of the scan (operation 5, archive 15)
inline constexpr qint16 posizioneletturamovimento = 1962;    // the movement read by its key (operation 5, archive 15)
inline constexpr qint16 posizionearticolomovimento = 1963;   // the article's read (operation 5, archive 14)
inline constexpr qint16 posizioneriscritturaarticolo = 1964; // the article's rewrite (operation 4, archive 14)
inline constexpr qint16 posizionecancellazionemovimento = 1965; // the movement's delete (operation 6, archive 15)
// A lock not granted, and a begin or commit that fails, are reported by the
// warehouse postings' frame (transazionemagazzino).

// The column titles over the list.
QString intestazionemovimenti();

// The line of a movement: kind, date, document number right in 6, a blank,
// the account's name in 31, the article code in 14, two blanks, quantity and
// value right in 14 each (value in lire "##,###,###,###", in euro
// "###,###,##0.00"), six blanks and the movement's key: 109 columns. A
// number wider than its columns is written whole and moves the columns after
// it, a blank apart from the cell before it; a name or a code is cut to
// leave one blank after it.
QString rigamovimento(const recmovimento& m, const QString& chiave, const QString& nome);
// The view's line: the same up to the value, without the blanks and the key.
// (The key of a line is its last eight characters: chiaveriga.)
QString rigavista(const QString& riga);

// A document number through "######", right in 6 columns, appended to
// `riga`: leading zeros dropped, zero or empty gives blanks; a wider number
// whole (a blank apart from the date before it), a text that is not a number
// cut to 6.
void aggiunginumerodocumento(QString& riga, const QString& numero);

// Whether the movement is of kind `tipo` ("ca", "sc", "rc", "rf", "sg");
// "" lets every kind through.
bool tipoammesso(const recmovimento& m, const QString& tipo);

// The scan of "mm" between one fill or block and the next.
struct ScansioneMovimenti {
    enum class Ripresa {
        dalprimo,    // nothing read yet: the next block starts at the first movement
        corrente,    // the next block goes on from where the cursor stands
        dopoultimo,  // the cursor was moved (a cancellation): after the last movement listed
    };
    Ripresa ripresa = Ripresa::dalprimo;
    QString ultimadata;    // yyyymmdd and key of the last movement listed
    QString ultimachiave;
};

// The fill from a date (yyyymmdd) through "mm" open in `mm`: the movement of
// exactly that date first when it passes the filter, then the movements
// after it in date order that pass, until the list holds `limite` rows (the
// first not counted when `contaprimo` is false) or "mm" ends. A read failing
// otherwise than "not found" ends the fill with its report.
QStringList elencodalladata(qint32 mm, ScansioneMovimenti& s, const QString& chiavedata, const QString& tipo,
                            int limite, bool contaprimo);
// The next block of at most `limite` rows, from where the scan stands.
QStringList bloccoseguente(qint32 mm, ScansioneMovimenti& s, const QString& tipo, int limite);

enum class EsitoStornoMovimento {
    stornato,  // taken off its article and deleted
    mancante,  // no longer in "mm": nothing done
    fallito,   // reported; nothing changed
};

// Cancels the movement `chiave`: read again by its key through "mm" open in
// `mm`, its article locked, then in one transaction (the warehouse postings'
// frame, on handles of its own) the article's progressives less the
// movement (last price and dates as they are; an article that is gone is
// left alone) and the movement deleted. Any failure rolls both back and is
// reported once the lock is released. Moves the cursor of `mm`.
EsitoStornoMovimento stornamovimento(qint32 mm, const QString& chiave);
