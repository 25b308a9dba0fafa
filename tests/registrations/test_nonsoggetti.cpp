// Amounts outside VAT: the checks of "&Registra", the row in each register,
// the revision that only reads when loading and replaces or deletes in one
// transaction, a failure at each write, the counter at its last value, and
// the two windows driven by their controls' names.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcyy.h"
#include "registrations/mcyy2.h"
#include "registrations/nonsoggetti.h"
#include "registrations/registrazioniprova.h"

namespace {

// The tests compare two views of the archives: registri() taken before and after a call shows that
// nothing was written, while righe() spells out the rows where a change is expected.
class Nonsoggetti : public RegistrazioniProva {
protected:
    // The text of the amount stays at "-250,00" whatever `valore` is, so importo(vendite, -100)
    // gives an entry whose text and number differ. A test that needs them to agree, or needs both
    // empty, has to set both.
    static nonsoggetti::Immissione importo(nonsoggetti::Registro registro, double valore = -250) {
        nonsoggetti::Immissione r;
        r.datareg = "05/02/2025";
        r.causale = "RIMBORSO SPESE";
        r.importo = "-250,00";
        r.valore = valore;
        r.conto = "COSTI ACQUISTI";
        r.registro = registro;
        return r;
    }
    // The three registers and the counters, as stored.
    std::vector<QByteArray> registri() {
        // The takings rows are added to stato() as one more byte array, each row as key, bar,
        // encoded bytes and newline. Comparing encoded bytes also catches a change in a field that
        // no test names.
        std::vector<QByteArray> s = stato();
        QByteArray b;
        for (const auto& l : tutti<recivacorrispettivi>("ic")) b += l.chiave.toUtf8() + '|' + codifica(l.record).dati + '\n';
        s.push_back(b);
        return s;
    }
    // A register's rows as "key numreg mese datareg chiavedata descrizione
    // altriimporti contropartita imponibile codiceiva aliquota imposta".
    QStringList righe(nonsoggetti::Registro r) {
        QStringList s;
        // The parameter `a` is generic because the three record types share these field names. The
        // date key is handed in instead of being read from `a`, which lets the takings rows show
        // "-" in its place.
        const auto riga = [&](const QString& k, const auto& a, const QString& chiavedata, const QString& extra) {
            // Empty fields leave adjacent bars, so "-250|00071|0|||0|//" reads as taxable 0, no
            // code, no rate, VAT 0 and an extra part with three empty fields. A zero and a blank
            // stay distinct in the expected strings.
            s << QStringList{k, a.numreg, a.mese, a.datareg, chiavedata, a.descrizione, QString::number(a.altriimporti),
                             a.contropartita, QString::number(a.imponibile), a.codiceiva, a.aliquota,
                             QString::number(a.imposta), extra}
                     .join('|');
        };
        if (r == nonsoggetti::Registro::acquisti)
            for (const auto& l : tutti<recivaacquisti>("ia"))
                riga(l.chiave, l.record, l.record.chiavedata,
                     l.record.protocollo + "/" + l.record.numerodocumento + "/" + l.record.intestatario);
        if (r == nonsoggetti::Registro::vendite)
            for (const auto& l : tutti<recivavendite>("iv"))
                riga(l.chiave, l.record, l.record.chiavedata,
                     l.record.numerodocumento + "/" + l.record.intestatario + "/" + QString::number(l.record.origine));
        if (r == nonsoggetti::Registro::corrispettivi)
            for (const auto& l : tutti<recivacorrispettivi>("ic")) riga(l.chiave, l.record, "-", "");
        return s;
    }
};

TEST_F(Nonsoggetti, ControlliDiRegistraInOrdineENienteScritto) {
    struct Caso {
        const char* conto;
        const char* causale;
        const char* importo;
        double valore;
        const char* messaggio;
        registrazioni::Fuoco campo;
    };
    using registrazioni::Fuoco;
    // Each row fills one field more than the row before, so the first field still missing decides
    // the message: account, then description, then amount. The last two rows show that "" and
    // "0,00" are refused alike when the number is 0.
    const Caso casi[] = {
        {"", "", "", 0, "NON E' STATO INSERITO IL CONTO", Fuoco::conto},
        {"COSTI ACQUISTI", "", "", 0, "NON E' STATA INSERITA LA CAUSALE", Fuoco::causale},
        {"COSTI ACQUISTI", "X", "", 0, "NON E' STATO INSERITO L'IMPORTO", Fuoco::totale},
        {"COSTI ACQUISTI", "X", "0,00", 0, "NON E' STATO INSERITO L'IMPORTO", Fuoco::totale},
    };
    const auto prima = registri();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        nonsoggetti::Immissione r = importo(nonsoggetti::Registro::vendite);
        r.conto = c.conto;
        r.causale = c.causale;
        r.importo = c.importo;
        r.valore = c.valore;
        const registrazioni::Esito e = controlla(r);
        EXPECT_FALSE(e.superato);
        EXPECT_EQ(e.messaggio, c.messaggio);
        EXPECT_EQ(e.titolo, "Errore");
        EXPECT_EQ(e.campo, c.campo);
    }
    // Negative amounts pass.
    nonsoggetti::Immissione r = importo(nonsoggetti::Registro::vendite, -100);
    EXPECT_TRUE(controlla(r).superato);
    // The date and the account tested again: a date never left, an account
    // made a customer since it was left.
    r.datareg = "31/02/2025";
    // The date check shows its box itself, so the box has to be announced before controlla() runs;
    // verifica() below then confirms that it came.
    risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
    registrazioni::Esito e = controlla(r);
    EXPECT_FALSE(e.superato);
    EXPECT_EQ(e.campo, Fuoco::datareg);
    risposte.verifica();
    r = importo(nonsoggetti::Registro::vendite);
    // Rewrites account 00071 under the same name with kind "c". The entry still names an existing
    // account, yet the check refuses it, and does so without a message: it gives just the field to
    // return to.
    conto("00071", "COSTI ACQUISTI", "c", "");
    e = controlla(r);
    EXPECT_FALSE(e.superato);
    EXPECT_TRUE(e.messaggio.isEmpty());
    EXPECT_EQ(e.campo, Fuoco::conto);
    EXPECT_EQ(registri(), prima);
}

