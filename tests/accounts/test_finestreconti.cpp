// Registration, change and deletion of chart entries, driven as a user would.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include "accounts/anpc.h"
#include "accounts/rpc.h"
#include "accounts/varpc.h"
#include "platform/controls/campotesto.h"
#include "pianoprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace {

// Takes the field by its object name. The leading :: is needed because this overload hides the one
// in pianoprova.h, which empties the field before typing.
void digita(QWidget& w, const char* campo, const QString& testo) { ::digita(figlio<QLineEdit>(w, campo), testo); }

// On the button's own mark: a radio button wider than its text takes clicks
// only there.
void clicca(QWidget& w, const char* nome) {
    // Looked up as QAbstractButton so that one helper serves push buttons such as Command1 and
    // radio buttons such as Option1.
    auto* b = figlio<QAbstractButton>(w, nome);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// The assertion ends only this helper: when the text is not found exactly once, the failure is
// recorded and the calling test goes on with the selection unchanged.
void seleziona(QListWidget* l, const QString& testo) {
    const auto trovati = l->findItems(testo, Qt::MatchExactly);
    ASSERT_EQ(trovati.size(), 1);
    l->setCurrentItem(trovati[0]);
}

}  // namespace

// The cases also fix the order of the checks. "Rossi" without a mastro is refused as a duplicate,
// and an empty name without a mastro is refused for the mastro, so the duplicate comes first, then
// the mastro, then the missing name. "Vendite merci" is an account, yet it blocks a mastro of that
// name: names are shared between the kinds.
TEST_F(ContiProva, RegistrazioneRifiuti) {
    const struct { bool mastro; bool conmastro; const char* nome; const char* messaggio; } casi[] = {
        {false, false, "Rossi", "Descrizione già registrata"},
        {true, false, "Vendite merci", "Descrizione già registrata"},
        {false, false, "", "Non è stato associato nessun mastro"},
        {false, true, "", "Non è stata inserita nessuna descrizione"},
        {true, false, "", "Non è stata inserita nessuna descrizione"},
    };
    for (const auto& c : casi) {
        RisponditoreScriptato r;
        // The expected message is queued before the click that brings it up; verifica then
        // compares what came with what was queued.
        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        RPC w;
        if (c.mastro) clicca(w, "Option1");
        if (c.conmastro) seleziona(w.List1, "Ricavi vendite");
        digita(w, "text1", QString::fromUtf8(c.nome));
        clicca(w, "Command1");
        r.verifica();
        EXPECT_EQ(r.beeps, 1) << c.messaggio;
        EXPECT_EQ(quante(), 6);
        // A refused registration must use up no code: the counter stays at the 55 set by the
        // fixture, next to its six entries.
        EXPECT_EQ(progressivo("conto"), 55);
    }
}

// Follows one window through two registrations. The counter starts at 55, so the mastro gets 00056
// and the account placed under it 00057.
TEST_F(ContiProva, RegistraMastroEPoiUnSuoConto) {
    RisponditoreScriptato r;
    RPC w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Registrazione piano dei conti");
    EXPECT_TRUE(w.Option2->isChecked());
    EXPECT_FALSE(w.Frame2->isVisible());
    EXPECT_EQ(righe(w.List1), QStringList({"Ricavi vendite", "Spese generali"}));

    // Text typed before the kind is changed: switching from account to mastro has to empty it,
    // show the class choice and hide the list of mastri.
    digita(w, "text1", "xx");
    clicca(w, "Option1");
    EXPECT_TRUE(w.Option5->isChecked());
    EXPECT_TRUE(w.Frame2->isVisible());
    EXPECT_FALSE(w.List1->isVisible());
    EXPECT_EQ(w.text1->text(), "");
    // A click on the kind already chosen keeps the class and the name.
    clicca(w, "Option6");
    digita(w, "text1", "Costi auto");
    clicca(w, "Option1");
    EXPECT_TRUE(w.Option6->isChecked());
    EXPECT_EQ(w.text1->text(), "Costi auto");
    // Back to the first class before registering: Option5 is the one stored as "c" below.
    clicca(w, "Option5");
    clicca(w, "Command1");
    recconto m;
    m.descrizione = "Costi auto";
    m.tipo = "m";
    m.mastro = "00056";
    m.classe = "c";
    // A mastro sorts under its own code followed by five zeros, which puts it ahead of its
    // accounts: 0005600000 comes before 0005600057.
    m.ordinamento = "0005600000";
    EXPECT_TRUE(stessorecord(*leggi("00056"), m));
    EXPECT_EQ(w.text1->text(), "");

    clicca(w, "Option2");
    EXPECT_FALSE(w.Option5->isChecked());
    EXPECT_FALSE(w.Option6->isChecked());
    // The mastro just registered can be chosen in the same window, so the list must have been
    // filled again after the registration.
    seleziona(w.List1, "Costi auto");
    digita(w, "text1", "Carburante");
    clicca(w, "Command1");
    recconto c;
    c.descrizione = "Carburante";
    c.tipo = "cc";
    c.mastro = "00056";
    // No class was chosen for the account, as both options were cleared above: the "c" comes from
    // its mastro.
    c.classe = "c";
    c.ordinamento = "0005600057";
    EXPECT_TRUE(stessorecord(*leggi("00057"), c));
    EXPECT_EQ(progressivo("conto"), 57);
    EXPECT_EQ(r.beeps, 0);
}

