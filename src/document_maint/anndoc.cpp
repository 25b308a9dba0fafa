/*
 * Shows the window that cancels a document, chosen by kind and number, and leaves the work to the
 * functions of annullamento.h. Leaving the number field looks the document up just to show its
 * party's name. "&Elimina" starts afresh from kind and number: first the refusal for a document
 * carried over, then the warnings to confirm, then the cancellation, which gets the paid deadlines
 * the user was told of. Each outcome has its own answer in the window.
 */
#include "document_maint/anndoc.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/variabili.h"
#include "document_maint/annullamento.h"
#include "documents/tipi.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/misure.h"
#include "platform/controls/menumodifica.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

namespace {

const QString titoloerrore = QStringLiteral("Errore");

void avviso(const QString& testo) {
    ui::beep();
    ui::messaggio(testo, ui::ok, ui::esclamazione, titoloerrore);
}

// Brings the field into 0-100000 before the cast, which could not hold every double: -5 gives 0,
// 742 stays 742, 123456 gives 100000. Zero means no number, 100000 one too large to exist.
qint32 numerocampo(double valore) { return valore > 99999 ? 100000 : valore < 0 ? 0 : qint32(valore); }

}  // namespace

ANNDOC::ANNDOC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNDOC"));
    setWindowTitle(QStringLiteral("Annullamento documento"));
    controlli::bordofisso(this, Qt::Dialog);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    setFont(f);

    Frame1 = new QGroupBox(QStringLiteral("Documento"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    int sinistra = 0, destra = 0;
    // The option's index is its place in `Option1`; places without a kind, such as 3, stay null.
    // Indexes 1, 2, 4, 5 and 8 fill the left column, 9 to 12 the right.
    for (const TipoAnnullabile& t : tipiannullabili()) {
        const int i = t.indice;
        auto* o = new QRadioButton(t.didascalia, Frame1);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[size_t(i)] = o;
        if (i <= 8) g->addWidget(o, sinistra++, 0);
        else g->addWidget(o, destra++, 1);
        // `clicked` comes from the user and not from `setChecked`, so the first choice below does
        // not run `Option1_Click` while `text3` and `Label2` do not exist yet.
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[1]->setChecked(true);

    Label1 = new QLabel(QStringLiteral("Numero:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text3 = new controlli::CampoNumerico(this);
    text3->setObjectName(QStringLiteral("text3"));
    text3->impostacifre(5, 0);
    text3->setAlignment(Qt::AlignRight);
    controlli::larghezzafissa(text3, 735);
    // Starts as "Cliente" to match the option checked above, the offer, which is a customer's
    // document.
    Label2 = new QLabel(QStringLiteral("Cliente"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label3->setFixedWidth(controlli::twip(0, 0, 3975, 0).width());
    auto* riga = new QFrame(this);
    riga->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Elimina"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    // Dialog buttons are auto-default unless told otherwise: Enter in the number field would press
    // one of them, and "&Elimina" must be pressed on purpose.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    auto* alto = new QHBoxLayout;
    alto->addWidget(Frame1);
    auto* numero = new QHBoxLayout;
    numero->addWidget(Label1);
    numero->addWidget(text3);
    alto->addLayout(numero);
    auto* v = new QVBoxLayout(this);
    v->addLayout(alto);
    v->addWidget(Label2);
    v->addWidget(Label3);
    v->addWidget(riga);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Without this filter `text3_LostFocus` is never reached.
    text3->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &ANNDOC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ANNDOC::Command2_Click);
    controlli::installamenumodifica(this);
    controlli::centra(this, 2);
}

bool ANNDOC::eventFilter(QObject* o, QEvent* e) {
    if (o == text3 && controlli::uscitadalcampo(e, o)) text3_LostFocus();
    return QDialog::eventFilter(o, e);
}

// Goes by the table and not by the array, whose gaps are null pointers. 0 means nothing checked,
// and no kind has that index.
qint16 ANNDOC::indicescelto() const {
    for (const TipoAnnullabile& t : tipiannullabili())
        if (Option1[size_t(t.indice)]->isChecked()) return t.indice;
    return 0;
}

void ANNDOC::Option1_Click(int indice) {
    // Numbers run by kind: the one typed for the former kind would name another document.
    text3->clear();
    const TipoAnnullabile* t = tipoannullabile(qint16(indice));
    Label2->setText(t && t->fornitore ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"));
}

void ANNDOC::text3_LostFocus() {
    const qint32 numero = numerocampo(text3->valore());
    const TipoAnnullabile* t = tipoannullabile(indicescelto());
    // An empty field can be left without a message.
    if (numero == 0 || !t) return;
    // Only the party's name is kept from the look-up: "&Elimina" reads the
    // document again by kind and number.
    QString trovata, chiave;
    recdocumento d;
    // "xx" is open just for this read and closed before any outcome is handled, so nothing stays
    // open while a message waits.
    aprixx();
    // The kind's number is also the key of "xx" to search. A number over 99999 counts as not
    // found, without a read.
    const qint16 esito = numero > 99999 ? qint16(1)
                                        : VmxGet(hxx, t->tipodocumento, 1, numerocinque(numero), trovata, chiave, d);
    chiudixx();
    if (esito != 0) {
        ui::beep();
        // Back to the number, so that the user corrects it or empties the field.
        text3->setFocus();
        return;
    }
    // The party's code is sought in the chart of accounts. For kind 12, the "Corrispettivo", a
    // party not found there is let pass without a warning.
    statoisam = VmxGet(hpc, 0, 1, d.intestatario, trovata, chiave, bufpcr);
    if (statoisam == 0) {
        Label3->setText(bufpcr.descrizione);
    } else if (t->tipodocumento != 12) {
        avviso(QStringLiteral("Il nominativo non risulta registrato nel piano dei conti"));
        text3->setFocus();
    }
}

void ANNDOC::Command1_Click() {
    const qint32 numero = numerocampo(text3->valore());
    if (numero == 0) {
        ui::beep();
        return;
    }
    // A month printed finally or settled definitively, and paid deadlines,
    // are told first: stopped, nothing changes.
    // A document carried into the next year is cancelled there.
    if (const QString riportato = rifiutoannullamento(indicescelto(), numero); !riportato.isEmpty()) {
        controlli::rifiuto(riportato);
        return;
    }
    // Filled by `avvisiannullamento` and handed on to `annulladocumento`, which refuses if the
    // deadlines paid by then are not the ones shown here.
    std::vector<ScadenzaPagata> pagate;
    if (!confermaavvisi(avvisiannullamento(indicescelto(), numero, pagate))) return;
    switch (annulladocumento(indicescelto(), numero, &pagate)) {
    case EsitoAnnullamento::annullato:
        // The number is emptied so that a second press finds nothing to cancel, and the focus
        // moves away from "&Elimina".
        text3->clear();
        Label3->clear();
        Command2->setFocus();
        break;
    case EsitoAnnullamento::mancante: ui::beep(); break;
    case EsitoAnnullamento::rifiutato: avviso(QStringLiteral("Non è possibile annullare il documento selezionato")); break;
    // Nothing to add: `annulladocumento` has already told the user about both.
    case EsitoAnnullamento::fallito:
    case EsitoAnnullamento::riportato: break;
    }
}

void ANNDOC::Command2_Click() { close(); }
