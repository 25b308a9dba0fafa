#include "safekeeping/vall.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include "companies/dialoghi.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/conservati.h"
#include "safekeeping/manutenzione.h"
#include "archives/archivi.h"
#include "archives/concordanza.h"
#include "archives/permessi.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

QStringList archiviverifica() {
    QStringList nomi;
    for (const char* c : {"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd", "sf"})
        nomi << nomearchivio(QString::fromLatin1(c));
    for (const char* c : {"param", "gg", "cpag", "civa", "dataz"}) nomi << dirdati + QString::fromLatin1(c);
    return nomi;
}

QString rigaverifica(qint16 stato, const QString& nome) {
    if (stato == 0) return QStringLiteral("OK archivio ") + nome;
    if (stato == statoinuso) return QStringLiteral("IN USO archivio ") + nome;
    return QStringLiteral("ERRORE ") + strnumero(stato) + QStringLiteral("  su archivio ") + nome;
}

QString testoarchiviinuso(const QStringList& nomi) {
    return QStringLiteral("Archivi in uso in un'altra postazione, non elaborati:\r") + nomi.join(QLatin1Char('\r'));
}

QString testoriparazioneinuso(const QString& nome) {
    return QStringLiteral("L'archivio ") + nome +
           QStringLiteral(" è in uso in un'altra postazione: la riparazione non è stata fatta");
}

namespace {

// What the repair took from elsewhere than the file, and the journals it
// set aside, one sentence a line.
QString notefuoridalfile(const VmxRiparazione& e, bool fatta) {
    QString t;
    if (e.descrizionedata)
        t += fatta ? QStringLiteral("\rLa descrizione dell'archivio era illeggibile: campi e chiave sono stati presi dal "
                                    "catalogo del programma.")
                   : QStringLiteral("\rLa descrizione dell'archivio è illeggibile: campi e chiave sono presi dal "
                                    "catalogo del programma.");
    for (const QString& g : e.giornali)
        t += QStringLiteral("\rIl giornale trovato accanto all'archivio era di un altro archivio: non è stato "
                            "applicato ed è conservato come ") +
             g + QLatin1Char('.');
    // The write-ahead mode's files: the archives never take that mode.
    for (const QString& w : e.wal)
        t += (w.contains(QStringLiteral(".indice-wal"))
                  ? QStringLiteral("\rL'indice di un giornale WAL trovato accanto all'archivio è conservato come ")
                  : QStringLiteral("\rIl giornale WAL trovato accanto all'archivio non è stato applicato ed è conservato come ")) +
             w + QLatin1Char('.');
    return t;
}

// What the file shows the repair could not read, one sentence a line.
QString perdite(const VmxRiparazione& e, bool fatta) {
    QString t;
    if (e.illeggibili)
        t += QLatin1Char('\r') + QString::number(e.illeggibili) +
             (fatta ? QStringLiteral(" record che l'archivio conteneva non si sono potuti leggere.")
                    : QStringLiteral(" record che l'archivio conteneva non si possono leggere."));
    if (e.paginemancanti)
        t += (fatta ? QStringLiteral("\rAl file mancavano ") : QStringLiteral("\rAl file mancano ")) +
             QString::number(e.paginemancanti) +
             (fatta ? QStringLiteral(" pagine: i record che contenevano non si sono potuti leggere.")
                    : QStringLiteral(" pagine: i record che contenevano non si possono leggere."));
    else if (e.paginedanneggiate && !e.illeggibili)
        t += fatta ? QStringLiteral("\rAlcune pagine dei record erano danneggiate: i record che contenevano non si "
                                    "sono potuti leggere.")
                   : QStringLiteral("\rAlcune pagine dei record sono danneggiate: i record che contenevano non si "
                                    "possono leggere.");
    return t + notefuoridalfile(e, fatta);
}

}  // namespace

