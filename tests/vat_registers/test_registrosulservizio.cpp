// The final print of the VAT sales register through a real print server:
// the mark and the numbering move only when a printer took the job.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/controls/camponumerico.h"
#include "registriprova.h"
#include "support/serviziostampa.h"
#include "support/stampantedirete.h"
#include "support/trova.h"
#include "vat_registers/striv.h"

namespace {

using Prepara = std::function<bool(ServizioStampa&, RisponditoreScriptato&)>;

class RegistroSulServizio : public RegistriProva {
protected:
    void SetUp() override {
        RegistriProva::SetUp();
        // The print server's own, not the collector.
        stampa::installadestinazione({});
        ASSERT_TRUE(cartella.isValid());
        stampa::impostacartellapdf(cartella.path());
        std::vector<recivavendite> r;
        for (int i = 0; i < 3; ++i)
            r.push_back(RegistriProva::riga<recivavendite>(qPrintable(QString("%1").arg(10 + i, 5, 10, QChar('0'))),
                                                           "05/03/2003"));
        righe("iv", r);
    }
    void TearDown() override {
        stampa::impostacartellapdf({});
        RegistriProva::TearDown();
    }

    // A server with the default "ufficio" and "magazzino", as `prepara`
    // leaves them; then "Stampa definitiva" of March from number 41, by "OK".
    std::unique_ptr<ServizioStampa> stampadefinitiva(const Prepara& prepara) {
        auto s = std::make_unique<ServizioStampa>();
        EXPECT_TRUE(s->avviato()) << s->errore().toStdString();
        EXPECT_TRUE(s->coda("ufficio") && s->coda("magazzino") && s->predefinita("ufficio"))
            << s->errore().toStdString();
        EXPECT_TRUE(prepara(*s, risposte)) << s->errore().toStdString();
        scriviprogressivo("regiv1", 40, "02");
        STRIV v;
        v.show();
        trova<QRadioButton>(&v, "mese3")->click();
        trova<QCheckBox>(&v, "Check1")->click();
        trova<QPushButton>(&v, "Command1")->click();
        risposte.verifica();
        return s;
    }
    // What the window proposes when opened again.
    static std::pair<QString, double> proposta() {
        STRIV v;
        return {trova<QLabel>(&v, "Label2")->text(), trova<controlli::CampoNumerico>(&v, "text2")->valore()};
    }

