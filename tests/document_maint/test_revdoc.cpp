// The revision window driven as a user drives it: the kind, the number that
// loads the document without writing, the states of the commands, the line
// rules, the registration and the print of the copies.
#include "document_maint/revdoc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "articles/articoliprova.h"
#include "document_maint/revisioneprova.h"
#include "documents/conversione.h"
#include "documents/righeprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/spin.h"
#include "platform/print/superficie.h"
#include "printing/moduli.h"
#include "support/comandi.h"
#include "support/risponditore.h"

namespace {

class Revdoc : public RevisioneProva {
protected:
    void TearDown() override {
        stampa::installadestinazione({});
        RevisioneProva::TearDown();
    }
    // The kind clicked, the number typed and the field left.
    static void carica(REVDOC& w, int opzione, const QString& numero) {
        w.Option1[opzione]->click();
        w.text1->setFocus();
        digita(w.text1, numero);
        w.text2->setFocus();
    }
    // The field clicked: leaving the one that has the focus may move it
    // on, so the user clicks again.
    static void clicca(QWidget* campo) {
        for (int volta = 0; volta < 4 && !campo->hasFocus(); ++volta) campo->setFocus();
        ASSERT_TRUE(campo->hasFocus());
    }
    // What the window's controls allow, in one line.
    static QString stato(REVDOC& w) {
        QStringList s;
        auto attivo = [&](const char* nome, QWidget* c) { s << QString(nome) + (c->isEnabled() ? "+" : "-"); };
        attivo("Frame1", w.Frame1);
        attivo("text1", w.text1);
        attivo("text2", w.text2);
        attivo("Text7", w.Text7);
        attivo("Command5", w.Command5);
        attivo("Command2", w.Command2);
        attivo("Command3", w.Command3);
        s << QString("righe") + (w.SSTab1->isTabEnabled(1) ? "+" : "-");
        s << QString("spedizione") + (w.SSTab1->isTabEnabled(2) ? "+" : "-");
        s << QString("copie") + (w.Combo2->isHidden() ? "-" : "+");
        return s.join(' ');
    }
};

TEST_F(Revdoc, StatiCaricamentoSenzaScrittureERegistrazione) {
    emetti(4, "1");
    {
        auto [k, d] = documento(4, 1);
        d.totalemerce = 35;
        scrivi("xx", k, d);
    }
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Revisione documenti");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.SSTab1->tabText(1), " Articoli   ");
    EXPECT_EQ(w.Option1[9]->text(), "Fattura accomp.");
    EXPECT_EQ(w.findChild<QLabel*>("Label9")->text(),
              "    Codice              Descrizione           Quantità    Prezzo   Sconto/Magg.  Importo");
    EXPECT_EQ(stato(w), "Frame1+ text1- text2- Text7- Command5- Command2- Command3+ righe- spedizione- copie-");

    w.Option1[5]->click();
    EXPECT_EQ(w.Label3->text(), "Fornitore");
    EXPECT_EQ(w.Command7->text(), "N&uovo fornitore");
    EXPECT_EQ(w.text10->text(), "Reso");
    w.Option1[4]->click();
    EXPECT_EQ(w.text10->text(), "Vendita");
    EXPECT_EQ(stato(w), "Frame1+ text1+ text2- Text7- Command5- Command2- Command3+ righe- spedizione- copie-");
    w.text1->setFocus();
    EXPECT_EQ(stato(w), "Frame1- text1+ text2+ Text7+ Command5+ Command2- Command3+ righe+ spedizione+ copie-");
    EXPECT_FALSE(w.Option1[1]->isEnabled());

    // Loading shows the document and writes nothing.
    const Archivi prima = archivi();
    digita(w.text1, "1");
    w.text2->setFocus();
    EXPECT_EQ(stato(w), "Frame1- text1- text2+ Text7+ Command5+ Command2- Command3- righe+ spedizione+ copie-");
    EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
    EXPECT_EQ(w.Text7->text(), "Rossi Mario");
    EXPECT_EQ(w.text2->testo(), "15/03/2003");
    EXPECT_EQ(w.codice[1]->text(), "A1");
    EXPECT_EQ(w.codice[3]->text(), "B2");
    EXPECT_EQ(w.quantita[3]->valore(), 3);
    EXPECT_EQ(w.Label12->text(), "42,00");
    EXPECT_EQ(w.Label10->text(), "35,00");
    EXPECT_EQ(w.documento().righe[1].idmovimento, "");

    // Three units of B2 become five: the delivery note unloads 5.
    w.SSTab1->setCurrentIndex(1);
    clicca(w.quantita[3]);
    digita(w.quantita[3], "5");
    clicca(w.prezzo[3]);
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
    EXPECT_EQ(stato(w), "Frame1+ text1+ text2- Text7- Command5- Command2+ Command3+ righe- spedizione- copie+");
    EXPECT_TRUE(w.Option1[4]->isChecked());
    EXPECT_TRUE(w.Command2->hasFocus());
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    const auto [chiave, d] = documento(4, 1);
    EXPECT_EQ(chiave, w.documentocaricato());
    EXPECT_EQ(d.quantita[3], 5);
    EXPECT_EQ(d.importo[3], 25);
    EXPECT_EQ(archivi().ma.at("B2").scarico, 5);
    EXPECT_EQ(archivi().ma.at("B2").esistenza, 5);

    // "&Registra" again with nothing loaded does nothing.
    const Archivi dopo = archivi();
    w.Command1->click();
    EXPECT_EQ(cambiamenti(dopo, archivi()), QStringList());
}

// A confirmation carried from a year kept in lire and converted: A1 12 ×
// 6,38 for the 148.140 lire agreed (76,51, though 12 × 6,38 is 76,56), B2
// 2 × 7,75 for 30.000 lire (15,49). Loaded, its lines show the amounts they
// were stored with; registered as it is, they stay; only a line changed is
// valued again.
TEST_F(Revdoc, LeRigheConvertiteDalleLireTengonoIlLoroImporto) {
    emetti(2, "1");
    {
        auto [k, d] = documento(2, 1);
        d.quantita[1] = 12;
        d.prezzo[1] = 6.38;
        d.importo[1] = 76.51;
        d.quantita[3] = 2;
        d.prezzo[3] = 7.75;
        d.importo[3] = 15.49;
        d.totalemerce = 92;
        d.ivaimponibile[1] = 92;
        d.ivaimposta[1] = 18.4;
        scrivi("xx", k, d);
    }
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 2, "1");
    EXPECT_EQ(w.importo[1]->text(), "76,51");
    EXPECT_EQ(w.importo[3]->text(), "15,49");
    EXPECT_EQ(w.Label10->text(), "92,00");
    EXPECT_EQ(w.Label12->text(), "110,40");
    EXPECT_DOUBLE_EQ(w.documento().righe[1].importo, 76.51);
    EXPECT_DOUBLE_EQ(w.documento().totalemerce, 92);
    EXPECT_DOUBLE_EQ(w.documento().totalefattura, 110.4);
    w.Command1->click();
    r.verifica();
    {
        const recdocumento d = documento(2, 1).second;
        EXPECT_DOUBLE_EQ(d.importo[1], 76.51);
        EXPECT_DOUBLE_EQ(d.importo[3], 15.49);
        EXPECT_DOUBLE_EQ(d.prezzo[1], 6.38);
        EXPECT_DOUBLE_EQ(d.totalemerce, 92);
        EXPECT_DOUBLE_EQ(d.ivaimponibile[1], 92);
        EXPECT_DOUBLE_EQ(d.ivaimposta[1], 18.4);
    }

