/*
 * Posts warehouse movements to their articles and writes both inside one transaction. The first
 * three functions hand a single article record to the articles' own rule, which posts a movement,
 * takes it off or replays it. transazionemagazzino opens the archives, takes the locks and runs
 * the caller's writer; registramovimenti supplies such a writer and passes each movement to
 * posta::postariga. The locks must all be held before the writer starts, since it reads the
 * articles it is about to change.
 */
#include "warehouse/progressivi.h"

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"

bool aggiornaprogressivi(recarticolo& articolo, const QString& tipo, double quantita, double valore,
                         const QString& data) {
    return postamovimento(articolo, tipo, quantita, valore, data);
}

bool stornaprogressivi(recarticolo& articolo, const QString& tipo, double quantita, double valore) {
    return annullamovimento(articolo, tipo, quantita, valore);
}

bool riportaprogressivi(recarticolo& articolo, const QString& tipo, double quantita, double valore) {
    return ripostamovimento(articolo, tipo, quantita, valore);
}

bool transazionemagazzino(const std::vector<QString>& codici, bool numera,
                          const std::function<bool(const posta::Archivi&)>& scrivi) {
    posta::Archivi a;
    posta::Blocchi blocchi;
    // Each early exit goes through here, so locks already taken and archives already opened are
    // given up before false is returned.
    const auto abbandona = [&]() {
        blocchi.rilascia();
        a.chiudi();
        return false;
    };
    if (!a.apri({"ma", "mm"})) return abbandona();
    // Articles in key order, then the counter: the order of every posting.
    for (const QString& codice : posta::codiciordinati(codici))
        if (!blocchi.prendi(a.ma, codice, 14, posizioneletturamagazzino)) return abbandona();
    // With one fixed order, two postings that want the same articles cannot each hold what the
    // other waits for.
    if (numera && !blocchi.prendi(hpr, QStringLiteral("mm"), 4, 58)) return abbandona();
    // A commit that fails is the movements' write that failed.
    const bool fatto = posta::transazione(a, blocchi, [&] { return scrivi(a); }, 15, 60);
    a.chiudi();
    return fatto;
}

qint16 cambiaprogressivi(const posta::Archivi& a, const QString& codice,
                         const std::function<void(recarticolo&)>& cambia, qint16 lettura, qint16 scrittura) {
    return cambiaarticolo(a.ma, codice, cambia, lettura, scrittura);
}

bool registramovimenti(const std::vector<MovimentoMagazzino>& movimenti, bool saltamancanti, int* scritti) {
    // Zeroed before the value check, so a caller that reads it after a refusal finds 0 and not an
    // old count.
    if (scritti) *scritti = 0;
    // A value money cannot hold is never stored, whoever calls.
    for (const MovimentoMagazzino& m : movimenti)
        if (!importovalido(m.valore)) {
            controlli::rifiuto(QString::fromLatin1(importotroppogrande));
            return false;
        }
    int n = 0;
    std::vector<QString> codici;
    for (const MovimentoMagazzino& m : movimenti) codici.push_back(m.codicearticolo);
    const bool fatto = transazionemagazzino(codici, true, [&](const posta::Archivi& a) {
        n = 0;
        for (const MovimentoMagazzino& m : movimenti) {
            // The article first, read under its lock (the check that
            // counts), then the movement with the category of that read.
            RigaDocumento riga;
            riga.codice = m.codicearticolo;
            riga.quantita = m.quantita;
            posta::EffettoRiga f;
            f.tipomovimento = m.tipo;
            f.valore = m.valore;
            f.data = m.data;
            f.numerodocumento = m.numerodocumento;
            f.intestatario = m.intestatario;
            f.provincia = m.provincia;
            f.lettura = f.mancante = posizioneletturamagazzino;
            f.scrittura = posizionescritturamagazzino;
            if (saltamancanti) f.mancante = 0;
            const qint16 stato = posta::postariga(a, riga, f);
            // Status 1 is an article no longer there. With three movements and the second article
            // gone, the first and third are written and n ends at 2; without saltamancanti the
            // same status reaches the next test and rolls back all three.
            if (stato == 1 && saltamancanti) continue;
            if (stato != 0) return false;
            ++n;
        }
        return true;
    });
    // Movements written before a rollback are gone, so a failed transaction gives 0 whatever n had
    // reached.
    if (scritti) *scritti = fatto ? n : 0;
    return fatto;
}
