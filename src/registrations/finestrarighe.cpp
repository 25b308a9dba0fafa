/*
 * Builds and runs the nine rows of account, taxable amount, VAT code and VAT that the registration
 * screens set below their own header fields. A derived constructor calls crearighe before
 * grigliarighe and ordinerighe, since those two only arrange the widgets it made. Leaving a code
 * field computes the row's VAT and keeps the rate used in aliquote_, which leggirighe passes on
 * with the texts and values. svuotarighe and caricarighe write the fields directly, so they bring
 * aliquote_ into step themselves.
 */
#include "registrations/finestrarighe.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "accounts/ricerca.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/misure.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

using namespace registrazioni;

FinestraRighe::FinestraRighe(Genere genere, QWidget* parent, bool incorporata)
    : QWidget(parent), tipo_(tipo(genere)) {
    setObjectName(tipo_.finestra);
    setWindowTitle(tipo_.titolo);
    if (!incorporata) {
        controlli::bordofisso(this, Qt::Window);
        cornicefissa(this);
    }
}

void FinestraRighe::crearighe(int cifreimponibile) {
    const QString titoli[] = {tipo_.etichettaconto, QStringLiteral("Imponibile"), QStringLiteral("Codice iva"),
                              QStringLiteral("Importo iva")};
    // The headings are numbered from 8: c = 0 gives Label8 and c = 3 gives Label11.
    for (size_t c = 0; c < 4; ++c)
        colonne[c] = controlli::etichetta(this, QStringLiteral("Label%1").arg(8 + c), titoli[c]);
    for (int i = 0; i < 9; ++i) {
        const size_t n = size_t(i);
        controp[n] = controlli::campo(this, controlli::nomeriga("controp", i), 30);
        imponibile[n] = importo(controlli::nomeriga("imponibile", i), cifreimponibile);
        codiva[n] = controlli::campo(this, controlli::nomeriga("codiva", i), 2);
        importoiva[n] = importo(controlli::nomeriga("importoiva", i), 11);
        // Named after their headings and row where a value is refused: the
        // heading alone would not say which of the nine rows.
        imponibile[n]->impostanome(titoli[1], i + 1);
        importoiva[n]->impostanome(titoli[3], i + 1);
    }
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command4 = controlli::pulsante(this, QStringLiteral("Command4"), QStringLiteral("&Annulla"));
    // The field pointer is captured by value, because the loop variable is gone by the time a key
    // is pressed. Key 116 is F5, the search announced by statoricercaf5 on entry.
    for (controlli::CampoTesto* c : controp)
        connect(c, &controlli::CampoTesto::tastogiu, this, [c](int& t, int) {
            if (t == 116) ricercafacilitata(c, QStringLiteral("ricerca5"));
        });
}

// The currency is read when the field is made, so a later change of `euro` does not reach a window
// already open.
controlli::CampoNumerico* FinestraRighe::importo(const QString& nome, int cifrelire) {
    return euro == 1 ? controlli::numero(this, nome, 6, 2, true) : controlli::numero(this, nome, cifrelire, 0, true);
}

// The headings take grid row 0, so array row i stands in grid row i + 1 and the last, i = 8, in
// row 9. The layout is returned without a parent: the caller must add it to its own, which then
// owns it.
QGridLayout* FinestraRighe::grigliarighe() {
    auto* griglia = new QGridLayout;
    for (int c = 0; c < 4; ++c) griglia->addWidget(colonne[size_t(c)], 0, c);
    for (int i = 0; i < 9; ++i) {
        const size_t n = size_t(i);
        griglia->addWidget(controp[n], i + 1, 0);
        griglia->addWidget(imponibile[n], i + 1, 1);
        griglia->addWidget(codiva[n], i + 1, 2);
        griglia->addWidget(importoiva[n], i + 1, 3);
        controp[n]->setMinimumWidth(controlli::twip(0, 0, 3500, 0).width());
        controlli::larghezzafissa(codiva[n], 700);
    }
    return griglia;
}

