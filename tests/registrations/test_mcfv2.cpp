// The revision window driven as a user drives it: the loading that writes
// nothing, "&Registra" that replaces the registration in one transaction,
// "&Elimina" that annuls it, Escape that leaves it, and a registration
// revised or annulled on another window meanwhile.
#include "registrations/mcfv2.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/registra.h"
#include "registrations/revisionefatturaprova.h"
#include "shell/mdiform1.h"
#include "support/comuni.h"

namespace {

class Mcfv2 : public RevisioneFatturaProva {
protected:
    // The revision of "00000058" (or `numreg`), shown.
    static std::unique_ptr<mcfv2> apri(const QString& numreg = "00000058") {
        // The constructor takes no argument, so this global is how the registration number reaches
        // the window; it must be set before the window is built.
        chiavericerca = numreg;
        auto w = std::make_unique<mcfv2>();
        attiva(*w);
        return w;
    }
    // The deadlines as key, number, invoice date, party, amount, payment.
    QStringList scadenze() {
        QStringList s;
        // The key comes first in each line, so split(' ')[0] finds it even though a customer name
        // such as CARTOLERIA NERI contains a space itself.
        for (const auto& l : tutti<recscadenzacliente>("sd"))
            s << QStringList{l.chiave, l.record.numerofattura, l.record.datafattura, l.record.intestatario,
                             QString::number(l.record.importo), l.record.datapagamento}
                     .join(' ');
        return s;
    }
};

TEST_F(Mcfv2, CaricamentoSoloLettura) {
    // Taken before the window is built, so that a write made by the constructor or the loading
    // would show in the comparison.
    const auto prima = stato();
    auto w = apri();
    EXPECT_EQ(stato(), prima);
    const CorpoRevisione& c = *w->corpo;
    EXPECT_EQ(w->objectName(), "mcfv2");
    EXPECT_EQ(w->windowTitle(), "Revisione fattura vendita");
    EXPECT_TRUE(w->isModal());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(w->Command1->text(), "&Registra");
    EXPECT_EQ(w->Command4->text(), "&Elimina");
    EXPECT_EQ(w->Command4->objectName(), "Command4");
    const QRect schermo = w->screen()->availableGeometry();
    // The origin of the available area is added because it need not be zero. The halving is
    // integer division: 1920 wide with a window of 801 gives 559.
    EXPECT_EQ(w->x(), schermo.x() + (schermo.width() - w->width()) / 2);
    EXPECT_EQ(w->y(), schermo.y() + (schermo.height() - w->height()) / 2);
    EXPECT_EQ(w->findChild<QLineEdit*>("controp(1)"), c.controp[1]);
    EXPECT_TRUE(w->text1->hasFocus());
    EXPECT_EQ(w->text1->testo(), "03/02/2025");
    EXPECT_EQ(w->text2->text(), "7");
    EXPECT_EQ(w->text3->testo(), "31/01/2025");
    EXPECT_EQ(w->text5->text(), "CARTOLERIA NERI");
    // The total agrees with the rows below: 1000,00 + 220,00 + 10,00 + 0,45. This field shows no
    // thousands separator, while the taxable amounts do.
    EXPECT_EQ(w->text6->text(), "1230,45");
    EXPECT_EQ(c.controp[0]->text(), "RICAVI VENDITE");
    EXPECT_EQ(c.imponibile[0]->text(), "1.000,00");
    EXPECT_EQ(c.codiva[0]->text(), "22");
    EXPECT_EQ(c.importoiva[0]->text(), "220,00");
    EXPECT_EQ(c.imponibile[1]->text(), "10,00");
    EXPECT_EQ(c.importoiva[1]->text(), "0,45");
    EXPECT_EQ(c.controp[2]->text(), "");
    // Getting the focus keeps the loaded dates.
    w->text3->setFocus();
    EXPECT_EQ(w->text3->testo(), "31/01/2025");
    w->text1->setFocus();
    EXPECT_EQ(w->text1->testo(), "03/02/2025");
    // Its own number is no duplicate; leaving it keeps the date loaded.
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    // The event is sent by hand, so the exit code of the number runs while the real focus stays in
    // text1. An exit that filled in the registration date would show 03/02/2025 here.
    QApplication::sendEvent(w->text2, &uscita);
    EXPECT_EQ(w->text3->testo(), "31/01/2025");
    // Enter presses nothing.
    QTest::keyClick(w->text1, Qt::Key_Return);
    // A QDialog normally passes Enter to its default button; the window still open and the
    // archives unchanged show that neither command ran.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(risposte.ricevuti.size(), 0u);
}

TEST_F(Mcfv2, RegistraInvariataSostituisceLaRegistrazione) {
    // The paid deadline stays as it was; the open one comes again under a
    // new key.
    QStringList attese = scadenze();
    ASSERT_EQ(attese[1].split(' ')[0], "00000002");
    // The expected line is the open deadline with only its key changed. It is appended, since
    // 00000006 sorts last, and must be built before removeAt takes its source away.
    attese << QStringList(attese[1].split(' ').mid(1)).join(' ').prepend("00000006 ");
    attese.removeAt(1);
    auto w = apri();
    const auto commit = VmxCommitCount();
    w->Command1->click();
    // Deleting the old records and writing the new ones must share one commit, or a failure
    // between them could leave the invoice missing.
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    // One counter serves the registration and its rows: the old invoice held 58 with rows 59 and
    // 60, the new one takes 61, then 62 and 63.
    EXPECT_EQ(chiavi<recivavendite>("iv"), QStringList({" 62", " 63"}));
    for (const auto& l : tutti<recivavendite>("iv")) {
        EXPECT_EQ(l.record.numreg, "00000061");
        EXPECT_EQ(l.record.numerodocumento, "00007");
        EXPECT_EQ(l.record.datadocumento, "31/01/2025");
    }
    // The typed rows of the old number stay beside the new ones.
    EXPECT_EQ(chiavi<recrigaregistrazione>("tt"), QStringList({" 10", " 11", " 12", " 9"}));
    // Its two deadlines again, the paid one's payment kept; the others as
    // they were.
    EXPECT_EQ(scadenze(), attese);
    EXPECT_EQ(attese.size(), 5);
    EXPECT_EQ(progressivo("iv"), 63);
}

TEST_F(Mcfv2, EliminaAnnullaInUnaTransazione) {
    auto w = apri();
    const auto prima = stato();
    const auto commit = VmxCommitCount();
    // The paid deadline is told first: stopped, nothing changes and the
    // window stays.
    const QString pagata = "1 scadenza già pagata, per 615,23, sarà eliminata con il suo pagamento";
    // The last argument is the answer given to the box, here cancel. The second announcement
    // leaves it out, and the annulment goes ahead.
    risposte.atteso(ui::esclamazione, "ATTENZIONE", pagata, ui::rannulla);
    w->Command4->click();
    risposte.verifica();
    EXPECT_EQ(VmxCommitCount(), commit);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stato(), prima);
    risposte.atteso(ui::esclamazione, "ATTENZIONE", pagata);
    w->Command4->click();
    risposte.verifica();
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(chiavi<recivavendite>("iv"), QStringList());
    EXPECT_EQ(chiavi<recrigaregistrazione>("tt"), QStringList({" 10", " 9"}));
    // Last year's invoice 7, invoice 9, the other customer's 7.
    EXPECT_EQ(chiavi<recscadenzacliente>("sd"), QStringList({"00000003", "00000004", "00000005"}));
}

