/*
 * Links a window to its topic in the guide, using the window's objectName as the key. One constant
 * table pairs each name with an anchor, and the lookup walks that table from the top and returns
 * the anchor of the first name equal to the one it is given. The tie to the windows is plain text,
 * so renaming a window without changing its row leaves it with no topic, and nothing reports it.
 * Several names may share an anchor, but a second row for the same name would never be reached.
 */
#include "shell/argomenti.h"

// The table is a function-local static: it is built once, on the first call, and every caller gets
// a reference to that same constant vector, so the order of the rows is kept as written. A row
// holds two pointers to string literals, which live as long as the program, so nothing here is
// owned or freed. Names keep the exact spelling and case the windows set, as "VALL1" and "VALL2"
// from Vall and "VALL3" from Vall3.
const std::vector<std::pair<const char*, const char*>>& argomentiguida() {
    // Windows that another window opens share the topic of the window they
    // serve: the revisions of "Revisione e annullamento", the document
    // viewer, the deletion confirmation of an account, the search pop-ups.
    static const std::vector<std::pair<const char*, const char*>> argomenti = {
        {"SCELTA", "scelte-iniziali"},
        {"APRIAZ", "nuova-azienda"},

        {"mcfv", "fattura-vendita"},
        {"MCFA", "fattura-acquisto"},
        {"mcco", "corrispettivo"},
        {"mccv", "nota-credito-cliente"},
        {"MCCA", "nota-credito-fornitore"},
        {"mcyy", "importi-fuori-iva"},
        {"ANN", "revisione-registrazioni"},
        {"mcfv2", "revisione-registrazioni"},
        {"MCFA2", "revisione-registrazioni"},
        {"mccv2", "revisione-registrazioni"},
        {"MCCA2", "revisione-registrazioni"},
        {"mcco2", "revisione-registrazioni"},

        {"RIEP1", "riepilogo-costi-ricavi"},
        {"riep2", "riepilogo-generale"},
        {"PROGRES", "progressivi-contabili"},
        {"REGDATI", "dati-aziendali"},

        {"RPC", "registrazione-conti"},
        {"VARPC", "variazione-conti"},
        {"anpc", "annullamento-conti"},
        {"anpc1", "annullamento-conti"},
        {"STPC", "stampa-piano-conti"},
        {"LISTAPC", "struttura-piano-conti"},

        {"rtiva", "registrazione-tabella-iva"},
        {"vistiva", "tabella-iva"},
        {"STRIV", "registro-iva-vendite"},
        {"STRIA", "registro-iva-acquisti"},
        {"STRIC", "registro-iva-corrispettivi"},
        {"LIQIVA", "liquidazione-iva"},
        {"LIQIVA1", "liquidazione-iva-annuale"},
        {"VIVA", "situazione-iva"},
        {"RIEPCORR", "riepilogo-corrispettivi"},
        {"REGCRED", "credito-iva-anno-precedente"},
        {"elc", "allegato-clienti"},
        {"ELF", "allegato-fornitori"},
        {"VARPROT", "variazione-protocollo"},

        {"REGSCA", "registrazione-scadenzario"},
        {"VARSCA", "variazione-scadenzario"},
        {"VISSCA", "visualizzazione-scadenzario"},
        {"STSCAD", "stampa-scadenzario"},
        {"REGPF", "registrazione-pagamenti"},

        {"VISCLI", "scheda-cliente"},
        {"RCLIENTE", "registrazione-cliente"},
        {"VARCLI", "variazione-cliente"},
        {"sps", "stampa-parametrica-clienti"},

        {"visforn", "scheda-fornitore"},
        {"regforn", "registrazione-fornitore"},
        {"varforn", "variazione-fornitore"},
        {"spsforn", "stampa-parametrica-fornitori"},

        {"VISMAG", "scheda-articolo"},
        {"REGMAG", "registrazione-articolo"},
        {"VARMAG", "variazione-articolo"},
        {"ANNMAG", "annullamento-articolo"},
        {"REGMOVM", "registrazione-movimenti"},
        {"REGVEL", "registrazione-veloce-scarico"},
        {"VISMOVM", "visualizzazione-movimenti"},
        {"STAMOVM", "stampa-movimenti"},
        {"ANNMOVM", "annullamento-movimenti"},
        {"REGES", "esistenza-iniziale"},
        {"REGSM", "scorta-minima"},
        {"STAPARM", "stampa-parametrica-magazzino"},
        {"STASCOR", "stampa-fuori-scorta"},
        {"STAINV", "stampa-inventario"},
        {"RICMAG", "ricostruzione-magazzino"},
        {"VARLIST", "variazione-prezzo-listino"},
        {"STALIST", "stampa-listino"},
        {"AGGLIST", "aggiorna-listino"},
        {"CALCLIST", "stampa-listino-calcolato"},
        {"COPIALIS", "copia-listino"},
        {"STVXART", "venduto-per-articolo"},
        {"STVXclix", "venduto-per-cliente"},
        {"STAXCLI", "venduto-articoli-per-cliente"},
        {"STAXper", "venduto-per-periodo"},
        {"STAQXART", "acquistato-per-articolo"},
        {"STAQXFOR", "acquistato-per-fornitore"},

        {"EMDOC", "emissione-documenti"},
        {"PREDOC", "emissione-da-documento-precedente"},
        {"VISDOC", "visualizzazione-documento"},
        {"VISDOC1", "visualizzazione-documento"},
        {"REVDOC", "revisione-documenti"},
        {"RISTDOC", "ristampa-documento"},
        {"ANNDOC", "annullamento-documento"},
        {"DOCSOSP", "documenti-sospesi"},
        {"DOCDOC", "scarico-interno-corrispettivo"},

        {"AGENDA", "agenda"},
        {"Parges", "parametri"},
        {"APANNO", "apertura-nuovo-anno"},
        {"TRAPA", "trasferimento-scadenzario"},
        {"TRADOCS", "trasferimento-documenti"},
        {"REGMOD", "registrazione-modulo"},
        {"SCELTAMO", "scelta-moduli"},
        {"TRACMOD", "stampa-tracciato"},
        {"REGPAG", "condizioni-pagamento"},
        {"COPIAPC", "copia-archivi"},
        {"cancella", "cancellazione-archivi"},
        {"BACK1", "backup"},
        {"BACK2", "ripristino"},
        {"VALL1", "verifica-archivi"},
        {"VALL2", "ricostruzione-indici"},
        {"VALL3", "riparazione-archivi"},
        {"CONSERVATI", "riparazione-archivi"},
        {"primo", "informazioni"},

        {"ANTEP", "anteprima"},
        {"ricerca1", "ricerca-facilitata"},
        {"ricerca2", "ricerca-facilitata"},
        {"ricerca3", "ricerca-facilitata"},
        {"ricerca5", "ricerca-facilitata"},
        {"ricerca7", "ricerca-facilitata"},
        {"ricercam", "ricerca-facilitata"},
        {"ricercam2", "ricerca-facilitata"},
    };
    // The reference stays valid after the return because the vector is static; a plain local would
    // leave it dangling.
    return argomenti;
}

// The whole name must match, case included: "mcfv" gives "fattura-vendita" while "mcfv2" gives
// "revisione-registrazioni", and "vall1" matches nothing although "VALL1" does.
QString argomentoguida(const QString& finestra) {
    // A linear scan is enough for a table this short. The pair is bound by reference, and
    // QLatin1String wraps the literal without allocating, so a QString is built only for the
    // anchor returned.
    for (const auto& [nome, ancora] : argomentiguida())
        if (finestra == QLatin1String(nome)) return QString::fromLatin1(ancora);
    // Reached when no row matches, which includes an empty name, since no row has one. The empty
    // string means "no topic", so no row should carry an empty anchor.
    return {};
}
