// The menu bar, the opening patterns, the toolbar and the status bar.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "principale.h"

namespace {

// The longer wording belongs to the backup entry. The entries for choosing and creating a company
// use a shorter text ending at "chiuse", so the two cannot share one constant.
const char* const tuttechiuse = "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta";

// Every element of the menu bar in order: container, name, caption.
const struct { const char* contenitore; const char* nome; const char* testo; } menu[] = {
    {"", "ma", "&Azienda"}, {"ma", "ma1", "&Scelta azienda"}, {"ma", "max1", "-"}, {"ma", "ma3", "&Nuova azienda"},
    {"ma", "max", "-"}, {"ma", "ma2", "&Esci"},
    {"", "mb", "&Registrazioni"}, {"mb", "mbb2", "Fattura &vendita"}, {"mb", "mbb3", "Fattura &acquisto"},
    {"mb", "mbb4", "&Corrispettivo"}, {"mb", "mbb5", "Nota c&redito cliente"}, {"mb", "mbb6", "Nota cr&edito fornitore"},
    {"mb", "mbb9", "&Importi fuori iva"}, {"mb", "mb3", "R&evisione e annullamento"},
    {"", "mc", "&Contabilità"}, {"mc", "mc6", "&Riepilogo costi e ricavi"}, {"mc", "mc666", "R&iepilogo generale"},
    {"mc", "mc8", "&Progressivi contabili"}, {"mc", "mc12", "&Dati aziendali"},
    {"", "MD", "P&iano conti"}, {"MD", "md1", "&Registrazione"}, {"MD", "md2", "&Variazione"},
    {"MD", "md4", "&Annullamento"}, {"MD", "MD5", "&Stampa"}, {"MD", "MD55", "S&truttura piano dei conti"},
    {"", "me", "I&va"}, {"me", "me1", "&Registrazione tabella"}, {"me", "me2", "&Visualizzazione tabella"},
    {"me", "me3", "R&egistro iva vendite"}, {"me", "me4", "Re&gistro iva acquisti"},
    {"me", "me13", "Registr&o iva corrispettivi"}, {"me", "me5", "&Liquidazione "}, {"me", "me6", "L&iquidazione annuale"},
    {"me", "me7", "&Situazione iva"}, {"me", "m277", "Rie&pilogo corrispettivi"},
    {"me", "me8", "Registra&z. credito anno prec."}, {"me", "me9", "&Allegato clienti"},
    {"me", "me10", "Allega&to fornitori"}, {"me", "me200", "Variazione numero &protocollo"},
    {"", "SS", "&Scadenzari"}, {"SS", "ss1", "&Registrazione"}, {"SS", "ss2", "&Variazione"},
    {"SS", "ss3", "V&isualizzazione"}, {"SS", "SS4", "&Stampa"}, {"SS", "SS40", "R&egistrazione pagamento"},
    {"", "mq", "C&lienti"}, {"mq", "mq1", "&Visualizzazione"}, {"mq", "mq2", "&Registrazione"},
    {"mq", "mq4", "V&ariazione"}, {"mq", "mq3", "&Stampa parametrica "},
    {"", "mr", "&Fornitori"}, {"mr", "mr1", "&Visualizzazione"}, {"mr", "mr2", "&Registrazione"},
    {"mr", "mr3", "V&ariazione"}, {"mr", "mr4", "&Stampa parametrica"},
    {"", "mag", "&Magazzino"}, {"mag", "ma1m", "&Visualizzazione"}, {"mag", "ma2m", "&Registrazione articolo"},
    {"mag", "ma3m", "V&ariazione articolo"}, {"mag", "ma4", "A&nnullamento articolo"},
    {"mag", "ma5", "R&egistrazione movimenti"}, {"mag", "ma66", "Registra&zione veloce scarico"},
    {"mag", "ma6", "V&isualizzazione movimenti"}, {"mag", "ma7", "&Stampa movimenti"},
    {"mag", "ma8", "Ann&ullamento movimenti"}, {"mag", "ma9", "Re&gistraz. esistenza iniziale"},
    {"mag", "ma10", "Registraz. scor&ta minima"}, {"mag", "ma11", "Sta&mpa parametrica"},
    {"mag", "ma12", "Stam&pa fuori scorta"}, {"mag", "ma13", "Stampa in&ventario"},
    {"mag", "ma14", "Ri&costruzione magazzino"}, {"mag", "ma15", "Gestione &listini"},
    {"ma15", "ma15a", "&Variazione prezzo"}, {"ma15", "ma15b", "&Stampa listino"}, {"ma15", "ma15c", "&Aggiorna listino"},
    {"ma15", "ma15d", "S&tampa listino calcolato"}, {"ma15", "ma15e", "&Copia listino"},
    {"mag", "ma16", "Statistic&he"}, {"ma16", "ma16a", "&Venduto per articolo"},
    {"ma16", "ma16b", "V&enduto per cliente"}, {"ma16", "ma16c", "Ve&nduto articoli per cliente"},
    {"ma16", "ma16d", "Ven&duto per periodo"}, {"ma16", "ma16e", "&Acquistato per articolo"},
    {"ma16", "ma16f", "A&cquistato per fornitore"},
    {"", "doc", "&Documenti"}, {"doc", "doc1", "&Emissione"}, {"doc", "doc2", "E&missione da doc. precedente"},
    {"doc", "doc3", "&Visualizzazione"}, {"doc", "doc4", "&Revisione"}, {"doc", "doc5", "R&istampa"},
    {"doc", "doc6", "&Annullamento"}, {"doc", "doc7", "&Documenti sospesi"},
    {"doc", "doc8", "D&ocumento scarico interno/Corrisp. ric.fiscale"},
    {"", "m7", "Vari&e"}, {"m7", "magend", "&Agenda"}, {"m7", "m7aa", "&Parametri"},
    {"m7", "mf", "&Gestione fine/inizio anno"}, {"mf", "mf1", "&Apertura archivi nuovo anno"},
    {"mf", "mf5", "&Trasferimento scadenzario"}, {"mf", "mf66", "T&rasferimento documenti"},
    {"m7", "moduli", "&Moduli"}, {"moduli", "mod1", "&Registrazione"}, {"moduli", "mod2", "&Scelta"},
    {"moduli", "mod3", "S&tampa tracciato"}, {"m7", "g2", "C&ondizioni pagamento"}, {"m7", "mf7", "Cop&ia archivi"},
    {"m7", "m7dd", "-"}, {"m7", "m7c", "Ca&ncellazione archivi"}, {"m7", "mdlll", "-"},
    {"m7", "back10", "&Backup archivi"}, {"m7", "back20", "&Ripristino archivi"}, {"m7", "lll99", "-"},
    {"m7", "val1", "&Verifica archivi"}, {"m7", "val2", "Ricostru&zione indici"}, {"m7", "val3", "Ripara arc&hivi"},
    {"", "m8", "?"}, {"m8", "fff1", "Guida               F1"}, {"m8", "m8b", "&Informazioni su ..."},
    {"m8", "quorva1", "&Quorva Home Page"}, {"m8", "quorva2", "Quorva Live &Update"},
};

// What a menu holds, in order, as "name caption" lines.
QStringList contenuto(const QWidget* contenitore) {
    // A submenu is described by its QMenu, because the action that opens it has a name of its own,
    // such as "ma15_voce" for the menu "ma15". A separator becomes "-" whatever its text, as in
    // the table above.
    QStringList righe;
    for (QAction* a : contenitore->actions()) {
        if (a->menu()) righe << a->menu()->objectName() + " " + a->menu()->title();
        else righe << a->objectName() + " " + (a->isSeparator() ? QString("-") : a->text());
    }
    return righe;
}

TEST_F(Principale, VociDelMenu) {
    MDIForm1 f;
    // The flat table is grouped by container, keeping the order of its rows. A submenu such as
    // "ma15" appears twice in it: as a row of its parent and as the container of its own rows, so
    // both its place and its content are checked.
    QMap<QString, QStringList> attesi;
    for (const auto& m : menu)
        attesi[m.contenitore] << QString::fromUtf8(m.nome) + " " + QString::fromUtf8(m.testo);
    EXPECT_EQ(attesi[""].size(), 12);
    for (auto it = attesi.cbegin(); it != attesi.cend(); ++it) {
        // The empty container name stands for the menu bar itself; the others are looked up as
        // QMenu, which leaves out actions with similar names.
        const QWidget* w = it.key().isEmpty() ? static_cast<QWidget*>(f.menuBar()) : f.findChild<QMenu*>(it.key());
        ASSERT_NE(w, nullptr) << it.key().toStdString();
        // Joined into one string, the comparison catches an entry that is absent, added, renamed
        // or out of order, and a failure prints both lists in full.
        EXPECT_EQ(contenuto(w).join('\n').toStdString(), it->join('\n').toStdString()) << it.key().toStdString();
    }
}

TEST_F(Principale, VociSenzaFinestraRegistrataDisabilitate) {
    // Registered before the main window exists, while the registrations further down come with the
    // window already built. The entries have to follow in both orders.
    registrafinestra("mcfv", [] { return new QWidget; });
    MDIForm1 f;
    auto abilitata = [&](const char* n) { return f.findChild<QAction*>(n)->isEnabled(); };
    // Menu entry and toolbar button stand for the same window "mcfv", so one registration has to
    // enable both; "mbb3" and "pn3" have no window yet and stay off.
    EXPECT_TRUE(abilitata("mbb2"));
    EXPECT_TRUE(abilitata("pn2"));
    EXPECT_FALSE(abilitata("mbb3"));
    EXPECT_FALSE(abilitata("pn3"));
    EXPECT_FALSE(abilitata("ma3"));
    // Leaving the program needs no registered window, so the menu entry and its button are enabled
    // from the start.
    EXPECT_TRUE(abilitata("ma2"));
    EXPECT_TRUE(abilitata("p4"));
    EXPECT_TRUE(abilitata("m8b"));  // the about box is the shell's own
    // A submenu follows its entries.
    EXPECT_FALSE(abilitata("ma15_voce"));
    // One window among the entries of "ma15" is enough to enable the submenu, while "ma16", with
    // none registered, stays disabled.
    registrafinestra("STALIST", [] { return new QWidget; });
    EXPECT_TRUE(abilitata("ma15_voce"));
    EXPECT_FALSE(abilitata("ma16_voce"));
    // A registration made later enables its entry and button.
    registrafinestra("MCCA", [] { return new QWidget; });
    EXPECT_TRUE(abilitata("mbb6"));
    EXPECT_TRUE(abilitata("pn5"));
    // The switch works on top of the registration: "MCCA" stays registered, yet both the entry and
    // the button go off, and come back when it is turned on again.
    abilitanotacreditofornitore(false);
    EXPECT_FALSE(abilitata("mbb6"));
    EXPECT_FALSE(abilitata("pn5"));
    abilitanotacreditofornitore(true);
    EXPECT_TRUE(abilitata("mbb6"));
    EXPECT_TRUE(abilitata("pn5"));
}

TEST_F(Principale, BarraDegliStrumenti) {
    MDIForm1 f;
    const char* const attesi[][2] = {
        {"p4", "Esci"}, {"p5", "Parametri"}, {"p7", "Riepilogo ricavi e costi"}, {"p9", "Agenda"},
        {"p10", "Calcolatrice"}, {"P20", "Struttura piano dei conti"}, {"p11", "Disponi finestre"},
        {"pn2", "Fattura vendita"}, {"pn3", "Fattura acquisto"}, {"pn4", "Nota credito cliente"},
        {"pn5", "Nota credito fornitore"}, {"pn8", "Corrispettivo"},
        {"pn9", "Importi non soggetti a registrazione iva"},
    };
    // Both lists hold "name tooltip" strings in toolbar order, with separators left out, so a
    // moved button fails as surely as a renamed one.
    QStringList visti, voluti;
    for (QAction* a : f.findChild<QToolBar*>("Toolbar1")->actions())
        if (!a->isSeparator()) visti << a->objectName() + " " + a->toolTip();
    for (const auto& a : attesi) voluti << QString(a[0]) + " " + a[1];
    EXPECT_EQ(visti, voluti);
}

TEST_F(Principale, PulsantiChiamanoLeVociDelMenu) {
    // One counter for both factories. Three triggers follow, but the second "p7" must reuse the
    // loaded window, so the expected total is 2: one for "mccv" and one for "RIEP1".
    int create = 0;
    registrafinestra("mccv", [&] {
        ++create;
        return new QWidget;
    });
    registrafinestra("RIEP1", [&] {
        ++create;
        return new QWidget;
    });
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("pn4")->trigger();
    ASSERT_NE(finestracaricata("mccv"), nullptr);
    f.findChild<QAction*>("p7")->trigger();
    f.findChild<QAction*>("p7")->trigger();  // already open: to the front, not loaded again
    EXPECT_EQ(create, 2);
    EXPECT_EQ(f.area()->activeSubWindow()->widget(), finestracaricata("RIEP1"));
    // Declared just before the calculator is asked for: the responder records the programs to be
    // started in avviati, where the test can read which one was requested.
    RisponditoreScriptato r;
    f.findChild<QAction*>("p10")->trigger();
    // An ASSERT, because the next line indexes the first element and would read beyond an empty
    // list.
    ASSERT_EQ(r.avviati.size(), 1u);
    EXPECT_EQ(r.avviati[0].programma, ui::calcolatrice);
}

TEST_F(Principale, PannelliDellaBarraDiStato) {
    MDIForm1 f;
    f.show();
    // There are 1440 twips to the inch, hence 15 to a pixel at 96 dpi. Panels 1, 3, 5 and 7 are
    // the narrow spacers of 13 pixels.
    const int larghezze[8] = {13, 309, 13, 46, 13, 46, 13, 309};  // twips / 15
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.findChild<QLabel*>(QString("pannello%1").arg(i + 1))->width(), larghezze[i]) << i + 1;
    // The search hints go to panel 2, each one replacing the text before it; puliscistato() leaves
    // that panel empty.
    statoricercaf5f6();
    EXPECT_EQ(f.findChild<QLabel*>("pannello2")->text(), "F5 F6 ricerca facilitata");
    statoricercaf5();
    EXPECT_EQ(f.findChild<QLabel*>("pannello2")->text(), "F5 ricerca facilitata");
    puliscistato();
    EXPECT_EQ(f.findChild<QLabel*>("pannello2")->text(), "");
    impostapannello(8, "Ferramenta Rossi");
    EXPECT_EQ(f.findChild<QLabel*>("pannello8")->text(), "Ferramenta Rossi");

