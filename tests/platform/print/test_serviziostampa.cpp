// Printing through a real print server, the test's own cupsd: what each
// queue wrote (jobs, pages, text), what the layer returned and every word
// the user was told, for a queue that takes the job, one that rejects it,
// a stopped one, a default printer deleted, a printer gone between the
// dialog and the job, and a server that stops answering.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/print/superficie.h"
#include "support/risponditore.h"
#include "support/serviziostampa.h"

namespace {

stampa::Documento documento(int pagine) {
    stampa::Documento d;
    d.carattere = "Courier New";
    for (int p = 1; p <= pagine; ++p) d.pagine.push_back({QString("Pagina %1 della prova").arg(p), "seconda riga"});
    return d;
}

// Each page's lines, as pdftotext gives them back.
void ugualealdocumento(const QString& pdf, int pagine) {
    EXPECT_EQ(ServizioStampa::pagine(pdf), pagine);
    const QStringList fogli = ServizioStampa::testo(pdf).split('\f');
    ASSERT_GE(fogli.size(), pagine);
    for (int p = 1; p <= pagine; ++p) {
        QStringList righe = fogli[p - 1].split('\n', Qt::SkipEmptyParts);
        for (QString& r : righe) r = r.trimmed();
        EXPECT_EQ(righe, QStringList({QString("Pagina %1 della prova").arg(p), "seconda riga"})) << p;
    }
}

class ServizioStampaProva : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
        ASSERT_TRUE(cartella.isValid());
        stampa::impostacartellapdf(cartella.path());
        ASSERT_TRUE(server.coda("ufficio")) << server.errore().toStdString();
        ASSERT_TRUE(server.coda("magazzino")) << server.errore().toStdString();
        ASSERT_TRUE(server.predefinita("ufficio")) << server.errore().toStdString();
    }
    void TearDown() override { stampa::impostacartellapdf({}); }

    // The PDF files the layer saved in the prints folder.
    QStringList salvati() const { return QDir(cartella.path()).entryList({"*.pdf"}, QDir::Files); }

    ServizioStampa server;
    QTemporaryDir cartella;
    RisponditoreScriptato r;
};

TEST_F(ServizioStampaProva, LaStampantePredefinitaPrendeUnLavoroDelleStessePagine) {
    const stampa::Risultato e = stampa::invia(documento(2), stampa::Modo::predefinita);
    EXPECT_EQ(e.esito, stampa::Esito::presa);
    EXPECT_TRUE(e.stampata());
    EXPECT_FALSE(e.mancata());
    EXPECT_EQ(e.stampante, "ufficio");
    EXPECT_GT(e.lavoro, 0);
    const auto lavori = server.scritti("ufficio", 1);
    ASSERT_EQ(lavori.size(), 1u);
    EXPECT_EQ(lavori[0].numero, e.lavoro);
    EXPECT_EQ(lavori[0].copie, 1);
    ugualealdocumento(lavori[0].file, 2);
    // A4 kept whatever paper the queue has.
    QProcess info;
    info.start("pdfinfo", {lavori[0].file});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(info.readAllStandardOutput().contains("(A4)"));
    EXPECT_EQ(server.lavori("ufficio"), 1);
    EXPECT_EQ(server.lavori("magazzino"), 0);
    EXPECT_TRUE(r.ricevuti.empty());
    EXPECT_TRUE(salvati().isEmpty());
}

// The printer dialog: the printer chosen there, its copies in one job.
TEST_F(ServizioStampaProva, IlDialogoSceglieLaStampanteELeCopieInUnLavoro) {
    r.sceltastampante([](QPrinter& p) {
        p.setPrinterName("magazzino");
        p.setCopyCount(2);
        return true;
    });
    const stampa::Risultato e = stampa::invia(documento(1), stampa::Modo::dialogo);
    EXPECT_EQ(e.esito, stampa::Esito::presa);
    EXPECT_EQ(e.stampante, "magazzino");
    EXPECT_EQ(r.stampantiproposte, QStringList({"ufficio"}));
    const auto lavori = server.scritti("magazzino", 1);
    ASSERT_EQ(lavori.size(), 1u);
    EXPECT_EQ(lavori[0].copie, 2);
    ugualealdocumento(lavori[0].file, 1);
    EXPECT_EQ(server.lavori("ufficio"), 0);

    r.rispostastampante(false);
    EXPECT_EQ(stampa::invia(documento(1), stampa::Modo::dialogo).esito, stampa::Esito::annullata);
    EXPECT_EQ(server.lavori("magazzino"), 1);
    EXPECT_EQ(server.lavori("ufficio"), 0);
}

