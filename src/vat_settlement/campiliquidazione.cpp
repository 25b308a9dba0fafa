/*
 * Builds the groups of controls that settlement windows place in their own layouts, and turns what
 * they hold into the option structures of the calculation. `SceltaPeriodo` and `CampiVentilazione`
 * are plain objects, not widgets: their controls belong to the window passed as `padre`, which
 * takes in their layout through `riga()` or `colonna()`. The state lives in the controls
 * themselves and is read afresh by `periodo()` and `opzioni()`. The free functions at the end give
 * the check box and the two ventilation messages.
 */
#include "vat_settlement/campiliquidazione.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace {

QGroupBox* cornice(QWidget* padre, const char* nome, const char* titolo) {
    auto* f = new QGroupBox(QString::fromUtf8(titolo), padre);
    f->setObjectName(QString::fromLatin1(nome));
    return f;
}

// Gives the 1-based position of the selected button: the third of the array gives 3. With none
// selected it gives 1, so the result is always a valid month or quarter.
template <std::size_t N>
int scelta(const std::array<QRadioButton*, N>& opzioni) {
    for (std::size_t i = 0; i < N; ++i)
        if (opzioni[i]->isChecked()) return int(i) + 1;
    return 1;
}

}  // namespace

SceltaPeriodo::SceltaPeriodo(QWidget* padre) {
    Frame1 = cornice(padre, "Frame1", "Iva");
    Option1 = controlli::opzione(Frame1, QStringLiteral("Option1"), QStringLiteral("Mensile"));
    Option2 = controlli::opzione(Frame1, QStringLiteral("Option2"), QStringLiteral("Trimestrale"));
    auto* v1 = new QVBoxLayout(Frame1);
    v1->addWidget(Option1);
    v1->addWidget(Option2);
    v1->addStretch();

    Frame2 = cornice(padre, "Frame2", "Mese");
    auto* g2 = new QGridLayout(Frame2);
    // Months count from 1 in `mesi` and in the object names, from 0 in `mese`. The grid has two
    // columns of six: July, m = 7, lands in row 0 of column 1.
    for (int m = 1; m <= 12; ++m) {
        mese[std::size_t(m - 1)] = controlli::opzione(Frame2, QStringLiteral("mese%1").arg(m), mesi[std::size_t(m)]);
        g2->addWidget(mese[std::size_t(m - 1)], (m - 1) % 6, (m - 1) / 6);
    }

    Frame3 = cornice(padre, "Frame3", "Trimestre");
    auto* v3 = new QVBoxLayout(Frame3);
    for (int q = 1; q <= 4; ++q) {
        trim[std::size_t(q - 1)] = controlli::opzione(Frame3, QStringLiteral("trim%1").arg(q), QStringLiteral(" %1°").arg(q));
        v3->addWidget(trim[std::size_t(q - 1)]);
    }
    v3->addStretch();

    // The clock's month, not the working year's.
    const int oggi = ui::oggi().isValid() ? qBound(1, ui::oggi().month(), 12) : 1;
    mese[std::size_t(oggi - 1)]->setChecked(true);
    // Integer division gives the quarter: for August, (8 - 1) / 3 is 2, the third button.
    trim[std::size_t((oggi - 1) / 3)]->setChecked(true);
    // Selected before the connection below exists, so the handler does not run for it, and
    // `Frame3` has to be disabled by hand to match.
    Option1->setChecked(true);
    Frame3->setEnabled(false);
    // Listening to `Option1` alone is enough: the two buttons exclude each other, so choosing one
    // always toggles the other. The handler reaches the frames through `this`, so the object must
    // not be copied or destroyed while the buttons are in use.
    QObject::connect(Option1, &QRadioButton::toggled, Frame1, [this](bool mensile) {
        Frame2->setEnabled(mensile);
        Frame3->setEnabled(!mensile);
    });

    riga_ = new QHBoxLayout;
    riga_->addWidget(Frame1);
    riga_->addWidget(Frame2);
    riga_->addWidget(Frame3);
}