    codazienda = "AB";
    RisponditoreScriptato r;
    // Scripted before the double click, since the box comes up while the click is still being
    // handled.
    r.atteso(ui::informazione, "Vesko", "Codice azienda: AB");
    QTest::mouseDClick(f.findChild<QLabel*>("pannello3"), Qt::LeftButton);  // a spacer panel too
}

// The hint of a search field goes with its child window, however the window
// goes: closed by its own command, by its frame, or put away hidden.
TEST_F(Principale, IlSuggerimentoSiSpegneConLaFinestraFiglia) {
    registrafinestra("VISMAG", [] { return new QWidget; });
    MDIForm1 f;
    f.show();
    QLabel* pannello = f.findChild<QLabel*>("pannello2");
    // Inside the MDI area the parent of the window is its frame. The three ways are closing the
    // window itself, closing the frame, and hiding the frame without closing anything, so a
    // handler tied to the close event alone would not cover the last.
    const std::function<void(QWidget*)> modi[] = {
        [](QWidget* w) { w->close(); },
        [](QWidget* w) { w->parentWidget()->close(); },
        [](QWidget* w) { w->parentWidget()->hide(); },
    };
    for (const auto& chiudi : modi) {
        QWidget* w = mostrafinestra("VISMAG", Schema::figlia);
        ASSERT_NE(w, nullptr);
        // The window has to be on screen first, otherwise hiding or closing it would change
        // nothing and the hint would have no event to follow.
        ASSERT_TRUE(w->isVisible());
        statoricercaf5();
        ASSERT_EQ(pannello->text(), "F5 ricerca facilitata");
        chiudi(w);
        // Read straight after the closing, with no events processed in between: the hint has to go
        // at once, not on a later turn of the event loop. The next check asks the shell's own text
        // as well as the label.
        EXPECT_EQ(pannello->text(), "");
        EXPECT_EQ(testopannello(2), "");
        // Clears away what is left of the pass, above all the frame that was merely hidden, before
        // the window is asked for again.
        f.area()->closeAllSubWindows();
    }
    // Another panel stays.
    impostapannello(8, "Ferramenta Rossi");
    mostrafinestra("VISMAG", Schema::figlia);
    f.area()->closeAllSubWindows();
    EXPECT_EQ(f.findChild<QLabel*>("pannello8")->text(), "Ferramenta Rossi");
}

