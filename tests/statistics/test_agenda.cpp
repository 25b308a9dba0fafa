// The agenda: the day's key, the load, the store after a change of the user
// (a cleared note removed), the format buttons, the search, the closing and
// a missing "gg".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest/QTest>

#include <functional>
#include <map>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/calendario.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/pulsantecomando.h"
#include "platform/controls/rtf.h"
#include "platform/isam/guasti.h"
#include "platform/isam/isam.h"
#include "statistics/agenda.h"
#include "shell/mdiform1.h"
#include "statistics/notegiornaliere.h"
#include "statistics/registra.h"
#include "companies/altroutente.h"
#include "support/risponditore.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QDate oggi(2024, 6, 10);
const QString titoloerrore = QStringLiteral("Errore durante operazione sugli archivi");

QString errore(int stato, const char* operazione, int posizione) {
    return QStringLiteral("Errore:  %1\rOperazione: %2\rArchivio: agenda\rPosizione:  %3")
        .arg(stato)
        .arg(QString::fromUtf8(operazione))
        .arg(posizione);
}

class AgendaProva : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dirdati = dir.path() + '/';
        utente = QStringLiteral("amministratore");
        ui::impostaoggi(oggi);
        const VoceCatalogo* v = vocecatalogo("gg");
        ASSERT_EQ(VmxCreate(nomearchivio("gg"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
        statoisam = 0;
    }
    void TearDown() override {
        delete w.data();
        VmxDisarmaGuasti();
        ui::impostaoggi(QDate());
    }

    // Writes a note straight into "gg", as another workstation would.
    void scrivi(const QString& chiave, const QString& testo, const QString& rtf = {}) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("gg"), 0, 3, h, VmxPassword), 0);
        recagenda r;
        r.testo = testo;
        r.testortf = rtf.isEmpty() ? rtfdi(testo) : rtf;
        ASSERT_EQ(VmxPut(h, chiave, r, 0), 0);
        VmxClose(h);
    }
    static void togli(const QDate& d) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("gg"), 0, 3, h, VmxPassword), 0);
        VmxDelete(h, chiavegiorno(numerogiorno(d)));
        VmxClose(h);
    }
    void scrivi(const QDate& d, const QString& testo) { scrivi(chiavegiorno(numerogiorno(d)), testo); }
    // Every record of "gg": key -> plain text.
    static std::map<QString, QString> note() {
        std::map<QString, QString> r;
        qint32 h = 0;
        if (VmxOpen(nomearchivio("gg"), 0, 3, h, VmxPassword) != 0) return r;
        QString trovata, primaria;
        recagenda n;
        while (VmxGet(h, 0, 2, QString(), trovata, primaria, n) == 0) r[primaria] = n.testo;
        VmxClose(h);
        return r;
    }
    static recagenda nota(const QDate& d) {
        qint32 h = 0;
        recagenda n;
        if (VmxOpen(nomearchivio("gg"), 0, 3, h, VmxPassword) != 0) return n;
        QString trovata, primaria;
        VmxGet(h, 0, 1, chiavegiorno(numerogiorno(d)), trovata, primaria, n);
        VmxClose(h);
        return n;
    }
    static QString rtfdi(const QString& testo) {
        controlli::CampoRicco c;
        c.setPlainText(testo);
        return c.testortf();
    }

    AGENDA* apri() {
        w = new AGENDA;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Today's note `testo` ("": none), the window opened on it.
    AGENDA* apriconnota(const char* testo) {
        togli(oggi);
        if (*testo) scrivi(oggi, QString::fromUtf8(testo));
        return apri();
    }
    void digita(const QString& testo) {
        w->RichTextBox1->setFocus();
        QTest::keyClicks(w->RichTextBox1, testo);
    }
    void cerca(const QString& testo, bool avanti = true) {
        w->text1->setText(testo);
        (avanti ? w->Option1 : w->Option2)->setChecked(true);
        w->CSCmdBtn2->click();
    }
    QString selezione() const { return w->RichTextBox1->textCursor().selectedText(); }

    QTemporaryDir dir;
    QPointer<AGENDA> w;
};

TEST(ChiaviAgenda, GiorniDal30Dicembre1899ConUtente) {
    utente = QStringLiteral("amministratore");
    EXPECT_EQ(chiavegiorno(numerogiorno(QDate(1900, 1, 1))), QStringLiteral("00000002amministratore"));
    EXPECT_EQ(chiavegiorno(numerogiorno(QDate(2024, 2, 29))), QStringLiteral("00045351amministratore"));
    EXPECT_EQ(chiavegiorno(numerogiorno(QDate(2024, 6, 10))), QStringLiteral("00045453amministratore"));
    EXPECT_EQ(chiavegiorno(numerogiorno(QDate(2024, 12, 31))), QStringLiteral("00045657amministratore"));
    EXPECT_EQ(datadelgiorno(45351), QDate(2024, 2, 29));
    EXPECT_EQ(chiavegiorno(45657).size(), 22);
}