// Month and quarter are both filled in, including the one whose frame is disabled, since a
// disabled button keeps its selection. `trimestrale` tells which of the two was asked for.
liquidazione::Periodo SceltaPeriodo::periodo() const {
    liquidazione::Periodo p;
    p.trimestrale = Option2->isChecked();
    p.mese = scelta(mese);
    p.trimestre = scelta(trim);
    return p;
}

CampiVentilazione::CampiVentilazione(QWidget* padre, const char* etichettaimporto, const char* etichettacodici) {
    importo = controlli::etichetta(padre, QString::fromLatin1(etichettaimporto), QStringLiteral("Importo corrispettivi:"));
    // Below 0 too: the run refuses it with its message.
    const bool ineuro = euro == 1;
    // Euro amounts take nine whole digits and two decimals, lire eleven whole digits and none.
    text3 = controlli::numero(padre, QStringLiteral("text3"), ineuro ? 9 : 11, ineuro ? 2 : 0, true);
    importo->setBuddy(text3);
    // Wide enough for the longest amount with a minus sign in front and a blank to spare.
    text3->setMinimumWidth(text3->fontMetrics().horizontalAdvance(QStringLiteral("-") + text3->testomassimo() + " "));
    codici = controlli::etichetta(
        padre, QString::fromLatin1(etichettacodici),
        QStringLiteral("Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:"));
    codici->setWordWrap(true);
    codici->setAlignment(Qt::AlignCenter);

    colonna_ = new QVBoxLayout;
    auto* rigaimporto = new QHBoxLayout;
    rigaimporto->addWidget(importo);
    rigaimporto->addWidget(text3);
    rigaimporto->addStretch();
    colonna_->addLayout(rigaimporto);
    colonna_->addWidget(codici);
    auto* rigacodici = new QHBoxLayout;
    rigacodici->addStretch();
    for (int i = 0; i < 5; ++i) {
        // The index is shifted by 4 for the name: `esclusi[0]` is `Text4`, `esclusi[4]` is
        // `Text8`.
        auto* c = controlli::campo(padre, QStringLiteral("Text%1").arg(i + 4), 2);
        c->setFixedWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 8);
        esclusi[std::size_t(i)] = c;
        rigacodici->addWidget(c);
    }
    rigacodici->addStretch();
    colonna_->addLayout(rigacodici);
    // Hidden, they keep their place: the window does not change size.
    for (QWidget* w : std::initializer_list<QWidget*>{importo, text3, codici, esclusi[0], esclusi[1], esclusi[2],
                                                      esclusi[3], esclusi[4]}) {
        // `sizePolicy()` returns a copy, so the changed policy must be set back on the widget to
        // have effect.
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    mostra(false);
}

void CampiVentilazione::mostra(bool si) {
    importo->setVisible(si);
    text3->setVisible(si);
    codici->setVisible(si);
    for (auto* c : esclusi) c->setVisible(si);
}

// Reads the fields even while they are hidden, so values typed earlier still come out. The caller
// must carry separately whether ventilation was asked for.
liquidazione::OpzioniVentilazione CampiVentilazione::opzioni() const {
    liquidazione::OpzioniVentilazione o;
    o.importo = text3->valore();
    // As typed: case and blanks count.
    for (std::size_t i = 0; i < esclusi.size(); ++i) o.esclusi[i] = esclusi[i]->text();
    return o;
}

// The order of the test matters: without ventilation the field is not checked at all, so an
// oversized amount left in a hidden field cannot stop the run.
bool CampiVentilazione::rifiutato(bool ventilazione) { return ventilazione && text3->rifiutaoltremisura(); }

QCheckBox* casella(QWidget* padre, const char* nome, const char* testo, bool spuntata) {
    auto* c = new QCheckBox(QString::fromUtf8(testo), padre);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(spuntata);
    return c;
}

// True means the run may go on. With ventilation asked for, 0 and -5 are both refused with the
// message; without it the amount is not looked at.
bool importoventilazione(bool ventilazione, double importo) {
    if (!ventilazione || importo > 0) return true;
    ui::messaggio(QStringLiteral("Non è stato inserito l'importo"), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
    return false;
}

void avvisoventilazione() {
    ui::messaggio(liquidazione::messaggioventilazioneimpossibile, ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}