    QTemporaryDir cartella;
};

const QString pdf = "\rSalvare la stampa in un file PDF?";

// No printer took it: the mark stays at February, 41 proposed again, and
// nothing came out anywhere.
TEST_F(RegistroSulServizio, NonPresaLasciaLaMarca) {
    const std::pair<const char*, Prepara> casi[] = {
        {"coda che rifiuta",
         [](ServizioStampa& s, RisponditoreScriptato& r) {
             r.atteso(ui::esclamazione, "Vesko",
                      "La stampa non è stata eseguita: la stampante \"ufficio\" non accetta stampe." + pdf, ui::rno);
             return s.rifiuta("ufficio");
         }},
        {"predefinita eliminata, dialogo annullato",
         [](ServizioStampa& s, RisponditoreScriptato& r) {
             r.rispostastampante(false);
             return s.elimina("ufficio");
         }},
        {"stampante sparita dopo la scelta",
         [](ServizioStampa& s, RisponditoreScriptato& r) {
             r.sceltastampante([&s](QPrinter& p) {
                 p.setPrinterName("magazzino");
                 return s.elimina("magazzino");
             });
             r.atteso(ui::esclamazione, "Vesko",
                      "La stampa non è stata eseguita: la stampante \"magazzino\" non esiste più." + pdf, ui::rno);
             return s.elimina("ufficio");
         }},
    };
    for (const auto& [nome, prepara] : casi) {
        SCOPED_TRACE(nome);
        const auto s = stampadefinitiva(prepara);
        EXPECT_EQ(proposta(), std::make_pair(QString("Febbraio"), 41.0));
        EXPECT_EQ(progressivo("regiv1"), 40);
        EXPECT_LE(s->lavori("ufficio"), 0);
        EXPECT_LE(s->lavori("magazzino"), 0);
        EXPECT_TRUE(QDir(cartella.path()).isEmpty());
    }
}

// Taken (by the default printer, by a stopped one, by the one chosen when the
// default is gone): one job of the three entries 00041 to 00043 on the
// printer meant, and the mark at March, 43.
TEST_F(RegistroSulServizio, PresaSegnaLaMarca) {
    // Out of the printer, every page said to be out.
    auto uscite = [](RisponditoreScriptato& r) {
        r.atteso(ui::domanda, "Vesko", "Sono uscite tutte le pagine da 1 a 1 del registro?", ui::rsi);
    };
    const std::tuple<const char*, const char*, Prepara> casi[] = {
        {"predefinita", "ufficio",
         [&](ServizioStampa&, RisponditoreScriptato& r) {
             uscite(r);
             return true;
         }},
        // Waited for: the mark once the printer, started, printed it.
        {"ferma", "ufficio",
         [&](ServizioStampa& s, RisponditoreScriptato& r) {
             r.attesoscelta(ui::esclamazione, "Vesko", "La stampante ufficio è ferma: la stampa è in coda.", 0, true);
             r.durante = [&s, &r, this] {
                 EXPECT_EQ(progressivo("regiv1"), 40);
                 r.durante = {};
                 EXPECT_TRUE(s.avvia("ufficio"));
                 return -1;
             };
             uscite(r);
             return s.ferma("ufficio");
         }},
        {"predefinita eliminata, scelta nel dialogo", "magazzino",
         [&](ServizioStampa& s, RisponditoreScriptato& r) {
             r.sceltastampante([](QPrinter& p) {
                 p.setPrinterName("magazzino");
                 return true;
             });
             uscite(r);
             return s.elimina("ufficio");
         }},
    };
    for (const auto& [nome, coda, prepara] : casi) {
        SCOPED_TRACE(nome);
        const auto s = stampadefinitiva(prepara);
        EXPECT_EQ(proposta(), std::make_pair(QString("Marzo"), 44.0));
        EXPECT_EQ(progressivo("regiv1"), 43);
        EXPECT_EQ(s->lavori(coda), 1);
        const auto lavori = s->scritti(coda, 1);
        ASSERT_EQ(lavori.size(), 1u);
        EXPECT_EQ(ServizioStampa::pagine(lavori[0].file), 1);
        const QString testo = ServizioStampa::testo(lavori[0].file);
        for (const char* voce : {"00041 05/03/2003", "00042 05/03/2003", "00043 05/03/2003"})
            EXPECT_TRUE(testo.contains(voce)) << voce << "\n" << testo.toStdString();
        EXPECT_FALSE(testo.contains("00044"));
    }
}

// The server stopped: named as such, the pages kept in a PDF file, the mark
// as it was.
TEST_F(RegistroSulServizio, ServizioCheNonRispondeLasciaLaMarca) {
    const QString testo = "Il servizio di stampa non risponde: la stampa non è stata eseguita, ma è stata salvata nel "
                          "file\r";
    stampadefinitiva([&testo](ServizioStampa& s, RisponditoreScriptato& r) {
        s.arresta();
        r.attesoinizio(ui::esclamazione, "Vesko", testo);
        return true;
    });
    const QStringList file = QDir(cartella.path()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(file.size(), 1);
    ASSERT_EQ(risposte.ricevuti.size(), 1u);
    EXPECT_EQ(risposte.ricevuti[0].testo, testo + QDir::toNativeSeparators(cartella.filePath(file[0])));
    EXPECT_EQ(proposta(), std::make_pair(QString("Febbraio"), 41.0));
    EXPECT_EQ(progressivo("regiv1"), 40);
}

}  // namespace

// From the preview: a print no printer took leaves the preview open; closed
// then, the register is no final print.
TEST_F(RegistroSulServizio, DallAnteprimaNonPresaNessunaMarca) {
    ServizioStampa s;
    ASSERT_TRUE(s.avviato()) << s.errore().toStdString();
    ASSERT_TRUE(s.coda("ufficio") && s.predefinita("ufficio") && s.rifiuta("ufficio"));
    scriviprogressivo("regiv1", 40, "02");
    risposte.atteso(ui::esclamazione, "Vesko",
                    "La stampa non è stata eseguita: la stampante \"ufficio\" non accetta stampe." + pdf, ui::rno);
    STRIV v;
    v.show();
    trova<QRadioButton>(&v, "mese3")->click();
    trova<QCheckBox>(&v, "Check1")->click();
    trova<QCheckBox>(&v, "Check2")->click();
    bool apertadopo = false;
    QTimer::singleShot(0, [&apertadopo] {
        QWidget* a = QApplication::activeModalWidget();
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->objectName(), "ANTEP");
        a->findChild<QPushButton*>("Command1")->click();
        apertadopo = a->isVisible();
        a->findChild<QPushButton*>("Command3")->click();
    });
    trova<QPushButton>(&v, "Command1")->click();
    risposte.verifica();
    EXPECT_TRUE(apertadopo);
    EXPECT_EQ(proposta(), std::make_pair(QString("Febbraio"), 41.0));
    EXPECT_EQ(progressivo("regiv1"), 40);
    EXPECT_EQ(s.lavori("ufficio"), 0);
}