    // Line 3 changed to 3 pieces: that line is 3 × 7,75, line 1 stays.
    carica(w, 2, "1");
    w.SSTab1->setCurrentIndex(1);
    clicca(w.quantita[3]);
    digita(w.quantita[3], "3");
    clicca(w.prezzo[3]);
    EXPECT_EQ(w.importo[3]->text(), "23,25");
    EXPECT_EQ(w.importo[1]->text(), "76,51");
    w.Command1->click();
    r.verifica();
    const recdocumento d = documento(2, 1).second;
    EXPECT_DOUBLE_EQ(d.importo[1], 76.51);
    EXPECT_DOUBLE_EQ(d.importo[3], 23.25);
    EXPECT_DOUBLE_EQ(d.totalemerce, 99.76);
    EXPECT_DOUBLE_EQ(d.ivaimponibile[1], 99.76);
    EXPECT_DOUBLE_EQ(d.ivaimposta[1], 19.95);
}

// A confirmation carried from lire and converted, lines of one VAT code a
// split of their slot: at 20 % five lines of 2 × 15.000 lire, 30.000 each,
// 15,50, 15,50, 15,49, 15,49, 15,49 (77,47, the 150.000 lire of the slot);
// at 10 % 10.000 and 13.000 lire, 5,17 and 6,71 (11,88, the 23.000 lire);
// cash discount 2 %: taxable 75,92 and 11,64, VAT 15,18 and 1,16, goods
// 89,35, total 103,90. Loaded in the new year and registered with nothing
// changed, every field of the record is the one stored before, and the
// articles stay.
TEST_F(Revdoc, UnaConfermaConvertitaRegistrataSenzaCambiRestaComeEra) {
    Emissione e = emissione(2, "1", "Rossi Mario");
    e.data = "15/03/2003";
    const char* codici[] = {"A1", "B2", "A1", "B2", "A1"};
    for (int i = 1; i <= 5; ++i) riga(e, i, codici[i - 1], 2, 15000);
    riga(e, 6, "*", 0, 0);
    riga(e, 7, "B2", 1, 10000, "10");
    riga(e, 8, "A1", 1, 13000, "10");
    e.scontocassa = 2;
    // As the window issues a sale: its causal proposed.
    e.spedizione.causale = "Vendita";
    ASSERT_TRUE(totalidallerighe(e.editor, 2, false, false));
    ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
    auto [chiave, convertito] = documento(2, 1);
    documentoineuro(convertito);
    scrivi("xx", chiave, convertito);
    const std::vector<double> importi = {15.50, 15.50, 15.49, 15.49, 15.49, 0, 5.17, 6.71};
    for (size_t i = 1; i <= importi.size(); ++i) EXPECT_EQ(convertito.importo[i], importi[i - 1]) << i;
    EXPECT_EQ(convertito.ivaimponibile[1], 75.92);
    EXPECT_EQ(convertito.ivaimposta[1], 15.18);
    EXPECT_EQ(convertito.ivaimponibile[2], 11.64);
    EXPECT_EQ(convertito.ivaimposta[2], 1.16);
    EXPECT_EQ(convertito.totalemerce, 89.35);
    const Archivi prima = archivi();

    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 2, "1");
    EXPECT_EQ(w.importo[1]->text(), "15,50");
    EXPECT_EQ(w.importo[3]->text(), "15,49");
    EXPECT_EQ(w.Label10->text(), "89,35");
    EXPECT_EQ(w.Label12->text(), "103,90");
    EXPECT_DOUBLE_EQ(w.documento().totalemerce, 89.35);
    EXPECT_DOUBLE_EQ(w.documento().totalefattura, 103.9);
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 0);

    const recdocumento dopo = documento(2, 1).second;
    EXPECT_EQ(campidiversi(dopo, convertito), QStringList());
    EXPECT_EQ(differenze(prima.ma, archivi().ma), QStringList());
}

