// The registration selector (a day's lines of each register, the revision
// form decided by the registration, the forms plugged in by name) and the
// freeing of a purchase protocol in one transaction.
#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "registrations/ann.h"
#include "registrations/mcfv2.h"
#include "registrations/registra.h"
#include "registrations/rinumerazione.h"
#include "registrations/revisionefatturaprova.h"
#include "registrations/selettore.h"
#include "registrations/varprot.h"
#include "support/osservatore.h"
#include "support/comuni.h"

namespace {

using selettore::Registro;

// Builds a purchase row at code 22. Document number, document date and party are fixed, so the
// expected listing lines below can spell them out. `altri` fills the amount outside taxable and
// VAT, and is 0 unless a test gives it.
recivaacquisti acquisto(const QString& prot, const QString& data, double imponibile, double imposta,
                        const QString& numreg, double altri = 0) {
    recivaacquisti r;
    r.protocollo = prot;
    r.numerodocumento = "00033";
    r.datadocumento = "01/02/2025";
    r.intestatario = "00062";
    r.imponibile = imponibile;
    r.codiceiva = "22";
    r.imposta = imposta;
    r.datareg = data;
    r.altriimporti = altri;
    // The date is turned round so that keys sort by day, then protocol: "03/02/2025" with "00012"
    // gives "2025020300012". `data` must be dd/mm/yyyy, as the pieces are cut by position.
    r.chiavedata = data.mid(6, 4) + data.mid(3, 2) + data.left(2) + prot;
    r.numreg = numreg;
    return r;
}

// Builds a sales row whose VAT is computed at 22 per cent, so a negative `imponibile` gives a
// negative VAT too. A row with `origine` other than 0 is used below as one the listing must leave
// out.
recivavendite vendita(const QString& numero, const QString& data, double imponibile, const QString& numreg,
                      double origine = 0) {
    recivavendite r;
    r.numerodocumento = numero;
    r.datadocumento = data;
    r.intestatario = "00061";
    r.imponibile = imponibile;
    r.codiceiva = "22";
    r.imposta = imponibile * 0.22;
    r.datareg = data;
    r.chiavedata = data.mid(6, 4) + data.mid(3, 2) + data.left(2) + numero;
    r.numreg = numreg;
    r.origine = origine;
    return r;
}

// Here `data` is yyyymmdd, unlike the two builders above, because the receipts rows hold their
// date in that form. The VAT is a tenth of the taxable amount, to agree with code 10.
recivacorrispettivi corrispettivo(const QString& data, double imponibile, const QString& numreg) {
    recivacorrispettivi r;
    r.datareg = data;
    r.descrizione = "Corrispettivo";
    r.imponibile = imponibile;
    r.codiceiva = "10";
    r.imposta = imponibile / 10;
    r.numreg = numreg;
    return r;
}

// The table of revision forms is shared state that outlives a test, so it is emptied on both sides
// of each one: a form plugged in by one test must not answer in the next.
class Selettore : public RegistrazioniProva {
protected:
    void SetUp() override {
        RegistrazioniProva::SetUp();
        selettore::azzeraformerevisione();
    }
    void TearDown() override {
        selettore::azzeraformerevisione();
        RegistrazioniProva::TearDown();
    }
    QStringList righe(Registro r, const QString& data) {
        QStringList s;
        for (const auto& v : selettore::scandisci(r, data)) s << v.riga;
        return s;
    }
    // Pairs each row's registration number with the name of the form that would open it, in
    // listing order. A row with no form gives an empty name, hence an entry ending in a blank,
    // such as "00000005 ".
    QStringList forme(Registro r, const QString& data) {
        QStringList s;
        for (const auto& v : selettore::scandisci(r, data)) s << v.numreg + ' ' + selettore::formarevisione(v);
        return s;
    }
};

TEST_F(Selettore, Intestazioni) {
    for (Registro r : {Registro::acquisti, Registro::vendite, Registro::corrispettivi})
        EXPECT_EQ(selettore::intestazione(r).size(), 104);
    EXPECT_EQ(selettore::intestazione(Registro::vendite),
              "Data reg.   N.fatt.Data fatt.   Descrizione                   Imponibile Cod.iva      Iva  altri importi");
    EXPECT_EQ(selettore::intestazione(Registro::acquisti).mid(13, 5), "Prot.");
    EXPECT_EQ(selettore::intestazioneiniziale().right(13), "Altri importi");
}

TEST_F(Selettore, RigheDelGiornoAcquisti) {
    // One row before the day asked for, two on it and one after, so the scan has to both skip the
    // earlier row and stop at the later one.
    scrivi("ia", "       1", acquisto("00011", "02/02/2025", 50, 11, "00000001"));
    scrivi("ia", "       2", acquisto("00012", "03/02/2025", 1000, 220, "00000002"));
    scrivi("ia", "       3", acquisto("00013", "03/02/2025", 0, 0, "00000003", -250));
    scrivi("ia", "       4", acquisto("00014", "04/02/2025", 70, 0, "00000004"));
    const QStringList r = righe(Registro::acquisti, "03/02/2025");
    ASSERT_EQ(r.size(), 2);
    // Protocol 00012 is shown as 12, right-aligned, and the other amounts, being 0, are left
    // blank. The registration number fills the last 8 of the 115 characters, from offset 107,
    // beyond the 104 of the heading.
    EXPECT_EQ(r[0], "03/02/2025      12 01/02/2025   FORNITURE GIALLI                 1000,00    22      220,00"
                    "                 00000002");
    EXPECT_EQ(r[0].size(), 115);
    // Offset 90, 11 characters wide, is the column of the other amounts. It is the only amount
    // this row has.
    EXPECT_EQ(r[1].mid(90, 11), "    -250,00");
    // A day without rows, and one whose first row is a later day's.
    EXPECT_TRUE(righe(Registro::acquisti, "05/02/2025").isEmpty());
}

TEST_F(Selettore, NumeriMaiTroncati) {
    euro = 0;
    // The VAT is 22 per cent of the taxable amount with the fraction dropped: 2716049358,22
    // becomes 2716049358.
    scrivi("ia", "       1", acquisto("00012", "03/02/2025", 12345678901, 2716049358, "00000002"));
    const QStringList r = righe(Registro::acquisti, "03/02/2025");
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].contains(" 12345678901")) << r[0].toStdString();
    EXPECT_TRUE(r[0].contains(" 2716049358")) << r[0].toStdString();
    EXPECT_TRUE(r[0].endsWith("00000002"));
    // One character more than the usual 115: a figure too wide for its column pushes the rest of
    // the line to the right instead of losing a digit, and the registration number stays whole at
    // the end.
    EXPECT_EQ(r[0].size(), 116);
}

