#include "companies/apriaz.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/archiviazienda.h"
#include "companies/dialoghi.h"
#include "companies/installazione.h"
#include "companies/registroaziende.h"
#include "archives/archivi.h"
#include "archives/permessi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

Apriaz::Apriaz(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("APRIAZ"));
    setWindowTitle(QStringLiteral("Apertura archivi nuova azienda"));
    controlli::bordofisso(this, Qt::Dialog);
    setModal(true);

    text5 = campotesto(this, QStringLiteral("text5"), 4);
    text5->setMinimumWidth(60);
    text5->setMaximumWidth(60);
    text5->setText(QString::number(ui::oggi().year()));
    text1 = campotesto(this, QStringLiteral("text1"), 40);
    text2 = campotesto(this, QStringLiteral("text2"), 40);
    text3 = campotesto(this, QStringLiteral("text3"), 40);
    text4 = campotesto(this, QStringLiteral("text4"), 16);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Anno contabile:"), text5);
    f->addRow(QStringLiteral("Ragione sociale:"), text1);
    f->addRow(QStringLiteral("Indirizzo:"), text2);
    f->addRow(QStringLiteral("Città:"), text3);
    f->addRow(QStringLiteral("Partita iva:"), text4);
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(linea);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &Apriaz::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    text5->installEventFilter(this);
    controlli::centra(this, 2);
}

bool Apriaz::eventFilter(QObject* o, QEvent* e) {
    if (o == text5 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        const bool cifra = t.size() == 1 && t[0] >= '0' && t[0] <= '9';
        const bool testo = !t.isEmpty() && t[0].isPrint();
        // Only digits are typed; editing and moving keys keep working.
        if (testo && !cifra) {
            ui::beep();
            return true;
        }
    }
    if (o == text5 && controlli::uscitadalcampo(e)) text5_LostFocus();
    return QDialog::eventFilter(o, e);
}

void Apriaz::text5_LostFocus() {
    const int anno = text5->text().toInt();
    if (anno != 0 && (anno < 1990 || anno > 2030)) {
        ui::beep();
        text5->setFocus();
    }
}

