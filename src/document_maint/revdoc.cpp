#include "document_maint/revdoc.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/date.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "document_maint/revisione.h"
#include "documents/campispedizione.h"
#include "documents/posta.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/spin.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"

namespace {

const NomiPaginaRighe nomirevisione{"Label17", "Label18", "Label10", "Label12", "Label38",  "Option13",
                                    "Option14", "Option15", "Label15", "Label16", "Label11", "Label13"};

}  // namespace

REVDOC::REVDOC(QWidget* parent) : FinestraDocumento(nomirevisione, parent) {
    setObjectName(QStringLiteral("REVDOC"));
    setWindowTitle(QStringLiteral("Revisione documenti"));
    cornicesenzachiusura(this);
    Label17 = esistenza_;
    Label18 = disponibilita_;
    Label10 = totalemerce_;
    Label12 = totalefattura_;
    Label38 = scontocassa_;
    Option13 = articolo_;
    Option14 = barre_;
    Option15 = fornitore_;
    Option1[9]->setText(QStringLiteral("Fattura accomp."));

    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Stampa"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Annulla"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton* b : {Command1, Command2, Command3}) pulsanti->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(pulsanti);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The fields of each page, then the three commands: Qt skips the pages
    // not shown, so the commands follow the fields of the page shown.
    QList<QWidget*> ordine = ordinecampi();
    ordine << Command1 << Command2 << Command3;
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);

    // A press on a kind applies it even when no click follows.
    for (const auto& o : opzioniemissione()) Option1[o.indice]->installEventFilter(this);
    Command1->installEventFilter(this);
    Command3->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &REVDOC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REVDOC::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &REVDOC::Command3_Click);
    controlli::tastipredefiniti(this, nullptr, nullptr);

    // ---- Load ----
    caricapagine(2550);
    Command2->setEnabled(false);
    Label6->setEnabled(false);
    text1->setEnabled(false);
    controlli::centra(this, 8);
}

bool REVDOC::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress)
        for (const auto& k : opzioniemissione())
            if (o == Option1[k.indice] && Option1[k.indice]->isEnabled()) {
                Option1[k.indice]->setChecked(true);
                Option1_Click(k.indice);
            }
    if (controlli::uscitadalcampo(e, o)) {
        // Tab from the last command goes back to the tabs.
        if ((o == Command1 && !Command2->isEnabled()) || o == Command3) SSTab1->setFocus();
    }
    return FinestraDocumento::eventFilter(o, e);
}

// ---- kind and number ---------------------------------------------------------

void REVDOC::text1_GotFocus() {
    const OpzioneEmissione* o = opzione();
    if (!o || caricato_) return;
    Command2->setEnabled(false);
    Combo2->hide();
    Label1->hide();
    fissatipo(*o);
    const QString numero = text1->text();
    azzeraconto();
    azzeratutto();
    // The cleared number shows as an empty field; a number typed before
    // and not refused stays.
    text1->setText(caricamentorifiutato_ ? QString() : numero == QLatin1String("0") ? QString() : numero);
    caricamentorifiutato_ = false;
}

void REVDOC::text1_LostFocus() {
    const OpzioneEmissione* o = opzione();
    if (!o || caricato_ || !text1->isEnabled() || text1->text().isEmpty()) return;
    const CaricamentoRevisione c = caricarevisione(o->indice, text1->text().toLongLong());
    if (c.esito != EsitoCaricamento::caricato) {
        if (c.esito == EsitoCaricamento::rifiutato) ui::beep();
        caricamentorifiutato_ = true;
        text1->setFocus();
        return;
    }
    ui::impostapuntatore(ui::clessidra);
    documentocaricato_ = c.chiave;
    caricatodocumento_ = c.d;
    caricato_ = true;
    Label6->setEnabled(false);
    text1->setEnabled(false);
    Command3->setEnabled(false);
    mostradocumento(c.d);
    ui::impostapuntatore(ui::normale);
}