TEST_F(Selettore, VenditeSenzaDocumentiECorrispettivi) {
    // Of these three rows only the second is listed: the first has `origine` 2 and the third
    // belongs to the next day.
    scrivi("iv", "       1", vendita("00001", "03/02/2025", 400, "00000010", 2));
    scrivi("iv", "       2", vendita("00002", "03/02/2025", 100, "00000011"));
    scrivi("iv", "       3", vendita("00003", "04/02/2025", 100, "00000012"));
    const QStringList v = righe(Registro::vendite, "03/02/2025");
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].left(32), "03/02/2025       2 03/02/2025   ");
    EXPECT_EQ(v[0].mid(32, 16), "CARTOLERIA NERI ");
    EXPECT_TRUE(v[0].endsWith("00000011"));

    scrivi("ic", "       1", corrispettivo("20250203", 0, "00000020"));
    scrivi("ic", "       2", corrispettivo("20250204", 90, "00000021"));
    // The day is asked for as dd/mm/yyyy although these rows hold yyyymmdd, so the scan has to
    // match the two forms and show the first.
    const QStringList c = righe(Registro::corrispettivi, "03/02/2025");
    ASSERT_EQ(c.size(), 1);
    // Amounts of 0 are left blank while the VAT code stays. With no document number or date, the
    // description still starts at offset 32, where the other registers put the party's name.
    EXPECT_EQ(c[0], "03/02/2025                      Corrispettivo                               10"
                    "                             00000020");
}