// A confirmation carried from lire and converted holds each VAT code's lire
// taxable amount converted, which its converted lines less the cash
// discount, or without the charges it bore, need not make again. Loaded and
// registered with nothing changed, every field of the record is the one
// stored before: A1 1 × 10.000 lire at 20 %, cash discount 2 %, taxable
// 9.800 lire, 5,06 (5,16 less 2 % is cut to 5,05), VAT 1,01, total 6,07;
// A1 2 × 25.000 at 20 % and B2 1 × 30.000 at 10 %, the taxable amounts
// 55.000 and 32.000 lire with charges of 5.000 and 2.000: lines 25,82 and
// 15,49, taxable 28,41 and 16,53, VAT 5,68 and 1,65, total 52,27; at five
// price decimals A1 2 × 26.702 at 20 %, cash discount 2 %, taxable 52.336
// lire, 27,03 (27,58 less 2 % is cut to 27,02), VAT 5,41, total 32,44.
TEST_F(Revdoc, UnImponibileConvertitoRegistratoSenzaCambiResta) {
    struct Caso {
        qint16 decimali, scontocassa;
        std::vector<std::tuple<const char*, double, double, const char*>> righe;
        double imponibile20lire, imponibile10lire, aggiuntivo1lire, aggiuntivo2lire;
        double imponibile20, imponibile10, totale;
        const char* mostrato;
    };
    const Caso casi[] = {
        {2, 2, {{"A1", 1, 10000, "20"}}, 9800, 0, 0, 0, 5.06, 0, 6.07, "6,07"},
        {2, 0, {{"A1", 2, 25000, "20"}, {"B2", 1, 30000, "10"}}, 55000, 32000, 5000, 2000, 28.41, 16.53, 52.27,
         "52,27"},
        {5, 2, {{"A1", 2, 26702, "20"}}, 52336, 0, 0, 0, 27.03, 0, 32.44, "32,44"},
    };
    const qint16 decimaliprima = bufparamr.decimaliprezzo;
    int numero = 0;
    for (const Caso& c : casi) {
        ++numero;
        SCOPED_TRACE(numero);
        bufparamr.decimaliprezzo = c.decimali;
        Emissione e = emissione(2, QString::number(numero), "Rossi Mario");
        e.data = "15/03/2003";
        int i = 0;
        for (const auto& [codice, quantita, prezzo, iva] : c.righe) riga(e, ++i, codice, quantita, prezzo, iva);
        e.scontocassa = c.scontocassa;
        e.spedizione.causale = "Vendita";
        ASSERT_TRUE(totalidallerighe(e.editor, c.scontocassa, false, false));
        ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
        auto [chiave, convertito] = documento(2, numero);
        // The lire figures as the year kept in lire left them.
        convertito.ivaimponibile[1] = c.imponibile20lire;
        convertito.ivaimponibile[2] = c.imponibile10lire;
        convertito.importoaggiuntivo1 = c.aggiuntivo1lire;
        convertito.importoaggiuntivo2 = c.aggiuntivo2lire;
        documentoineuro(convertito);
        scrivi("xx", chiave, convertito);
        EXPECT_EQ(convertito.ivaimponibile[1], c.imponibile20);
        EXPECT_EQ(convertito.ivaimponibile[2], c.imponibile10);
        const Archivi prima = archivi();

        RisponditoreScriptato r;
        REVDOC w;
        attiva(w);
        carica(w, 2, QString::number(numero));
        EXPECT_EQ(w.Label12->text(), c.mostrato);
        EXPECT_DOUBLE_EQ(w.documento().totalefattura, c.totale);
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        const recdocumento dopo = documento(2, numero).second;
        EXPECT_EQ(campidiversi(dopo, convertito), QStringList());
        EXPECT_EQ(differenze(prima.ma, archivi().ma), QStringList());
    }
    bufparamr.decimaliprezzo = decimaliprima;
}

