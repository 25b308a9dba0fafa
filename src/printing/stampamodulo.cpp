#include "printing/stampamodulo.h"

#include <QApplication>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "printing/antep.h"
#include "printing/campi.h"
#include "printing/documento.h"
#include "printing/moduli.h"
#include "printing/valoristampa.h"

namespace {

QString codicedistampa;

// The hourglass while the document is written, the default pointer again
// before the preview.
bool clessidra = false;

void mostraclessidra() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    clessidra = true;
}

void togliclessidra() {
    if (clessidra) QApplication::restoreOverrideCursor();
    clessidra = false;
}

// Text lines ("*") are left out of invoices, credit notes and delivery notes.
bool rigasaltata(int riga) {
    static const QStringList codici = {"fa", "fv", "nc", "bv", "br", "bb"};
    return bufxxr.codice[riga] == "*" && codici.contains(codicedistampa);
}

bool rigastampata(int riga) { return !bufxxr.codice[riga].isEmpty() && !rigasaltata(riga); }

void stampatesta() {
    for (int t = 1; t <= bufmodulor.righetesta && t <= 50; ++t) {
        componiriga(bufmodulor.testa[t]);
        stampariga(rigastampa);
    }
}

void leggiarticolo(const QString& codice) {
    aprima();
    QString trovata, primaria;
    statoisam = VmxGet(hma, 0, 1, codice, trovata, primaria, bufmar);
    if (statoisam != 0) {
        erroriarchivi(5, 14, 1500);
        // The line prints without article fields rather than with those of
        // the article read before it.
        bufmar = recarticolo{};
    }
    chiudima();
}

}  // namespace

void componiriga(const QString& modello) {
    rigastampa.clear();
    indice = 1;
    while (indice <= bufmodulor.colonne) {
        const QChar c = indice <= modello.size() ? modello[indice - 1] : QChar();
        if (c != '[') {
            if (!c.isNull()) rigastampa += c;
            ++indice;
        } else {
            codicecampo = modello.mid(indice, 3);
            valorecampo();
        }
    }
    rigastampa = rigastampa.left(bufmodulor.colonne);
}

bool stampamodulo() {
    const QString id = iddocumento;
    codicedistampa = codicestampa;

    if (!leggidocumentostampa(id)) return true;

    aprissmod();
    QString trovata, primaria;
    // No choice saved yet for this company: every slot empty.
    if (VmxGet(hssmod, 0, 1, "1", trovata, primaria, bufssmodr) != 0) bufssmodr = recsceltamodulo{};
    chiudissmod();

    const int slot = slotmodulo(codicedistampa, modulialternativi);
    const QString nome = slot < 0 ? QString() : bufssmodr.nomemodulo[slot];
    // A layout whose counts are out of bounds cannot be laid out: it counts as missing.
    if (nome.isEmpty() || !leggimodulo(nome) || !modulovalido(bufmodulor)) {
        ui::beep();
        ui::messaggio("Il modulo di stampa non è registrato", ui::ok, ui::esclamazione, "Vesko");
        return true;
    }

    if (!leggiintestatario()) return true;

    mostraclessidra();
    calcolatotali();
    costruisciriepilogoiva();
    numeroedatastampa(codicedistampa);
    return stampamodulo2();
}

bool stampamodulo(const QString& id, const QString& codice, qint16 alternativi, qint16 conanteprima) {
    iddocumento = id;
    codicestampa = codice;
    modulialternativi = alternativi;
    anteprima = conanteprima;
    return stampamodulo();
}

bool stampamodulo2() {
    const bool conanteprima = anteprima == 1;
    const bool condialogo = bufparamr.impostastampante == 1;
    iniziadocumento(condialogo || conanteprima);
    pagina = 1;
    totalequantita = 0;
    // No line is current yet: line fields of the first header print blanks,
    // not the line a previous print left current.
    indiceriga = 0;
    stampatesta();

    int n = 100;
    for (int k = 1; k <= 100; ++k)
        if (bufxxr.codice[k].isEmpty()) {
            n = k - 1;
            break;
        }

    int righepagina = 0;
    for (indiceriga = 1; indiceriga <= n; ++indiceriga) {
        if (!rigastampata(indiceriga)) continue;
        const QString& codice = bufxxr.codice[indiceriga];
        if (codice != "*" && codice != "**") {
            leggiarticolo(codice);
            totalequantita += bufxxr.quantita[indiceriga];
        }
        componiriga(bufmodulor.rigacentrale);
        stampariga(rigastampa);
        ++righepagina;
        if (righepagina >= bufmodulor.righecentrali) {
            bool altre = false;
            for (int k = indiceriga + 1; k <= n && !altre; ++k) altre = rigastampata(k);
            if (altre) {
                righepagina = 0;
                nuovapagina();
                ++pagina;
                stampatesta();
            }
        }
    }
    for (int k = righepagina; k < bufmodulor.righecentrali; ++k) stampariga(QString());
    for (int c = 1; c <= bufmodulor.righecoda && c <= 50; ++c) {
        componiriga(bufmodulor.coda[c]);
        stampariga(rigastampa);
    }

    togliclessidra();
    finiscidocumento();
    if (conanteprima)
        mostraanteprima();
    else if (condialogo)
        stampadopodialogo();
    return !esitodocumento().mancata();
}
