// Printing to a real driverless network printer (ippeveprinter) behind the
// test's own print server, its queue made from what the printer says of
// itself: the job followed to its end, a print counted only once its pages
// came out, and every word the user was told while it waited, when it
// failed, and when the server itself stood still.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "platform/print/superficie.h"
#include "support/risponditore.h"
#include "support/serviziostampa.h"
#include "support/stampantedirete.h"

namespace {

stampa::Documento documento(const QString& nome, int pagine = 1) {
    stampa::Documento d;
    d.carattere = "Courier New";
    for (int p = 1; p <= pagine; ++p) d.pagine.push_back({QString("%1 pagina %2").arg(nome).arg(p)});
    return d;
}

const QString finebox = "\rAttendere la stampa, salvarla in un file PDF o rinunciare?";
const QString pdf = ".\rSalvare la stampa in un file PDF?";

class StampanteDiReteProva : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
        ASSERT_TRUE(stampante.accesa()) << stampante.errore().toStdString();
        ASSERT_TRUE(cartella.isValid());
        stampa::impostacartellapdf(cartella.path());
        ASSERT_TRUE(server.codarete("UFFICIO", stampante.uri())) << server.errore().toStdString();
        ASSERT_TRUE(server.predefinita("UFFICIO")) << server.errore().toStdString();
    }
    void TearDown() override { stampa::impostacartellapdf({}); }

    QStringList salvati() const { return QDir(cartella.path()).entryList({"*.pdf"}, QDir::Files); }
    // The text of a PDF, its lines trimmed.
    static QString testo(const QString& file) { return ServizioStampa::testo(file).simplified(); }

    ServizioStampa server;
    StampanteDiRete stampante;
    QTemporaryDir cartella;
    RisponditoreScriptato r;
};

// The plain case: printed once, page for page, and only then counted.
TEST_F(StampanteDiReteProva, StampataUnaVoltaEContataDopo) {
    const stampa::Risultato e = stampa::invia(documento("Fattura", 2), stampa::Modo::predefinita);
    EXPECT_EQ(e.esito, stampa::Esito::presa);
    EXPECT_TRUE(e.sucarta());
    const QStringList fogli = stampante.stampati();
    ASSERT_EQ(fogli.size(), 1);
    EXPECT_EQ(ServizioStampa::pagine(fogli[0]), 2);
    EXPECT_EQ(testo(fogli[0]), "Fattura pagina 1 Fattura pagina 2");
    EXPECT_TRUE(r.ricevuti.empty());
}

// Off before the print: after about two seconds the box says the printer
// does not answer; waited for, the printer back on, the job comes out once
// and only then the print counts.
TEST_F(StampanteDiReteProva, SpentaPrimaPoiRiaccesa) {
    stampante.spegni();
    r.attesoscelta(ui::esclamazione, "Vesko", "La stampante UFFICIO non risponde: la stampa è in coda.", 0, true);
    QElapsedTimer t;
    t.start();
    qint64 detta = -1;
    int chiamate = 0;
    r.durante = [&] {
        if (detta < 0) detta = t.elapsed();
        // Still nothing out while the box stands.
        if (++chiamate == 5) {
            EXPECT_TRUE(stampante.stampati().isEmpty());
            EXPECT_TRUE(stampante.accendi()) << stampante.errore().toStdString();
        }
        return -1;
    };
    const stampa::Risultato e = stampa::invia(documento("Fattura"), stampa::Modo::predefinita);
    r.verifica();
    EXPECT_GE(detta, 1500);
    EXPECT_LE(detta, 6000);
    ASSERT_EQ(r.ricevuti.size(), 1u);
    EXPECT_TRUE(r.ricevuti[0].testo.endsWith(finebox)) << r.ricevuti[0].testo.toStdString();
    EXPECT_EQ(e.esito, stampa::Esito::presa);
    QThread::msleep(500);
    const QStringList fogli = stampante.stampati();
    ASSERT_EQ(fogli.size(), 1);
    EXPECT_EQ(testo(fogli[0]), "Fattura pagina 1");
}

