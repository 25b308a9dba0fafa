#include "accounts/varpc.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/camponome.h"
#include "accounts/pianoconti.h"
#include "accounts/ricerca.h"
#include "accounts/variazioneconto.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"

VARPC::VARPC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VARPC"));
    setWindowTitle(QStringLiteral("Variazione conti"));
    controlli::bordofisso(this, Qt::Window);
    Label2 = new QLabel(QStringLiteral("Mastro/Conto"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    text7 = camponome(this, QStringLiteral("text7"));
    Label1 = new QLabel(QStringLiteral("Descrizione:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    text1 = camponome(this, QStringLiteral("text1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label2);
    v->addWidget(text7);
    v->addWidget(Label1);
    v->addWidget(text1);
    v->addLayout(controlli::rigapulsanti(Command1, Command3));
    v->setSizeConstraint(QLayout::SetFixedSize);
    text7->installEventFilter(this);
    text1->installEventFilter(this);
    connect(text7, &controlli::CampoTesto::tastogiu, this, &VARPC::text7_KeyDown);
    connect(Command1, &QPushButton::clicked, this, &VARPC::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &VARPC::Command3_Click);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, Command3, &QPushButton::click);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

bool VARPC::eventFilter(QObject* o, QEvent* e) {
    if (o == text7 && e->type() == QEvent::FocusIn) text7_GotFocus();
    if (o == text7 && controlli::uscitadalcampo(e, o)) text7_LostFocus();
    if (o == text1 && e->type() == QEvent::FocusIn) text1->selectAll();
    return QWidget::eventFilter(o, e);
}

void VARPC::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

void VARPC::text7_GotFocus() {
    statoricercaf5();
    text1->clear();
}

void VARPC::text7_LostFocus() {
    puliscistato();
    if (text7->text().isEmpty()) return;
    QString codice;
    if (cercanome(text7->text(), &codice)) {
        codice_ = codice;
        nometrovato_ = bufpcr.descrizione;
        soggetto_ = soggettoconto(bufpcr.tipo);
        return;
    }
    ui::beep();
    text7->setFocus();
}

void VARPC::text7_KeyDown(int& codice, int) {
    if (codice == 116) ricercafacilitata(text7, QStringLiteral("ricerca1"));
}

void VARPC::Command1_Click() {
    const QString nuovo = nomedascrivere(text1->text());
    if (nuovo.isEmpty()) {
        controlli::rifiuto(QStringLiteral("Non è stata inserita la descrizione"), QStringLiteral("Errore"));
        text1->setFocus();
        return;
    }
    // Nothing found yet: there is no entry to rename.
    if (codice_.isEmpty()) {
        ui::beep();
        text7->setFocus();
        return;
    }
    // The key tells cases apart: a case-only change can still meet another
    // entry's name, so the look-up runs always and only the entry itself
    // passes. The entry is stored over only while it bears the name it was
    // found under: a name given to it elsewhere meanwhile is never undone
    // in silence. Its other fields are taken as they stand at the write.
    const QString trovato = nometrovato_;
    const Variazione v{codice_, nuovo, [&trovato](const recconto& ora) { return ora.descrizione == trovato; }};
    const auto rifiuta = [&](RifiutoVariazione r) {
        mostrarifiutovariazione(r, soggetto_);
        // The name typed stays, to be stored once the entry is found again.
        if (r != RifiutoVariazione::altro) text1->setFocus();
    };
    if (const RifiutoVariazione r = controllavariazione(v, 199); r != RifiutoVariazione::nessuno) {
        rifiuta(r);
        return;
    }
    // A next year opened already carried the entry under its old name.
    if (!confermaavvisi(avvisoannoaperto())) return;
    recconto registrato;
    const RifiutoVariazione r = scrivivariazione(
        v,
        [](const recconto& ora, recconto& scritto) {
            bufpcr = ora;
            azzerascritturaconto();
            copiaconto();
            scritto = bufpcw;
            return true;
        },
        199, {}, &registrato);
    if (r != RifiutoVariazione::nessuno) {
        rifiuta(r);
        return;
    }
    // A rename again without a new choice goes on from the name stored.
    nometrovato_ = registrato.descrizione;
    text1->clear();
    text7->clear();
    text7->setEnabled(true);
    text7->setFocus();
}

void VARPC::Command3_Click() { close(); }