TEST_F(AgendaProva, AperturaMostraLaNotaDiOggiEIlPrimoCarattereLaCrea) {
    scrivi(oggi.addDays(1), "domani");
    RisponditoreScriptato r;
    apri();
    EXPECT_EQ(w->CSCalendar1->data(), oggi);
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(w->text1->text(), QString());
    EXPECT_EQ(w->RichTextBox1->testo(), QString());
    EXPECT_EQ(w->CSCmdBtn1->toolTip(), "Caratteri e colori");
    EXPECT_EQ(w->CSCmdBtn3->toolTip(), "Allinea a sinistra");
    EXPECT_EQ(w->CSCmdBtn4->toolTip(), "Centra");
    EXPECT_EQ(w->CSCmdBtn5->toolTip(), "Allinea a destra");
    EXPECT_EQ(w->CSCmdBtn6->toolTip(), "Data odierna");
    EXPECT_EQ(w->CSCmdBtn2->toolTip(), "Cerca");
    EXPECT_EQ(w->text1->toolTip(), "Testo da ricercare");
    EXPECT_EQ(note().size(), 1u);
    digita("R");
    EXPECT_EQ(nota(oggi).testo, "R");
    EXPECT_EQ(note().size(), 2u);

    // Another day on the calendar shows its note.
    w->CSCalendar1->setSelectedDate(oggi.addDays(1));
    EXPECT_EQ(w->RichTextBox1->testo(), "domani");
    EXPECT_EQ(w->giornocorrente, numerogiorno(oggi.addDays(1)));
    w->CSCmdBtn6->click();
    EXPECT_EQ(w->CSCalendar1->data(), oggi);
    EXPECT_EQ(w->RichTextBox1->testo(), "R");
}

TEST_F(AgendaProva, UnGiornoVuotoNonScriveNulla) {
    RisponditoreScriptato r;
    const auto commit = VmxCommitCount();
    apri();
    w->RichTextBox1->setFocus();
    w->text1->setFocus();
    w->CSCalendar1->setSelectedDate(oggi.addDays(-3));
    w->CSCmdBtn6->click();
    w->close();
    EXPECT_TRUE(note().empty());
    EXPECT_EQ(VmxCommitCount(), commit);
}

// Erased key by key, the note leaves no record behind.
TEST_F(AgendaProva, UnaNotaSvuotataVieneCancellata) {
    scrivi(oggi, "ab");
    RisponditoreScriptato r;
    apri();
    EXPECT_EQ(w->RichTextBox1->testo(), "ab");
    w->RichTextBox1->setFocus();
    w->RichTextBox1->moveCursor(QTextCursor::End);
    QTest::keyClick(w->RichTextBox1, Qt::Key_Backspace);
    EXPECT_EQ(nota(oggi).testo, "a");
    QTest::keyClick(w->RichTextBox1, Qt::Key_Backspace);
    EXPECT_TRUE(note().empty());
    // The day comes back empty, and the search finds nothing there.
    w->CSCalendar1->setSelectedDate(oggi.addDays(-1));
    w->CSCmdBtn6->click();
    EXPECT_EQ(w->RichTextBox1->testo(), QString());
    w->CSCalendar1->setSelectedDate(oggi.addDays(-1));
    r.atteso(ui::informazione, "Agenda", "Fine ricerca");
    cerca("a");
    EXPECT_EQ(r.beeps, 1);
}

TEST_F(AgendaProva, LaCancellazioneNonRiuscitaVieneSegnalata) {
    scrivi(oggi, "a");
    RisponditoreScriptato r;
    apri();
    VmxArmaGuasto(nomearchivio("gg"), VmxChiamata::del, 1, 13);
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, titoloerrore, errore(13, "cancellazione dati", 1290));
    w->RichTextBox1->setFocus();
    w->RichTextBox1->moveCursor(QTextCursor::End);
    QTest::keyClick(w->RichTextBox1, Qt::Key_Backspace);
    EXPECT_EQ(nota(oggi).testo, "a");
    // Still a change of the user: closing tries again.
    w->close();
    EXPECT_TRUE(note().empty());
}

// A note only viewed is not written back over another workstation's newer one.
TEST_F(AgendaProva, UnaNotaSoloVistaNonVieneRiscritta) {
    scrivi(oggi, "vecchia");
    RisponditoreScriptato r;
    apri();
    w->RichTextBox1->setFocus();
    scrivi(oggi, "nuova");
    w->text1->setFocus();
    w->CSCmdBtn1->setFocus();
    w->close();
    EXPECT_EQ(nota(oggi).testo, "nuova");
}

// A record whose day is not above 0 is no hit: the note stays on its day.
TEST_F(AgendaProva, UnaNotaDelGiornoZeroNonETrovata) {
    scrivi("00000000amministratore", "riunione");
    scrivi(oggi, "oggi");
    RisponditoreScriptato r;
    apri();
    r.atteso(ui::informazione, "Agenda", "Fine ricerca");
    cerca("riunione", false);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w->CSCalendar1->data(), oggi);
    EXPECT_EQ(w->RichTextBox1->testo(), "oggi");
    w->RichTextBox1->setFocus();
    w->RichTextBox1->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->RichTextBox1, "!");
    EXPECT_EQ(nota(oggi).testo, "oggi!");
    EXPECT_EQ(note()["00000000amministratore"], "riunione");
}