QString domandariparazione(const VmxRiparazione& e) {
    return QStringLiteral("Dall'archivio danneggiato si possono recuperare ") + QString::number(e.recuperati) +
           QStringLiteral(" record.") + perdite(e, false) +
           QStringLiteral("\rL'archivio danneggiato sarà conservato come ") + e.conservato +
           QStringLiteral(".\rSostituire l'archivio con quello riparato?");
}

QString testoriparazione(const VmxRiparazione& e) {
    return QStringLiteral("Riparazione effettuata: recuperati ") + QString::number(e.recuperati) +
           QStringLiteral(" record.") + perdite(e, true) +
           QStringLiteral("\rL'archivio danneggiato è conservato come ") + e.conservato;
}

QStringList elencoproblemi(const QString& messaggio) {
    QStringList righe = messaggio.split(QLatin1Char(','));
    righe.removeLast();  // what follows the last comma (all of it when there is none)
    return righe;
}

qint32 gruppoproblema(const QString& riga) {
    const qsizetype p = riga.indexOf(QStringLiteral("grp="), 0, Qt::CaseInsensitive);
    if (p < 0) return 0;
    const QString dopo = riga.mid(p + 4, 5).trimmed();
    // The number the text begins with, as Val reads it.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = numero.match(dopo);
    if (!m.hasMatch()) return 0;
    return qint32(std::lround(m.captured(0).toDouble()));
}

namespace {

// The indexes an archive must have are those its catalogue entry defines.
QString specificadelfile(const QString& nome) {
    const VoceCatalogo* v = vocedelfile(nome);
    return v ? v->specifica : QString();
}

// Where the file's own description does not read, the repair takes it
// from the catalogue.
VmxDescrizioneArchivio descrizionedelfile(const QString& nome) {
    const VoceCatalogo* v = vocedelfile(nome);
    return v ? VmxDescrizioneArchivio{v->specifica, v->lunghezzachiave, v->opzioni} : VmxDescrizioneArchivio{};
}

// The events served by `servi` while the archive layer checks, rebuilds or
// repairs a large archive, for as long as it lives.
struct ServiziDurante {
    explicit ServiziDurante(std::function<void()> servi) { VmxDuranteManutenzione(std::move(servi)); }
    ~ServiziDurante() { VmxDuranteManutenzione({}); }
    ServiziDurante(const ServiziDurante&) = delete;
    ServiziDurante& operator=(const ServiziDurante&) = delete;
};

// The archive to repair, and its folder, where the repaired one is built
// and replaces it, written by this account; else it is told so.
bool archivioscrivibile(const QString& archivio) {
    return archivio.isEmpty() || scritturaconsentita(filedegliarchivi({archivio}), QFileInfo(archivio).absolutePath());
}

QListWidget* elenco(QWidget* padre) {
    auto* l = new QListWidget(padre);
    l->setObjectName(QStringLiteral("List1"));
    l->setFont(QFont(QStringLiteral("Courier New")));
    l->setStyleSheet(QStringLiteral("QListWidget { background: #c0c0c0; }"));
    l->setMinimumSize(600, 240);
    return l;
}

}  // namespace

