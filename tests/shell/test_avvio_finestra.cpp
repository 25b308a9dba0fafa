// Start-up of the main window against real archive files.
#include <QFileInfo>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

#include "principale.h"

namespace {

// The last box of a data folder that does not open: it names the folder and
// the file that sets it.
QString testodataz(const QString& cartella, const QString& rr) {
    // The folder goes in exactly as given, so callers pass it the way dirdati holds it: with a
    // final slash, without one, or as the bare "MONO" when that is what "rr" says.
    return QString::fromUtf8(
               "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma in rete verificare il "
               "percorso, inserito nei parametri, della directory di Vesko sul server e verificare che sia stata "
               "effettuata la condivisione e che il disco rigido del server sia connesso alla rete.\n\n"
               "Non è stato possibile aprire gli archivi nella cartella dei dati ") +
           cartella + QString::fromUtf8(". La cartella dei dati è indicata nella prima riga del file rr accanto al "
                                        "programma (") +
           rr + ").";
}

// A baseline record for the tests to alter before installa() stores it. Font size, page lines and
// descriptions get different numbers (11, 62, 12), so two fields mixed up at start-up would show.
recparametri parametri() {
    recparametri p;
    p.toolbar = 1;
    p.barrastato = 1;
    // Has to be a font the test machine really has: start-up replaces an unknown one with "Courier
    // New", and ParametriApplicati expects this name back.
    p.fontstampa = "Liberation Mono";
    p.dimensionefont = 11;
    p.righepagina = 62;
    p.euro = 1;
    p.maxdescrizioni = 12;
    // Red is the low byte: 0x204080 splits into blue 0x20, green 0x40 and red 0x80, which
    // ParametriApplicati finds again as QColor(0x80, 0x40, 0x20).
    p.coloresfondo = 0x204080;
    return p;
}

TEST_F(Principale, DatazMancanteTerminaSenzaScrivereWww) {
    scrivirr(dirdati.toUtf8() + "\r\n");
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  13\rOperazione: apertura file\rArchivio: azienda\rPosizione:  113");
    r.atteso(ui::critico, "", testodataz(dati.path() + '/', programma.path() + "/rr"));
    MDIForm1 f;
    EXPECT_FALSE(f.avvio());
    EXPECT_TRUE(terminato());
    EXPECT_EQ(r.beeps, 1);
    EXPECT_FALSE(QFile::exists(dirdati + "www"));
}

// "rr" naming a folder that does not exist, a comma in its name: the boxes
// name it whole, and "rr" beside the program.
TEST_F(Principale, CartellaMancanteNominataConIlFileRr) {
    // The comma and the quotes would split or shorten the path if the line of "rr" were read as
    // separated or quoted fields; dirdati has to equal the whole string afterwards.
    const QString manca = dati.path() + "/dati, negozio \"vecchio\"/";
    scrivirr(manca.toUtf8() + "\r\n");
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  13\rOperazione: apertura file\rArchivio: azienda\rPosizione:  113");
    r.atteso(ui::critico, "", testodataz(manca, programma.path() + "/rr"));
    MDIForm1 f;
    EXPECT_FALSE(f.avvio());
    r.verifica();
    EXPECT_TRUE(terminato());
    EXPECT_EQ(dirdati, manca);
    EXPECT_FALSE(QFileInfo::exists(manca));
}

TEST_F(Principale, RrConPercorsoSenzaBarraFinale) {
    // The path is used as it stands: the archives are sought as "<path>dataz".
    installa(parametri());
    // The archives do exist in the folder, put there by installa(). The start still fails because,
    // for a path /tmp/x, the register is sought as /tmp/xdataz, beside the folder and not in it.
    scrivirr(dati.path().toUtf8() + "\r\n");
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  13\rOperazione: apertura file\rArchivio: azienda\rPosizione:  113");
    r.atteso(ui::critico, "", testodataz(dati.path(), programma.path() + "/rr"));
    MDIForm1 f;
    EXPECT_FALSE(f.avvio());
    EXPECT_EQ(dirdati, dati.path());
}

TEST_F(Principale, RrNellaCartellaDelProgramma) {
    // "rr" missing, empty or "mono": the installation beside the program.
    // "MONO" is a folder name, where no "dataz" lies.
    struct Caso { const char* nome; bool esiste; QByteArray contenuto; bool parte; };
    const Caso casi[] = {
        {"mancante", false, "", true},
        {"vuoto", true, "", true},
        {"mono", true, "mono\r\n", true},
        {"MONO", true, "MONO\r\n", false},
    };
    dirdati = programma.path() + '/';
    installa(parametri());
    for (const Caso& c : casi) {
        // "mancante" needs the file gone, and no case may inherit the content of the one before.
        QFile::remove(programma.path() + "/rr");
        if (c.esiste) scrivirr(c.contenuto);
        RisponditoreScriptato r;
        if (!c.parte) {
            r.atteso(ui::critico, "Errore", "ERRORE DOS");
            r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                     "Errore:  13\rOperazione: apertura file\rArchivio: azienda\rPosizione:  113");
            r.atteso(ui::critico, "", testodataz("MONO", programma.path() + "/rr"));
        }
        codicefine = -1;
        MDIForm1 f;
        EXPECT_EQ(f.avvio(), c.parte) << c.nome;
        // The three cases that start leave dirdati at the program's folder with its slash. "MONO"
        // differs from "mono" in case alone and is taken literally, with no slash added.
        EXPECT_EQ(dirdati, c.parte ? programma.path() + '/' : QString("MONO")) << c.nome;
        EXPECT_EQ(terminato(), !c.parte) << c.nome;
        // A start leaves both archives open, so each pass closes them before the next opens them
        // again. The results are not checked, as the "MONO" pass comes through here too after its
        // failed start.
        VmxClose(hdataz);
        VmxClose(hciva);
        hdataz = hciva = 0;
    }
}

