/*
 * Collects the kind, date range, article and counterpart of a movement print, checks them and
 * starts it. The table in tipistampabili drives the window: the index of the checked option
 * selects the movement code, the counterpart's label, its search and the account types it accepts.
 * Fields are prepared and checked by eventFilter as the focus enters and leaves them, and
 * Command1_Click repeats the checks it depends on. The counterpart's code passes through the
 * shared codiceconto, which controllatext4 sets and Command1_Click reads.
 */
#include "warehouse/stamovm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>
#include <vector>

#include "accounts/pianoconti.h"
#include "accounts/ricerca.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"
#include "vat_deadlines/campidata.h"
#include "warehouse/stampamovimenti.h"

namespace {

// One kind of movement as the window offers it. The code is what the print filters on, and an
// empty one means no filter. The object name and the codes are read as Latin-1, the visible texts
// as UTF-8.
struct TipoStampabile {
    const char* opzione;
    const char* testo;
    const char* codice;
    const char* etichetta;
    const char* ricerca;
    // Account types allowed as counterpart, compared with bufpcr.tipo.
    QStringList accettati;
};

// The order of the entries is a contract: position 0 belongs to Option1 and position 5 to Option6,
// both in the constructor and in sceltatipo. A new kind needs its button added in both arrays.
const std::vector<TipoStampabile>& tipistampabili() {
    static const std::vector<TipoStampabile> t{
        {"Option1", "Tutti", "", "Cliente/Forn.:", "ricerca7", {"c", "f", "ag"}},
        {"Option2", "Carico", "ca", "Fornitore:", "ricerca3", {"f", "ag"}},
        {"Option3", "Scarico", "sc", "Cliente:", "ricerca2", {"c"}},
        {"Option4", "Reso clienti", "rc", "Cliente:", "ricerca2", {"c"}},
        {"Option5", "Reso fornitori", "rf", "Fornitore:", "ricerca3", {"f", "ag"}},
        {"Option6", "Scarico generico", "sg", "Cliente/Forn.:", "ricerca7", {"c", "f", "ag"}},
    };
    return t;
}

}  // namespace