TEST_F(Nonsoggetti, UnaRigaPerRegistroConChiaveUgualeANumreg) {
    for (nonsoggetti::Registro g : {nonsoggetti::Registro::acquisti, nonsoggetti::Registro::vendite, nonsoggetti::Registro::corrispettivi}) {
        // The three registers draw on one counter, "iv", so the rows take 58, 59 and 60 in turn.
        // The number is stored twice, as the key " 58" and as the registration "00000058".
        const registrazioni::Registrazione esito = registra(importo(g));
        ASSERT_TRUE(esito.registrata);
    }
    EXPECT_EQ(righe(nonsoggetti::Registro::acquisti),
              QStringList{" 58|00000058|02|05/02/2025|20250205|RIMBORSO SPESE|-250|00071|0|||0|//"});
    EXPECT_EQ(righe(nonsoggetti::Registro::vendite),
              QStringList{" 59|00000059|02|05/02/2025|20250205|RIMBORSO SPESE|-250|00071|0|||0|//0"});
    EXPECT_EQ(righe(nonsoggetti::Registro::corrispettivi),
              QStringList{" 60|00000060|02|20250205|-|RIMBORSO SPESE|-250|00071|0|||0|"});
    EXPECT_EQ(progressivo("iv"), 60);
    // No detail rows are kept for these amounts, so the counter "dati" stays where it was and "tt"
    // is empty.
    EXPECT_EQ(progressivo("dati"), 8);
    EXPECT_TRUE(tutti<recrigaregistrazione>("tt").empty());
}

