// The transfer of the previous year's open documents: what is copied and
// under which keys, the mark, the refusals, and all or nothing on failure.
#include "warehouse/tradocs.h"

#include <QAction>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <map>

#include "archives/riporti.h"
#include "articles/articoliprova.h"
#include "documents/registra.h"
#include "support/comuni.h"
#include "support/osservatore.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "warehouse/registra.h"
#include "warehouse/tradocsprova.h"

namespace {

class Trasferimento : public TrasferimentoProva {
protected:
    // 2002's "xx" as stored, record by record.
    QStringList documentiprecedenti() {
        QStringList s;
        for (const auto& l : ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB")))
            s << l.chiave + "|" + QString::fromLatin1(codifica(l.record).dati.toHex());
        return s;
    }
    // 2002's confirmation 5 committed 3 of A1 when 2003 was opened, and was
    // delivered in 2002 afterwards.
    void consegnatadopoapertura() {
        archiviprecedenti();
        recdocumento consegnata = documento({{2, "00005", "20021210"}, {4, "00007", "20021220"}}, "00001");
        righe(consegnata, {{"A1", 3}});
        precedente("00000100", consegnata);
        apertura("A1", 3, 0);
    }
};

}  // namespace

// Counter at 41: the open confirmations in number order, then the open
// order, under 42, 43 and 44, each record whole but for where it came from;
// the counter at 44; the mark set beside the other fields, the run listed
// after the runs the year held; in the previous year each record carried
// marked with the year, that run and the key of its copy, nothing else
// changed.
TEST_F(Trasferimento, CopieInteriSottoChiaviConsecutive) {
    RisponditoreScriptato r;
    annoprecedente();
    const auto prima = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
    const auto commit = VmxCommitCount();
    qint64 trasferiti = 0;
    EXPECT_EQ(trasferiscidocumenti("2002", true, true, nullptr, false, nullptr, {}, &trasferiti),
              EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(trasferiti, 3);
    // One commit: the copies with A1 now committed to the 4 of confirmation 8.
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_EQ(quantita(), QStringList({"A1 4 0 6", "B2 0 0 10", "C3 0 0 10"}));
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 4u);
    EXPECT_EQ(xx[0].chiave, "00000041");
    EXPECT_EQ(xx[1].chiave, "00000042");
    EXPECT_EQ(campidiversi(xx[1].record, suggellato(xx[1].record, copiadi(conferma2, "00000101"))), QStringList());
    EXPECT_EQ(xx[2].chiave, "00000043");
    EXPECT_EQ(campidiversi(xx[2].record, suggellato(xx[2].record, copiadi(conferma8, "00000100"))), QStringList());
    EXPECT_EQ(xx[3].chiave, "00000044");
    EXPECT_EQ(campidiversi(xx[3].record, suggellato(xx[3].record, copiadi(ordine6, "00000104"))), QStringList());
    EXPECT_EQ(progressivo("xx"), 44);
    // The fixture's "f": the identity the year already had, and "c" the run
    // it held after it; this run a new one after them.
    const QString corsa = ultimacorsa();
    EXPECT_EQ(corsa.size(), 36);
    recesercizio atteso = esercizio;
    atteso.documentitrasferiti = "n";
    atteso.riservato3 = "c " + corsa;
    EXPECT_EQ(campidiversi(marcatore(), atteso), QStringList());
    // Keys 100, 101 and 104: confirmations 8 and 2, order 6, each naming
    // its copy.
    const std::map<QString, QString> copie = {
        {"00000100", "00000043"}, {"00000101", "00000042"}, {"00000104", "00000044"}};
    const auto dopo = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
    ASSERT_EQ(dopo.size(), prima.size());
    for (size_t i = 0; i < dopo.size(); ++i) {
        recdocumento atteso = prima[i].record;
        if (const auto c = copie.find(dopo[i].chiave); c != copie.end()) {
            atteso.riservato43 = segnoriporto("2003", corsa, c->second);
            EXPECT_TRUE(segnovalido(segnodi(dopo[i].record.riservato43), "2003", marcatore()));
        }
        EXPECT_EQ(campidiversi(dopo[i].record, atteso), QStringList()) << dopo[i].chiave.toStdString();
    }
    EXPECT_TRUE(xxlibero());

    // A second run: nothing left to carry, nothing written.
    const auto stato1 = archivi();
    EXPECT_EQ(trasferiscidocumenti("2002", true, true, nullptr, false, nullptr, {}, &trasferiti),
              EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(trasferiti, 0);
    EXPECT_EQ(archivi(), stato1);
}

// Only the orders asked for: no confirmation copied, the year marked all the
// same; and so with nothing asked.
TEST_F(Trasferimento, SoloOrdiniONiente) {
    annoprecedente();
    EXPECT_EQ(trasferiscidocumenti("2002", false, true), EsitoTrasferimentoDocumenti::trasferito);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 2u);
    EXPECT_EQ(campidiversi(xx[1].record, suggellato(xx[1].record, copiadi(ordine6, "00000104"))), QStringList());
    EXPECT_EQ(marcatore().documentitrasferiti, "n");

    scrivi("ct", "1", esercizio);
    EXPECT_EQ(trasferiscidocumenti("2002", false, false), EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 2u);
    EXPECT_EQ(marcatore().documentitrasferiti, "n");
}

// A confirmation delivered in the previous year after the opening: nothing
// is carried, and 2003 commits nothing.
TEST_F(Trasferimento, ConfermaConsegnataDopoLAperturaNonImpegnaIlNuovoAnno) {
    consegnatadopoapertura();
    RisponditoreScriptato r;
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 1u);
    EXPECT_EQ(quantita(), QStringList({"A1 0 0 10", "B2 0 0 10", "C3 0 0 10"}));
    ricostruzioneinvariata();
}

