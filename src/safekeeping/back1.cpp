#include "safekeeping/back1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <vector>

#include "year_end/accordoanni.h"
#include "companies/dialoghi.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "companies/registroaziende.h"
#include "safekeeping/ripristino.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/finestre.h"
#include "platform/isam/postazioni.h"
#include "platform/ui/ui.h"
#include "platform/zip/archiviozip.h"
#include "printing/documento.h"

namespace {

QProgressBar* barra(QWidget* padre) {
    auto* b = new QProgressBar(padre);
    b->setObjectName(QStringLiteral("ProgressBar1"));
    b->setRange(0, 100);
    b->setValue(0);
    return b;
}

// The zip work runs in the click; the window's own events are served now and
// then so that the bar moves and "&Annulla" can stop it.
struct Avanzamento {
    QProgressBar* barra = nullptr;
    // The words of a run that follows the zip work, under the bar.
    QLabel* dicitura = nullptr;
    bool annullato = false;
    QElapsedTimer tempo;

    EventiZip eventi() {
        tempo.start();
        return {[this](int p) {
                    barra->setValue(p);
                    servi();
                },
                [this] {
                    servi();
                    return annullato;
                }};
    }
    // The agreement of the years that ends a restore: its words, the bar
    // from the start again.
    AvanzamentoAccordo accordo() {
        return [this](const QString& testo, qint64 fatti, qint64 totale) {
            if (dicitura->text() != testo) dicitura->setText(testo);
            barra->setValue(totale > 0 ? int(fatti * 100 / totale) : 100);
            servi();
        };
    }
    void servi() {
        if (tempo.elapsed() < ui::Progresso::intervallo()) return;
        tempo.restart();
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    }
};

// While the zip work runs only the cancel acts: every other control of the
// window is out of use (a second OK, an option or a field changed under the
// run), and each is given back as it was when the run ends.
class SoloAnnulla {
public:
    SoloAnnulla(QDialog* finestra, QPushButton* annulla)
        : lavoro_(finestra->windowTitle()), fuoco_(finestra->focusWidget()) {
        // The keyboard goes to the window itself, not to the cancel button
        // that would inherit it: Escape cancels, Enter finds nothing to do.
        finestra->setFocus();
        for (QWidget* w : finestra->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == annulla || !w->isEnabled() || qobject_cast<QLabel*>(w) || qobject_cast<QProgressBar*>(w))
                continue;
            w->setEnabled(false);
            spenti_.push_back(w);
        }
    }
    ~SoloAnnulla() {
        for (const QPointer<QWidget>& w : spenti_)
            if (w) w->setEnabled(true);
        if (fuoco_) fuoco_->setFocus();
    }
    SoloAnnulla(const SoloAnnulla&) = delete;
    SoloAnnulla& operator=(const SoloAnnulla&) = delete;

private:
    // Named in this workstation's record while the run goes: a workstation
    // that waits for an archive it holds tells its user what holds it.
    VmxLavoroInCorso lavoro_;
    QPointer<QWidget> fuoco_;
    std::vector<QPointer<QWidget>> spenti_;
};

