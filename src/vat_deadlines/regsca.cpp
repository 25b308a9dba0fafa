/*
 * Enters a single deadline by hand, for a customer's or a supplier's invoice. The fields are
 * checked as they are left, and again when "&Registra" is clicked, since the click may come
 * without leaving a field and the options can change after the name was typed. contodellato turns
 * the name into the account code kept in `codiceconto`, which Command1_Click then writes into the
 * record. The customer or supplier option decides the account type accepted, the format of the
 * invoice number and the buffer filled.
 */
#include "vat_deadlines/regsca.h"

#include "accounts/ricerca.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"
#include "vat_deadlines/campidata.h"
#include "vat_deadlines/scadenzari.h"

namespace {

QLabel* etichetta(QWidget* padre, const char* nome, const char* testo) {
    auto* l = new QLabel(QString::fromUtf8(testo), padre);
    l->setObjectName(QLatin1String(nome));
    return l;
}

}  // namespace

REGSCA::REGSCA(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("REGSCA"));
    setWindowTitle(QStringLiteral("Registrazione scadenzario"));
    controlli::bordofisso(this, Qt::Window);

    QGroupBox* cornice1 = gruppo(this, {&Option1, &Option2}, {{"Option1", "Clienti"}, {"Option2", "Fornitori"}});
    QGroupBox* cornice2 =
        gruppo(this, {&Option3, &Option4}, {{"Option3", "Rimesse dirette"}, {"Option4", "Ricevute bancarie"}});

    Label1 = etichetta(this, "Label1", "Cliente:");
    text1 = new controlli::CampoTesto(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setMaxLength(30);
    text1->setMinimumWidth(260);
    text2 = new controlli::CampoNumerico(this);
    text2->setObjectName(QStringLiteral("text2"));
    // The field takes six digits, but Command1_Click accepts numbers up to 99999 only.
    text2->impostacifre(6, 0);
    text2->impostalimiti(0, 999999);
    text3 = campodata(this, QStringLiteral("text3"));
    text4 = new controlli::CampoNumerico(this);
    text4->setObjectName(QStringLiteral("text4"));
    impostaimporto(text4);
    text5 = campodata(this, QStringLiteral("text5"));

    Command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* modulo = new QFormLayout;
    modulo->addRow(Label1, text1);
    modulo->addRow(etichetta(this, "Label2", "Numero fatt.:"), text2);
    modulo->addRow(etichetta(this, "Label3", "Data fattura:"), text3);
    modulo->addRow(etichetta(this, "Label4", "Importo:"), text4);
    modulo->addRow(etichetta(this, "Label5", "Scadenza:"), text5);
    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(cornice1);
    opzioni->addWidget(cornice2);
    QFrame* Line1 = lineapulsanti(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(opzioni);
    v->addLayout(modulo);
    v->addWidget(Line1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);

    // `text2` is not watched: its limit and its presence are checked only on the click.
    for (QWidget* w : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text3), static_cast<QWidget*>(text4),
                       static_cast<QWidget*>(text5)})
        w->installEventFilter(this);
    connect(text1, &controlli::CampoTesto::tastogiu, this, [this](int& codice, int) {
        if (codice == 116) {  // F5
            codice = 0;
            ricercanome();
        }
    });
    // The due date is typed with digits alone; any other key beeps.
    text5->impostasolocifre();
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option2_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &REGSCA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGSCA::Command2_Click);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

void REGSCA::Option1_Click() { Label1->setText(QStringLiteral("Cliente:")); }
void REGSCA::Option2_Click() { Label1->setText(QStringLiteral("Fornitore:")); }
void REGSCA::Command2_Click() { close(); }

void REGSCA::ricercanome() {
    // The search window depends on the option: "ricerca2" for customers, "ricerca3" for suppliers.
    ricercafacilitata(text1, Option1->isChecked() ? QStringLiteral("ricerca2") : QStringLiteral("ricerca3"));
}

// Searches the account by its description and leaves the code in `codiceconto` and the record in
// `bufpcr`. The stored description must equal the typed text exactly. `esiste` can be true with a
// false result: the name exists, but the account is of a type other than the one selected.
bool REGSCA::contodellato(bool& esiste) {
    QString trovata;
    statoisam = VmxGet(hpc, 1, 1, text1->text(), trovata, codiceconto, bufpcr);
    esiste = statoisam == 0 && bufpcr.descrizione == text1->text();
    if (!esiste) return false;
    return bufpcr.tipo == (Option1->isChecked() ? QLatin1String("c") : QLatin1String("f"));
}