// A party not in the accounts: its line shows no name, after the report, and
// the listing ends with it.
TEST_F(Selettore, IntestatarioMancante) {
    const auto di = [](recivavendite r, const char* intestatario) {
        r.intestatario = intestatario;
        return r;
    };
    scrivi("iv", "       1", vendita("00001", "03/02/2025", 100, "00000010"));
    scrivi("iv", "       2", di(vendita("00002", "03/02/2025", 200, "00000011"), "00099"));
    scrivi("iv", "       3", vendita("00003", "03/02/2025", 300, "00000012"));
    // The expected error has to be declared before the scan that raises it; `verifica` then checks
    // that it came.
    atteso(1, "lettura dati", "piano conti", 802);
    const QStringList v = righe(Registro::vendite, "03/02/2025");
    risposte.verifica();
    // Two lines and not three: the row with the unknown party 00099 is still listed, but the good
    // row after it is not reached.
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].mid(32, 16), "CARTOLERIA NERI ");
    EXPECT_EQ(v[1].mid(32, 16), QString(16, ' '));
    EXPECT_TRUE(v[1].endsWith("00000011"));
    EXPECT_EQ(risposte.beeps, 1);
}

// The form is the registration's, whatever its line shows.
TEST_F(Selettore, FormaDallaRegistrazione) {
    // An invoice with a negative row: both rows open the invoice.
    scrivi("ia", "       1", acquisto("00012", "03/02/2025", 1000, 220, "00000002"));
    // Registration 00000002 adds up to 1000 - 100 = 900, so its negative row gives MCFA2 as well.
    // 00000003 is negative as a whole and gives MCCA2.
    scrivi("ia", "       2", acquisto("00012", "03/02/2025", -100, -22, "00000002"));
    scrivi("ia", "       3", acquisto("00013", "03/02/2025", -300, -66, "00000003"));
    // Taxable and VAT at 0 with another amount present choose mcyy2. With that amount at 0 too, as
    // in the next row, the name is empty.
    scrivi("ia", "       4", acquisto("00014", "03/02/2025", 0, 0, "00000004", 15));
    scrivi("ia", "       5", acquisto("00015", "03/02/2025", 0, 0, "00000005"));
    // Rows that cancel out: each row's own sign.
    scrivi("ia", "       6", acquisto("00016", "03/02/2025", 40, 0, "00000006"));
    // 40 and -40 add up to 0, which decides nothing, so this row gives MCCA2 and the one before it
    // MCFA2, within the same registration.
    scrivi("ia", "       7", acquisto("00016", "03/02/2025", -40, 0, "00000006"));
    EXPECT_EQ(forme(Registro::acquisti, "03/02/2025"),
              QStringList({"00000002 MCFA2", "00000002 MCFA2", "00000003 MCCA2", "00000004 mcyy2", "00000005 ",
                           "00000006 MCFA2", "00000006 MCCA2"}));
    scrivi("iv", "       1", vendita("00002", "03/02/2025", 100, "00000011"));
    scrivi("iv", "       2", vendita("00003", "03/02/2025", -100, "00000012"));
    EXPECT_EQ(forme(Registro::vendite, "03/02/2025"), QStringList({"00000011 mcfv2", "00000012 mccv2"}));
    // A receipt of 0 still has a form, unlike the purchase of 0 above: the amounts do not matter
    // in this register.
    scrivi("ic", "       1", corrispettivo("20250203", 0, "00000020"));
    EXPECT_EQ(forme(Registro::corrispettivi, "03/02/2025"), QStringList({"00000020 mcco2"}));
}