TEST_F(Principale, EsclusivaSoloSenzaAltreFinestre) {
    int backup = 0;
    registrafinestra("BACK1", [&] {
        ++backup;
        return dialogochesichiude(true);
    });
    registrafinestra("VISMAG", [] { return new QWidget; });
    // Registered although neither dialog is expected to open: without a window their entries "ma1"
    // and "ma3" would be disabled, and trigger() on a disabled action does nothing, so no box
    // would appear.
    registrafinestra("SCELTA", [] { return dialogochesichiude(true); });
    registrafinestra("APRIAZ", [] { return dialogochesichiude(true); });
    MDIForm1 f;
    f.show();
    // The main window counts as one, so 1 means that no other window is open and the exclusive
    // entries may run.
    EXPECT_EQ(contafinestre(), 1);
    f.findChild<QAction*>("back10")->trigger();
    EXPECT_EQ(backup, 1);

    f.findChild<QAction*>("ma1m")->trigger();
    // The frame around the child window is what gets minimized and closed below, so it is fetched
    // once here.
    auto* cornice = qobject_cast<QMdiSubWindow*>(finestracaricata("VISMAG")->parentWidget());
    for (bool minimizzata : {false, true}) {
        // Minimizing must not be a way round the rule: a minimized window still counts, and the
        // second pass expects the same three refusals as the first.
        if (minimizzata) cornice->showMinimized();
        EXPECT_EQ(contafinestre(), 2);
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko", tuttechiuse);
        r.atteso(ui::esclamazione, "Vesko", "Tutte le finestre devono essere chiuse");
        r.atteso(ui::esclamazione, "Vesko", "Tutte le finestre devono essere chiuse");
        f.findChild<QAction*>("back10")->trigger();
        f.findChild<QAction*>("ma1")->trigger();
        f.findChild<QAction*>("ma3")->trigger();
        EXPECT_EQ(r.beeps, 3);
        // Still the single backup from before the child window was opened: the refusal comes
        // before the dialog is created.
        EXPECT_EQ(backup, 1);
    }
    // The entry of a minimized window that restores it.
    registrafinestra("vistiva", [] { return new QWidget; });
    f.findChild<QAction*>("me2")->trigger();
    auto* tabella = qobject_cast<QMdiSubWindow*>(finestracaricata("vistiva")->parentWidget());
    tabella->showMinimized();
    // A second request for a window that is loaded but minimized has to bring it back to size
    // rather than leave it as an icon.
    f.findChild<QAction*>("me2")->trigger();
    EXPECT_FALSE(tabella->isMinimized());

    cornice->close();
    tabella->close();
    // No event loop runs between these lines, so objects queued for deletion would stay alive.
    // Sending the deferred deletes by hand lets the closed windows really go before they are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(contafinestre(), 1);
    f.findChild<QAction*>("back10")->trigger();
    EXPECT_EQ(backup, 2);
}