TEST_F(Principale, ParametriApplicati) {
    recparametri p = parametri();
    p.maxdescrizioni = 0;
    installa(p);
    MDIForm1 f;
    RisponditoreScriptato r;  // nothing to say
    ASSERT_TRUE(f.avvio());
    EXPECT_FALSE(terminato());
    EXPECT_EQ(dirdati, dati.path() + '/');
    // isHidden() tells whether the bar itself was hidden; isVisible() would also depend on the
    // main window being on screen.
    EXPECT_FALSE(f.findChild<QToolBar*>("Toolbar1")->isHidden());
    EXPECT_FALSE(f.findChild<QStatusBar*>("StatusBar1")->isHidden());
    EXPECT_EQ(f.area()->background().color(), QColor(0x80, 0x40, 0x20));
    EXPECT_EQ(fontstampa, "Liberation Mono");
    EXPECT_EQ(dimensionefont, 11);
    EXPECT_EQ(righepagina, 62);
    EXPECT_EQ(euro, 1);
    // The stored 0 is replaced by 30 in the copy in memory alone; the record read back further
    // down tells the two apart.
    EXPECT_EQ(bufparamr.maxdescrizioni, 30);
    EXPECT_EQ(cambiolire, 1936.27);
    EXPECT_EQ(oggi, "06/05/2003");
    EXPECT_EQ(utente, "amministratore");
    // The table is indexed by month number, 1 to 12, with an empty entry at 0, so nobody has to
    // subtract one.
    EXPECT_EQ(mesi[1], "Gennaio");
    EXPECT_EQ(mesi[12], "Dicembre");
    EXPECT_EQ(mesi[0], "");
    // The stored record keeps its 0.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(dirdati + "param", 0, 3, h, VmxPassword), 0);
    recparametri letto;
    QString t, k;
    ASSERT_EQ(VmxGet(h, 0, 1, "1", t, k, letto), 0);
    VmxClose(h);
    EXPECT_EQ(letto.maxdescrizioni, 0);
    // "dataz" and "civa" stay open.
    EXPECT_EQ(VmxFlush(hdataz), 0);
    EXPECT_EQ(VmxFlush(hciva), 0);
}

TEST_F(Principale, BarreVisibiliSoloConUno) {
    // 2 and -1 are there because a plain non-zero test would show the bar for them. Each pair also
    // gives the two fields different values, so neither bar can follow the other's field
    // unnoticed.
    const struct { qint16 toolbar, barrastato; } casi[] = {{1, 0}, {0, 1}, {2, -1}, {-1, 2}};
    for (const auto& c : casi) {
        recparametri p = parametri();
        p.toolbar = c.toolbar;
        p.barrastato = c.barrastato;
        // A folder of its own for each pass, so installa() does not meet the previous archives. It
        // is removed when d goes out of scope, hence the two closes at the end of the pass.
        QTemporaryDir d;
        dirdati = d.path() + '/';
        installa(p);
        MDIForm1 f;
        ASSERT_TRUE(f.avvio());
        EXPECT_EQ(!f.findChild<QToolBar*>("Toolbar1")->isHidden(), c.toolbar == 1) << c.toolbar;
        EXPECT_EQ(!f.findChild<QStatusBar*>("StatusBar1")->isHidden(), c.barrastato == 1) << c.barrastato;
        VmxClose(hdataz);
        VmxClose(hciva);
    }
}

