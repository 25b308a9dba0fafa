/*
 * Lists the warehouse movements from a typed date on, optionally of one kind, and builds the
 * controls for doing so. Leaving the date field drives a fill: the text is checked and turned into
 * a key, the chosen option gives the kind, and the rows read from "mm" go into the list. Entering
 * the field or clicking an option only empties the list, so rows never stay beside a changed
 * filter. The controls must be built before the event filter is installed, since the filter works
 * through them.
 */
#include "warehouse/vismovm.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/campidata.h"

// The option "Tutti" is left out of the table on purpose: with it chosen no entry matches and the
// empty string comes back, while Option3, for example, gives "rc".
QString ControlliMovimenti::tipo() const {
    const std::pair<QRadioButton*, const char*> tipi[] = {
        {Option1, "ca"}, {Option2, "sc"}, {Option3, "rc"}, {Option4, "rf"}, {Option5, "sg"}};
    for (const auto& [o, t] : tipi)
        if (o->isChecked()) return QLatin1String(t);
    return {};
}

QString ControlliMovimenti::chiavedata(bool vuotaoggi) {
    QString data = text1->testo();
    if (data == mascheradata || data == QLatin1String("__/__/____") || (vuotaoggi && data.isEmpty())) data = oggi;
    if (!controlladataanno(data)) {
        text1->setFocus();
        entrata();
        return {};
    }
    // Written back because the date may have been replaced by today's: the field then shows the
    // date the list really starts from. A text of 05/09/2002 gives the key 20020905, whose text
    // order is also date order.
    text1->impostatesto(data);
    return dataachiave(data);
}

void ControlliMovimenti::entrata() {
    List1->clear();
    entratadata(text1);
}

ControlliMovimenti creacontrollimovimenti(QWidget* padre, QVBoxLayout* corpo, const std::function<void()>& svuota) {
    ControlliMovimenti c;
    c.Frame1 = new QGroupBox(QStringLiteral("Tipo movimento"), padre);
    c.Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* lo = new QHBoxLayout(c.Frame1);
    // Holds the addresses of the members of `c`, so the loop both creates each button and stores
    // it in its own field.
    const std::pair<QRadioButton**, std::pair<const char*, const char*>> opzioni[] = {
        {&c.OptionT, {"OptionT", "Tutti"}},          {&c.Option1, {"Option1", "Carico"}},
        {&c.Option2, {"Option2", "Scarico"}},        {&c.Option3, {"Option3", "Reso clienti"}},
        {&c.Option4, {"Option4", "Reso fornitori"}}, {&c.Option5, {"Option5", "Scarico generico"}},
    };
    for (const auto& [o, nome] : opzioni) {
        *o = opzione(c.Frame1, nome.first, nome.second);
        lo->addWidget(*o);
        // Must stay `clicked`, which setChecked does not emit: with `toggled`, the initial choice
        // below would run `svuota` while the caller's own controls, and so its list, are still
        // null. The function is captured by copy because the parameter is a reference that may not
        // outlive this call.
        QObject::connect(*o, &QRadioButton::clicked, padre, [svuota] { svuota(); });
    }
    c.OptionT->setChecked(true);
    c.Label1 = new QLabel(QStringLiteral("Dalla data:"), padre);
    c.Label1->setObjectName(QStringLiteral("Label1"));
    c.text1 = campodata(padre, QStringLiteral("text1"));
    c.text1->impostatesto(QString());
    const QFont fisso(QStringLiteral("Courier New"), 9);
    c.Label3 = new QLabel(intestazionemovimenti(), padre);
    c.Label3->setObjectName(QStringLiteral("Label3"));
    c.Label3->setFont(fisso);
    c.List1 = new QListWidget(padre);
    c.List1->setObjectName(QStringLiteral("List1"));
    c.List1->setFont(fisso);
    // The longest line (109 columns) and the scroll bar.
    c.List1->setMinimumSize(QFontMetrics(fisso).horizontalAdvance(QString(113, QLatin1Char('0'))), 300);
    auto* rigadata = new QHBoxLayout;
    rigadata->addWidget(c.Label1);
    rigadata->addWidget(c.text1);
    rigadata->addStretch();
    corpo->addWidget(c.Frame1);
    corpo->addLayout(rigadata);
    corpo->addWidget(c.Label3);
    corpo->addWidget(c.List1);
    return c;
}

VISMOVM::VISMOVM(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("VISMOVM"));
    setWindowTitle(QStringLiteral("Movimenti di magazzino"));
    controlli::bordofisso(this, Qt::Window);
    auto* corpo = new QVBoxLayout(this);
    c = creacontrollimovimenti(this, corpo, [this] { Option_Click(); });
    c.List1->setSelectionMode(QAbstractItemView::SingleSelection);
    c.text1->installEventFilter(this);
    // Escape closes the window whichever control has the focus.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    controlli::installamenumodifica(this);
    corpo->setSizeConstraint(QLayout::SetFixedSize);
    controlli::centra(this, 8);
}

// The list is not refilled here: that waits until the date field is next left.
void VISMOVM::Option_Click() { c.List1->clear(); }

void VISMOVM::text1_LostFocus() {
    const QString chiave = c.chiavedata(true);
    if (chiave.isEmpty()) return;
    c.List1->clear();
    ui::impostapuntatore(ui::clessidra);
    // Open for this fill only: another window may use "mm" between two.
    aprimm();
    // Read straight after the open, as later archive calls may change this shared status. When the
    // open fails, the list stays empty and the steps below still restore the pointer.
    if (statoisam == 0) {
        const QStringList righe = elencodalladata(hmm, scansione_, chiave, c.tipo(), 500, false);
        for (const QString& r : righe) c.List1->addItem(rigavista(r));
    }
    chiudimm();
    ui::impostapuntatore(ui::normale);
}

bool VISMOVM::eventFilter(QObject* o, QEvent* e) {
    if (o == c.text1 && controlli::entratanelcampo(e)) c.entrata();
    else if (o == c.text1 && controlli::uscitadalcampo(e, o)) text1_LostFocus();
    // Focus events are passed on, not consumed, so the field still does its own handling of them.
    return FinestraFissa::eventFilter(o, e);
}
