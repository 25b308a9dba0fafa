/*
 * Lets the user pick a company and a year, then makes them the program's current ones. The
 * constructor fills the companies and proposes the one named in "www"; choosing a company or
 * leaving its field refills the years through `elencaanni`. OK checks the choice again on the
 * register and the disk, opens "pr", sets the shared variables, opens "ct" and "pc", and looks up
 * the revenue account. The free functions at the end serve that account for the postings too.
 */
#include "companies/scelta.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "companies/dialoghi.h"
#include "companies/lavoriarchivi.h"
#include "companies/registroaziende.h"
#include "archives/archivi.h"
#include "archives/moneta.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"

Scelta::Scelta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SCELTA"));
    setWindowTitle(QStringLiteral("Scelte iniziali"));
    controlli::bordofisso(this, Qt::Dialog);

    auto* Label1 = new QLabel(QStringLiteral("Azienda"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    preparaelenco(Combo1, QStringLiteral("Combo1"));
    auto* Label2 = new QLabel(QStringLiteral("Anno di lavoro"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo2 = new QComboBox(this);
    preparaelenco(Combo2, QStringLiteral("Combo2"));
    // After `preparaelenco`, which sets 40 characters: a year needs far fewer.
    Combo2->setMinimumContentsLength(6);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(Combo1, 1, 0, 1, 2);
    g->addWidget(Label2, 2, 0);
    g->addWidget(Combo2, 3, 0);
    g->addWidget(Command1, 3, 1, Qt::AlignRight);
    g->setSizeConstraint(QLayout::SetFixedSize);

    // `activated` comes from the user's choice and not from `setCurrentIndex`, which is why the
    // constructor calls `Combo1_Click` itself.
    connect(Combo1, &QComboBox::activated, this, &Scelta::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &Scelta::Command1_Click);
    Combo1->installEventFilter(this);
    // No cancel button: only a confirmation or the close box leave the window.
    controlli::escapesenzaannulla(this, false);
    controlli::tastipredefiniti(this, Command1, nullptr);

    Combo1->addItems(elencoaziende());
    // Filling an empty list selects its first entry: undone here, so that no company is proposed
    // unless "www" names one.
    Combo1->setCurrentIndex(-1);
    QString ultima;
    if (!leggiwww(ultima)) {
        ui::messaggio(QStringLiteral("Non è stato trovato il file www"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
    } else {
        int i = Combo1->findText(ultima, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // "www" gives the name back without its blanks: a company stored
        // with them is still the one proposed.
        for (int n = 0; i < 0 && n < Combo1->count(); ++n)
            if (Combo1->itemText(n).trimmed() == ultima.trimmed()) i = n;
        if (i >= 0) {
            Combo1->setCurrentIndex(i);
            // Lists the years of the proposed company, as if the user had picked it.
            Combo1_Click();
        }
    }

    controlli::centra(this, 2);
}


bool Scelta::eventFilter(QObject* o, QEvent* e) {
    // Only watches: the event still goes on to the dialog and the list.
    if (o == Combo1 && controlli::uscitadalcampo(e)) Combo1_LostFocus();
    return QDialog::eventFilter(o, e);
}

// Both ways in do the same work; the number tells an error report which of them was running.
void Scelta::Combo1_Click() { elencaanni(1294); }

void Scelta::Combo1_LostFocus() { elencaanni(1295); }

void Scelta::elencaanni(qint16 posizione) {
    // No company chosen: the year list is left as it is.
    if (Combo1->currentText().isEmpty()) return;
    // The archives a restore at another workstation is replacing would each
    // keep the look-up waiting: no year is listed until it ends, and OK says
    // why.
    if (ripristinoincorso(dirdati)) {
        Combo2->clear();
        return;
    }
    riempianni(Combo2, Combo1->currentText(), posizione, QString::number(ui::oggi().year()));
}

void Scelta::archivinonaperti() {
    ui::messaggio(QStringLiteral("Archivi azienda non aperti"), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}

void Scelta::Command1_Click() {
    if (Combo1->currentIndex() < 0) return;
    // Must come before the year test: during a restore `elencaanni` leaves the year list empty,
    // and the test below would return without a word.
    if (!archiviusabili(dirdati)) return;
    if (Combo2->currentIndex() < 0) return;
    const QString anno = Combo2->currentText();
    QString codice;
    // The year list may have aged since it was filled, so company and year are both looked up
    // again. The look-up also loads `bufdatazr`, whose name goes to panel 8 below.
    if (!cercaazienda(Combo1->currentText(), codice) || !esisteanno(anno, codice)) {
        archivinonaperti();
        return;
    }
    apriarchivio(nomearchivio(QStringLiteral("pr"), anno, codice), hpr, 4, 1302);
    // Set before "ct" and "pc" are opened: their names are asked for without year and company,
    // unlike that of "pr" above.
    codazienda = codice;
    annolavoro = anno;
    impostamonetaannolavoro();
    // The panel shows the year only when it is not the current one.
    impostapannello(4, anno == QString::number(ui::oggi().year()) ? QString() : anno);
    impostapannello(8, bufdatazr.ragionesociale);
    // Day and month stay to be typed, the year is fixed: for 2024 the mask is "__/__/2024".
    mascheradata = QStringLiteral("__/__/") + annolavoro;
    apriarchivio(nomearchivio(QStringLiteral("ct")), hct, 2, 1304);
    apriarchivio(nomearchivio(QStringLiteral("pc")), hpc, 1, 1305);

    // Needs "pc" open. A missing account only warns, and the choice is accepted all the same.
    cercacontoricavi();
    accept();
}

void avvisoricavi() {
    ui::beep();
    ui::messaggio(QStringLiteral("Non risulta registrato il conto al quale imputare i ricavi dall'emissione "
                                 "fatture. Vedi Parametri di gestione. Questo dato è molto importante per "
                                 "l'emissione di documenti."),
                  ui::ok, ui::esclamazione, QStringLiteral("Attenzione"));
}

void cercacontoricavi() {
    QString trovata, conto;
    // Key 1 of "pc" is sought by the account's description; the code comes back as the primary
    // key.
    statoisam = VmxGet(hpc, 1, 1, bufparamr.descrizionecontoricavi, trovata, conto, bufpcr);
    if (statoisam != 0) {
        avvisoricavi();
        // Emptied so that `contoricaviregistrato` refuses later without reading "pc".
        conto.clear();
    }
    contoricavi = conto;
}

bool contoricaviregistrato() {
    // Read into a buffer of its own: the postings that ask keep what the
    // windows left in `bufpcr`.
    QString trovata, primaria;
    recconto conto;
    // The code of the record read is compared too, so only the very account counts. An empty
    // `contoricavi` goes straight to the warning.
    if (!contoricavi.isEmpty() && VmxGet(hpc, 0, 1, contoricavi, trovata, primaria, conto) == 0 &&
        primaria == contoricavi)
        return true;
    avvisoricavi();
    return false;
}
