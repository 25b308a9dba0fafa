#include "printing/sceltamo.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "archives/archivi.h"
#include "archives/riscrittura.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "printing/moduli.h"
#include "shell/cornice.h"

namespace {

struct Riga {
    int y;
    const char* didascalia;
    int lista;
    int slot;
};

const Riga righe[] = {
    {480, "Offerta:", 11, 0},           {840, "Conferma ordine:", 1, 1},    {1200, "Bolla vendita:", 2, 3},
    {1560, "Bolla reso:", 3, 5},        {1920, "Fattura vendita:", 4, 7},   {2280, "Fattura accomp.:", 5, 8},
    {2640, "Nota di credito:", 6, 9},   {3000, "Ordine fornitore:", 7, 10}, {3360, "Bolla carico:", 8, 11},
    {3720, "Corrispett./ric.fisc.:", 9, 12}, {4080, "Scarico interno::", 10, 6},
};


}  // namespace

SCELTAMO::SCELTAMO(QWidget* parent) : QWidget(parent) {
    setObjectName("SCELTAMO");
    cornicefissa(this);
    setWindowTitle("Scelta moduli di stampa");
    setFixedSize(4980 / 15, 6015 / 15);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    // The lists keep their designed right edge and start after the widest
    // caption, so that no caption is cut in this font.
    const QFontMetrics fm(f);
    int didascalie = 0;
    for (const Riga& r : righe) didascalie = std::max(didascalie, fm.horizontalAdvance(QString::fromUtf8(r.didascalia)));
    const int sinistra = std::max(1560 / 15, didascalie + 8);
    const int destra = (1560 + 3135) / 15;
    for (const Riga& r : righe) {
        auto* l = new QLabel(r.didascalia, this);
        l->setObjectName(QString("Label1(%1)").arg(r.slot));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(2, r.y / 15, sinistra - 4, 315 / 15);
        auto* c = new QComboBox(this);
        c->setObjectName(QString("Combo1(%1)").arg(r.lista));
        c->setGeometry(sinistra, r.y / 15, destra - sinistra, 315 / 15);
        Combo1[r.lista] = c;
    }
    for (int y : {5280, 5295}) {
        auto* linea = new QFrame(this);
        linea->setFrameShape(QFrame::HLine);
        linea->setGeometry(0, y / 15, width(), 1);
    }
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(controlli::twip(2040, 5520, 1215, 375));
    Command1->setDefault(true);
    Command2 = new QPushButton("&Annulla", this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(controlli::twip(3360, 5520, 1215, 375));
    connect(Command1, &QPushButton::clicked, this, &SCELTAMO::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SCELTAMO::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);

    // Loading: every list offers every layout; each shows the one its slot names.
    const QStringList nomi = elencomoduli();
    aprissmod();
    QString trovata, primaria;
    // A company that never saved its choice starts with every list empty.
    if (VmxGet(hssmod, 0, 1, "1", trovata, primaria, bufssmodr) != 0) bufssmodr = recsceltamodulo{};
    chiudissmod();
    for (const Riga& r : righe) {
        QComboBox* c = Combo1[r.lista];
        c->addItems(nomi);
        c->setCurrentIndex(c->findText(bufssmodr.nomemodulo[r.slot], Qt::MatchExactly | Qt::MatchCaseSensitive));
        mostrati_[r.lista] = c->currentText();
    }
}

void SCELTAMO::Command1_Click() {
    // Only the lists the user changed are written, into the choice as it
    // stands now: another workstation's choice of the other codes stays.
    // The slots no list shows are written empty.
    aprissmod();
    std::optional<recsceltamodulo> scelta;
    const qint16 stato = riscrivisottoblocco<recsceltamodulo>(
        hssmod, QStringLiteral("1"), scelta,
        [this](std::optional<recsceltamodulo>& attuale) {
            bufssmodw = recsceltamodulo{};
            for (const Riga& r : righe) {
                const QString scelto = Combo1[r.lista]->currentText();
                bufssmodw.nomemodulo[r.slot] =
                    scelto != mostrati_[r.lista] || !attuale ? scelto : attuale->nomemodulo[r.slot];
            }
            attuale = bufssmodw;
            return true;
        },
        PosizioniRiscrittura{24, 1482, 1482, 0});
    chiudissmod();
    // A failure was reported: the window stays, its choice to be saved again.
    if (stato != 0) return;
    close();
}

void SCELTAMO::Command2_Click() { close(); }