// Out of paper: told with the printer's reason; waited for, the paper put
// in, the job comes out; the box said the reason while it stood.
TEST_F(StampanteDiReteProva, SenzaCartaAttesaPoiStampata) {
    stampante.imposta(StampanteDiRete::Modo::senzacarta);
    r.attesoscelta(ui::esclamazione, "Vesko", "La stampante UFFICIO non stampa: carta esaurita.", 0, true);
    int chiamate = 0;
    r.durante = [&] {
        if (++chiamate == 3) stampante.mettecarta();
        return -1;
    };
    const stampa::Risultato e = stampa::invia(documento("Bolla"), stampa::Modo::predefinita);
    r.verifica();
    EXPECT_EQ(e.esito, stampa::Esito::presa);
    ASSERT_EQ(stampante.stampati(1, 5000).size(), 1);
}

// The printer fails the job for want of paper, the job is cancelled at the
// queue, the printer refuses the document's format: told with the reason,
// offered as a PDF, and the print is not counted.
TEST_F(StampanteDiReteProva, GuastaAnnullataRifiutataNonContano) {
    {
        SCOPED_TRACE("guasta");
        stampante.imposta(StampanteDiRete::Modo::guasta);
        r.atteso(ui::esclamazione, "Vesko", "La stampante UFFICIO non ha stampato: carta esaurita" + pdf, ui::rno);
        const stampa::Risultato e = stampa::invia(documento("Fattura"), stampa::Modo::predefinita);
        r.verifica();
        EXPECT_EQ(e.esito, stampa::Esito::nonuscita);
        EXPECT_FALSE(e.stampata());
        EXPECT_TRUE(e.mancata());
        EXPECT_EQ(e.causa, "la stampante UFFICIO non ha stampato: carta esaurita");
    }
    {
        SCOPED_TRACE("annullata alla coda");
        stampante.imposta(StampanteDiRete::Modo::normale);
        stampante.spegni();
        r.attesoscelta(ui::esclamazione, "Vesko", "La stampante UFFICIO non risponde: la stampa è in coda.", 0, true);
        r.attesoinizio(ui::esclamazione, "Vesko", "La stampa è stata annullata sulla stampante UFFICIO", ui::rsi);
        r.attesoinizio(ui::informazione, "Vesko", "La stampa è stata salvata nel file\r");
        bool annullata = false;
        r.durante = [&] {
            if (!annullata) annullata = server.annullatutti("UFFICIO");
            return -1;
        };
        const stampa::Risultato e = stampa::invia(documento("Nota"), stampa::Modo::predefinita);
        r.verifica();
        r.durante = {};
        EXPECT_TRUE(annullata);
        EXPECT_EQ(e.esito, stampa::Esito::nonuscita);
        EXPECT_TRUE(r.ricevuti.back().testo.endsWith(QDir::toNativeSeparators(e.file)));
        EXPECT_EQ(testo(e.file), "Nota pagina 1");
        ASSERT_TRUE(stampante.accendi());
        // A job cancelled while its backend fails may leave the queue stopped.
        ASSERT_TRUE(server.avvia("UFFICIO")) << server.errore().toStdString();
    }
    {
        SCOPED_TRACE("formato rifiutato");
        ASSERT_TRUE(stampante.riaccendicon({"image/pwg-raster"})) << stampante.errore().toStdString();
        r.attesoinizio(ui::esclamazione, "Vesko", "La stampante UFFICIO non ha stampato: ", ui::rno);
        const stampa::Risultato e = stampa::invia(documento("Fattura"), stampa::Modo::predefinita);
        r.verifica();
        EXPECT_EQ(e.esito, stampa::Esito::nonuscita);
        EXPECT_TRUE(r.ricevuti.back().testo.endsWith(pdf)) << r.ricevuti.back().testo.toStdString();
    }
    QThread::msleep(500);
    EXPECT_TRUE(stampante.stampati().isEmpty());
    EXPECT_EQ(salvati().size(), 1);
}

