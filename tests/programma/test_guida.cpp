// F1 opens the guide at the topic of the window it is pressed in, in every
// window of the menu, modal ones too; the guide beside the program holds
// that topic under the window's title, and every link of it leads somewhere.
#include <QFile>
#include <QRegularExpression>

#include "finestreprova.h"
#include "safekeeping/manutenzione.h"
#include "shell/argomenti.h"

namespace guida {

// The guide installed beside the program.
QString testoguida() {
    QFile f(QCoreApplication::applicationDirPath() + "/guida.html");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

// Text without its tags and entities, blanks made single.
QString testopiano(QString html) {
    html.remove(QRegularExpression("<[^>]*>"));
    html.replace("&nbsp;", " ").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    return html.simplified();
}

// Every heading of the guide that carries an anchor: anchor, heading text.
QMap<QString, QString> titoli(const QString& html) {
    QMap<QString, QString> m;
    static const QRegularExpression titolo(R"re(<(h[1-6])\b[^>]*\bid="([^"]+)"[^>]*>(.*?)</\1>)re",
                                           QRegularExpression::DotMatchesEverythingOption);
    for (auto it = titolo.globalMatch(html); it.hasNext();) {
        const auto t = it.next();
        m.insert(t.captured(2), testopiano(t.captured(3)));
    }
    return m;
}

// The text of the topic at `ancora`: from its heading to the next heading of
// the same or a higher level.
QString argomento(const QString& html, const QString& ancora) {
    static const QRegularExpression inizio(R"re(<h([1-6])\b[^>]*\bid="([^"]+)")re");
    for (auto it = inizio.globalMatch(html); it.hasNext();) {
        const auto t = it.next();
        if (t.captured(2) != ancora) continue;
        const QRegularExpression fine(QStringLiteral("<h[1-%1]\\b").arg(t.captured(1)));
        const qsizetype dopo = html.indexOf(fine, t.capturedEnd());
        return testopiano(html.mid(t.capturedStart(), dopo < 0 ? -1 : dopo - t.capturedStart()));
    }
    return {};
}

class Guida : public FinestreProva {};

TEST_F(Guida, F1InOgniFinestraDelMenuApreLaGuidaAlSuoArgomento) {
    const QString html = testoguida();
    const QMap<QString, QString> ancore = titoli(html);
    // Every box answered as a careful user does; the guide's opening recorded.
    struct Avviato : RisponditorePaziente {
        bool avvia(const ui::Avvio& a) override {
            avviati.push_back(a);
            return true;
        }
        std::vector<ui::Avvio> avviati;
    } risposte;
    // Every entry that opens a window: the company choice, the new company
    // and the about box besides those of the windows of the subsystems.
    std::vector<VoceMenu> voci = vocifinestra();
    for (const VoceMenu& v : vocimenu())
        if (v.azione == Azione::nuovaazienda || v.azione == Azione::informazioni || v.azione == Azione::cambioazienda)
            voci.push_back(v);
    QStringList senza;
    int aperte = 0;
    for (const VoceMenu& v : voci) {
        const QString nome = QString::fromLatin1(v.finestra);
        SCOPED_TRACE(nome.toStdString());
        const bool fatto = usa(v, [&](QWidget* w) {
            ++aperte;
            const size_t prima = risposte.avviati.size();
            QWidget* fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco && w->isAncestorOf(fuoco) ? fuoco : w, Qt::Key_F1);
            if (risposte.avviati.size() != prima + 1) {
                senza << nome + ": F1 non apre la guida";
            } else {
                const ui::Avvio& a = risposte.avviati.back();
                EXPECT_EQ(a.programma, ui::guida);
                const QString file = programma.path() + "/guida.html#";
                const QString ancora = a.argomento.startsWith(file) ? a.argomento.mid(file.size()) : QString();
                const QString titolo = w->windowTitle().simplified();
                if (ancora.isEmpty()) senza << nome + ": nessun argomento (" + a.argomento + ")";
                else if (!ancore.contains(ancora)) senza << nome + ": #" + ancora + " non è nella guida";
                else if (!ancore.value(ancora).contains(titolo))
                    senza << nome + ": \"" + ancore.value(ancora) + "\" non nomina \"" + titolo + "\"";
            }
            // The company choice ends only with a company chosen.
            if (nome == "SCELTA") QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
        });
        EXPECT_TRUE(fatto);
    }
    EXPECT_EQ(senza, QStringList());
    EXPECT_GE(aperte, 95);
}

TEST(GuidaTesto, OgniArgomentoEOgniCollegamentoPortanoAUnTitoloDellaGuida) {
    const QString html = testoguida();
    const QMap<QString, QString> ancore = titoli(html);
    // No anchor twice.
    static const QRegularExpression id(R"re(\bid="([^"]+)")re");
    QStringList tutte;
    for (auto it = id.globalMatch(html); it.hasNext();) tutte << it.next().captured(1);
    EXPECT_EQ(tutte.size(), QSet<QString>(tutte.begin(), tutte.end()).size());
    // Every window with a topic finds it, the windows opened by others too.
    QStringList mancanti;
    for (const auto& [finestra, ancora] : argomentiguida())
        if (!ancore.contains(QString::fromLatin1(ancora))) mancanti << QString::fromLatin1(finestra);
    EXPECT_EQ(mancanti, QStringList());
    // Every link inside the guide leads to an anchor of it; the guide links
    // nothing outside itself.
    static const QRegularExpression collegamento(R"re(\bhref="([^"]*)")re");
    QStringList rotti;
    int collegamenti = 0;
    for (auto it = collegamento.globalMatch(html); it.hasNext();) {
        const QString h = it.next().captured(1);
        ++collegamenti;
        if (!h.startsWith('#') || !tutte.contains(h.mid(1))) rotti << h;
    }
    EXPECT_EQ(rotti, QStringList());
    EXPECT_GT(collegamenti, 95);
    EXPECT_EQ(argomentoguida("BACK1"), "backup");
    EXPECT_EQ(argomentoguida("nessuna"), "");
}

TEST(GuidaTesto, IlBackupDiceCosaLasciaFuoriEDoveVaIlFile) {
    const QString backup = argomento(testoguida(), "backup");
    // The default backup leaves out the print layouts and the layout
    // choice; the whole-folder box saves them.
    for (const char* parola : {"modulo", "ssmod", "Backup di tutti gli archivi della directory di Vesko",
                               "Impossibile caricare il modulo. Leggere la guida alla voce backup per istruzioni."})
        EXPECT_TRUE(backup.contains(QString::fromUtf8(parola))) << parola;
    // Where the file goes: the home folder, under the names the window proposes.
    EXPECT_TRUE(backup.contains("nella cartella personale"));
    EXPECT_TRUE(backup.contains(QFileInfo(propostatutti()).fileName()));
    EXPECT_TRUE(backup.contains(QFileInfo(propostabackup("Negozio Rossi", "2026")).fileName()));
}

}  // namespace guida
