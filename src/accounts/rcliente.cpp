#include "accounts/rcliente.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/anagrafica.h"
#include "accounts/finestreconti.h"
#include "accounts/pianoconti.h"
#include "admin/finestreadmin.h"
#include "archives/archivi.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/spin.h"
#include "platform/ui/ui.h"

RCLIENTE::RCLIENTE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RCLIENTE"));
    setWindowTitle(QStringLiteral("Registrazione cliente"));
    bordofisso(this, Qt::Window);
    SSTab1 = new AnagraficaNote(this);

    auto* dest = new QWidget(SSTab1);
    Spin = new controlli::Spin(dest);
    Spin->setObjectName(QStringLiteral("Spin"));
    Spin->impostalimiti(1, 30);
    Spin->impostavalore(1);
    Label30 = new QLabel(QStringLiteral("1"), dest);
    Label30->setObjectName(QStringLiteral("Label30"));
    auto campo = [dest](const char* nome) {
        auto* t = new controlli::CampoTesto(dest);
        t->setObjectName(QString::fromLatin1(nome));
        t->setMaxLength(30);
        t->setMinimumWidth(300);
        return t;
    };
    text21 = campo("text21");
    text22 = campo("text22");
    text23 = campo("text23");
    auto* g = new QGridLayout(dest);
    g->addWidget(Label30, 0, 0);
    g->addWidget(Spin, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Nominativo"), dest), 1, 0);
    g->addWidget(text21, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Indirizzo"), dest), 2, 0);
    g->addWidget(text22, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Città"), dest), 3, 0);
    g->addWidget(text23, 3, 1);
    g->setRowStretch(4, 1);
    SSTab1->addTab(dest, QStringLiteral("Destinaz. merce"));

    Command1 = pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command2 = pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(Spin, &controlli::Spin::cambiato, this, &RCLIENTE::Spin_Change);
    // Each change is kept at once under the destination on view.
    connect(text21, &QLineEdit::textChanged, this, [this](const QString& t) { nomi_[destinazione_] = t; });
    connect(text22, &QLineEdit::textChanged, this, [this](const QString& t) { indirizzi_[destinazione_] = t; });
    connect(text23, &QLineEdit::textChanged, this, [this](const QString& t) { citta_[destinazione_] = t; });
    connect(Command1, &QPushButton::clicked, this, &RCLIENTE::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RCLIENTE::Command2_Click);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, Command2, &QPushButton::click);
    controlli::installamenumodifica(this);

    SSTab1->caricapagamenti();
    SSTab1->pagamentopredefinito();
    centra(this, 8);
}

void RCLIENTE::mostradestinazione() {
    Label30->setText(QString::number(destinazione_));
    const int n = destinazione_;
    const QString nome = nomi_[n], indirizzo = indirizzi_[n], citta = citta_[n];
    text21->setText(nome);
    text22->setText(indirizzo);
    text23->setText(citta);
}

void RCLIENTE::Spin_Change(int valore) {
    destinazione_ = valore;
    mostradestinazione();
}

void RCLIENTE::Command1_Click() {
    if (SSTab1->text1->text().isEmpty()) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stata inserita la ragione sociale"), ui::ok, ui::esclamazione,
                      ui::titoloapplicazione());
        SSTab1->setCurrentIndex(0);
        return;
    }
    // The check on leaving the name does not stand before a click or the
    // access key: repeat it here, before any number is taken.
    if (cercanome(SSTab1->text1->text())) {
        avviso(QStringLiteral("Già registrato"), QStringLiteral("Errore"));
        SSTab1->setCurrentIndex(0);
        SSTab1->text1->setFocus();
        return;
    }
    const QListWidgetItem* p = SSTab1->List1->currentItem();
    if (!p || !p->isSelected()) SSTab1->pagamentopredefinito();

    azzeraconto();
    SSTab1->registra(bufpcw);
    bufpcw.mastro = mastroclienti;
    bufpcw.tipo = tipoconto::cliente;
    for (int i = 1; i <= 30; ++i) {
        bufpcw.destinazionenome[i] = nomi_[i];
        bufpcw.destinazioneindirizzo[i] = indirizzi_[i];
        bufpcw.destinazionecitta[i] = citta_[i];
    }
    // A code already in the archive (a counter behind it) takes the next one;
    // the cap of the counter ends the loop.
    for (;;) {
        const QString codice = nuovocodiceconto(1150, 1151);
        if (codice.isEmpty()) return;  // what was typed stays
        bufpcw.ordinamento = collocazione(tipoconto::cliente, codice).ordinamento;
        statoisam = VmxPut(hpc, codice, bufpcw, 1);
        if (statoisam != 2) break;
    }
    if (statoisam != 0) {
        erroriarchivi(4, 1, 1152);
        return;
    }
    statoisam = VmxFlush(hpc);
    erroriarchivi(4, 1, 1153);

    SSTab1->svuota();
    nomi_.fill(QString());
    indirizzi_.fill(QString());
    citta_.fill(QString());
    mostradestinazione();
    SSTab1->setCurrentIndex(0);
    SSTab1->text1->setFocus();
}

void RCLIENTE::Command2_Click() { close(); }
