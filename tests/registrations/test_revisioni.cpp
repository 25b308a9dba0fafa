// The purchase invoice, supplier credit note and customer credit note
// revisions driven by their controls' names: the loading that writes
// nothing, the protocol kept and checked again without raising "prot1",
// the supplier's own deadlines replaced, "&Registra" and "&Elimina" in one
// transaction each, Escape, and a failure at each write leaving all as it was.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <map>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/registra.h"
#include "registrations/revisioni.h"
#include "registrazioniprova.h"
#include "shell/mdiform1.h"
#include "support/comuni.h"
#include "support/scadenzapagata.h"

using registrazioni::Genere;

namespace {

// Each test opens a revision window on a stored registration, works its controls and compares the
// archives, the commit count and the counters with what they were. Registration numbers and
// register rows draw on one sequence: the invoice is "00000058" with row " 59", so the next
// registration is "00000060" with row " 61". The numbers expected in the tests follow from this,
// and a registration with one more row in SetUp would shift them.
class Revisioni : public RegistrazioniProva {
protected:
    // Purchase invoice 315 of 05/02/2025 of "FORNITURE GIALLI", protocol 41,
    // registered as "00000058" (row " 59", typed row " 9") with its two
    // deadlines, the first paid; beside them the same supplier's 315 of
    // another date, its 316 and another supplier's 315.
    void SetUp() override {
        // The base fixture goes first, since the account, the invoice and the deadlines below are
        // written into the archives it prepares.
        RegistrazioniProva::SetUp();
        conto("00065", "FORNITURE VERDI", "f", "");
        ASSERT_TRUE(
            registrazioni::registra(registrazioni::tipo(Genere::fatturaacquisto), fatturaacquisto()).registrata);
        auto sf = tutti<recscadenzafornitore>("sf");
        ASSERT_EQ(sf.size(), 2u);
        // The payment date alone makes this deadline a paid one. Written back under its own key,
        // it replaces the stored record, and the second deadline stays open.
        sf[0].record.datapagamento = "20250301";
        scrivi("sf", sf[0].chiave, sf[0].record);
        scrivi("sf", "00000003", scadenza("000315", "20240205", "00062"));
        scrivi("sf", "00000004", scadenza("000316", "20250205", "00062"));
        scrivi("sf", "00000005", scadenza("000315", "20250205", "00065"));
        // Deadlines 3 to 5 are written directly, without drawing on the counter, so it is brought
        // up to 5 by hand. The next deadline registered then takes "00000006" and does not meet a
        // key already in use.
        scriviprogressivo("scafornrd", 5);
    }

    // The amount and the due date are the same for the three neighbours, so they differ from the
    // invoice's own deadlines in the document number, the date or the supplier. A revision that
    // matched on fewer than these three would touch one of them.
    static recscadenzafornitore scadenza(const QString& numero, const QString& data, const QString& fornitore) {
        return scadenzaprova<recscadenzafornitore>(numero, data, fornitore, 40, "20250331", "", "rd");
    }