TEST_F(AgendaProva, CentrareRegistraLaNotaCentrata) {
    scrivi(oggi, "titolo");
    RisponditoreScriptato r;
    apri();
    w->RichTextBox1->setFocus();
    w->CSCmdBtn4->click();
    delete w.data();
    apri();
    EXPECT_EQ(w->RichTextBox1->testo(), "titolo");
    EXPECT_EQ(w->RichTextBox1->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST_F(AgendaProva, AnnullareIlDialogoDeiCaratteriNonCambiaNulla) {
    scrivi(oggi, "grassetto");
    RisponditoreScriptato r;
    apri();
    // The first five characters in bold: stored.
    QTextCursor c(w->RichTextBox1->document());
    c.setPosition(5, QTextCursor::KeepAnchor);
    w->RichTextBox1->setTextCursor(c);
    ui::Carattere grassetto;
    grassetto.nome = "Arial";
    grassetto.dimensione = 12;
    grassetto.grassetto = true;
    r.rispostacarattere(grassetto);
    w->CSCmdBtn1->click();
    const QString prima = w->RichTextBox1->testortf();
    EXPECT_EQ(nota(oggi).testortf, prima);
    EXPECT_EQ(nota(oggi).testo, "grassetto");

    // Over the whole note, bold is mixed: cancelling leaves it mixed.
    w->RichTextBox1->selectAll();
    const auto commit = VmxCommitCount();
    r.rispostacarattere(std::nullopt);
    w->CSCmdBtn1->click();
    EXPECT_EQ(w->RichTextBox1->testortf(), prima);
    EXPECT_EQ(VmxCommitCount(), commit);
    QTextCursor primo(w->RichTextBox1->document());
    primo.setPosition(1);
    EXPECT_TRUE(primo.charFormat().font().bold());
    primo.setPosition(8);
    EXPECT_FALSE(primo.charFormat().font().bold());
}

TEST_F(AgendaProva, RicercaVersoIGiorniSuccessiviEPrecedenti) {
    scrivi(oggi.addDays(-5), "Comprare LATTE");
    scrivi(oggi, "latte di oggi");
    scrivi(chiavegiorno(numerogiorno(oggi.addDays(1))).left(8) + "altroutente", "latte");
    scrivi(oggi.addDays(3), "pane e Latte");
    scrivi(oggi.addDays(7), "solo pane");
    RisponditoreScriptato r;
    apri();

    // Case ignored, the other user's note passed over, the occurrence selected.
    cerca("latte");
    EXPECT_EQ(w->CSCalendar1->data(), oggi.addDays(3));
    EXPECT_EQ(w->giornocorrente, numerogiorno(oggi.addDays(3)));
    EXPECT_EQ(w->RichTextBox1->testo(), "pane e Latte");
    EXPECT_EQ(w->RichTextBox1->textCursor().selectionStart(), 7);
    EXPECT_EQ(selezione(), "Latte");
    r.atteso(ui::informazione, "Agenda", "Fine ricerca");
    cerca("latte");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w->CSCalendar1->data(), oggi.addDays(3));

    cerca("LATTE", false);
    EXPECT_EQ(w->CSCalendar1->data(), oggi);
    EXPECT_EQ(selezione(), "latte");
    cerca("LATTE", false);
    EXPECT_EQ(w->CSCalendar1->data(), oggi.addDays(-5));
    EXPECT_EQ(w->RichTextBox1->textCursor().selectionStart(), 9);
    EXPECT_EQ(selezione(), "LATTE");
    r.atteso(ui::informazione, "Agenda", "Fine ricerca");
    cerca("LATTE", false);
    EXPECT_EQ(r.beeps, 2);

    // The shown day's own note is never searched.
    w->CSCmdBtn6->click();
    r.atteso(ui::informazione, "Agenda", "Fine ricerca");
    cerca("di oggi");
    r.atteso(ui::informazione, "Agenda", "Fine ricerca");
    cerca("di oggi", false);
    EXPECT_EQ(r.beeps, 4);
    // An empty text does nothing.
    cerca("");
    EXPECT_EQ(r.beeps, 4);
    // A hit is a load: the notes stay as they were.
    EXPECT_EQ(note().size(), 5u);
    EXPECT_EQ(nota(oggi).testo, "latte di oggi");
}

TEST_F(AgendaProva, EscapeRegistraEChiudeDaOgniControllo) {
    RisponditoreScriptato r;
    for (const char* nome : {"RichTextBox1", "text1", "CSCalendar1", "CSCmdBtn2"}) {
        togli(oggi);
        apri();
        digita(nome);
        // A store that failed leaves the change to the closing.
        VmxArmaGuasto(nomearchivio("gg"), VmxChiamata::put, 1, 15);
        r.atteso(ui::esclamazione, titoloerrore, QStringLiteral("L'archivio agenda è rimasto in uso in un'altra postazione: "
                                                          "operazione non eseguita (registrazione dati), riprovare "
                                                          "tra poco"));
        QTest::keyClicks(w->RichTextBox1, "!");
        r.verifica();
        EXPECT_EQ(nota(oggi).testo, QString::fromLatin1(nome)) << nome;
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto* c = w->findChild<QWidget*>(nome);
        ASSERT_NE(c, nullptr) << nome;
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(w.isNull() || !w->isVisible()) << nome;
        EXPECT_EQ(nota(oggi).testo, QString::fromLatin1(nome) + "!") << nome;
        // "gg" is closed.
        EXPECT_EQ(VmxPut(hgg, chiavegiorno(1), recagenda{}, 0), 4) << nome;
        delete w.data();
    }
}

TEST_F(AgendaProva, SenzaArchivioLeTreSegnalazioni) {
    ASSERT_EQ(VmxKill(nomearchivio("gg")), 0);
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, titoloerrore, errore(13, "apertura file", 1291));
    apri();
    r.verifica();
    EXPECT_EQ(w->RichTextBox1->testo(), QString());
    r.atteso(ui::esclamazione, titoloerrore, errore(4, "registrazione dati", 1289));
    digita("x");
    r.verifica();
    r.atteso(ui::informazione, "Agenda", "Fine ricerca");
    cerca("x");
    r.atteso(ui::esclamazione, titoloerrore, errore(4, "registrazione dati", 1289));
    r.atteso(ui::esclamazione, titoloerrore, errore(4, "chiusura file", 1293));
    w->close();
}

}  // namespace

