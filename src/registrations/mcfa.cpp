#include "registrations/mcfa.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "registrations/protocollo.h"
#include "shell/cornice.h"
#include "shell/mdiform1.h"
#include "vat_deadlines/campidata.h"

namespace {

// Backspace and the digits pass; any other character is dropped with a beep.
void solocifre(int& carattere) {
    if ((carattere >= '0' && carattere <= '9') || carattere == 8) return;
    carattere = 0;
    ui::beep();
}

// An amount of the window: euro two decimals and six whole digits, lire
// whole numbers of `cifrelire` digits.
controlli::CampoNumerico* importo(QWidget* padre, const QString& nome, int cifrelire) {
    return euro == 1 ? controlli::numero(padre, nome, 6, 2, true) : controlli::numero(padre, nome, cifrelire, 0, true);
}

}  // namespace

MCFA::MCFA(QWidget* parent) : MCFA(false, parent) {}

MCFA::MCFA(bool notacredito, QWidget* parent) : QWidget(parent), notacredito_(notacredito) {
    // Neither purchase window opens the credit note's while one is open.
    abilitanotacreditofornitore(false);
    setObjectName(notacredito ? QStringLiteral("MCCA") : QStringLiteral("MCFA"));
    setWindowTitle(notacredito ? QStringLiteral("Registrazione nota di credito fornitore")
                               : QStringLiteral("Registrazione fattura acquisto"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);

    text1 = campodata(this, QStringLiteral("text1"));
    text7 = controlli::campo(this, QStringLiteral("text7"), 5);
    text2 = controlli::campo(this, QStringLiteral("text2"), 6);
    text3 = campodata(this, QStringLiteral("text3"));
    text5 = controlli::campo(this, QStringLiteral("text5"), 30);
    text6 = importo(this, QStringLiteral("text6"), 9);
    Label2 = controlli::etichetta(this, QStringLiteral("Label2"),
                                  notacredito ? QStringLiteral("N. nota cr.:") : QStringLiteral("N. fattura:"));
    Label3 = controlli::etichetta(this, QStringLiteral("Label3"),
                                  notacredito ? QStringLiteral("Data n.c.:") : QStringLiteral("Data fatt.:"));
    Label6 = controlli::etichetta(this, QStringLiteral("Label6"),
                                  notacredito ? QStringLiteral("Importo n.c.:") : QStringLiteral("Importo fattura:"));
    for (int i = 0; i < 9; ++i) {
        const size_t n = size_t(i);
        controp[n] = controlli::campo(this, controlli::nomeriga("controp", i), 30);
        imponibile[n] = importo(this, controlli::nomeriga("imponibile", i), 11);
        codiva[n] = controlli::campo(this, controlli::nomeriga("codiva", i));
        importoiva[n] = importo(this, controlli::nomeriga("importoiva", i), 11);
    }
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command4 = controlli::pulsante(this, QStringLiteral("Command4"), QStringLiteral("&Annulla"));

    auto* testata = new QGridLayout;
    const auto voce = [&](int riga, int colonna, QLabel* etichetta, QWidget* campo) {
        testata->addWidget(etichetta, riga, colonna);
        testata->addWidget(campo, riga, colonna + 1, Qt::AlignLeft);
    };
    const auto didascalia = [&](const char* nome, const char* testo) {
        return controlli::etichetta(this, QString::fromLatin1(nome), QString::fromUtf8(testo));
    };
    text7->setFixedWidth(controlli::twip(0, 0, 900, 0).width());
    text2->setFixedWidth(controlli::twip(0, 0, 1100, 0).width());
    text6->setFixedWidth(controlli::twip(0, 0, 1700, 0).width());
    text5->setMinimumWidth(controlli::twip(0, 0, 4200, 0).width());
    voce(0, 0, didascalia("Label1", "Data reg.:"), text1);
    voce(0, 2, didascalia("Label7", "Protocollo:"), text7);
    voce(1, 0, Label2, text2);
    voce(1, 2, Label3, text3);
    voce(2, 0, didascalia("Label5", "Fornitore:"), text5);
    voce(3, 0, Label6, text6);
    testata->setColumnStretch(4, 1);

    auto* righe = new QGridLayout;
    righe->addWidget(didascalia("Label8", "Conto"), 0, 0);
    righe->addWidget(didascalia("Label9", "Imponibile"), 0, 1);
    righe->addWidget(didascalia("Label10", "Codice iva"), 0, 2);
    righe->addWidget(didascalia("Label11", "Importo iva"), 0, 3);
    for (int i = 0; i < 9; ++i) {
        const size_t n = size_t(i);
        controp[n]->setMinimumWidth(controlli::twip(0, 0, 4200, 0).width());
        imponibile[n]->setFixedWidth(controlli::twip(0, 0, 1700, 0).width());
        codiva[n]->setFixedWidth(controlli::twip(0, 0, 900, 0).width());
        importoiva[n]->setFixedWidth(controlli::twip(0, 0, 1700, 0).width());
        righe->addWidget(controp[n], i + 1, 0);
        righe->addWidget(imponibile[n], i + 1, 1);
        righe->addWidget(codiva[n], i + 1, 2);
        righe->addWidget(importoiva[n], i + 1, 3);
    }

    auto* v = new QVBoxLayout(this);
    v->addLayout(testata);
    v->addLayout(righe);
    v->addLayout(controlli::rigapulsanti(Command1, Command4));
    v->setSizeConstraint(QLayout::SetFixedSize);

    QList<QWidget*> ordine = {text1, text7, text2, text3, text5, text6};
    for (size_t n = 0; n < 9; ++n) ordine << controp[n] << imponibile[n] << codiva[n] << importoiva[n];
    ordine << Command1 << Command4;
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    for (QWidget* w : ordine) w->installEventFilter(this);

    connect(text7, &controlli::CampoTesto::tastopremuto, this, [](int& c) { solocifre(c); });
    connect(text2, &controlli::CampoTesto::tastopremuto, this, [](int& c) { solocifre(c); });
    connect(text3, &controlli::CampoTesto::tastopremuto, this, [](int& c) { solocifre(c); });
    connect(text5, &controlli::CampoTesto::tastogiu, this, [this](int& t, int) {
        if (t == 116) ricercafacilitata(text5, QStringLiteral("ricerca3"));
    });
    for (size_t n = 0; n < 9; ++n)
        connect(controp[n], &controlli::CampoTesto::tastogiu, this, [this, n](int& t, int) {
            if (t == 116) ricercafacilitata(controp[n], QStringLiteral("ricerca5"));
        });
    connect(Command1, &QPushButton::clicked, this, &MCFA::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &MCFA::Command4_Click);
    controlli::tastipredefiniti(this, Command1, Command4);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

bool MCFA::eventFilter(QObject* o, QEvent* e) {
    const bool entrata = controlli::entratanelcampo(e);
    const bool uscita = controlli::uscitadalcampo(e, o);
    if (!entrata && !uscita) return QWidget::eventFilter(o, e);
    if (o == text1) {
        if (entrata) text1_GotFocus();
        else text1_LostFocus();
    } else if (o == text7) {
        if (entrata) text7_GotFocus();
        else text7_LostFocus();
    } else if (o == text2) {
        if (entrata) text2->selectAll();
    } else if (o == text3) {
        if (entrata) text3_GotFocus();
        else text3_LostFocus();
    } else if (o == text5) {
        if (entrata) statoricercaf5();
        else text5_LostFocus();
    }
    for (int i = 0; i < 9; ++i) {
        if (o == controp[size_t(i)]) {
            if (entrata) statoricercaf5();
            else controp_LostFocus(i);
        } else if (o == codiva[size_t(i)]) {
            if (entrata) codiva[size_t(i)]->selectAll();
            else codiva_LostFocus(i);
        }
    }
    return QWidget::eventFilter(o, e);
}

void MCFA::closeEvent(QCloseEvent* e) {
    abilitanotacreditofornitore(true);
    QWidget::closeEvent(e);
}

void MCFA::text1_GotFocus() { text1->impostatesto(mascheradata); }

void MCFA::text1_LostFocus() {
    if (datavuota(text1->testo())) text1->impostatesto(oggi);
    QString data = text1->testo();
    if (!controlladataanno(data)) {
        text1->setFocus();
        return;
    }
    avvisogiornale(data);
}

void MCFA::text7_GotFocus() {
    text7->setText(QString::number(propostaprotocollo()));
    text7->selectAll();
}

void MCFA::text7_LostFocus() {
    if (!controllaprotocollo(text7->text(), text1->testo())) text7->setFocus();
}

void MCFA::text3_GotFocus() { entratadata(text3); }

void MCFA::text3_LostFocus() {
    if (datavuota(text3->testo())) text3->impostatesto(text1->testo());
    QString data = text3->testo();
    if (!controlladata(data)) text3->setFocus();
}

void MCFA::text5_LostFocus() {
    puliscistato();
}

void MCFA::controp_LostFocus(int i) {
    puliscistato();
    (void)i;
}

void MCFA::codiva_LostFocus(int i) { (void)i; }

void MCFA::Command1_Click() {}

void MCFA::svuota() {
    for (controlli::CampoTesto* c : {text2, text3, text5, static_cast<controlli::CampoTesto*>(text6), text7})
        c->clear();
    text3->impostamaschera(QString());
    for (size_t n = 0; n < 9; ++n) {
        controp[n]->clear();
        imponibile[n]->clear();
        codiva[n]->clear();
        importoiva[n]->clear();
    }
    text1->setFocus();
}

void MCFA::Command4_Click() { close(); }
