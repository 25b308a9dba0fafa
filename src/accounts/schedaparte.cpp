/*
 * Supplies the pieces a party's card is put together from: the payment filter, the amount text,
 * the keyed document lines and the two tabs. The filter and the amount text serve while records
 * are turned into lines; the keyed lines then go into a list widget that carries their keys. The
 * tab builders hand back the widgets the card needs and connect no signals, which is left to the
 * caller. No state is kept between calls.
 */
#include "accounts/schedaparte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "archives/denaro.h"
#include "platform/controls/camporicco.h"

bool passafiltro(const QString& datapagamento, FiltroScadenze filtro) {
    switch (filtro) {
    case FiltroScadenze::tutte: return true;
    case FiltroScadenze::nonpagate: return datapagamento.isEmpty();
    case FiltroScadenze::pagate: return !datapagamento.isEmpty();
    }
    // Reached only by a value outside the three enumerators; such a filter hides nothing.
    return true;
}

QString importoscheda(double importo, bool ineuro) {
    return formattanumero(importo, ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###"));
}

QList<RigaDocumentoScheda> righeconchiave(const QStringList& testi, const QString& chiave) {
    // `testi` must hold at least three lines, as the indexes are not checked.
    return {{testi[0], chiave}, {testi[1], chiave}, {testi[2], QString()}};
}

void mostradocumentischeda(QListWidget* lista, const QList<RigaDocumentoScheda>& righe) {
    // An item built with a list as parent appends itself and belongs to that list. Earlier lines
    // are not removed, so a refill needs a cleared list.
    for (const RigaDocumentoScheda& r : righe) (new QListWidgetItem(r.testo, lista))->setData(Qt::UserRole, r.chiave);
}

QLabel* tabscadenze(QTabWidget* SSTab1, const QFont& fissa, QRadioButton*& Option1, QRadioButton*& Option2,
                    QRadioButton*& Option3, QLabel*& Label14, QListWidget*& List2, QLabel*& Label83) {
    auto* scad = new QWidget(SSTab1);
    auto opzione = [scad](const char* nome, const char* testo) {
        auto* o = new QRadioButton(QString::fromUtf8(testo), scad);
        o->setObjectName(QString::fromLatin1(nome));
        return o;
    };
    Option1 = opzione("Option1", "Tutte");
    Option2 = opzione("Option2", "Non pagate");
    Option3 = opzione("Option3", "Pagate");
    // The blanks set the titles over the columns of the customer's line: the amount ends in column
    // 32 (6 + 1 + 10 + 1 + 14), the due date starts in 34, the payment date in 45 and the kind in
    // 57. A change to either must be made in both.
    Label14 = new QLabel(QStringLiteral("N. e data fatt.          Importo Scadenza   Data pag.   Tipo"), scad);
    Label14->setObjectName(QStringLiteral("Label14"));
    List2 = new QListWidget(scad);
    List2->setObjectName(QStringLiteral("List2"));
    Label83 = new QLabel(scad);
    Label83->setObjectName(QStringLiteral("Label83"));
    Label83->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* totale = new QLabel(QStringLiteral("Totale:"), scad);
    for (QWidget* w : {static_cast<QWidget*>(Label14), static_cast<QWidget*>(List2), static_cast<QWidget*>(Label83)})
        w->setFont(fissa);
    auto* opzioni = new QHBoxLayout;
    for (QRadioButton* o : {Option1, Option2, Option3}) opzioni->addWidget(o);
    opzioni->addStretch();
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    riga->addWidget(totale);
    riga->addWidget(Label83);
    auto* vs = new QVBoxLayout(scad);
    vs->addLayout(opzioni);
    vs->addWidget(Label14);
    vs->addWidget(List2);
    vs->addLayout(riga);
    SSTab1->addTab(scad, QStringLiteral("Scadenze"));
    return totale;
}

// The box belongs to its page and the page to the tab widget, so the caller must not delete the
// returned pointer.
controlli::CampoRicco* tabnote(QTabWidget* SSTab1) {
    auto* note = new QWidget(SSTab1);
    auto* RichTextBox1 = new controlli::CampoRicco(note);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    auto* vn = new QVBoxLayout(note);
    vn->addWidget(RichTextBox1);
    SSTab1->addTab(note, QStringLiteral("Note"));
    return RichTextBox1;
}