TEST_F(Nonsoggetti, LaRevisioneCaricaSoloLeggendoESpostaDiRegistro) {
    ASSERT_TRUE(registra(importo(nonsoggetti::Registro::corrispettivi)).registrata);
    const auto prima = registri();
    const nonsoggetti::Caricata c = carica(nonsoggetti::Registro::corrispettivi, "00000058");
    EXPECT_EQ(registri(), prima);
    ASSERT_TRUE(c.trovata);
    EXPECT_EQ(c.valori.datareg, "05/02/2025");
    EXPECT_EQ(c.valori.causale, "RIMBORSO SPESE");
    EXPECT_EQ(c.valori.valore, -250);
    EXPECT_EQ(c.valori.conto, "COSTI ACQUISTI");

    // The loaded values are copied and sent to another register while `c` still describes the old
    // row; registra() gets both, the one to write and the one to delete. The replacement takes a
    // fresh number, 59, and does not keep 58.
    nonsoggetti::Immissione r = c.valori;
    r.importo = "-250,00";
    r.registro = nonsoggetti::Registro::vendite;
    const registrazioni::Registrazione esito = registra(r, &c);
    ASSERT_TRUE(esito.registrata);
    EXPECT_EQ(esito.numreg, "00000059");
    EXPECT_TRUE(tutti<recivacorrispettivi>("ic").empty());
    EXPECT_EQ(righe(nonsoggetti::Registro::vendite),
              QStringList{" 59|00000059|02|05/02/2025|20250205|RIMBORSO SPESE|-250|00071|0|||0|//0"});

    // Revised elsewhere meanwhile: reported, nothing written.
    const auto dopo = registri();
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapporto(1, "cancellazione dati", "iva corrisp.", nonsoggetti::posizionemancante));
    // `c` still names row 58, deleted by the first revision. The refused attempt leaves the
    // counter as it was too, so no number is lost.
    EXPECT_FALSE(registra(r, &c).registrata);
    risposte.verifica();
    EXPECT_EQ(registri(), dopo);

    // Annulled: the row gone, nothing else changed; gone already: nothing.
    const nonsoggetti::Caricata v = carica(nonsoggetti::Registro::vendite, "00000059");
    ASSERT_TRUE(v.trovata);
    // Annulling does not hand the number back: the counter stays at 59. A second annulment finds
    // no row and still succeeds, unlike a revision of a missing row, which is refused.
    EXPECT_TRUE(annulla(v));
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
    EXPECT_EQ(progressivo("iv"), 59);
    EXPECT_TRUE(annulla(v));
}

TEST_F(Nonsoggetti, UnGuastoAOgniScritturaNonLasciaNulla) {
    ASSERT_TRUE(registra(importo(nonsoggetti::Registro::acquisti)).registrata);
    const nonsoggetti::Caricata c = carica(nonsoggetti::Registro::acquisti, "00000058");
    ASSERT_TRUE(c.trovata);
    struct Guasto {
        const char* archivio;
        VmxChiamata chiamata;
        qint16 stato;
        const char* operazione;
        const char* nomearchivio;
        int posizione;
    };
    // The rows go through the writes of a replacement: old row deleted, counter raised, new row
    // written, commit. A failed commit is reported with the operation and position of the new
    // row's write, 297, so the last two cases differ in call and status but not in place.
    const Guasto guasti[] = {
        {"ia", VmxChiamata::del, 7, "cancellazione dati", "iva acquisti", nonsoggetti::posizionemancante},
        {"pr", VmxChiamata::put, 13, "registrazione dati", "progressivi", 296},
        {"ic", VmxChiamata::put, 11, "registrazione dati", "iva corrisp.", 297},
        {"ic", VmxChiamata::commit, 13, "registrazione dati", "iva corrisp.", 297},
    };
    const auto prima = registri();
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(std::string(g.archivio) + " " + g.operazione);
        VmxArmaGuasto(nomearchivio(g.archivio), g.chiamata, 1, g.stato);
        atteso(g.stato, g.operazione, g.nomearchivio, g.posizione);
        nonsoggetti::Immissione r = c.valori;
        r.importo = "-250,00";
        r.registro = nonsoggetti::Registro::corrispettivi;
        EXPECT_FALSE(registra(r, &c).registrata);
        EXPECT_FALSE(VmxInTrans());
        risposte.verifica();
        // Disarmed before the next round, so that a fault left unspent cannot strike a later call.
        VmxDisarmaGuasti();
        EXPECT_EQ(registri(), prima);
    }
    VmxArmaGuasto(nomearchivio("ia"), VmxChiamata::del, 1, 7);
    atteso(7, "cancellazione dati", "iva acquisti", nonsoggetti::posizionemancante);
    EXPECT_FALSE(annulla(c));
    risposte.verifica();
    EXPECT_EQ(registri(), prima);
}

TEST_F(Nonsoggetti, ContatoreAllUltimoValoreRifiutato) {
    // The counter is set before the snapshot, so the final comparison proves that the refused
    // registration neither raises it nor starts it again from the beginning.
    scriviprogressivo("iv", nonsoggetti::ultimonumreg);
    const auto prima = registri();
    risposte.atteso(ui::esclamazione, "Errore", nonsoggetti::numerazioneesaurita);
    EXPECT_FALSE(registra(importo(nonsoggetti::Registro::vendite)).registrata);
    risposte.verifica();
    EXPECT_EQ(registri(), prima);
}