class Ann : public Selettore {
protected:
    // Leaves the date field with `data` in it, for the register `opzione`.
    static void elenca(ANN& w, const char* opzione, const QString& data) {
        // The register comes first, since clicking it empties the list. The list is filled when
        // the focus leaves the date, so the field must really hold the focus before it moves to
        // `Command2`; the window has to be active for that.
        w.findChild<QRadioButton*>(opzione)->click();
        w.text1->setFocus();
        w.text1->impostatesto(data);
        w.Command2->setFocus();
    }
};

TEST_F(Ann, FinestraEDispatch) {
    scrivi("ia", "       4", acquisto("00014", "03/02/2025", 0, 0, "00000004", 15));
    scrivi("ia", "       5", acquisto("00015", "03/02/2025", 0, 0, "00000005"));
    QStringList aperte;
    for (const char* nome : {"MCFA2", "mcyy2"})
        selettore::registraformarevisione(nome, [&aperte, nome](const QString& n) {
            // The two globals are read at the moment of opening, to show that the selector has set
            // them before it calls the form.
            aperte << QString(nome) + ' ' + n + ' ' + appoggio2 + ' ' + chiavericerca;
            return 1;
        });
    {
        ANN w;
        attiva(w);
        EXPECT_EQ(w.windowTitle(), "Revisione/annullamento registrazioni");
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(w.text1->testo(), "14/02/2025");
        EXPECT_TRUE(w.text1->hasFocus());
        EXPECT_TRUE(w.Option1->isChecked());
        EXPECT_EQ(w.Label2->text(), selettore::intestazioneiniziale());
        elenca(w, "Option2", "03/02/2025");
        EXPECT_EQ(w.Label2->text(), selettore::intestazione(Registro::vendite));
        // Only purchases were written, so the sales register lists nothing for the same day.
        EXPECT_EQ(w.List1->count(), 0);
        elenca(w, "Option1", "03/02/2025");
        ASSERT_EQ(w.List1->count(), 2);
        // No line chosen: a beep, the window stays.
        w.Command1->click();
        EXPECT_EQ(risposte.beeps, 1);
        EXPECT_TRUE(w.isVisible());
        // Both amounts 0: nothing opens, the window closes.
        w.List1->setCurrentRow(1);
        // The second line is 00000005, whose form name is empty. That counts as a finished choice,
        // not as an error, hence `Accepted`.
        w.Command1->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    ANN w;
    attiva(w);
    elenca(w, "Option3", "03/02/2025");
    EXPECT_EQ(w.List1->count(), 0);
    // Clicking a register empties the list.
    elenca(w, "Option1", "03/02/2025");
    ASSERT_EQ(w.List1->count(), 2);
    w.Option2->click();
    EXPECT_EQ(w.List1->count(), 0);
    elenca(w, "Option1", "03/02/2025");
    w.List1->setCurrentRow(0);
    w.Command1->click();
    // Form name, number passed, `appoggio2` and `chiavericerca`; `appoggio2` is 1 for a purchases
    // row. The single entry also proves that the earlier choice of 00000005 called no form.
    EXPECT_EQ(aperte, QStringList({"mcyy2 00000004 1 00000004"}));
    EXPECT_FALSE(w.isVisible());
}

// The right button on the date pops up the shared edit menu over it.
TEST_F(Ann, MenuModificaSullaData) {
    ANN w;
    attiva(w);
    // The focus is taken off the date first, so that finding it there afterwards proves the right
    // click brought it back.
    w.Command2->setFocus();
    QTest::mouseClick(w.text1, Qt::RightButton, {}, QPoint(5, 5));
    QMenu* pop1 = controlli::menumodifica();
    EXPECT_TRUE(pop1->isVisible());
    EXPECT_TRUE(w.text1->hasFocus());
    // The menu is shared and does not go away with the window, so it is closed here rather than
    // left open for later tests.
    pop1->hide();
}

// The row asks for MCFA2, but `SetUp` has emptied the table. A form with a name and no opener
// beeps and keeps the window, whereas an empty name closes it.
TEST_F(Ann, FormaNonDisponibile) {
    scrivi("ia", "       1", acquisto("00012", "03/02/2025", 1000, 220, "00000002"));
    ANN w;
    attiva(w);
    elenca(w, "Option1", "03/02/2025");
    w.List1->setCurrentRow(0);
    w.Command1->click();
    EXPECT_EQ(risposte.beeps, 1);
    EXPECT_TRUE(w.isVisible());
}

// This fixture does not derive from `Selettore`, so its test has to empty the table of forms
// itself, before and after.
class AnnFattura : public RevisioneFatturaProva {};

// The sales invoice revision opens through the table the selector fills.
TEST_F(AnnFattura, AprelaRevisioneFatturaVendita) {
    selettore::azzeraformerevisione();
    registraselettore();
    ASSERT_NE(selettore::aperturarevisione("mcfv2"), nullptr);
    // Taken before the window opens and compared at the end: opening a revision and closing it
    // without storing must change nothing.
    const auto prima = stato();
    ANN w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Option2->click();
    w.text1->setFocus();
    w.text1->impostatesto("03/02/2025");
    w.Command2->setFocus();
    ASSERT_EQ(w.List1->count(), 2);
    w.List1->setCurrentRow(1);
    QString numero, caricata;
    // The click on `Command1` does not return while the revision is open, so the check is queued
    // beforehand and runs inside the revision's own event loop. Closing the form there lets the
    // click return.
    QTimer::singleShot(0, [&] {
        auto* r = qobject_cast<mcfv2*>(QApplication::activeModalWidget());
        ASSERT_NE(r, nullptr);
        numero = r->text2->text();
        caricata = chiavericerca;
        r->close();
    });
    w.Command1->click();
    EXPECT_EQ(numero, "7");
    EXPECT_EQ(caricata, "00000058");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stato(), prima);
    selettore::azzeraformerevisione();
}