// Two prints in a row to a slow printer: each followed to its end before
// the next goes, so they come out in their order, and the window is served
// all along (its timers run) with the words of the wait after a second.
TEST_F(StampanteDiReteProva, DueStampeDiSeguitoSuStampanteLenta) {
    stampante.imposta(StampanteDiRete::Modo::lenta, 1500);
    int battiti = 0;
    QTimer battito;
    QObject::connect(&battito, &QTimer::timeout, [&battiti] { ++battiti; });
    battito.start(100);
    QElapsedTimer t;
    t.start();
    const stampa::Risultato prima = stampa::invia(documento("Prima"), stampa::Modo::predefinita);
    const stampa::Risultato seconda = stampa::invia(documento("Seconda"), stampa::Modo::predefinita);
    const qint64 durata = t.elapsed();
    EXPECT_EQ(prima.esito, stampa::Esito::presa);
    EXPECT_EQ(seconda.esito, stampa::Esito::presa);
    const QStringList fogli = stampante.stampati();
    ASSERT_EQ(fogli.size(), 2);
    EXPECT_EQ(testo(fogli[0]), "Prima pagina 1");
    EXPECT_EQ(testo(fogli[1]), "Seconda pagina 1");
    // Served about ten times a second while it waited.
    EXPECT_GE(battiti, int(durata / 100) / 2) << durata;
    EXPECT_TRUE(r.ricevuti.empty());
    ASSERT_FALSE(r.attese.empty());
    EXPECT_EQ(r.attese.front().testo, "Stampa in corso sulla stampante UFFICIO");
}

// The server held still (SIGSTOP) for twelve seconds: within about two
// seconds the user is told and the print is kept as a PDF file, not
// counted; the window served meanwhile, the words of the wait after a
// second; and nothing comes out once the server goes on.
TEST_F(StampanteDiReteProva, ServizioFermoDodiciSecondi) {
    const QString testofile = "Il servizio di stampa non risponde: la stampa non è stata eseguita, ma è stata salvata "
                              "nel file\r";
    r.attesoinizio(ui::esclamazione, "Vesko", testofile);
    int battiti = 0;
    QTimer battito;
    QObject::connect(&battito, &QTimer::timeout, [&battiti] { ++battiti; });
    battito.start(100);
    QElapsedTimer t;
    t.start();
    server.sospendi();
    const stampa::Risultato e = stampa::invia(documento("Registro"), stampa::Modo::predefinita);
    const qint64 durata = t.elapsed();
    battito.stop();
    r.verifica();
    EXPECT_LE(durata, 3500);
    EXPECT_GE(battiti, 10);
    EXPECT_EQ(e.esito, stampa::Esito::nonpresa);
    EXPECT_FALSE(e.stampata());
    ASSERT_EQ(salvati().size(), 1);
    EXPECT_EQ(testo(e.file), "Registro pagina 1");
    ASSERT_FALSE(r.attese.empty());
    EXPECT_EQ(r.attese.front().testo, "Attesa del servizio di stampa: elenco delle stampanti");
    QThread::msleep(std::max<qint64>(0, 12000 - t.elapsed()));
    server.riprendi();
    QThread::msleep(1500);
    EXPECT_LE(server.lavori("UFFICIO"), 0);
    EXPECT_TRUE(stampante.stampati().isEmpty());
}

// The server stands still while the job is followed: told within about
// two seconds, with the pages kept as a PDF file and the print not counted,
// since whether it comes out is not known.
TEST_F(StampanteDiReteProva, ServizioFermoDuranteLaStampa) {
    stampante.imposta(StampanteDiRete::Modo::lenta, 4000);
    r.attesoinizio(ui::esclamazione, "Vesko",
                   "Il servizio di stampa non risponde: non si sa se la stampa uscirà. La stampa è stata salvata nel "
                   "file\r");
    QTimer::singleShot(1000, [this] { server.sospendi(); });
    QElapsedTimer t;
    t.start();
    const stampa::Risultato e = stampa::invia(documento("Libro"), stampa::Modo::predefinita);
    const qint64 durata = t.elapsed();
    server.riprendi();
    r.verifica();
    EXPECT_EQ(e.esito, stampa::Esito::nonuscita);
    EXPECT_FALSE(e.stampata());
    EXPECT_LE(durata, 1000 + 3500);
    ASSERT_EQ(r.ricevuti.size(), 1u);
    EXPECT_TRUE(r.ricevuti[0].testo.endsWith(QDir::toNativeSeparators(e.file)));
    EXPECT_EQ(testo(e.file), "Libro pagina 1");
}

}  // namespace
