/*
 * Fills the shared values that a document print reads: the document and party records, the totals,
 * the VAT summary, the number and the date. leggidocumentostampa has to succeed first, because the
 * other functions work on the record it leaves in `bufxxr`. They leave their results in the
 * globals defined here, so each new document overwrites those of the one before.
 */
#include "printing/valoristampa.h"

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"

QString numerostampa;
QString datastampa;
double totaleimponibile = 0;
double totaleiva = 0;
double totaleesente = 0;
double totaledocumento = 0;
double importoscontocassa = 0;
double mercenetta = 0;
std::array<VoceRiepilogoIva, 6> riepilogoiva;
qint16 pagina = 0;
double totalequantita = 0;
QString rigastampa;
QString codicecampo;

bool leggidocumentostampa(const QString& id) {
    aprixx();
    QString trovata, primaria;
    const qint16 stato = VmxGet(hxx, 0, 1, id, trovata, primaria, bufxxr);
    chiudixx();
    return stato == 0;
}

bool leggiintestatario() {
    // A document without a party is not an error, but `bufpcr` may still hold the party of an
    // earlier read, which would print on this document if it were not cleared.
    if (bufxxr.intestatario.isEmpty()) {
        // Texts, destinations, integers and the first two amounts: everything
        // a field code prints.
        azzeracampi(bufpcr, 1, 29);
        return true;
    }
    QString trovata, primaria;
    statoisam = VmxGet(hpc, 0, 1, bufxxr.intestatario, trovata, primaria, bufpcr);
    if (statoisam == 0) return true;
    ui::beep();
    ui::messaggio("Non è stato trovato nel piano dei conti il nominativo corrispondente", ui::ok, ui::esclamazione,
                  "Errore");
    return false;
}

void calcolatotali() {
    totaleimponibile = 0;
    totaleiva = 0;
    totaleesente = 0;
    for (int s = 0; s <= 24; ++s) {
        // The tax amount decides the group, not the rate: a slot of 100 with 22 of tax and one of
        // 50 with none give 100 taxable, 22 VAT, 50 exempt and a document total of 172.
        if (bufxxr.ivaimposta[s] != 0)
            totaleimponibile += bufxxr.ivaimponibile[s];
        else
            totaleesente += bufxxr.ivaimponibile[s];
        totaleiva += bufxxr.ivaimposta[s];
    }
    totaledocumento = (totaleiva + totaleimponibile) + totaleesente;
    const ScontoCassa sc = scontocassa(bufxxr.totalemerce, bufxxr.scontocassa, euro == 1);
    importoscontocassa = sc.sconto;
    mercenetta = sc.netto;
}

void costruisciriepilogoiva() {
    for (int e = 1; e <= 5; ++e) riepilogoiva[e] = VoceRiepilogoIva{};
    int prese = 0;
    // The slots taken are packed: when only slots 0 and 3 have a taxable amount, they become
    // entries 1 and 2. Entry 0 is not filled, and the scan stops once five are taken.
    for (int s = 0; s <= 24 && prese < 5; ++s) {
        if (bufxxr.ivaimponibile[s] == 0) continue;
        VoceRiepilogoIva& v = riepilogoiva[++prese];
        v.presa = true;
        v.codice = bufxxr.ivacodice[s];
        v.aliquota = bufxxr.ivaaliquota[s];
        v.imponibile = bufxxr.ivaimponibile[s];
        v.imposta = bufxxr.ivaimposta[s];
        QString trovata, primaria;
        statoisam = VmxGet(hciva, 1, 1, v.codice, trovata, primaria, bufcivar);
        if (statoisam == 0)
            v.descrizione = bufcivar.descrizione;
        else
            erroriarchivi(5, 9, 1503);
    }
}

void numeroedatastampa(const QString& codice) {
    static const char* codici[] = {"of", "co", "bp", "bv", "fp", "fv", "br", "bb", "nc", "or", "bc", "rr"};
    int tipo = 0;
    // Position plus one is the index into `numero` and `data`: "nc" at position 8 gives 9. "fa" is
    // not in the list and shares index 6 with "fv".
    for (int k = 0; k < 12; ++k)
        if (codice == QLatin1String(codici[k])) tipo = k + 1;
    if (codice == "fa") tipo = 6;
    if (tipo == 0) {
        numerostampa = "0";
        datastampa = "//";
        return;
    }
    numerostampa = bufxxr.numero[tipo];
    // Invoices, credit notes and receipts print the last five characters only.
    if (tipo == 6 || tipo == 9 || tipo == 12) numerostampa = numerostampa.right(5);
    datastampa = formattadata(chiaveadata(bufxxr.data[tipo]));
}