// The documents of a box left unticked stay behind, and so do their
// committed or ordered quantities; the ones carried keep theirs.
TEST_F(Trasferimento, IDocumentiLasciatiNonImpegnanoNeOrdinano) {
    archiviprecedenti();
    recdocumento conferma = documento({{2, "00005", "20021210"}}, "00001");
    righe(conferma, {{"A1", 3}, {"C3", 1}});
    precedente("00000100", conferma);
    recdocumento ordine = documento({{10, "00007", "20021201"}}, "00003");
    righe(ordine, {{"B2", 2}, {"A1", 5}});
    precedente("00000101", ordine);
    struct Caso {
        bool conferme, ordini;
        size_t documenti;
        QStringList quantita;
    };
    const std::vector<Caso> casi = {
        {false, true, 2, {"A1 0 5 15", "B2 0 2 12", "C3 0 0 10"}},
        {true, false, 2, {"A1 3 0 7", "B2 0 0 10", "C3 1 0 9"}},
        {false, false, 1, {"A1 0 0 10", "B2 0 0 10", "C3 0 0 10"}},
        {true, true, 3, {"A1 3 5 12", "B2 0 2 12", "C3 1 0 9"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("conferme %1, ordini %2").arg(c.conferme).arg(c.ordini).toStdString());
        // The year as the opening left it, opened anew each time: the marks
        // the case before left in 2002 name another instance of it.
        soloproprio();
        esercizio.riservato6 = c.quantita.join(" ");
        scrivi("ct", "1", esercizio);
        apertura("A1", 3, 5);
        apertura("B2", 0, 2);
        apertura("C3", 1, 0);
        RisponditoreScriptato r;
        EXPECT_EQ(trasferiscidocumenti("2002", c.conferme, c.ordini), EsitoTrasferimentoDocumenti::trasferito);
        EXPECT_EQ(tutti<recdocumento>("xx").size(), c.documenti);
        EXPECT_EQ(quantita(), c.quantita);
        ricostruzioneinvariata();
    }
}

// Numbers 2003 already holds: a copy whose number is held takes the first
// number of its kind held neither by 2003 nor by another copy of the run,
// the other copies keep theirs, the kind's counter follows, and the window's
// box says which; the quantities stay those of the documents held.
TEST_F(Trasferimento, UnNumeroGiaPresoPassaAlPrimoLibero) {
    numerigiapresi();
    EXPECT_EQ(quantita(), QStringList({"A1 5 0 5", "B2 0 3 13", "C3 1 0 9"}));
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Trasferimento documenti sospesi",
                 "Documenti trasferiti: 3\n"
                 "Documenti trasferiti con un nuovo numero:\n"
                 "Conferma ordine n. 5 del 10/12/2002: nuovo n. 7\n"
                 "Ordine fornitore n. 1 del 01/12/2002: nuovo n. 2");
        TRADOCS w;
        w.show();
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_FALSE(w.isVisible());
    }
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 6u);
    recdocumento atteso = copiadi(conferma5, "00000100");
    atteso.numero[2] = "00007";
    EXPECT_EQ(campidiversi(xx[3].record, suggellato(xx[3].record, atteso)), QStringList());
    EXPECT_EQ(campidiversi(xx[4].record, suggellato(xx[4].record, copiadi(conferma6, "00000101"))), QStringList());
    atteso = copiadi(ordine1, "00000102");
    atteso.numero[10] = "00002";
    EXPECT_EQ(campidiversi(xx[5].record, suggellato(xx[5].record, atteso)), QStringList());
    // One document of a kind for each number.
    QStringList numeri;
    for (const auto& l : xx) numeri << l.record.numero[2] + "/" + l.record.numero[10];
    EXPECT_EQ(numeri, QStringList({"/", "00005/", "/00001", "00007/", "00006/", "/00002"}));
    EXPECT_EQ(progressivo("co"), 7);
    EXPECT_EQ(progressivo("or"), 2);
    EXPECT_EQ(quantita(), QStringList({"A1 5 0 5", "B2 0 3 13", "C3 1 0 9"}));
    ricostruzioneinvariata();
}