    template <class F>
    static std::unique_ptr<F> apri(const QString& numreg) {
        // The window is given no argument: it finds its registration through this global, which
        // must be set before the window is built. The wait for activation matters to the tests
        // that move the focus or send keys. The caller owns the window, and closing it does not
        // destroy it, so its result can still be read afterwards.
        chiavericerca = numreg;
        auto w = std::make_unique<F>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // The supplier deadlines as key, number, invoice date, party, payment.
    QStringList scadenze() {
        // An unpaid deadline has an empty last field, so its line ends with a space, as in
        // "00000003 000315 20240205 00062 ".
        QStringList s;
        for (const auto& l : tutti<recscadenzafornitore>("sf"))
            s << QStringList{l.chiave, l.record.numerofattura, l.record.datafattura, l.record.intestatario,
                             l.record.datapagamento}
                     .join(' ');
        return s;
    }
};

TEST_F(Revisioni, AcquistoCaricatoSoloInLettura) {
    // Taken before the window is built, so that building, showing and loading are all covered by
    // the comparison.
    const auto prima = stato();
    auto w = apri<MCFA2>("00000058");
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(w->objectName(), "MCFA2");
    EXPECT_EQ(w->windowTitle(), "Revisione fattura acquisto");
    EXPECT_TRUE(w->isModal());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->Command4->text(), "&Elimina");
    EXPECT_EQ(w->text1->testo(), "10/02/2025");
    EXPECT_EQ(w->text7->text(), "41");
    EXPECT_EQ(w->text2->text(), "315");
    EXPECT_EQ(w->text3->testo(), "05/02/2025");
    EXPECT_EQ(w->text5->text(), "FORNITURE GIALLI");
    // The total is the taxable 100,00 plus its VAT of 10,00.
    EXPECT_EQ(w->text6->text(), "110,00");
    EXPECT_EQ(w->corpo->controp[0]->text(), "COSTI ACQUISTI");
    EXPECT_EQ(w->corpo->importoiva[0]->text(), "10,00");
    // The loaded dates stay on entering them.
    w->text3->setFocus();
    w->text1->setFocus();
    EXPECT_EQ(w->text1->testo(), "10/02/2025");
    EXPECT_EQ(w->text3->testo(), "05/02/2025");
    // Escape does nothing here.
    QTest::keyClick(w->text1, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stato(), prima);
    // No message may have been shown either, neither on loading nor while the focus moved between
    // the dates.
    EXPECT_EQ(risposte.ricevuti.size(), 0u);
}

TEST_F(Revisioni, AcquistoRegistratoConLeSueScadenzeSoltanto) {
    auto w = apri<MCFA2>("00000058");
    // Counted after opening, so the single commit expected below is that of "&Registra": the old
    // registration is removed and the new one written in the same transaction.
    const auto commit = VmxCommitCount();
    w->Command1->click();
    risposte.verifica();
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    const auto ia = tutti<recivaacquisti>("ia");
    ASSERT_EQ(ia.size(), 1u);
    // One row is left because the old " 59" is deleted, not kept beside the new one. The
    // registration took 60 from the sequence and its row took 61.
    EXPECT_EQ(ia[0].chiave, " 61");
    EXPECT_EQ(ia[0].record.numreg, "00000060");
    EXPECT_EQ(ia[0].record.protocollo, "00041");
    EXPECT_EQ(ia[0].record.numerodocumento, "000315");
    EXPECT_EQ(ia[0].record.imponibile, 100);
    // The typed rows are not replaced: " 9" of the old registration stays and " 10" is added. Keys
    // come back in text order, which puts " 10" before " 9".
    EXPECT_EQ(chiavi<recrigaregistrazione>("tt"), QStringList({" 10", " 9"}));
    // The paid deadline as it was, the open one again; the same number of
    // another date, another number, another supplier's stay.
    EXPECT_EQ(scadenze(), QStringList({"00000001 000315 20250205 00062 20250301", "00000003 000315 20240205 00062 ",
                                       "00000004 000316 20250205 00062 ", "00000005 000315 20250205 00065 ",
                                       "00000006 000315 20250205 00062 "}));
    // Registering again under 41 draws no new protocol, so the counter does not move.
    EXPECT_EQ(progressivo("prot1"), 41);
}

TEST_F(Revisioni, ProtocolloPropostoPropioAccettatoAltruiRifiutato) {
    // A second register row with protocol 30, belonging to another registration, gives the
    // duplicate check something to find.
    recivaacquisti altra;
    altra.protocollo = "00030";
    altra.numreg = "00000001";
    scrivi("ia", " 1", altra);
    auto w = apri<MCFA2>("00000058");
    // Entering it keeps the loaded one; emptied, it proposes "prot1" + 1.
    w->text7->setFocus();
    EXPECT_EQ(w->text7->text(), "41");
    w->text1->setFocus();
    w->text7->clear();
    w->text7->setFocus();
    // The counter stands at 41 after the fixture's invoice, so the proposal is 42. Only an empty
    // field gets it: the loaded 41 was kept above.
    EXPECT_EQ(w->text7->text(), "42");
    // Its own protocol passes.
    w->text7->setText("41");
    // 41 is in the register, but on the registration being revised, which the check on leaving the
    // field must leave out.
    esci(w->text7);
    risposte.verifica();
    // The answer is queued before the field is left, because the message comes up during that
    // call. The typed "30" has to match the stored "00030".
    risposte.atteso(ui::esclamazione, "Errore", "Protocollo già registrato");
    w->text7->setText("30");
    esci(w->text7);
    risposte.verifica();
    // Registered under 42: the counter stays.
    w->text7->setText("42");
    w->Command1->click();
    risposte.verifica();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(progressivo("prot1"), 41);
    // The register also holds the row with protocol 30, so the revised one is looked up by its new
    // number. The flag makes the test fail if no row matches, where the loop alone would pass
    // without checking anything.
    bool trovata = false;
    for (const auto& l : tutti<recivaacquisti>("ia"))
        if (l.record.numreg == "00000060") {
            trovata = true;
            EXPECT_EQ(l.record.protocollo, "00042");
        }
    EXPECT_TRUE(trovata);
}

// Purchase protocols 41 (invoice 315), 42 (credit note 12) and 43 (invoice
// 316), "prot1" at 43. The invoice and the credit note revised by keys: Tab
// through the protocol, or a new registration date typed and Tab; each keeps
// its protocol, the register stays 41, 42, 43 and "prot1" at 43.
TEST_F(Revisioni, ProtocolloCaricatoTenutoEntrandoNelCampo) {
    // The shared sample purchase is copied with its own protocol and number, so that the three
    // registrations differ in the fields this test follows.
    auto n = fatturaacquisto();
    n.protocollo = "42";
    n.numero = "12";
    ASSERT_TRUE(registrazioni::registra(registrazioni::tipo(Genere::notacreditofornitore), n).registrata);
    auto f = fatturaacquisto();
    f.protocollo = "43";
    f.numero = "316";
    ASSERT_TRUE(registrazioni::registra(registrazioni::tipo(Genere::fatturaacquisto), f).registrata);
    ASSERT_EQ(progressivo("prot1"), 43);
    // Protocol by document number, as the register holds them.
    const auto protocolli = [&] {
        // Keyed by protocol, the map does not depend on the order of the rows, which changes as
        // revised registrations are written again at new keys. A protocol that was lost or moved
        // to another document gives a different map.
        std::map<QString, QString> p;
        for (const auto& l : tutti<recivaacquisti>("ia")) p[l.record.protocollo] = l.record.numerodocumento;
        return p;
    };
    const std::map<QString, QString> attesi{{"00041", "000315"}, {"00042", "000012"}, {"00043", "000316"}};
    ASSERT_EQ(protocolli(), attesi);
    // The number is looked up at each pass, since every revision gives the registration a new one.
    // A protocol not found gives an empty number.
    const auto numreg = [&](const QString& protocollo) {
        for (const auto& l : tutti<recivaacquisti>("ia"))
            if (l.record.protocollo == protocollo) return l.record.numreg;
        return QString();
    };
    // The four passes build on each other: those with a typed date revise what the Tab passes
    // registered. The register must therefore be back to the same three protocols after each one.
    for (const bool data : {false, true}) {
        for (const char* protocollo : {"00041", "00042"}) {
            SCOPED_TRACE(std::string(protocollo) + (data ? " data digitata" : " Tab"));
            const bool nota = QString(protocollo) == "00042";
            std::unique_ptr<FinestraRevisione> w;
            if (nota)
                w = apri<MCCA2>(numreg(protocollo));
            else
                w = apri<MCFA2>(numreg(protocollo));
            ASSERT_EQ(QApplication::focusWidget(), w->text1);
            // The date is typed as digits only, and the register must hold it as "11/02/2025".
            if (data) QTest::keyClicks(w->text1, "11022025");
            QTest::keyClick(w->text1, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->text7);
            // The field shows the protocol without its leading zeros: "00041" less its first three
            // characters is "41".
            EXPECT_EQ(w->text7->text(), QString(protocollo).mid(3));
            QTest::keyClick(w->text7, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->text2);
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            risposte.verifica();
            EXPECT_EQ(w->result(), QDialog::Accepted);
            EXPECT_EQ(protocolli(), attesi);
            // Protocols 41 and 42 are below the counter, and registering them again must neither
            // lower it nor raise it.
            EXPECT_EQ(progressivo("prot1"), 43);
            for (const auto& l : tutti<recivaacquisti>("ia"))
                if (l.record.protocollo == protocollo) {
                    EXPECT_EQ(l.record.datareg, data ? "11/02/2025" : "10/02/2025");
                }
        }
    }
}

TEST_F(Revisioni, AcquistoEliminatoConLeSueScadenze) {
    auto w = apri<MCFA2>("00000058");
    // Taken with the window already open and used for the stopped attempt only; the second click
    // is meant to change the archives.
    const auto prima = stato();
    const auto commit = VmxCommitCount();
    // The paid deadline is told first: stopped, nothing changes.
    const QString pagata = "1 scadenza già pagata, per 55,00, sarà eliminata con il suo pagamento";
    risposte.atteso(ui::esclamazione, "ATTENZIONE", pagata, ui::rannulla);
    w->Command4->click();
    risposte.verifica();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(VmxCommitCount(), commit);
    EXPECT_EQ(stato(), prima);
    // Now the warning is accepted, and the same window goes on to delete without being opened
    // again.
    risposte.atteso(ui::esclamazione, "ATTENZIONE", pagata);
    w->Command4->click();
    risposte.verifica();
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(tutti<recivaacquisti>("ia").empty());
    // The typed row outlives its registration here too: deleting clears the register row and the
    // deadlines, not "tt".
    EXPECT_EQ(chiavi<recrigaregistrazione>("tt"), QStringList({" 9"}));
    // Both deadlines of the invoice go, the paid "00000001" included, whereas "&Registra" keeps
    // the paid one. The three neighbours stay.
    EXPECT_EQ(chiavi<recscadenzafornitore>("sf"), QStringList({"00000003", "00000004", "00000005"}));
}

// The paid deadline's amount is told as the program shows amounts: in lire
// 1.000.000, in euro with its thousands dots too. "Annulla" leaves all as
// it was.
TEST_F(Revisioni, ScadenzaPagataDettaComeGliImporti) {
    for (const CasoScadenzaPagata& c : casiscadenzapagata) {
        SCOPED_TRACE(c.testo);
        // The currency is a global and is set before the window opens, so that the window and its
        // message work under the one the case expects.
        euro = c.euro;
        // Each record is taken by copy, changed and written back under its key. The paid deadline
        // is still there at every case because the one before was stopped with "Annulla".
        for (auto l : tutti<recscadenzafornitore>("sf"))
            if (!l.record.datapagamento.isEmpty()) {
                l.record.importo = c.importo;
                scrivi("sf", l.chiave, l.record);
            }
        const auto prima = stato();
        const auto commit = VmxCommitCount();
        auto w = apri<MCFA2>("00000058");
        risposte.atteso(ui::esclamazione, "ATTENZIONE", QString::fromUtf8(c.testo), ui::rannulla);
        w->Command4->click();
        risposte.verifica();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(VmxCommitCount(), commit);
        EXPECT_EQ(stato(), prima);
    }
}

TEST_F(Revisioni, AcquistoGuastoTuttoONiente) {
    auto w = apri<MCFA2>("00000058");
    const auto prima = stato();
    // Each case names the archive and the kind of call to fail, which of those calls it is, and
    // then the operation, archive name and position the error message must show. A failed commit
    // is reported with the same words and position as a failed write to the purchases register.
    const struct {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        const char* operazione;
        const char* nome;
        int posizione;
    } casi[] = {
        {"ia", VmxChiamata::del, 1, "cancellazione dati", "iva acquisti", 602},
        // The open deadline taken back, the new one for what is still owed.
        {"sf", VmxChiamata::del, 1, "cancellazione dati", "scad. fornitori", 601},
        {"sf", VmxChiamata::put, 1, "registrazione dati", "scad. fornitori", 83},
        {"ia", VmxChiamata::put, 1, "registrazione dati", "iva acquisti", 268},
        {"tt", VmxChiamata::put, 1, "registrazione dati", "tt", 271},
        {"ia", VmxChiamata::commit, 1, "registrazione dati", "iva acquisti", 268},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.archivio) + " " + c.operazione);
        // The fault makes the chosen call return error 13. It is armed just before the click, so
        // that opening the window is not affected, and disarmed after it, so that it cannot reach
        // the next case.
        VmxArmaGuasto(nomearchivio(c.archivio), c.chiamata, c.ennesima, 13);
        atteso(13, c.operazione, c.nome, c.posizione);
        w->Command1->click();
        risposte.verifica();
        VmxDisarmaGuasti();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->text2->text(), "315");
        // Whatever was deleted or written before the failing call must have been taken back. The
        // next case relies on it, as all six work on the same registration in the same window.
        EXPECT_EQ(stato(), prima);
    }
    // With no fault armed the same window registers normally, which shows that the failures left
    // it usable and its registration still in place.
    w->Command1->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(Revisioni, NotaCreditoFornitoreNegataSenzaScadenze) {
    auto n = fatturaacquisto();
    n.protocollo = "42";
    n.numero = "12";
    ASSERT_TRUE(registrazioni::registra(registrazioni::tipo(Genere::notacreditofornitore), n).registrata);
    // Taken after the credit note is registered, so the comparison at the end concerns the
    // revision alone.
    const auto sf = scadenze();
    auto w = apri<MCCA2>("00000060");
    EXPECT_EQ(w->objectName(), "MCCA2");
    EXPECT_EQ(w->windowTitle(), "Revisione nota di credito fornitore");
    EXPECT_EQ(w->corpo->Label2->text(), "N. nota cr.:");
    EXPECT_EQ(w->corpo->Label3->text(), "Data n.c.:");
    EXPECT_EQ(w->corpo->Label6->text(), "Importo n.c.:");
    EXPECT_EQ(w->text7->text(), "42");
    EXPECT_EQ(w->text2->text(), "12");
    QTest::keyClick(w->text1, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->Command1->click();
    risposte.verifica();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The amounts are entered as positive, 100 and 10, and stored with the sign turned. The filter
    // on "000012" leaves out invoice 315, which is in the same register. A list with only
    // "00000062" also proves that the old "00000060" is gone: its row had taken 61.
    QStringList nuove;
    for (const auto& l : tutti<recivaacquisti>("ia"))
        if (l.record.numerodocumento == "000012") {
            nuove << l.record.numreg;
            EXPECT_EQ(l.record.imponibile, -100);
            EXPECT_EQ(l.record.imposta, -10);
        }
    EXPECT_EQ(nuove, QStringList({"00000062"}));
    EXPECT_EQ(scadenze(), sf);
    EXPECT_EQ(progressivo("prot1"), 42);
}

TEST_F(Revisioni, NotaCreditoCliente) {
    auto n = fattura();
    n.numero = "4";
    ASSERT_TRUE(registrazioni::registra(registrazioni::tipo(Genere::notacreditocliente), n).registrata);
    auto w = apri<mccv2>("00000060");
    EXPECT_EQ(w->objectName(), "mccv2");
    EXPECT_EQ(w->windowTitle(), "Revisione nota credito cliente");
    EXPECT_EQ(w->corpo->Label2->text(), "N. nota credito:");
    EXPECT_EQ(w->corpo->Label3->text(), "Data nota credito:");
    EXPECT_EQ(w->corpo->Label6->text(), "Importo n.c.:");
    EXPECT_EQ(w->corpo->colonne[0]->text(), "Conto ");
    // Customer documents have no protocol, so this window has no such field and the pointer is
    // null. Code shared with the purchase windows must test it before use.
    EXPECT_EQ(w->text7, nullptr);
    EXPECT_EQ(w->text2->text(), "4");
    // Its own number is no duplicate; leaving it keeps the date loaded.
    esci(w->text2);
    risposte.verifica();
    EXPECT_EQ(w->text3->testo(), "31/01/2025");
    // Escape leaves it as it was; "&Elimina" annuls.
    const auto prima = stato();
    const auto commit = VmxCommitCount();
    // Unlike the two purchase windows, this one closes on Escape, without a commit.
    QTest::keyClick(w->text1, Qt::Key_Escape);
    EXPECT_EQ(VmxCommitCount(), commit);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stato(), prima);
    // The closed window is replaced by a new one that loads the registration again, which Escape
    // left in the archives.
    w = apri<mccv2>("00000060");
    w->Command4->click();
    // The count taken before Escape still serves, since Escape added nothing to it.
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
    // The invoice's sales deadlines of the fixture (none here) untouched.
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

TEST_F(Revisioni, NotaCreditoClienteRegistrata) {
    auto n = fattura();
    n.numero = "4";
    ASSERT_TRUE(registrazioni::registra(registrazioni::tipo(Genere::notacreditocliente), n).registrata);
    auto w = apri<mccv2>("00000060");
    w->Command1->click();
    risposte.verifica();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    const auto iv = tutti<recivavendite>("iv");
    // The sample invoice has two rows, and two are left: the old pair was replaced, not added to.
    ASSERT_EQ(iv.size(), 2u);
    for (const auto& l : iv) {
        // The credit note was 60 with rows 61 and 62, so its revision takes 63. Both rows share
        // that number and keep the negative sign of a credit note.
        EXPECT_EQ(l.record.numreg, "00000063");
        EXPECT_LT(l.record.imponibile, 0);
    }
}

TEST_F(Revisioni, AperturaDalNumeroDiRegistrazione) {
    // The registry of windows is emptied first, so the names found below can only come from the
    // registration call that follows.
    azzeraregistro();
    registrarevisioniregistrazioni();
    for (const char* n : {"MCFA2", "MCCA2", "mccv2"}) EXPECT_TRUE(finestraregistrata(n)) << n;
    // The opening call does not return until its modal window closes, so the click is queued
    // beforehand and runs inside that window's event loop. The cast also checks that a purchase
    // invoice opens in MCFA2 and not in the credit note window.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<MCFA2*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->text2->text(), "315");
        w->Command1->click();
    });
    // The caller gets the window's own result, here that of "&Registra".
    EXPECT_EQ(aprirevisioneacquisto("00000058"), QDialog::Accepted);
    EXPECT_EQ(tutti<recivaacquisti>("ia").at(0).record.numreg, "00000060");
}

}  // namespace