// Appends row by row, so that Tab crosses a whole row before the next one. The caller puts its
// header fields in the list first and its buttons afterwards.
void FinestraRighe::ordinerighe(QList<QWidget*>& ordine) const {
    for (size_t n = 0; n < 9; ++n) ordine << controp[n] << imponibile[n] << codiva[n] << importoiva[n];
}

// Empty rows are copied too, so the index in r.righe stays the row on the screen. The braces fill
// each row by position: their order must follow the core's type.
void FinestraRighe::leggirighe(Immissione& r) const {
    for (size_t n = 0; n < 9; ++n)
        r.righe[n] = {controp[n]->text(),     imponibile[n]->text(),   codiva[n]->text(),
                      importoiva[n]->text(),  imponibile[n]->valore(), importoiva[n]->valore(),
                      aliquote_[n]};
}

bool FinestraRighe::fuocoriga(Fuoco campo, int riga) {
    // A negative row counts as the first, so -1 focuses row 0; the caller must pass 8 at most.
    const size_t n = size_t(std::max(riga, 0));
    switch (campo) {
    case Fuoco::conto: controp[n]->setFocus(); return true;
    case Fuoco::imponibile: imponibile[n]->setFocus(); return true;
    case Fuoco::codiceiva: codiva[n]->setFocus(); return true;
    case Fuoco::importoiva: importoiva[n]->setFocus(); return true;
    default: return false;
    }
}

void FinestraRighe::svuotarighe() {
    for (size_t n = 0; n < 9; ++n) {
        controp[n]->clear();
        imponibile[n]->clear();
        codiva[n]->clear();
        importoiva[n]->clear();
    }
    // The rates go with the codes, or leggirighe would still hand over the rate of a row that was
    // emptied.
    aliquote_.fill(std::nullopt);
}

void FinestraRighe::caricarighe(const std::array<RigaRevisione, 9>& righe) {
    for (size_t n = 0; n < 9; ++n) {
        const RigaRevisione& r = righe[n];
        controp[n]->setText(r.conto);
        imponibile[n]->setText(r.imponibile);
        codiva[n]->setText(r.codiceiva);
        importoiva[n]->setText(r.importoiva);
        // A row stored at 20 keeps 20 even where its code now gives 22.
        aliquote_[n] = r.aliquota ? r.aliquota : aliquotacodice(r.codiceiva);
    }
}

// Only the account and the code have steps of their own. An amount field gives false, which leaves
// it to the caller, as the takings screen does for its F6 hint.
bool FinestraRighe::eventoriga(QObject* o, bool entrata) {
    for (int i = 0; i < 9; ++i) {
        const size_t n = size_t(i);
        if (o == controp[n]) {
            if (entrata) statoricercaf5();
            else controp_LostFocus(i);
            return true;
        }
        if (o == codiva[n]) {
            if (entrata) codiva[n]->selectAll();
            else codiva_LostFocus(i);
            return true;
        }
    }
    return false;
}

// The F5 hint goes first, whatever the outcome; an account not allowed then takes the focus back.
void FinestraRighe::controp_LostFocus(int i) {
    puliscistato();
    if (contoammesso(controp[size_t(i)]->text())) return;
    ui::beep();
    controp[size_t(i)]->setFocus();
}

void FinestraRighe::codiva_LostFocus(int i) {
    const size_t n = size_t(i);
    const CalcoloIva c = calcolaiva(tipo_, codiva[n]->text(), imponibile[n]->valore());
    // The earlier rate is dropped before the outcome is looked at, so a code that changes nothing
    // leaves the row without one.
    aliquote_[n].reset();
    if (c.cambia) aliquote_[n] = c.aliquota;
    // A refused code returns here, before any message and with the VAT amount untouched.
    if (!c.accettato) {
        ui::beep();
        codiva[n]->setFocus();
        return;
    }
    for (const QString& testo : c.informazioni)
        ui::messaggio(testo, ui::ok, ui::informazione, QStringLiteral("CODICE IVA"));
    if (c.cambia) importoiva[n]->setText(testoiva(c.iva));
}