// The document changed by another workstation since the window loaded it:
// refused with its box, nothing written, the window as the user left it.
TEST_F(Revdoc, DocumentoCambiatoAltroveRifiutatoLaFinestraResta) {
    emetti(4, "1");
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 4, "1");
    w.SSTab1->setCurrentIndex(1);
    clicca(w.quantita[3]);
    digita(w.quantita[3], "5");
    clicca(w.prezzo[3]);
    const QString caricato = stato(w);
    // Meanwhile line 1 becomes 3 at the other workstation.
    QString chiave;
    Emissione e = caricata(4, 4, 1, &chiave);
    e.editor.righe[1].quantita = 3;
    e.editor.righe[1].importo = 30;
    ASSERT_EQ(registrarevisione(e, chiave, this->caricato(chiave), [] { return false; }).esito,
              EsitoRevisione::registrato);
    const Archivi altrove = archivi();

    r.atteso(ui::esclamazione, "Errore", "Il documento è stato modificato da un'altra postazione: caricarlo di nuovo");
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(cambiamenti(altrove, archivi()), QStringList());
    EXPECT_EQ(altrove.xx.at(chiave).quantita[1], 3);
    EXPECT_EQ(altrove.xx.at(chiave).quantita[3], 3);
    EXPECT_EQ(stato(w), caricato);
    EXPECT_EQ(w.quantita[1]->valore(), 2);
    EXPECT_EQ(w.quantita[3]->valore(), 5);
    EXPECT_EQ(w.documentocaricato(), chiave);
}

TEST_F(Revdoc, NumeroRifiutatoECatena) {
    recdocumento offerta;  // followed by an order confirmation
    offerta.numero[1] = "00001";
    offerta.numero[2] = "00001";
    offerta.intestatario = "00001";
    scrivi("xx", "00000098", offerta);
    recdocumento differita;  // an invoice issued from a delivery note
    differita.numero[6] = "00005";
    differita.intestatario = "00001";
    scrivi("xx", "00000099", differita);
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    // No such number, and 0: a beep, the focus back, the field emptied.
    for (const char* n : {"7", "0"}) {
        carica(w, 1, n);
        EXPECT_TRUE(w.text1->hasFocus());
        EXPECT_EQ(w.text1->text(), "");
    }
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(w.Command3->isEnabled());
    // An offer followed by an order confirmation.
    r.atteso(ui::esclamazione, "Errore", "Non è possibile revisionare il documento selezionato");
    digita(w.text1, "1");
    w.text2->setFocus();
    r.verifica();
    EXPECT_TRUE(w.text1->hasFocus());
    EXPECT_EQ(w.text1->text(), "");
    EXPECT_TRUE(w.Command3->isEnabled());

    // A deferred invoice under "Fattura accomp.": refused like a missing one.
    REVDOC w2;
    attiva(w2);
    carica(w2, 9, "5");
    EXPECT_EQ(r.beeps, 4);
    EXPECT_EQ(w2.text1->text(), "");
    EXPECT_TRUE(w2.text1->isEnabled());
}

TEST_F(Revdoc, RegoleDelleRigheMostranoLaPaginaEIlCampo) {
    emetti(2, "1");
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 2, "1");
    // Line 25: a price without quantity.
    w.SSTab1->setCurrentIndex(1);
    w.Spin->impostavalore(2);
    clicca(w.codice[5]);
    digita(w.codice[5], "C3");
    clicca(w.prezzo[5]);
    digita(w.prezzo[5], "4");
    clicca(w.codice[6]);
    EXPECT_EQ(w.documento().righe[25].prezzo, 4);
    w.Spin->impostavalore(0);
    r.atteso(ui::esclamazione, "Errore", "Non è stato inserita la quantità");
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(w.Spin->valore(), 2);
    EXPECT_TRUE(w.quantita[5]->hasFocus());
    EXPECT_EQ(w.prog[5]->text(), " 25");
    // Nothing posted, the document still loaded.
    EXPECT_FALSE(w.Command3->isEnabled());
}