TEST_F(Principale, CambioAziendaChiudePcPrCtPoiSceglie) {
    // Handles that were never opened make each close report its position.
    hpc = 901;
    hpr = 902;
    hct = 903;
    int scelte = 0;
    registrafinestra("SCELTA", [&] {
        ++scelte;
        return dialogochesichiude(true);
    });
    MDIForm1 f;
    f.show();
    RisponditoreScriptato r;
    const char* const fmt = "Errore:  4\rOperazione: chiusura file\rArchivio: %1\rPosizione:  %2";
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", QString(fmt).arg("piano conti").arg(106));
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", QString(fmt).arg("progressivi").arg(107));
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", QString(fmt).arg("ct").arg(108));
    f.findChild<QAction*>("ma1")->trigger();
    // The three failed closes are reported but do not stop the change of company: the choice still
    // opens, once.
    EXPECT_EQ(scelte, 1);
    EXPECT_FALSE(terminato());
    // The made-up handles are taken out of the globals so that nothing later tries to close them.
    hpc = hpr = hct = 0;
}

TEST_F(Principale, CambioAziendaChiudeGliArchiviDellAzienda) {
    aziendaaperta();
    // Copies of the handles, because the globals may no longer hold these values once the company
    // has been closed, and the test still needs them to ask about the archives.
    const qint32 pc = hpc, pr = hpr, ct = hct;
    registrafinestra("SCELTA", [] { return dialogochesichiude(false); });
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("ma1")->trigger();
    // 4 is also the error that closing a never opened handle gives in the test above, so it shows
    // that these three are no longer open.
    for (qint32 h : {pc, pr, ct}) EXPECT_EQ(VmxFlush(h), 4);
    // Closed with its close box: the program ends.
    EXPECT_TRUE(terminato());
    hpc = hpr = hct = 0;
}

