/*
 * Lists the registrations of one day in the chosen VAT register and opens the revision form for
 * the row the user picks. Leaving the date field runs the scan and fills both the visible list and
 * `voci_`; entering the date field or clicking a register empties them again. The command button
 * looks the current row up in `voci_`, hands its registration number over through `chiavericerca`
 * and calls the opener of the matching form. The list and `voci_` must therefore stay in step,
 * line for line.
 */
#include "registrations/ann.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "archives/date.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"

using namespace selettore;

ANN::ANN(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANN"));
    setWindowTitle(QStringLiteral("Revisione/annullamento registrazioni"));
    controlli::bordofisso(this, Qt::Dialog);
    setModal(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    setFont(f);

    Frame1 = new QGroupBox(QStringLiteral("Registro Iva"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = controlli::opzione(Frame1, QStringLiteral("Option1"), QStringLiteral("Acquisti"));
    Option2 = controlli::opzione(Frame1, QStringLiteral("Option2"), QStringLiteral("Vendite"));
    Option3 = controlli::opzione(Frame1, QStringLiteral("Option3"), QStringLiteral("Corrispettivi"));
    Option1->setChecked(true);
    auto* opzioni = new QHBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3}) {
        opzioni->addWidget(o);
        // `clicked` comes from the user's action and not from setChecked, so choosing the initial
        // register does not run the slot.
        connect(o, &QRadioButton::clicked, this, &ANN::Option_Click);
    }

    Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Data registrazione:"));
    text1 = controlli::campo(this, QStringLiteral("text1"));
    text1->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    text1->installEventFilter(this);

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSize(9);
    Label2 = controlli::etichetta(this, QStringLiteral("Label2"), intestazioneiniziale());
    Label2->setFont(fisso);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fisso);
    // Wide enough for a row of 118 characters; the font has a fixed pitch, so one digit's width
    // stands for any character.
    List1->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(118, QLatin1Char('0'))));

    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Varia"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the date field
    // would press one of them.
    for (QPushButton* p : {Command1, Command2}) p->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &ANN::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    auto* testa = new QHBoxLayout;
    testa->addWidget(Frame1);
    testa->addWidget(Label1);
    testa->addWidget(text1);
    testa->addStretch();
    v->addLayout(testa);
    v->addWidget(Label2);
    v->addWidget(List1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(text1, List1);
    controlli::ordinedato(this);
    controlli::installamenumodifica(this);

    // ---- Load ----
    text1->impostatesto(oggi);
    text1->setFocus();
}

void ANN::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, as after minimising. Centring happens at
    // the first show only, so a window the user has moved stays where it was put.
    if (!e->spontaneous() && !centrata_) {
        centrata_ = true;
        controlli::centra(this, 2);
    }
    QDialog::showEvent(e);
}

bool ANN::eventFilter(QObject* o, QEvent* e) {
    if (o == text1) {
        if (controlli::entratanelcampo(e)) text1_GotFocus();
        else if (controlli::uscitadalcampo(e, o)) text1_LostFocus();
    }
    return QDialog::eventFilter(o, e);
}

Registro ANN::registro() const {
    if (Option2->isChecked()) return Registro::vendite;
    if (Option3->isChecked()) return Registro::corrispettivi;
    return Registro::acquisti;
}

// Both are emptied together because Command1_Click uses the row number of one as the index into
// the other.
void ANN::svuota() {
    List1->clear();
    voci_.clear();
}

void ANN::text1_GotFocus() { svuota(); }

void ANN::text1_LostFocus() {
    QString data = text1->testo();
    // A field left blank, with or without its mask characters, means today.
    if (data.isEmpty() || data == QLatin1String("__/__/____")) data = oggi;
    const bool valida = controlladataanno(data);
    text1->impostatesto(data);
    // The focus goes back before the rows are added: entering the field empties the list, so the
    // opposite order would lose them.
    if (!valida) text1->setFocus();
    // A refused date is listed all the same.
    for (Voce& v : scandisci(registro(), data)) {
        // The text is taken before the entry is moved from; after the move `v.riga` could be
        // empty.
        List1->addItem(v.riga);
        voci_.push_back(std::move(v));
    }
}

// The rows belong to the register chosen before, so they go at once; the new register is read when
// the date field is next left.
void ANN::Option_Click() {
    svuota();
    Label2->setText(intestazione(registro()));
}

void ANN::Command1_Click() {
    const int n = List1->currentRow();
    // currentRow is -1 with nothing selected, and toLongLong gives 0 for text that is no number,
    // so a row without a registration number only beeps.
    if (n < 0 || size_t(n) >= voci_.size() || voci_[size_t(n)].numreg.toLongLong() == 0) {
        ui::beep();
        return;
    }
    const Voce v = voci_[size_t(n)];
    const QString forma = formarevisione(v);
    // An empty form name opens nothing, and the window still closes with accept.
    if (!forma.isEmpty()) {
        const AperturaRevisione* apri = aperturarevisione(forma);
        // A form this program has not got: nothing to close for.
        if (apri == nullptr) {
            ui::beep();
            return;
        }
        if (forma == QLatin1String("mcyy2")) appoggio2 = codiceregistro(v.registro);
        // Set before the opener runs, because the constructor of FinestraRevisione loads the
        // registration that `chiavericerca` names.
        chiavericerca = v.numreg;
        (*apri)(v.numreg);
    }
    accept();
}
