/*
 * Lists articles around a typed text for the two search pop-ups, and gets the code back from the
 * line chosen. F5 or F6 in a field opens a pop-up by name; the pop-up's source calls listaricercam
 * with chiavericerca, and sceltaricercam or sceltaricercam2 cuts the code out of the line. The
 * widths that pad a line and those that cut it must therefore change together. The article code
 * and list number fields shared by other windows are made here too.
 */
#include "articles/ricercam.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>

#include "accounts/ricerca.h"
#include "articles/listini.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"

namespace {

constexpr qint16 chiavedescrizione = 4;
constexpr qint16 chiavecodice = 0;

}  // namespace

// "Vite" gets 27 blanks, so the code starts at position 31, where sceltaricercam cuts. The padding
// does not shorten a longer text, so the description must not exceed 31 characters.
QString rigaricercam(const QString& descrizione, const QString& codice) {
    return descrizione.leftJustified(31, QLatin1Char(' '), false) + codice;
}

QString rigaricercam2(const QString& codice, const QString& descrizione) {
    return codice.leftJustified(14, QLatin1Char(' '), false) + descrizione;
}

// A line that ends before position 31 gives an empty code.
QString sceltaricercam(const QString& riga) { return riga.mid(31, lunghezzacodicearticolo).trimmed(); }

QString sceltaricercam2(const QString& riga) { return riga.left(lunghezzacodicearticolo).trimmed(); }

// The blanks place the second title over the second column, so a change to the padding of the
// lines needs the same change here.
QString intestazionericercam() {
    return QStringLiteral("Descrizione                    Codice                ");
}

QString intestazionericercam2() {
    return QStringLiteral("Codice        Descrizione                ");
}

ListaRicerca listaricercam(const QString& testo, int n, bool precedenti, bool perdescrizione) {
    sceltaricerca.clear();
    const qint16 chiave = perdescrizione ? chiavedescrizione : chiavecodice;
    aprima();
    if (perdescrizione) {
        statoisam = VmxBOF(hma, chiave);
        erroriarchivi(5, 14, 1165);
    }
    QString trovata, primaria;
    recarticolo r;
    auto riga = [&] {
        return perdescrizione ? rigaricercam(trovata, r.codice) : rigaricercam2(r.codice, r.descrizione);
    };
    // The lines go in the key's own order as they are read (the earlier ones
    // reversed), never through a text sort that may order them otherwise:
    // the selection is by position.
    QStringList prima, dopo;
    QString trovato;
    const bool esatto = VmxGet(hma, chiave, 1, testo, trovata, primaria, r) == 0;
    // Built at once, because riga works on trovata and r by reference and the next read overwrites
    // them.
    if (esatto) trovato = riga();
    if (precedenti)
        for (int i = 0; i < n && VmxGet(hma, chiave, 4, testo, trovata, primaria, r) == 0; ++i) prima.prepend(riga());
    // Reading backwards moved the position in the index, so the text is looked up again before
    // going forward. The status is not needed: without an exact match the reads still go on from
    // where the text would stand.
    VmxGet(hma, chiave, 1, testo, trovata, primaria, r);
    for (int i = 0; i < n && VmxGet(hma, chiave, 2, testo, trovata, primaria, r) == 0; ++i) dopo << riga();
    chiudima();

    ListaRicerca lista;
    lista.righe = prima;
    if (esatto) lista.righe << trovato;
    lista.righe << dopo;
    conteggio = int(prima.size());
    if (conteggio < lista.righe.size()) lista.selezionata = conteggio;
    return lista;
}

namespace {

QWidget* creaRicercam(bool perdescrizione) {
    const QString nome = perdescrizione ? QStringLiteral("ricercam") : QStringLiteral("ricercam2");
    SorgenteRicerca s;
    // Evaluated when the list is asked for, so it uses the search text and the parameters of that
    // moment, not those at the window's creation.
    s.lista = [perdescrizione] {
        return listaricercam(chiavericerca, bufparamr.maxdescrizioni, bufparamr.descrizioniprecedenti == 1,
                             perdescrizione);
    };
    s.scelta = perdescrizione ? sceltaricercam : sceltaricercam2;
    auto* d = new Ricerca(nome, s);
    const QRect finestra = perdescrizione ? controlli::twip(4920, 3030, 5880, 2505)
                                          : controlli::twip(3705, 3075, 6030, 2430);
    d->setFixedSize(finestra.size());
    d->move(finestra.topLeft());
    d->List1->setGeometry(controlli::twip(120, 360, perdescrizione ? 5655 : 5775, 1980));
    auto* Label1 = new QLabel(perdescrizione ? intestazionericercam() : intestazionericercam2(), d);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The heading needs the list's font for its columns to fall over those of the lines.
    Label1->setFont(d->List1->font());
    Label1->setGeometry(controlli::twip(120, 60, perdescrizione ? 5655 : 5775, 300));
    return d;
}

}  // namespace

void registraricercam() {
    registrafinestra(QStringLiteral("ricercam"), [] { return creaRicercam(true); });
    registrafinestra(QStringLiteral("ricercam2"), [] { return creaRicercam(false); });
}

controlli::CampoTesto* campocodicearticolo(QWidget* padre, const QString& nome) {
    auto* c = new controlli::CampoTesto(padre);
    c->setObjectName(nome);
    // Longer codes would be cut by their indexes and read back as another.
    c->setMaxLength(lunghezzacodicearticolo);
    return c;
}

controlli::CampoNumerico* campolistino(QWidget* padre, const QString& nome) {
    auto* c = new controlli::CampoNumerico(padre);
    c->setObjectName(nome);
    c->impostacifre(2, 0);
    c->impostalimiti(-99, 99);
    return c;
}

bool controllalistino(controlli::CampoNumerico* campo) {
    if (listinovalido(campo->valore())) return true;
    ui::beep();
    campo->setFocus();
    return false;
}

bool ricercaarticolo(QLineEdit* campo, int codicetasto) {
    if (codicetasto == 116)
        ricercafacilitata(campo, QStringLiteral("ricercam"));
    else if (codicetasto == 117)
        ricercafacilitata(campo, QStringLiteral("ricercam2"));
    else
        return false;
    return true;
}