namespace {

// The archives of a free slot that the search passed over, as the user is
// told of them: "Gli archivi del codice AD (2003ADct, 2003ADpc) sono nella
// directory dei dati ma nessuna azienda registrata ha quel codice: sono stati
// lasciati come sono".
QString testoarchivisuldisco(const QString& codice) {
    return QStringLiteral("Gli archivi del codice ") + codice + QStringLiteral(" (") +
           archividellazienda(codice).join(QStringLiteral(", ")) +
           QStringLiteral(") sono nella directory dei dati ma nessuna azienda registrata ha quel codice: sono stati "
                          "lasciati come sono");
}

// The free slot the search would give if the disk held no archives of
// another company: when it has some, the search passed over it.
QString slotsaltato(std::vector<SlotAzienda> slot) {
    for (SlotAzienda& s : slot) s.suldisco = false;
    int conteggio = 0;
    const QString libero = cercaslot(slot, conteggio);
    return libero.isEmpty() || archividellazienda(libero).isEmpty() ? QString() : libero;
}

void giacreata() {
    ui::beep();
    ui::messaggio(QStringLiteral("Archivi già creati"), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}

}  // namespace

EsitoNuovaAzienda creanuovaazienda(const QString& codice, const recazienda& nuova, const QString& anno,
                                   const std::function<void()>& registrata) {
    while (VmxLock(hdataz, codice) != 0) {
    }
    struct Sblocco {
        const QString& codice;
        ~Sblocco() { VmxUnlock(hdataz, codice); }
    } sblocco{codice};
    // Checked again under the lock: the search was made without it.
    QString trovata, primaria;
    recazienda ora;
    const qint16 letto = VmxGet(hdataz, 0, 1, codice, trovata, primaria, ora);
    if (letto == 0 && !ora.ragionesociale.isEmpty()) {
        if (ora.ragionesociale != nuova.ragionesociale) return EsitoNuovaAzienda::slotpreso;
        if (!annidisponibili(codice).isEmpty()) return EsitoNuovaAzienda::esistente;
    } else if (!archividellazienda(codice).isEmpty()) {
        return EsitoNuovaAzienda::suldisco;
    }
    statoisam = VmxPut(hdataz, codice, nuova, 2);
    const bool scritta = statoisam == 0;
    registrata();
    if (!scritta) return EsitoNuovaAzienda::creata;
    // Built in the folder a new year of the company is built in.
    creaannointero(dirdati, cartellanuovoanno(anno, codice), anno, codice, {},
                   [](const PassoCreazione& p) { erroriarchivi(p.operazione, p.archivio, p.posizione); });
    return EsitoNuovaAzienda::creata;
}

void Apriaz::Command1_Click() {
    const int anno = text5->text().toInt();
    if (anno == 0 || anno < 1990 || anno > 2030) {
        ui::beep();
        text5->setFocus();
        return;
    }
    if (ragionesocialevuota(text1)) return;
    const QString nome = nomedascrivere(text1->text());
    QString codice;
    // A company with no year is what a creation stopped after the register
    // was written leaves: making it again completes it in its own slot.
    bool ritrovata = cercaazienda(nome, codice);
    if (ritrovata && !annidisponibili(codice).isEmpty()) {
        giacreata();
        return;
    }
    // The register and the folder the company's archives are made in.
    if (!scritturaconsentita(filedegliarchivi({dirdati + QStringLiteral("dataz")}), dirdati)) return;
    recazienda nuova;
    nuova.ragionesociale = nome;
    nuova.indirizzo = text2->text();
    nuova.citta = text3->text();
    nuova.partitaiva = text4->text();
    nuova.usata = 1;
    nuova.attiva = 1;
    auto registrata = [&] {
        bufdatazw = nuova;
        erroriarchivi(4, 3, 654);
        chiudiarchivio(hpc, 1, 655);
        chiudiarchivio(hpr, 4, 656);
        chiudiarchivio(hct, 2, 657);
        ui::impostapuntatore(ui::clessidra);
    };
    // A slot another workstation took since the search is searched again.
    EsitoNuovaAzienda esito = EsitoNuovaAzienda::slotpreso;
    QString saltato;
    do {
        if (!ritrovata) {
            const std::vector<SlotAzienda> slot = leggislot();
            saltato = slotsaltato(slot);
            int conteggio = 0;
            codice = cercaslot(slot, conteggio);
            if (codice.isEmpty() || conteggio == 100) {
                ui::beep();
                QString testo = QStringLiteral("Non si possono aprire più aziende");
                if (!saltato.isEmpty()) testo += QLatin1Char('\n') + testoarchivisuldisco(saltato);
                ui::messaggio(testo, ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
                return;
            }
        }
        ritrovata = false;
        esito = creanuovaazienda(codice, nuova, QString::number(anno), registrata);
    } while (esito == EsitoNuovaAzienda::slotpreso || esito == EsitoNuovaAzienda::suldisco);
    if (esito == EsitoNuovaAzienda::esistente) {
        giacreata();
        return;
    }
    apriarchivio(nomearchivio(QStringLiteral("pc")), hpc, 1, 770);
    apriarchivio(nomearchivio(QStringLiteral("pr")), hpr, 4, 771);
    apriarchivio(nomearchivio(QStringLiteral("ct")), hct, 2, 772);
    leggiazienda(codazienda);
    ui::impostapuntatore(ui::normale);
    // What the search found on the disk and left there.
    if (!saltato.isEmpty())
        ui::messaggio(testoarchivisuldisco(saltato) + QStringLiteral(". La nuova azienda ha il codice ") + codice,
                      ui::ok, ui::informazione, QStringLiteral("Vesko"));
    accept();
}