// A queue that rejects jobs: told with the printer and the cause, nothing
// printed; the pages go to a PDF file only when the user wants it.
TEST_F(ServizioStampaProva, CodaCheRifiutaDettaConLOffertaDelPdf) {
    ASSERT_TRUE(server.rifiuta("ufficio"));
    const QString domanda =
        "La stampa non è stata eseguita: la stampante \"ufficio\" non accetta stampe.\rSalvare la stampa in un file PDF?";
    r.atteso(ui::esclamazione, "Vesko", domanda, ui::rno);
    stampa::Risultato e = stampa::invia(documento(1), stampa::Modo::predefinita);
    r.verifica();
    EXPECT_EQ(e.esito, stampa::Esito::nonpresa);
    EXPECT_TRUE(e.mancata());
    EXPECT_FALSE(e.stampata());
    EXPECT_EQ(e.stampante, "ufficio");
    EXPECT_EQ(e.causa, "la stampante \"ufficio\" non accetta stampe");
    EXPECT_TRUE(e.file.isEmpty());
    EXPECT_TRUE(salvati().isEmpty());
    ASSERT_EQ(r.ricevuti.size(), 1u);
    EXPECT_EQ(r.ricevuti[0].pulsanti, ui::sino);

    r.atteso(ui::esclamazione, "Vesko", domanda, ui::rsi);
    r.attesoinizio(ui::informazione, "Vesko", "La stampa è stata salvata nel file\r");
    r.ricevuti.clear();
    e = stampa::invia(documento(2), stampa::Modo::predefinita);
    r.verifica();
    ASSERT_EQ(r.ricevuti.size(), 2u);
    EXPECT_EQ(r.ricevuti[1].testo, "La stampa è stata salvata nel file\r" + QDir::toNativeSeparators(e.file));
    EXPECT_EQ(e.esito, stampa::Esito::nonpresa);
    ASSERT_EQ(salvati().size(), 1);
    ugualealdocumento(e.file, 2);
    EXPECT_EQ(server.lavori("ufficio"), 0);
    EXPECT_EQ(server.lavori("magazzino"), 0);
}

// A stopped queue holds the job: after about two seconds a box says so and
// offers to wait, to keep a PDF file or to give up. Waited for, the job
// comes out once the printer is started, once, and only then the print
// counts; given up or kept as a PDF, the job is cancelled and nothing comes
// out.
TEST_F(ServizioStampaProva, CodaFermaLaScatolaOffreAttesaPdfRinuncia) {
    const QString inizio = "La stampante ufficio è ferma: la stampa è in coda.";
    const QString fine = "\rAttendere la stampa, salvarla in un file PDF o rinunciare?";
    ASSERT_TRUE(server.ferma("ufficio"));
    r.attesoscelta(ui::esclamazione, "Vesko", inizio, 0, true);
    bool avviata = false;
    r.durante = [&] {
        if (!avviata) avviata = server.avvia("ufficio");
        return -1;
    };
    QElapsedTimer t;
    t.start();
    stampa::Risultato e = stampa::invia(documento(1), stampa::Modo::predefinita);
    r.verifica();
    EXPECT_TRUE(avviata);
    ASSERT_EQ(r.ricevuti.size(), 1u);
    EXPECT_TRUE(r.ricevuti[0].testo.endsWith(fine)) << r.ricevuti[0].testo.toStdString();
    EXPECT_EQ(r.pulsantiricevuti.at(0), QStringList({"&Attendi", "Salva in &PDF", "&Rinuncia"}));
    EXPECT_EQ(e.esito, stampa::Esito::presa);
    EXPECT_TRUE(e.stampata());
    EXPECT_TRUE(e.sucarta());
    auto lavori = server.scritti("ufficio", 1);
    ASSERT_EQ(lavori.size(), 1u);
    ugualealdocumento(lavori[0].file, 1);

    // Given up, then kept as a PDF file: the job cancelled each time.
    for (const int scelta : {2, 1}) {
        SCOPED_TRACE(scelta);
        r.durante = {};
        r.ricevuti.clear();
        ASSERT_TRUE(server.ferma("ufficio"));
        r.attesoscelta(ui::esclamazione, "Vesko", inizio, scelta, true);
        if (scelta == 1) r.attesoinizio(ui::informazione, "Vesko", "La stampa è stata salvata nel file\r");
        e = stampa::invia(documento(2), stampa::Modo::predefinita);
        r.verifica();
        EXPECT_EQ(e.esito, stampa::Esito::nonuscita);
        EXPECT_FALSE(e.stampata());
        EXPECT_TRUE(e.mancata());
        EXPECT_EQ(e.file.isEmpty(), scelta == 2);
        if (scelta == 1) ugualealdocumento(e.file, 2);
        ASSERT_TRUE(server.avvia("ufficio"));
    }
    QThread::msleep(500);
    EXPECT_EQ(server.scritti("ufficio").size(), 1u);
    EXPECT_EQ(salvati().size(), 1);
}

