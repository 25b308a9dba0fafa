/*
 * Turns a document record into text and shows it in a reusable panel. The plain functions build
 * fixed-width lines, totals and shipping values without touching any widget; mostra calls them and
 * fills the labels, taking price decimals and currency from shared settings. It adds to what is
 * already there, so azzera must come first when a panel is reused. The shipping frame floats over
 * the list, and right clicks reach its toggle through an event filter or the panel's own mouse
 * handler, each consuming the click so that it counts once.
 */
#include "document_maint/visualizzazione.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "documents/registrazione.h"
#include "platform/controls/finestre.h"

namespace {

// Right-aligned in `larghezza` columns; a longer value keeps its leftmost
// characters.
QString adestra(const QString& t, int larghezza) { return t.rightJustified(larghezza, u' ', true); }
// Longer text is cut on the right, so an overlong code or description cannot push the following
// columns out of place.
QString asinistra(const QString& t, int larghezza) { return t.leftJustified(larghezza, u' ', true); }

// Always three columns: 0 gives blanks, 5 gives " +5" and -10 gives "-10". Values from -99 to 99
// fit whole.
QString percento(qint16 v) {
    if (v == 0) return QString(3, u' ');
    const QString t = v > 0 ? QLatin1Char('+') + QString::number(v) : QString::number(v);
    return adestra(t, 3);
}

// Each picture is 12 characters long, the width of the price column; more decimals take places
// from the integer part. Any other number of decimals, above 5 included, falls back to two.
QString modelloprezzo(qint16 decimali) {
    switch (decimali) {
    case 3: return QStringLiteral("#######0.000");
    case 4: return QStringLiteral("######0.0000");
    case 5: return QStringLiteral("#####0.00000");
    default: return QStringLiteral("########0.00");
    }
}

const QString modellototali = QStringLiteral("##,####,###,###0.00");

// The heading and the list must share this font, or the columns no longer stand under their
// captions.
QFont fissa() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}

}  // namespace

// The right edges follow rigadocumento: "Quantità" ends at column 54, "Prezzo" at 66 and "Importo"
// at 90. Changing a width there means changing this text too.
QString intestazionerighe() {
    return QStringLiteral("Codice         Descrizione                    Quantità      Prezzo    -/+          Importo");
}

// The widths are 14 + 31 + 9 + 12 + 10 for the discounts + 14 = 90. `n` is not checked, so it must
// lie within 1-100. A zero quantity, price or amount is left blank, which keeps descriptive lines
// free of figures.
QString rigadocumento(const recdocumento& d, int n, qint16 decimaliprezzo) {
    const size_t i = size_t(n);
    QString r = asinistra(d.codice[i], 14) + asinistra(d.descrizione[i], 31);
    r += adestra(d.quantita[i] == 0 ? QString() : formattanumero(d.quantita[i], QStringLiteral("######.00")), 9);
    r += adestra(d.prezzo[i] == 0 ? QString() : formattanumero(d.prezzo[i], modelloprezzo(decimaliprezzo)), 12);
    // One space and three fields of three: discounts 10, 5 and 0 give " +10 +5   ".
    r += QLatin1Char(' ') + percento(d.sconto1[i]) + percento(d.sconto2[i]) + percento(d.sconto3[i]);
    r += adestra(d.importo[i] == 0 ? QString() : formattanumero(d.importo[i], QStringLiteral("##########0.00")), 14);
    return r;
}

QStringList righedocumento(const recdocumento& d, qint16 decimaliprezzo) {
    QStringList righe;
    for (int n = 1; n <= 100; ++n)
        if (!d.codice[size_t(n)].isEmpty()) righe << rigadocumento(d, n, decimaliprezzo);
    return righe;
}

