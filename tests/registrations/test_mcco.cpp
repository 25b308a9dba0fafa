// The takings: the receipts row, "Registrazione corrispettivo" driven by
// object name (the VAT of a code, F6, the checks, the posting in one
// transaction) and "Revisione corrispettivo" (loading that only reads,
// "&Registra" that replaces, "&Annulla" that annuls).
#include "registrations/mcco.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/righe.h"
#include "registrazioniprova.h"
#include "support/comuni.h"
#include "support/stampaqstring.h"

namespace {

using namespace registrazioni;

class Mcco : public RegistrazioniProva {
protected:
    // 28/02/2025: 1.000,00 at 22 by the code's exit, gross 110,00 at 20 by F6.
    static void compila(FinestraCorrispettivo& w) {
        w.text1->impostatesto("28/02/2025");
        w.controp[0]->setText("RICAVI VENDITE");
        esci(w.controp[0]);
        w.imponibile[0]->setText("1.000,00");
        w.codiva[0]->setText("22");
        esci(w.codiva[0]);
        w.controp[1]->setText("RICAVI VENDITE");
        w.imponibile[1]->setText("110,00");
        w.codiva[1]->setText("20");
        esci(w.codiva[1]);
        // The gross 110,00 is split at 20%: 110 / 1.20 = 91.666 gives 91,67 taxable, and the
        // remaining 18,33 is the VAT.
        QTest::keyClick(w.importoiva[1], Qt::Key_F6);
    }
    QStringList righeic() {
        QStringList s;
        for (const auto& l : tutti<recivacorrispettivi>("ic")) {
            const auto& r = l.record;
            // QString::number without a format keeps six significant digits and drops trailing
            // zeros: 1000 and 91.67 print whole, but an amount such as 12345.67 would come out as
            // 12345.7 and hide a difference.
            s << QStringList{l.chiave, r.mese, r.datareg, r.descrizione, QString::number(r.imponibile),
                             r.codiceiva, r.aliquota, QString::number(r.imposta), QString::number(r.altriimporti),
                             r.contropartita, r.numreg}
                     .join('|');
        }
        return s;
    }
    QStringList righett() {
        QStringList s;
        // The amounts in these rows are text as the window shows it, with the thousands dot and
        // the decimal comma.
        for (const auto& l : tutti<recrigaregistrazione>("tt"))
            s << QStringList{l.chiave, l.record.numreg, l.record.nomeconto, l.record.imponibile,
                             l.record.codiceiva, l.record.importoiva}
                     .join('|');
        return s;
    }
    // The registration of compila, stored as "00000058".
    void registrata() {
        mcco w;
        attiva(w);
        compila(w);
        w.Command1->click();
        // From 57 the counter goes to 58 for the registration and to 59 and 60 for its rows. A
        // failed ASSERT leaves only this helper, and the calling test would go on.
        ASSERT_EQ(progressivo("iv"), 60);
    }
};

// The row is built from plain values, with no window and no archive, so each field can be checked
// by itself.
TEST(RigaCorrispettivi, OgniCampo) {
    Testata t;
    t.datareg = "29/02/2024";
    t.numreg = "00000301";
    ValoriRiga v;
    v.imponibile = -1000;
    v.codiceiva = "22";
    v.aliquota = 22;
    v.imposta = -220;
    v.contropartita = "00081";
    const recivacorrispettivi r = rigacorrispettivi(t, "Corrispettivo", v);
    EXPECT_EQ(r.mese, "02");
    EXPECT_EQ(r.datareg, "20240229");
    EXPECT_EQ(r.descrizione, "Corrispettivo");
    EXPECT_EQ(r.imponibile, -1000);   // never negated
    EXPECT_EQ(r.codiceiva, "22");
    // The rate is stored as text with a space in front and a dot for decimals, as the 0 and 4.5
    // cases below also show.
    EXPECT_EQ(r.aliquota, " 22");
    EXPECT_EQ(r.imposta, -220);
    EXPECT_EQ(r.altriimporti, 0);
    EXPECT_EQ(r.contropartita, "00081");
    EXPECT_EQ(r.numreg, "00000301");
    v.aliquota = 0;
    EXPECT_EQ(rigacorrispettivi(t, "", v).aliquota, " 0");
    v.aliquota = 4.5;
    EXPECT_EQ(rigacorrispettivi(t, "", v).aliquota, " 4.5");
}

TEST_F(Mcco, RegistraInUnaTransazione) {
    mcco w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Registrazione corrispettivo");
    EXPECT_EQ(w.text4->text(), "Corrispettivo");
    compila(w);
    EXPECT_EQ(w.importoiva[0]->text(), "220,00");
    EXPECT_EQ(w.imponibile[1]->text(), "91,67");
    EXPECT_EQ(w.importoiva[1]->text(), "18,33");
    // The count is taken just before the click: both archives' rows and the counters must go in
    // with a single commit.
    const auto commit = VmxCommitCount();
    w.Command1->click();
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    // The account typed by name is stored in the receipts row by its code, 00070.
    EXPECT_EQ(righeic(), QStringList({" 59|02|20250228|Corrispettivo|1000|22| 22|220|0|00070|00000058",
                                      " 60|02|20250228|Corrispettivo|91.67|20| 20|18.33|0|00070|00000058"}));
    // Keys are ordered as text, so " 10" comes before " 9" although row 9 was written first.
    EXPECT_EQ(righett(), QStringList({" 10|00000058|RICAVI VENDITE|91,67|20|18,33",
                                      " 9|00000058|RICAVI VENDITE|1.000,00|22|220,00"}));
    EXPECT_EQ(progressivo("iv"), 60);
    EXPECT_EQ(progressivo("dati"), 10);
    // After posting, the window is ready for the next takings: the rows used are emptied, the
    // description returns to its default and the date to the blank mask.
    for (size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(w.controp[n]->text(), "");
        EXPECT_EQ(w.imponibile[n]->text(), "");
        EXPECT_EQ(w.codiva[n]->text(), "");
        EXPECT_EQ(w.importoiva[n]->text(), "");
    }
    EXPECT_EQ(w.text4->text(), "Corrispettivo");
    EXPECT_EQ(w.text1->testo(), mascheradata);
}

// A date alone is enough to register: the counter moves from 57 to 58 for the registration number,
// but no receipts row is written.
TEST_F(Mcco, NoveRigheVuotePrendonoUnNumero) {
    mcco w;
    attiva(w);
    w.text1->impostatesto("28/02/2025");
    w.Command1->click();
    EXPECT_EQ(progressivo("iv"), 58);
    EXPECT_EQ(righeic(), QStringList());
}

TEST_F(Mcco, Controlli) {
    mcco w;
    attiva(w);
    w.text1->impostatesto("28/02/2025");
    // A negative line without an account is refused as a positive one.
    w.imponibile[0]->setText("-100,00");
    w.codiva[0]->setText("22");
    // The space at the end belongs to the expected text.
    risposte.atteso(ui::esclamazione, "Errore", "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ");
    w.Command1->click();
    risposte.verifica();
    EXPECT_EQ(QApplication::focusWidget(), w.controp[0]);
    // The taxable amount and the code are emptied so that only the VAT is left without an account,
    // which has its own message.
    w.imponibile[0]->clear();
    w.codiva[0]->clear();
    w.importoiva[0]->setText("-22,00");
    risposte.atteso(ui::esclamazione, "Errore", "E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO");
    w.Command1->click();
    risposte.verifica();
    // The fields checked again: an account made a customer since it was left.
    w.importoiva[0]->clear();
    w.controp[0]->setText("RICAVI VENDITE");
    w.imponibile[0]->setText("100,00");
    w.codiva[0]->setText("22");
    // The account is rewritten as type "c" while the window is open and the field is not left
    // again, so only the check made by "&Registra" can notice it.
    conto("00070", "RICAVI VENDITE", "c", "");
    w.Command1->click();
    EXPECT_EQ(QApplication::focusWidget(), w.controp[0]);
    // A non-deductible code.
    conto("00070", "RICAVI VENDITE", "cc", "");
    w.codiva[0]->setText("IN");
    w.Command1->click();
    EXPECT_EQ(QApplication::focusWidget(), w.codiva[0]);
    // A date that does not exist.
    w.codiva[0]->setText("22");
    // The code is put right first, which leaves the date as the only thing to refuse.
    w.text1->impostatesto("31/02/2025");
    risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
    w.Command1->click();
    risposte.verifica();
    // None of the refusals has used up a number: the counter is still at its starting value.
    EXPECT_EQ(progressivo("iv"), 57);
    EXPECT_EQ(righeic(), QStringList());
}

TEST_F(Mcco, CodiceIvaEF6) {
    mcco w;
    attiva(w);
    // Rate 0: its description, the VAT emptied.
    w.imponibile[0]->setText("50,00");
    w.importoiva[0]->setText("1,00");
    w.codiva[0]->setText("N8");
    // Leaving a code of rate 0 shows its description in a message, which has to be expected before
    // the field is left.
    risposte.atteso(ui::informazione, "CODICE IVA", "NON IMPONIBILE ART.8");
    esci(w.codiva[0]);
    risposte.verifica();
    EXPECT_EQ(w.importoiva[0]->text(), "");
    // Non-deductible: refused on leaving, split by F6.
    w.codiva[0]->setText("IN");
    esci(w.codiva[0]);
    EXPECT_EQ(QApplication::focusWidget(), w.codiva[0]);
    QTest::keyClick(w.importoiva[0], Qt::Key_F6);
    // The gross 50,00 is split at 10%: 50 / 1.10 = 45,45, and 4,55 is the rest. F6 accepts the
    // code that leaving the field refused.
    EXPECT_EQ(w.imponibile[0]->text(), "45,45");
    EXPECT_EQ(w.importoiva[0]->text(), "4,55");
    // An empty code: nothing changes, whatever code was read last.
    w.imponibile[1]->setText("50,00");
    const int beep = risposte.beeps;
    // The code read last is the one of row 0, so a split here would mean that its rate had been
    // kept. The beep is the only effect.
    QTest::keyClick(w.importoiva[1], Qt::Key_F6);
    EXPECT_EQ(risposte.beeps, beep + 1);
    EXPECT_EQ(w.imponibile[1]->text(), "50,00");
    EXPECT_EQ(w.importoiva[1]->text(), "");
    // A code not found: nothing.
    w.codiva[1]->setText("ZZ");
    QTest::keyClick(w.importoiva[1], Qt::Key_F6);
    EXPECT_EQ(w.imponibile[1]->text(), "50,00");
}

TEST_F(Mcco, GuastoTuttoONiente) {
    mcco w;
    attiva(w);
    compila(w);
    // Taken after the form is filled and before any posting, so it serves as the reference for
    // each of the failures.
    const auto prima = stato();
    // The failing call is chosen so that something has already been written: at the second put a
    // first row is in, and at the commit all the rows are. The last fields are what the error
    // message must name.
    const struct {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        const char* operazione;
        const char* nome;
        int posizione;
    } casi[] = {
        {"ic", VmxChiamata::put, 2, "registrazione dati", "iva corrisp.", 297},
        {"tt", VmxChiamata::put, 2, "registrazione dati", "tt", 300},
        {"ic", VmxChiamata::commit, 1, "registrazione dati", "iva corrisp.", 297},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.archivio) + " " + c.operazione);
        VmxArmaGuasto(nomearchivio(c.archivio), c.chiamata, c.ennesima, 13);
        atteso(13, c.operazione, c.nome, c.posizione);
        w.Command1->click();
        risposte.verifica();
        VmxDisarmaGuasti();
        // The form keeps what it held, so the user can try again without typing.
        EXPECT_EQ(w.imponibile[1]->text(), "91,67");
        EXPECT_EQ(stato(), prima);
    }
    // With the faults disarmed, the same window registers the same rows, which shows that the
    // failures left nothing half open.
    w.Command1->click();
    EXPECT_EQ(righeic().size(), 2);
}