// The default printer deleted: the user chooses, never the first printer
// left by name; cancelled, nothing is printed anywhere.
TEST_F(ServizioStampaProva, PredefinitaEliminataSiChiedeLaStampante) {
    ASSERT_TRUE(server.elimina("ufficio"));
    r.rispostastampante(false);
    EXPECT_EQ(stampa::invia(documento(1), stampa::Modo::predefinita).esito, stampa::Esito::annullata);
    EXPECT_EQ(r.stampantiricevute, 1);
    EXPECT_EQ(server.lavori("magazzino"), 0);
    r.sceltastampante([](QPrinter& p) {
        p.setPrinterName("magazzino");
        return true;
    });
    const stampa::Risultato e = stampa::invia(documento(1), stampa::Modo::predefinita);
    EXPECT_EQ(e.esito, stampa::Esito::presa);
    EXPECT_EQ(e.stampante, "magazzino");
    EXPECT_EQ(server.scritti("magazzino", 1).size(), 1u);
    EXPECT_TRUE(r.ricevuti.empty());
}

// A printer chosen in the dialog and deleted before the job reaches it.
TEST_F(ServizioStampaProva, StampanteSparitaDopoLaScelta) {
    r.sceltastampante([this](QPrinter& p) {
        p.setPrinterName("magazzino");
        return server.elimina("magazzino");
    });
    r.atteso(ui::esclamazione, "Vesko",
             "La stampa non è stata eseguita: la stampante \"magazzino\" non esiste più.\rSalvare la stampa in un file "
             "PDF?",
             ui::rno);
    const stampa::Risultato e = stampa::invia(documento(1), stampa::Modo::dialogo);
    r.verifica();
    EXPECT_EQ(e.esito, stampa::Esito::nonpresa);
    EXPECT_EQ(server.lavori("ufficio"), 0);
}

// A server that stops answering is named as such; the pages are kept in a
// PDF file, and the print counts as not done.
TEST_F(ServizioStampaProva, ServizioCheNonRisponde) {
    server.arresta();
    const QString testo = "Il servizio di stampa non risponde: la stampa non è stata eseguita, ma è stata salvata nel "
                          "file\r";
    r.attesoinizio(ui::esclamazione, "Vesko", testo);
    const stampa::Risultato e = stampa::invia(documento(1), stampa::Modo::predefinita);
    r.verifica();
    ASSERT_EQ(r.ricevuti.size(), 1u);
    EXPECT_EQ(r.ricevuti[0].testo, testo + QDir::toNativeSeparators(e.file));
    EXPECT_EQ(e.esito, stampa::Esito::nonpresa);
    EXPECT_TRUE(e.mancata());
    EXPECT_EQ(e.causa, "il servizio di stampa non risponde");
    ASSERT_EQ(salvati().size(), 1);
    ugualealdocumento(e.file, 1);
}

// No printer installed on a server that answers: the pages go to a PDF file,
// which is the print.
TEST(ServizioStampaVuoto, NessunaStampanteInstallata) {
    ServizioStampa server;
    ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
    QTemporaryDir cartella;
    stampa::impostacartellapdf(cartella.path());
    RisponditoreScriptato r;
    const QString testo = "Nessuna stampante installata: la stampa è stata salvata nel file\r";
    r.attesoinizio(ui::informazione, "Vesko", testo);
    const stampa::Risultato e = stampa::invia(documento(2), stampa::Modo::predefinita);
    r.verifica();
    stampa::impostacartellapdf({});
    ASSERT_EQ(r.ricevuti.size(), 1u);
    EXPECT_EQ(r.ricevuti[0].testo, testo + QDir::toNativeSeparators(e.file));
    EXPECT_EQ(e.esito, stampa::Esito::pdf);
    EXPECT_TRUE(e.stampata());
    EXPECT_TRUE(e.file.startsWith(cartella.path()));
    ugualealdocumento(e.file, 2);
}

}  // namespace