TEST_F(Revdoc, StampaDelleCopieColCodiceDellOpzione) {
    emetti(9, "1");
    modulodocumenti({"fa"});
    std::vector<QString> stampe;
    stampa::installadestinazione(
        [&](const stampa::Documento&, stampa::Modo) { stampe.push_back(iddocumento + " " + codicestampa); });
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 9, "1");
    w.Command1->click();
    ASSERT_TRUE(w.Command2->isEnabled());
    w.Combo2->setCurrentIndex(2);
    w.Command2->click();
    EXPECT_EQ(stampe.size(), 3u);
    for (const QString& s : stampe) EXPECT_EQ(s, w.documentocaricato() + " fa");
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_TRUE(w.Combo2->isHidden());
}

}  // namespace

namespace {

TEST_F(Revdoc, QuantitaUnoSulleUltimeRigheEF8) {
    emetti(2, "1");
    bufparamr.quantitauno = 1;
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 2, "1");
    w.SSTab1->setCurrentIndex(1);
    // Row 10 of page 8: the next page, its first row.
    w.Spin->impostavalore(8);
    clicca(w.codice[10]);
    digita(w.codice[10], "C3");
    QTest::keyClick(w.codice[10], Qt::Key_Tab);
    EXPECT_EQ(w.Spin->valore(), 9);
    EXPECT_TRUE(w.codice[1]->hasFocus());
    EXPECT_EQ(w.documento().righe[90].quantita, 1);
    // Row 10 of the last page: on to its own quantity.
    clicca(w.codice[10]);
    digita(w.codice[10], "C3");
    QTest::keyClick(w.codice[10], Qt::Key_Tab);
    EXPECT_EQ(w.Spin->valore(), 9);
    EXPECT_TRUE(w.quantita[10]->hasFocus());
    EXPECT_EQ(w.documento().righe[100].quantita, 1);
    // F8 on row 3 turns row 4 into a continuation; on row 10 nothing.
    w.Spin->impostavalore(0);
    clicca(w.des[3]);
    QTest::keyClick(w.des[3], Qt::Key_F8);
    EXPECT_EQ(w.codice[4]->text(), "**");
    EXPECT_EQ(w.documento().righe[4].codice, "**");
    EXPECT_TRUE(w.des[4]->hasFocus());
    clicca(w.des[10]);
    QTest::keyClick(w.des[10], Qt::Key_F8);
    EXPECT_EQ(w.Spin->valore(), 0);
    EXPECT_EQ(w.documento().righe[11].codice, "");
    EXPECT_EQ(r.beeps, 0);
}

}  // namespace