void REGSCA::lasciatext1() {
    puliscistato();
    // An empty name may be left, so the user can move about the form or close it; Command1_Click
    // refuses it later.
    if (text1->text().isEmpty()) return;
    bool esiste = false;
    if (!contodellato(esiste)) {
        ui::beep();
        text1->setFocus();
    }
}

void REGSCA::Command1_Click() {
    // Customers' numbers are stored in five digits, so a sixth would not fit the padding used
    // below. The limit is applied to suppliers as well.
    if (text2->valore() > 99999) {
        ui::beep();
        text2->setFocus();
        return;
    }
    if (text1->text().isEmpty()) {
        controlli::rifiuto(QStringLiteral("NON E' STATO INSERITO IL CLIENTE"));
        text1->setFocus();
        return;
    }
    if (!numeroinserito(text2, "NON E' STATO INSERITO IL NUMERO DELLA FATTURA")) return;
    QString datafattura, datascadenza;
    // The two dates use different checks, the same ones that eventFilter applies when each field
    // is left. The accepted text comes back in the last argument.
    if (!datainserita(text3, "NON E' STATA INSERITA LA DATA DELLA FATTURA", controlladataanno, datafattura)) return;
    if (!numeroinserito(text4, "NON E' STATO INSERITO L'IMPORTO")) return;
    if (!datainserita(text5, "NON E' STATA INSERITA LA DATA DELLA SCADENZA", controlladata, datascadenza)) return;
    bool esiste = false;
    // Looked up again even if the field was checked on leaving: switching between customers and
    // suppliers afterwards changes which account type is valid, and `codiceconto` must belong to
    // the name now in the field.
    if (!contodellato(esiste)) {
        ui::beep();
        text1->setFocus();
        return;
    }
    const bool fornitori = Option2->isChecked();
    const QString fattura = dataachiave(datafattura);
    const QString scadenza = dataachiave(datascadenza);
    // A customer's number is padded with zeros, so 42 becomes "00042"; a supplier's is kept as the
    // field shows it.
    const QString numero = fornitori ? text2->text() : QStringLiteral("%1").arg(qint64(text2->valore()), 5, 10, QLatin1Char('0'));
    // Generic because the two buffers are filled through the same member names; one body keeps
    // customers' and suppliers' records alike.
    auto riempi = [&](auto& w) {
        w.numerofattura = numero;
        w.datafattura = fattura;
        w.intestatario = codiceconto;
        w.importo = text4->valore();
        w.datascadenza = scadenza;
        // The buffer is shared and outlives this call, so the payment date is emptied explicitly:
        // a new deadline must not inherit one from an earlier record.
        w.datapagamento.clear();
        // Account code and due date joined in one key; it must be rebuilt whenever either part
        // changes.
        w.chiaveconto = codiceconto + scadenza;
        w.tipo = Option3->isChecked() ? QStringLiteral("rd") : QStringLiteral("rb");
    };
    // The next year, opened already, takes it by a further carry-over: told
    // first.
    if (!confermaavvisi(avvisoannoaperto(Generati::scadenze))) return;
    if (fornitori)
        riempi(bufsfw);
    else
        riempi(bufsdw);
    // What was typed stays when the deadline could not be written.
    if (!inserisciscadenza(fornitori).isEmpty()) {
        // Reached only when the insertion returned a non-empty result. The options are not reset,
        // so further deadlines of the same kind can be typed straight away.
        for (QLineEdit* t : {static_cast<QLineEdit*>(text1), static_cast<QLineEdit*>(text2),
                             static_cast<QLineEdit*>(text3), static_cast<QLineEdit*>(text4),
                             static_cast<QLineEdit*>(text5)})
            t->clear();
    }
    // The focus returns to the name whether or not the deadline was written.
    text1->setFocus();
}

// Entering a date field prepares it through entratadata; leaving a field checks it and puts the
// focus back when the check fails. The checks work on a copy of the text, and what they change in
// `d` is not written back to the field.
bool REGSCA::eventFilter(QObject* o, QEvent* e) {
    if (controlli::entratanelcampo(e)) {
        if (o == text1) statoricercaf5();
        if (o == text3) entratadata(text3);
        if (o == text5) entratadata(text5);
    } else if (controlli::uscitadalcampo(e, o)) {
        if (o == text1) {
            lasciatext1();
        } else if (o == text3) {
            QString d = text3->testo();
            if (!controlladataanno(d)) text3->setFocus();
        } else if (o == text4) {
            text4->deselect();
        } else if (o == text5) {
            QString d = text5->testo();
            if (!controlladata(d)) text5->setFocus();
        }
    }
    return QWidget::eventFilter(o, e);
}