TEST_F(Principale, FinestraCheNonSiCarica) {
    // A factory that returns null stands for a window that fails to load. Being registered, it
    // still enables its entry, so the triggers below get as far as the loading.
    for (const char* n : {"mcfv", "BACK1", "VALL2", "LISTAPC", "VISCLI"}) registrafinestra(n, [] { return nullptr; });
    MDIForm1 f;
    f.show();
    RisponditoreScriptato r;
    // The script holds four boxes for five failing entries, so one of them is expected to fail
    // without a word. The wording is not uniform either: it depends on the entry, and the backup
    // text sends the user to the guide.
    r.atteso(ui::critico, "Vesko", "Impossibile caricare il modulo.  364");
    r.atteso(ui::critico, "Vesko", "Impossibile caricare il modulo. Leggere la guida alla voce backup per istruzioni.");
    r.atteso(ui::critico, "Vesko", "Errore nel caricamento del modulo");
    r.atteso(ui::critico, "Vesko", "Impossibile caricare il modulo.  364");
    for (const char* n : {"mbb2", "back10", "val2", "MD55", "mq1"}) f.findChild<QAction*>(n)->trigger();
}

TEST_F(Principale, InformazioniEGuida) {
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("m8b")->trigger();
    // The about box sits in the registry under the name "primo", though no test registers it: the
    // shell brings it itself.
    QWidget* primo = finestracaricata("primo");
    ASSERT_NE(primo, nullptr);
    EXPECT_EQ(primo->windowTitle(), "Informazioni su Vesko");
    QStringList testi;
    for (QLabel* l : primo->findChildren<QLabel*>()) testi << l->text();
    EXPECT_TRUE(testi.contains("Versione 3.0.13"));
    EXPECT_TRUE(testi.contains("Vesko"));
    QTest::mouseClick(primo->findChild<QWidget*>("Command1"), Qt::LeftButton);
    // The click closes the box, but its object is removed by a deferred delete. That has to be
    // delivered here before the registry can answer with null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestracaricata("primo"), nullptr);

    RisponditoreScriptato r;
    f.findChild<QAction*>("fff1")->trigger();
    // The key press goes to the main window, which is made active first because Qt matches
    // shortcuts against the active window.
    QApplication::setActiveWindow(&f);
    QTest::keyClick(&f, Qt::Key_F1);
    // No live-update service comes with the program: a box tells.
    r.atteso(ui::esclamazione, "Vesko", "Impossibile avviare l'aggiornamento in linea");
    f.findChild<QAction*>("quorva2")->trigger();
    r.verifica();
    f.findChild<QAction*>("quorva1")->trigger();
    // Three starts for four requests: the menu entry and F1 open the guide, the home page opens
    // the browser, and the live update gives its box without starting anything.
    ASSERT_EQ(r.avviati.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(r.avviati[i].programma, ui::guida);
        EXPECT_EQ(r.avviati[i].argomento, programma.path() + "/guida.html");
    }
    EXPECT_EQ(r.avviati[2].programma, ui::browser);
    EXPECT_EQ(r.avviati[2].argomento, "https://www.example.com/vesko/");
}

}  // namespace

