/*
 * Copies the chart of accounts and the stock articles of the current company into one year of
 * another company. Choosing a company fills the list of its years, and OK first proves that the
 * target's archives exist, then copies accounts, brings the account counter over and copies
 * articles, as ticked. The archive calls share the global record buffers and statoisam, so a value
 * needed later is put in a local before the next read. Both ways out after the target is opened go
 * through close(), whose event reads the current company's record back.
 */
#include "admin/copiapc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/finestreadmin.h"
#include "admin/manutenzione.h"
#include "admin/registroaziende.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"

namespace {

// The boxes start ticked, which agrees with Check1 and Check2 being enabled at first: Check4_Click
// runs only on a user's click, not for this setChecked.
QCheckBox* casella(QWidget* padre, const char* nome, const QString& testo) {
    auto* c = new QCheckBox(testo, padre);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(true);
    return c;
}

}  // namespace

Copiapc::Copiapc(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("COPIAPC"));
    setWindowTitle(QStringLiteral("Copia archivi"));
    // The window is created with new and frees itself here. Qt defers the deletion, so
    // Command1_Click may still return normally after close().
    setAttribute(Qt::WA_DeleteOnClose);
    bordofisso(this, Qt::Window);

    auto* Label3 = new QLabel(QStringLiteral("Copia archivi dall'azienda corrente"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: blue"));
    Combo1 = new QComboBox(this);
    preparaelenco(Combo1, QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(320);
    Combo2 = new QComboBox(this);
    preparaelenco(Combo2, QStringLiteral("Combo2"));
    Combo2->setMinimumContentsLength(6);
    // The list of years is still empty when the window is first shown, so the width comes from six
    // characters rather than from the contents.
    Combo2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Check4 = casella(this, "Check4", QStringLiteral("Piano dei conti"));
    Check1 = casella(this, "Check1", QStringLiteral("Clienti"));
    Check2 = casella(this, "Check2", QStringLiteral("Fornitori"));
    Check5 = casella(this, "Check5", QStringLiteral("Magazzino"));
    Command1 = pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    // A separate window, not a dialog: Enter and Escape need their own keys.
    controlli::tastipredefiniti(this, Command1, Command2);

    auto* g = new QGridLayout;
    g->addWidget(Label3, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("All'azienda"), this), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Anno di lavoro"), this), 1, 1);
    g->addWidget(Combo1, 2, 0);
    g->addWidget(Combo2, 2, 1);
    auto* archivi = new QVBoxLayout;
    archivi->addWidget(Check4);
    auto* parti = new QVBoxLayout;
    parti->setContentsMargins(20, 0, 0, 0);
    parti->addWidget(Check1);
    parti->addWidget(Check2);
    archivi->addLayout(parti);
    archivi->addWidget(Check5);
    g->addLayout(archivi, 3, 0, 1, 2);
    g->setColumnStretch(0, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);

    // activated reports only a choice made by the user, so filling or resetting Combo1 below does
    // not start a search for years.
    connect(Combo1, &QComboBox::activated, this, &Copiapc::Combo1_Click);
    connect(Check4, &QCheckBox::clicked, this, &Copiapc::Check4_Click);
    connect(Command1, &QPushButton::clicked, this, &Copiapc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    // Every company but the current one.
    QStringList nomi = elencoaziende();
    // The current company is left out by name. If its record cannot be read, corrente stays empty
    // and no named company is dropped.
    QString corrente;
    if (leggiazienda(codazienda)) corrente = bufdatazr.ragionesociale;
    nomi.removeAll(corrente);
    Combo1->addItems(nomi);
    // addItems selects the first entry of an empty list. Without this reset a company would look
    // chosen while its years had never been loaded.
    Combo1->setCurrentIndex(-1);
    centra(this, 2);
}

void Copiapc::closeEvent(QCloseEvent* e) {
    // The register walks and look-ups overwrote the current company record.
    leggiazienda(codazienda);
    QWidget::closeEvent(e);
}

void Copiapc::Combo1_Click() {
    if (Combo1->currentText().isEmpty()) return;
    // This year is preselected only if the target has it. With 2023 and 2024 listed and today in
    // 2025, nothing is selected and OK is refused until a year is picked.
    riempianni(Combo2, Combo1->currentText(), 1294, QString::number(ui::oggi().year()));
}

// Customers and suppliers are part of the chart, so they can be chosen only with it. Their ticks
// are kept while disabled and do no harm: only copiapiano reads them, and it runs only when Check4
// is ticked.
void Copiapc::Check4_Click() {
    Check1->setEnabled(Check4->isChecked());
    Check2->setEnabled(Check4->isChecked());
}

void Copiapc::Command1_Click() {
    const QString anno = Combo2->currentText();
    QString codice;
    // A name that is not found must never leave the copy aimed at whatever
    // company the look-up found before.
    const bool trovata = !Combo1->currentText().isEmpty() && cercaazienda(Combo1->currentText(), codice);
    qint32 h = 0;
    // Opening "ct" serves only to prove that the year exists, and the tests before it keep an
    // empty year or an unknown company out of the file name. This refusal leaves the window open
    // for another choice.
    if (!trovata || anno.isEmpty() || VmxOpen(nomearchivio(QStringLiteral("ct"), anno, codice), 0, 3, h, VmxPassword) != 0) {
        rifiuto(QStringLiteral("Archivi non presenti"));
        return;
    }
    VmxClose(h);

    qint32 hpr2 = 0;
    // The target's "pr" gets its own handle, hpr2, while hpr stays on the current company's. It is
    // opened even when only articles are to be copied.
    statoisam = VmxOpen(nomearchivio(QStringLiteral("pr"), anno, codice), 0, 3, hpr2, VmxPassword);
    erroriarchivi(2, 4, 959);
    QString t, k;
    statoisam = VmxGet(hpr2, 0, 1, QStringLiteral("conto"), t, k, bufprr);
    erroriarchivi(5, 4, 960);
    // Outcome and value are put aside at once, because later calls overwrite both statoisam and
    // bufprr.
    const bool contoletto = statoisam == 0;
    const qint32 contodestinazione = bufprr.valore;

    if (Check4->isChecked()) {
        // Both counters must be known before anything is copied.
        recprogressivo corrente;
        const bool correnteletto = VmxGet(hpr, 0, 1, QStringLiteral("conto"), t, k, corrente) == 0;
        // A target whose counter is already above 50 is refused: 50 passes, 51 does not. This
        // refusal also gives up the articles, even if ticked, and closes the window.
        if (!contoletto || !correnteletto || contodestinazione > 50) {
            rifiuto(QStringLiteral("Operazione non effettuabile"));
            statoisam = VmxClose(hpr2);
            erroriarchivi(3, 4, 961);
            close();
            return;
        }
        {
            // The braces end the wait cursor as soon as the accounts are copied, since the
            // destructor restores the normal one.
            Clessidra p;
            copiapiano(nomearchivio(QStringLiteral("pc"), anno, codice));
        }
        // The target's "conto" record takes the current company's value but keeps its own text.
        // With 120 here and 35 in the target, the target ends with 120. The value goes into a
        // local because the second read fills the same bufprr.
        statoisam = VmxGet(hpr, 0, 1, QStringLiteral("conto"), t, k, bufprr);
        erroriarchivi(5, 4, 964);
        const qint32 valore = bufprr.valore;
        statoisam = VmxGet(hpr2, 0, 1, QStringLiteral("conto"), t, k, bufprr);
        erroriarchivi(5, 4, 965);
        bufprw.testo = bufprr.testo;
        bufprw.valore = valore;
        statoisam = VmxPut(hpr2, QStringLiteral("conto"), bufprw, 2);
        erroriarchivi(4, 4, 966);
    }
    statoisam = VmxClose(hpr2);
    erroriarchivi(3, 4, 967);
    if (Check5->isChecked()) {
        Clessidra p;
        copiamagazzino(anno, codice);
    }
    close();
}

// Walks the current chart on the shared handle hpc and writes the accepted accounts to the target
// under the same key. The target must already have passed the checks in Command1_Click.
void Copiapc::copiapiano(const QString& nome) {
    qint32 h = 0;
    statoisam = VmxOpen(nome, 0, 3, h, VmxPassword);
    erroriarchivi(2, 1, 962);
    const bool clienti = Check1->isChecked(), fornitori = Check2->isChecked();
    QString t, k;
    VmxBOF(hpc, 1);
    VmxGet(hpc, 1, 1, QString(), t, k, bufpcr);
    while ((statoisam = VmxGet(hpc, 1, 2, QString(), t, k, bufpcr)) == 0) {
        const QString& tipo = bufpcr.tipo;
        // Types "m" and "cc" are copied whatever the ticks; "c" needs customers and "f" suppliers.
        // With only suppliers ticked, "m", "cc" and "f" go over and "c" stays behind. Other types
        // are skipped.
        const bool copia = tipo == QLatin1String("m") || tipo == QLatin1String("cc") ||
                           (tipo == QLatin1String("c") && clienti) || (tipo == QLatin1String("f") && fornitori);
        if (!copia) continue;
        // The write buffer is global and reused on each turn, so it is emptied first: nothing of
        // the previous account can remain in this one.
        bufpcw = recconto{};
        copiaconto();
        // An account already in the target keeps the target's record.
        VmxPut(h, k, bufpcw, 1);
        VmxFlush(h);
    }
    statoisam = VmxClose(h);
    erroriarchivi(3, 1, 963);
}

// Copies the articles as master data only: each one arrives in the target without the current
// company's stock, movements or last purchase and sale.
void Copiapc::copiamagazzino(const QString& anno, const QString& codice) {
    qint32 h = 0, hcorrente = 0;
    statoisam = VmxOpen(nomearchivio(QStringLiteral("ma"), anno, codice), 0, 3, h, VmxPassword);
    erroriarchivi(2, 14, 2200);
    // The current articles under a handle of this window's own: other
    // windows may be working on the shared one meanwhile.
    apriarchivio(nomearchivio(QStringLiteral("ma")), hcorrente, 14, 26);
    QString t, k;
    VmxBOF(hcorrente, 0);
    while ((statoisam = VmxGet(hcorrente, 0, 2, QString(), t, k, bufmar)) == 0) {
        bufmaw = recarticolo{};
        copiaarticolo();
        // These resets must follow copiaarticolo and precede the write, or figures of the current
        // company could reach the target.
        bufmaw.esistenzainiziale = bufmaw.carico = bufmaw.valorecarico = bufmaw.scarico = bufmaw.valorescarico = 0;
        bufmaw.esistenza = bufmaw.impegnato = bufmaw.ordinato = bufmaw.disponibilita = 0;
        bufmaw.resoclienti = bufmaw.valoreresoclienti = bufmaw.resofornitori = bufmaw.valoreresofornitori = 0;
        bufmaw.scortaminima = bufmaw.ultimoprezzoacquisto = 0;
        // The two dates are text fields and receive the string "0", not an empty one.
        bufmaw.ultimadataacquisto = bufmaw.ultimadatavendita = QStringLiteral("0");
        // Written in the same mode as the accounts, so an article already in the target keeps its
        // record and its own stock figures.
        VmxPut(h, k, bufmaw, 1);
        VmxFlush(h);
    }
    statoisam = VmxClose(h);
    erroriarchivi(3, 14, 2201);
    chiudiarchivio(hcorrente, 14, 45);
}