// The kind's counter that a renumbered copy raises cannot be read or
// written: reported, and every archive as it was.
TEST_F(Trasferimento, UnContatoreDelTipoInErroreNonScriveNulla) {
    numerigiapresi();
    const struct {
        VmxChiamata chiamata;
        const char* operazione;
        int posizione;
    } casi[] = {
        {VmxChiamata::get, "lettura dati", 1261},
        {VmxChiamata::put, "registrazione dati", 1262},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.operazione);
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, rapporto(13, c.operazione, "progressivi", c.posizione));
        const auto prima = archivi();
        const auto commit = VmxCommitCount();
        VmxArmaGuasto(nomearchivio("pr"), c.chiamata, 1, 13);
        EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::fallito);
        VmxDisarmaGuasti();
        r.verifica();
        EXPECT_EQ(VmxCommitCount(), commit);
        EXPECT_EQ(archivi(), prima);
        EXPECT_TRUE(xxlibero());
    }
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
        // Counter "xx", read once and written once for each kind.
        {false, "pr", VmxChiamata::get, 1, rapporto(13, "lettura dati", "progressivi", 2305)},
        {false, "pr", VmxChiamata::get, 2, rapporto(13, "lettura dati", "progressivi", 2314)},
        {false, "pr", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "progressivi", 2306)},
        {false, "pr", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "progressivi", 2315)},
        {false, "xx", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "documenti", 84)},
        {false, "ct", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "ct", 1085)},
        // A1's committed quantity, summed and written with the copies.
        {false, "ma", VmxChiamata::get, 1, rapporto(13, "lettura dati", "magazzino", 1228)},
        {false, "ma", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "magazzino", 1228)},
        {false, "ct", VmxChiamata::commit, 1, rapporto(13, "registrazione dati", "ct", 1085)},
    };
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(g.rapporto.toStdString());
        guastononlascianulla(g.precedente ? nomearchivio(g.archivio, "2002", "AB") : nomearchivio(g.archivio),
                             g.chiamata, g.ennesima, g.rapporto);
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
    EXPECT_EQ(campidiversi(xx[2].record, suggellato(xx[2].record, copiadi(conferma2, "00000101"))), QStringList());
    EXPECT_EQ(xx[4].chiave, "00000045");
    EXPECT_EQ(campidiversi(xx[4].record, suggellato(xx[4].record, copiadi(ordine6, "00000104"))), QStringList());
    EXPECT_EQ(progressivo("xx"), 45);
}

// Counter "xx" locked by another workstation beyond the wait: reported,
// nothing written, no mark.
TEST_F(Trasferimento, UnBloccoTenutoOltreLAttesaLoDiceENonScriveNulla) {
    annoprecedente();
    // 2002's counters: its postings of documents take "xx" there.
    const VoceCatalogo& v = *vocecatalogo("pr");
    ASSERT_EQ(VmxCreate(nomearchivio("pr", "2002", "AB"), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica), 0);
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("pr", "2002", "AB"), 0, 3, h, VmxPassword), 0);
        recprogressivo c;
        c.valore = 200;
        ASSERT_EQ(VmxPut(h, "xx", c, 1), 0);
        VmxClose(h);
    }
    struct Caso {
        QString archivio, chiave, testo;
    };
    const Caso casi[] = {
        {nomearchivio("pr"), "xx",
         QString::fromUtf8("I documenti dell'anno 2003 sono in uso in un'altra postazione: riprovare tra poco")},
        {nomearchivio("ct"), "1",
         QString::fromUtf8("I documenti dell'anno 2003 sono in uso in un'altra postazione: riprovare tra poco")},
        {nomearchivio("pr", "2002", "AB"), "xx",
         QString::fromUtf8("I documenti dell'anno 2002 sono in uso in un'altra postazione: riprovare tra poco")},
    };
    const auto prima = archivi();
    const QStringList vecchi = documentiprecedenti();
    const int attesa = attesablocco;
    attesablocco = 30;
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.archivio + " " + c.chiave).toStdString());
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(c.archivio, 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxLock(h, c.chiave), 0);
        {
            RisponditoreScriptato r;
            r.atteso(ui::esclamazione, "Errore", c.testo);
            TRADOCS w;
            w.show();
            QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
            r.verifica();
            EXPECT_EQ(r.beeps, 1);
            EXPECT_FALSE(w.isVisible());
        }
        VmxClose(h);
        EXPECT_EQ(archivi(), prima);
        EXPECT_EQ(documentiprecedenti(), vecchi);
    }
    attesablocco = attesa;
    RisponditoreScriptato r;
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::trasferito);
    r.verifica();
    EXPECT_EQ(marcatore().documentitrasferiti, "n");
    EXPECT_NE(documentiprecedenti(), vecchi);
}

