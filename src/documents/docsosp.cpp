/*
 * Lists the documents of one kind that still wait for a later stage, and opens the one picked. An
 * option click runs a walk of the archive by the kind's number, which filters the records, turns
 * those left into fixed-width text lines and sums their amounts. The window keeps no record data
 * beside the list: the record key travels as the last eight characters of a line and is cut out
 * again when the line is opened. The walk works through the shared buffers bufxxr and bufpcr and
 * the shared status statoisam.
 */
#include "documents/docsosp.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"

namespace {

// Ties an option's index in the window to the kind's index in the record; the two can differ, as
// supplier orders are option 6 but kind 10.
struct TipoSospeso {
    qint16 opzione;
    const char* didascalia;
    qint16 tipo;   // the kind listed: its number key and its date
};
// The order here is the order of the buttons. A new row needs an opzione below 7, the size of
// Option1, and its own case in documentosospeso.
constexpr TipoSospeso tipisospesi[] = {
    {sospesiofferte, "Offerta", 1},
    {sospesiconferme, "Conferma ordine", 2},
    {sospesibolle, "Bolla vendita", 4},
    {sospesiordini, "Ordine fornitore", 10},
};

const TipoSospeso* tiposospeso(qint16 opzione) {
    for (const TipoSospeso& t : tipisospesi)
        if (t.opzione == opzione) return &t;
    // Reached for an index without a row, such as 0, 3 or 5; callers must test for null.
    return nullptr;
}

// A value in a column of `larghezza`: padded, or cut to its leftmost
// characters when it is wider.
QString colonna(const QString& valore, int larghezza, bool adestra) {
    if (valore.size() >= larghezza) return valore.left(larghezza);
    return adestra ? valore.rightJustified(larghezza) : valore.leftJustified(larghezza);
}

QString importosospeso(double importo, bool ineuro) {
    if (!ineuro) return formattanumero(importo, QStringLiteral("##,###,###,###"));
    return importo == 0 ? QString() : formattanumero(importo, QStringLiteral("###,###,##0.00"));
}

// The columns line up only in a fixed-pitch font; the style hint asks for another such font where
// Courier New is not installed.
QFont courier() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(9.75);
    return f;
}

}  // namespace

bool documentosospeso(const recdocumento& d, qint16 opzione) {
    // A stage counts as reached once the record holds a number for it.
    const auto presente = [&d](int tipo) { return !d.numero[size_t(tipo)].isEmpty(); };
    switch (opzione) {
    // Number 2 is not looked at here, so a record with numbers 1 and 2 but neither 4 nor 6 is
    // listed both as an offer and as a confirmation.
    case sospesiofferte: return presente(1) && !presente(4) && !presente(6);
    case sospesiconferme: return presente(2) && !presente(4) && !presente(6);
    case sospesibolle: return presente(4) && !presente(6);
    case sospesiordini: return presente(10) && !presente(11);
    default: return false;
    }
}

QString rigasospeso(const recdocumento& d, const QString& id, qint16 opzione, const QString& nome, bool ineuro) {
    const TipoSospeso* t = tiposospeso(opzione);
    const size_t tipo = t ? size_t(t->tipo) : 0;
    const QString numero = formattanumero(d.numero[tipo].toDouble(), QStringLiteral("#####"));
    const QString data = formattadata(chiaveadata(d.data[tipo]));
    return colonna(numero, 5, true) + u' ' + colonna(data, 10, false) + u' ' + colonna(nome, 30, false) +
           colonna(importosospeso(d.totalemerce, ineuro), 14, true) + QStringLiteral("    ") + colonna(id, 8, false);
}

QString intestazionesospesi(qint16 opzione) {
    return opzione == sospesiordini
               ? QStringLiteral(" N. e data        Fornitore                           Importo")
               : QStringLiteral(" N. e data        Cliente                             Importo");
}