TEST_F(Principale, CarattereMancanteDiventaCourierNew) {
    recparametri p = parametri();
    p.fontstampa = "Carattere Che Non Esiste";
    installa(p);
    MDIForm1 f;
    ASSERT_TRUE(f.avvio());
    EXPECT_EQ(fontstampa, "Courier New");
}

TEST_F(Principale, ParametriMancantiSegnalatiEAvvioProsegue) {
    scrivirr(dirdati.toUtf8() + "\r\n");
    crea("dataz");
    crea("civa");
    crea("param");  // without record "1"
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  1\rOperazione: lettura dati\rArchivio: parametri\rPosizione:  110");
    MDIForm1 f;
    // Unlike a "dataz" that does not open, an unreadable parameter record is just a warning: the
    // start goes on with the toolbar hidden and the description limit set to 30.
    EXPECT_TRUE(f.avvio());
    EXPECT_TRUE(f.findChild<QToolBar*>("Toolbar1")->isHidden());
    EXPECT_EQ(bufparamr.maxdescrizioni, 30);
}

TEST_F(Principale, DopoLaSceltaDiUnAziendaCercaIlContoRicavi) {
    installa(parametri());
    int ricerche = 0;
    registracercacontoricavi([&] { ++ricerche; });
    {
        // Confirmed without a company (nothing to look in): no look-up.
        MDIForm1 f;
        EXPECT_TRUE(f.avvio());
        EXPECT_EQ(ricerche, 0);
        VmxClose(hdataz);
        VmxClose(hciva);
    }
    // Takes the place of the choice used in the block above: this one opens a company before it
    // closes as confirmed, and that makes the look-up run once.
    registrafinestra("SCELTA", [&] { return dialogochesichiude(true, [&] { aziendaaperta(); }); });
    MDIForm1 f;
    EXPECT_TRUE(f.avvio());
    EXPECT_EQ(ricerche, 1);
}

TEST_F(Principale, SceltaChiusaColPulsanteDiChiusuraTermina) {
    installa(parametri());
    registrafinestra("SCELTA", [] { return dialogochesichiude(false); });
    bool agenda = false;
    registrafinestra("AGENDA", [&] {
        agenda = true;
        return new QWidget;
    });
    MDIForm1 f;
    EXPECT_FALSE(f.avvio());
    EXPECT_TRUE(terminato());
    EXPECT_FALSE(agenda);
    EXPECT_FALSE(QFile::exists(dirdati + "www"));
}

TEST_F(Principale, FinestraCheNonSiCaricaDopoIlControlloDelCarattere) {
    // From the font check on, a window that cannot load ends the program.
    for (const char* nome : {"EMDOC", "SCELTA", "AGENDA"}) {
        recparametri p = parametri();
        p.agendaavvio = 1;
        QTemporaryDir d;
        dirdati = d.path() + '/';
        installa(p);
        registrafinestra("SCELTA", [] { return dialogochesichiude(true); });
        for (const char* n : {"EMDOC", "AGENDA"}) registrafinestra(n, [] { return new QWidget; });
        // Registered last because a later registration under a name replaces the earlier one: the
        // other two windows load and the one under test yields null.
        registrafinestra(nome, [] { return nullptr; });
        codicefine = -1;
        impostaterminazione([this](int c) { codicefine = c; });
        RisponditoreScriptato r;
        r.atteso(ui::critico, "", "Stampante non collegata");
        MDIForm1 f;
        EXPECT_FALSE(f.avvio()) << nome;
        EXPECT_TRUE(terminato()) << nome;
        r.verifica();
        EXPECT_FALSE(QFile::exists(dirdati + "www")) << nome;
        VmxClose(hdataz);
        VmxClose(hciva);
        azzeraregistro();
    }
}

TEST_F(Principale, EmdocCaricataNascostaEAgendaAperta) {
    recparametri p = parametri();
    p.agendaavvio = 1;
    installa(p);
    registrafinestra("EMDOC", [] { return new QWidget; });
    registrafinestra("AGENDA", [] { return new QWidget; });
    MDIForm1 f;
    ASSERT_TRUE(f.avvio());
    ASSERT_NE(finestracaricata("EMDOC"), nullptr);
    ASSERT_NE(finestracaricata("AGENDA"), nullptr);
    EXPECT_TRUE(finestracaricata("EMDOC")->isHidden());
    EXPECT_FALSE(finestracaricata("AGENDA")->isHidden());
    // The hidden window does not count, the agenda does.
    EXPECT_EQ(contafinestre(), 2);
}

}  // namespace