void REVDOC::mostradocumento(const recdocumento& d) {
    const OpzioneEmissione* o = opzione();
    text2->impostatesto(formattadata(chiaveadata(d.data[size_t(o->tipodocumento)])));
    if (!d.intestatario.isEmpty()) {
        QString trovata, primaria;
        statoisam = VmxGet(hpc, 0, 1, d.intestatario, trovata, primaria, bufpcr);
        erroriarchivi(5, 1, 2575);
        if (statoisam == 0) {
            Text7->setText(bufpcr.descrizione);
            codiceparte_ = d.intestatario;
            mostraconto();
            copiadestinazioni();
        }
        Spin1->blockSignals(true);
        Spin1->impostavalore(d.destinazione);
        Spin1->blockSignals(false);
        mostradestinazione();
    }
    if (d.scontocassa >= 0 && d.scontocassa < Combo1->count()) Combo1->setCurrentIndex(d.scontocassa);

    const std::array<RigaDocumento, 101> righe = posta::righedocumento(d);
    for (size_t i = 1; i <= 100; ++i) {
        e_.editor.righe[i] = righe[i].codice.isEmpty() ? RigaDocumento{} : righe[i];
        // The movements stay the stored record's until it is registered again.
        e_.editor.righe[i].idmovimento.clear();
    }
    // The slots the document was issued with, so that each line keeps its
    // code's rate; a code added to the table since takes a free slot.
    const std::array<SlotIva, 25> memorizzati = posta::slotdocumento(d);
    e_.editor.iva = slotrevisione(memorizzati, leggitabellaiva(2550));
    // The lines keep the amounts they were stored with (one converted from
    // lire is not its converted price multiplied again); only a line changed
    // here is valued again. So do the slots' taxable amounts (one converted
    // from lire is not its converted lines less the cash discount again):
    // only a slot whose lines or discount change is computed again.
    ricordaimponibili(e_.editor, memorizzati, d.scontocassa);
    totalidallerighe();
    visual();
    double totale = 0;
    for (size_t j = 0; j < 25; ++j) totale += d.ivaimponibile[j] + d.ivaimposta[j];
    Label12->setText(formattanumero(totale, QStringLiteral("##,####,###,###0.00")));
    Label10->setText(formattanumero(d.totalemerce, QStringLiteral("##,###,###,##0.00")));

    mostraspedizione({Option16, Option17, Option18, Option19, Option20, Vettorenome, vettorevia, aspetto, colli,
                      pesonetto, pesolordo, text10, datatrasporto, oratrasporto},
                     d);
    aspetto->setText(d.aspetto);
    Option18_Click();
    if (!d.riganote.isEmpty()) Riganote->setText(d.riganote);
}

// ---- commands ------------------------------------------------------------------

void REVDOC::Command1_Click() {
    if (!caricato_ || !opzione() || controlli::valoretesto(text1->text()) == 0) return;
    // A line being typed reaches the document as the window shows it.
    if (!prendicampo()) return;
    raccogli();
    const EsitoControllo controllo =
        controllarevisione(e_, caricatodocumento_.data[size_t(opzione()->tipodocumento)]);
    if (!controllo.superato) {
        mostraesito(controllo);
        return;
    }
    // A document carried into the next year is revised there.
    if (const QString riportato = rifiutodocumentoriportato(caricatodocumento_, AzioneRiportata::revisione);
        !riportato.isEmpty()) {
        controlli::rifiuto(riportato);
        return;
    }
    // A month printed finally or settled definitively, and a next year
    // opened already, are told first: stopped, nothing is written.
    if (!confermaavvisi(avvisirevisione(e_, caricatodocumento_))) return;
    const RegistrazioneRevisione esito = registrarevisione(e_, documentocaricato_, caricatodocumento_, domandanumerosuccessivo);
    if (esito.esito == EsitoRevisione::eliminato) {
        // Nothing left to revise: the window is emptied for another number.
        svuota();
        return;
    }
    if (esito.esito != EsitoRevisione::registrato) {
        if (esito.campo != CampoEmissione::nessuno) {
            EsitoControllo dove;
            dove.segnale = false;
            dove.campo = esito.campo;
            dove.riga = esito.riga;
            mostraesito(dove);
        }
        return;
    }
    valorispedizione(e_.spedizione, SSTab1->isTabEnabled(2));
    svuota();
    Command2->setEnabled(true);
    Combo2->show();
    Label1->show();
    Command2->setFocus();
}

void REVDOC::svuota() {
    caricato_ = false;
    azzeratutto();
    text1->clear();
    text2->impostatesto(QString());
    liberatipo();
    Command3->setEnabled(true);
}

void REVDOC::Command2_Click() {
    if (stampacopie(documentocaricato_)) Command2->setEnabled(false);
}

void REVDOC::Command3_Click() { cornice()->close(); }

void REVDOC::Command6_Click() {
    nominativo = Text7->text();
    const OpzioneEmissione* o = opzione();
    riaprifinestra(o && o->fornitori ? QStringLiteral("varforn") : QStringLiteral("VARCLI"));
    Text7->setFocus();
}

void REVDOC::Form_Activate() {
    // Back from a window that may have renamed the party or read another
    // account: the party held is shown by its code, with the destination the
    // document chose.
    if (!Text7->text().isEmpty() && rileggiparte()) mostradestinazione();
}
