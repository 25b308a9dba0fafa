#pragma once
// The warehouse movements and the article progressives they post to: the
// posting rule and its reverse and replay (all through the articles' one
// rule), and the writing of movements with their articles all or nothing.
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

#include "archives/tracciati.h"
#include "documents/posta.h"

// ---- the rule on one article ------------------------------------------------

// A movement of kind "ca", "sc", "rc", "rf" or "sg" posted to its article:
// the pair of its kind raised by quantity and value (signed), the last
// purchase price set by a load of quantity > 0, the last purchase and sale
// dates only raised ("" is earlier than any date; "sg" sets none), then
// esistenza and disponibilita computed again. False for any other kind,
// nothing changed.
bool aggiornaprogressivi(recarticolo& articolo, const QString& tipo, double quantita, double valore,
                         const QString& data);
// A posted movement taken off (its cancellation): the same pair less
// quantity and value, the two quantities again; last price and dates stay.
bool stornaprogressivi(recarticolo& articolo, const QString& tipo, double quantita, double valore);
// A movement posted again by the rebuild: quantity and value only, "cp" and
// "tc" as loads, "ts" off the loads; last price and dates untouched.
bool riportaprogressivi(recarticolo& articolo, const QString& tipo, double quantita, double valore);

// ---- the posting ------------------------------------------------------------

// Where an article's read under its lock and its rewrite are reported
// (archive 14, operations 5 and 4).
constexpr qint16 posizioneletturamagazzino = 1170;
constexpr qint16 posizionescritturamagazzino = 1171;

// The frame of every warehouse posting: "ma" and "mm" opened on handles of
// their own, the articles `codici` locked in key order, then counter "mm"
// when `numera`, and `scrivi` run inside one transaction over "pr", "ma" and
// "mm". A false from `scrivi` rolls everything back. The locks end with the
// transaction and the reports raised inside it are shown after it. True
// when committed.
bool transazionemagazzino(const std::vector<QString>& codici, bool numera,
                          const std::function<bool(const posta::Archivi&)>& scrivi);

// Inside that transaction: the article `codice` read under its lock into
// `bufmar`, changed by `cambia`, rewritten; a failed read or lock reported
// at `lettura`, a failed rewrite at `scrittura`. 0 done, 1 no such article
// (not reported), any other status a reported failure.
qint16 cambiaprogressivi(const posta::Archivi& a, const QString& codice,
                         const std::function<void(recarticolo&)>& cambia,
                         qint16 lettura = posizioneletturamagazzino, qint16 scrittura = posizionescritturamagazzino);

// One movement of the warehouse windows, as it goes into "mm".
struct MovimentoMagazzino {
    QString tipo;              // "ca", "sc", "rc", "rf", "sg"
    QString data;              // yyyymmdd
    QString numerodocumento;
    QString codicearticolo;
    double quantita = 0;
    double valore = 0;
    QString intestatario;      // five-digit account code; "" for none
    QString provincia;
};

// Registers the movements all or nothing: for each, its article posted by
// aggiornaprogressivi under its lock, then the movement appended to "mm"
// under the next value of counter "mm", with the category of that read.
// An article no longer there fails the whole registration (reported at
// 1170), or with `saltamancanti` leaves its movement out without a word. A
// value money cannot hold refuses them all, with its box, before any lock.
// `scritti` gets the number of movements written. True when committed.
bool registramovimenti(const std::vector<MovimentoMagazzino>& movimenti, bool saltamancanti = false,
                       int* scritti = nullptr);
