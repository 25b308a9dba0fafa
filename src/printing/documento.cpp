/*
 * Takes a document from its beginning to its outcome on the print surface of the preview window.
 * The outcome is cleared at the start and copied from the surface once the document ends or is
 * printed through the dialog. A report's ready pages take the same path as lines written one by
 * one.
 */
#include "printing/documento.h"

#include <QPointer>

#include "archives/variabili.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "printing/antep.h"

void iniziadocumento(bool anteprima) {
    // Cleared first, so that the result of the document before is not taken for this one's.
    impostaesitodocumento({});
    SuperficieStampa* s = antep()->vsPrinter;
    s->impostaanteprima(anteprima);
    s->iniziadocumento();
    s->impostacarattere(fontstampa);
    s->impostadimensione(dimensionefont);
}

// A size of none is measured at the normal size, as the page is drawn.
int colonnepagina() { return stampa::colonneperriga(fontstampa, dimensionefont); }

void stampariga(const QString& testo) { antep()->vsPrinter->scriviriga(testo); }

void nuovapagina() { antep()->vsPrinter->nuovapagina(); }

void finiscidocumento() {
    SuperficieStampa* s = antep()->vsPrinter;
    s->finedocumento();
    impostaesitodocumento(s->esito());
}

void stampadopodialogo() {
    SuperficieStampa* s = antep()->vsPrinter;
    s->stampaconfinestra();
    impostaesitodocumento(s->esito());
}

void concludianteprima(bool anteprima) {
    if (anteprima)
        mostraanteprima();
    else
        antep()->vsPrinter->impostaanteprima(false);
}

void chiudidocumento(bool anteprima) {
    finiscidocumento();
    concludianteprima(anteprima);
}

void mostraanteprima() {
    // Whatever closed it, the window goes with its document: the next print
    // loads it again. A print from it has told its result already.
    QPointer<ANTEP> a = antep();
    // The window can be destroyed while it is shown; the QPointer is then null and the delete does
    // nothing.
    a->mostra();
    delete a.data();
}

void scrivipagine(const std::vector<QStringList>& pagine) {
    for (size_t i = 0; i < pagine.size(); ++i) {
        if (i > 0) nuovapagina();
        antep()->vsPrinter->scrivirighe(pagine[i]);
    }
}

const stampa::Risultato& stampapagine(const std::vector<QStringList>& pagine, bool anteprima) {
    iniziadocumento(anteprima);
    scrivipagine(pagine);
    ui::impostapuntatore(ui::normale);
    chiudidocumento(anteprima);
    return esitodocumento();
}

// Only a yes, or a reprint that succeeds without going to paper, returns true; a reprint on paper
// goes round the loop and is asked about again.
bool pagineuscite(const std::vector<QStringList>& pagine, const QString& cosa) {
    const QString domanda = QStringLiteral("Sono uscite tutte le pagine da 1 a %1 %2?").arg(pagine.size()).arg(cosa);
    for (;;) {
        if (ui::messaggio(domanda, ui::sino, ui::domanda, ui::titoloapplicazione()) == ui::rsi) return true;
        const int s = ui::scelta(QStringLiteral("Le pagine non contano come stampate.\rStamparle di nuovo o salvarle "
                                                "in un file PDF?"),
                                 {QStringLiteral("Stampa di &nuovo"), QStringLiteral("Salva in &PDF"),
                                  QStringLiteral("&Annulla")},
                                 ui::domanda, ui::titoloapplicazione());
        // A saved PDF does not count as a print: choice 1 goes on to the return of false below, as
        // cancelling does.
        if (s == 1) stampa::salvainpdf({fontstampa, stampa::dimensionestampabile(dimensionefont), pagine});
        if (s != 0) return false;
        const stampa::Risultato& e = stampapagine(pagine, false);
        if (!e.stampata()) return false;
        if (!e.sucarta()) return true;
    }
}
