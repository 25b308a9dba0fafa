// Quick unload: the rows character for character, the totals, the list's
// commands and the registration of all rows as unloads in one transaction.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "articles/articoliprova.h"
#include "platform/controls/campotesto.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "warehouse/movimentiprova.h"
#include "warehouse/regvel.h"
#include "warehouse/scarichiveloci.h"

namespace {

// Puts the code in the barcode field and presses Enter. The text is replaced whole, so a refused
// code still standing there needs no clearing before the next scan.
void scansiona(REGVEL& w, const QString& barre) {
    w.text1->setText(barre);
    QTest::keyClick(w.text1, Qt::Key_Return);
}

// An article held in memory alone, with a price only in list 2, so rigascarico must be asked for
// that list. Inside the TEST_F bodies the fixture's own articolo hides this one.
recarticolo articolo(const QString& codice, const QString& descrizione, double prezzo) {
    recarticolo a;
    a.codice = codice;
    a.descrizione = descrizione;
    a.listino[2] = prezzo;
    return a;
}

}  // namespace

using RegVel = MovimentiProva;

TEST(Scarichi, RigheETotali) {
    // The description column is 31 wide: 4 letters and 27 blanks. The price takes the next 11,
    // then come 5 blanks and the code.
    const QString dado = QStringLiteral("Dado") + QString(27, ' ');
    // Lire: whole lire right-aligned in 11, nothing for 0.
    const RigaScarico lire = rigascarico(articolo("D2", "Dado", 1234), 2, false);
    EXPECT_EQ(lire.testo, dado + "       1234" + "     " + "D2");
    EXPECT_EQ(lire.codice, "D2");
    EXPECT_EQ(lire.prezzo, 1234);
    const RigaScarico zero = rigascarico(articolo("Z0", "Omaggio", 0), 2, false);
    // A zero price leaves its 11 places blank, so the code stays in its column.
    EXPECT_EQ(zero.testo, QStringLiteral("Omaggio") + QString(24, ' ') + QString(11, ' ') + "     Z0");
    EXPECT_EQ(zero.prezzo, 0);
    // 1234 + 1234 + 0 = 2468 lire; divided by 1936.27 that is 1.2746, shown as 1,27.
    TotaleScarichi t = totalescarichi({lire, lire, zero}, false);
    EXPECT_EQ(t.totale, "2.468");
    EXPECT_EQ(t.euro, "(Euro: 1,27)");
    t = totalescarichi({}, false);
    // With no rows the lire total is blank while the euro text still shows a zero amount.
    EXPECT_EQ(t.totale, "");
    EXPECT_EQ(t.euro, "(Euro: 0,00)");

    // Euro: two decimals, the value registered is the one shown.
    const RigaScarico e = rigascarico(articolo("E5", "Euro", 12.3456), 2, true);
    EXPECT_EQ(e.testo, QStringLiteral("Euro") + QString(27, ' ') + "      12,35" + "     E5");
    // The rounded price is also the one summed: twice 12.35 gives 24,70, where twice 12.3456 would
    // give 24,69.
    EXPECT_EQ(e.prezzo, 12.35);
    t = totalescarichi({e, e}, true);
    EXPECT_EQ(t.totale, "24,70");
    EXPECT_EQ(t.euro, "");

    // A description cut to its column, a price wider than its own printed whole.
    const RigaScarico largo = rigascarico(articolo("L1", QString(35, 'x'), 123456789.5), 2, true);
    // The price has 12 characters for 11 places, so the code moves one place right. The row has no
    // thousands separators; the total does.
    EXPECT_EQ(largo.testo, QString(31, 'x') + "123456789,50" + "     L1");
    EXPECT_EQ(totalescarichi({largo}, true).totale, "123.456.789,50");
}