STAMOVM::STAMOVM(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("STAMOVM"));
    setWindowTitle(QStringLiteral("Stampa movimenti di magazzino"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);

    auto* Frame1 = new QGroupBox(QStringLiteral("Tipo movimento"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* opzioni = new QGridLayout(Frame1);
    // Addresses of the members, so that the loop can store each new button in its own field.
    QRadioButton** bottoni[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};
    for (size_t i = 0; i < tipistampabili().size(); ++i) {
        const TipoStampabile& t = tipistampabili()[i];
        *bottoni[i] = controlli::opzione(Frame1, QString::fromLatin1(t.opzione), QString::fromUtf8(t.testo));
        // Fills downwards, three to a column: index 4, "Reso fornitori", lands in row 1 of column
        // 1.
        opzioni->addWidget(*bottoni[i], int(i % 3), int(i / 3));
        // clicked answers the user and not setChecked. The initial check below therefore does not
        // run Option_Click, which would use Label4 and text4 before they exist.
        connect(*bottoni[i], &QRadioButton::clicked, this, &STAMOVM::Option_Click);
    }
    Option1->setChecked(true);

    text1 = campodata(this, QStringLiteral("text1"));
    text2 = campodata(this, QStringLiteral("text2"));
    text3 = controlli::campo(this, QStringLiteral("text3"));
    text4 = controlli::campo(this, QStringLiteral("text4"));
    Label5 = controlli::valore(this, QStringLiteral("Label5"), 3600);
    Label4 = controlli::etichetta(this, QStringLiteral("Label4"), QStringLiteral("Cliente/Forn.:"));
    Check1 = new QCheckBox(QStringLiteral("Anteprima:"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Dalla data:"), text1);
    campi->addRow(QStringLiteral("Alla data:"), text2);
    auto* articolo = new QHBoxLayout;
    articolo->addWidget(text3);
    articolo->addWidget(Label5);
    campi->addRow(QStringLiteral("Codice:"), articolo);
    campi->addRow(Label4, text4);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addLayout(campi);
    v->addWidget(Check1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Without the filter the checks on entering and leaving these fields would not run.
    for (QWidget* c : {text1, text2, text3, text4}) c->installEventFilter(this);
    connect(text3, &controlli::CampoTesto::tastogiu, this, &STAMOVM::text3_KeyDown);
    connect(text4, &controlli::CampoTesto::tastogiu, this, &STAMOVM::text4_KeyDown);
    connect(Command1, &QPushButton::clicked, this, &STAMOVM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STAMOVM::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

size_t STAMOVM::sceltatipo() const {
    const QRadioButton* bottoni[] = {Option1, Option2, Option3, Option4, Option5, Option6};
    for (size_t i = 0; i < std::size(bottoni); ++i)
        if (bottoni[i]->isChecked()) return i;
    // Falls back to "Tutti" if no button is checked, so the result is a valid index into
    // tipistampabili.
    return 0;
}

void STAMOVM::Option_Click() {
    Label4->setText(QString::fromUtf8(tipistampabili()[sceltatipo()].etichetta));
    // A name chosen for one kind never filters another.
    text4->clear();
}

// Works on a copy of the text and writes it back even when the check fails, so the user sees the
// date that was refused.
bool STAMOVM::controllatext1() {
    QString d = text1->testo();
    if (datavuota(d)) d = ui::oggi().toString(QStringLiteral("dd/MM/yyyy"));
    const bool valida = controlladataanno(d);
    text1->impostatesto(d);
    if (!valida) text1->setFocus();
    return valida;
}

// Shows the article's description in Label5 when the code is found. An empty field passes, because
// it means every article.
bool STAMOVM::controllatext3() {
    puliscistato();
    if (text3->text().isEmpty()) return true;
    // bufmar is shared, so clearing it first keeps the description of an earlier article out of
    // Label5.
    bufmar.descrizione.clear();
    if (cercaarticolo(text3->text()) != 0) {
        ui::beep();
        text3->setFocus();
        return false;
    }
    Label5->setText(bufmar.descrizione);
    return true;
}

bool STAMOVM::controllatext4() {
    if (text4->text().isEmpty()) return true;
    QString codice;
    // The lookup has to come first: bufpcr.tipo is read only after cercanome has succeeded. With
    // "Scarico" chosen, an existing account of type "f" is still refused, since that kind accepts
    // only "c".
    if (!cercanome(text4->text(), &codice) || !tipistampabili()[sceltatipo()].accettati.contains(bufpcr.tipo)) {
        ui::beep();
        text4->setFocus();
        return false;
    }
    // Stored only after both tests pass, so a refused name leaves codiceconto as it was.
    codiceconto = codice;
    return true;
}

void STAMOVM::Command1_Click() {
    // Drops the code left by an earlier check or by other users of this shared variable;
    // controllatext4 fills it again below.
    codiceconto.clear();
    // Enter presses "OK" with the focus still in a field whose exit check has
    // then not run: both dates and the counterpart are checked here.
    if (!controllatext1()) return;
    // An end date left blank takes the start date, giving a print of one day. The start date must
    // already be checked and completed, hence the order.
    if (datavuota(text2->testo())) text2->impostatesto(text1->testo());
    QString alla = text2->testo();
    // This is where the end date is validated, since leaving the field only fills a blank one.
    const bool valida = controlladataanno(alla);
    text2->impostatesto(alla);
    if (!valida) {
        text2->setFocus();
        return;
    }
    if (!controllatext4()) return;
    SceltaMovimenti s;
    s.tipo = QString::fromLatin1(tipistampabili()[sceltatipo()].codice);
    s.inizio = dataachiave(text1->testo());
    s.fine = dataachiave(text2->testo());
    s.articolo = text3->text();
    // An empty counterpart passes controllatext4 without setting a code, and the empty string then
    // means every counterpart.
    s.conto = text4->text().isEmpty() ? QString() : codiceconto;
    stampamovimenti(s, Check1->isChecked());
    // stampamovimenti sets the hourglass and does not remove it, so the caller has to.
    ui::impostapuntatore(ui::normale);
}

void STAMOVM::Command2_Click() { close(); }

// Two keys open two different article searches; any other key returns untouched.
void STAMOVM::text3_KeyDown(int& codice, int) {
    if (codice != 116 && codice != 117) return;
    ricercafacilitata(text3, codice == 116 ? QStringLiteral("ricercam") : QStringLiteral("ricercam2"));
    // The key code is a reference, so the zero goes back to the sender of the signal.
    codice = 0;
}

// The search follows the chosen kind: "Carico" opens ricerca3, "Scarico" ricerca2.
void STAMOVM::text4_KeyDown(int& codice, int) {
    if (codice != 116) return;
    ricercafacilitata(text4, QString::fromLatin1(tipistampabili()[sceltatipo()].ricerca));
    codice = 0;
}

// Adds work on entry and exit but swallows nothing: the event goes on to the base class in every
// case.
bool STAMOVM::eventFilter(QObject* o, QEvent* e) {
    if (controlli::entratanelcampo(e)) {
        // The comparison guarantees that the object really is a CampoTesto before the cast.
        if (o == text1 || o == text2) entratadata(static_cast<controlli::CampoTesto*>(o));
        if (o == text3) {
            statoricercaf5f6();
            // The description belongs to the code about to be edited, and comes back only if the
            // exit check finds an article.
            Label5->clear();
        }
        if (o == text4) statoricercaf5();
    } else if (controlli::uscitadalcampo(e, o)) {
        if (o == text1) {
            controllatext1();
        } else if (o == text2) {
            if (datavuota(text2->testo())) text2->impostatesto(text1->testo());
        } else if (o == text3) {
            controllatext3();
        } else if (o == text4) {
            // controllatext4 does not clear the status line itself, unlike controllatext3, so it
            // is done here.
            puliscistato();
            controllatext4();
        }
    }
    return FinestraFissa::eventFilter(o, e);
}