TEST_F(ContiProva, MastroSparitoNonSiAssocia) {
    RisponditoreScriptato r;
    RPC w;
    // Deleted after the window has filled its list, so the line "Spese generali" can still be
    // selected although its entry is gone.
    ASSERT_EQ(VmxDelete(hpc, "00053"), 0);
    seleziona(w.List1, "Spese generali");
    digita(w, "text1", "Cancelleria");
    r.atteso(ui::esclamazione, "Errore", "Non è stato associato nessun mastro");
    clicca(w, "Command1");
    r.verifica();
    // The refusal also brings the list up to date. Five entries are left because the test itself
    // deleted one of the six, and the counter shows that no code was taken.
    EXPECT_EQ(righe(w.List1), QStringList({"Ricavi vendite"}));
    EXPECT_EQ(quante(), 5);
    EXPECT_EQ(progressivo("conto"), 55);
}

TEST_F(ContiProva, VariazioneCambiaSoloIlNome) {
    // Fills fields that the test does not touch through the window, among them a negative discount
    // and one slot of an array, so that a rename which rebuilt the record instead of changing it
    // would show in the comparison.
    recconto rossi = *leggi("00054");
    rossi.indirizzo = "Via Roma 1";
    rossi.sconto2 = -5;
    rossi.destinazionenome[3] = "Magazzino";
    ASSERT_EQ(VmxPut(hpc, "00054", rossi, 2), 0);

    RisponditoreScriptato r;
    VARPC w;
    EXPECT_EQ(w.windowTitle(), "Variazione conti");
    digita(w, "text7", "Rossi");
    // Leaving the field is what looks the name up; the rename then works on the entry found there.
    esci(w.text7);
    digita(w, "text1", "  Rossi Mario");
    clicca(w, "Command1");
    rossi.descrizione = "Rossi Mario";  // stored without the blanks typed before it
    EXPECT_TRUE(stessorecord(*leggi("00054"), rossi));
    EXPECT_EQ(w.text7->text(), "");
    EXPECT_EQ(w.text1->text(), "");
    // Again without a new choice: the same entry.
    digita(w, "text1", "Rossi Mario");
    clicca(w, "Command1");
    EXPECT_EQ(leggi("00054")->descrizione, "Rossi Mario");
    // Only the letter case of its own name.
    digita(w, "text7", "Spese generali");
    esci(w.text7);
    digita(w, "text1", "SPESE GENERALI");
    clicca(w, "Command1");
    EXPECT_EQ(leggi("00053")->descrizione, "SPESE GENERALI");
    EXPECT_EQ(r.beeps, 0);
}

// The first three cases expect a message, while the last has a null one and expects only the beep.
// A name of blanks counts as missing, in line with the leading blanks being dropped when a name is
// stored.
TEST_F(ContiProva, VariazioneRifiuti) {
    const struct { const char* voce; const char* nuovo; const char* messaggio; } casi[] = {
        {"Rossi", "   ", "Non è stata inserita la descrizione"},
        {"Rossi", "Vendite merci", "Descrizione già registrata"},
        // The key tells cases apart: "Rossi" -> "ROSSI" meets another entry.
        {"Rossi", "ROSSI", "Descrizione già registrata"},
        {"", "Nuovo nome", nullptr},  // no entry found: nothing to rename
    };
    for (const auto& c : casi) {
        RisponditoreScriptato r;
        if (c.messaggio) r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        VARPC w;
        digita(w, "text7", c.voce);
        esci(w.text7);
        digita(w, "text1", c.nuovo);
        clicca(w, "Command1");
        r.verifica();
        EXPECT_EQ(r.beeps, 1) << c.nuovo;
        // Both entries are read after each case, since a rename let through by mistake could make
        // "Rossi" and "ROSSI" the same name.
        EXPECT_EQ(leggi("00054")->descrizione, "Rossi");
        EXPECT_EQ(leggi("00055")->descrizione, "ROSSI");
    }
}

