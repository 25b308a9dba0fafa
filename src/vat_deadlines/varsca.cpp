/*
 * Changes or deletes one deadline picked from a list. ElencoScadenze supplies the list, and the
 * overrides here tell it what to scan and which heading to show. A click copies the amount and due
 * date of the line into the two fields; the buttons then act on the chosen line, whose text also
 * yields the key of the deadline. Both go through `ammessa` before anything is written. A change
 * reads the list again, a deletion takes out its own line alone.
 */
#include "vat_deadlines/varsca.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/avvisi.h"
#include "archives/date.h"
#include "archives/riporti.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/campidata.h"

VARSCA::VARSCA(QWidget* parent)
    : ElencoScadenze(QStringLiteral("VARSCA"), QStringLiteral("Variazione scadenzario"),
                     {{"Option1", "Clienti "}, {"Option3", "Fornitori"}}, parent) {
    azzeraentrando = true;
    auto* Label3 = new QLabel(QStringLiteral("Importo:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    text2 = new controlli::CampoNumerico(this);
    text2->setObjectName(QStringLiteral("text2"));
    impostaimporto(text2);
    auto* Label4 = new QLabel(QStringLiteral("Scadenza:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    text3 = campodata(this, QStringLiteral("text3"));
    // Left blank until a click on a line brings its due date.
    text3->impostatesto(QString());
    // `eventFilter` checks the date when the focus leaves this field.
    text3->installEventFilter(this);
    Command1 = new QPushButton(QStringLiteral("&Varia"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Elimina"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command3->setObjectName(QStringLiteral("Command3"));

    auto* campi = new QHBoxLayout;
    campi->addWidget(Label3);
    campi->addWidget(text2);
    campi->addWidget(Label4);
    campi->addWidget(text3);
    campi->addStretch();
    QFrame* Line1 = lineapulsanti(this);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);
    corpo->addLayout(campi);
    corpo->addWidget(Line1);
    corpo->addLayout(pulsanti);

    connect(List1, &QListWidget::itemClicked, this, &VARSCA::List1_Click);
    connect(Command1, &QPushButton::clicked, this, &VARSCA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VARSCA::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &VARSCA::Command3_Click);
    // Last, once the fields exist: `azzeraelenco` uses text2 and text3. A virtual call made by the
    // base constructor would not reach the overrides of this class.
    finiscicostruzione(101);
}

// One unfiltered scan serves both choices, and only the customer or supplier flag changes; VISSCA
// picks a filter instead.
Scansione VARSCA::scansione() const { return {fornitori(), Filtro::nessuno, 1000, Coda::variazione}; }

// "Cliente" is followed by two blanks more than "Fornitore", so the columns after the name start
// at the same place in both headings.
QString VARSCA::intestazione(bool fornitori) const {
    return fornitori
               ? QStringLiteral(" N. e data fatt.   Fornitore                           Importo  Scadenza   Data pag.")
               : QStringLiteral(" N. e data fatt.   Cliente                             Importo  Scadenza   Data pag.");
}

// The fields are emptied with the list, so that they never show values of a line that is gone.
// text1, which VISSCA empties here, is left as it is.
void VARSCA::azzeraelenco() {
    List1->clear();
    text2->clear();
    text3->impostatesto(QString());
}

void VARSCA::List1_Click() {
    QListWidgetItem* voce = List1->currentItem();
    if (!voce) return;
    // The amount as the line shows it ("1.234,50"): the field reads its
    // grouping back.
    const ValoriVariazione v = valorivariazione(voce->text());
    text2->setText(v.testoimporto);
    text3->impostatesto(v.datascadenza);
}

// Line, amount and date are checked before `ammessa`, so no confirmation is asked for a change
// that would then stop on a missing value.
void VARSCA::Command1_Click() {
    QListWidgetItem* voce = rigascelta();
    if (!voce) {
        ui::beep();
        return;
    }
    QString data;
    // With the amount missing the date is not looked at: one message at a time. `data` receives
    // the date that goes to the write below.
    if (!numeroinserito(text2, "Non è stato inserito l'importo") ||
        !datainserita(text3, "Non è stata inserita la data", controlladata, data))
        return;
    if (!ammessa(voce, AzioneRiportata::modifica)) return;
    // On a failure (reported) the list and the fields stay as they are; a
    // deadline changed or deleted elsewhere since the list was read shows in
    // the list read again (or leaves it), the fields keeping what was typed.
    switch (variascadenza(fornitori(), voce->text(), text2->valore(), dataachiave(data))) {
    // Fields and list are emptied first, then the list is read again with the new values.
    case EsitoVariazione::variata:
        azzeraelenco();
        carica();
        break;
    case EsitoVariazione::modificata:
    case EsitoVariazione::eliminata: carica(); break;
    case EsitoVariazione::fallita:
    case EsitoVariazione::riportata: break;
    }
}

void VARSCA::Command2_Click() {
    QListWidgetItem* voce = rigascelta();
    if (!voce) {
        ui::beep();
        return;
    }
    if (!ammessa(voce, AzioneRiportata::eliminazione)) return;
    switch (eliminascadenza(fornitori(), chiaveriga(voce->text()))) {
    // The one outcome that goes on past the switch, to take the line out and empty the fields. The
    // others return with the fields untouched.
    case EsitoEliminazione::eliminata: break;
    case EsitoEliminazione::riportata: return;
    case EsitoEliminazione::giaeliminata:
        // Told so; the list read again as it stands.
        carica();
        return;
    case EsitoEliminazione::fallita:
        controlli::rifiuto(QStringLiteral("L'operazione non è stata effettuata"));
        return;
    }
    toglieriga(voce);
    text2->clear();
    text3->impostatesto(QString());
}

bool VARSCA::ammessa(QListWidgetItem* voce, AzioneRiportata azione) {
    // A deadline carried into the next year is acted on there; any other
    // change is told first that the next year will not follow it.
    if (const QString riportata = rifiutoscadenza(fornitori(), chiaveriga(voce->text()), azione);
        !riportata.isEmpty()) {
        // A refusal ends it here, before any warning is put to the user.
        controlli::rifiuto(riportata);
        return false;
    }
    // The answer is the result: on false both callers return without touching the deadline.
    return confermaavvisi(avvisoannoaperto());
}

void VARSCA::Command3_Click() { close(); }

bool VARSCA::eventFilter(QObject* o, QEvent* e) {
    // A date that `controlladata` turns down brings the focus back to the field. The check works
    // on the local copy `d`, and the event still goes on to the base class.
    if (o == text3 && controlli::uscitadalcampo(e, o)) {
        QString d = text3->testo();
        if (!controlladata(d)) text3->setFocus();
    }
    return ElencoScadenze::eventFilter(o, e);
}