namespace {

// Tab runs through the fields of the page shown, then the three commands.
TEST_F(Revdoc, OrdineDiTabulazionePerPagina) {
    emetti(4, "1");
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 4, "1");
    auto dopo = [&](QWidget* da) {
        clicca(da);
        QTest::keyClick(da, Qt::Key_Tab);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    EXPECT_EQ(dopo(w.Command6), "Command7");
    EXPECT_EQ(dopo(w.Command7), "Command1");  // "N. copie:" hidden until a registration
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(dopo(w.des[1]), "quantita(1)");
    EXPECT_EQ(dopo(w.Option13), "Command1");
    w.SSTab1->setCurrentIndex(2);
    EXPECT_EQ(dopo(w.Option16), "Option18");
    EXPECT_EQ(dopo(w.Riganote), "Command1");
    EXPECT_EQ(dopo(w.Command1), w.SSTab1->tabBar()->objectName());
    EXPECT_EQ(r.beeps, 0);
}

// An invoice's line re-priced by hand and given a line percentage, another
// line's quantity changed: the page "Documento" clicked and the lines' page
// again, or Tab through the line's code, leave it as shown, and the revision
// stores, moves and posts what was shown, the quantity one or not. A code
// typed again, the same one, brings back the list price and the party's
// percentage.
TEST_F(Revdoc, CambioDiPaginaLasciaLaRigaComeMostrata) {
    recarticolo a1 = articolo("A1");
    a1.listino[1] = 40;
    scrivi("ma", "A1", a1);
    for (const auto& l : tutti<recconto>("pc")) {
        if (l.chiave != "00001") continue;
        recconto c = l.record;
        c.listino = 1;
        c.automatico = 1;
        c.sconto1 = 5;
        scrivi("pc", l.chiave, c);
    }
    auto nuovi = [](const auto& prima, const auto& dopo) {
        std::vector<typename std::decay_t<decltype(dopo)>::mapped_type> v;
        for (const auto& [k, r] : dopo)
            if (!prima.count(k)) v.push_back(r);
        return v;
    };
    // Line 1 re-priced by hand, less 10%.
    auto amano = [](REVDOC& w) {
        clicca(w.prezzo[1]);
        digita(w.prezzo[1], "33,33");
        clicca(w.sconto1[1]);
        digita(w.sconto1[1], "-10");
    };
    RisponditoreScriptato r;
    int numero = 0;
    for (const qint16 uno : {0, 1}) {
        SCOPED_TRACE("quantitauno " + std::to_string(uno));
        bufparamr.quantitauno = uno;
        const QString n = QString::number(++numero);
        const Archivi prima = archivi();
        emetti(9, n);  // A1 2 x 10, B2 3 x 5
        REVDOC w;
        attiva(w);
        carica(w, 9, n);
        QTabBar* schede = w.SSTab1->tabBar();
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(1).center());
        amano(w);
        clicca(w.quantita[3]);
        digita(w.quantita[3], "4");
        clicca(w.prezzo[3]);
        ASSERT_EQ(w.importo[1]->text(), "59,99");
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(0).center());
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(1).center());
        clicca(w.codice[1]);
        QTest::keyClick(w.codice[1], Qt::Key_Tab);
        EXPECT_EQ(w.quantita[1]->text(), "2,00");
        EXPECT_EQ(w.prezzo[1]->text(), "33,33");
        EXPECT_EQ(w.sconto1[1]->text(), "-10");
        EXPECT_EQ(w.importo[1]->text(), "59,99");
        EXPECT_EQ(w.importo[3]->text(), "20,00");
        EXPECT_DOUBLE_EQ(w.documento().totalemerce, 79.99);
        w.Command1->click();
        r.verifica();
        ASSERT_TRUE(w.Command2->isEnabled());  // registered
        const Archivi dopo = archivi();
        const recdocumento d = dopo.xx.at(w.documentocaricato());
        EXPECT_EQ(d.quantita[1], 2);
        EXPECT_EQ(d.prezzo[1], 33.33);
        EXPECT_EQ(d.sconto1[1], -10);
        EXPECT_DOUBLE_EQ(d.importo[1], 59.99);
        EXPECT_EQ(d.quantita[3], 4);
        EXPECT_DOUBLE_EQ(d.importo[3], 20);
        const auto movimenti = nuovi(prima.mm, dopo.mm);
        ASSERT_EQ(movimenti.size(), 2u);
        for (const recmovimento& m : movimenti) {
            SCOPED_TRACE(m.codicearticolo.toStdString());
            EXPECT_EQ(m.quantita, m.codicearticolo == "A1" ? 2 : 4);
            // The movement carries the line's amount as shown, not 59,994.
            EXPECT_EQ(m.valore, m.codicearticolo == "A1" ? 59.99 : 20);
        }
        const auto righeiva = nuovi(prima.iv, dopo.iv);
        ASSERT_EQ(righeiva.size(), 1u);
        EXPECT_DOUBLE_EQ(righeiva[0].imponibile, 79.99);
        EXPECT_DOUBLE_EQ(righeiva[0].imposta, 16);
        const auto scadenze = nuovi(prima.sd, dopo.sd);
        ASSERT_EQ(scadenze.size(), 2u);
        EXPECT_DOUBLE_EQ(scadenze[0].importo + scadenze[1].importo, 95.99);
    }

    // The same code typed again over the figures typed by hand.
    bufparamr.quantitauno = 0;
    emetti(9, "3");
    REVDOC w;
    attiva(w);
    carica(w, 9, "3");
    w.SSTab1->setCurrentIndex(1);
    amano(w);
    clicca(w.codice[1]);
    digita(w.codice[1], "A1");
    QTest::keyClick(w.codice[1], Qt::Key_Tab);
    EXPECT_EQ(w.prezzo[1]->text(), "40,00");
    EXPECT_EQ(w.sconto1[1]->text(), "+5");
    EXPECT_EQ(w.importo[1]->text(), "84,00");
    w.Command1->click();
    r.verifica();
    const recdocumento d = archivi().xx.at(w.documentocaricato());
    EXPECT_EQ(d.prezzo[1], 40);
    EXPECT_EQ(d.sconto1[1], 5);
    EXPECT_DOUBLE_EQ(d.importo[1], 84);
    EXPECT_EQ(r.beeps, 0);
}

// Each line field of a loaded delivery note retyped and not left, then the
// pager's arrow clicked and the page turned back: "&Registra" stores what
// was typed.
TEST_F(Revdoc, FrecceDellePagineTengonoIlCampo) {
    int numero = 0;
    for (const CampoRiga& c : campiriga()) {
        SCOPED_TRACE(c.nome);
        ++numero;
        emetti(4, QString::number(numero));
        RisponditoreScriptato r;
        REVDOC w;
        attiva(w);
        carica(w, 4, QString::number(numero));
        ASSERT_EQ(w.codice[1]->text(), "A1");
        ridigitaegira(w, c, 1);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        ASSERT_TRUE(w.Command2->isEnabled());  // registered
        c.verifica(documento(4, numero).second, 1);
        EXPECT_EQ(r.beeps, 0);
    }
}