TEST_F(Mcfv2, EscapeChiudeSenzaAnnullare) {
    auto w = apri();
    const auto prima = stato();
    const auto commit = VmxCommitCount();
    QTest::keyClick(w->text1, Qt::Key_Escape);
    EXPECT_EQ(VmxCommitCount(), commit);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(chiavi<recivavendite>("iv"), QStringList({" 59", " 60"}));
}

TEST_F(Mcfv2, NumeroDiUnAltraRegistrazioneRifiutato) {
    auto altra = fattura();
    altra.numero = "8";
    // Registered directly, without a window, and before the snapshot below, so that only the
    // refused revision is measured.
    ASSERT_TRUE(registrazioni::registra(registrazioni::tipo(registrazioni::Genere::fatturavendita), altra).registrata);
    auto w = apri();
    const auto prima = stato();
    w->text2->setText("8");
    risposte.atteso(ui::esclamazione, "Errore", "Fattura già registrata");
    w->Command1->click();
    risposte.verifica();
    EXPECT_TRUE(w->text2->hasFocus());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stato(), prima);
}

TEST_F(Mcfv2, NonTrovataNonScriveNulla) {
    const auto prima = stato();
    auto w = apri("00000099");
    EXPECT_EQ(w->text2->text(), "");
    EXPECT_EQ(w->text5->text(), "");
    EXPECT_EQ(w->corpo->controp[0]->text(), "");
    const auto commit = VmxCommitCount();
    // With nothing loaded there is nothing to annul: the command closes the window without opening
    // a transaction.
    w->Command4->click();
    EXPECT_EQ(VmxCommitCount(), commit);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stato(), prima);
}

