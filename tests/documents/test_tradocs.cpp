// The transfer of the previous year's open documents: what is copied and
// under which keys, the mark, the refusals, and all or nothing on failure.
#include "documents/tradocs.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "articles/articoliprova.h"
#include "documents/documentiprova.h"
#include "documents/registra.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

class Trasferimento : public DocumentiProva {
protected:
    void SetUp() override {
        DocumentiProva::SetUp();
        esercizio = {"a", "b", "c", "d", "", "f"};
        scrivi("ct", "1", esercizio);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        scriviprogressivo("xx", 41);
        recdocumento presente;
        presente.numero[4] = "00001";
        scrivi("xx", "00000041", presente);
    }
    void TearDown() override {
        VmxClose(hct);
        hct = 0;
        DocumentiProva::TearDown();
    }

    // The previous year's "ct" and "xx", with records of every sort.
    void annoprecedente() {
        for (const char* codice : {"ct", "xx"}) {
            const VoceCatalogo& v = *vocecatalogo(codice);
            ASSERT_EQ(VmxCreate(nomearchivio(codice, "2002", "AB"), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica),
                      0);
        }
        // Open confirmations 8 (begun as offer 3) and 2, in that key order
        // 2 then 8; closed ones with a delivery note or an invoice.
        conferma8 = documento({{1, "00003", "20020901"}, {2, "00008", "20020905"}}, "00001");
        conferma8.descrizione[1] = "Vite";
        conferma8.quantita[1] = 4;
        conferma8.ivaimponibile[1] = 40;
        conferma8.vettorenome = "Trasporti";
        precedente("00000100", conferma8);
        conferma2 = documento({{2, "00002", "20020301"}}, "00002");
        precedente("00000101", conferma2);
        precedente("00000102", documento({{2, "00004", "20020401"}, {4, "00004", "20020402"}}, "00001"));
        precedente("00000103", documento({{2, "00005", "20020401"}, {6, "00005", "20020402"}}, "00001"));
        // Supplier orders: 6 open, 1 received.
        ordine6 = documento({{10, "00006", "20021201"}}, "00003");
        precedente("00000104", ordine6);
        precedente("00000105", documento({{10, "00001", "20020101"}, {11, "00001", "20020110"}}, "00003"));
        // Offers, delivery notes and invoices alone.
        precedente("00000106", documento({{1, "00009", "20021001"}}, "00001"));
        precedente("00000107", documento({{4, "00009", "20021001"}}, "00001"));
        precedente("00000108", documento({{6, "00009", "20021001"}}, "00001"));
    }

    static recdocumento documento(std::initializer_list<std::tuple<int, QString, QString>> stadi,
                                  const QString& intestatario) {
        recdocumento d;
        for (const auto& [tipo, numero, data] : stadi) {
            d.numero[size_t(tipo)] = numero;
            d.data[size_t(tipo)] = data;
        }
        d.intestatario = intestatario;
        d.codice[1] = "A1";
        d.totalemerce = 40;
        d.riservato28 = "      ";
        return d;
    }
    static void precedente(const QString& id, const recdocumento& d) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("xx", "2002", "AB"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, id, d, 1), 0);
        VmxClose(h);
    }

    recesercizio marcatore() { return tutti<recesercizio>("ct").at(0).record; }

    // Every archive the transfer may write, and the previous year's "xx".
    std::vector<QByteArray> archivi() {
        std::vector<QByteArray> s = stato();
        QByteArray b;
        for (const auto& l : tutti<recesercizio>("ct")) b += l.chiave.toUtf8() + '|' + codifica(l.record).dati;
        for (const auto& l : ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB")))
            b += l.chiave.toUtf8() + '|' + codifica(l.record).dati;
        s.push_back(b);
        return s;
    }

    recesercizio esercizio;
    recdocumento conferma8, conferma2, ordine6;
};

}  // namespace

