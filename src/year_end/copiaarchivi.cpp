/*
 * Copies the chart of accounts, the articles or both from the current company year into the
 * archives of another company and year. copiaarchivi first reads the target's "conto" counter,
 * which decides whether the chart may be copied, then runs copiapiano, brings the counter into
 * line and lastly runs copiamagazzino. Accounts and articles pass through shared buffers, one for
 * reading and one for writing, and the write buffer is emptied before each record is prepared in
 * it.
 */
#include "year_end/finanno.h"

#include "archives/archivi.h"
#include "archives/variabili.h"

// The chart and the articles of the working year copied into another
// company's year.

namespace {

void copiapiano(const QString& nome, const SceltaCopia& scelta) {
    qint32 h = 0;
    statoisam = VmxOpen(nome, 0, 3, h, VmxPassword);
    erroriarchivi(2, 1, 962);
    QString t, k;
    VmxBOF(hpc, 1);
    VmxGet(hpc, 1, 1, QString(), t, k, bufpcr);
    while ((statoisam = VmxGet(hpc, 1, 2, QString(), t, k, bufpcr)) == 0) {
        const QString& tipo = bufpcr.tipo;
        // Types m and cc always go, while c and f depend on the user's choice: with clienti off
        // and fornitori on, a c account is skipped and an f account copied.
        const bool copia = tipo == QLatin1String("m") || tipo == QLatin1String("cc") ||
                           (tipo == QLatin1String("c") && scelta.clienti) ||
                           (tipo == QLatin1String("f") && scelta.fornitori);
        if (!copia) continue;
        bufpcw = recconto{};
        copiaconto();
        // An account already in the target keeps the target's record.
        VmxPut(h, k, bufpcw, 1);
        VmxFlush(h);
    }
    statoisam = VmxClose(h);
    erroriarchivi(3, 1, 963);
}

void copiamagazzino(const QString& anno, const QString& codice) {
    qint32 h = 0, hcorrente = 0;
    statoisam = VmxOpen(nomearchivio(QStringLiteral("ma"), anno, codice), 0, 3, h, VmxPassword);
    erroriarchivi(2, 14, 2200);
    // The current articles under a handle of their own: windows may be
    // working on the shared one meanwhile.
    apriarchivio(nomearchivio(QStringLiteral("ma")), hcorrente, 14, 26);
    QString t, k;
    VmxBOF(hcorrente, 0);
    while ((statoisam = VmxGet(hcorrente, 0, 2, QString(), t, k, bufmar)) == 0) {
        bufmaw = recarticolo{};
        copiaarticolo();
        // Stock belongs to the source company: an article with 12 on hand there arrives with 0.
        // The clearing must follow copiaarticolo, which fills this same buffer.
        bufmaw.esistenzainiziale = bufmaw.carico = bufmaw.valorecarico = bufmaw.scarico = bufmaw.valorescarico = 0;
        bufmaw.esistenza = bufmaw.impegnato = bufmaw.ordinato = bufmaw.disponibilita = 0;
        bufmaw.resoclienti = bufmaw.valoreresoclienti = bufmaw.resofornitori = bufmaw.valoreresofornitori = 0;
        bufmaw.scortaminima = bufmaw.ultimoprezzoacquisto = 0;
        bufmaw.ultimadataacquisto = bufmaw.ultimadatavendita = QStringLiteral("0");
        // Mode 1 as for the accounts: an article the target already has keeps its record.
        VmxPut(h, k, bufmaw, 1);
        VmxFlush(h);
    }
    statoisam = VmxClose(h);
    erroriarchivi(3, 14, 2201);
    chiudiarchivio(hcorrente, 14, 45);
}

}  // namespace

EsitoCopia copiaarchivi(const QString& anno, const QString& codice, const SceltaCopia& scelta) {
    qint32 hpr2 = 0;
    statoisam = VmxOpen(nomearchivio(QStringLiteral("pr"), anno, codice), 0, 3, hpr2, VmxPassword);
    erroriarchivi(2, 4, 959);
    QString t, k;
    statoisam = VmxGet(hpr2, 0, 1, QStringLiteral("conto"), t, k, bufprr);
    erroriarchivi(5, 4, 960);
    const bool contoletto = statoisam == 0;
    // Kept aside because later reads reuse bufprr; meaningful only when contoletto is true.
    const qint32 contodestinazione = bufprr.valore;

    if (scelta.piano) {
        // Both counters must be known before anything is copied.
        recprogressivo corrente;
        const bool correnteletto = VmxGet(hpr, 0, 1, QStringLiteral("conto"), t, k, corrente) == 0;
        // A target counter of 50 still passes, 51 is refused. The refusal ends the whole call, so
        // the articles are not copied either.
        if (!contoletto || !correnteletto || contodestinazione > 50) {
            statoisam = VmxClose(hpr2);
            erroriarchivi(3, 4, 961);
            return EsitoCopia::noneffettuabile;
        }
        {
            ui::Clessidra p;
            copiapiano(nomearchivio(QStringLiteral("pc"), anno, codice), scelta);
        }
        statoisam = VmxGet(hpr, 0, 1, QStringLiteral("conto"), t, k, bufprr);
        erroriarchivi(5, 4, 964);
        const qint32 valore = bufprr.valore;
        statoisam = VmxGet(hpr2, 0, 1, QStringLiteral("conto"), t, k, bufprr);
        erroriarchivi(5, 4, 965);
        // The target keeps its own text and takes the source's number: with 12 there and 340 here
        // it becomes 340, so the next new account gets 341 and not a code just copied.
        bufprw.testo = bufprr.testo;
        bufprw.valore = valore;
        statoisam = VmxPut(hpr2, QStringLiteral("conto"), bufprw, 2);
        erroriarchivi(4, 4, 966);
    }
    statoisam = VmxClose(hpr2);
    erroriarchivi(3, 4, 967);
    if (scelta.magazzino) {
        ui::Clessidra p;
        copiamagazzino(anno, codice);
    }
    return EsitoCopia::copiato;
}