namespace {

TEST_F(Principale, MenuModificaSuiCampiDelleFinestreAperte) {
    registrafinestra("mccv", [] {
        auto* w = new QWidget;
        auto* campo = new QLineEdit(w);
        campo->setObjectName("text1");
        campo->setText("Rossi Mario");
        return w;
    });
    MDIForm1 f;
    f.show();
    RisponditoreScriptato r;
    f.findChild<QAction*>("pn4")->trigger();
    auto* campo = finestracaricata("mccv")->findChild<QLineEdit*>("text1");
    ASSERT_NE(campo, nullptr);
    // The copy entry takes the selection, so the text is selected before the menu is opened.
    campo->selectAll();
    QTest::mouseClick(campo, Qt::RightButton, {}, QPoint(5, 5));
    QMenu* pop1 = menumodifica();
    ASSERT_NE(pop1, nullptr);
    EXPECT_EQ(pop1->objectName(), "pop1");
    // The test goes on while the menu is open, so the right click must show it without waiting for
    // a choice.
    EXPECT_TRUE(pop1->isVisible());
    pop1->findChild<QAction*>("popcopia")->trigger();
    // Triggering the entry from code does not close the popup as a click by the user would, so it
    // is hidden by hand.
    pop1->hide();
    EXPECT_EQ(r.testoappunti, "Rossi Mario");
}

}  // namespace