// 2002's confirmations 1 and 2, and 2003's own confirmation 1: 2002's 1
// takes 3, the first number held neither by 2003 nor by a copy of the run;
// 2 keeps its number; the box has one line for it.
TEST_F(Trasferimento, SoloLaCopiaCheSiScontraCambiaNumero) {
    archiviprecedenti();
    precedente("00000100", documento({{2, "00001", "20021210"}}, "00001"));
    precedente("00000101", documento({{2, "00002", "20021210"}}, "00002"));
    recdocumento propria = documento({{2, "00001", "20030105"}}, "00002");
    scrivi("xx", "00000042", propria);
    scriviprogressivo("xx", 42);
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Trasferimento documenti sospesi",
                 "Documenti trasferiti: 2\n"
                 "Documenti trasferiti con un nuovo numero:\n"
                 "Conferma ordine n. 1 del 10/12/2002: nuovo n. 3");
        TRADOCS w;
        w.show();
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
    }
    QStringList numeri;
    for (const auto& l : tutti<recdocumento>("xx"))
        if (!l.record.numero[2].isEmpty()) numeri << l.record.numero[2] + " " + l.record.data[2];
    EXPECT_EQ(numeri, QStringList({"00001 20030105", "00003 20021210", "00002 20021210"}));
}

// The window: the years, both boxes ticked, "&Annulla" the default; "OK"
// transfers and closes; the refusals as boxes.
TEST_F(Trasferimento, Finestra) {
    annoprecedente();
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Trasferimento documenti sospesi", "Documenti trasferiti: 3");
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
        // Run again: nothing new to carry, and it says so.
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Trasferimento documenti sospesi", "Nessun nuovo documento da trasferire");
        TRADOCS w;
        w.show();
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 4u);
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
    registrawarehouse();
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

// The walk reports every record of 2002's "xx" it looks at, once per kind
// asked, up to the end; the copies are those of the transfer that reports
// to nobody (CopieInteriSottoChiaviConsecutive).
TEST_F(Trasferimento, LAvanzamentoContaOgniDocumentoGuardato) {
    annoprecedente();
    RisponditoreScriptato r;
    Ascolto a;
    const auto commit = VmxCommitCount();
    ASSERT_EQ(trasferiscidocumenti("2002", true, true, nullptr, false, nullptr, a.avanzamento()),
              EsitoTrasferimentoDocumenti::trasferito);
    a.verifica(18);
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_EQ(quantita(), QStringList({"A1 4 0 6", "B2 0 0 10", "C3 0 0 10"}));
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 4u);
    EXPECT_EQ(xx[1].chiave, "00000042");
    EXPECT_EQ(campidiversi(xx[1].record, suggellato(xx[1].record, copiadi(conferma2, "00000101"))), QStringList());
    EXPECT_EQ(xx[2].chiave, "00000043");
    EXPECT_EQ(campidiversi(xx[2].record, suggellato(xx[2].record, copiadi(conferma8, "00000100"))), QStringList());
    EXPECT_EQ(xx[3].chiave, "00000044");
    EXPECT_EQ(campidiversi(xx[3].record, suggellato(xx[3].record, copiadi(ordine6, "00000104"))), QStringList());
    EXPECT_EQ(progressivo("xx"), 44);
}

// The window while the transfer runs: the count moves in a box over it, a
// second OK, Escape and a close do nothing.
TEST_F(Trasferimento, LaFinestraMostraLAvanzamento) {
    annoprecedente();
    const OgniPasso ognipasso;
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Trasferimento documenti sospesi", "Documenti trasferiti: 3");
    TRADOCS w;
    w.show();
    Osservatore o(&w, "Command1", QDir::tempPath() + "/vesko-tradocs");
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_GT(o.inmezzo, 0);
    EXPECT_TRUE(o.provato);
    EXPECT_TRUE(o.conteggio.endsWith(" di 18")) << o.conteggio.toStdString();
    EXPECT_EQ(o.chiusure, 1);
    EXPECT_EQ(ui::Progresso::ultimo(), std::make_pair(qint64(18), qint64(18)));
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 4u);
}