namespace {

// A final register to a real network printer that goes off: before the
// print, or in the middle of it (the server then calls the job completed
// though no page came out). Waited for and the printer back, the register
// counts only once the user says every page came out: said not, it stays
// as it was and goes again, and comes out once; the mark only then.
class RegistroSuStampanteDiRete : public RegistroSulServizio {};

TEST_F(RegistroSuStampanteDiRete, SpentaPrimaOAMetaLaMarcaSoloAPagineUscite) {
    for (const bool ametà : {false, true}) {
        SCOPED_TRACE(ametà ? "spenta a metà" : "spenta prima");
        ServizioStampa s;
        StampanteDiRete p;
        ASSERT_TRUE(s.avviato()) << s.errore().toStdString();
        ASSERT_TRUE(p.accesa()) << p.errore().toStdString();
        ASSERT_TRUE(s.codarete("UFFICIO", p.uri()) && s.predefinita("UFFICIO")) << s.errore().toStdString();
        scriviprogressivo("regiv1", 40, "02");
        const QString domanda = "Sono uscite tutte le pagine da 1 a 1 del registro?";
        if (ametà) {
            // Taking its time, and turned off a second into the job.
            p.imposta(StampanteDiRete::Modo::lenta, 3000);
            QTimer::singleShot(1200, [&p] { p.spegni(); });
        } else {
            p.spegni();
        }
        risposte.attesoscelta(ui::esclamazione, "Vesko", "La stampante UFFICIO non risponde: la stampa è in coda.", 0,
                              true);
        risposte.durante = [&] {
            // No mark while the printer is off.
            EXPECT_EQ(progressivo("regiv1"), 40);
            risposte.durante = {};
            p.imposta(StampanteDiRete::Modo::normale);
            EXPECT_TRUE(p.accendi()) << p.errore().toStdString();
            return -1;
        };
        if (ametà) {
            // Lost by the printer: not every page came out, printed again.
            risposte.atteso(ui::domanda, "Vesko", domanda, ui::rno);
            risposte.attesoscelta(ui::domanda, "Vesko",
                                  "Le pagine non contano come stampate.\rStamparle di nuovo o salvarle in un file PDF?",
                                  0);
        }
        risposte.atteso(ui::domanda, "Vesko", domanda, ui::rsi);
        STRIV v;
        v.show();
        trova<QRadioButton>(&v, "mese3")->click();
        trova<QCheckBox>(&v, "Check1")->click();
        trova<QPushButton>(&v, "Command1")->click();
        risposte.verifica();
        EXPECT_EQ(progressivo("regiv1"), 43);
        EXPECT_EQ(proposta(), std::make_pair(QString("Marzo"), 44.0));
        QThread::msleep(500);
        const QStringList fogli = p.stampati();
        ASSERT_EQ(fogli.size(), 1);
        const QString testo = ServizioStampa::testo(fogli[0]);
        for (const char* voce : {"00041 05/03/2003", "00042 05/03/2003", "00043 05/03/2003"})
            EXPECT_TRUE(testo.contains(voce)) << voce << "\n" << testo.toStdString();
    }
}

// A final register the printer failed (paper out) or refused: told, the
// mark as it was, nothing asked of pages.
TEST_F(RegistroSuStampanteDiRete, GuastaORifiutataLaMarcaResta) {
    ServizioStampa s;
    StampanteDiRete p;
    ASSERT_TRUE(s.avviato()) << s.errore().toStdString();
    ASSERT_TRUE(p.accesa()) << p.errore().toStdString();
    ASSERT_TRUE(s.codarete("UFFICIO", p.uri()) && s.predefinita("UFFICIO")) << s.errore().toStdString();
    for (const bool rifiutata : {false, true}) {
        SCOPED_TRACE(rifiutata ? "formato rifiutato" : "carta esaurita");
        scriviprogressivo("regiv1", 40, "02");
        if (rifiutata) {
            p.imposta(StampanteDiRete::Modo::normale);
            ASSERT_TRUE(p.riaccendicon({"image/pwg-raster"})) << p.errore().toStdString();
            risposte.attesoinizio(ui::esclamazione, "Vesko", "La stampante UFFICIO non ha stampato: ", ui::rno);
        } else {
            p.imposta(StampanteDiRete::Modo::guasta);
            risposte.atteso(ui::esclamazione, "Vesko", "La stampante UFFICIO non ha stampato: carta esaurita." + pdf,
                            ui::rno);
        }
        STRIV v;
        v.show();
        trova<QRadioButton>(&v, "mese3")->click();
        trova<QCheckBox>(&v, "Check1")->click();
        trova<QPushButton>(&v, "Command1")->click();
        risposte.verifica();
        EXPECT_EQ(progressivo("regiv1"), 40);
        EXPECT_EQ(proposta(), std::make_pair(QString("Febbraio"), 41.0));
    }
    EXPECT_TRUE(p.stampati().isEmpty());
}

}  // namespace
