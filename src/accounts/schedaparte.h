#pragma once
// What the customer card and the supplier card share: the deadline options,
// the amount pattern of their lines and total, the walks over one party's
// deadlines and documents, and the "Scadenze" and "Note" tabs.
#include <QString>
#include <QStringList>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/tracciati.h"

class QFont;
class QLabel;
class QListWidget;
class QRadioButton;
class QTabWidget;
namespace controlli {
class CampoRicco;
}

// Which deadlines a card lists.
enum class FiltroScadenze { tutte, nonpagate, pagate };

// Whether a deadline paid on `datapagamento` ("" when unpaid) is listed.
bool passafiltro(const QString& datapagamento, FiltroScadenze filtro);

// An amount of a card: "###,###,##0.00" in euro, "##,###,###,###" in lire
// (a lire zero is empty).
QString importoscheda(double importo, bool ineuro);
inline QString importoscheda(Importo importo, bool ineuro) { return importoscheda(importo.adouble(), ineuro); }

struct ScadenzeScheda {
    QStringList righe;
    Importo totale;  // of the listed amounts only
};

// The deadlines of party `codice` through key 7 (party code and due date) of
// the open archive `handle`, in due-date order, each read into `s`; those
// that pass `filtro` give a line through `riga` and add to the total. The
// seek on the code alone finds only a deadline without a due date: the
// customer card lists it (`contaricerca`), the supplier card starts after
// it. A failing read ends the walk.
template <class R, class Riga>
ScadenzeScheda elencoscadenze(qint32 handle, const QString& codice, R& s, bool contaricerca, FiltroScadenze filtro,
                              Riga riga) {
    ScadenzeScheda elenco;
    auto elenca = [&] {
        if (!passafiltro(s.datapagamento, filtro)) return;
        elenco.righe << riga(s);
        elenco.totale = elenco.totale + Importo::dadouble(s.importo);
    };
    QString trovata, primaria;
    statoisam = VmxGet(handle, 7, 1, codice, trovata, primaria, s);
    if (contaricerca && statoisam == 0 && s.intestatario == codice) elenca();
    while ((statoisam = VmxGet(handle, 7, 2, codice, trovata, primaria, s)) == 0 && s.intestatario == codice) elenca();
    return elenco;
}

// Every document of party `codice` in the open "xx", through key 26 in the
// order of the party key, each read into `d` and handed with its record key
// to `fai`. A failing read ends the walk, not only the end of the archive.
template <class F>
void perdocumentiparte(const QString& codice, recdocumento& d, F fai) {
    QString trovata, primaria;
    statoisam = VmxGet(hxx, 26, 1, codice, trovata, primaria, d);
    while (statoisam == 0 && d.intestatario == codice) {
        fai(primaria);
        statoisam = VmxGet(hxx, 26, 2, codice, trovata, primaria, d);
    }
}

// A line of a card's document list: the text it shows and, out of sight,
// the record key a double click on it opens ("" for the separator).
struct RigaDocumentoScheda {
    QString testo;
    QString chiave;
    bool operator==(const RigaDocumentoScheda&) const = default;
};

// A document's lines (its numbers, its dates, the separator), the first two
// keyed by `chiave`.
QList<RigaDocumentoScheda> righeconchiave(const QStringList& testi, const QString& chiave);

// Fills `lista` with `righe`, each line's key kept in its item's data.
void mostradocumentischeda(QListWidget* lista, const QList<RigaDocumentoScheda>& righe);

// The tab "Scadenze", added to `SSTab1`: the options `Option1` "Tutte",
// `Option2` "Non pagate", `Option3` "Pagate" in a row; the heading `Label14`;
// the list `List2`; "Totale:" and the right-aligned total `Label83`. The
// heading, the list and the total are in `fissa`. Returns the caption
// "Totale:".
QLabel* tabscadenze(QTabWidget* SSTab1, const QFont& fissa, QRadioButton*& Option1, QRadioButton*& Option2,
                    QRadioButton*& Option3, QLabel*& Label14, QListWidget*& List2, QLabel*& Label83);

// The tab "Note", added to `SSTab1`: the read-only rich-text box
// `RichTextBox1`.
controlli::CampoRicco* tabnote(QTabWidget* SSTab1);
