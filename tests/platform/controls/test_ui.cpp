// The user-interface seam: filters, program directory and the routing of
// every dialog to the scripted responder.
#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/ui/ui.h"
#include "support/risponditore.h"

TEST(Ui, FiltriNelFormatoQt) {
    struct Caso { const char* filtro; QStringList attesi; };
    const Caso casi[] = {
        {"Backup(*.zip)|*.zip", {"Backup (*.zip)"}},
        {"Figure(*.bmp;*.wmf)|*.bmp;*.wmf", {"Figure (*.bmp *.wmf)"}},
        {"(Vesko-Negozio.exe)|Vesko-Negozio.exe", {"(Vesko-Negozio.exe)"}},
        {"Archivio(*.isd)|*.isd|Tutti|*.*", {"Archivio (*.isd)", "Tutti (*.*)"}},
        {"", {}},
        {"Senza modello", {}},
    };
    for (const auto& c : casi) EXPECT_EQ(ui::filtriqt(c.filtro), c.attesi) << c.filtro;
}

// Numbers with the decimal comma and the thousands dot, dates day first and
// weeks from Monday, in every widget that shows them.
TEST(Ui, IlProgrammaParlaItaliano) {
    ui::parlaitaliano();
    const QLocale l;
    EXPECT_EQ(l.toString(1234.5, 'f', 2), "1.234,50");
    EXPECT_EQ(l.firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(l.toString(QDate(2024, 3, 5), QLocale::ShortFormat), "05/03/24");
    QDoubleSpinBox numero;
    numero.setValue(1.5);
    EXPECT_EQ(numero.text(), "1,50");
    QDateEdit data(QDate(2024, 3, 5));
    EXPECT_EQ(data.text(), "05/03/24");
}

TEST(Ui, CartellaProgrammaFissataDaUnTest) {
    const QString reale = ui::cartellaprogramma();
    EXPECT_FALSE(reale.isEmpty());
    ui::impostacartellaprogramma("/tmp/prova/");
    EXPECT_EQ(ui::cartellaprogramma(), "/tmp/prova");
    ui::impostacartellaprogramma({});
    EXPECT_EQ(ui::cartellaprogramma(), reale);
}

TEST(Ui, DialoghiRispondonoDalloScript) {
    RisponditoreScriptato r;
    r.rispostainput(QString("12"));
    r.rispostainput(std::nullopt);
    bool annullato = true;
    EXPECT_EQ(ui::inputbox("N. copie:", "Stampa", "1", &annullato), "12");
    EXPECT_FALSE(annullato);
    EXPECT_EQ(ui::inputbox("N. copie:", "Stampa", "1", &annullato), "");
    EXPECT_TRUE(annullato);
    ASSERT_EQ(r.inputricevuti.size(), 2u);
    EXPECT_EQ(r.inputricevuti[0].richiesta, "N. copie:");
    EXPECT_EQ(r.inputricevuti[0].predefinito, "1");

    r.rispostafile(QString("/tmp/a.zip"));
    r.rispostafile(std::nullopt);
    ui::DialogoFile d;
    d.filtro = "Backup(*.zip)|*.zip";
    EXPECT_EQ(ui::dialogofile(d), "/tmp/a.zip");
    EXPECT_EQ(ui::dialogofile(d), "");
    EXPECT_EQ(r.filericevuti.at(0).filtro, "Backup(*.zip)|*.zip");

    // A cancelled colour dialog gives back the colour it started from.
    r.rispostacolore(QColor(Qt::red));
    r.rispostacolore(std::nullopt);
    bool confermato = false;
    EXPECT_EQ(ui::dialogocolore(Qt::blue, &confermato), QColor(Qt::red));
    EXPECT_TRUE(confermato);
    EXPECT_EQ(ui::dialogocolore(Qt::blue, &confermato), QColor(Qt::blue));
    EXPECT_FALSE(confermato);

    ui::Carattere c{"Arial", 10, false, false, false, false, Qt::black};
    ui::Carattere scelto = c;
    scelto.grassetto = true;
    r.rispostacarattere(scelto);
    r.rispostacarattere(std::nullopt);
    ui::Carattere dato = c;
    EXPECT_TRUE(ui::dialogocarattere(dato));
    EXPECT_EQ(dato, scelto);
    EXPECT_FALSE(ui::dialogocarattere(dato));
    EXPECT_EQ(dato, scelto);
    EXPECT_EQ(r.caratteriricevuti.at(1), scelto);

    QPrinter stampante;
    r.rispostastampante(true);
    EXPECT_TRUE(ui::dialogostampante(stampante));
}

TEST(Ui, AppuntiPuntatoreEProgrammiRegistrati) {
    RisponditoreScriptato r;
    ui::impostaappunti("testo");
    EXPECT_EQ(r.testoappunti, "testo");
    EXPECT_EQ(ui::appunti(), "testo");
    ui::impostapuntatore(ui::clessidra);
    ui::impostapuntatore(ui::normale);
    EXPECT_EQ(r.puntatori, (std::vector<ui::Puntatore>{ui::clessidra, ui::normale}));
    ui::avviacalcolatrice();
    ui::apriindirizzo("https://example.org/");
    ui::apriguida("/tmp/vesko95.hlp");
    ui::apriguida("/tmp/guida.html", "backup");
    ASSERT_EQ(r.avviati.size(), 4u);
    EXPECT_EQ(r.avviati[0].programma, ui::calcolatrice);
    EXPECT_EQ(r.avviati[1].programma, ui::browser);
    EXPECT_EQ(r.avviati[1].argomento, "https://example.org/");
    EXPECT_EQ(r.avviati[2].programma, ui::guida);
    EXPECT_EQ(r.avviati[2].argomento, "/tmp/vesko95.hlp");
    EXPECT_EQ(r.avviati[3].programma, ui::guida);
    EXPECT_EQ(r.avviati[3].argomento, "/tmp/guida.html#backup");
}

// The browser gets the topic even from a launcher that drops an address's
// "#topic": a page of its own leads on to the file at the topic. The page
// has a name of the program's own choosing, in a private folder of this
// account's own folder in the temporary folder, and only the account reads
// it; a second one is another file.
TEST(Ui, LaGuidaSiApreAllArgomentoAttraversoUnaPaginaCheVIPorta) {
    EXPECT_EQ(ui::indirizzoguida("/opt/vesko/guida.html", ""), QUrl::fromLocalFile("/opt/vesko/guida.html"));
    const QUrl u = ui::indirizzoguida("/opt/vesko/guida.html", "backup");
    ASSERT_TRUE(u.isLocalFile());
    const QFileInfo i(u.toLocalFile());
    EXPECT_TRUE(i.absolutePath().startsWith(QDir::tempPath() + "/vesko-" + QString::number(geteuid()) + "/guida.lavoro-"))
        << i.absolutePath().toStdString();
    EXPECT_TRUE(i.fileName().startsWith("guida-backup-") && i.fileName().endsWith(".html")) << i.fileName().toStdString();
    struct stat modipagina, cartella;
    ASSERT_EQ(lstat(QFile::encodeName(i.filePath()).constData(), &modipagina), 0);
    ASSERT_EQ(lstat(QFile::encodeName(i.absolutePath()).constData(), &cartella), 0);
    EXPECT_TRUE(S_ISREG(modipagina.st_mode));
    EXPECT_EQ(modipagina.st_mode & 07777, 0600u);
    EXPECT_EQ(cartella.st_mode & 07777, 0700u);
    EXPECT_NE(ui::indirizzoguida("/opt/vesko/guida.html", "backup"), u);
    EXPECT_TRUE(u.fragment().isEmpty());
    QFile f(u.toLocalFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains("<meta http-equiv=\"refresh\" content=\"0; url=file:///opt/vesko/guida.html#backup\">"))
        << pagina.toStdString();
    EXPECT_TRUE(pagina.contains("<a href=\"file:///opt/vesko/guida.html#backup\">"));
    f.close();
    QFile::remove(u.toLocalFile());
}

// Without a calculator, a browser or the help viewer nothing would show: a
// box says so.
TEST(Ui, UnProgrammaCheNonParteLoDice) {
    RisponditoreScriptato r;
    r.avviononriesce = true;
    r.atteso(ui::esclamazione, "Vesko", "Impossibile avviare la calcolatrice");
    r.atteso(ui::esclamazione, "Vesko", "Impossibile aprire l'indirizzo https://example.org/");
    r.atteso(ui::esclamazione, "Vesko", "Impossibile aprire la guida");
    ui::avviacalcolatrice();
    ui::apriindirizzo("https://example.org/");
    ui::apriguida("/tmp/vesko95.hlp");
    r.verifica();
    EXPECT_EQ(r.avviati.size(), 3u);
}

namespace {

// Runs `azione` on the box that ui::messaggio shows, once it is up and
// active, as a person at the screen sees it. A box still up afterwards, its
// buttons untouched, is closed, so that a key that does nothing fails the
// test instead of holding it.
ui::Risposta rispondialbox(const ui::Messaggio& m, const std::function<void(QMessageBox*)>& azione) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        azione(box);
        const auto bottoni = box->buttons();
        if (box->isVisible() && std::none_of(bottoni.begin(), bottoni.end(), [](auto* b) { return b->isDown(); })) {
            ADD_FAILURE() << "il box non ha risposto";
            box->reject();
        }
    });
    return ui::messaggio(m.testo, m.pulsanti, m.icona, m.titolo, m.predefinito);
}

}  // namespace