class Varprot : public RegistrazioniProva {
protected:
    // Gives each row as key, protocol and last five characters of the key date, for example
    // "1:00001:00001". The protocol is held in both fields, so a move that updated only one of
    // them shows up.
    QStringList protocolli() {
        QStringList s;
        for (const auto& l : tutti<recivaacquisti>("ia"))
            s << l.chiave.trimmed() + ':' + l.record.protocollo + ':' + l.record.chiavedata.right(5);
        return s;
    }
    // Rows 1 to 10 get protocols 00001 to 00010 and registrations 00000001 to 00000010, all on one
    // day, so key, protocol and registration agree until something moves.
    void dieci() {
        for (int i = 1; i <= 10; ++i)
            scrivi("ia", QStringLiteral("%1").arg(i, 8),
                   acquisto(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), "03/02/2025", 10, 2,
                            QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))));
    }
};

TEST_F(Varprot, RendeLiberoIlProtocollo) {
    dieci();
    scrivi("ia", "      11", acquisto("", "03/02/2025", 10, 2, "00000011"));
    VARPROT w;
    EXPECT_EQ(w.windowTitle(), "Variazione numero di protocollo registro iva acquisti");
    w.text1->setText("5");
    w.Command1->click();
    EXPECT_EQ(w.text1->text(), "");
    QStringList attesi;
    for (int i = 1; i <= 10; ++i) {
        // Protocols below 5 stay, the others go up by one: row 4 keeps 00004, row 5 takes 00006
        // and row 10 takes 00011, leaving 00005 free.
        const QString p = QStringLiteral("%1").arg(i < 5 ? i : i + 1, 5, 10, QLatin1Char('0'));
        attesi << QString::number(i) + ':' + p + ':' + p;
    }
    attesi << "11::50203";  // no protocol: untouched, its key date as written
    EXPECT_EQ(protocolli(), attesi);
    // The tenth row: its key date follows the new protocol, while its registration number stays
    // the old one.
    EXPECT_EQ(tutti<recivaacquisti>("ia")[9].record.chiavedata, "2025020300011");
    EXPECT_EQ(tutti<recivaacquisti>("ia")[9].record.numreg, "00000010");
    EXPECT_EQ(progressivo("prot1"), 40);
}