// Counter at 41: the open confirmations in number order, then the open
// order, under 42, 43 and 44, each record whole; the counter at 44; the mark
// set beside the other five fields; the previous year unchanged.
TEST_F(Trasferimento, CopieInteriSottoChiaviConsecutive) {
    RisponditoreScriptato r;
    annoprecedente();
    const auto prima = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
    const auto commit = VmxCommitCount();
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 4u);
    EXPECT_EQ(xx[0].chiave, "00000041");
    EXPECT_EQ(xx[1].chiave, "00000042");
    EXPECT_EQ(campidiversi(xx[1].record, conferma2), QStringList());
    EXPECT_EQ(xx[2].chiave, "00000043");
    EXPECT_EQ(campidiversi(xx[2].record, conferma8), QStringList());
    EXPECT_EQ(xx[3].chiave, "00000044");
    EXPECT_EQ(campidiversi(xx[3].record, ordine6), QStringList());
    EXPECT_EQ(progressivo("xx"), 44);
    recesercizio atteso = esercizio;
    atteso.documentitrasferiti = "n";
    EXPECT_EQ(campidiversi(marcatore(), atteso), QStringList());
    const auto dopo = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
    ASSERT_EQ(dopo.size(), prima.size());
    for (size_t i = 0; i < dopo.size(); ++i) EXPECT_EQ(codifica(dopo[i].record).dati, codifica(prima[i].record).dati);
    EXPECT_TRUE(xxlibero());

    // A second run: refused, nothing written.
    const auto stato1 = archivi();
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::giaeffettuato);
    EXPECT_EQ(archivi(), stato1);
}

// Only the orders asked for: no confirmation copied, the year marked all the
// same; and so with nothing asked.
TEST_F(Trasferimento, SoloOrdiniONiente) {
    annoprecedente();
    EXPECT_EQ(trasferiscidocumenti("2002", false, true), EsitoTrasferimentoDocumenti::trasferito);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 2u);
    EXPECT_EQ(campidiversi(xx[1].record, ordine6), QStringList());
    EXPECT_EQ(marcatore().documentitrasferiti, "n");

    scrivi("ct", "1", esercizio);
    EXPECT_EQ(trasferiscidocumenti("2002", false, false), EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 2u);
    EXPECT_EQ(marcatore().documentitrasferiti, "n");
}

TEST_F(Trasferimento, SenzaAnnoPrecedente) {
    const auto prima = stato();
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::annoassente);
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(marcatore().documentitrasferiti, "");
}

// A failure at each read and write of the transfer: reported, and every
// archive as it was, no mark, "xx" free, nothing committed.
TEST_F(Trasferimento, TuttoONiente) {
    annoprecedente();
    struct Guasto {
        bool precedente;   // on the previous year's "xx"
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        QString rapporto;
    };
    const std::vector<Guasto> guasti = {
        // The confirmations' walk midway (seek, first, then the failure).
        {true, "xx", VmxChiamata::get, 3, rapporto(13, "lettura dati", "documenti", 2304)},
        // The orders' walk midway, after the confirmations were copied.
        {true, "xx", VmxChiamata::get, 8, rapporto(13, "lettura dati", "documenti", 2313)},
        {false, "pr", VmxChiamata::get, 2, rapporto(13, "lettura dati", "progressivi", 2305)},
        {false, "pr", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "progressivi", 2306)},
        {false, "pr", VmxChiamata::put, 3, rapporto(13, "registrazione dati", "progressivi", 2315)},
        {false, "xx", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "documenti", 84)},
        {false, "ct", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "ct", 1085)},
        {false, "ct", VmxChiamata::commit, 1, rapporto(13, "registrazione dati", "ct", 1085)},
    };
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(g.rapporto.toStdString());
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, g.rapporto);
        const auto prima = archivi();
        const auto commit = VmxCommitCount();
        VmxArmaGuasto(g.precedente ? nomearchivio(g.archivio, "2002", "AB") : nomearchivio(g.archivio), g.chiamata,
                      g.ennesima, 13);
        EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::fallito);
        VmxDisarmaGuasti();
        r.verifica();
        EXPECT_EQ(VmxCommitCount(), commit);
        EXPECT_FALSE(VmxInTrans());
        EXPECT_EQ(archivi(), prima);
        EXPECT_TRUE(xxlibero());
    }
    // The read of "ct" failing: nothing written, no mark from a stale buffer.
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, errorearchivi, rapporto(13, "lettura dati", "ct", 1077));
    const auto prima = archivi();
    VmxArmaGuasto(nomearchivio("ct"), VmxChiamata::get, 1, 13);
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::fallito);
    r.verifica();
    EXPECT_EQ(archivi(), prima);
}

