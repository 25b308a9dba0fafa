#include "vat_deadlines/vissca.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/finestreadmin.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "vat_deadlines/campidata.h"
#include "vat_deadlines/scadenzari.h"

namespace {
const char* const testaclienti = " N. e data fatt.   Cliente                             Importo  Scadenza ";
const char* const testafornitori = " N. e data fatt.   Fornitore                           Importo  Scadenza ";
}  // namespace

VISSCA::VISSCA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISSCA"));
    setWindowTitle(QStringLiteral("Scadenzario"));
    auto* cornice = new QGroupBox(this);
    Option1 = new QRadioButton(QStringLiteral("Clienti rimesse dirette"), cornice);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Clienti ricevute bancarie"), cornice);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("Fornitori"), cornice);
    Option3->setObjectName(QStringLiteral("Option3"));
    auto* lo = new QHBoxLayout(cornice);
    lo->addWidget(Option1);
    lo->addWidget(Option2);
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
    List1->setMinimumSize(QFontMetrics(fisso).horizontalAdvance(QString(80, QLatin1Char('0'))), 300);

    auto* data = new QHBoxLayout;
    data->addWidget(Label1);
    data->addWidget(text1);
    data->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(cornice);
    v->addLayout(data);
    v->addWidget(Label2);
    v->addWidget(List1);

    Option1->setChecked(true);
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option2_Click();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option3_Click();
    });
    text1->installEventFilter(this);
    controlli::installamenumodifica(this);
    centra(this, 8);
}

void VISSCA::azzeraelenco() {
    List1->clear();
    text1->impostatesto(QString());
}

void VISSCA::Option1_Click() {
    Label2->setText(QString::fromLatin1(testaclienti));
    azzeraelenco();
}

void VISSCA::Option2_Click() { Option1_Click(); }

void VISSCA::Option3_Click() {
    Label2->setText(QString::fromLatin1(testafornitori));
    azzeraelenco();
}

void VISSCA::carica() {
    Scansione s;
    s.limite = 500;
    if (Option3->isChecked()) {
        s.fornitori = true;
        s.filtro = Filtro::aperte;
        s.coda = Coda::tipo;
    } else {
        s.filtro = Option1->isChecked() ? Filtro::aperterd : Filtro::aperterb;
    }
    List1->clear();
    List1->addItems(scansionescadenze(text1->testo(), s));
}

bool VISSCA::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) {
        entratadata(text1);
    } else if (o == text1 && uscitadalcampo(e)) {
        QString d = text1->testo();
        const bool valida = controlladalla(d);
        text1->impostatesto(d);
        carica();
        if (!valida) text1->setFocus();
    }
    return QWidget::eventFilter(o, e);
}

void VISSCA::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