namespace {

TEST_F(Principale, F1EMenuModificaAncheNelleFinestreModali) {
    // A modal window (a separate one the main window did not place) hears F1
    // and offers the edit menu on its fields.
    bool menuaperto = false;
    registrafinestra("BACK1", [&] {
        auto* d = new QDialog;
        auto* campo = new QLineEdit("C:/backup", d);
        campo->setObjectName("Text1");
        // trigger() on the backup entry does not return while the dialog is open, so the key and
        // the click have to come from inside its event loop. The zero timer fires there, and
        // accept() at the end is what lets the test go on.
        QTimer::singleShot(0, d, [d, campo, &menuaperto] {
            QTest::keyClick(campo, Qt::Key_F1);
            QTest::mouseClick(campo, Qt::RightButton, {}, QPoint(5, 5));
            // Noted while the dialog is alive, since by the time the trigger returns the menu has
            // been hidden and the dialog has closed. The flag lives in the test and so outlasts
            // the lambda that writes it.
            menuaperto = menumodifica()->isVisible();
            menumodifica()->hide();
            d->accept();
        });
        return d;
    });
    MDIForm1 f;
    f.show();
    RisponditoreScriptato r;
    f.findChild<QAction*>("back10")->trigger();
    ASSERT_EQ(r.avviati.size(), 1u);
    EXPECT_EQ(r.avviati[0].programma, ui::guida);
    // The dialog's own topic follows the "#", where the main window on its own opens the guide
    // without one.
    EXPECT_EQ(r.avviati[0].argomento, programma.path() + "/guida.html#backup");
    EXPECT_TRUE(menuaperto);

    // A window another window opens, outside the registry, too.
    QWidget altra;
    auto* campo = new QLineEdit("Rossi", &altra);
    altra.show();
    campo->selectAll();
    QTest::mouseClick(campo, Qt::RightButton, {}, QPoint(5, 5));
    // This window was never registered or placed by the shell, so the edit menu cannot depend on
    // either.
    EXPECT_TRUE(menumodifica()->isVisible());
    menumodifica()->findChild<QAction*>("popcopia")->trigger();
    menumodifica()->hide();
    EXPECT_EQ(r.testoappunti, "Rossi");
}

}  // namespace

namespace {

TEST_F(Principale, F1ApreLArgomentoDellaFinestraDelControllo) {
    // A field of a child window, a box it opened, and a box without an
    // owner while that window is in front: its topic; the main window
    // alone: the start of the guide.
    registrafinestra("mccv", [] {
        auto* w = new QWidget;
        (new QLineEdit(w))->setObjectName("text1");
        return w;
    });
    MDIForm1 f;
    f.show();
    RisponditoreScriptato r;
    QApplication::setActiveWindow(&f);
    // With no child window open yet, this press gives the guide's address without a topic, the
    // first of the four starts checked below.
    QTest::keyClick(&f, Qt::Key_F1);
    f.findChild<QAction*>("pn4")->trigger();
    QWidget* nota = finestracaricata("mccv");
    ASSERT_NE(nota, nullptr);
    QTest::keyClick(nota->findChild<QLineEdit*>("text1"), Qt::Key_F1);
    // It belongs to the credit note through its parent and is never shown: the key is sent
    // straight to its field, and the topic has to come from the owner.
    QDialog propria(nota);
    auto* campopropria = new QLineEdit(&propria);
    QTest::keyClick(campopropria, Qt::Key_F1);
    // Without a parent there is no owner to follow, so the topic can come only from the child
    // window in front.
    QDialog senzapadre;
    auto* camposenza = new QLineEdit(&senzapadre);
    QTest::keyClick(camposenza, Qt::Key_F1);
    const QString guida = programma.path() + "/guida.html";
    ASSERT_EQ(r.avviati.size(), 4u);
    EXPECT_EQ(r.avviati[0].argomento, guida);
    // Start 0 was the main window; 1, 2 and 3 are the field, the owned box and the box without an
    // owner, and they share one topic.
    for (int i : {1, 2, 3}) EXPECT_EQ(r.avviati[i].argomento, guida + "#nota-credito-cliente") << i;
}

TEST_F(Principale, TestiDiQtInItaliano) {
    // The child windows' own menu and Qt's dialogs speak the program's language.
    MDIForm1 f;
    // translate() returns the source text when no translation is found, so an English word in the
    // result would mean that the Italian texts were not installed.
    EXPECT_EQ(QCoreApplication::translate("QMdiSubWindow", "&Close").toStdString(), "&Chiudi");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Annulla");
}

}  // namespace

