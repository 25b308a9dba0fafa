/*
 * Edits the card of an existing article: a code typed or searched in text11 loads the record into
 * the form SSTab1, and Command1 writes the form back. carica keeps the record as loaded in
 * caricato_, and Command1_Click has it compared with the record read again under the lock, so a
 * change made elsewhere meanwhile is refused and not overwritten. Before that come the checks for
 * duplicate codes, the VAT choice and the notice about the next year. bufmar and bufmaw are shared
 * buffers, so their contents are copied out before other calls reuse them.
 */
#include "articles/varmag.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "articles/regmag.h"
#include "articles/statistiche.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

VARMAG::VARMAG(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VARMAG"));
    setWindowTitle(QStringLiteral("Variazione articolo di magazzino"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    SSTab1 = new ModuloArticolo(this);
    // The code names the record to rewrite, so it is not editable in the form; another article is
    // chosen through text11.
    SSTab1->text1->setReadOnly(true);
    SSTab1->Command3->setText(QStringLiteral("Sfoglia"));
    text11 = new controlli::CampoTesto(this);
    text11->setObjectName(QStringLiteral("text11"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(new QLabel(QStringLiteral("Codice:"), this));
    ricerca->addWidget(text11);
    ricerca->addStretch();
    v->addLayout(ricerca);
    v->addWidget(SSTab1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &VARMAG::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // Escape clicks the cancel button, so both ways end in the same close.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, Command2, &QPushButton::click);
    connect(text11, &controlli::CampoTesto::tastogiu, this, &VARMAG::text11_KeyDown);
    text11->installEventFilter(this);
    SSTab1->pulsanti(Command1, Command2);
    controlli::installamenumodifica(this);
    SSTab1->caricaiva();
    // The form stays disabled until carica has shown an article, and is disabled again after a
    // successful registration.
    SSTab1->setEnabled(false);
    text11->setFocus();
    controlli::centra(this, 8);
}

void VARMAG::accendi(bool acceso) { evidenziacodice(text11, acceso); }

bool VARMAG::eventFilter(QObject* o, QEvent* e) {
    if (o == text11 && e->type() == QEvent::FocusIn) accendi(true);
    if (o == text11 && controlli::uscitadalcampo(e, o)) carica();
    return QWidget::eventFilter(o, e);
}

void VARMAG::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

void VARMAG::text11_KeyDown(int& codice, int) {
    if (codice != 116 && codice != 117) return;
    ricercafacilitata(text11, codice == 116 ? QStringLiteral("ricercam") : QStringLiteral("ricercam2"));
    // codice is a reference: the sender of the signal gets 0 back in place of the key. The other
    // keys return above, unchanged.
    codice = 0;
    carica();
}

void VARMAG::carica() {
    // Put out before the early returns; when the field gains the focus again, eventFilter lights
    // it.
    accendi(false);
    if (text11->text().isEmpty()) return;
    if (cercaarticolo(text11->text()) != 0) {
        ui::beep();
        text11->setFocus();
        return;
    }
    // altri, for one, reads other records into bufmar, so the form and caricato_ work from a copy.
    const recarticolo letto = bufmar;
    caricato_ = letto;
    SSTab1->svuota();
    SSTab1->setEnabled(true);
    SSTab1->mostra(letto);
    SSTab1->mostrafigura(percorsofigura(letto.figura, ui::cartellaprogramma(), dirdati));
    // With the field empty, leaving it makes carica return at once, so the article is not loaded
    // again over what is typed in the form.
    text11->clear();
    text11->setFocus();
}

// Two reads are enough to find another holder of the value. If articles A and B share it and A is
// being edited, a first read of A is not counted and the next one, B, is; if B comes first it is
// counted at once.
int VARMAG::altri(qint16 chiave, const QString& valore) {
    const QString proprio = SSTab1->text1->text();
    QString trovata, primaria;
    int conta = 0;
    if (VmxGet(hma, chiave, 1, valore, trovata, primaria, bufmar) == 0 && bufmar.codice.trimmed() != proprio) ++conta;
    // The next record in key order may carry a different value, so unlike the exact seek above it
    // has to be compared.
    if (VmxGet(hma, chiave, 2, QString(), trovata, primaria, bufmar) == 0 && bufmar.codice != proprio &&
        (chiave == 3 ? bufmar.codicebarre : bufmar.codicefornitore) == valore)
        ++conta;
    return conta;
}

void VARMAG::Command1_Click() {
    const QString codice = SSTab1->text1->text();
    if (codice.isEmpty()) {
        ui::beep();
        text11->setFocus();
        return;
    }
    // altri reads through hma, so the archive is open for both checks and closed on either way out
    // of them.
    aprima();
    const struct {
        qint16 chiave;
        controlli::CampoTesto* campo;
        const char* testo;
    } doppi[] = {{3, SSTab1->text2, "Codice a barre già registrato"},
                 {2, SSTab1->text3, "Codice fornitore già registrato"}};
    for (const auto& d : doppi) {
        // An empty bar code or supplier code is not compared, so several articles may have none.
        if (d.campo->text().isEmpty() || altri(d.chiave, d.campo->text()) == 0) continue;
        controlli::rifiuto(QString::fromUtf8(d.testo));
        chiudima();
        SSTab1->setCurrentIndex(0);
        d.campo->setFocus();
        return;
    }
    chiudima();
    if (!SSTab1->ivascelta()) return;
    // A next year opened already carried the article as it stood; told
    // before any lock is taken.
    if (!confermaavvisi(avvisoannoaperto())) return;
    // The window's fields over the record read again under the lock: what
    // others posted meanwhile to the progressives stays. A change another
    // workstation made to what the window shows is not written over.
    ModuloArticolo* modulo = SSTab1;
    const recarticolo caricato = caricato_;
    // The VAT code looked up under the table's lock once the article's own
    // is held (the order of the postings), and held to the rewrite.
    qint16 iva = -1;
    // iva tells the outcomes apart: -1 the VAT code was not looked up, 0 it is locked, above 0 the
    // lookup failed with that status.
    const qint16 esito = cambiaarticolo(
        codice,
        [modulo](recarticolo& a) {
            // compila writes the form into bufmaw, so the record just read goes in first and what
            // the form does not set keeps its value from under the lock.
            bufmaw = a;
            modulo->compila();
            a = bufmaw;
        },
        1169,
        [&](const recarticolo& letto) {
            // The comparison comes first: a changed article is refused with iva still at -1, which
            // leads to the message about the change below and not to the VAT one.
            if (!stessaanagraficaarticolo(letto, caricato)) return false;
            iva = bloccacodiceiva(modulo->Combo1->currentText());
            return iva == 0;
        });
    // Released before the returns below, so a failed rewrite does not leave the VAT code locked
    // either.
    if (iva == 0) rilasciacodiceiva();
    if (esito == articolorifiutato && iva > 0) {
        SSTab1->rifiutaiva(iva, 1169);
        return;
    }
    if (esito == articolorifiutato) {
        // What was typed stays, to be typed again over the article loaded anew.
        controlli::rifiuto(testomodificato(QStringLiteral("L'articolo")));
        return;
    }
    if (esito == 1) {
        // Deleted by another workstation since it was shown: nothing to rewrite.
        ui::beep();
        text11->setFocus();
        return;
    }
    if (esito != 0) {
        // The rewrite failed and was reported: what was typed stays.
        SSTab1->setCurrentIndex(0);
        SSTab1->text1->setFocus();
        return;
    }
    SSTab1->svuota();
    SSTab1->setCurrentIndex(0);
    SSTab1->setEnabled(false);
    text11->setFocus();
}
