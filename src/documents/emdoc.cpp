#include "documents/emdoc.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/date.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/pulsantecomando.h"
#include "platform/controls/spin.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

namespace {

const NomiPaginaRighe nomiemissione{"Label24", "Label25", "Label20", "Label21", "Label8",  "Option21",
                                    "Option22", "Option23", "Label22", "Label23", "Label18", "Label19"};

}  // namespace

EMDOC::EMDOC(QWidget* parent) : FinestraDocumento(nomiemissione, parent) {
    setObjectName(QStringLiteral("EMDOC"));
    setWindowTitle(QStringLiteral("Emissione documenti"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    variazioneparte_ = true;
    descrizionesupagina_ = true;
    Label24 = esistenza_;
    Label25 = disponibilita_;
    Label20 = totalemerce_;
    Label21 = totalefattura_;
    Label8 = scontocassa_;
    Option21 = articolo_;
    Option22 = barre_;
    Option23 = fornitore_;

    CSCmdBtn1 = new controlli::PulsanteComando(Label24->parentWidget(), QStringLiteral("Ordina per codice"), {},
                                               QStringLiteral("A-Z"));
    CSCmdBtn1->setObjectName(QStringLiteral("CSCmdBtn1"));
    CSCmdBtn1->setFixedSize(40, 25);
    CSCmdBtn3 = new controlli::PulsanteComando(Label24->parentWidget(), QStringLiteral("Nuovo articolo"), {},
                                               QStringLiteral("Nuovo"));
    CSCmdBtn3->setObjectName(QStringLiteral("CSCmdBtn3"));
    CSCmdBtn3->setFixedSize(50, 25);
    sottorighe_->addWidget(CSCmdBtn1, 0, 1);
    sottorighe_->addWidget(CSCmdBtn3, 1, 1);

    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Stampa"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Nuovo docum."));
    Command4 = controlli::pulsante(this, QStringLiteral("Command4"), QStringLiteral("&Annulla"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) pulsanti->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(pulsanti);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The fields of each page, then the four commands: Qt skips the pages
    // not shown, so the commands follow the fields of the page shown.
    QList<QWidget*> ordine = ordinecampi({CSCmdBtn1, CSCmdBtn3});
    ordine << Command1 << Command2 << Command3 << Command4;
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);

    connect(Command1, &QPushButton::clicked, this, &EMDOC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &EMDOC::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &EMDOC::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &EMDOC::Command4_Click);
    connect(CSCmdBtn1, &QToolButton::clicked, this, &EMDOC::CSCmdBtn1_Click);
    connect(CSCmdBtn3, &QToolButton::clicked, this, &EMDOC::CSCmdBtn3_Click);
    controlli::tastipredefiniti(this, nullptr, Command4);

    // ---- Load ----
    caricapagine(1263);
    Command2->setEnabled(false);
    text2->impostatesto(oggi);
    text10->setText(QStringLiteral("Vendita"));
    controlli::centra(this, 8);
}

// ---- kind, number, date, party ---------------------------------------------

void EMDOC::text1_GotFocus() {
    const OpzioneEmissione* o = opzione();
    if (!o) return;
    Command2->setEnabled(false);
    Combo2->hide();
    Label1->hide();
    if (numerorifiutato_) text1->clear();
    fissatipo(*o);
    if (!numerorifiutato_) {
        tipodocumento_ = o->tipodocumento;
        contatoredocumento_ = o->contatore;
        QString trovata, primaria;
        statoisam = VmxGet(hpr, 0, 1, contatoredocumento_, trovata, primaria, bufprr);
        erroriarchivi(5, 4, 1288);
        // A counter that could not be read proposes nothing rather than the
        // value of another counter left in the buffer. Past the numbers the
        // series holds already (the documents carried into the year keep
        // theirs while the counter restarts): a proposal is never refused.
        const qint32 proposto = statoisam == 0 ? numerodaproporre(tipodocumento_, bufprr.valore) : 0;
        text1->setText(proposto > 0 ? QString::number(proposto) : QString());
    }
    azzeraconto();
}

void EMDOC::text1_LostFocus() {
    if (!text1->isEnabled() || !opzione()) return;
    // A click on "&Nuovo docum." or "&Annulla" drops the document with its
    // number: the number is not checked on the way, so their click is not
    // lost to a refusal.
    if (const QWidget* verso = QApplication::focusWidget(); verso == Command3 || verso == Command4) return;
    numerorifiutato_ = false;
    const qint64 n = text1->text().toLongLong();
    if (n > 99999) {
        text1->setFocus();
        return;
    }
    TitolareNumero titolare;
    titolare.preso = n == 0;
    if (n != 0) titolare = titolarenumero(tipodocumento_, qint32(n));
    if (titolare.preso) {
        // The document holding the number is named: the user sees why.
        if (titolare.tipo != 0) controlli::rifiuto(testonumeropreso(titolare));
        else ui::beep();
        numerorifiutato_ = true;
        text1->setFocus();
        return;
    }
    Label6->setEnabled(false);
    text1->setEnabled(false);
}