QString totalesospesi(Importo totale, bool ineuro) {
    return formattanumero(totale.adouble(), ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###"));
}

ElencoSospesi elencosospesi(qint16 opzione, bool ineuro) {
    ElencoSospesi elenco;
    const TipoSospeso* t = tiposospeso(opzione);
    // Leaves before the archive is opened, so there is nothing to close.
    if (!t) return elenco;
    aprixx();
    if (statoisam != 0) return elenco;
    QHash<QString, QString> nomi;
    QString trovata, chiave;
    // The records without a number of the kind stand first in its key: the
    // walk starts after them.
    statoisam = VmxGet(hxx, t->tipo, 1, QStringLiteral("0"), trovata, chiave, bufxxr);
    // Status 1 means that no entry equals "0"; the next entry from that position is then the first
    // to look at. If this step gives 1 too, the key has ended and the loop does not run.
    if (statoisam == 1) statoisam = VmxGet(hxx, t->tipo, 2, QString(), trovata, chiave, bufxxr);
    // The step stands in the loop's header so that a skipped record also moves the walk on. Each
    // step overwrites bufxxr and chiave, so a line must be built before the next one.
    for (; statoisam == 0; statoisam = VmxGet(hxx, t->tipo, 2, QString(), trovata, chiave, bufxxr)) {
        if (!documentosospeso(bufxxr, opzione)) continue;
        const QString& codice = bufxxr.intestatario;
        auto nome = nomi.constFind(codice);
        if (nome == nomi.constEnd()) {
            QString t2, k2;
            // The separate t2 and k2 keep chiave intact for the line below, and the result is
            // tested on the spot, so an account not found leaves the walk running.
            const bool trovato = !codice.isEmpty() && VmxGet(hpc, 0, 1, codice, t2, k2, bufpcr) == 0;
            // A failed lookup is stored as a blank name, so that code is not searched again
            // either.
            nome = nomi.insert(codice, trovato ? bufpcr.descrizione : QString());
        }
        // Summed as Importo, with the conversion back to double left to totalesospesi, once for
        // the whole sum.
        elenco.totale = elenco.totale + Importo::dadouble(bufxxr.totalemerce);
        elenco.righe << rigasospeso(bufxxr, chiave, opzione, *nome, ineuro);
    }
    // The end of the key is no failure; any other status ends the walk with
    // what was listed so far, reported once.
    if (statoisam != 1) erroriarchivi(5, 12, posizioneletturasospesi);
    // Runs after a normal end and after a failed read alike.
    chiudixx();
    return elenco;
}

QString chiavesospeso(const QString& riga) {
    const QString chiave = riga.right(8);
    // toLongLong also gives 0 for text that is not a number, so such a key yields "" as "00000000"
    // does; "00000123" is returned with its zeros.
    if (chiave.trimmed().isEmpty() || chiave.toLongLong() == 0) return QString();
    return chiave;
}

DOCSOSP::DOCSOSP(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("DOCSOSP"));
    setWindowTitle(QStringLiteral("Documenti sospesi"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    auto* Frame1 = new QGroupBox(QStringLiteral("Documento"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* ho = new QHBoxLayout(Frame1);
    for (const TipoSospeso& t : tipisospesi) {
        QRadioButton* o = new QRadioButton(QString::fromUtf8(t.didascalia), Frame1);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(t.opzione));
        Option1[size_t(t.opzione)] = o;
        ho->addWidget(o);
        // Copied so that the lambda holds the index by value; the loop variable is gone when the
        // click comes.
        const int i = t.opzione;
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Label1 = new QLabel(intestazionesospesi(sospesibolle), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(courier());
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(courier());
    // The whole line in view.
    List1->setMinimumWidth(QFontMetrics(List1->font()).horizontalAdvance(QString(75, u'0')) + 30);
    List1->setMinimumHeight(controlli::twip(0, 0, 0, 2400).height());
    // The heading's columns over the lines' columns: past the list's frame
    // and the margin before an item's text.
    Label1->setContentsMargins(List1->frameWidth() + List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1,
                               0, 0, 0);
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, &DOCSOSP::docsosp_visual);
    auto* didascalia = new QLabel(QStringLiteral("Totale:"), this);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(courier());
    Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setMinimumWidth(QFontMetrics(Label2->font()).horizontalAdvance(QString(16, u'0')));
    auto* ht = new QHBoxLayout;
    ht->addStretch();
    ht->addWidget(didascalia);
    ht->addWidget(Label2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addWidget(Label1);
    v->addWidget(List1);
    v->addLayout(ht);
    // The window takes the size its layout asks for, so the minimum sizes set above decide how
    // large it is.
    v->setSizeConstraint(QLayout::SetFixedSize);
    controlli::centra(this, 8);

    Option1[sospesibolle]->setChecked(true);
    // setChecked does not emit clicked, so the first listing has to be started by hand.
    elenca(sospesibolle);
}

bool DOCSOSP::eventFilter(QObject* o, QEvent* e) {
    if (o == List1 && e->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(e)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            docsosp_visual();
            // The key is consumed here and does not reach the list's own handling.
            return true;
        }
    }
    return FinestraFissa::eventFilter(o, e);
}

void DOCSOSP::Option1_Click(int indice) {
    Label1->setText(intestazionesospesi(sospesibolle));
    List1->clear();
    elenca(qint16(indice));
}

// The whole walk runs inside this call, and the pointer goes back to normal only after it; an
// early return added in between would leave the hourglass on.
void DOCSOSP::elenca(qint16 opzione) {
    ui::impostapuntatore(ui::clessidra);
    Label1->setText(intestazionesospesi(opzione));
    const ElencoSospesi elenco = elencosospesi(opzione, euro == 1);
    List1->clear();
    List1->addItems(elenco.righe);
    Label2->setText(totalesospesi(elenco.totale, euro == 1));
    ui::impostapuntatore(ui::normale);
}

void DOCSOSP::docsosp_visual() {
    const QListWidgetItem* scelta = List1->currentItem();
    // A list can have a current item that is not selected; Return then opens nothing.
    if (!scelta || !scelta->isSelected()) return;
    mostradocumento(chiavesospeso(scelta->text()));
}
