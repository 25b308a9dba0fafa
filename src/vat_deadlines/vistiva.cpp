/*
 * Shows the VAT code table in one window and edits it in another, row n on screen being slot n of
 * the table. Both read the table once, in their constructor, so a later change shows only in a
 * window opened anew. The editing window also remembers the codes it loaded: on saving, after the
 * check for repeated codes, they go with the new table to `registratabellaiva`, which refuses to
 * drop a code still in use.
 */
#include "vat_deadlines/vistiva.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"
#include "vat_deadlines/campidata.h"

namespace {

// The label belongs to `padre`, which deletes it.
QLabel* etichetta(QWidget* padre, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

// Control name and row, counted from 0: "Label1" and 3 give "Label1(3)".
QString nomeriga(const char* controllo, int n) { return QStringLiteral("%1(%2)").arg(QLatin1String(controllo)).arg(n); }

// Column titles of both windows; the second also names the rate fields of the editing window.
const char* const intestazioni[] = {"Codice", "Aliquota", "Indetraibile", "Descrizione"};

}  // namespace

// ---- vistiva ---------------------------------------------------------------

vistiva::vistiva(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vistiva"));
    setWindowTitle(QStringLiteral("Tabella Iva"));
    // No control takes the focus: the window itself does, so Escape reaches it.
    setFocusPolicy(Qt::StrongFocus);
    controlli::escapesenzaannulla(this, true);
    auto* griglia = new QGridLayout(this);
    for (int c = 0; c < 4; ++c)
        griglia->addWidget(etichetta(this, QStringLiteral("Label6%1").arg(c + 1), QString::fromUtf8(intestazioni[c])), 0,
                           c);
    for (int n = 0; n < slotiva; ++n) {
        Label1[n] = etichetta(this, nomeriga("Label1", n), {});
        Label2[n] = etichetta(this, nomeriga("Label2", n), {});
        // The text is fixed: the mark is shown or hidden, never rewritten.
        Label3[n] = etichetta(this, nomeriga("Label3", n), QStringLiteral("X"));
        Label3[n]->setVisible(false);
        Label4[n] = etichetta(this, nomeriga("Label4", n), {});
        Label2[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label3[n]->setAlignment(Qt::AlignCenter);
        // Grid row 0 holds the titles, so slot n stands in row n + 1.
        griglia->addWidget(Label1[n], n + 1, 0);
        griglia->addWidget(Label2[n], n + 1, 1);
        griglia->addWidget(Label3[n], n + 1, 2);
        griglia->addWidget(Label4[n], n + 1, 3);
    }
    griglia->setColumnMinimumWidth(3, 140);
    // A slot that cannot be read is reported at 114 + n, from 114 to 138 for the 25 slots.
    const TabellaIva tabella = leggitabellaiva(114);
    for (int n = 0; n < slotiva; ++n) {
        const reccodiceiva& r = tabella[n];
        // A free slot leaves its row blank in place; the rows below do not move up, so each row
        // still matches its slot.
        if (r.codice.isEmpty()) continue;
        Label1[n]->setText(r.codice);
        Label2[n]->setText(testoaliquota(r.aliquota));
        // Exactly 100 shows the mark; another percentage shows nothing.
        Label3[n]->setVisible(r.indetraibile == 100);
        Label4[n]->setText(r.descrizione);
    }
    // After the texts are set, since the size hint depends on them.
    setFixedSize(sizeHint());
}

void vistiva::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A window can be shown many times: it is placed on the first only, and later stays where the
    // user moved it.
    if (collocata_) return;
    collocata_ = true;
    // 400 twips from the left and 150 from the top of the client area.
    cornicefissa(this);
    // At 15 twips to the pixel, integer division gives 26 and 10 pixels. The cast yields null when
    // the parent is not an MDI frame, and the move is then skipped.
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget())) cornice->move(400 / 15, 150 / 15);
}

// ---- rtiva -----------------------------------------------------------------