TEST_F(Nonsoggetti, FinestraRegistraSvuotaETieneIlRegistro) {
    mcyy w;
    w.show();
    EXPECT_EQ(w.objectName(), "mcyy");
    EXPECT_EQ(w.windowTitle(), "Registrazione importi non soggetti a registrazione iva");
    EXPECT_TRUE(w.Option[0]->isChecked());
    EXPECT_EQ(w.Option[2]->text(), "Corrispettivi");
    // All empty: the account first.
    risposte.atteso(ui::esclamazione, "Errore", "NON E' STATO INSERITO IL CONTO");
    w.Command1->click();
    risposte.verifica();
    w.text1->impostatesto("05/02/2025");
    w.text20->setText("RIMBORSO SPESE");
    w.text6->setText("-250,00");
    w.text5->setText("COSTI ACQUISTI");
    w.Option[2]->setChecked(true);
    w.Command1->click();
    EXPECT_EQ(righe(nonsoggetti::Registro::corrispettivi),
              QStringList{" 58|00000058|02|20250205|-|RIMBORSO SPESE|-250|00071|0|||0|"});
    // After a success the description, the amount and the account are emptied, while the chosen
    // register stays for the next entry.
    EXPECT_EQ(w.text20->text(), "");
    EXPECT_EQ(w.text6->text(), "");
    EXPECT_EQ(w.text5->text(), "");
    EXPECT_TRUE(w.Option[2]->isChecked());
    // A failure keeps what was typed.
    w.text1->impostatesto("05/02/2025");
    w.text20->setText("ALTRO");
    w.text6->setText("10,00");
    w.text5->setText("COSTI ACQUISTI");
    VmxArmaGuasto(nomearchivio("ic"), VmxChiamata::put, 1, 7);
    atteso(7, "registrazione dati", "iva corrisp.", 297);
    w.Command1->click();
    risposte.verifica();
    EXPECT_EQ(w.text20->text(), "ALTRO");
    EXPECT_EQ(w.text6->text(), "10,00");
}

TEST_F(Nonsoggetti, RevisioneSenzaEscapeEliminaInUnaTransazione) {
    ASSERT_TRUE(registra(importo(nonsoggetti::Registro::vendite)).registrata);
    const auto prima = registri();
    // The window finds its row through two globals, which must be set before it is built:
    // `chiavericerca` holds the registration number and `appoggio2` the register counted from one,
    // so "2" checks Option[1] and "3", in the next test, Option[2].
    chiavericerca = "00000058";
    appoggio2 = "2";
    mcyy2 w;
    w.show();
    EXPECT_EQ(registri(), prima);
    EXPECT_EQ(w.objectName(), "mcyy2");
    EXPECT_TRUE(w.isModal());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.Command2->objectName(), "Command2");
    EXPECT_EQ(w.Command2->text(), "&Elimina");
    EXPECT_TRUE(w.corpo->Option[1]->isChecked());
    EXPECT_EQ(w.corpo->text1->testo(), "05/02/2025");
    EXPECT_EQ(w.corpo->text6->text(), "-250,00");
    EXPECT_EQ(w.corpo->text5->text(), "COSTI ACQUISTI");
    // Escape would close a plain QDialog through reject(); here the window stays open and nothing
    // changes.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(registri(), prima);
    w.Command2->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
}

TEST_F(Nonsoggetti, RevisioneRegistraNelRegistroSceltoEChiude) {
    ASSERT_TRUE(registra(importo(nonsoggetti::Registro::corrispettivi)).registrata);
    chiavericerca = "00000058";
    appoggio2 = "3";
    mcyy2 w;
    w.show();
    EXPECT_TRUE(w.corpo->Option[2]->isChecked());
    // Changing the option moves the row: 58 leaves the takings and comes back in the purchases as
    // 59.
    w.corpo->Option[0]->setChecked(true);
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(tutti<recivacorrispettivi>("ic").empty());
    EXPECT_EQ(righe(nonsoggetti::Registro::acquisti),
              QStringList{" 59|00000059|02|05/02/2025|20250205|RIMBORSO SPESE|-250|00071|0|||0|//"});
}

}  // namespace