// A VAT slot with no tax counts as exempt: its base enters the grand total but not the taxable
// figure. Slots of 100 with tax 22 and 50 with tax 0 show 100, 22 and a total of 172. The cash
// discount is shown for information and is not subtracted here.
TotaliDocumento totalidocumento(const recdocumento& d, bool ineuro) {
    double imponibile = 0, imposta = 0, esente = 0;
    for (size_t j = 0; j < 25; ++j) {
        if (d.ivaimposta[j] != 0) {
            imponibile += d.ivaimponibile[j];
            imposta += d.ivaimposta[j];
        } else {
            esente += d.ivaimponibile[j];
        }
    }
    double sconto = d.scontocassa * d.totalemerce / 100;
    // Halves go up: 2% of 1234 is 24.68, shown as 25 in lire and as 24.68 in euro.
    if (!ineuro) sconto = std::floor(sconto + 0.5);
    // The values fill TotaliDocumento by position, so this order must follow the order of its
    // fields.
    return {formattanumero(d.totalemerce, modellototali), formattanumero(sconto, modellototali),
            formattanumero(imponibile, modellototali), formattanumero(imposta, modellototali),
            formattanumero(imposta + imponibile + esente, modellototali)};
}

// The positions match the captions in the panel's constructor. A carriage or means code outside
// those tested leaves its text empty.
std::array<QString, 8> spedizionedocumento(const recdocumento& d) {
    std::array<QString, 8> s;
    if (d.porto == 1) s[0] = QStringLiteral("Franco");
    if (d.porto == 2) s[0] = QStringLiteral("Assegnato");
    if (d.amezzo == 1) s[1] = QStringLiteral("Mittente");
    if (d.amezzo == 2) s[1] = QStringLiteral("Vettore");
    if (d.amezzo == 3) s[1] = QStringLiteral("Destinatario");
    // The carrier's name appears only when the carrier does the transport, even if the record
    // holds a name in other cases.
    if (d.amezzo == 2) s[2] = d.vettorenome;
    s[3] = formattanumero(d.colli, QStringLiteral("####"));
    // A weight as the print shows it, with the decimals the issue stored.
    s[4] = testopeso(d.pesonetto);
    s[5] = testopeso(d.pesolordo);
    const QString data = formattadata(chiaveadata(d.datatrasporto));
    // A date never entered can come out as bare separators or as an unfilled input mask; each of
    // these forms leaves the value empty.
    if (data != QLatin1String("//") && data != QLatin1String("__/__/____") && data != QLatin1String("__/__/__"))
        s[6] = data;
    if (d.oratrasporto != QLatin1String("__.__")) s[7] = d.oratrasporto;
    return s;
}

// ---- the widget ------------------------------------------------------------