// A question answers to the keyboard as on Windows: "Sì" and "No" with
// their underlined letters, Alt+S and Alt+N, and S or N alone.
TEST(Ui, DomandaSiNoDallaTastiera) {
    const struct {
        ui::Pulsanti pulsanti;
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        ui::Risposta risposta;
        QStringList testi;
    } casi[] = {
        {ui::sino, Qt::Key_S, Qt::AltModifier, ui::rsi, {"&Sì", "&No"}},
        {ui::sino, Qt::Key_N, Qt::AltModifier, ui::rno, {"&Sì", "&No"}},
        {ui::sino, Qt::Key_S, Qt::NoModifier, ui::rsi, {"&Sì", "&No"}},
        {ui::sino, Qt::Key_N, Qt::NoModifier, ui::rno, {"&Sì", "&No"}},
        {ui::sinoannulla, Qt::Key_S, Qt::AltModifier, ui::rsi, {"&Sì", "&No", "Annulla"}},
        {ui::sinoannulla, Qt::Key_N, Qt::NoModifier, ui::rno, {"&Sì", "&No", "Annulla"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.tasto | c.modificatori).toString()));
        QStringList testi;
        const ui::Messaggio m{ui::domanda, "Vesko", "Le finestre non risultano tutte chiuse. Terminare Vesko",
                              c.pulsanti, 2};
        const ui::Risposta r = rispondialbox(m, [&](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons()) testi << b->text();
            QTest::keyClick(box->focusWidget(), c.tasto, c.modificatori);
        });
        EXPECT_EQ(r, c.risposta);
        testi.sort();
        QStringList attesi = c.testi;
        attesi.sort();
        EXPECT_EQ(testi, attesi);
    }
}

// A box with a short text is as wide as its title needs, beside the
// frame's icon and buttons: "Fine ricerca" of the agenda shows "Agenda"
// whole.
TEST(Ui, BoxLargoQuantoIlTitolo) {
    for (const char* titolo : {"Agenda", "Vesko", "Errore durante operazione sugli archivi"}) {
        SCOPED_TRACE(titolo);
        QFont grassetto = QApplication::font();
        grassetto.setBold(true);
        const QFontMetrics fm(grassetto);
        // The title in bold, and at least an icon and three buttons a line
        // high each.
        EXPECT_GE(ui::larghezzatitolo(titolo), fm.horizontalAdvance(titolo) + 4 * fm.height());
        int larghezza = 0;
        const ui::Risposta r =
            rispondialbox({ui::informazione, titolo, "Fine ricerca", ui::ok, 1}, [&](QMessageBox* box) {
                larghezza = box->width();
                EXPECT_EQ(box->windowTitle(), titolo);
                QTest::keyClick(box->focusWidget(), Qt::Key_Return);
            });
        EXPECT_EQ(r, ui::rok);
        EXPECT_GE(larghezza, ui::larghezzatitolo(titolo));
    }
}