namespace {

// A child window as the subsystems build them: a field, "&Registra" and
// "&Annulla" buttons, Escape pressing "&Annulla".
QWidget* finestraconpulsanti(int* registrazioni) {
    // Returned without a parent, for the shell to place; the field, the buttons and the shortcut
    // belong to it and go when it is closed and deleted.
    auto* w = new QWidget;
    auto* campo = new QLineEdit(w);
    campo->setObjectName("text1");
    auto* registra = new QPushButton("&Registra", w);
    registra->setObjectName("Command1");
    registra->move(0, 30);
    auto* annulla = new QPushButton("&Annulla", w);
    annulla->setObjectName("Command2");
    annulla->move(0, 60);
    // The count goes through the caller's pointer, so the integer has to outlive the window.
    QObject::connect(registra, &QPushButton::clicked, [registrazioni] { ++*registrazioni; });
    QObject::connect(annulla, &QPushButton::clicked, w, &QWidget::close);
    // Escape clicks the button rather than closing the window, so key and mouse take the same path
    // through whatever is connected to it.
    QObject::connect(new QShortcut(Qt::Key_Escape, w), &QShortcut::activated, annulla, &QPushButton::click);
    w->resize(200, 100);
    return w;
}

TEST_F(Principale, TastiDellaFinestraFigliaAttiva) {
    int primaregistra = 0, secondaregistra = 0;
    registrafinestra("RPC", [&] { return finestraconpulsanti(&primaregistra); });
    registrafinestra("REGSCA", [&] { return finestraconpulsanti(&secondaregistra); });
    MDIForm1 f;
    f.show();
    f.activateWindow();
    // Keyboard shortcuts are matched in the active window, so the key presses below would prove
    // nothing if the system had not yet activated this one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.findChild<QAction*>("md1")->trigger();
    // Opened second, so "REGSCA" is the child in front and "RPC" lies behind it with the same
    // keys.
    f.findChild<QAction*>("ss1")->trigger();
    QWidget* prima = finestracaricata("RPC");
    QWidget* seconda = finestracaricata("REGSCA");
    ASSERT_TRUE(prima && seconda);

    // Alt+R beside the menu "&Registrazioni" and the other child's "&Registra".
    auto* campo = seconda->findChild<QLineEdit*>("text1");
    campo->setFocus();
    // Three candidates claim Alt+R: the menu and the button in each child. The press has to reach
    // the button of the active child, count 1 there and 0 in the other, and must not end up as a
    // letter in the field.
    QTest::keyClick(campo, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(secondaregistra, 1);
    EXPECT_EQ(primaregistra, 0);
    EXPECT_EQ(campo->text(), "");

    // Escape closes the child in use only, then the other one.
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(finestracaricata("REGSCA"), nullptr);
    // Has to be an ASSERT: prima is a plain pointer taken earlier, and the next line uses it,
    // which is valid only while that window is still loaded.
    ASSERT_NE(finestracaricata("RPC"), nullptr);
    auto* altro = prima->findChild<QLineEdit*>("text1");
    // With the front window gone the remaining child takes the keys, and the focus is put in its
    // field so that the second Escape is sent from there.
    altro->setFocus();
    QTest::keyClick(altro, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(finestracaricata("RPC"), nullptr);
}

}  // namespace
