/*
 * Builds one window for three registers and runs the chosen one. The constructor picks title and
 * controls from the type, and for sales and purchases fills in the last month printed and the next
 * number from the stored mark. OK turns the controls into options, has the register built as
 * pages, prints or previews them, and for a final print may move the mark on before closing.
 * Several controls exist only for some types, so both the constructor and the OK handler branch on
 * the type.
 */
#include "vat_registers/finestraregistro.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "vat_deadlines/campidata.h"

namespace {

// The parent widget owns the box, so callers keep a plain pointer and never delete it.
QCheckBox* casella(QWidget* padre, const char* nome, const char* testo, bool spuntata) {
    auto* c = new QCheckBox(QString::fromUtf8(testo), padre);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(spuntata);
    return c;
}

}  // namespace

FinestraRegistro::FinestraRegistro(TipoRegistro tipo, QWidget* parent) : FinestraFissa(parent), tipo_(tipo) {
    // False for receipts, where Label1, Label2, Label3, Check3 and text2 stay null; code using
    // them must test the type first.
    const bool progressivo = tipo != TipoRegistro::corrispettivi;
    switch (tipo) {
    case TipoRegistro::vendite:
        setObjectName(QStringLiteral("STRIV"));
        setWindowTitle(QStringLiteral("Stampa registro iva vendite"));
        break;
    case TipoRegistro::acquisti:
        setObjectName(QStringLiteral("STRIA"));
        setWindowTitle(QStringLiteral("Stampa registro iva acquisti"));
        break;
    case TipoRegistro::corrispettivi:
        setObjectName(QStringLiteral("STRIC"));
        setWindowTitle(QStringLiteral("Stampa registro iva corrispettivi"));
        break;
    }
    cornicefissa(this);

    auto* cornice = new QGroupBox(QStringLiteral("Stampa mese"), this);
    auto* griglia = new QGridLayout(cornice);
    for (int m = 1; m <= 12; ++m) {
        mese[m - 1] = controlli::opzione(cornice, QStringLiteral("mese%1").arg(m), mesi[std::size_t(m)]);
        // Fills two columns of six, going down: June (m = 6) lands in row 5, column 0, and July in
        // row 0, column 1.
        griglia->addWidget(mese[m - 1], (m - 1) % 6, (m - 1) / 6);
    }
    // An invalid date falls back to January, so one button is always ticked at the start.
    const int oggi = ui::oggi().isValid() ? ui::oggi().month() : 1;
    mese[std::size_t(qBound(1, oggi, 12) - 1)]->setChecked(true);

    if (progressivo) {
        Check1 = casella(this, "Check1", "Stampa definitiva", false);
        Check3 = casella(this, "Check3", "Intestazione azienda", true);
    } else {
        // Here Check1 is the heading choice, whereas in the other two windows it asks for a final
        // print; Command1_Click reads it according to the type.
        Check1 = casella(this, "Check1", "Intestazione azienda", true);
    }
    Check2 = casella(this, "Check2", "Anteprima di stampa", false);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* v = new QVBoxLayout(this);
    if (progressivo) {
        Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Ultimo mese stampato:"));
        Label2 = controlli::etichetta(this, QStringLiteral("Label2"));
        auto* alto = new QHBoxLayout;
        alto->addWidget(Label1);
        alto->addWidget(Label2);
        alto->addStretch();
        v->addLayout(alto);
        auto* centro = new QHBoxLayout;
        centro->addWidget(cornice);
        auto* caselle = new QVBoxLayout;
        caselle->addWidget(Check1);
        caselle->addWidget(Check3);
        caselle->addWidget(Check2);
        caselle->addStretch();
        centro->addLayout(caselle);
        v->addLayout(centro);
        Label3 = controlli::etichetta(this, QStringLiteral("Label3"), QStringLiteral("Numero progressivo:"));
        // Whole numbers of up to eight digits: the mark keeps them in 32 bits.
        text2 = controlli::numero(this, QStringLiteral("text2"), 8, 0);
        auto* basso = new QHBoxLayout;
        basso->addWidget(Label3);
        basso->addWidget(text2);
        basso->addStretch();
        v->addLayout(basso);
    } else {
        v->addWidget(cornice);
        auto* caselle = new QHBoxLayout;
        caselle->addWidget(Check1);
        caselle->addWidget(Check2);
        v->addLayout(caselle);
    }
    v->addWidget(lineapulsanti(this));
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // Ties the window to the layout's size hint, so it fits whichever set of controls was built
    // and cannot be resized by hand.
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &FinestraRegistro::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FinestraRegistro::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);

    if (progressivo) {
        const bool vendite = tipo == TipoRegistro::vendite;
        // The proposed number is the stored one plus one: a mark of 120 proposes 121. If the mark
        // cannot be read, the month and number keep the defaults of Marca.
        const Marca m = leggimarca(vendite ? QStringLiteral("regiv1") : QStringLiteral("regia1"), vendite ? 805 : 835);
        Label2->setText(m.mese);
        text2->impostavalore(double(m.proposto));
    }
}

int FinestraRegistro::meseselezionato() const {
    for (int m = 0; m < 12; ++m)
        if (mese[std::size_t(m)]->isChecked()) return m + 1;
    // With no button ticked the answer is January, which keeps the result a valid index into the
    // month names.
    return 1;
}

void FinestraRegistro::Command1_Click() {
    OpzioniRegistro o;
    o.mese = meseselezionato();
    o.ineuro = euro == 1;
    const bool anteprima = Check2->isChecked();
    ui::impostapuntatore(ui::clessidra);
    Registro r;
    if (tipo_ == TipoRegistro::corrispettivi) {
        o.intestazione = Check1->isChecked();
        r = registrocorrispettivi(o);
    } else {
        o.intestazione = Check3->isChecked();
        // The first document printed takes exactly this number, since the register starts counting
        // one below it and steps up before writing.
        o.primo = qint64(text2->valore());
        r = tipo_ == TipoRegistro::vendite ? registrovendite(o) : registroacquisti(o);
    }
    // Pages go out even when the archive read failed part way; only the mark below depends on a
    // complete read.
    const stampa::Risultato esito = stampapagine(r.pagine, anteprima);
    // A register that could not be read whole is no final print, and one
    // counts as printed once its pages are out: its job completed at the
    // printer (a preview closed without printing prints nothing), and, on
    // paper, every page said to have come out.
    if (tipo_ != TipoRegistro::corrispettivi && Check1->isChecked() && r.completo && esito.stampata() &&
        (!esito.sucarta() || pagineuscite(r.pagine, QStringLiteral("del registro")))) {
        const bool vendite = tipo_ == TipoRegistro::vendite;
        // r.ultimo is the last number given out: starting at 121, three documents end at 123 and
        // the next print proposes 124. A month without rows gives 120, so the proposal stays 121.
        scrivimarca(vendite ? QStringLiteral("regiv1") : QStringLiteral("regia1"), o.mese, r.ultimo,
                    vendite ? 804 : 834);
    }
    ui::impostapuntatore(ui::normale);
    close();
}

void FinestraRegistro::Command2_Click() { close(); }
