#include "vat_deadlines/regpf.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/finestreadmin.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/campidata.h"
#include "vat_deadlines/scadenzari.h"

namespace {
const char* const testaclienti = " N. e data fatt.   Cliente                             Importo  Scadenza ";
const char* const testafornitori = " N. e data fatt.   Fornitore                           Importo  Scadenza ";

// The payment date field left or used: the bare mask becomes today's date.
bool controllapagamento(controlli::CampoTesto* campo, QString& data) {
    data = campo->testo();
    if (data == mascheradata || data == QLatin1String("__/__/____")) {
        data = oggi;
        campo->impostatesto(data);
    }
    QString controllo = data;
    return controlladata(controllo);
}
}  // namespace

REGPF::REGPF(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGPF"));
    setWindowTitle(QStringLiteral("Registrazione pagamenti"));
    auto* cornice = new QGroupBox(this);
    Option1 = new QRadioButton(QStringLiteral("Clienti "), cornice);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option3 = new QRadioButton(QStringLiteral("Fornitori"), cornice);
    Option3->setObjectName(QStringLiteral("Option3"));
    auto* lo = new QHBoxLayout(cornice);
    lo->addWidget(Option1);
    lo->addWidget(Option3);
    auto* Label1 = new QLabel(QStringLiteral("Dalla scadenza:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    text1 = campodata(this, QStringLiteral("text1"));
    text1->impostatesto(QString());
    auto* Label3 = new QLabel(QStringLiteral("Data pagamento"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    text2 = campodata(this, QStringLiteral("text2"));
    text2->impostatesto(oggi);
    const QFont fisso(QStringLiteral("Courier New"), 9);
    Label2 = new QLabel(QString::fromLatin1(testaclienti), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(fisso);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fisso);
    List1->setMinimumSize(QFontMetrics(fisso).horizontalAdvance(QString(93, QLatin1Char('0'))), 300);
    Command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* date = new QHBoxLayout;
    date->addWidget(Label1);
    date->addWidget(text1);
    date->addSpacing(30);
    date->addWidget(Label3);
    date->addWidget(text2);
    date->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(cornice);
    v->addLayout(date);
    v->addWidget(Label2);
    v->addWidget(List1);
    v->addLayout(pulsanti);

    Option1->setChecked(true);
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option1_Click();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option3_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &REGPF::Command1_Click);
    text1->installEventFilter(this);
    text2->installEventFilter(this);
    controlli::installamenumodifica(this);
    centra(this, 8);
}

void REGPF::azzeraelenco() { List1->clear(); }

void REGPF::Option1_Click() {
    Label2->setText(QString::fromLatin1(testaclienti));
    azzeraelenco();
}

void REGPF::Option3_Click() {
    Label2->setText(QString::fromLatin1(testafornitori));
    azzeraelenco();
}

void REGPF::carica() {
    Scansione s;
    s.fornitori = Option3->isChecked();
    s.filtro = Filtro::aperte;
    s.limite = 1000;
    s.coda = Coda::pagamento;
    List1->clear();
    List1->addItems(scansionescadenze(text1->testo(), s));
}

void REGPF::Command1_Click() {
    QListWidgetItem* voce = List1->currentItem();
    if (!voce || !voce->isSelected()) {
        ui::beep();
        return;
    }
    // A click does not always pass through the field's exit check.
    QString data;
    if (!controllapagamento(text2, data)) {
        text2->setFocus();
        return;
    }
    // The line stays when the payment could not be stored.
    if (pagascadenza(Option3->isChecked(), chiaveriga(voce->text()), dataachiave(data))) delete voce;
}

bool REGPF::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) {
        azzeraelenco();
        entratadata(text1);
    } else if (o == text1 && uscitadalcampo(e)) {
        QString d = text1->testo();
        const bool valida = controlladalla(d);
        text1->impostatesto(d);
        carica();
        if (!valida) text1->setFocus();
    } else if (o == text2 && uscitadalcampo(e)) {
        QString d;
        if (!controllapagamento(text2, d)) text2->setFocus();
    }
    return QWidget::eventFilter(o, e);
}

void REGPF::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