// A line field showing a text it refuses holds back "&Registra", clicked or
// by its Alt key, and the pager's arrow: the field's beep the only answer,
// nothing written, the field keeping its text and the focus. Corrected, the
// revision registers it.
TEST_F(Revdoc, CampoRigaRifiutatoTrattieneLaRegistrazione) {
    emetti(4, "1");
    enum Via { clic, alt, freccia };
    for (const Via via : {clic, alt, freccia}) {
        SCOPED_TRACE(via);
        RisponditoreScriptato r;
        REVDOC w;
        attiva(w);
        carica(w, 4, "1");
        w.SSTab1->setCurrentIndex(1);
        clicca(w.sconto1[3]);
        digita(w.sconto1[3], "99999");
        const Archivi prima = archivi();
        if (via == clic) QTest::mouseClick(w.Command1, Qt::LeftButton);
        if (via == alt) premiconalt(w.Command1);
        if (via == freccia) QTest::mouseClick(::freccia(w, "su"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
        EXPECT_FALSE(w.Command3->isEnabled());  // still loaded
        EXPECT_EQ(w.Spin->valore(), 0);
        EXPECT_TRUE(w.sconto1[3]->hasFocus());
        EXPECT_EQ(w.sconto1[3]->text(), "99999");
        digita(w.sconto1[3], "10");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        ASSERT_TRUE(w.Command2->isEnabled());  // registered
        EXPECT_EQ(documento(4, 1).second.sconto1[3], 10);
        EXPECT_EQ(r.beeps, 1);
    }
}

// A figure of a line under revision that the field cannot hold, "&Registra"
// pressed: the box names the field by its heading and line and says which
// limit was passed; nothing is written and the figure stays as typed.
TEST_F(Revdoc, FiguraDiRigaRifiutataColNomeELaRiga) {
    emetti(4, "1");
    const struct {
        const char* campo;
        const char* digitato;
        const char* messaggio;
    } casi[] = {
        {"prezzo(3)", "5,125", "Prezzo, riga 3: valore non ammesso, al massimo 2 decimali"},
        {"quantita(3)", "1234567890", "Quantità, riga 3: valore non ammesso, il massimo è 999.999.999,99"},
        {"quantita(1)", "0,005", "Quantità, riga 1: valore non ammesso, al massimo 2 decimali"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.campo);
        RisponditoreScriptato r;
        REVDOC w;
        attiva(w);
        carica(w, 4, "1");
        w.SSTab1->setCurrentIndex(1);
        auto* campo = figlio<QLineEdit>(w, c.campo);
        clicca(campo);
        digita(campo, c.digitato);
        const Archivi prima = archivi();
        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
        EXPECT_TRUE(campo->hasFocus());
        EXPECT_EQ(campo->text(), c.digitato);
    }
}


// A supplier typed as the customer of a delivery note under revision and
// "&Registra" pressed before the field is left: the posting checks the
// party's kind, beeps, and writes nothing; the field keeps the name.
TEST_F(Revdoc, ParteDiAltroTipoRifiutataAllaRegistrazione) {
    emetti(4, "1");
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 4, "1");
    ASSERT_EQ(w.Text7->text(), "Rossi Mario");
    const Archivi prima = archivi();
    w.Text7->setText("Fornitore Uno");
    w.Command1->click();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
    EXPECT_TRUE(w.Text7->hasFocus());
    EXPECT_EQ(w.Text7->text(), "Fornitore Uno");
}

// Parcels "1.5", or beyond what the record's 16 bits hold, on the page
// "Dati spedizione" of a delivery note under revision hold back "&Registra"
// clicked or pressed with Alt+R, and keep the focus from Tab: the beep, or
// the box of a number not valid, is the only answer, nothing is written,
// the field keeps the text and the focus. Corrected, one click stores the
// note with the parcels typed (32767, the most the record holds).
TEST_F(Revdoc, ColliRifiutatiTrattengonoRegistra) {
    struct Caso {
        const char* colli;
        const char* box;  // none: the beep alone
        const char* corretto;
    };
    const Caso casi[] = {{"1.5", nullptr, "3"},
                         {"32768", "Il numero inserito non è valido", "32767"},
                         {"99999", "Il numero inserito non è valido", "32767"}};
    // No command: Tab.
    const std::optional<Comando> vie[] = {Comando::clic, Comando::tasto, std::nullopt};
    int numero = 0;
    for (const Caso& k : casi)
        for (const std::optional<Comando>& c : vie) {
            SCOPED_TRACE(std::string(k.colli) + " " + (c ? nomecomando(*c) : "Tab"));
            const QString n = QString::number(++numero);
            emetti(4, n);
            RisponditoreScriptato r;
            auto* w = new REVDOC;
            NellArea area(w);
            ASSERT_TRUE(area.attiva());
            carica(*w, 4, n);
            w->SSTab1->setCurrentIndex(2);
            w->colli->setFocus();
            digita(w->colli, k.colli);
            const Archivi prima = archivi();
            if (k.box) r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(k.box));
            if (c) comanda(*c, w->Command1, w->colli);
            else QTest::keyClick(w->colli, Qt::Key_Tab);
            r.verifica();
            EXPECT_EQ(r.beeps, 1);
            EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
            EXPECT_EQ(w->SSTab1->currentIndex(), 2);
            EXPECT_TRUE(w->colli->hasFocus());
            EXPECT_EQ(w->colli->text(), k.colli);

            digita(w->colli, k.corretto);
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            r.verifica();
            EXPECT_EQ(r.beeps, 1);
            EXPECT_EQ(documento(4, numero).second.colli, QString(k.corretto).toShort());
        }
}
}  // namespace