TEST_F(ContiProva, VariazioneNomeInesistenteTieneIlCampo) {
    RisponditoreScriptato r;
    VARPC w;
    // Focus changes reach the fields only in an active window, and this test depends on the real
    // move from text7 to text1 rather than on esci.
    attiva(w);
    w.text7->setFocus();
    digita(w, "text7", "Bianchi");
    w.text1->setFocus();
    EXPECT_EQ(r.beeps, 1);
    // An unknown name beeps once and takes the keyboard back, so the user cannot go on to the new
    // name without an entry to rename.
    EXPECT_TRUE(w.text7->hasFocus());
}

TEST_F(ContiProva, F5ScegliePerNome) {
    RisponditoreScriptato r;
    bufparamr.descrizioniprecedenti = 1;
    VARPC w;
    attiva(w);
    digita(w, "text7", "S");
    // Has to be scheduled before F5 is pressed: the key press does not return while the modal list
    // is open, and the zero timer fires inside the list's own event loop.
    almodale([](QWidget* p) {
        EXPECT_EQ(p->objectName(), "ricerca1");
        auto* l = p->findChild<QListWidget*>("List1");
        // The order is by character code, not alphabetical: "ROSSI" stands before "Ricavi vendite"
        // because capital O sorts before small i. The typed "S" does not filter the list, it only
        // places the selection on "Spese generali".
        EXPECT_EQ(righe(l), QStringList({"Predefinito", "ROSSI", "Ricavi vendite", "Rossi", "Spese generali", "Vendite merci"}));
        EXPECT_EQ(l->currentItem()->text(), "Spese generali");
        QTest::keyClick(l, Qt::Key_Return);
    });
    QTest::keyClick(w.text7, Qt::Key_F5);
    EXPECT_EQ(w.text7->text(), "Spese generali");
    EXPECT_EQ(chiavericerca, "S");

    // Escape does not restore the earlier choice: the field held "Spese generali" and is left
    // empty.
    almodale([](QWidget* p) { QTest::keyClick(p->findChild<QListWidget*>("List1"), Qt::Key_Escape); });
    QTest::keyClick(w.text7, Qt::Key_F5);
    EXPECT_EQ(w.text7->text(), "");
}

TEST_F(ContiProva, AnnullamentoRifiuti) {
    recivavendite riga;
    // This single sales line names account 00052, which is what makes "Vendite merci" count as
    // used. "Ricavi vendite" is refused for the accounts 00010 and 00052 that the fixture places
    // under it.
    riga.contropartita = "00052";
    scrivi("iv", "00000001", riga);
    const struct { const char* nome; const char* titolo; const char* messaggio; } casi[] = {
        {"Predefinito", "ATTENZIONE", "Un conto predefinito non può essere annullato"},
        {"Ricavi vendite", "Attenzione", "Non può essere annullato - Risultano registrati conti associati"},
        {"Vendite merci", "Attenzione", "Non può essere annullato - Risultano effettuate delle registrazioni"},
    };
    for (const auto& c : casi) {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, c.titolo, QString::fromUtf8(c.messaggio));
        anpc w;
        attiva(w);
        digita(w, "text1", c.nome);
        // Through the access key: no focus change runs the field's check.
        w.text1->setFocus();
        QTest::keyClick(w.text1, Qt::Key_E, Qt::AltModifier);
        // The refusal may arrive after the key press has returned, so the event loop is run until
        // the responder has received something. Checking at once could find nothing.
        EXPECT_TRUE(QTest::qWaitFor([&r] { return !r.ricevuti.empty(); }));
        r.verifica();
        EXPECT_EQ(r.beeps, 1) << c.nome;
        EXPECT_EQ(quante(), 6);
    }
}

// A click on "&Elimina" also leaves the field: the refusal comes once.
TEST_F(ContiProva, AnnullamentoDiUnPredefinitoColMouseAvvisaUnaVolta) {
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "ATTENZIONE", "Un conto predefinito non può essere annullato");
    anpc w;
    attiva(w);
    digita(w, "text1", "Predefinito");
    // The field needs the focus first, otherwise the click on the button would not make the user
    // leave it and the double path would go untested.
    w.text1->setFocus();
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(quante(), 6);
    EXPECT_TRUE(w.text1->hasFocus());
    // A name not in the chart: one beep.
    digita(w, "text1", "Nessuno");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // The responder is the same for the whole test, so the count runs on: one beep for the
    // predefined account and one for the unknown name.
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.text1->hasFocus());
}

