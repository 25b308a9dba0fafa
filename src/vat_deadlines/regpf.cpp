#include "vat_deadlines/regpf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/avvisi.h"
#include "archives/date.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/campidata.h"

namespace {

// The payment date field left or used: the bare mask becomes today's date.
bool controllapagamento(controlli::CampoTesto* campo, QString& data) {
    data = campo->testo();
    if (data == mascheradata || data == QLatin1String("__/__/____")) {
        data = oggi;
        campo->impostatesto(data);
    }
    QString controllo = data;
    return controlladata(controllo);
}

}  // namespace

REGPF::REGPF(QWidget* parent)
    : ElencoScadenze(QStringLiteral("REGPF"), QStringLiteral("Registrazione pagamenti"),
                     {{"Option1", "Clienti "}, {"Option3", "Fornitori"}}, parent) {
    azzeraentrando = true;
    auto* Label3 = new QLabel(QStringLiteral("Data pagamento"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    text2 = campodata(this, QStringLiteral("text2"));
    text2->impostatesto(oggi);
    text2->installEventFilter(this);
    rigadata->addSpacing(30);
    rigadata->addWidget(Label3);
    rigadata->addWidget(text2);
    Command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    corpo->addLayout(pulsanti);
    connect(Command1, &QPushButton::clicked, this, &REGPF::Command1_Click);
    finiscicostruzione(90);
}

Scansione REGPF::scansione() const { return {fornitori(), Filtro::aperte, 1000, Coda::pagamento}; }

QString REGPF::intestazione(bool fornitori) const {
    return fornitori ? QStringLiteral(" N. e data fatt.   Fornitore                           Importo  Scadenza ")
                     : QStringLiteral(" N. e data fatt.   Cliente                             Importo  Scadenza ");
}

void REGPF::Command1_Click() {
    QListWidgetItem* voce = rigascelta();
    if (!voce) {
        ui::beep();
        return;
    }
    // A click does not always pass through the field's exit check.
    QString data;
    if (!controllapagamento(text2, data)) {
        text2->setFocus();
        return;
    }
    // A deadline carried into the next year is paid there; any other
    // payment is told first that the next year will not follow it.
    const QString chiave = chiaveriga(voce->text());
    if (const QString riportata = rifiutoscadenza(fornitori(), chiave, AzioneRiportata::pagamento);
        !riportata.isEmpty()) {
        controlli::rifiuto(riportata);
        return;
    }
    if (!confermaavvisi(avvisoannoaperto())) return;
    // The line stays when the payment could not be stored; one paid or
    // deleted meanwhile elsewhere leaves the list, read again as it stands.
    switch (pagascadenza(fornitori(), chiave, dataachiave(data))) {
    case EsitoPagamento::pagata: toglieriga(voce); break;
    case EsitoPagamento::giapagata:
    case EsitoPagamento::eliminata: carica(); break;
    case EsitoPagamento::fallito:
    case EsitoPagamento::riportata: break;
    }
}

bool REGPF::eventFilter(QObject* o, QEvent* e) {
    if (o == text2 && controlli::uscitadalcampo(e, o)) {
        QString d;
        if (!controllapagamento(text2, d)) text2->setFocus();
    }
    return ElencoScadenze::eventFilter(o, e);
}