TEST_F(RegVel, ScansioniEComandi) {
    // Lire amounts are expected throughout this test.
    euro = 0;
    RisponditoreScriptato r;
    REGVEL w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Registrazione veloce scarico");
    ASSERT_EQ(w.Combo1->count(), 50);
    EXPECT_EQ(w.Combo1->currentText(), " 1");
    EXPECT_EQ(w.Combo1->itemText(49), " 50");

    scansiona(w, "");
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(r.beeps, 0);
    // Only the barcode is looked up.
    for (const char* sconosciuto : {"9999", "D2", "FV1"}) {
        scansiona(w, sconosciuto);
        // A refused code stays in the field, while an accepted one is cleared for the next scan.
        EXPECT_EQ(w.text1->text(), sconosciuto);
    }
    EXPECT_EQ(r.beeps, 3);
    EXPECT_EQ(w.List1->count(), 0);

    scansiona(w, "8005678");
    EXPECT_EQ(w.text1->text(), "");
    EXPECT_TRUE(w.text1->hasFocus());
    // Index 1 is list 2, where this article costs 2 instead of 1234. The row already scanned keeps
    // its price, so the total is 1234 + 2 = 1236, or 0,64 euro.
    w.Combo1->setCurrentIndex(1);
    scansiona(w, "8005678");
    ASSERT_EQ(w.List1->count(), 2);
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("Dado") + QString(27, ' ') + "       1234     D2");
    EXPECT_EQ(w.List1->item(1)->text(), QStringLiteral("Dado") + QString(27, ' ') + "          2     D2");
    EXPECT_EQ(w.Label4->text(), "1.236");
    EXPECT_EQ(w.Label11->text(), "(Euro: 0,64)");

    // "&Elimina" takes the row just scanned, then finds none selected.
    EXPECT_EQ(w.List1->currentRow(), 1);
    w.Command3->click();
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.Label4->text(), "1.234");
    w.Command3->click();
    // The count runs through the whole test: three refused codes, then this click with no row
    // selected.
    EXPECT_EQ(r.beeps, 4);
    EXPECT_EQ(w.List1->count(), 1);

    r.atteso(ui::domanda, "Vesko", "Azzerare tutto  ?", ui::rno);
    w.Command2->click();
    r.verifica();
    // The answers alone would not show which button the question opens on, so the buttons and the
    // default, the second, are checked too.
    EXPECT_EQ(r.ricevuti.back().pulsanti, ui::sino);
    EXPECT_EQ(r.ricevuti.back().predefinito, 2);
    EXPECT_EQ(w.List1->count(), 1);
    r.atteso(ui::domanda, "Vesko", "Azzerare tutto  ?", ui::rsi);
    w.Command2->click();
    r.verifica();
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label4->text(), "");
    // After the reset the euro label is blank, unlike the "(Euro: 0,00)" that totalescarichi gives
    // for no rows.
    EXPECT_EQ(w.Label11->text(), "");
    w.OK->click();
    EXPECT_TRUE(movimenti().empty());
}

// Each row one unload of one piece at its price, today, number "0", no
// party; an article deleted since its scan is passed over.
TEST_F(RegVel, RegistraTutteLeRighe) {
    RisponditoreScriptato r;
    // A price with more than two decimals, to tell the rounded value from the stored one when it
    // is registered.
    CorrispettivoProva::articolo("E5", "Euro", "20", "8007777", 12.3456, 0);
    REGVEL w;
    attiva(w);
    scansiona(w, "8009991");
    scansiona(w, "8009991");
    scansiona(w, "8007777");
    scansiona(w, "8005678");
    // 12.50 + 12.50 + 12.35 + 1234 = 1271.35.
    EXPECT_EQ(w.Label4->text(), "1.271,35");
    qint32 h = 0;
    // D2 is deleted straight from the archive while its row is still in the list, so four rows
    // must give three movements and no message.
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "D2"), 0);
    VmxClose(h);
    w.OK->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
    const auto m = movimenti();
    ASSERT_EQ(m.size(), 3u);
    for (const recmovimento& x : m) {
        EXPECT_EQ(x.tipomovimento, "sc");
        EXPECT_EQ(x.datamovimento, "20030305");
        EXPECT_EQ(x.numerodocumento, "0");
        EXPECT_EQ(x.quantita, 1);
        EXPECT_EQ(x.intestatario, "");
        EXPECT_EQ(x.provincia, "");
    }
    // Movements follow the order of the scans: the two of V1 first, then E5.
    EXPECT_EQ(m[0].codicearticolo, "V1");
    EXPECT_EQ(m[0].valore, 12.5);
    EXPECT_EQ(m[0].categoria, "KV");
    EXPECT_EQ(m[2].codicearticolo, "E5");
    EXPECT_EQ(m[2].valore, 12.35);
    const recarticolo v1 = articolo("V1");
    // Both rows of V1 add up on one record: 2 pieces and 2 x 12.50 = 25. The second unload must
    // start from what the first one left.
    EXPECT_EQ(v1.scarico, 2);
    EXPECT_EQ(v1.valorescarico, 25);
    EXPECT_EQ(v1.ultimadatavendita, "20030305");
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label4->text(), "");
    EXPECT_TRUE(w.text1->hasFocus());
}

// A failure in the middle: no row registered, the list kept.
TEST_F(RegVel, GuastoTieneLeRighe) {
    RisponditoreScriptato r;
    REGVEL w;
    attiva(w);
    scansiona(w, "8009991");
    scansiona(w, "8005678");
    // Taken after the scans, so that any difference later can come only from the registration.
    const auto prima = stato();
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, errorearchivi, rapporto(13, "registrazione dati", "magazzino", 1171));
    // The second write to the articles fails, when the first row's article has already been
    // written; the unchanged state below therefore proves that this write is undone too.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::put, 2, 13);
    w.OK->click();
    r.verifica();
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(w.List1->count(), 2);
    // Both rows still count: 12.50 + 1234 = 1246.50, so the user can press OK again without
    // scanning anew.
    EXPECT_EQ(w.Label4->text(), "1.246,50");
}