TEST_F(ContiProva, AnnullamentoConfermato) {
    // The refusal to confirm comes first because it leaves the entry in place for the second pass,
    // which deletes it.
    for (const bool si : {false, true}) {
        RisponditoreScriptato r;
        auto* w = qobject_cast<anpc*>(caricafinestra("anpc"));
        w->show();
        digita(*w, "text1", "Spese generali");
        QString etichetta;
        // Capturing etichetta by reference works because the confirmation window runs inside the
        // click below, while the variable is still alive.
        almodale([&etichetta, si](QWidget* p) {
            EXPECT_EQ(p->objectName(), "anpc1");
            etichetta = p->findChild<QLabel*>("Label2")->text();
            QTest::mouseClick(p->findChild<QPushButton*>(si ? "Command1" : "Command2"), Qt::LeftButton);
        });
        clicca(*w, "Command1");
        EXPECT_EQ(etichetta, "Spese generali");
        // The window closes whichever button was pressed; only the entry tells the two answers
        // apart.
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(leggi("00053").has_value(), !si);
        // Outside a running event loop a deferred deletion stays pending, so it is carried out
        // here, before the next pass asks for the window again. The pointer w must not be used
        // after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// With an empty name the delete button only closes the window: no message, no beep and the six
// entries untouched.
TEST_F(ContiProva, EliminaSenzaNomeChiude) {
    RisponditoreScriptato r;
    auto* w = qobject_cast<anpc*>(caricafinestra("anpc"));
    w->show();
    clicca(*w, "Command1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(quante(), 6);
    EXPECT_EQ(r.beeps, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ContiProva, VariazioneDiUnaVoceSparita) {
    // Found on leaving the field, deleted meanwhile by another workstation:
    // said in words, nothing rewritten from the old buffer, the name typed
    // kept.
    RisponditoreScriptato r;
    VARPC w;
    digita(w, "text7", "Vendite merci");
    esci(w.text7);
    // The deletion must fall between leaving the field and the click. Any earlier and the lookup
    // would already fail, which is the case of an unknown name.
    ASSERT_EQ(VmxDelete(hpc, "00052"), 0);
    digita(w, "text1", "Merci");
    r.atteso(ui::esclamazione, "Errore", QString::fromUtf8("Il conto è stato eliminato da un'altra postazione"));
    clicca(w, "Command1");
    r.verifica();
    EXPECT_EQ(quante(), 5);
    // Neither the old code nor a new one may carry the typed name: the count of five excludes an
    // added entry, and the name search finds nothing.
    EXPECT_FALSE(cercanome("Merci"));
    EXPECT_EQ(w.text1->text(), "Merci");
}

namespace {

TEST_F(ContiProva, EscapeChiudeEPulisceIlSuggerimento) {
    RisponditoreScriptato r;
    auto* w = qobject_cast<anpc*>(caricafinestra("anpc"));
    w->show();
    attiva(*w);
    w->text1->setFocus();
    // Lets pending events run, so that the hint of the focused field is in the panel before it is
    // checked. Without the hint there first, the empty panel at the end would prove nothing.
    QCoreApplication::processEvents();
    ASSERT_EQ(testopannello(2), "F5 ricerca facilitata");
    QTest::keyClick(w->text1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(testopannello(2), "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// After the pick list the window the user works in has the keyboard again, so
// that leaving the field looks the chosen name up.
TEST_F(ContiProva, DopoF5LaFinestraRiprendeLaTastiera) {
    RisponditoreScriptato r;
    VARPC w;
    attiva(w);
    digita(w, "text7", "S");
    almodale([](QWidget* p) { QTest::keyClick(p->findChild<QListWidget*>("List1"), Qt::Key_Return); });
    QTest::keyClick(w.text7, Qt::Key_F5);
    ASSERT_EQ(w.text7->text(), "Spese generali");
    // Tab acts on the focus only once the window is active again after the modal list has closed,
    // so the test waits for that before pressing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.text7, Qt::Key_Tab);
    ASSERT_TRUE(w.text1->hasFocus());
    QTest::keyClicks(w.text1, "Spese varie");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // The rename succeeds only if Tab really ran the lookup, as the name was put in the field by
    // the list and not typed.
    EXPECT_EQ(leggi("00053")->descrizione, "Spese varie");
    EXPECT_EQ(r.beeps, 0);
}

// The party windows, the tree and the summaries stand in the main window's
// area with a fixed frame: a title and a close box, no minimise or maximise.
TEST_F(ContiProva, CornicheFisseNellArea) {
    RisponditoreScriptato r;
    {
        // The main window has to exist before the others are shown, since they are placed as
        // children in its area.
        MDIForm1 f;
        for (const char* nome : {"VISCLI", "regforn", "varforn", "VARCLI", "LISTAPC", "RIEP1", "riep2"}) {
            QWidget* w = mostrafinestra(nome, Schema::figlia);
            ASSERT_NE(w, nullptr) << nome;
            // The buttons belong to the frame that the area puts around the window, so the flags
            // are read from the parent and not from the window itself.
            auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            ASSERT_NE(cornice, nullptr) << nome;
            EXPECT_FALSE(cornice->windowFlags() & Qt::WindowMinimizeButtonHint) << nome;
            EXPECT_FALSE(cornice->windowFlags() & Qt::WindowMaximizeButtonHint) << nome;
            EXPECT_TRUE(cornice->windowFlags() & Qt::WindowCloseButtonHint) << nome;
            w->close();
        }
    }
}

// A party that documents, deadlines or stock movements of the year name is
// refused as one with registrations is: each of them alone stops it, and
// the party stays. Once nothing names it, it is deleted.
TEST_F(ContiProva, AnnullamentoDiUnaParteNominataAltrove) {
    // A seventh entry next to the fixture's six, hence the count of seven in the loop below.
    voce("00056", "Fornitore Uno", "f");
    // Removes the one record a case has written, through a handle of its own, so that the next
    // case starts with nothing naming the party.
    const auto togli = [](const char* archivio) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio(archivio), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxDelete(h, "00000001"), 0);
        VmxClose(h);
    };
    struct Caso {
        const char* nome;
        const char* archivio;
        // Kept as a function and called only when its case comes up. Writing the records while the
        // table is built would leave "ROSSI" named by "xx" and "sd" at once, and neither refusal
        // could be put down to one archive.
        std::function<void()> scrivi;
        const char* messaggio;
    };
    const std::vector<Caso> casi = {
        {"ROSSI", "xx",
         [this] {
             recdocumento d;
             d.numero[4] = "00001";
             d.intestatario = "00055";
             scrivi("xx", "00000001", d);
         },
         "Non può essere annullato - Risultano emessi dei documenti"},
        // The deadline carried into the new year is all that names it.
        {"ROSSI", "sd",
         [this] {
             scrivi("sd", "00000001",
                    scadenzaprova<recscadenzacliente>("00007", "20021215", "00055", 100, "20030131", "", "rd"));
         },
         "Non può essere annullato - Risultano delle scadenze"},
        {"Fornitore Uno", "sf",
         [this] {
             scrivi("sf", "00000001",
                    scadenzaprova<recscadenzafornitore>("317", "20030310", "00056", 122, "20030410", "", "rd"));
         },
         "Non può essere annullato - Risultano delle scadenze"},
        {"Fornitore Uno", "mm",
         [this] {
             recmovimento m;
             m.tipomovimento = "ca";
             m.codicearticolo = "A1";
             m.intestatario = "00056";
             scrivi("mm", "00000001", m);
         },
         "Non può essere annullato - Risultano dei movimenti di magazzino"},
    };
    for (const Caso& c : casi) {
        // Names the archive in a failure, as the party alone would not tell which of its two cases
        // failed.
        SCOPED_TRACE(c.archivio);
        c.scrivi();
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Attenzione", QString::fromUtf8(c.messaggio));
        anpc w;
        attiva(w);
        digita(w, "text1", c.nome);
        w.text1->setFocus();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(quante(), 7);
        togli(c.archivio);
    }
    // The same two parties once more, now that their records are gone: the confirmation window
    // opens instead of a refusal, and its Command1 carries out the deletion.
    for (const char* nome : {"ROSSI", "Fornitore Uno"}) {
        RisponditoreScriptato r;
        auto* w = qobject_cast<anpc*>(caricafinestra("anpc"));
        w->show();
        digita(*w, "text1", nome);
        almodale([](QWidget* p) { QTest::mouseClick(p->findChild<QPushButton*>("Command1"), Qt::LeftButton); });
        clicca(*w, "Command1");
        r.verifica();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(leggi("00055").has_value());
    EXPECT_FALSE(leggi("00056").has_value());
}