// A key of the counter already in use (a counter behind its archive): the
// copy takes the next free one, nothing is lost, the counter follows.
TEST_F(Trasferimento, ChiaveOccupataNonPerdeDocumenti) {
    annoprecedente();
    recdocumento altro;
    altro.numero[4] = "00002";
    scrivi("xx", "00000042", altro);
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::trasferito);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 5u);
    EXPECT_EQ(xx[1].record.numero[4], "00002");
    EXPECT_EQ(xx[2].chiave, "00000043");
    EXPECT_EQ(campidiversi(xx[2].record, conferma2), QStringList());
    EXPECT_EQ(xx[4].chiave, "00000045");
    EXPECT_EQ(campidiversi(xx[4].record, ordine6), QStringList());
    EXPECT_EQ(progressivo("xx"), 45);
}

// Counter "xx" locked by another workstation beyond the wait: reported,
// nothing written, no mark.
TEST_F(Trasferimento, ContatoreBloccato) {
    annoprecedente();
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxLock(h, "xx"), 0);
    attesablocco = 30;
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, errorearchivi, rapporto(3, "lettura dati", "progressivi", 2305));
    const auto prima = archivi();
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::fallito);
    r.verifica();
    VmxClose(h);
    EXPECT_EQ(archivi(), prima);
}

// The window: the years, both boxes ticked, "&Annulla" the default; "OK"
// transfers and closes; the refusals as boxes.
TEST_F(Trasferimento, Finestra) {
    annoprecedente();
    {
        RisponditoreScriptato r;
        TRADOCS w;
        EXPECT_EQ(w.windowTitle(), "Trasferimento documenti sospesi");
        EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "2002");
        EXPECT_EQ(figlio<QLabel>(w, "Label6")->text(), "2003");
        EXPECT_TRUE(figlio<QCheckBox>(w, "Check1")->isChecked());
        EXPECT_TRUE(figlio<QCheckBox>(w, "Check4")->isChecked());
        EXPECT_TRUE(figlio<QPushButton>(w, "Command2")->isDefault());
        EXPECT_EQ(figlio<QPushButton>(w, "Command2")->text(), "&Annulla");
        w.show();
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 4u);
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", "Operazione già effettuata");
        TRADOCS w;
        w.show();
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_FALSE(w.isVisible());
    }
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", "Archivi anno precedente non presenti");
        annolavoro = "2002";
        TRADOCS w;
        annolavoro = "2003";
        EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "2001");
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
    }
}

// Opened from the menu only while no other window is visible.
TEST_F(Trasferimento, ComandoEsclusivo) {
    RisponditoreScriptato r;
    registradocuments();
    ASSERT_TRUE(finestraregistrata("TRADOCS"));
    MDIForm1 f;
    f.show();
    QAction* voce = f.findChild<QAction*>("mf66");
    ASSERT_NE(voce, nullptr);
    EXPECT_TRUE(voce->isEnabled());
    f.findChild<QAction*>("doc7")->trigger();
    ASSERT_NE(finestracaricata("DOCSOSP"), nullptr);
    r.atteso(ui::esclamazione, "Vesko", "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
    voce->trigger();
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(finestracaricata("TRADOCS"), nullptr);
    azzeraregistro();
}