namespace {

// A right click in the note gives it the focus and opens the edit menu; a
// paste from there is a change of the user, stored at once.
TEST_F(AgendaProva, ClicDestroNellaNotaEIncolla) {
    RisponditoreScriptato r;
    apri();
    w->text1->setFocus();
    r.testoappunti = "incollato";
    QTest::mouseClick(w->RichTextBox1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w->RichTextBox1->hasFocus());
    QMenu* pop1 = controlli::menumodifica();
    ASSERT_TRUE(pop1->isVisible());
    pop1->findChild<QAction*>("popincolla")->trigger();
    pop1->hide();
    EXPECT_EQ(nota(oggi).testo, "incollato");
}

TEST_F(AgendaProva, RegistrataComeAGENDA) {
    azzeraregistro();
    registraagenda();
    ASSERT_TRUE(finestraregistrata("AGENDA"));
    RisponditoreScriptato r;
    QWidget* f = caricafinestra("AGENDA");
    ASSERT_NE(qobject_cast<AGENDA*>(f), nullptr);
    EXPECT_EQ(f->windowTitle(), "Agenda");
    w = qobject_cast<AGENDA*>(f);
    azzeraregistro();
}

// ---- two workstations on one day -------------------------------------------

const QString testonotacambiata = QStringLiteral(
    "La nota è stata modificata da un'altra postazione: sopra è mostrata la nota registrata, sotto il testo "
    "digitato qui, che viene registrato alla prossima modifica o alla chiusura");

// Another workstation, a process of its own with "gg" open, reads the day's
// note and stores it changed, as its agenda does at each key: `testo` ("":
// the note cleared). The child's exit status: 0 when stored.
int altrapostazione(const QDate& giorno, const QString& testo) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (VmxOpen(nomearchivio("gg"), 0, 3, hgg, VmxPassword) != 0) _exit(2);
        const qint32 g = numerogiorno(giorno);
        NotaLetta letta = leggigiorno(g);
        controlli::CampoRicco c;
        c.setPlainText(testo);
        const EsitoNota esito = registranota(g, testo, testo.isEmpty() ? QString() : c.testortf(), letta);
        VmxClose(hgg);
        _exit(esito == EsitoNota::registrata ? 0 : 1);
    }
    int stato = -1;
    waitpid(pid, &stato, 0);
    return stato;
}

// Typed at the end of the note, over a note changed elsewhere: refused.
void digitarifiutato(AGENDA* w, RisponditoreScriptato& r, const QString& testo) {
    w->RichTextBox1->setFocus();
    w->RichTextBox1->moveCursor(QTextCursor::End);
    r.atteso(ui::esclamazione, "Errore", testonotacambiata);
    QTest::keyClicks(w->RichTextBox1, testo);
    r.verifica();
}

// The note changed or cleared at another workstation after this window read
// it: the first key typed here stores nothing, the user is told, and the
// window shows the stored note with the user's own text after it; the
// keys that follow store both.
TEST_F(AgendaProva, UnaNotaCambiataAltroveNonVieneRiscritta) {
    const struct {
        const char* caso;
        const char* nota;     // "" : an empty day
        const char* altrove;  // "" : cleared there
        const char* digitato;
        const char* dopoilprimo;  // the note field after the first key
        const char* finale;
    } casi[] = {
        {"riunione", "Riunione", "Riunione ore 10", " con listino", "Riunione ore 10\nRiunione ",
         "Riunione ore 10\nRiunione con listino"},
        {"giorno vuoto", "", "Ordine carta", "Telefonare al fornitore", "Ordine carta\nT",
         "Ordine carta\nTelefonare al fornitore"},
        {"cancellata", "Riunione", "", " annullata", "Riunione ", "Riunione annullata"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        RisponditoreScriptato r;
        apriconnota(c.nota);
        EXPECT_EQ(w->RichTextBox1->testo(), QString::fromUtf8(c.nota));
        const int stato = altrapostazione(oggi, QString::fromUtf8(c.altrove));
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);

        const QString digitato = QString::fromUtf8(c.digitato);
        digitarifiutato(w, r, digitato.left(1));
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(w->RichTextBox1->testo(), QString::fromUtf8(c.dopoilprimo));
        // The other workstation's note stays as it stored it.
        if (*c.altrove) {
            EXPECT_EQ(nota(oggi).testo, QString::fromUtf8(c.altrove));
        } else {
            EXPECT_EQ(note().count(chiavegiorno(numerogiorno(oggi))), 0u);
        }

        QTest::keyClicks(w->RichTextBox1, digitato.mid(1));
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(nota(oggi).testo, QString::fromUtf8(c.finale));
        w->close();
        EXPECT_EQ(nota(oggi).testo, QString::fromUtf8(c.finale));
        delete w.data();
    }
}

