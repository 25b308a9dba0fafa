#include "accounts/anpc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/camponome.h"
#include "accounts/controllicancellazione.h"
#include "accounts/pianoconti.h"
#include "accounts/ricerca.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"

anpc::anpc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("anpc"));
    setWindowTitle(QStringLiteral("Annullamento voce del piano dei conti"));
    controlli::bordofisso(this, Qt::Dialog);
    text1 = camponome(this, QStringLiteral("text1"));
    // No caption beside it: the window's title says what it holds.
    controlli::impostanome(text1, QStringLiteral("Voce del piano dei conti"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Elimina"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(text1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    text1->installEventFilter(this);
    connect(text1, &controlli::CampoTesto::tastogiu, this, &anpc::text1_KeyDown);
    connect(Command1, &QPushButton::clicked, this, &anpc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &anpc::Command2_Click);
    controlli::installamenumodifica(this);
    controlli::centra(this, 2);
}

bool anpc::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) statoricercaf5();
    if (o == text1 && controlli::uscitadalcampo(e, o)) {
        // Left for "&Elimina" (the new focus is set before the leave is
        // told): its own check follows, and one refusal is enough.
        if (QApplication::focusWidget() == Command1)
            puliscistato();
        else
            text1_LostFocus();
    }
    return QDialog::eventFilter(o, e);
}

// Every way out (close box, Escape, "&Annulla", the deletion done) ends here.
void anpc::done(int esito) {
    puliscistato();
    QDialog::done(esito);
}

bool anpc::controllanome() {
    QString codice;
    if (!cercanome(text1->text(), &codice)) {
        ui::beep();
        return false;
    }
    appoggio = bufpcr.descrizione;
    appoggio2 = codice;
    if (codice.toInt() < primocodicelibero) {
        controlli::rifiuto(QStringLiteral("Un conto predefinito non può essere annullato"), QStringLiteral("ATTENZIONE"));
        return false;
    }
    return true;
}

void anpc::text1_LostFocus() {
    puliscistato();
    if (text1->text().isEmpty()) return;
    if (!controllanome()) text1->setFocus();
}

void anpc::text1_KeyDown(int& codice, int) {
    if (codice == 116) {
        ricercafacilitata(text1, QStringLiteral("ricerca1"));
        if (!text1->text().isEmpty()) controllanome();
    }
    // Escape (27) reaches the dialog, which closes.
}

void anpc::Command1_Click() {
    if (text1->text().isEmpty()) {
        close();
        return;
    }
    QString codice;
    if (!cercanome(text1->text(), &codice)) {
        ui::beep();
        text1->setFocus();
        return;
    }
    appoggio = bufpcr.descrizione;
    appoggio2 = codice;
    // The focus-loss check does not stand before an access key: repeat it.
    if (codice.toInt() < primocodicelibero) {
        controlli::rifiuto(QStringLiteral("Un conto predefinito non può essere annullato"), QStringLiteral("ATTENZIONE"));
        text1->setFocus();
        return;
    }
    if (const QString motivo = motivoconto(codice, bufpcr.tipo == tipoconto::mastro); !motivo.isEmpty()) {
        controlli::rifiuto(motivo, QStringLiteral("Attenzione"));
        return;
    }
    if (auto* conferma = qobject_cast<anpc1*>(caricafinestra(QStringLiteral("anpc1")))) {
        conferma->Label2->setText(text1->text());
        conferma->exec();
    }
    close();
}

void anpc::Command2_Click() { close(); }

anpc1::anpc1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("anpc1"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(434, 135);
    move(118, 203);
    Label1 = new QLabel(QStringLiteral("Conferma annullamento:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {Label1, Label2}) l->setStyleSheet(QStringLiteral("color: blue"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("SI"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("NO"));
    Command1->setAutoDefault(false);
    Command2->setDefault(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    connect(Command1, &QPushButton::clicked, this, &anpc1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &anpc1::Command2_Click);
}

void anpc1::Command1_Click() {
    // A next year opened already keeps the entry: told once the deletion is
    // confirmed, before its locks, for an entry that can still go (the
    // refusal of one that cannot needs no warning first).
    if (contoeliminabile(appoggio2) && !confermaavvisi(avvisoannoaperto())) {
        close();
        return;
    }
    // What allowed the question is asked again at the answer: another
    // workstation may have registered a document, a deadline or a row to
    // the entry while it stood on screen.
    if (const QString motivo = cancellaconto(appoggio2); !motivo.isEmpty())
        controlli::rifiuto(motivo, QStringLiteral("Attenzione"));
    close();
}

void anpc1::Command2_Click() { close(); }
