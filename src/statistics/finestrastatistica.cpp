/*
 * Builds a statistics window from one table row and turns what the user enters into a
 * `SceltaStatistica` for `stampastatistica`. The row decides which widgets exist: `text1` is made
 * only for a row with a subject and `Label4` only for an article one, so the handlers test for
 * them before use. The subject is looked up when its field is left and again at "OK". Both
 * look-ups leave their record in the shared buffers `bufmar` or `bufpcr`, which are read straight
 * afterwards, before another look-up can replace them.
 */
#include "statistics/finestrastatistica.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/pianoconti.h"
#include "accounts/ricerca.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "articles/articoli.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"
#include "vat_deadlines/campidata.h"

// Only a reference to the row is kept, so the row must outlive the window; the rows of
// `statistiche()` are static and do.
FinestraStatistica::FinestraStatistica(const Statistica& s, QWidget* parent)
    : FinestraFissa(parent), statistica(s) {
    setObjectName(QString::fromLatin1(s.nome));
    setWindowTitle(QString::fromUtf8(s.titolo));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);

    auto* campi = new QFormLayout;
    if (s.soggetto) {
        Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QString::fromUtf8(s.etichetta));
        text1 = controlli::campo(this, QStringLiteral("text1"));
        // In whole pixels: 1695 / 15 gives 113 for an article code, 3735 / 15 gives 249 for an
        // account name.
        text1->setMinimumWidth((articolo() ? 1695 : 3735) / 15);
        if (articolo()) {
            auto* riga = new QHBoxLayout;
            riga->addWidget(text1);
            Label4 = controlli::valore(this, QStringLiteral("Label4"), 3735);
            Label4->setFont(QFont(QStringLiteral("Courier New"), 9.75));
            riga->addWidget(Label4);
            campi->addRow(Label1, riga);
        } else {
            campi->addRow(Label1, text1);
        }
    }
    Label2 = controlli::etichetta(this, QStringLiteral("Label2"), QStringLiteral("Dalla data:"));
    Label3 = controlli::etichetta(this, QStringLiteral("Label3"), QStringLiteral("Alla data:"));
    text2 = campodata(this, QStringLiteral("text2"));
    text3 = campodata(this, QStringLiteral("text3"));
    campi->addRow(Label2, text2);
    campi->addRow(Label3, text3);
    // `Label1` is null in a window without a subject, hence the test.
    for (QLabel* l : {Label1, Label2, Label3})
        if (l) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Check1 = new QCheckBox(QStringLiteral("Anteprima"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setLayoutDirection(Qt::RightToLeft);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* v = new QVBoxLayout(this);
    v->addLayout(campi);
    v->addWidget(Check1, 0, Qt::AlignLeft);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // The layout holds the window at its size hint, so the user cannot resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Entering and leaving these fields is handled in `eventFilter`; `text1` may be null here too.
    for (QWidget* c : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text2), static_cast<QWidget*>(text3)})
        if (c) c->installEventFilter(this);
    if (text1) connect(text1, &controlli::CampoTesto::tastogiu, this, &FinestraStatistica::text1_KeyDown);
    connect(Command1, &QPushButton::clicked, this, &FinestraStatistica::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FinestraStatistica::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

void FinestraStatistica::text1_KeyDown(int& codice, int) {
    // An article has two search windows, one for each key code; an account has one, named by the
    // table row. Any other key returns early with `codice` untouched.
    if (articolo()) {
        if (codice != 116 && codice != 117) return;
        ricercafacilitata(text1, codice == 116 ? QStringLiteral("ricercam") : QStringLiteral("ricercam2"));
    } else {
        if (codice != 116) return;
        ricercafacilitata(text1, QString::fromLatin1(statistica.ricerca));
    }
    // Reached only when a search was opened: the zero goes back through the reference to the
    // sender of the key.
    codice = 0;
}

void FinestraStatistica::text1_LostFocus() {
    puliscistato();
    // An empty field may be left without a beep, so the user can still reach the other controls;
    // "OK" is what refuses it.
    if (text1->text().isEmpty()) return;
    bool trovato = false;
    if (articolo()) {
        // Emptied first, so that a description left by an earlier look-up cannot pass for this
        // article's.
        bufmar.descrizione.clear();
        trovato = cercaarticolo(text1->text()) == 0;
        if (trovato) Label4->setText(bufmar.descrizione);
    } else {
        // An account of another type counts as not found: a supplier ("f") typed in a customer
        // window ("c") beeps and takes the focus back. `controllasoggetto` makes no such test.
        trovato = cercanome(text1->text()) && bufpcr.tipo == QLatin1String(statistica.tipoconto);
    }
    if (!trovato) {
        ui::beep();
        text1->setFocus();
    }
}

bool FinestraStatistica::controllasoggetto(SceltaStatistica& scelta) {
    if (articolo()) {
        if (cercaarticolo(text1->text()) != 0) return false;
        // The code comes from the record found, not from the field, because the run compares it
        // for equality with each movement's article code.
        scelta.soggetto = bufmar.codice;
        scelta.titolo = bufmar.codice + u' ' + bufmar.descrizione;
        return true;
    }
    // `cercanome` puts the account's code into `soggetto`, the value the run matches against the
    // movements; the name serves only for the heading.
    if (!cercanome(text1->text(), &scelta.soggetto)) return false;
    scelta.titolo = bufpcr.descrizione;
    return true;
}

void FinestraStatistica::Command1_Click() {
    if (text1 && text1->text().isEmpty()) {
        ui::beep();
        return;
    }
    QString dalla = text2->testo(), alla = text3->testo();
    // May rewrite both strings: an empty start becomes today and an empty end becomes the start.
    // The result is the number of the refused field, 2 or 3, or 0 when both dates hold.
    const int rifiutata = controllaperiodo(dalla, alla);
    text2->impostatesto(dalla);
    // With the start refused the end was not looked at yet, so `text3` keeps what the user typed.
    if (rifiutata != 2) text3->impostatesto(alla);
    if (rifiutata == 2) {
        text2->setFocus();
        return;
    }
    if (rifiutata == 3) {
        text3->setFocus();
        return;
    }
    SceltaStatistica scelta;
    // Checked again since Enter can trigger the default button without the focus ever leaving
    // `text1`.
    if (text1 && !controllasoggetto(scelta)) {
        ui::beep();
        return;
    }
    // The key forms are compared as text with the movements' dates, while `dalla` and `alla` stay
    // as typed for the headings.
    scelta.inizio = dataachiave(dalla);
    scelta.fine = dataachiave(alla);
    scelta.dalla = dalla;
    scelta.alla = alla;
    stampastatistica(statistica, scelta, Check1->isChecked());
    // The window stays open, ready for another run from its first field.
    if (text1) {
        text1->setFocus();
    } else {
        text2->setFocus();
        // Enter pressed in it leaves the focus where it was: no entry, yet
        // the field shows the empty mask again all the same.
        entratadata(text2);
    }
}

void FinestraStatistica::Command2_Click() { close(); }

bool FinestraStatistica::eventFilter(QObject* o, QEvent* e) {
    if (controlli::entratanelcampo(e)) {
        if (o == text2 || o == text3) entratadata(static_cast<controlli::CampoTesto*>(o));
        // The old description goes as soon as the code may change; `text1_LostFocus` fills it in
        // again if the article exists.
        if (o == text1 && articolo()) {
            statoricercaf5f6();
            Label4->clear();
        } else if (o == text1) {
            statoricercaf5();
        }
    } else if (o == text1 && controlli::uscitadalcampo(e, o)) {
        text1_LostFocus();
    }
    // The event is passed on in every case; the work above never swallows it.
    return FinestraFissa::eventFilter(o, e);
}
