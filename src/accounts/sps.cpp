/*
 * Prints the customers or the suppliers of the chart with the columns the user ticks. One column
 * table drives the check boxes, the width shown, the headings and the fields read, all by the same
 * index. The window's name picks the record type and the titles at construction; OK then gathers
 * the choices, has the pages composed as lists of lines and passes them on to be printed or
 * previewed. `hpc` is read here without being opened.
 */
#include "accounts/sps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "printing/pagine.h"

// The order here is the order on paper and the index of each check box, so moving a row moves
// both. An empty heading leaves blanks above its column. Widths count the gap to the next column:
// a CAP has 5 digits and takes 6, a partita iva has 11 and takes 12. The table is built at the
// first call and shared afterwards.
const std::array<ColonnaParti, numerocolonne>& colonneparametriche() {
    static const std::array<ColonnaParti, numerocolonne> colonne = {{
        {QStringLiteral("Ragione sociale"), QStringLiteral("Ragione sociale"), &recconto::descrizione, 31},
        {QStringLiteral("2° rigo ragione sociale"), QString(), &recconto::descrizione2, 31},
        {QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo"), &recconto::indirizzo, 31},
        {QStringLiteral("CAP"), QStringLiteral("CAP"), &recconto::cap, 6},
        {QStringLiteral("Città"), QStringLiteral("Città"), &recconto::citta, 26},
        {QStringLiteral("Provincia"), QString(), &recconto::provincia, 3},
        {QStringLiteral("Partita iva"), QStringLiteral("P. iva"), &recconto::partitaiva, 12},
        {QStringLiteral("Codice fiscale"), QStringLiteral("Codice fiscale"), &recconto::codicefiscale, 17},
        {QStringLiteral("Telefono"), QStringLiteral("Telefono"), &recconto::telefono, 25},
        {QStringLiteral("Fax"), QStringLiteral("Fax"), &recconto::fax, 25},
        {QStringLiteral("Condizioni pagamento"), QStringLiteral("Pagamento"), &recconto::pagamento, 31},
    }};
    return colonne;
}

// Ragione sociale, CAP and Città give 31 + 6 + 26 = 63; all the columns together give 238. Every
// width is positive, so 0 means that nothing is chosen.
int larghezzariga(const SceltaColonne& scelte) {
    int somma = 0;
    for (int i = 0; i < numerocolonne; ++i)
        if (scelte[i]) somma += colonneparametriche()[i].larghezza;
    return somma;
}

std::vector<QStringList> pagine_parametrica(const ParametriParametrica& p) {
    const auto& colonne = colonneparametriche();
    // Every column is exactly its width: a longer value would push the
    // columns after it out of line.
    auto componi = [&](auto valore) {
        // Headings and records go through this same loop and differ only in the function that
        // yields a column's text, so they stay aligned.
        QString riga;
        for (int i = 0; i < numerocolonne; ++i)
            if (p.colonne[i]) riga += valore(colonne[i]).leftJustified(colonne[i].larghezza, u' ', true);
        return riga;
    };
    const QString intestazioni = componi([](const ColonnaParti& c) { return c.intestazione; });
    // At least 70, because the page heading subtracts 56 to get the blanks before "Pag.": a choice
    // of 63 columns is raised to 70 and leaves 14 blanks, where 50 unraised would give a negative
    // count.
    const int larghezza = std::max(larghezzariga(p.colonne), 70);
    const QString regola(larghezza, QChar(0xAF));

    stampa::Pagine pagine(
        p.righepagina,
        [&](int pagina) {
            return QStringList{regola,
                               QStringLiteral("Data: ") + p.data + QString(20, u' ') + p.titolo +
                                   QString(larghezza - 56, u' ') + QStringLiteral("Pag.") + strnumero(pagina),
                               p.azienda, regola, intestazioni};
        },
        {regola});

    QString trovata, codice;
    recconto r;
    // The loop below only asks for the next record, so the position must first be set before the
    // first one.
    VmxBOF(hpc, 1);
    // Any status but 0 ends the list, a failed read as well as the end of the archive; the pages
    // made so far are still closed and returned.
    while (VmxGet(hpc, 1, 2, QString(), trovata, codice, r) == 0) {
        // The walk is not limited to one type, so the whole chart is read and the other types are
        // dropped here.
        if (r.tipo != p.tipo) continue;
        pagine.riga(componi([&r](const ColonnaParti& c) { return r.*c.campo; }));
    }
    return pagine.chiudi({regola, QStringLiteral(" ")});
}

namespace {

// What differs between the two windows: `tipo` is compared with the type of each record, `titolo`
// names the window and `intestazione` heads the pages.
struct VarianteSps {
    const char* nome;
    const char* titolo;
    const char* tipo;
    const char* intestazione;
};

// Any name but "spsforn" gives the customers.
const VarianteSps& variante(const QString& nome) {
    static const VarianteSps clienti{"sps", "Stampa parametrica clienti", "c", "STAMPA CLIENTI"};
    static const VarianteSps fornitori{"spsforn", "Stampa parametrica fornitori", "f", "STAMPA FORNITORI"};
    return nome == QLatin1String(fornitori.nome) ? fornitori : clienti;
}

}  // namespace

// The object name comes from the variant, not from the argument, so an unknown name yields a
// window called "sps". `tipo_` and `titolo_` are kept for Command1_Click.
sps::sps(const QString& nome, QWidget* parent) : QWidget(parent) {
    const VarianteSps& v = variante(nome);
    tipo_ = QString::fromLatin1(v.tipo);
    titolo_ = QString::fromLatin1(v.intestazione);
    setObjectName(QString::fromLatin1(v.nome));
    setWindowTitle(QString::fromUtf8(v.titolo));
    controlli::bordofisso(this, Qt::Window);

    auto* Frame1 = new QGroupBox(QStringLiteral("Dati da stampare"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    for (int i = 0; i < numerocolonne; ++i) {
        // A control array: every box is "Check2", told apart by "Index".
        Check2[i] = new QCheckBox(colonneparametriche()[i].didascalia, Frame1);
        Check2[i]->setObjectName(QStringLiteral("Check2"));
        Check2[i]->setProperty("Index", i);
        // Fills downwards, six to a column: boxes 0 to 5 on the left, 6 to 10 on the right. Box 7
        // lands in row 1, column 1.
        g->addWidget(Check2[i], i % 6, i / 6);
        // `clicked` comes from the user's action and not from `setChecked`, so code that sets a
        // box must refresh Label13 itself.
        connect(Check2[i], &QCheckBox::clicked, this, &sps::Check2_Click);
    }
    Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label13->setMinimumWidth(60);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* riga = new QHBoxLayout;
    riga->addWidget(Check1);
    riga->addStretch();
    riga->addWidget(Label13);
    auto* v2 = new QVBoxLayout(this);
    v2->addWidget(Frame1);
    v2->addLayout(riga);
    v2->addLayout(controlli::rigapulsanti(Command1, Command2));
    v2->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &sps::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &sps::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::centra(this, 8);
}

// Adds up all the boxes afresh at each click, so the figure cannot drift from what is ticked.
void sps::Check2_Click() {
    SceltaColonne scelte{};
    for (int i = 0; i < numerocolonne; ++i) scelte[i] = Check2[i]->isChecked();
    Label13->setText(QString::number(larghezzariga(scelte)));
}

void sps::Command1_Click() {
    // The label doubles as the test for an empty choice: its text is empty until the first click
    // and "0" once every box is cleared, and both convert to 0.
    if (Label13->text().toInt() == 0) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è stato selezionato nessun dato da stampare"), ui::ok, ui::esclamazione,
                      QStringLiteral("Vesko"));
        return;
    }
    // No return lies between here and the reset at the end; an early exit added in between must
    // restore the pointer too.
    ui::impostapuntatore(ui::clessidra);
    const bool anteprima = Check1->isChecked();
    ParametriParametrica p;
    // The columns are taken from the boxes themselves, as the label holds only their total width.
    for (int i = 0; i < numerocolonne; ++i) p.colonne[i] = Check2[i]->isChecked();
    p.tipo = tipo_;
    p.titolo = titolo_;
    p.righepagina = righepagina;
    p.data = ui::oggi().toString(QStringLiteral("dd/MM/yyyy"));
    p.azienda = bufdatazr.ragionesociale;
    const auto pagine = pagine_parametrica(p);

    stampapagine(pagine, anteprima);
    ui::impostapuntatore(ui::normale);
}

void sps::Command2_Click() { close(); }
