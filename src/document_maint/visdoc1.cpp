/*
 * Reads single records into the shared buffers and shows one document in a window of its own. The
 * document searches open and close the archive around one read and fill `bufxxr` only on an exact
 * match; the account search uses a handle that must already be open. The window reads the key left
 * in `documentodamostrare` and hands the buffer to its panel, or destroys itself when no record
 * matches.
 */
#include "document_maint/visdoc1.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "document_maint/visualizzazione.h"
#include "platform/controls/finestre.h"
#include "shell/cornice.h"

// `statoisam` keeps the status of the search, so it can be 0 while the result is false. On failure
// `bufxxr` still holds the previous record.
bool leggidocumentoid(const QString& chiave) {
    aprixx();
    QString trovata, primaria;
    recdocumento letto;
    const qint16 stato = VmxGet(hxx, 0, 1, chiave, trovata, primaria, letto);
    statoisam = stato;
    chiudixx();
    // A seek that lands on the next key is no match.
    if (stato != 0 || primaria != chiave) return false;
    bufxxr = letto;
    return true;
}

// `tipo` is the key searched. If 00012 is absent and the search lands on 00015, `trovata` differs
// and the result is false; `chiave` means something only after true.
bool leggidocumentonumero(qint16 tipo, const QString& numero, QString& chiave) {
    aprixx();
    QString trovata;
    recdocumento letto;
    const qint16 stato = VmxGet(hxx, tipo, 1, numero, trovata, chiave, letto);
    statoisam = stato;
    chiudixx();
    if (stato != 0 || trovata != numero) return false;
    bufxxr = letto;
    return true;
}

// On failure only the name is emptied: the other fields of `bufpcr` still belong to the account
// read before, so callers must test the result before using them.
bool leggiintestatario(const QString& codice) {
    bufpcr.descrizione.clear();
    QString trovata, primaria;
    recconto letto;
    statoisam = VmxGet(hpc, 0, 1, codice, trovata, primaria, letto);
    if (statoisam != 0 || primaria != codice) return false;
    bufpcr = letto;
    return true;
}

VISDOC1::VISDOC1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISDOC1"));
    setWindowTitle(QStringLiteral("Documento"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    pannello = new PannelloDocumento(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pannello);
    v->setSizeConstraint(QLayout::SetFixedSize);
    // Escape first hides the shipping frame, then closes.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, [this] {
        if (!pannello->nascondispedizione()) close();
    });
    controlli::centra(this, 4);
}

// Must run before visualvisdoc1 when the window is reused, or the new lines follow the old ones.
void VISDOC1::azzeravisdoc1() { pannello->azzera(); }

void VISDOC1::visualvisdoc1() {
    if (!leggidocumentoid(documentodamostrare)) {
        // Gone at once, so that the caller's request to show it finds nothing.
        QWidget* esterno = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        esterno->hide();
        // This destroys the object itself, directly or as a child of the subwindow, so no member
        // may be touched afterwards and callers must not go on using a plain pointer to it.
        delete esterno;
        return;
    }
    pannello->mostra(bufxxr);
}

void VISDOC1::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) pannello->commutaspedizione();
    QWidget::mousePressEvent(e);
}