TEST_F(Mcco, RevisioneCaricaSoltantoEAnnulla) {
    registrata();
    const QStringList ic = righeic();
    chiavericerca = "00000058";
    {
        mcco2 w;
        attiva(w);
        EXPECT_EQ(w.windowTitle(), "Revisione corrispettivo");
        EXPECT_EQ(w.text1->testo(), "28/02/2025");
        EXPECT_EQ(w.text4->text(), "Corrispettivo");
        EXPECT_EQ(w.corpo->imponibile[0]->text(), "1.000,00");
        EXPECT_EQ(w.corpo->importoiva[1]->text(), "18,33");
        // Open, nothing is taken out yet.
        EXPECT_EQ(righeic(), ic);
        // Annulling takes the registration's receipts rows out, yet the dialog closes as Rejected:
        // a caller can't read that result as "nothing changed". The two "tt" rows stay.
        w.Command4->click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(righeic(), QStringList());
    EXPECT_EQ(righett().size(), 2);
}

TEST_F(Mcco, RevisioneRegistraSostituisce) {
    registrata();
    chiavericerca = "00000058";
    mcco2 w;
    attiva(w);
    // A VAT typed over: its value is the text's.
    w.corpo->importoiva[0]->setText("219,00");
    w.corpo->importoiva[1]->setText("19,33");
    const auto commit = VmxCommitCount();
    w.Command1->click();
    // Taking out the old rows and writing the new ones share one commit, so a failure can't leave
    // the takings missing or doubled.
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The counter goes on from 60: 61 is the new registration number, 62 and 63 are its rows, and
    // the old rows 59 and 60 are gone.
    EXPECT_EQ(righeic(), QStringList({" 62|02|20250228|Corrispettivo|1000|22| 22|219|0|00070|00000061",
                                      " 63|02|20250228|Corrispettivo|91.67|20| 20|19.33|0|00070|00000061"}));
    // The "tt" rows are added to, not replaced: two from the first registration and two from the
    // revision.
    EXPECT_EQ(righett().size(), 4);
}

}  // namespace
