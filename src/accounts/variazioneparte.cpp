#include "accounts/variazioneparte.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <optional>

#include "accounts/anagrafica.h"
#include "accounts/camponome.h"
#include "accounts/pianoconti.h"
#include "accounts/ricerca.h"
#include "accounts/variazioneconto.h"
#include "safekeeping/usoarchivicomuni.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

VariazioneParte::VariazioneParte(const Regole& regole, QWidget* parent) : QWidget(parent), regole_(regole) {
    setObjectName(regole.nome);
    setWindowTitle(regole.titolo);
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    SSTab1 = new AnagraficaNote(this);
    // A name is looked up only at "&Registra", where the party itself passes.
    SSTab1->controllonome = false;
    SSTab1->TEXT7->setObjectName(QStringLiteral("Text7"));
    Label27 = new QLabel(regole.etichetta, this);
    Label27->setObjectName(QStringLiteral("Label27"));
    text17 = camponome(this, QStringLiteral("text17"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
}

void VariazioneParte::completa() {
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    auto* basso = new QHBoxLayout;
    basso->addWidget(Label27);
    basso->addWidget(text17);
    basso->addStretch();
    basso->addWidget(Command1);
    basso->addWidget(Command2);
    v->addLayout(basso);
    v->setSizeConstraint(QLayout::SetFixedSize);

    text17->installEventFilter(this);
    connect(text17, &controlli::CampoTesto::tastogiu, this, &VariazioneParte::text17_KeyDown);
    connect(Command1, &QPushButton::clicked, this, &VariazioneParte::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VariazioneParte::Command2_Click);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, Command2, &QPushButton::click);
    controlli::installamenumodifica(this);

    if (!nominativo.isEmpty()) text17->setText(nominativo);
    nominativo.clear();
    SSTab1->setEnabled(false);
    SSTab1->caricapagamenti();
    if (regole_.predefinito) SSTab1->pagamentopredefinito();
    // The tabs come first in the focus order but are disabled: the name
    // field is where the window starts.
    text17->setFocus();
    controlli::centra(this, 8);
}

bool VariazioneParte::eventFilter(QObject* o, QEvent* e) {
    if (o == text17 && e->type() == QEvent::FocusIn) evidenziaricerca(text17, true);
    if (o == text17 && controlli::uscitadalcampo(e, o)) lascianome();
    return QWidget::eventFilter(o, e);
}

bool VariazioneParte::nomecaricato() const {
    if (superato_ || !SSTab1->isEnabled() || text17->text() != descrizionecaricata) return false;
    QString codice;
    return cercanome(text17->text(), &codice) && codice == codicecaricato;
}

void VariazioneParte::lascianome() {
    // Loaded again, the party would lose what was typed over it since.
    if (nomecaricato()) {
        evidenziaricerca(text17, false);
        return;
    }
    if (!text17->text().isEmpty() && controlli::versocomando()) {
        // Another party loaded on the way to "&Registra" would be stored
        // unseen, and the edits shown dropped: the command is held back.
        evidenziaricerca(text17, false);
        controlli::rifiuto(regole_.soggetto + QStringLiteral(" indicato non è stato caricato"));
        text17->setFocus();
        return;
    }
    cerca();
}

void VariazioneParte::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

void VariazioneParte::text17_KeyDown(int& codice, int) {
    if (codice == 116) {
        ricercafacilitata(text17, regole_.popup);
        cerca();
    }
    sceltaricerca.clear();
}

void VariazioneParte::cerca() {
    evidenziaricerca(text17, false);
    if (text17->text().isEmpty()) return;
    QString codice;
    if (!cercanome(text17->text(), &codice) || bufpcr.tipo != regole_.tipo) {
        // Nothing else changes: a party loaded before stays, and can be saved.
        ui::beep();
        text17->setFocus();
        return;
    }
    const recconto letto = bufpcr;
    superato_ = false;
    codicecaricato = codice;
    caricato_ = letto;
    SSTab1->svuota();
    svuotaaltro();
    SSTab1->setEnabled(true);
    descrizionecaricata = letto.descrizione;
    SSTab1->mostra(letto);
    pagamentocaricato_ = letto.pagamento;
    mostraaltro(letto);
    if (regole_.svuotaricerca) text17->clear();
    SSTab1->text1->setFocus();
}

QString VariazioneParte::pagamentodascrivere() {
    const QString scelto = SSTab1->pagamentoselezionato();
    if (!scelto.isEmpty()) return scelto;
    // A condition removed from the list since is not dropped unasked.
    if (!pagamentocaricato_.isEmpty()) return pagamentocaricato_;
    if (regole_.predefinito) SSTab1->pagamentopredefinito();
    return SSTab1->pagamentoselezionato();
}

void VariazioneParte::Command1_Click() {
    const QString nome = nomedascrivere(SSTab1->text1->text(), descrizionecaricata);
    if (nome.isEmpty()) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stata inserita la ragione sociale"), ui::ok, ui::esclamazione,
                      regole_.titolovuoto);
        SSTab1->setCurrentIndex(0);
        return;
    }
    // What refuses the save, from the stored record read by code: the party
    // deleted meanwhile, changed since it was loaded (not written over), or
    // its name borne by another entry (only the party itself passes). Asked
    // before the warning, so that a refused save asks nothing first, and
    // again under the lock at the write.
    const recconto caricato = caricato_;
    const Variazione v{codicecaricato, nome,
                       [&caricato](const recconto& ora) { return codifica(ora).dati == codifica(caricato).dati; }};
    // Its box, once any lock is given back; what was typed stays.
    const auto rifiuta = [&](RifiutoVariazione r) {
        // The box asks for the party to be loaded again: its name, typed
        // again, now loads it.
        if (r == RifiutoVariazione::modificata || r == RifiutoVariazione::eliminata) superato_ = true;
        mostrarifiutovariazione(r, regole_.soggetto);
        if (r == RifiutoVariazione::nomeregistrato) {
            SSTab1->setCurrentIndex(0);
            SSTab1->text1->setFocus();
        }
    };
    if (const RifiutoVariazione r = controllavariazione(v, regole_.riscrittura); r != RifiutoVariazione::nessuno) {
        rifiuta(r);
        return;
    }
    // A next year opened already carried the party as it stood: told before
    // the lock is taken.
    if (!confermaavvisi(avvisoannoaperto())) return;
    // A condition the party did not name before is held until the party is
    // stored: never a party naming a condition deleted meanwhile.
    std::optional<CondizioneTenuta> condizione;
    const RifiutoVariazione r = scrivivariazione(
        v,
        [&](const recconto& ora, recconto& scritto) {
            // What the window does not show is kept from the stored record,
            // never from whatever another window left in the buffer.
            bufpcr = ora;
            compila(ora);
            bufpcw.pagamento = pagamentodascrivere();
            if (bufpcw.pagamento != ora.pagamento) condizione.emplace(bufpcw.pagamento);
            scritto = bufpcw;
            return !condizione || condizione->valida();
        },
        regole_.riscrittura, [&] {
            // Given back with the party's lock: the condition's reason is
            // told after.
            if (condizione && condizione->valida()) condizione.reset();
        });
    if (condizione) {
        // What was typed stays, to be saved with another condition.
        condizione->avvisa();
        return;
    }
    if (r != RifiutoVariazione::nessuno) {
        // A failure was reported; what was typed stays, to be saved again.
        rifiuta(r);
        return;
    }

    SSTab1->svuota();
    svuotaaltro();
    SSTab1->setCurrentIndex(0);
    SSTab1->setEnabled(false);
    text17->clear();
    text17->setFocus();
}

void VariazioneParte::Command2_Click() { close(); }