TEST_F(Mcfv2, DueFinestreAnnullataNellaPrima) {
    auto a = apri();
    // Both windows must load before either one writes, so that the second holds a registration
    // that has since gone.
    auto b = apri();
    // Annulled in the first: the second registers nothing and says why, at
    // once.
    risposte.atteso(ui::esclamazione, "ATTENZIONE",
                    "1 scadenza già pagata, per 615,23, sarà eliminata con il suo pagamento");
    a->Command4->click();
    risposte.verifica();
    const auto annullata = stato();
    attiva(*b);
    b->corpo->imponibile[0]->setFocus();
    risposte.atteso(ui::esclamazione, "Errore",
                    "Il documento è stato modificato da un'altra postazione: caricarlo di nuovo");
    b->Command1->click();
    risposte.verifica();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(stato(), annullata);
    b->Command4->click();
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(stato(), annullata);

}

TEST_F(Mcfv2, DueFinestreRivistaNellaPrima) {
    auto a = apri();
    auto b = apri();
    a->Command1->click();
    ASSERT_EQ(a->result(), QDialog::Accepted);
    const auto rivista = stato();
    attiva(*b);
    // The number is the new registration's now: the change is told, not the
    // number.
    b->corpo->imponibile[0]->setFocus();
    // Number 7 now belongs to registration 61 while this window still holds 58. Were the duplicate
    // check to answer first, the user would be told to change a number that is right.
    risposte.atteso(ui::esclamazione, "Errore",
                    "Il documento è stato modificato da un'altra postazione: caricarlo di nuovo");
    b->Command1->click();
    risposte.verifica();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(stato(), rivista);
    // "&Elimina" leaves the new registration alone.
    b->Command4->click();
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(stato(), rivista);
    // The annulment goes by the registration number loaded, 58, and not by invoice number 7, which
    // would have found these rows.
    EXPECT_EQ(chiavi<recivavendite>("iv"), QStringList({" 62", " 63"}));
}

TEST_F(Mcfv2, GuastoTuttoONiente) {
    auto w = apri();
    const auto prima = stato();
    // Each case names the archive, the call and which occurrence of it fails, then the operation,
    // name and position the error box must show. Failing the second delete or put on "iv" matters
    // most, because the first has already been done and has to be undone. A failed commit is
    // reported like a failed write to "iv".
    const struct {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        const char* operazione;
        const char* nome;
        int posizione;
    } casi[] = {
        {"iv", VmxChiamata::del, 2, "cancellazione dati", "iva vendite", 602},
        {"sd", VmxChiamata::del, 1, "cancellazione dati", "scad. clienti rd", 601},
        {"iv", VmxChiamata::put, 2, "registrazione dati", "iva vendite", 246},
        {"tt", VmxChiamata::put, 1, "registrazione dati", "tt", 250},
        {"iv", VmxChiamata::commit, 1, "registrazione dati", "iva vendite", 246},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.archivio) + " " + c.operazione);
        VmxArmaGuasto(nomearchivio(c.archivio), c.chiamata, c.ennesima, 13);
        atteso(13, c.operazione, c.nome, c.posizione);
        w->Command1->click();
        risposte.verifica();
        // A fault that was not reached would otherwise stay armed and strike in the next case.
        VmxDisarmaGuasti();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->text2->text(), "7");
        EXPECT_EQ(stato(), prima);
    }
    // The same window is used after five failures, so its fields and what it remembers of the
    // loaded registration must have survived them. Keys 62 and 63 show that the failed attempts
    // used up no numbers.
    w->Command1->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(chiavi<recivavendite>("iv"), QStringList({" 62", " 63"}));
}

TEST_F(Mcfv2, AperturaDalNumeroDiRegistrazione) {
    registrarevisionefattura();
    EXPECT_TRUE(finestraregistrata("mcfv2"));
    azzeraregistro();
    // The selector's way: the number handed, the window run modally.
    QTimer::singleShot(0, [] {
        // This runs inside the modal loop of aprirevisionefattura, which returns only once the
        // window closes; the timer therefore has to be set before that call.
        auto* w = qobject_cast<mcfv2*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->text2->text(), "7");
        w->Command1->click();
    });
    EXPECT_EQ(aprirevisionefattura("00000058"), QDialog::Accepted);
    EXPECT_EQ(chiavericerca, "00000058");
    EXPECT_EQ(chiavi<recivavendite>("iv"), QStringList({" 62", " 63"}));
}

}  // namespace