PannelloDocumento::PannelloDocumento(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PannelloDocumento"));
    const auto valore = [this](const QString& nome) {
        auto* l = new QLabel(this);
        l->setObjectName(nome);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(controlli::twip(0, 0, 1440, 0).width());
        return l;
    };
    Label10 = new QLabel(intestazionerighe(), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setFont(fissa());
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fissa());
    // Room for the 90 columns and two more, plus 30 pixels for what surrounds the text.
    List1->setMinimumWidth(QFontMetrics(List1->font()).horizontalAdvance(QString(92, u'0')) + 30);
    List1->setMinimumHeight(controlli::twip(0, 0, 0, 2100).height());
    List1->setContextMenuPolicy(Qt::NoContextMenu);
    // Mouse events of a list widget arrive at its viewport, so a filter on `List1` itself would
    // miss the clicks on the rows.
    List1->viewport()->installEventFilter(this);
    // Shifts the heading by the list's border and a small margin, so that its first character
    // stands over the first column.
    Label10->setContentsMargins(List1->frameWidth() + 3, 0, 0, 0);
    Label12 = valore(QStringLiteral("Label12"));
    Label27 = valore(QStringLiteral("Label27"));
    Label21 = valore(QStringLiteral("Label21"));
    Label22 = valore(QStringLiteral("Label22"));
    Label23 = valore(QStringLiteral("Label23"));
    auto* totali = new QGridLayout;
    totali->addWidget(new QLabel(QStringLiteral("Tot.merce:"), this), 0, 0, Qt::AlignRight);
    totali->addWidget(Label12, 0, 1);
    totali->addWidget(new QLabel(QStringLiteral("Sc. cassa:"), this), 1, 0, Qt::AlignRight);
    totali->addWidget(Label27, 1, 1);
    totali->setColumnStretch(2, 1);
    totali->addWidget(new QLabel(QStringLiteral("Imp.:"), this), 0, 3, Qt::AlignRight);
    totali->addWidget(Label21, 0, 4);
    totali->addWidget(new QLabel(QStringLiteral("Iva:"), this), 1, 3, Qt::AlignRight);
    totali->addWidget(Label22, 1, 4);
    totali->addWidget(new QLabel(QStringLiteral("Totale "), this), 0, 5, Qt::AlignLeft | Qt::AlignBottom);
    totali->addWidget(Label23, 1, 5);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Label10);
    v->addWidget(List1);
    v->addLayout(totali);

    // The frame lies over the list, outside the layout.
    Frame1 = new QGroupBox(QStringLiteral("Dati spedizione"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->installEventFilter(this);
    auto* g = new QGridLayout(Frame1);
    const char* didascalie[] = {"Porto:", "A mezzo:", "Vettore:", "N. colli:", "Peso netto:", "Peso lordo:",
                                "Data:", "Ora:"};
    // Captions, labels and the array from spedizionedocumento share the index `k`; a new value
    // must be added at the same place in all of them.
    for (int k = 0; k < 8; ++k) {
        auto* c = new QLabel(QString::fromUtf8(didascalie[k]), Frame1);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* l = new QLabel(Frame1);
        l->setObjectName(QStringLiteral("label%1").arg(37 + k));
        l->setMinimumWidth(controlli::twip(0, 0, 2500, 0).width());
        spedizione[size_t(k)] = l;
        g->addWidget(c, k, 0);
        g->addWidget(l, k, 1);
    }
    // A child widget paints no background of its own by default, and the list would show through
    // the frame.
    Frame1->setAutoFillBackground(true);
    const QRect r = controlli::twip(2880, 0, 4095, 2415);
    Frame1->setGeometry(r);
    Frame1->hide();
}

void PannelloDocumento::azzera() {
    List1->clear();
    for (QLabel* l : {Label12, Label27, Label21, Label22, Label23}) l->clear();
    for (QLabel* l : spedizione) l->clear();
}

// Appends the lines without clearing the list. `bufparamr` and `euro` must already be loaded, as
// they decide the price decimals and the rounding of the discount.
void PannelloDocumento::mostra(const recdocumento& d) {
    List1->addItems(righedocumento(d, bufparamr.decimaliprezzo));
    const TotaliDocumento t = totalidocumento(d, euro == 1);
    Label12->setText(t.merce);
    Label27->setText(t.scontocassa);
    Label21->setText(t.imponibile);
    Label22->setText(t.imposta);
    Label23->setText(t.totale);
    const auto s = spedizionedocumento(d);
    // Empty values are skipped, so a label keeps the text of an earlier record unless azzera ran
    // before.
    for (size_t k = 0; k < 8; ++k)
        if (!s[k].isEmpty()) spedizione[k]->setText(s[k]);
}

// isHidden gives the frame's own state; isVisible would also be false while the window around it
// is not shown.
bool PannelloDocumento::spedizionevisibile() const { return !Frame1->isHidden(); }

// The second test sees the state just set, so the frame is raised above the list only when it has
// been opened.
void PannelloDocumento::commutaspedizione() {
    Frame1->setVisible(Frame1->isHidden());
    if (!Frame1->isHidden()) Frame1->raise();
}

// The result lets the windows' Escape handler choose: true means the key was used up on the frame,
// false that the window may close.
bool PannelloDocumento::nascondispedizione() {
    if (Frame1->isHidden()) return false;
    Frame1->hide();
    return true;
}

// Returning true stops the click here. Passed on, it could climb to mousePressEvent and toggle the
// frame back.
bool PannelloDocumento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        if (o == List1->viewport() || (o == Frame1 && clicsulcornice)) {
            commutaspedizione();
            return true;
        }
        // Reached when `clicsulcornice` is false: the click is swallowed, because letting it climb
        // to the panel would toggle the frame after all.
        if (o == Frame1) return true;
    }
    return QWidget::eventFilter(o, e);
}

void PannelloDocumento::mousePressEvent(QMouseEvent* e) {
    // Other buttons get the default handling, which leaves the event to the window around.
    if (e->button() != Qt::RightButton) return QWidget::mousePressEvent(e);
    // Taken here: the window around would toggle it back.
    commutaspedizione();
    e->accept();
}