TEST_F(Varprot, RifiutiSenzaModifiche) {
    dieci();
    const auto prima = protocolli();
    VARPROT w;
    // Zero and an empty field are refused with a beep alone; a number that is merely not
    // registered, such as 12 here, gets a box and stays in the field.
    for (const char* n : {"0", ""}) {
        w.text1->setText(n);
        w.Command1->click();
    }
    EXPECT_EQ(risposte.beeps, 2);
    risposte.atteso(ui::esclamazione, "Errore", "Protocollo non registrato");
    w.text1->setText("12");
    w.Command1->click();
    risposte.verifica();
    EXPECT_EQ(w.text1->text(), "12");
    // 99999 is the highest number five digits can hold and could not go up by one, so its presence
    // blocks the move even when a much lower protocol, 7, is asked for.
    scrivi("ia", "      12", acquisto("99999", "04/02/2025", 10, 2, "00000012"));
    risposte.atteso(ui::esclamazione, "Errore",
                    "Il protocollo 99999 è registrato: nessun protocollo può essere spostato");
    w.text1->setText("7");
    w.Command1->click();
    risposte.verifica();
    // The row 99999 added above is left out of the comparison, as it was not there when `prima`
    // was taken.
    EXPECT_EQ(protocolli().mid(0, 10), prima);
}

// A failed rewrite, at any row, leaves every protocol as it was.
TEST_F(Varprot, GuastoNonCambiaNulla) {
    dieci();
    const auto prima = protocolli();
    VARPROT w;
    // Freeing 5 rewrites six rows, 00005 to 00010, so the fault falls on the first, on one in the
    // middle and on the last.
    for (int k : {1, 3, 6}) {
        SCOPED_TRACE(k);
        VmxArmaGuasto(nomearchivio("ia"), VmxChiamata::put, k, 13);
        atteso(13, "registrazione dati", "iva acquisti", 9268);
        w.text1->setText("5");
        w.Command1->click();
        risposte.verifica();
        VmxDisarmaGuasti();
        // The failure must also end the transaction, or the next round would start inside one
        // still open.
        EXPECT_FALSE(VmxInTrans());
        EXPECT_EQ(protocolli(), prima);
        EXPECT_EQ(w.text1->text(), "5");
    }
    // Here the six rewrites succeed and the commit fails, with the same error reported. The field
    // still holds the 5 of the last round, so it is not typed again.
    VmxArmaGuasto(nomearchivio("ia"), VmxChiamata::commit, 1, 13);
    atteso(13, "registrazione dati", "iva acquisti", 9268);
    w.Command1->click();
    risposte.verifica();
    EXPECT_EQ(protocolli(), prima);
}

}  // namespace

// The rows moved up are counted over the window while it runs; a second
// "OK", Escape or a close do nothing meanwhile; the protocols are those of
// a run that reports to nobody.
TEST_F(Varprot, MostraLAvanzamento) {
    dieci();
    const OgniPasso ognipasso;
    VARPROT w;
    w.show();
    w.text1->setText("5");
    // Set up before the click, because the whole move runs inside it and the watching has to
    // happen meanwhile.
    Osservatore o(&w, "Command1", QDir::tempPath() + "/vesko-varprot");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_GT(o.inmezzo, 0);
    EXPECT_TRUE(o.provato);
    EXPECT_TRUE(o.conteggio.endsWith(" di 6")) << o.conteggio.toStdString();
    // The count ends at 6 of 6: the rows moved, 00005 to 00010, not the ten in the register.
    EXPECT_EQ(ui::Progresso::ultimo(), std::make_pair(qint64(6), qint64(6)));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.text1->text(), "");
    QStringList attesi;
    // The same result as the run without a visible window: had the second "OK" started another
    // move, the protocols from 6 on would be one higher still.
    for (int i = 1; i <= 10; ++i) {
        const QString p = QStringLiteral("%1").arg(i < 5 ? i : i + 1, 5, 10, QLatin1Char('0'));
        attesi << QString::number(i) + ':' + p + ':' + p;
    }
    EXPECT_EQ(protocolli(), attesi);
}
