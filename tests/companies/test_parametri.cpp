// The parameters window and the accounting counters window.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QApplication>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest/QTest>

#include <utility>
#include <vector>

#include "companies/parges.h"
#include "companies/progres.h"
#include "installazioneprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/file/filecartella.h"
#include "shell/avvio.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"
#include "altrapostazione.h"
#include "archives/progressivi.h"

namespace {

const QString testoavvisoricavi = "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture";

class ParametriProva : public InstallazioneProva {
public:
    void SetUp() override {
        InstallazioneProva::SetUp();
        // The archives beside the program, as with no "rr"; this computer's
        // own data folder a temporary one.
        ui::impostacartellaprogramma(dir.path());
        ASSERT_TRUE(locale.isValid());
        xdgprima = qgetenv("XDG_DATA_HOME");
        xdgcera = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", locale.path().toUtf8());
        const VoceCatalogo* v = vocecatalogo("param");
        ASSERT_EQ(VmxCreate(nomearchivio("param"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
        salvati.descrizionecontoricavi = "Merci c/vendite";
        salvati.notacreditomagazzino = 1;
        salvati.quantitauno = 1;
        salvati.mostrascheda = 1;
        salvati.decimaliprezzo = 7;
        salvati.zoom = "75";
        salvati.riservato1[3] = "tenuto";
        scriviparametri(salvati);
        conto("00051", "Merci c/vendite", "cc");
        conto("00052", "Rossi Mario", "c");
        bufparamr = recparametri{};
        contoricavi.clear();
    }
    void TearDown() override {
        ui::impostacartellaprogramma(QString());
        if (xdgcera) qputenv("XDG_DATA_HOME", xdgprima);
        else qunsetenv("XDG_DATA_HOME");
        InstallazioneProva::TearDown();
    }

    void scriviparametri(const recparametri& p) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("param"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, "1", p, 0), 0);
        VmxClose(h);
    }
    static recparametri parametri() {
        const auto letti = tutti<recparametri>(nomearchivio("param"));
        return letti.empty() ? recparametri{} : letti[0].record;
    }
    void conto(const QString& codice, const QString& nome, const QString& tipo) {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        ASSERT_EQ(VmxPut(hpc, codice, c, 0), 0);
    }
    QByteArray rr() {
        QFile f(dir.path() + "/rr");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
    }
    void scrivirr(const QByteArray& contenuto) {
        QFile f(dir.path() + "/rr");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    // A data folder holding the archives, as an installation leaves it.
    void installata(const QString& cartella) {
        ASSERT_TRUE(QDir().mkpath(cartella));
        ASSERT_TRUE(modello.copia(cartella));
    }
    template <class T = QWidget>
    static T* controllo(QWidget& w, const char* nome) {
        T* c = w.findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    QTemporaryDir locale;  // holds this computer's data folder "vesko/"
    QByteArray xdgprima;
    bool xdgcera = false;
    recparametri salvati;
};

TEST_F(ParametriProva, SalvaIValoriDellaFinestraEScriveRr) {
    RisponditoreScriptato r;
    Parges p;
    EXPECT_EQ(bufparamr.maxdescrizioni, 50) << "0 stored shows 50";
    EXPECT_EQ(controllo<QComboBox>(p, "Combo7")->currentText(), "2");
    EXPECT_TRUE(controllo<QRadioButton>(p, "Option1")->isChecked());
    controllo<QListWidget>(p, "List3")->clearSelection();
    for (const char* n : {"text50", "text51", "text100"})
        controllo<controlli::CampoNumerico>(p, n)->impostavalore(0);
    controllo<QCheckBox>(p, "Check10")->setChecked(true);
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    EXPECT_EQ(r.beeps, 0);

    const recparametri s = parametri();
    EXPECT_EQ(s.fontstampa, "Courier New");
    EXPECT_EQ(s.dimensionefont, 10);
    EXPECT_EQ(s.righepagina, 65);
    EXPECT_EQ(s.maxdescrizioni, 2);
    EXPECT_EQ(s.decimaliprezzo, 2);
    EXPECT_EQ(s.toolbar, 1);
    EXPECT_EQ(s.zoom, "75");
    EXPECT_EQ(s.quantitauno, 0);
    EXPECT_EQ(s.mostrascheda, 0);
    EXPECT_EQ(s.notacreditomagazzino, 1);
    EXPECT_EQ(s.riservato1[3], "tenuto");
    EXPECT_EQ(s.descrizionecontoricavi, "Merci c/vendite");
    EXPECT_EQ(bufparamr.righepagina, 65) << "read back into the running program";
    EXPECT_EQ(contoricavi, "00051");
    EXPECT_EQ(rr(), "mono\r\n");
}

TEST_F(ParametriProva, IlSalvataggioValeSubitoNelProgramma) {
    MDIForm1 f;
    f.show();
    fontstampa = "prima";
    righepagina = 1;
    euro = 0;
    RisponditoreScriptato r;
    Parges p;
    controllo<QCheckBox>(p, "Check10")->setChecked(false);
    controllo<QCheckBox>(p, "Check11")->setChecked(true);
    controllo<QCheckBox>(p, "Check2")->setChecked(true);
    controllo<controlli::CampoNumerico>(p, "text51")->impostavalore(72);
    auto* font = controllo<QListWidget>(p, "List3");
    ASSERT_GT(font->count(), 0);
    font->setCurrentRow(0);
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(f.findChild<QToolBar*>("Toolbar1")->isHidden());
    EXPECT_FALSE(f.statusBar()->isHidden());
    EXPECT_EQ(fontstampa, font->item(0)->text());
    EXPECT_EQ(righepagina, 72);
    EXPECT_EQ(euro, 1);
    EXPECT_EQ(bufparamr.euro, 1);
}

// "rr" naming a shared folder: the page shows it as the network choice, the
// folder in use and this computer's own; "Sfoglia" takes the folder of the
// company register picked, and OK writes that folder.
TEST_F(ParametriProva, ReteMostraEScriveLaCartellaDeiDati) {
    QTemporaryDir server, altro;
    installata(server.path());
    installata(altro.path());
    scrivirr(server.path().toUtf8() + "/\r\n");
    RisponditoreScriptato r;
    Parges p;
    EXPECT_TRUE(controllo<QRadioButton>(p, "Option2")->isChecked());
    EXPECT_FALSE(controllo<QRadioButton>(p, "Option1")->isChecked());
    EXPECT_EQ(controllo<QLineEdit>(p, "Label29")->text(), server.path() + "/");
    EXPECT_TRUE(controllo<QLineEdit>(p, "Label29")->isEnabled());
    EXPECT_EQ(controllo<QLabel>(p, "Label28")->text(), "Percorso completo della cartella dei dati sul server");
    EXPECT_EQ(controllo<QLabel>(p, "cartellainuso")->text(),
              "Cartella dei dati in uso: " + dir.path() + "/ (di questo computer)");
    EXPECT_EQ(controllo<QLabel>(p, "cartellalocale")->text(),
              "Cartella dei dati di questo computer: " + locale.path() + "/vesko/");
    r.rispostafile(altro.path() + "/dataz.isd");
    QTest::mouseClick(controllo<QPushButton>(p, "Command9"), Qt::LeftButton);
    EXPECT_EQ(controllo<QLineEdit>(p, "Label29")->text(), altro.path() + "/");
    // A cancelled dialog keeps the folder typed or picked.
    r.rispostafile(std::nullopt);
    QTest::mouseClick(controllo<QPushButton>(p, "Command9"), Qt::LeftButton);
    EXPECT_EQ(controllo<QLineEdit>(p, "Label29")->text(), altro.path() + "/");
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(rr(), altro.path().toUtf8() + "/\r\n");
}

namespace {

std::vector<std::pair<PassoScrittura, QString>> passirr;
void annotarr(PassoScrittura passo, const QString& percorso) { passirr.emplace_back(passo, percorso); }

}  // namespace

// "Rete", a new data folder, OK: "rr" is written aside and synced, renamed
// into place and its folder synced, so that a power cut right after OK
// never brings back the old folder at the next start.
TEST_F(ParametriProva, LaNuovaCartellaDeiDatiSopravviveAUnaCadutaDiCorrente) {
    QTemporaryDir server, altro;
    installata(server.path());
    installata(altro.path());
    scrivirr(server.path().toUtf8() + "/\r\n");
    RisponditoreScriptato r;
    Parges p;
    r.rispostafile(altro.path() + "/dataz.isd");
    QTest::mouseClick(controllo<QPushButton>(p, "Command9"), Qt::LeftButton);
    passirr.clear();
    osservascritture(annotarr);
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    osservascritture(nullptr);
    r.verifica();
    EXPECT_EQ(rr(), altro.path().toUtf8() + "/\r\n");
    const QString rr = dir.path() + "/rr";
    ASSERT_EQ(passirr.size(), 3u);
    EXPECT_EQ(passirr[0].first, PassoScrittura::filesincronizzato);
    EXPECT_TRUE(passirr[0].second.startsWith(rr + ".nuovo-")) << passirr[0].second.toStdString();
    EXPECT_EQ(passirr[1], std::make_pair(PassoScrittura::rinominato, rr));
    EXPECT_EQ(passirr[2], std::make_pair(PassoScrittura::cartellasincronizzata, rr));
    EXPECT_TRUE(QDir(dir.path()).entryList({"rr.*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// The data folder in use that is this computer's own shows as such, with
// "Monoutente"; with "Rete" in use the page says so.
TEST_F(ParametriProva, LaCartellaInUsoDiQuestoComputerOInRete) {
    installata(locale.path() + "/vesko");
    scrivirr(locale.path().toUtf8() + "/vesko/\r\n");
    RisponditoreScriptato r;
    {
        Parges p;
        EXPECT_TRUE(controllo<QRadioButton>(p, "Option1")->isChecked());
        EXPECT_EQ(controllo<QLineEdit>(p, "Label29")->text(), "");
        EXPECT_FALSE(controllo<QLineEdit>(p, "Label29")->isEnabled());
        EXPECT_FALSE(controllo<QPushButton>(p, "Command9")->isEnabled());
        EXPECT_EQ(controllo<QLabel>(p, "cartellalocale")->text(),
                  "Cartella dei dati di questo computer: " + locale.path() + "/vesko/");
        // Saved, the choice stays this computer's folder.
        QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
        EXPECT_EQ(rr(), locale.path().toUtf8() + "/vesko/\r\n");
    }
    // Started from another program folder, the data folder in use is
    // neither its nor this computer's own.
    QTemporaryDir altroprogramma;
    ui::impostacartellaprogramma(altroprogramma.path());
    Parges p;
    EXPECT_EQ(controllo<QLabel>(p, "cartellainuso")->text(), "Cartella dei dati in uso: " + dir.path() + "/ (in rete)");
}

// From a shared folder to this computer's own, which holds the archives.
TEST_F(ParametriProva, DaReteAMonoutente) {
    QTemporaryDir server;
    installata(server.path());
    installata(locale.path() + "/vesko");
    scrivirr(server.path().toUtf8() + "/\r\n");
    RisponditoreScriptato r;
    Parges p;
    controllo<QTabWidget>(p, "SSTab1")->setCurrentIndex(3);
    controllo<QRadioButton>(p, "Option1")->click();
    EXPECT_TRUE(controllo<QRadioButton>(p, "Option1")->isChecked());
    EXPECT_FALSE(controllo<QLineEdit>(p, "Label29")->isEnabled());
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(rr(), locale.path().toUtf8() + "/vesko/\r\n");
    EXPECT_EQ(leggidirdati(dir.path()), locale.path() + "/vesko/");
}

// A folder with a comma or quotes in its name, typed: written so that the
// next start reads it whole, and shown whole again.
TEST_F(ParametriProva, CartelleConVirgolaOVirgoletteRiletteIntere) {
    QTemporaryDir base;
    for (const QString nome : {"dati, negozio", "l'archivio \"centrale\", 2"}) {
        const QString cartella = base.path() + '/' + nome;
        installata(cartella);
        RisponditoreScriptato r;
        {
            Parges p;
            controllo<QTabWidget>(p, "SSTab1")->setCurrentIndex(3);
            controllo<QRadioButton>(p, "Option2")->click();
            auto* campo = controllo<QLineEdit>(p, "Label29");
            campo->clear();
            QTest::keyClicks(campo, cartella);
            QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
            r.verifica();
        }
        EXPECT_EQ(rr(), cartella.toUtf8() + "/\r\n") << nome.toStdString();
        EXPECT_EQ(leggidirdati(dir.path()), cartella + '/') << nome.toStdString();
        Parges p;
        EXPECT_TRUE(controllo<QRadioButton>(p, "Option2")->isChecked());
        EXPECT_EQ(controllo<QLineEdit>(p, "Label29")->text(), cartella + '/');
        QFile::remove(dir.path() + "/rr");
    }
}

// No choice points "rr" at a folder without archives: the refusal names
// it, and neither the parameters nor "rr" are written.
TEST_F(ParametriProva, CartellaSenzaArchiviRifiutata) {
    QTemporaryDir server, vuota;
    installata(server.path());
    const QString manca = vuota.path() + "/manca, negozio";
    const QString completo = "Il percorso di rete deve essere il percorso completo di una cartella, a partire da /";
    const struct {
        const char* nome;
        bool rete;
        QString digitato;  // typed into the network path
        const char* scelto;  // picked with "Sfoglia" (nullptr: nothing)
        QString testo;
    } casi[] = {
        {"rete, cartella vuota", true, vuota.path(), nullptr, testosenzaarchivi(vuota.path() + '/')},
        {"rete, cartella inesistente", true, manca + '/', nullptr, testosenzaarchivi(manca + '/')},
        {"rete, programma scelto", true, "", "/srv/prog/Vesko-Negozio.exe", testosenzaarchivi("/srv/prog/")},
        {"rete, percorso relativo", true, "dati/vesko/", nullptr, completo},
        {"rete, nome senza cartella", true, "", "sko", completo},
        {"rete, niente", true, "", nullptr, "Non è stato inserito il percorso di rete"},
        {"monoutente, cartella locale vuota", false, "", nullptr, testosenzaarchivi(locale.path() + "/vesko/")},
    };
    const QByteArray prima = server.path().toUtf8() + "/\r\n";
    for (const auto& c : casi) {
        scrivirr(prima);
        RisponditoreScriptato r;
        Parges p;
        controllo<QCheckBox>(p, "Check10")->setChecked(true);
        controllo<QTabWidget>(p, "SSTab1")->setCurrentIndex(3);
        if (c.rete) {
            auto* campo = controllo<QLineEdit>(p, "Label29");
            campo->clear();
            QTest::keyClicks(campo, c.digitato);
            if (c.scelto) {
                r.rispostafile(QString(c.scelto));
                QTest::mouseClick(controllo<QPushButton>(p, "Command9"), Qt::LeftButton);
            }
        } else {
            controllo<QRadioButton>(p, "Option1")->click();
        }
        controllo<QTabWidget>(p, "SSTab1")->setCurrentIndex(0);
        r.atteso(ui::esclamazione, "Errore", c.testo);
        QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 0) << c.nome;
        EXPECT_EQ(rr(), prima) << c.nome;
        EXPECT_EQ(parametri().toolbar, 0) << c.nome;
        EXPECT_EQ(controllo<QTabWidget>(p, "SSTab1")->currentIndex(), 3) << c.nome;
    }
    EXPECT_FALSE(QFileInfo::exists(manca));
    EXPECT_FALSE(QFileInfo::exists(locale.path() + "/vesko"));
}

TEST_F(ParametriProva, RifiutiNonScrivonoNulla) {
    const struct {
        const char* conto;
        int beep;
    } casi[] = {{"", 1}, {"Inesistente", 1}};
    for (const auto& c : casi) {
        RisponditoreScriptato r;
        Parges p;
        controllo<QLineEdit>(p, "Text30")->setText(c.conto);
        controllo<QCheckBox>(p, "Check10")->setChecked(true);
        r.atteso(ui::esclamazione, "Errore", testoavvisoricavi);
        QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, c.beep) << c.conto;
        EXPECT_EQ(parametri().toolbar, 0);
        EXPECT_EQ(rr(), "(manca)");
    }
}

TEST_F(ParametriProva, RrNonScrivibileSalvaIParametriEAvvisa) {
    // A folder in the way of "rr".
    ASSERT_TRUE(QDir(dir.path()).mkdir("rr"));
    RisponditoreScriptato r;
    auto* p = new Parges;
    p->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Parges> aperta(p);
    p->show();
    controllo<QCheckBox>(*p, "Check10")->setChecked(true);
    r.atteso(ui::esclamazione, "Errore",
             "Non è stato possibile scrivere il file rr nella cartella del programma: la scelta Monoutente o Rete "
             "non è stata registrata");
    QTest::mouseClick(controllo<QPushButton>(*p, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(parametri().toolbar, 1);
    EXPECT_EQ(bufparamr.toolbar, 1);
    EXPECT_TRUE(aperta.isNull() || !aperta->isVisible());
}

TEST_F(ParametriProva, CifraOltreIlTipoRifiutataConBeep) {
    RisponditoreScriptato r;
    Parges p;
    auto* t = controllo<controlli::CampoNumerico>(p, "text51");
    t->clear();
    // The digit beyond the field stays as typed, never cut: the field
    // refuses the whole value when it is left.
    QTest::keyClicks(t, "1234");
    EXPECT_EQ(t->text(), "1234");
    EXPECT_EQ(r.beeps, 0);
    EXPECT_TRUE(t->oltremisura());
    EXPECT_TRUE(t->testorifiutato());
}

TEST_F(ParametriProva, LasciandoIlContoRicaviSoloUnContoCc) {
    RisponditoreScriptato r;
    Parges p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    controllo<QTabWidget>(p, "SSTab1")->setCurrentIndex(2);
    auto* conto = controllo<QLineEdit>(p, "Text30");
    auto* importo = controllo<QLineEdit>(p, "text1");
    const struct { const char* nome; int beep; } casi[] = {{"Rossi Mario", 1}, {"Inesistente", 1}, {"Merci c/vendite", 0}, {"", 0}};
    for (const auto& c : casi) {
        r.beeps = 0;
        conto->setFocus();
        EXPECT_EQ(testopannello(2), "F5 ricerca facilitata");
        conto->setText(c.nome);
        importo->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(r.beeps, c.beep) << c.nome;
        EXPECT_EQ(QApplication::focusWidget(), c.beep ? conto : importo) << c.nome;
        EXPECT_EQ(conto->text(), c.nome);
        if (!c.beep) {
            EXPECT_EQ(testopannello(2), "");
        }
    }
}

TEST_F(ParametriProva, ContoRicaviMancanteAlCaricamento) {
    salvati.descrizionecontoricavi = "Rossi";
    scriviparametri(salvati);
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore", testoavvisoricavi);
    Parges p;
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(controllo<QLineEdit>(p, "Text30")->text(), "Rossi");
}

class ProgressiviProva : public InstallazioneProva {
public:
    void scrivi(const QString& nome, qint32 valore, const QString& testo) {
        recprogressivo p;
        p.valore = valore;
        p.testo = testo;
        ASSERT_EQ(VmxPut(hpr, nome, p, 0), 0);
    }
    QMap<QString, recprogressivo> contatori() {
        QMap<QString, recprogressivo> m;
        for (const auto& l : tutti<recprogressivo>(nomearchivio("pr"))) m.insert(l.chiave, l.record);
        return m;
    }
};

TEST_F(ProgressiviProva, EscSenzaVariazioneNonScrive) {
    scrivi("fv1", 12, "x");
    scrivi("regia1", 0, "03");
    mesi[3] = "Marzo";
    const auto prima = contatori();
    RisponditoreScriptato r;
    Progres w;
    EXPECT_EQ(w.findChild<QLineEdit*>("fv")->text(), "12");
    EXPECT_EQ(w.findChild<QLabel*>("ria")->text(), "Marzo");
    EXPECT_EQ(w.findChild<QLabel*>("riv")->text(), "");
    EXPECT_TRUE(w.findChild<QLineEdit*>("fv")->isReadOnly());
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(contatori().size(), prima.size());
    EXPECT_EQ(contatori()["fv1"].valore, 12);
}

// Escape closes and stores nothing; "OK", by a click or by Enter, stores
// the counter changed, with its text, and leaves the others as they are.
TEST_F(ProgressiviProva, VariazioneRegistraConOkEEscNonRegistra) {
    scrivi("fv1", 12, "testo");
    scrivi("bc", 3, "");
    const auto prima = contatori();
    for (const Qt::Key tasto : {Qt::Key_Escape, Qt::Key_unknown, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(tasto));
        scrivi("fv1", 12, "testo");
        RisponditoreScriptato r;
        auto* w = new Progres;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<Progres> aperta(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        auto* fv = w->findChild<controlli::CampoNumerico*>("fv");
        ASSERT_FALSE(fv->isReadOnly());
        fv->setFocus();
        fv->impostavalore(40);
        if (tasto == Qt::Key_unknown)
            QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        else
            QTest::keyClick(fv, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_TRUE(aperta.isNull() || !aperta->isVisible());
        EXPECT_EQ(r.beeps, 0);
        const auto c = contatori();
        EXPECT_EQ(c["fv1"].valore, tasto == Qt::Key_Escape ? 12 : 40);
        EXPECT_EQ(c["fv1"].testo, "testo");
        auto altri = c, primaaltri = prima;
        altri.remove("fv1");
        primaaltri.remove("fv1");
        EXPECT_EQ(altri.keys(), primaaltri.keys());
        for (const QString& n : altri.keys()) EXPECT_EQ(altri[n].valore, primaaltri[n].valore) << n.toStdString();
        delete aperta.data();
    }
}

TEST_F(ProgressiviProva, OltreIlTrentaduebitRifiutatoConBeep) {
    RisponditoreScriptato r;
    Progres w;
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    auto* fv = w.findChild<controlli::CampoNumerico*>("fv");
    fv->clear();
    // Beyond the counter's largest value the number stays as typed and is
    // refused whole when the field is left, by Tab or by "OK": named, with
    // its largest value; nothing stored.
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    fv->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(fv, "2147483648");
    EXPECT_EQ(fv->text(), "2147483648");
    EXPECT_EQ(r.beeps, 0);
    const QString messaggio = QString::fromUtf8("Fattura: valore non ammesso, il massimo è 2.147.483.647");
    r.atteso(ui::esclamazione, "Errore", messaggio);
    QTest::keyClick(fv, Qt::Key_Tab);
    r.atteso(ui::esclamazione, "Errore", messaggio);
    QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(fv->hasFocus());
    EXPECT_TRUE(w.isVisible());
    fv->selectAll();
    QTest::keyClicks(fv, "2147483647");
    EXPECT_EQ(fv->text(), "2147483647");
    QTest::keyClick(fv, Qt::Key_Tab);
    EXPECT_FALSE(fv->hasFocus());
    EXPECT_EQ(r.beeps, 2);
}

TEST(Progressivi, ValoreArrotondatoAlPari) {
    const struct { double campo; qint32 valore; } casi[] = {
        {2.5, 2}, {3.5, 4}, {3.4999, 3}, {0.5, 0}, {1.5, 2}, {-1, 0}, {1e12, 2147483647}, {2147483647, 2147483647}};
    for (const auto& c : casi) EXPECT_EQ(valoreprogressivo(c.campo), c.valore) << c.campo;
}

TEST(Progressivi, MeseStampato) {
    for (int m = 1; m <= 12; ++m) mesi[m] = QString("mese%1").arg(m);
    const struct { const char* testo; const char* mese; } casi[] = {
        {"01", "mese1"}, {"12", "mese12"}, {"", ""}, {"13", ""}, {"00", ""}, {"ab", ""}};
    for (const auto& c : casi) EXPECT_EQ(mesestampato(c.testo), c.mese) << c.testo;
}

// Texts typed as keys into the counters: none has decimals, so a comma or a
// point is refused with a beep when the field is left, and "OK" (Enter)
// stores nothing while one shows.
TEST_F(ProgressiviProva, VirgolaOPuntoNeiContatoriRifiutati) {
    for (const QString digitato : {"1,5", "22,5", "1.5", "25,82"}) {
        SCOPED_TRACE(digitato.toStdString());
        scrivi("fv1", 12, "");
        RisponditoreScriptato r;
        Progres w;
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        auto* fv = w.findChild<controlli::CampoNumerico*>("fv");
        fv->setFocus();
        fv->clear();
        QTest::keyClicks(fv, digitato);
        EXPECT_EQ(fv->text(), digitato);
        QTest::keyClick(fv, Qt::Key_Tab);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_TRUE(fv->hasFocus());
        // Enter, by Return or by the keypad, leaves the field first: refused.
        QTest::keyClick(fv, Qt::Key_Return);
        EXPECT_EQ(r.beeps, 2);
        QTest::keyClick(fv, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(r.beeps, 3);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(fv->text(), digitato);
        EXPECT_EQ(contatori()["fv1"].valore, 12);
    }
}

// The minimum VAT debit follows the currency ticked at once: in euro it
// takes cents, stored as typed; in lire a comma is refused with a beep and
// "OK" stores nothing, while every whole amount of nine digits is stored.
TEST_F(ParametriProva, MinimoIvaSegueLaValutaSpuntata) {
    const struct {
        bool euro;
        const char* digitato;
        double valore;  // -1: refused
    } casi[] = {{true, "1,5", 1.5},   {true, "22,5", 22.5}, {true, "1.5", 1.5},
                {true, "25,82", 25.82}, {false, "25,82", -1}, {false, "1,5", -1},
                {false, "50000", 50000}, {false, "999999999", 999999999}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.digitato) + (c.euro ? " euro" : " lire"));
        salvati.euro = 0;
        salvati.minimoiva = 50000;
        scriviparametri(salvati);
        RisponditoreScriptato r;
        Parges p;
        p.show();
        p.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        auto* minimo = controllo<controlli::CampoNumerico>(p, "text1");
        ASSERT_EQ(minimo->cifredecimali(), 0);
        if (c.euro) controllo<QCheckBox>(p, "Check2")->click();
        EXPECT_EQ(minimo->cifredecimali(), c.euro ? 2 : 0);
        controllo<QTabWidget>(p, "SSTab1")->setCurrentIndex(2);
        minimo->setFocus();
        minimo->clear();
        QTest::keyClicks(minimo, c.digitato);
        EXPECT_EQ(minimo->text(), c.digitato);
        QTest::keyClick(minimo, Qt::Key_Tab);
        EXPECT_EQ(minimo->hasFocus(), c.valore < 0);
        EXPECT_EQ(r.beeps, c.valore < 0 ? 1 : 0);
        QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
        const recparametri s = parametri();
        if (c.valore < 0) {
            EXPECT_GE(r.beeps, 1);
            EXPECT_EQ(s.minimoiva, 50000);
            EXPECT_EQ(s.euro, 0);
            EXPECT_EQ(minimo->text(), c.digitato);
        } else {
            EXPECT_EQ(r.beeps, 0);
            EXPECT_DOUBLE_EQ(s.minimoiva, c.valore);
            EXPECT_EQ(s.euro, c.euro ? 1 : 0);
        }
    }
}

// In lire the minimum holds nine digits: a tenth stays as typed, never cut,
// and the whole value is refused when the field is left, with the field's
// name and largest value; "OK" stores nothing.
TEST_F(ParametriProva, MinimoIvaInLireNoveCifre) {
    RisponditoreScriptato r;
    Parges p;
    p.show();
    QApplication::setActiveWindow(&p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    controllo<QTabWidget>(p, "SSTab1")->setCurrentIndex(2);
    auto* minimo = controllo<controlli::CampoNumerico>(p, "text1");
    minimo->setFocus(Qt::MouseFocusReason);
    minimo->clear();
    QTest::keyClicks(minimo, "1000000000");
    EXPECT_EQ(minimo->text(), "1000000000");
    EXPECT_EQ(r.beeps, 0);
    const QString messaggio =
        QString::fromUtf8("Importo minimo iva a debito: valore non ammesso, il massimo è 999.999.999");
    r.atteso(ui::esclamazione, "Errore", messaggio);
    QTest::keyClick(minimo, Qt::Key_Tab);
    r.atteso(ui::esclamazione, "Errore", messaggio);
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(minimo->hasFocus());
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(parametri().minimoiva, salvati.minimoiva);
}

// A change of currency shows the minimum in the new currency's format, and
// "OK" stores it as shown; a minimum the field cannot hold is refused with
// the field named and the reason.
TEST_F(ParametriProva, MinimoIvaAlCambioDiValuta) {
    const struct {
        int euro;          // stored
        double minimo;     // stored
        const char* prima;
        const char* dopo;  // after the euro box is clicked
        double valore;     // stored by "OK"
    } casi[] = {{1, 999.99, "999,99", "1000", 1000}, {1, 25.82, "25,82", "26", 26},
                {0, 50000, "50000", "50000,00", 50000}, {0, 49994, "49994", "49994,00", 49994}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prima);
        salvati.euro = qint16(c.euro);
        salvati.minimoiva = c.minimo;
        scriviparametri(salvati);
        RisponditoreScriptato r;
        Parges p;
        auto* minimo = controllo<controlli::CampoNumerico>(p, "text1");
        EXPECT_EQ(minimo->text(), c.prima);
        controllo<QCheckBox>(p, "Check2")->click();
        EXPECT_EQ(minimo->text(), c.dopo);
        controllo<controlli::CampoNumerico>(p, "text51")->impostavalore(72);
        QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
        EXPECT_EQ(r.beeps, 0);
        const recparametri s = parametri();
        EXPECT_DOUBLE_EQ(s.minimoiva, c.valore);
        EXPECT_EQ(s.euro, 1 - c.euro);
        EXPECT_EQ(s.righepagina, 72);
    }

    // Beyond nine digits the text cannot be stored as it shows.
    salvati.euro = 0;
    salvati.minimoiva = 1e10;
    scriviparametri(salvati);
    RisponditoreScriptato r;
    Parges p;
    controllo<controlli::CampoNumerico>(p, "text51")->impostavalore(72);
    r.atteso(ui::esclamazione, "Errore",
             "L'importo minimo iva a debito non è valido: in lire ha al massimo 9 cifre e nessun decimale");
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(controllo<QTabWidget>(p, "SSTab1")->currentIndex(), 2);
    EXPECT_EQ(parametri().righepagina, 0);
    EXPECT_EQ(parametri().minimoiva, 1e10);
}

// The print size stops where a page takes it: beyond 72 points a line no
// longer fits the printable height. A larger size is refused as the field is
// left, with the range named, and "OK" stores nothing; a size within it is
// stored as typed.
TEST_F(ParametriProva, DimensioneDiStampaOltreLaPaginaRifiutata) {
    const QString messaggio = "Dimensione del carattere di stampa: valore non ammesso, da 1 a 72";
    const struct {
        const char* scritta;
        int salvata;  // 0: refused
    } casi[] = {{"999", 0}, {"73", 0}, {"72", 72}, {"1", 1}, {"12", 12}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scritta);
        RisponditoreScriptato r;
        Parges p;
        p.show();
        QApplication::setActiveWindow(&p);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        controllo<QTabWidget>(p, "SSTab1")->setCurrentIndex(1);
        auto* dimensione = controllo<controlli::CampoNumerico>(p, "text50");
        dimensione->setFocus(Qt::MouseFocusReason);
        dimensione->selectAll();
        QTest::keyClicks(dimensione, c.scritta);
        if (c.salvata == 0) {
            r.atteso(ui::esclamazione, "Errore", messaggio);
            QTest::keyClick(dimensione, Qt::Key_Tab);
            r.verifica();
            EXPECT_TRUE(dimensione->hasFocus());
            r.atteso(ui::esclamazione, "Errore", messaggio);
        }
        QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, c.salvata == 0 ? 2 : 0);
        EXPECT_EQ(p.isVisible(), c.salvata == 0);
        EXPECT_EQ(parametri().dimensionefont, c.salvata == 0 ? salvati.dimensionefont : c.salvata);
        EXPECT_EQ(rr(), c.salvata == 0 ? QByteArray("(manca)") : QByteArray("mono\r\n"));
    }
}

// A size stored before it was kept to the page's shows as it is; "OK"
// refuses it on its page until a size within the range is given.
TEST_F(ParametriProva, DimensioneDiStampaGiaRegistrataOltreLaPagina) {
    salvati.dimensionefont = 999;
    scriviparametri(salvati);
    RisponditoreScriptato r;
    Parges p;
    auto* dimensione = controllo<controlli::CampoNumerico>(p, "text50");
    EXPECT_EQ(dimensione->text(), "999");
    controllo<QCheckBox>(p, "Check10")->setChecked(true);
    r.atteso(ui::esclamazione, "Errore", "Dimensione del carattere di stampa: valore non ammesso, da 1 a 72");
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(controllo<QTabWidget>(p, "SSTab1")->currentIndex(), 1);
    EXPECT_EQ(parametri().dimensionefont, 999);
    EXPECT_EQ(parametri().toolbar, 0);
    dimensione->impostavalore(10);
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(parametri().dimensionefont, 10);
    EXPECT_EQ(parametri().toolbar, 1);
}

// Another workstation: a process of its own, with "pr" of the company open
// in its `hpr`, running `corpo`. Its exit status: what `corpo` gives, 2 when
// "pr" did not open, -1 when it did not end normally.
int altrapostazione(const std::function<int()>& corpo) {
    AltraPostazione altra([] { return VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword) == 0; }, corpo);
    return altra.termina();
}

using ParametriDuePostazioni = ParametriProva;

// Both workstations open the parameters; the other one saves 4 price
// decimals. This one's save of the lines per page is refused, nothing is
// written; opened again, the window shows 4 and its save keeps them.
TEST_F(ParametriDuePostazioni, UnSalvataggioAltroveNonVieneRiscritto) {
    RisponditoreScriptato r;
    {
        Parges p;
        const int stato = altrapostazione([] {
            qint32 h = 0;
            if (VmxOpen(nomearchivio("param"), 0, 3, h, VmxPassword) != 0) return 2;
            QString trovata, primaria;
            recparametri altri;
            if (VmxGet(h, 0, 1, "1", trovata, primaria, altri) != 0) return 1;
            altri.decimaliprezzo = 4;
            const qint16 scritto = VmxPut(h, "1", altri, 0);
            VmxClose(h);
            return scritto == 0 ? 0 : 1;
        });
        ASSERT_EQ(stato, 0);
        controllo<controlli::CampoNumerico>(p, "text51")->impostavalore(72);
        r.atteso(ui::esclamazione, "Errore",
                 "I parametri sono stati modificati da un'altra postazione: chiudere la finestra e aprirla di nuovo");
        QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(parametri().decimaliprezzo, 4);
        EXPECT_EQ(parametri().righepagina, 0);
        EXPECT_EQ(rr(), "(manca)");
        EXPECT_EQ(contoricavi, "");
    }
    Parges p;
    EXPECT_EQ(controllo<QComboBox>(p, "Combo7")->currentText(), "4");
    controllo<controlli::CampoNumerico>(p, "text51")->impostavalore(72);
    QTest::mouseClick(controllo<QPushButton>(p, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(parametri().decimaliprezzo, 4);
    EXPECT_EQ(parametri().righepagina, 72);
    EXPECT_EQ(contoricavi, "00051");
}

using ProgressiviDuePostazioni = ProgressiviProva;

// The other workstation's invoice takes the next "Fattura" while the window
// shows the counters.
int fatturaaltrove() {
    qint32 numero = 0;
    return prendiprogressivo("fv1", 1, 2, numero) ? 0 : 1;
}

// "Ordine forn." changed to 5 while another workstation's invoice raises
// "Fattura": Escape stores nothing; "OK" stores the order counter alone, and
// "Fattura" keeps the other's number. A counter changed here that moved
// there is refused, and the window reads the counters again.
TEST_F(ProgressiviDuePostazioni, UnContatoreMossoAltroveNonTornaIndietro) {
    scrivi("fv1", 11, "");
    scrivi("or", 4, "");
    RisponditoreScriptato r;
    const auto apri = [&](const char* campo, double valore) {
        auto* w = new Progres;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        auto* c = w->findChild<controlli::CampoNumerico*>(campo);
        c->setFocus();
        c->impostavalore(valore);
        EXPECT_EQ(altrapostazione(fatturaaltrove), 0);
        return QPointer<Progres>(w);
    };

    QPointer<Progres> w = apri("ord", 5);
    QTest::keyClick(w->findChild<QWidget*>("ord"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(contatori()["fv1"].valore, 12);
    EXPECT_EQ(contatori()["or"].valore, 4);
    delete w.data();

    w = apri("ord", 5);
    QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(contatori()["fv1"].valore, 13);
    EXPECT_EQ(contatori()["or"].valore, 5);
    delete w.data();

    w = apri("fv", 20);
    r.atteso(ui::esclamazione, "Errore",
             "I progressivi sono stati modificati da un'altra postazione: vengono letti di nuovo");
    QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(contatori()["fv1"].valore, 14);
    EXPECT_EQ(w->findChild<QLineEdit*>("fv")->text(), "14");
    EXPECT_EQ(w->findChild<QLineEdit*>("ord")->text(), "5");
    // Read again, "OK" has nothing to store.
    QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(contatori()["fv1"].valore, 14);
    EXPECT_EQ(r.beeps, 1);
    delete w.data();
}

}  // namespace