rtiva::rtiva(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("rtiva"));
    setWindowTitle(QStringLiteral("Registrazione tabella Iva"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Buttons in a QDialog are auto-default unless told otherwise: with this off on both, Enter
    // typed in a field presses neither.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    auto* griglia = new QGridLayout;
    for (int c = 0; c < 4; ++c)
        griglia->addWidget(etichetta(this, QStringLiteral("Label%1").arg(c + 1), QString::fromUtf8(intestazioni[c])), 0,
                           c);
    QWidget* precedente = Command2;  // "&Annulla" first in the tab order
    for (int n = 0; n < slotiva; ++n) {
        Text1[n] = new controlli::CampoTesto(this);
        Text1[n]->setObjectName(nomeriga("Text1", n));
        Text1[n]->setMaxLength(2);
        Text1[n]->setFixedWidth(40);
        text2[n] = new controlli::CampoNumerico(this);
        text2[n]->setObjectName(nomeriga("text2", n));
        text2[n]->impostacifre(2, 1);
        // A negative rate is accepted, down to -9.
        text2[n]->impostalimiti(-9, 99);
        text2[n]->impostavalore(0);
        // Rows are named from 1, so slot 0 is row 1.
        text2[n]->impostanome(QString::fromUtf8(intestazioni[1]), n + 1);
        text2[n]->setFixedWidth(60);
        Check1[n] = new QCheckBox(this);
        Check1[n]->setObjectName(nomeriga("Check1", n));
        Text4[n] = new controlli::CampoTesto(this);
        Text4[n]->setObjectName(nomeriga("Text4", n));
        Text4[n]->setMaxLength(15);
        Text4[n]->setMinimumWidth(150);
        // Watched for the selection made in `eventFilter`; text2 is not.
        Text1[n]->installEventFilter(this);
        Text4[n]->installEventFilter(this);
        griglia->addWidget(Text1[n], n + 1, 0);
        griglia->addWidget(text2[n], n + 1, 1);
        griglia->addWidget(Check1[n], n + 1, 2, Qt::AlignCenter);
        griglia->addWidget(Text4[n], n + 1, 3);
        for (QWidget* w : {static_cast<QWidget*>(Text1[n]), static_cast<QWidget*>(text2[n]),
                           static_cast<QWidget*>(Check1[n]), static_cast<QWidget*>(Text4[n])}) {
            // Each control is chained to the one before: code, rate, box, description, then the
            // next row. After the last row comes "&Registra".
            setTabOrder(precedente, w);
            precedente = w;
        }
    }
    setTabOrder(precedente, Command1);
    controlli::ordinedato(this);
    griglia->setVerticalSpacing(1);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(griglia);
    v->addLayout(pulsanti);

    connect(Command1, &QPushButton::clicked, this, &rtiva::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &rtiva::Command2_Click);
    controlli::installamenumodifica(this);

    // The fields must exist by now, and the window is sized and centred only after they are
    // filled.
    carica();
    setFixedSize(sizeHint());
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        // The origin of the screen is added because a second screen need not start at 0: at x
        // 1920, 1920 wide, a window of 400 goes to 1920 + 760 = 2680.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    // Space pressed as soon as the window opens cancels and does not save.
    Command2->setFocus();
}

void rtiva::carica() {
    // Failed reads are reported from position 164 on, apart from the 114 of the viewing window.
    const TabellaIva tabella = leggitabellaiva(164);
    for (int n = 0; n < slotiva; ++n) {
        const reccodiceiva& r = tabella[n];
        if (r.codice.isEmpty()) continue;
        // Kept for the save: if 10 was loaded and its row now says 11, 10 counts as removed and is
        // looked for among the codes in use.
        caricati_ << r.codice;
        Text1[n]->setText(r.codice);
        text2[n]->impostavalore(r.aliquota);
        Check1[n]->setChecked(r.indetraibile == 100);
        if (!r.descrizione.isEmpty()) Text4[n]->setText(r.descrizione);
    }
}

void rtiva::Command1_Click() {
    std::array<QString, slotiva> codici;
    // Taken as typed, untrimmed: the repeated-code check and the save work on the same strings.
    for (int n = 0; n < slotiva; ++n) codici[n] = Text1[n]->text();
    const QString ripetuto = codiceripetuto(codici);
    // Stops before the lock is taken or anything is written.
    if (!ripetuto.isEmpty()) {
        ui::messaggio(ripetuto, ui::ok, ui::esclamazione, QStringLiteral("Errore"));
        return;
    }
    TabellaIva tabella;
    // Rows left empty go in too: every slot is written, so emptying a row is how its code is
    // removed.
    for (int n = 0; n < slotiva; ++n) {
        tabella[n].codice = codici[n];
        tabella[n].aliquota = text2[n]->valore();
        // The box knows two states, stored as 100 and 0; 100 is the value that `carica` and the
        // viewing window test for.
        tabella[n].indetraibile = Check1[n]->isChecked() ? 100 : 0;
        tabella[n].descrizione = Text4[n]->text();
    }
    // A code that articles, documents or register rows of any company and
    // year carry stays: without it their lines would fall out of every VAT
    // total. Checked under the lock every posting takes to look its codes
    // up, so that none lands between the check and the writes. A failed
    // write leaves the window open with what was typed, to be saved again.
    UsoCodiceIva uso;
    if (registratabellaiva(tabella, caricati_, uso)) {
        accept();
        return;
    }
    // An empty code here means that a lock, a read or a write failed, which has already been
    // reported; only a code in use still needs its message.
    if (!uso.codice.isEmpty())
        ui::messaggio(testocodiceivausato(uso), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}

void rtiva::Command2_Click() { reject(); }

bool rtiva::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // The selection waits for the next turn of the event loop, because a mouse click that
        // gives the focus goes on to place the cursor and would undo it. With `campo` as context
        // the call is dropped if the field is destroyed first.
        if (auto* campo = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
    }
    return QDialog::eventFilter(o, e);
}