// Invoice 1 of Rossi Mario ("30-60 gg", two deadlines) given in the window
// to Bianchi Luca, who has no condition: Rossi Mario's deadlines go and
// Bianchi Luca gets none.
TEST_F(Revdoc, FatturaAdAltroClienteSenzaCondizioneNessunaScadenza) {
    emetti(9, "1");
    ASSERT_EQ(tutti<recscadenzacliente>("sd").size(), 2u);
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    carica(w, 9, "1");
    EXPECT_EQ(w.Text7->text(), "Rossi Mario");
    clicca(w.Text7);
    w.Text7->selectAll();
    digita(w.Text7, "Bianchi Luca");
    clicca(w.text2);
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(documento(6, 1).second.intestatario, "00002");
    EXPECT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")), QStringList());
}

// An accompanying invoice of 15/03/2003, the sales register printed finally
// up to March and March's settlement stored as definitive. A revision that
// changes a line's amount warns of both before anything is written:
// "Annulla" at either leaves the archives and the window as they were, "OK"
// to both registers. Registered again as it is, nothing is told.
TEST_F(Revdoc, ImportoCambiatoInUnMeseChiusoAvvisaPrima) {
    mesi[3] = "Marzo";
    emetti(9, "1");
    scriviprogressivo("regiv1", 0, "03");
    recsaldiiva saldi;
    saldi.saldo[3] = -22;
    scrivi("si", "1", saldi);
    const QStringList avvisi{"Il registro iva vendite è stato stampato al mese di Marzo",
                             "La liquidazione iva del mese di Marzo è stata memorizzata come definitiva"};
    RisponditoreScriptato r;
    {
        REVDOC w;
        attiva(w);
        carica(w, 9, "1");
        w.SSTab1->setCurrentIndex(1);
        clicca(w.quantita[3]);
        digita(w.quantita[3], "5");
        clicca(w.prezzo[3]);
        const QString caricato = stato(w);
        for (int fermo = 0; fermo < avvisi.size(); ++fermo) {
            const Archivi prima = archivi();
            for (int i = 0; i <= fermo; ++i)
                r.atteso(ui::esclamazione, "ATTENZIONE", avvisi[i], i == fermo ? ui::rannulla : ui::rok);
            w.Command1->click();
            r.verifica();
            EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
            EXPECT_EQ(stato(w), caricato);
            EXPECT_EQ(w.quantita[3]->valore(), 5);
        }
        for (const QString& a : avvisi) r.atteso(ui::esclamazione, "ATTENZIONE", a);
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(documento(6, 1).second.quantita[3], 5);
    }
    REVDOC w;
    attiva(w);
    carica(w, 9, "1");
    const auto ricevuti = r.ricevuti.size();
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.ricevuti.size(), ricevuti);
    EXPECT_EQ(documento(6, 1).second.quantita[3], 5);
}

// The amount of a loaded line that refuses to be entered (its quantity set,
// a text line, no code): text brought in through the edit menu ("Incolla")
// or dropped there gives the refusal's one box and is not taken, the focus
// goes to the pager; a click on the field again gives the same one box,
// never a chain of boxes; nothing is written.
TEST_F(Revdoc, ImportoRifiutatoNonPrendeTestoPortato) {
    emetti(4, "1");
    const struct {
        int riga;
        const char* testo;
        const char* mostrato;
    } righe[] = {
        {1, "Non è possibile inserire un importo quando è stata già inserita la quantità o il prezzo o lo sconto",
         "20,00"},
        {2, "Non è possibile inserire l'importo", "0,00"},
        {4, "Non è stato inserito il codice", "0,00"},
    };
    const Archivi prima = archivi();
    for (const TestoPortato& g : testiportati()) {
        for (const auto& l : righe) {
            SCOPED_TRACE(QString("%1, riga %2").arg(g.gesto).arg(l.riga).toStdString());
            RisponditoreScriptato r;
            REVDOC w;
            attiva(w);
            carica(w, 4, "1");
            w.SSTab1->setCurrentIndex(1);
            r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(l.testo));
            g.porta(w, w.importo[l.riga], "123456789012345", r);
            r.verifica();
            EXPECT_EQ(w.importo[l.riga]->text(), l.mostrato);
            EXPECT_TRUE(w.Spin->hasFocus());
            r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(l.testo));
            QTest::mouseClick(w.importo[l.riga], Qt::LeftButton);
            r.verifica();
            EXPECT_TRUE(w.Spin->hasFocus());
            EXPECT_EQ(w.importo[l.riga]->text(), l.mostrato);
            EXPECT_EQ(r.beeps, 2);
        }
    }
    EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
}
