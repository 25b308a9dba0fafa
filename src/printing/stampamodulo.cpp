#include "printing/stampamodulo.h"

#include <QApplication>

#include <optional>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "printing/antep.h"
#include "printing/campi.h"
#include "printing/documento.h"
#include "printing/moduli.h"
#include "printing/modulipronti.h"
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

// The ready layout an installation writes for the print code being
// printed; none for a code no list of the choice serves.
std::optional<ModuloPronto> modulopronto() {
    const int slot = slotmodulo(codicedistampa, 0);
    const QString nome = slot < 0 ? QString() : sceltapronta().nomemodulo[slot];
    for (ModuloPronto& p : modulipronti())
        if (!nome.isEmpty() && p.nome == nome) return std::move(p);
    return std::nullopt;
}

// The layout named for the print into `bufmodulor`: true when there is one
// to print with. A layout that is listed but cannot be read (its record, or
// counts no editor stores) is named as damaged, and the print offers the
// installation's ready layout of the print code in its place.
bool modulodistampa(const QString& nome) {
    const LetturaModulo lettura = nome.isEmpty() ? LetturaModulo::assente : cercamodulo(nome);
    if (lettura == LetturaModulo::letto && modulovalido(bufmodulor)) return true;
    ui::beep();
    if (lettura == LetturaModulo::assente) {
        ui::messaggio("Il modulo di stampa non è registrato", ui::ok, ui::esclamazione, "Vesko");
        return false;
    }
    const QString danneggiato =
        QStringLiteral("Il modulo di stampa \"%1\" è danneggiato e non può essere letto").arg(nome);
    const std::optional<ModuloPronto> pronto = modulopronto();
    if (!pronto) {
        ui::messaggio(danneggiato, ui::ok, ui::esclamazione, "Vesko");
        return false;
    }
    const QString domanda =
        danneggiato + QStringLiteral(".\rStampare con il modulo pronto \"%1\" dell'installazione?").arg(pronto->nome);
    if (ui::messaggio(domanda, ui::sino, ui::domanda, "Vesko") != ui::rsi) return false;
    bufmodulor = pronto->modulo;
    return true;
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
    if (!modulodistampa(slot < 0 ? QString() : bufssmodr.nomemodulo[slot])) return true;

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
    // A document counts as printed (its print offer withdrawn, its copies
    // gone on) once its pages are out, not before: a preview closed without
    // printing prints nothing.
    return esitodocumento().stampata();
}
