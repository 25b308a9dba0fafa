/*
 * Builds the frame common to the deadline windows and keeps its list in step with the chosen
 * option and the starting date. A derived constructor adds its own controls to `rigadata` and
 * `corpo`, then calls finiscicostruzione. Choosing an option changes the header and empties the
 * list; leaving the date field fills it again through the scan that the derived window describes.
 */
#include "vat_deadlines/elencoscadenze.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "shell/cornice.h"
#include "shell/registro.h"
#include "vat_deadlines/campidata.h"

ElencoScadenze::ElencoScadenze(const QString& nome, const QString& titolo,
                               const std::vector<std::pair<const char*, const char*>>& opzioni, QWidget* parent)
    : FinestraFissa(parent) {
    setObjectName(nome);
    setWindowTitle(titolo);
    controlli::bordofisso(this, Qt::Window);
    auto* cornice = new QGroupBox(this);
    auto* lo = new QHBoxLayout(cornice);
    for (const auto& [nomeopzione, testo] : opzioni) {
        auto* o = new QRadioButton(QString::fromUtf8(testo), cornice);
        o->setObjectName(QLatin1String(nomeopzione));
        lo->addWidget(o);
        opzioni_.push_back(o);
    }
    auto* Label1 = new QLabel(QStringLiteral("Dalla scadenza:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    text1 = campodata(this, QStringLiteral("text1"));
    text1->impostatesto(QString());
    const QFont fisso(QStringLiteral("Courier New"), 9);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(fisso);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fisso);

    rigadata = new QHBoxLayout;
    rigadata->addWidget(Label1);
    rigadata->addWidget(text1);
    corpo = new QVBoxLayout(this);
    corpo->addWidget(cornice);
    corpo->addLayout(rigadata);
    corpo->addWidget(Label2);
    corpo->addWidget(List1);

    // Checked before the signals are connected: Option_Click calls the pure virtual
    // `intestazione`, which must not be reached while this base constructor runs.
    opzioni_.front()->setChecked(true);
    for (QRadioButton* o : opzioni_)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Option_Click();
        });
    text1->installEventFilter(this);
}

// Called from the derived constructor, where the virtual `intestazione` already resolves to that
// window's own version. The width is measured in characters of the list's font: 90 columns reserve
// room for 94 zeros.
void ElencoScadenze::finiscicostruzione(int colonne) {
    rigadata->addStretch();
    Label2->setText(intestazione(false));
    // The longest line and the scroll bar.
    List1->setMinimumSize(QFontMetrics(List1->font()).horizontalAdvance(QString(colonne + 4, QLatin1Char('0'))), 300);
    controlli::installamenumodifica(this);
    corpo->setSizeConstraint(QLayout::SetFixedSize);
    controlli::centra(this, 8);
}

// A window without an "Option3" button counts as showing customers.
bool ElencoScadenze::fornitori() const {
    const QRadioButton* o = opzione("Option3");
    return o && o->isChecked();
}

QRadioButton* ElencoScadenze::opzione(const char* nome) const {
    for (QRadioButton* o : opzioni_)
        if (o->objectName() == QLatin1String(nome)) return o;
    return nullptr;
}

// The list is only emptied here; carica fills it when the date field is left.
void ElencoScadenze::Option_Click() {
    Label2->setText(intestazione(fornitori()));
    azzeraelenco();
}

void ElencoScadenze::azzeraelenco() { List1->clear(); }

void ElencoScadenze::carica() {
    List1->clear();
    List1->addItems(scansionescadenze(text1->testo(), scansione()));
}

void ElencoScadenze::toglieriga(QListWidgetItem* voce) {
    // Deleting the item also takes it out of the list widget, so the caller must not use `voce`
    // afterwards.
    delete voce;
    List1->setCurrentItem(nullptr);
    List1->clearSelection();
}

QListWidgetItem* ElencoScadenze::rigascelta() const {
    QListWidgetItem* voce = List1->currentItem();
    // A current item can exist without being selected, so both are checked.
    return voce && voce->isSelected() ? voce : nullptr;
}

bool ElencoScadenze::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && controlli::entratanelcampo(e)) {
        if (azzeraentrando) azzeraelenco();
        entratadata(text1);
    } else if (o == text1 && controlli::uscitadalcampo(e, o)) {
        QString d = text1->testo();
        const bool valida = controlladalla(d);
        // The check may have changed `d`; it goes back into the field before carica, which reads
        // the date from there.
        text1->impostatesto(d);
        // Filled from the text either way, as the date stands.
        carica();
        if (!valida) text1->setFocus();
    }
    return QWidget::eventFilter(o, e);
}
