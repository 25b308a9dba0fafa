#include "vat_deadlines/varsca.h"

#include <QFormLayout>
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
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/campidata.h"
#include "vat_deadlines/scadenzari.h"

namespace {
const char* const testaclienti =
    " N. e data fatt.   Cliente                             Importo  Scadenza   Data pag.";
const char* const testafornitori =
    " N. e data fatt.   Fornitore                           Importo  Scadenza   Data pag.";
}  // namespace

VARSCA::VARSCA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VARSCA"));
    setWindowTitle(QStringLiteral("Variazione scadenzario"));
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
    const QFont fisso(QStringLiteral("Courier New"), 9);
    Label2 = new QLabel(QString::fromLatin1(testaclienti), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(fisso);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fisso);
    List1->setMinimumSize(QFontMetrics(fisso).horizontalAdvance(QString(104, QLatin1Char('0'))), 300);
    auto* Label3 = new QLabel(QStringLiteral("Importo:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    text2 = new controlli::CampoNumerico(this);
    text2->setObjectName(QStringLiteral("text2"));
    impostaimporto(text2);
    auto* Label4 = new QLabel(QStringLiteral("Scadenza:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    text3 = campodata(this, QStringLiteral("text3"));
    text3->impostatesto(QString());
    Command1 = new QPushButton(QStringLiteral("&Varia"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Elimina"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command3->setObjectName(QStringLiteral("Command3"));

    auto* data = new QHBoxLayout;
    data->addWidget(Label1);
    data->addWidget(text1);
    data->addStretch();
    auto* campi = new QHBoxLayout;
    campi->addWidget(Label3);
    campi->addWidget(text2);
    campi->addWidget(Label4);
    campi->addWidget(text3);
    campi->addStretch();
    auto* Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(cornice);
    v->addLayout(data);
    v->addWidget(Label2);
    v->addWidget(List1);
    v->addLayout(campi);
    v->addWidget(Line1);
    v->addLayout(pulsanti);

    Option1->setChecked(true);
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option1_Click();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option3_Click();
    });
    connect(List1, &QListWidget::itemClicked, this, &VARSCA::List1_Click);
    connect(Command1, &QPushButton::clicked, this, &VARSCA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VARSCA::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &VARSCA::Command3_Click);
    text1->installEventFilter(this);
    text3->installEventFilter(this);
    controlli::installamenumodifica(this);
    centra(this, 8);
}

void VARSCA::azzeraelenco() {
    List1->clear();
    text2->clear();
    text3->impostatesto(QString());
}

void VARSCA::Option1_Click() {
    Label2->setText(QString::fromLatin1(testaclienti));
    azzeraelenco();
}

void VARSCA::Option3_Click() {
    Label2->setText(QString::fromLatin1(testafornitori));
    azzeraelenco();
}

void VARSCA::carica() {
    Scansione s;
    s.fornitori = Option3->isChecked();
    s.limite = 1000;
    s.coda = Coda::variazione;
    List1->clear();
    List1->addItems(scansionescadenze(text1->testo(), s));
}

void VARSCA::List1_Click() {
    QListWidgetItem* voce = List1->currentItem();
    if (!voce) return;
    // The amount as shown ("1.234,50"): read back with the Italian signs.
    text2->impostavalore(importoditesto(voce->text().mid(48, 14)));
    text3->impostatesto(voce->text().mid(63, 10));
}

void VARSCA::Command1_Click() {
    QListWidgetItem* voce = List1->currentItem();
    if (!voce || !voce->isSelected()) {
        ui::beep();
        return;
    }
    if (text2->valore() == 0) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stato inserito l'importo"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        text2->setFocus();
        return;
    }
    QString data = text3->testo();
    if (datavuota(data)) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stata inserita la data"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        text3->setFocus();
        return;
    }
    // A click does not always pass through the field's exit check.
    if (!controlladata(data)) {
        text3->setFocus();
        return;
    }
    variascadenza(Option3->isChecked(), chiaveriga(voce->text()), text2->valore(), dataachiave(data));
    azzeraelenco();
    carica();
}

void VARSCA::Command2_Click() {
    QListWidgetItem* voce = List1->currentItem();
    if (!voce || !voce->isSelected()) {
        ui::beep();
        return;
    }
    if (!eliminascadenza(Option3->isChecked(), chiaveriga(voce->text()))) {
        ui::beep();
        ui::messaggio(QStringLiteral("L'operazione non è stata effettuata"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        return;
    }
    delete voce;
    text2->clear();
    text3->impostatesto(QString());
}

void VARSCA::Command3_Click() { close(); }

bool VARSCA::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) {
        azzeraelenco();
        entratadata(text1);
    } else if (o == text1 && uscitadalcampo(e)) {
        QString d = text1->testo();
        const bool valida = controlladalla(d);
        text1->impostatesto(d);
        carica();
        if (!valida) text1->setFocus();
    } else if (o == text3 && uscitadalcampo(e)) {
        QString d = text3->testo();
        if (!controlladata(d)) text3->setFocus();
    }
    return QWidget::eventFilter(o, e);
}

void VARSCA::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