// A key stores the note without reading it again while nothing else was
// written in "gg"; a note of another day stored elsewhere meanwhile has the
// day's note read again under its lock, and the key is stored as well.
TEST_F(AgendaProva, UnTastoRegistraSenzaRileggereLaNota) {
    scrivi(oggi, "nota");
    RisponditoreScriptato r;
    apri();
    w->RichTextBox1->setFocus();
    w->RichTextBox1->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->RichTextBox1, "a");
    auto letti = VmxRecordLetti();
    const auto commit = VmxCommitCount();
    QTest::keyClicks(w->RichTextBox1, "b");
    EXPECT_EQ(VmxRecordLetti(), letti);
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_EQ(nota(oggi).testo, "notaab");

    ASSERT_EQ(WEXITSTATUS(altrapostazione(oggi.addDays(1), "domani")), 0);
    letti = VmxRecordLetti();
    QTest::keyClicks(w->RichTextBox1, "c");
    EXPECT_EQ(VmxRecordLetti(), letti + 1);
    EXPECT_EQ(nota(oggi).testo, "notaabc");
    EXPECT_EQ(nota(oggi.addDays(1)).testo, "domani");
    EXPECT_EQ(r.beeps, 0);
}

// Texts joined after a refusal are stored before another day shows, and a
// window closed with a note refused stays open with the user's text in it.
TEST_F(AgendaProva, ITestiUnitiNonSiPerdono) {
    scrivi(oggi, "Riunione");
    RisponditoreScriptato r;
    apri();
    ASSERT_EQ(WEXITSTATUS(altrapostazione(oggi, "Riunione ore 10")), 0);
    digitarifiutato(w, r, "!");
    // The day changed on the calendar: the joined texts are stored first.
    w->CSCalendar1->setSelectedDate(oggi.addDays(1));
    EXPECT_EQ(nota(oggi).testo, "Riunione ore 10\nRiunione!");
    EXPECT_EQ(w->RichTextBox1->testo(), QString());

    // Refused again, then changed elsewhere once more: closing stores
    // nothing and keeps the window open, every text in it; closing again
    // stores them.
    w->CSCmdBtn6->click();
    EXPECT_EQ(w->RichTextBox1->testo(), "Riunione ore 10\nRiunione!");
    ASSERT_EQ(WEXITSTATUS(altrapostazione(oggi, "Riunione spostata")), 0);
    digitarifiutato(w, r, "?");
    ASSERT_EQ(WEXITSTATUS(altrapostazione(oggi, "Riunione annullata")), 0);
    r.atteso(ui::esclamazione, "Errore", testonotacambiata);
    w->close();
    r.verifica();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(nota(oggi).testo, "Riunione annullata");
    const QString tutti = "Riunione annullata\nRiunione spostata\nRiunione ore 10\nRiunione!?";
    EXPECT_EQ(w->RichTextBox1->testo(), tutti);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(nota(oggi).testo, tutti);
    EXPECT_EQ(r.beeps, 3);
}

}  // namespace


// ---- long notes and pasted text ---------------------------------------------

