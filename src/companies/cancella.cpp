#include "companies/cancella.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <vector>

#include "companies/archiviazienda.h"
#include "companies/dialoghi.h"
#include "companies/lavoriarchivi.h"
#include "companies/registroaziende.h"
#include "archives/archivi.h"
#include "archives/permessi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace {

void mostracancell1() {
    Cancell1 c;
    c.exec();
}

// The year's archives in removal order, with archive number and position.
// "ct" goes last: while it remains the year is listed, so a deletion stopped
// part-way can be chosen and run again.
struct Rimozione {
    const char* codice;
    qint16 archivio;
    qint16 posizione;
};
constexpr Rimozione rimozioni[] = {
    {"pc", 1, 423},  {"pr", 4, 424},  {"mc", 8, 425},  {"tt", 25, 426}, {"ia", 6, 427},
    {"iv", 5, 428},  {"ic", 7, 429},  {"si", 11, 430}, {"sd", 17, 437}, {"sf", 19, 441},
    {"ma", 14, 1},   {"mm", 15, 439}, {"xx", 12, 440}, {"ct", 2, 422},
};

// Whether any file of the archive is there: an archive a stopped deletion
// removed already (or "mc", of an older layout and usually absent) is no
// failure worth an error box.
bool qualchefile(const QString& archivio) {
    return !VmxArchivi(dirdati, QFileInfo(archivio).fileName() + QStringLiteral(".*")).empty();
}

// The files a deletion removes or writes: the year's archives (`anno`, none
// when empty) and, with `ultimo`, the company's layout choice and the
// register that frees its slot.
QStringList filedacancellare(const QString& codice, const QString& anno, bool ultimo) {
    QStringList archivi;
    if (!anno.isEmpty())
        for (const auto& r : rimozioni) archivi << nomearchivio(QString::fromLatin1(r.codice), anno, codice);
    if (ultimo) archivi << nomearchivio(QStringLiteral("ssmod"), QString(), codice) << dirdati + QStringLiteral("dataz");
    return filedegliarchivi(archivi);
}

// The company's layout choice and its slot, once its last year is gone.
void togliresti(const QString& nome, const QString& codice, const RimuoviArchivio& rimuovi);

}  // namespace

void (*confermacancellazione)() = mostracancell1;

Cancell1::Cancell1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("cancell1"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(4890 / 15, 2040 / 15);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::red);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto* v = new QVBoxLayout(this);
    for (const char* riga : {"ATTENZIONE", "Gli archivi indicati saranno distrutti", "CONFERMA:"}) {
        auto* l = new QLabel(QString::fromUtf8(riga), this);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        v->addWidget(l);
    }
    auto* si = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("SI"));
    auto* no = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("NO"));
    no->setDefault(true);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(si);
    h->addWidget(no);
    h->addStretch();
    v->addLayout(h);
    connect(si, &QPushButton::clicked, this, [this] {
        appoggio = QStringLiteral("si");
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        appoggio = QStringLiteral("no");
        reject();
    });
    no->setFocus();
}