Vall::Vall(Tipo tipo, QWidget* parent) : QDialog(parent), tipo_(tipo) {
    const bool verifica = tipo == Tipo::verifica;
    setObjectName(verifica ? QStringLiteral("VALL1") : QStringLiteral("VALL2"));
    setWindowTitle(verifica ? QStringLiteral("Verifica archivi") : QStringLiteral("Ricostruzione indici archivi"));
    controlli::bordofisso(this, Qt::Dialog);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    if (!verifica) {
        auto* Label1 = new QLabel(QStringLiteral("Effettuare le copie di backup prima di confermare"), this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setAlignment(Qt::AlignCenter);
        Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        v->addWidget(Label1);
    }
    List1 = elenco(this);
    // What it lists is the window's title; the line above it is a warning.
    controlli::impostanome(List1, windowTitle());
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    v->addWidget(List1);
    auto* pulsanti = controlli::rigapulsanti(Command1, Command2);
    // The damaged archives the repairs kept, which the user may remove.
    if (verifica) pulsanti->insertWidget(0, pulsanteconservati(this));
    v->addLayout(pulsanti);
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &Vall::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    controlli::centra(this, 2);
}

void Vall::Command1_Click() {
    List1->clear();
    // Not while a backup, a restore or another maintenance run works on the
    // folder at another workstation.
    std::optional<LavoroArchivi> lavoro;
    if (!manutenzioneconcessa(lavoro)) return;
    // The verification reads every archive it can open and writes nothing;
    // the rebuild, which writes, is refused before it starts.
    if (tipo_ != Tipo::verifica && !scritturaconsentita(filedegliarchivi(archiviverifica()), dirdati)) return;
    {
        ui::Clessidra clessidra;
        CinqueChiusi chiusi(posizioniverifica);
        int errori = 0;
        QStringList inuso;
        {
            const QStringList nomi = archiviverifica();
            const qint64 totale = nomi.size();
            qint64 fatti = 0;
            ui::Progresso progresso(this, tipo_ == Tipo::verifica ? QStringLiteral("Archivi verificati")
                                                                 : QStringLiteral("Archivi ricostruiti"));
            const ServiziDurante servizi([&] { progresso.avanza(fatti, totale); });
            progresso.avanza(0, totale);
            for (const QString& nome : nomi) {
                QString messaggio;
                qint32 r1 = 0, r2 = 0;
                const QString specifica = specificadelfile(nome);
                statoisam = tipo_ == Tipo::verifica ? VTVal(nome, messaggio, 0, r1, specifica)
                                                    : VTRebuild(nome, messaggio, 0, r1, r2, specifica);
                List1->addItem(rigaverifica(statoisam, nome));
                // Open at another workstation: sound as far as anyone knows.
                if (statoisam == statoinuso)
                    inuso << nome;
                else if (statoisam != 0)
                    ++errori;
                progresso.avanza(++fatti, totale);
            }
        }
        // Files sound one by one may still disagree with each other (a
        // folder copied while another workstation posted): what does not
        // agree is listed, with how to mend it.
        QStringList disaccordi;
        if (tipo_ == Tipo::verifica && errori == 0 && !codazienda.isEmpty()) {
            disaccordi = disaccordiarchivi(annolavoro, codazienda);
            for (const QString& d : disaccordi) List1->addItem(QStringLiteral("NON CONCORDE ") + d);
        }
        if (errori != 0) {
            ui::beep();
            ui::messaggio(QStringLiteral("Ci sono errori negli archivi"), ui::ok, ui::informazione,
                          QStringLiteral("Errore"));
        }
        if (!disaccordi.isEmpty()) {
            ui::beep();
            ui::messaggio(QStringLiteral("Gli archivi dell'anno ") + annolavoro + QStringLiteral(" dell'azienda ") +
                              codazienda + QStringLiteral(" non sono concordi:\n") + testodisaccordi(disaccordi),
                          ui::ok, ui::critico, QStringLiteral("Vesko"));
        }
        if (!inuso.isEmpty()) {
            ui::beep();
            ui::messaggio(testoarchiviinuso(inuso), ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
        }
        if (errori == 0 && inuso.isEmpty() && disaccordi.isEmpty()) {
            ui::messaggio(tipo_ == Tipo::verifica ? QStringLiteral("Gli archivi sono corretti")
                                                  : QStringLiteral("La ricostruzione degli indici è stata effettuata"),
                          ui::ok, ui::informazione, QStringLiteral("Vesko"));
        }
    }
}

Vall3::Vall3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VALL3"));
    setWindowTitle(QStringLiteral("Riparazione archivi danneggiati"));
    controlli::bordofisso(this, Qt::Dialog);
    setModal(true);
    auto* Label1 = new QLabel(QStringLiteral("Archivio da riparare"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    text1 = campotesto(this, QStringLiteral("text1"), 0);
    text1->setMinimumWidth(420);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Sfoglia"));
    List1 = elenco(this);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Ripara"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Annulla"));
    // No default button: Enter in the file name does not browse.
    for (QPushButton* b : {Command1, Command2, Command3}) b->setAutoDefault(false);
    auto* g = new QGridLayout;
    g->addWidget(Label1, 0, 0, 1, 2);
    g->addWidget(text1, 1, 0);
    g->addWidget(Command1, 1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(List1);
    auto* pulsanti = controlli::rigapulsanti(Command2, Command3);
    pulsanti->insertWidget(0, pulsanteconservati(this));
    v->addLayout(pulsanti);
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &Vall3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Vall3::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    controlli::centra(this, 2);
}

void Vall3::Command1_Click() {
    List1->clear();
    ui::DialogoFile d;
    d.filtro = QStringLiteral("Archivio(*.isd)|*.isd");
    d.indicefiltro = 1;
    d.cartellainiziale = dirdati;
    text1->setText(ui::dialogofile(d));
    const QString archivio = text1->text();
    std::optional<LavoroArchivi> lavoro;
    if (!manutenzioneconcessa(lavoro)) return;
    CinqueChiusi chiusi(posizioniverifica);
    QString messaggio;
    {
        ui::Clessidra clessidra;
        ui::Progresso progresso(this, QStringLiteral("Verifica dell'archivio in corso"));
        const ServiziDurante servizi([&] { progresso.avanza(0, 1); });
        qint32 risultato = 0;
        statoisam = VTVal(archivio, messaggio, 0, risultato, specificadelfile(archivio));
        progresso.avanza(1, 1);
    }
    List1->addItems(elencoproblemi(messaggio));
}

void Vall3::Command2_Click() {
    QString messaggio;
    qint16 stato = 0;
    qint32 gruppo = 0;
    VmxRiparazione esito;
    bool rifiutata = false;
    {
        const QListWidgetItem* scelta = List1->currentItem();
        const QString riga = scelta && scelta->isSelected() ? scelta->text() : QString();
        if (!riga.contains(QStringLiteral("grp="), Qt::CaseInsensitive)) return;
        std::optional<LavoroArchivi> lavoro;
        if (!manutenzioneconcessa(lavoro)) return;
        // The repaired archive replaces the damaged one in the folder.
        if (!archivioscrivibile(text1->text())) return;
        CinqueChiusi chiusi(posizioniverifica);
        {
            ui::Progresso progresso(this, QStringLiteral("Riparazione dell'archivio in corso"));
            const ServiziDurante servizi([&] {
                const auto [fatti, totale] = VmxAvanzamentoManutenzione();
                progresso.avanza(fatti, totale);
            });
            gruppo = gruppoproblema(riga);
            // Asked before anything is replaced, the archive still held.
            const auto conferma = [&](const VmxRiparazione& e) {
                rifiutata = ui::messaggio(domandariparazione(e), ui::sino, ui::domanda, QStringLiteral("Vesko"), 2) !=
                            ui::rsi;
                return !rifiutata;
            };
            stato = statoisam = VTRepair(text1->text(), messaggio, 0, gruppo, specificadelfile(text1->text()),
                                         esito, conferma, descrizionedelfile(text1->text()));
            progresso.avanza(1, 1);
        }
    }
    if (stato == 0) {
        // What the repair did is told before its line goes, with the room
        // the damaged archives kept so far take.
        if (gruppo == 2)
            ui::messaggio(testoriparazione(esito) +
                              notaconservati(VmxConservati(QFileInfo(esito.conservato).absolutePath())),
                          ui::ok, ui::informazione, QStringLiteral("Vesko"));
        delete List1->takeItem(List1->currentRow());
        return;
    }
    if (rifiutata) return;
    // A repair that cannot be done says why (the archive is left as it was),
    // once the five archives are open again.
    if (stato == statoinuso) {
        ui::beep();
        ui::messaggio(testoriparazioneinuso(text1->text()), ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
        return;
    }
    const QStringList perche = elencoproblemi(messaggio);
    if (!perche.isEmpty())
        ui::messaggio(perche.join(QLatin1Char('\r')), ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}