void EMDOC::text2_LostFocus() {
    const QString t = text2->testo();
    if (t == mascheradata || t == QLatin1String("__/__/____")) text2->impostatesto(oggi);
}

// ---- lines -----------------------------------------------------------------

// ---- shipping --------------------------------------------------------------

// ---- registration and commands ---------------------------------------------

void EMDOC::Command1_Click() {
    if (!opzione()) return;
    // A line being typed reaches the document as the window shows it.
    if (!prendicampo()) return;
    raccogli();
    const EsitoControllo controllo = controllaemissione(e_);
    if (!controllo.superato) {
        mostraesito(controllo);
        return;
    }
    // The next year, opened already, will not follow it, or takes what it
    // leaves open by a further carry-over: told first.
    if (!confermaavvisi(avvisoannoaperto(generatidocumento(opzione()->tipodocumento)))) return;
    ui::impostapuntatore(ui::clessidra);
    const Registrazione esito = registradocumento(e_, domandanumerosuccessivo);
    ui::impostapuntatore(ui::normale);
    text1->setText(e_.numero);
    if (esito.esito != EsitoRegistrazione::registrato) {
        if (esito.esito == EsitoRegistrazione::fallito && esito.riga > 0)
            rigaafuoco(esito.riga, CampoEmissione::codice);
        return;
    }
    iddocumento_ = esito.iddocumento;
    aziendadocumento_ = codazienda;
    annodocumento_ = annolavoro;
    valorispedizione(e_);
    azzeratutto();
    SSTab1->setCurrentIndex(0);
    Label6->setEnabled(true);
    text1->setEnabled(true);
    Command2->setEnabled(true);
    Command2->setFocus();
    Combo2->show();
    Label1->show();
}

void EMDOC::Command2_Click() {
    if (!stampacopie(iddocumento_)) return;
    Command2->setEnabled(false);
    text1->setFocus();
    // A box of the print (no printer: where the file went) leaves the window
    // to be activated again later, and that focus counts as no entry: the
    // next number is proposed all the same.
    if (!text1->hasFocus()) text1_GotFocus();
}

void EMDOC::Command3_Click() {
    // A number refused before is dropped with the document: the number field
    // proposes the next number when it is entered again, and the focus
    // leaving the fields now runs none of their checks.
    numerorifiutato_ = false;
    rifiutando_ = true;
    azzeratutto();
    liberatipo();
    rifiutando_ = false;
}

void EMDOC::Command4_Click() {
    Command3_Click();
    cornice()->hide();
}

void EMDOC::rileggi() {
    leggitabelle(1263);
    // Hidden by "&Annulla" and shown again after a change of company or
    // year: the key of the document registered last names another record in
    // these books (their own invoice 1), so "&Stampa" is no longer offered.
    if (documentoaltrove()) dimenticadocumento();
}

bool EMDOC::documentoaltrove() const {
    return !iddocumento_.isEmpty() && (aziendadocumento_ != codazienda || annodocumento_ != annolavoro);
}

void EMDOC::dimenticadocumento() {
    iddocumento_.clear();
    aziendadocumento_.clear();
    annodocumento_.clear();
    Command2->setEnabled(false);
    Combo2->hide();
    Label1->hide();
}

void EMDOC::CSCmdBtn1_Click() {
    ui::impostapuntatore(ui::clessidra);
    ordinacodice(e_.editor);
    vaiapagina(0);
    ui::impostapuntatore(ui::normale);
}

void EMDOC::CSCmdBtn3_Click() {
    mostrafinestra(QStringLiteral("REGMAG"), Schema::figlia);
    QString trovata;
    statoisam = VmxGet(hpc, 1, 1, Text7->text(), trovata, appoggio, bufpcr);
}

void EMDOC::Form_Activate() {
    // Back from a window that may have renamed the party or read another
    // account: the party held is shown by its code.
    const bool parte = !Text7->text().isEmpty() && rileggiparte();
    if (!parte) {
        destnome_.fill({});
        destindirizzo_.fill({});
        destcitta_.fill({});
    }
    Spin1->blockSignals(true);
    Spin1->impostavalore(1);
    Spin1->blockSignals(false);
    if (parte) {
        Label30->setText(destnome_[1]);
        Label31->setText(destindirizzo_[1]);
        Label32->setText(destcitta_[1]);
    }
    LabelSPIN->setText(QStringLiteral("1"));
}
