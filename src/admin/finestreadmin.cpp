/*
 * Builds the common parts of the administration windows and registers those windows by name. The
 * helpers keep no state and work only on the widgets passed in. A fixed dialog is framed by
 * dialogofisso first, then filled by its own code, and finished by chiudidialogo, which needs the
 * complete contents to size and place it. registraadmin stores factories, so no window is built
 * until it is asked for.
 */
#include "admin/finestreadmin.h"

#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "admin/apanno.h"
#include "admin/apriaz.h"
#include "admin/backup.h"
#include "admin/cancella.h"
#include "admin/copiapc.h"
#include "admin/parametri.h"
#include "admin/progressivicontabili.h"
#include "admin/regdati.h"
#include "admin/registroaziende.h"
#include "admin/scelta.h"
#include "admin/trapa.h"
#include "admin/vall.h"
#include "platform/ui/ui.h"
#include "shell/finestraprincipale.h"

QLineEdit* campotesto(QWidget* padre, const QString& nome, int massimo) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(nome);
    // Zero or a negative limit leaves Qt's default of 32767 characters.
    if (massimo > 0) t->setMaxLength(massimo);
    t->setMinimumWidth(300);
    return t;
}

QPushButton* pulsante(QWidget* padre, const QString& nome, const QString& testo) {
    auto* p = new QPushButton(testo, padre);
    p->setObjectName(nome);
    return p;
}

// The layout is returned without a parent; the caller must add it to another layout, which then
// owns it. The leading stretch pushes the buttons to the right.
QHBoxLayout* rigapulsanti(QPushButton* ok, QPushButton* annulla) {
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(annulla);
    return h;
}

// The size is adjusted first because the position is computed from it, so call this once the
// contents are complete. With 1000 pixels free and a window 400 high, `frazione` 2 leaves 300
// above it and 8 leaves 75. Zero is not allowed, as it divides.
void centra(QWidget* w, int frazione) {
    w->adjustSize();
    if (const QScreen* s = w->screen()) {
        const QRect r = s->availableGeometry();
        // The origin of the free area is added because it need not be 0,0, for instance with a
        // panel at the top or on a second screen.
        w->move(r.x() + (r.width() - w->width()) / 2, r.y() + (r.height() - w->height()) / frazione);
    }
}

void bordofisso(QWidget* w, Qt::WindowType tipo) {
    // setWindowFlags replaces the whole set and hides a widget already visible, so call this
    // before the window is shown. CustomizeWindowHint drops the default decorations, leaving those
    // named here.
    w->setWindowFlags(tipo | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
}

void dialogofisso(QDialog* d, const QString& nome, const QString& titolo) {
    d->setObjectName(nome);
    d->setWindowTitle(titolo);
    bordofisso(d, Qt::Dialog);
    d->setModal(true);
}

// `v` must already be the dialog's layout and hold everything above the buttons. Only Command2 is
// connected here; the caller connects Command1 to its own action.
void chiudidialogo(QDialog* d, QVBoxLayout* v, QPushButton*& Command1, QPushButton*& Command2) {
    Command1 = pulsante(d, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = pulsante(d, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    v->addLayout(rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(Command2, &QPushButton::clicked, d, &QDialog::reject);
    centra(d, 2);
}

void rifiuto(const QString& testo) {
    ui::beep();
    ui::messaggio(testo, ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}

bool uscitadalcampo(QEvent* e, const QObject* campo) {
    if (e->type() != QEvent::FocusOut) return false;
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    // Switching to another program or opening a menu leaves the user in the field, so checks tied
    // to leaving it must not run.
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return false;
    // The field's window, or its frame in the main window's area, hidden
    // while closing: the focus goes away with it. A tab page hidden when
    // another tab is chosen is a leave like any other.
    for (auto* w = qobject_cast<const QWidget*>(campo); w; w = w->parentWidget()) {
        // The climb tests only levels that count as a window: a top-level one, an MDI frame, or
        // the widget directly inside such a frame. A hidden tab page is none of these and is
        // passed over. With a null `campo` the loop does not run and the focus reason alone
        // decides.
        const bool finestra = w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) ||
                              qobject_cast<const QMdiSubWindow*>(w->parentWidget());
        if (finestra && w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()) return false;
    }
    return true;
}

void riempianni(QComboBox* anni, const QString& nome, qint16 posizione, const QString& preselezione) {
    anni->clear();
    anni->addItems(annidellazienda(nome, posizione));
    // addItems has already selected the first year, so the index is set in every case. findText
    // gives -1 for a year not listed, which clears the selection; with 2022, 2023 and 2024 listed,
    // "2023" gives 1.
    anni->setCurrentIndex(preselezione.isEmpty() ? -1 : anni->findText(preselezione));
}

bool ragionesocialevuota(QLineEdit* nome) {
    // A name made only of spaces counts as empty. Trimming serves the test alone and the text in
    // the field is not changed.
    if (!nome->text().trimmed().isEmpty()) return false;
    ui::beep();
    ui::messaggio(QStringLiteral("La ragione sociale non è stata inserita"), ui::ok, ui::esclamazione,
                  QStringLiteral("Errore"));
    nome->setFocus();
    return true;
}

// The strings are the keys by which windows are requested, as archiviavvio does with "BACK2", so a
// changed key must change at its callers too. Each call of a factory returns a new window without
// a parent.
void registraadmin() {
    registrafinestra(QStringLiteral("SCELTA"), [] { return new Scelta; });
    registrafinestra(QStringLiteral("REGDATI"), [] { return new Regdati; });
    registrafinestra(QStringLiteral("APRIAZ"), [] { return new Apriaz; });
    registrafinestra(QStringLiteral("cancella"), [] { return new Cancella; });
    registrafinestra(QStringLiteral("PROGRES"), [] { return new Progres; });
    registrafinestra(QStringLiteral("Parges"), [] { return new Parges; });
    // This hands over a function rather than a window factory, so it has no name.
    registracercacontoricavi(cercacontoricavi);
    registrafinestra(QStringLiteral("APANNO"), [] { return new Apanno; });
    registrafinestra(QStringLiteral("TRAPA"), [] { return new Trapa; });
    registrafinestra(QStringLiteral("COPIAPC"), [] { return new Copiapc; });
    registrafinestra(QStringLiteral("BACK1"), [] { return new Back1; });
    registrafinestra(QStringLiteral("BACK2"), [] { return new Back2; });
    // VALL1 and VALL2 are one class told apart by its Tipo, while VALL3 has a class of its own.
    registrafinestra(QStringLiteral("VALL1"), [] { return new Vall(Vall::Tipo::verifica); });
    registrafinestra(QStringLiteral("VALL2"), [] { return new Vall(Vall::Tipo::ricostruzione); });
    registrafinestra(QStringLiteral("VALL3"), [] { return new Vall3; });
}