namespace {

// Pasted through the edit menu the note's right click opens.
void incollaconmenu(AGENDA* w, RisponditoreScriptato& r, const QString& testo) {
    r.testoappunti = testo;
    QTest::mouseClick(w->RichTextBox1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QMenu* pop1 = controlli::menumodifica();
    ASSERT_TRUE(pop1->isVisible());
    pop1->findChild<QAction*>("popincolla")->trigger();
    pop1->hide();
}

// The day's two stored texts say the same: the plain text is what the RTF
// reads as.
void concordi(const recagenda& n) {
    QTextDocument letto;
    controlli::documentodartf(n.testortf, letto);
    EXPECT_EQ(letto.toPlainText(), n.testo);
}

// A text pasted with characters the note's RTF cannot hold keeps, in both
// stored texts, the same text, and a search from the day before selects
// exactly the word sought.
TEST_F(AgendaProva, UnTestoIncollatoConCaratteriDiControlloResta) {
    const QDate giorno(2024, 6, 1);
    const QString bom = QString(QChar(0xfeff)), surrogato = QString(QChar(0xd800));
    const struct {
        const char* caso;
        QString incollato;
        QString tenuto;
    } casi[] = {
        {"campanello ed escape", QStringLiteral("allarme\a\x1b[1m\x1b[31mrosso PAROLA fine\x1b[0m"),
         "allarme[1m[31mrosso PAROLA fine[0m"},
        {"nul", QStringLiteral("rosso") + QChar(0) + " PAROLA fine", "rosso PAROLA fine"},
        {"cr", "uno\rdue\r\nrosso PAROLA fine", "uno\ndue\nrosso PAROLA fine"},
        {"salto pagina", "uno\fdue\frosso PAROLA fine", "uno\ndue\nrosso PAROLA fine"},
        {"tabulazione verticale", "uno\vdue\vrosso PAROLA fine", "uno\ndue\nrosso PAROLA fine"},
        {"byte-order mark", bom + "rosso" + bom + " PAROLA fine", "rosso PAROLA fine"},
        {"surrogato solo", "ros" + surrogato + "so PAROLA" + surrogato + " fine", "rosso PAROLA fine"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        togli(giorno);
        RisponditoreScriptato r;
        apri();
        w->CSCalendar1->setSelectedDate(giorno);
        incollaconmenu(w, r, c.incollato);
        EXPECT_EQ(w->RichTextBox1->testo(), c.tenuto);
        w->close();
        EXPECT_EQ(nota(giorno).testo, c.tenuto);
        concordi(nota(giorno));
        delete w.data();

        apri();
        w->CSCalendar1->setSelectedDate(giorno.addDays(-1));
        cerca("PAROLA");
        EXPECT_EQ(w->CSCalendar1->data(), giorno);
        EXPECT_EQ(w->RichTextBox1->testo(), c.tenuto);
        EXPECT_EQ(selezione(), "PAROLA");
        w->close();
        delete w.data();
    }
}

// A note stored before pastes were cleaned, its plain text holding what its
// RTF dropped: the search selects the word where the note shows it.
TEST_F(AgendaProva, LaRicercaSelezionaLaParolaDoveLaNotaLaMostra) {
    const QDate giorno(2024, 6, 1);
    scrivi(chiavegiorno(numerogiorno(giorno)), QStringLiteral("allarme\a\x1b rosso PAROLA fine"),
           rtfdi("allarme rosso PAROLA fine"));
    RisponditoreScriptato r;
    apri();
    w->CSCalendar1->setSelectedDate(giorno.addDays(-1));
    cerca("parola");
    EXPECT_EQ(w->CSCalendar1->data(), giorno);
    EXPECT_EQ(selezione(), "PAROLA");
}

// Twenty thousand lines pasted, the day left and shown again, keys typed:
// the note is shown and stored whole, its two texts alike at each step.
TEST_F(AgendaProva, UnaNotaDiVentimilaRigheIncollataMostrataEDigitata) {
    const QDate giorno(2024, 6, 15);
    QString righe;
    // Copied as lines are, each with its line break.
    for (int i = 1; i <= 20000; ++i) righe += QStringLiteral("riga %1\tda fare\r\n").arg(i);
    const QString tenuto = QString(righe).replace("\r\n", "\n");
    RisponditoreScriptato r;
    apri();
    w->CSCalendar1->setSelectedDate(giorno);
    incollaconmenu(w, r, righe);
    EXPECT_EQ(nota(giorno).testo, tenuto);
    concordi(nota(giorno));

    w->CSCalendar1->setSelectedDate(giorno.addDays(1));
    EXPECT_TRUE(w->RichTextBox1->testo().isEmpty());
    w->CSCalendar1->setSelectedDate(giorno);
    EXPECT_EQ(w->RichTextBox1->testo(), tenuto);
    EXPECT_EQ(w->RichTextBox1->document()->blockCount(), 20001);

    w->RichTextBox1->setFocus();
    w->RichTextBox1->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->RichTextBox1, " ok");
    QTextCursor c = w->RichTextBox1->textCursor();
    c.setPosition(0);
    w->RichTextBox1->setTextCursor(c);
    QTest::keyClick(w->RichTextBox1, Qt::Key_Return);
    QTest::keyClick(w->RichTextBox1, Qt::Key_Up);
    QTest::keyClicks(w->RichTextBox1, "prima");
    EXPECT_EQ(nota(giorno).testo, "prima\n" + tenuto + " ok");
    concordi(nota(giorno));
    w->close();
    EXPECT_EQ(nota(giorno).testo, "prima\n" + tenuto + " ok");
}

// A stored note of letters without a blank is shown whole, its lines
// broken anywhere, and takes keys; the next day's note breaks at words.
TEST_F(AgendaProva, UnaNotaSenzaSpaziVieneMostrataIntera) {
    const QString lettere(200000, 'x');
    scrivi(oggi, lettere);
    scrivi(oggi.addDays(1), "parole normali");
    RisponditoreScriptato r;
    apri();
    EXPECT_EQ(w->RichTextBox1->testo(), lettere);
    EXPECT_EQ(w->RichTextBox1->wordWrapMode(), QTextOption::WrapAnywhere);
    digita("y");
    EXPECT_EQ(nota(oggi).testo.size(), 200001);
    concordi(nota(oggi));
    w->CSCalendar1->setSelectedDate(oggi.addDays(1));
    EXPECT_EQ(w->RichTextBox1->testo(), "parole normali");
    EXPECT_EQ(w->RichTextBox1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

}  // namespace

// ---- every key kept ---------------------------------------------------------

namespace {

// Two stored texts of one record, written as they are.
void scrivirecord(const QDate& d, const QString& testo, const QString& rtf) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("gg"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxPut(h, chiavegiorno(numerogiorno(d)), recagenda{testo, rtf}, 0), 0);
    VmxClose(h);
}

QString testiallineati(QTextDocument* d) {
    QStringList a;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        a << QString::number(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
    return a.join(' ');
}

// Every Enter is a paragraph: on the empty line of a note shown again, of a
// note an alignment button touched, of a note emptied with Backspace and
// typed into again, and over a selection that starts on an empty line.
TEST_F(AgendaProva, OgniInvioFaUnParagrafo) {
    auto infondo = [this] {
        w->RichTextBox1->setFocus();
        w->RichTextBox1->moveCursor(QTextCursor::End);
    };
    // A new note aligned by a button, then typed.
    auto allineata = [this](controlli::PulsanteComando* AGENDA::*pulsante) {
        w->RichTextBox1->setFocus();
        (w->*pulsante)->click();
        digita("Riga");
    };
    // Before the Enters, then "dopo" typed.
    const struct {
        const char* caso;
        const char* nota;  // stored before the window opens; "": none
        std::function<void()> prima;
        int invii;
        const char* finale;
        const char* allineamenti;  // of the paragraphs at the end
    } casi[] = {
        {"nota mostrata di nuovo", "",
         [&] {
             digita("Prima");
             w->CSCalendar1->setSelectedDate(oggi.addDays(1));
             w->CSCalendar1->setSelectedDate(oggi);
             infondo();
         },
         2, "Prima\n\ndopo", "1 1 1"},
        {"allinea a sinistra", "", [&] { allineata(&AGENDA::CSCmdBtn3); }, 2, "Riga\n\ndopo", "1 1 1"},
        {"centra", "", [&] { allineata(&AGENDA::CSCmdBtn4); }, 2, "Riga\n\ndopo", "4 4 4"},
        {"svuotata con Backspace", "ab",
         [&] {
             infondo();
             QTest::keyClick(w->RichTextBox1, Qt::Key_Backspace);
             QTest::keyClick(w->RichTextBox1, Qt::Key_Backspace);
             QTest::keyClicks(w->RichTextBox1, "Nuova");
         },
         2, "Nuova\n\ndopo", "1 1 1"},
        {"selezione da una riga vuota", "Uno\n\nDue",
         [&] {
             infondo();
             QTest::keyClick(w->RichTextBox1, Qt::Key_Up, Qt::ShiftModifier);
         },
         1, "Uno\n\ndopo", "1 1 1"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        RisponditoreScriptato r;
        apriconnota(c.nota);
        c.prima();
        for (int i = 0; i < c.invii; ++i) QTest::keyClick(w->RichTextBox1, Qt::Key_Return);
        QTest::keyClicks(w->RichTextBox1, "dopo");
        const QString finale = QString::fromUtf8(c.finale);
        EXPECT_EQ(w->RichTextBox1->testo(), finale);
        EXPECT_EQ(nota(oggi).testo, finale);
        concordi(nota(oggi));
        EXPECT_EQ(testiallineati(w->RichTextBox1->document()), c.allineamenti);
        // Shown again as stored.
        w->CSCalendar1->setSelectedDate(oggi.addDays(1));
        w->CSCalendar1->setSelectedDate(oggi);
        EXPECT_EQ(w->RichTextBox1->testo(), finale);
        EXPECT_EQ(testiallineati(w->RichTextBox1->document()), c.allineamenti);
        delete w.data();
    }
}

// A record whose rich text holds less than its plain text, or another text:
// the note shows all that either holds, the search selects its words there,
// and the first key stores one text in both.
TEST_F(AgendaProva, UnaNotaConIDueTestiDiversiNonPerdeNulla) {
    const QString due = "prima parte della nota\nseconda parte della nota";
    // Its first paragraph centred, cut after "seconda pa".
    QString tagliata;
    {
        controlli::CampoRicco c;
        c.setPlainText(due);
        QTextCursor k(c.document());
        QTextBlockFormat centro;
        centro.setAlignment(Qt::AlignHCenter);
        k.setBlockFormat(centro);
        const QString intera = c.testortf();
        tagliata = intera.left(intera.indexOf("seconda pa") + 10);
    }
    const struct {
        const char* caso;
        QString testo, rtf, mostrato, cercato, allineamenti;
    } casi[] = {
        {"rtf tagliata a metà di un paragrafo", due, tagliata, due, "seconda parte", "4 1"},
        {"rtf vuota", "tutta la nota", "", "tutta la nota", "la nota", "1"},
        {"rtf senza l'ultimo paragrafo", "uno\ndue\ntre", rtfdi("uno\ndue"), "uno\ndue\ntre", "tre", "1 1 1"},
        {"due testi diversi", "Riunione con Rossi", rtfdi("Riunione annullata"),
         "Riunione annullata\nRiunione con Rossi", "Rossi", "1 1"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        scrivirecord(oggi, c.testo, c.rtf);
        RisponditoreScriptato r;
        apri();
        EXPECT_EQ(w->RichTextBox1->testo(), c.mostrato);
        EXPECT_EQ(testiallineati(w->RichTextBox1->document()), c.allineamenti);
        // Only shown: the record stays as it was.
        EXPECT_EQ(nota(oggi).testortf, c.rtf);
        w->CSCalendar1->setSelectedDate(oggi.addDays(-1));
        cerca(c.cercato);
        EXPECT_EQ(w->CSCalendar1->data(), oggi);
        EXPECT_EQ(w->RichTextBox1->testo(), c.mostrato);
        EXPECT_EQ(selezione(), c.cercato);
        w->RichTextBox1->setFocus();
        w->RichTextBox1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->RichTextBox1, "!");
        EXPECT_EQ(nota(oggi).testo, c.mostrato + "!");
        concordi(nota(oggi));
        delete w.data();
    }
}

// A key whose text is `testo`, as a keyboard layout may send it.
void tastocontesto(QWidget* campo, const QString& testo) {
    QKeyEvent giu(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, testo);
    QApplication::sendEvent(campo, &giu);
    QKeyEvent su(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, testo);
    QApplication::sendEvent(campo, &su);
}

// Characters a rich text cannot hold come by every way in: typed, from an
// input method, pasted, dropped, read from a stored rich text. The note
// keeps the same text in the field and in both stored texts, and a lone
// surrogate is never stored as "?".
TEST_F(AgendaProva, OgniViaDiIngressoTieneGliStessiCaratteri) {
    const QString oggetto(QChar(0xfffc)), alto(QChar(0xd83d)), basso(QChar(0xde00));
    const QString sporco = "a" + oggetto + QChar(1) + alto + "b";
    const struct {
        const char* caso;
        std::function<void(AgendaProva&, RisponditoreScriptato&)> ingresso;
        const char* atteso;
    } casi[] = {
        {"digitato un carattere alla volta",
         [&](AgendaProva& p, RisponditoreScriptato&) {
             p.w->RichTextBox1->setFocus();
             for (QChar ch : sporco) tastocontesto(p.w->RichTextBox1, ch);
         },
         "ab"},
        {"digitato in un tasto solo",
         [&](AgendaProva& p, RisponditoreScriptato&) {
             p.w->RichTextBox1->setFocus();
             tastocontesto(p.w->RichTextBox1, sporco);
         },
         "ab"},
        {"metodo di immissione",
         [&](AgendaProva& p, RisponditoreScriptato&) {
             p.w->RichTextBox1->setFocus();
             for (const QString& s : {QString("a") + QChar(1) + "b", " c" + alto, oggetto + " d" + basso}) {
                 QInputMethodEvent e;
                 e.setCommitString(s);
                 QApplication::sendEvent(p.w->RichTextBox1, &e);
             }
         },
         "ab c d"},
        {"incollato", [&](AgendaProva& p, RisponditoreScriptato& r) { incollaconmenu(p.w, r, sporco); }, "ab"},
        {"trascinato",
         [&](AgendaProva& p, RisponditoreScriptato&) {
             QMimeData dati;
             dati.setText(sporco);
             // Brought over the note, then let go.
             QWidget* v = p.w->RichTextBox1->viewport();
             QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(v, &entra);
             QDragMoveEvent sopra(QPoint(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(v, &sopra);
             QDropEvent lascia(QPointF(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(v, &lascia);
         },
         "ab"},
        {"rtf registrata con \\'07",
         [&](AgendaProva& p, RisponditoreScriptato&) {
             scrivirecord(oggi.addDays(1), "ab", "{\\rtf1\\ansi a\\'07b\\par}");
             p.w->CSCalendar1->setSelectedDate(oggi.addDays(1));
         },
         "ab"},
        {"rtf registrata con mezza emoji",
         [&](AgendaProva& p, RisponditoreScriptato&) {
             scrivirecord(oggi.addDays(1), "ab", "{\\rtf1\\ansi\\uc1 a\\u-10179?b\\par}");
             p.w->CSCalendar1->setSelectedDate(oggi.addDays(1));
         },
         "ab"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        togli(oggi);
        togli(oggi.addDays(1));
        RisponditoreScriptato r;
        apri();
        c.ingresso(*this, r);
        const QString atteso = QString::fromUtf8(c.atteso);
        EXPECT_EQ(w->RichTextBox1->testo(), atteso);
        // A key after it, so that a note only shown is stored too.
        w->RichTextBox1->setFocus();
        w->RichTextBox1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->RichTextBox1, "!");
        const recagenda n = nota(w->CSCalendar1->data());
        EXPECT_EQ(n.testo, atteso + "!");
        EXPECT_FALSE(n.testo.contains('?'));
        concordi(n);
        EXPECT_FALSE(n.testortf.contains("\\u-10179")) << n.testortf.toStdString();
        delete w.data();
    }
}

}  // namespace

namespace {

// A note typed by an account that may not write the agenda (its archive
// another account's, rw-r--r--): told once, not at every key, and again
// when another day is asked for, which is not shown; the text stays in the
// window, which closes on it only when the user says so; the stored note is
// as it was. What the window holds is told here as boxes of its own. The window
// is not shown: a process forked from one that painted cannot paint.
TEST_F(AgendaProva, UnaNotaCheLUtenteNonPuoRegistrareRestaNellaFinestra) {
    if (geteuid() != 0) GTEST_SKIP() << "lavorare come altri utenti richiede l'amministratore";
    scrivi(oggi, "vecchia");
    condividi(dir.path());
    ASSERT_EQ(chmod(QFile::encodeName(dirdati + "gg.isd").constData(), 0644), 0);
    const QString rifiuto = rifiutoatteso(dirdati, {"gg.isd"});
    risposteutente = {ui::rok, ui::rok, ui::rok, ui::rok, ui::rno, ui::rok, ui::rsi, ui::rok};
    const QString visti = altrove(
        [&] {
            const auto riferisci = [this](const char* cosa, bool chiusa) {
                ui::messaggio(QString::fromLatin1(cosa) + (chiusa ? " chiusa" : " aperta: " + w->RichTextBox1->testo()),
                              ui::ok, ui::informazione, "prova");
            };
            w = new AGENDA;
            w->RichTextBox1->moveCursor(QTextCursor::End);
            QTest::keyClicks(w->RichTextBox1, " e nuova");
            riferisci("digitata", false);
            w->CSCalendar1_Cambiato(oggi.addDays(1));
            riferisci("altro giorno", false);
            riferisci("no", w->close());
            riferisci("si", w->close());
        },
        65534);
    risposteutente.clear();
    EXPECT_EQ(visti.toStdString(),
              QStringList({rifiuto, "digitata aperta: vecchia e nuova", rifiuto,
                           "altro giorno aperta: vecchia e nuova",
                           rifiuto + "\n\nChiudere l'agenda senza registrare la nota?", "no aperta: vecchia e nuova",
                           rifiuto + "\n\nChiudere l'agenda senza registrare la nota?", "si chiusa"})
                  .join('\n')
                  .toStdString());
    EXPECT_EQ(nota(oggi).testo, "vecchia");
}

}  // namespace