void mostramessaggio(const QString& testo) {
    if (!testo.isEmpty()) ui::messaggio(testo, ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
}

void esitofinale(bool fatto, const QString& riuscito, const char* fallito) {
    ui::beep();
    if (fatto)
        ui::messaggio(riuscito, ui::ok, ui::informazione, ui::titoloapplicazione());
    else
        ui::messaggio(QString::fromUtf8(fallito), ui::ok, ui::esclamazione, ui::titoloapplicazione());
}

QLabel* etichetta(QWidget* padre, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

}  // namespace

// ---- BACK1 -----------------------------------------------------------------

static Avanzamento* inbackup = nullptr;

Back1::Back1(QWidget* parent) : QDialog(parent) {
    dialogofisso(this, QStringLiteral("BACK1"), QStringLiteral("Backup archivi"));

    Combo1 = new QComboBox(this);
    preparaelenco(Combo1, QStringLiteral("Combo1"));
    Combo2 = new QComboBox(this);
    preparaelenco(Combo2, QStringLiteral("Combo2"));
    text1 = campotesto(this, QStringLiteral("text1"), 0);
    text1->setMinimumWidth(420);
    Check1 = new QCheckBox(QStringLiteral("Multivolume"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // One zip file on a fixed disk: no spanning over removable disks.
    Check1->setEnabled(false);
    Check3 = new QCheckBox(QStringLiteral("Backup di tutti gli archivi della directory di Vesko"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    ProgressBar1 = barra(this);

    auto* g = new QGridLayout;
    g->addWidget(etichetta(this, QStringLiteral("Label1"), QStringLiteral("Azienda")), 0, 0);
    g->addWidget(Combo1, 0, 1);
    g->addWidget(etichetta(this, QStringLiteral("Label2"), QStringLiteral("Anno")), 1, 0);
    g->addWidget(Combo2, 1, 1, Qt::AlignLeft);
    g->addWidget(etichetta(this, QStringLiteral("Label3"), QStringLiteral("Unità e nome file di backup")), 2, 0, 1, 2);
    g->addWidget(text1, 3, 0, 1, 2);
    g->addWidget(Check1, 4, 0, 1, 2);
    g->addWidget(Check3, 5, 0, 1, 2);
    g->addWidget(ProgressBar1, 6, 0, 1, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    chiudidialogo(this, v, Command1, Command2);

    connect(Combo1, &QComboBox::activated, this, &Back1::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &Back1::Combo2_Click);
    connect(Check3, &QCheckBox::clicked, this, &Back1::Check3_Click);
    connect(Command1, &QPushButton::clicked, this, &Back1::Command1_Click);

    Combo1->addItems(elencoaziende());
    Combo1->setCurrentIndex(Combo1->findText(bufdatazr.ragionesociale));
    Combo1_Click();
    const int anno = Combo2->findText(annolavoro);
    if (anno >= 0) {
        Combo2->setCurrentIndex(anno);
        Combo2_Click();
    }
    text1->setText(propostabackup(Combo1->currentText(), Combo2->currentText()));
}

void Back1::done(int r) {
    // While the zip is written, closing the window cancels the backup.
    if (inbackup) {
        inbackup->annullato = true;
        return;
    }
    leggiazienda(codazienda);
    QDialog::done(r);
}

void Back1::Combo1_Click() {
    if (Combo1->currentText().isEmpty()) return;
    // The archives a restore or a maintenance run at another workstation
    // holds would each keep the look-up waiting: no year is listed while one
    // works, and OK says why.
    if (!ripristinoomanutenzione(dirdati).isEmpty())
        Combo2->clear();
    else
        riempianni(Combo2, Combo1->currentText(), 1294, QString::number(ui::oggi().year()));
    text1->setText(propostabackup(Combo1->currentText(), Combo2->currentText()));
}

void Back1::Combo2_Click() { text1->setText(propostabackup(Combo1->currentText(), Combo2->currentText())); }

void Back1::Check3_Click() {
    if (Check3->isChecked())
        text1->setText(propostatutti());
    else
        text1->setText(propostasenzaarchivi(Combo1->currentText(), Combo2->currentText()));
}

void Back1::Command1_Click() {
    if (inbackup) return;
    if (Combo1->currentText().isEmpty() || Combo2->currentText().isEmpty()) {
        // A list left empty while another workstation worked: the backup's
        // own refusal says why.
        if (Combo2->count() == 0 && !ripristinoomanutenzione(dirdati).isEmpty()) {
            const LavoroArchivi lavoro(dirdati, Lavoro::backup);
            if (!lavoro.preso()) {
                mostramessaggio(lavoro.rifiuto());
                esitofinale(false, {}, "Il backup non è stato effettuato");
                return;
            }
        }
        ui::beep();
        return;
    }
    if (text1->text().isEmpty()) {
        ui::beep();
        text1->setFocus();
        return;
    }
    if (!nomebackupvalido(text1->text())) {
        controlli::rifiuto(testonomebackupvietato());
        text1->setFocus();
        return;
    }
    // Never the archives of whatever company the register's buffer held.
    QString codice;
    if (!cercaazienda(Combo1->currentText(), codice)) {
        ui::beep();
        return;
    }
    {
        CinqueChiusi chiusi(posizionibackup);
        const std::vector<VoceZip> voci = vocibackup(mascherebackup(Combo2->currentText(), codice, Check3->isChecked()));
        Avanzamento a;
        a.barra = ProgressBar1;
        inbackup = &a;
        qint16 esito = 0;
        QString rifiuto;
        {
            ui::Clessidra clessidra;
            SoloAnnulla solo(this, Command2);
            esito = salvaarchivi(filebackup(text1->text()), voci, a.eventi(),
                                 commentobackup(Combo2->currentText(), codice, Check3->isChecked()), &rifiuto);
        }
        inbackup = nullptr;
        if (!rifiuto.isEmpty())
            mostramessaggio(rifiuto);
        else if (esito != codicezip::fatto)
            mostramessaggio(testomessaggiobackup(esito, 0));
        esitofinale(esito == codicezip::fatto, QStringLiteral("Operazione effettuata"),
                    "Il backup non è stato effettuato");
    }
    ProgressBar1->setValue(0);
}

// ---- BACK2 -----------------------------------------------------------------

static Avanzamento* inripristino = nullptr;

Back2::Back2(QWidget* parent) : QDialog(parent) {
    dialogofisso(this, QStringLiteral("BACK2"), QStringLiteral("Ripristino archivi"));

    auto* Label2 = etichetta(this, QStringLiteral("Label2"),
                             QStringLiteral("Attenzione: gli archivi saranno sostituiti con quelli di backup"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    text1 = campotesto(this, QStringLiteral("text1"), 0);
    text1->setMinimumWidth(420);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Sfoglia"));
    Option1 = new QRadioButton(QStringLiteral("Posizione originale"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Directory alternativa"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    text2 = campotesto(this, QStringLiteral("text2"), 0);
    text2->setEnabled(false);
    // The option above it is its caption.
    controlli::impostanome(text2, Option2->text());
    Check1 = new QCheckBox(QStringLiteral("Ripristina anche gli archivi comuni a tutte le aziende"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    ProgressBar1 = barra(this);
    Label3 = etichetta(this, QStringLiteral("Label3"), QString());
    Label3->setAlignment(Qt::AlignCenter);
    // Its line kept while empty: the window does not grow when it speaks.
    Label3->setMinimumHeight(Label3->fontMetrics().height());
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("OK"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Annulla"));
    // No default button: Enter after typing the file name neither browses nor restores.
    for (QPushButton* b : {Command1, Command2, Command3}) b->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->addWidget(Label2, 0, 0, 1, 2);
    g->addWidget(etichetta(this, QStringLiteral("Label1"), QStringLiteral("Unità e nome file di backup")), 1, 0, 1, 2);
    g->addWidget(text1, 2, 0);
    g->addWidget(Command1, 2, 1);
    g->addWidget(Option1, 3, 0, 1, 2);
    g->addWidget(Option2, 4, 0, 1, 2);
    g->addWidget(text2, 5, 0, 1, 2);
    g->addWidget(Check1, 6, 0, 1, 2);
    g->addWidget(ProgressBar1, 7, 0, 1, 2);
    g->addWidget(Label3, 8, 0, 1, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(controlli::rigapulsanti(Command2, Command3));
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &Back2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Back2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Option1, &QRadioButton::clicked, this, &Back2::Option_Click);
    connect(Option2, &QRadioButton::clicked, this, &Back2::Option_Click);
    controlli::centra(this, 2);
}

void Back2::done(int r) {
    // While the zip is read, closing the window cancels the restore.
    if (inripristino) {
        inripristino->annullato = true;
        return;
    }
    QDialog::done(r);
}

void Back2::Option_Click() { text2->setEnabled(Option2->isChecked()); }

void Back2::Command1_Click() {
    ui::DialogoFile d;
    d.filtro = QStringLiteral("Backup(*.zip)|*.zip");
    d.indicefiltro = 1;
    d.cartellainiziale = QDir::homePath();  // where the backup proposes its files
    text1->setText(ui::dialogofile(d));
}

void Back2::Command2_Click() {
    if (inripristino) return;
    if (text1->text().isEmpty()) {
        ui::beep();
        text1->setFocus();
        return;
    }
    const bool alternativa = Option2->isChecked();
    if (alternativa && (text2->text().isEmpty() || !QFileInfo::exists(text2->text()))) {
        ui::beep();
        text2->setFocus();
        return;
    }
    // A backup of another data folder (another computer, another user) goes
    // over the folder in use only when the user says so; the same folder
    // reached under another path is its own.
    if (!alternativa) {
        const QString origine = cartellabackup(text1->text());
        if (!origine.isEmpty() && !stessacartellafisica(origine, dirdati) &&
            ui::messaggio(testoaltracartella(origine, dirdati), ui::okannulla, ui::domanda,
                          QStringLiteral("Ripristino archivi")) != ui::rok)
            return;
    }
    {
        // At start-up after an interrupted restore nothing is open yet.
        std::optional<CinqueChiusi> chiusi;
        if (hdataz != 0) chiusi.emplace(posizionibackup);
        Avanzamento a;
        a.barra = ProgressBar1;
        a.dicitura = Label3;
        inripristino = &a;
        EsitoRipristino esito;
        {
            ui::Clessidra clessidra;
            SoloAnnulla solo(this, Command3);
            esito = ripristinaarchivi(text1->text(), alternativa ? text2->text() : dirdati, a.eventi(),
                                      Check1->isChecked(), a.accordo());
        }
        Label3->clear();
        inripristino = nullptr;
        mostramessaggio(testomessaggioripristino(esito.codice, esito.sottocodice));
        mostramessaggio(esito.rifiuto);
        if (!esito.scartate.isEmpty())
            mostramessaggio(QStringLiteral("Voci del backup non ripristinate (non archivi della directory dei dati, "
                                           "fuori dalla directory di destinazione o non file regolari):\n") +
                            esito.scartate.join(QLatin1Char('\n')));
        if (!esito.inuso.isEmpty())
            mostramessaggio(QStringLiteral("Archivi in uso, non sostituiti:\n") + esito.inuso.join(QLatin1Char('\n')));
        for (const QString& voce : esito.danneggiate)
            mostramessaggio(QStringLiteral("L'archivio %1 del backup è danneggiato: nessun archivio è stato "
                                           "ripristinato")
                                .arg(QFileInfo(voce).fileName().chopped(4)));
        // What the restore kept of the folder's installation archives is
        // said with its outcome.
        const QStringList righe = QStringList{QStringLiteral("Ripristino effettuato")} + esito.mantenuti;
        // Stopped part-way, it changed the folder: it says so, and that it
        // must be run again, never that it was not done.
        const QString destinazione = alternativa ? text2->text() : dirdati;
        const bool interrotto = ripristinointerrotto(destinazione);
        if (esito.codice == codicezip::fatto || !interrotto)
            esitofinale(esito.codice == codicezip::fatto, righe.join(QLatin1Char('\n')),
                        "Il ripristino non è stato effettuato");
        // The items the years contradict each other on stay readable once
        // the box is closed: in the preview, to be printed.
        if (!esito.contraddizioni.isEmpty())
            stampapagine(paginecontraddizioni(esito.contraddizioni, righepagina, colonnepagina()), true);
        // Stopped part-way: the archives are a mix until it is run again.
        if (interrotto) {
            if (esito.codice != codicezip::fatto) ui::beep();
            archiviusabili(destinazione);
        }
    }
    ProgressBar1->setValue(0);
    accept();
}