Cancella::Cancella(QWidget* parent) : QDialog(parent) {
    dialogofisso(this, QStringLiteral("cancella"), QStringLiteral("Cancellazione archivi"));

    Combo1 = new QComboBox(this);
    preparaelenco(Combo1, QStringLiteral("Combo1"));
    Combo2 = new QComboBox(this);
    preparaelenco(Combo2, QStringLiteral("Combo2"));
    Combo2->setMinimumContentsLength(6);
    auto* f = new QFormLayout;
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    f->addRow(QStringLiteral("Azienda"), Combo1);
    f->addRow(QStringLiteral("Anno di lavoro"), Combo2);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setAutoDefault(false);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    Command2->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Combo1, &QComboBox::activated, this, &Cancella::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &Cancella::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    Combo1->installEventFilter(this);

    Combo1->addItems(elencoaziende());
    if (!leggiazienda(codazienda)) erroriarchivi(5, 3, 444);
    const int corrente = Combo1->findText(bufdatazr.ragionesociale, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (corrente >= 0) Combo1->removeItem(corrente);
    Combo1->setCurrentIndex(-1);
    controlli::centra(this, 2);
}

bool Cancella::eventFilter(QObject* o, QEvent* e) {
    if (o == Combo1 && controlli::uscitadalcampo(e)) Combo1_LostFocus();
    return QDialog::eventFilter(o, e);
}

void Cancella::Combo1_Click() {
    // A company chosen again is told again why its years are not listed.
    nonelencata_.clear();
    elencaanni(418);
}

void Cancella::Combo1_LostFocus() { elencaanni(419); }

void Cancella::elencaanni(qint16 posizione) {
    const QString nome = Combo1->currentText();
    if (nome.isEmpty()) return;
    // The archives a restore or a maintenance run at another workstation
    // holds would each keep the look-up waiting: no year is listed while one
    // works, and the user is told so at once, once for the company chosen
    // (leaving the list after choosing tells nothing new).
    if (const QString altrove = ripristinoomanutenzione(dirdati); !altrove.isEmpty()) {
        Combo2->clear();
        if (nonelencata_ != nome) controlli::rifiuto(altrove, QStringLiteral("Vesko"));
        nonelencata_ = nome;
        return;
    }
    nonelencata_.clear();
    riempianni(Combo2, nome, posizione, QString());
}

void Cancella::Command1_Click() {
    if (Combo1->currentIndex() < 0) {
        controlli::rifiuto(QStringLiteral("Non è stata selezionata l'azienda"));
        return;
    }
    // A company with no year left is what a deletion of its last year,
    // stopped after the year's "ct" went, leaves: OK removes the rest of it.
    const bool senzaanni = Combo2->count() == 0;
    if (Combo2->currentIndex() < 0 && !senzaanni) {
        controlli::rifiuto(QStringLiteral("Non è stato selezionato l'anno"));
        return;
    }
    const QString nome = Combo1->currentText();
    const QString anno = Combo2->currentText();
    QString codice;
    // Whatever the deletion removes or writes, this account may: else
    // nothing goes.
    const auto consentita = [&] {
        const bool ultimo = senzaanni || Combo2->count() <= 1;
        return scritturaconsentita(filedacancellare(codice, senzaanni ? QString() : anno, ultimo), dirdati);
    };
    {
        // Not while a backup, a restore or a maintenance run works on the
        // folder at another workstation: asked before any archive is looked
        // at, since one such a work holds keeps the look waiting as long as
        // it works.
        std::optional<LavoroArchivi> lavoro;
        if (!manutenzioneconcessa(lavoro)) return;
        if (!cercaazienda(nome, codice)) {
            // Without its code nothing can be named safely: remove nothing.
            erroriarchivi(5, 3, 420);
            return;
        }
        // An empty list may be one not read while another workstation
        // worked: read now that none works, for the user to choose from.
        if (senzaanni && !annidisponibili(codice).isEmpty()) {
            nonelencata_.clear();
            riempianni(Combo2, nome, 419, QString());
            controlli::rifiuto(QStringLiteral("Non è stato selezionato l'anno"));
            return;
        }
        // Nothing asked of the user that this account could not do.
        if (!consentita()) return;
    }
    appoggio.clear();
    confermacancellazione();
    if (appoggio != QStringLiteral("si")) {
        reject();
        return;
    }
    // Asked again: nothing is held while the user reads the confirmation.
    std::optional<LavoroArchivi> lavoro;
    if (!manutenzioneconcessa(lavoro)) return;
    // Looked at again, as it will be done.
    if (!consentita()) return;
    const bool fatto = senzaanni ? cancellaresti(nome, codice) : cancellaanno(nome, codice, anno, Combo2->count() <= 1);
    if (!fatto) {
        controlli::rifiuto(senzaanni ? testoaziendainuso(nome) : testoannoinuso(nome, anno));
        return;
    }
    accept();
}

QString testoannoinuso(const QString& nome, const QString& anno) {
    return QStringLiteral("L'anno ") + anno + QStringLiteral(" dell'azienda ") + nome +
           QStringLiteral(" è in uso in un'altra postazione: non è stato cancellato nessun archivio");
}

QString testoaziendainuso(const QString& nome) {
    return QStringLiteral("L'azienda ") + nome +
           QStringLiteral(" è in uso in un'altra postazione: non è stato cancellato nessun archivio");
}

bool cancellaanno(const QString& nome, const QString& codice, const QString& anno, bool ultimo,
                  const RimuoviArchivio& rimuovi) {
    auto rimuovere = [&](const QString& archivio) { return rimuovi ? rimuovi(archivio) : VmxKill(archivio); };
    // Every archive that goes is held against every workstation from here
    // to its removal: one another workstation has open refuses it all.
    std::vector<QString> tutti;
    for (const auto& r : rimozioni) tutti.push_back(nomearchivio(QString::fromLatin1(r.codice), anno, codice));
    if (ultimo) tutti.push_back(nomearchivio(QStringLiteral("ssmod"), anno, codice));
    VmxRiservati riservati;
    for (const QString& archivio : tutti)
        // Any other failure is the removal's to report.
        if (archiviopresente(archivio) && riservati.riserva(archivio) == 15) return false;
    for (const auto& r : rimozioni) {
        const QString archivio = nomearchivio(QString::fromLatin1(r.codice), anno, codice);
        if (!qualchefile(archivio)) continue;
        statoisam = rimuovere(archivio);
        erroriarchivi(7, r.archivio, r.posizione);
        // The rest stays, "ct" with it: the year is still listed, and the
        // deletion run again goes on from here.
        if (statoisam != 0) return true;
    }
    if (ultimo && !archiviopresente(nomearchivio(QStringLiteral("ct"), anno, codice)))
        togliresti(nome, codice, rimuovere);
    return true;
}

bool cancellaresti(const QString& nome, const QString& codice, const RimuoviArchivio& rimuovi) {
    const QString ssmod = nomearchivio(QStringLiteral("ssmod"), QString(), codice);
    VmxRiservati riservati;
    if (archiviopresente(ssmod) && riservati.riserva(ssmod) == 15) return false;
    // A year that appeared meanwhile keeps the company.
    if (!annidisponibili(codice).isEmpty()) return true;
    togliresti(nome, codice, rimuovi ? rimuovi : RimuoviArchivio(VmxKill));
    return true;
}

namespace {

void togliresti(const QString& nome, const QString& codice, const RimuoviArchivio& rimuovi) {
    const QString ssmod = nomearchivio(QStringLiteral("ssmod"), QString(), codice);
    if (qualchefile(ssmod)) {
        statoisam = rimuovi(ssmod);
        erroriarchivi(7, 24, 440);
    }
    QString ritrovato;
    if (!cercaazienda(nome, ritrovato)) erroriarchivi(5, 3, 442);
    // The slot is the one looked up before anything was removed, whatever
    // this second look-up answers.
    bufdatazw = recazienda{};
    bufdatazw.usata = 1;
    bufdatazw.attiva = 0;
    statoisam = VmxPut(hdataz, codice, bufdatazw, 2);
    erroriarchivi(4, 3, 443);
}

}  // namespace

void Cancella::done(int r) {
    leggiazienda(codazienda);
    QDialog::done(r);
}
