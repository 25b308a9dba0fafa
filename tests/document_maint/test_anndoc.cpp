// The cancellation window: kinds, the look-up of the party, "&Elimina".
#include "document_maint/anndoc.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "articles/articoliprova.h"
#include "document_maint/annullamentoprova.h"
#include "platform/controls/camponumerico.h"
#include "support/risponditore.h"
#include "support/scadenzapagata.h"

namespace {

const QString nonannullabile = QString::fromUtf8("Non è possibile annullare il documento selezionato");

void cerca(ANNDOC& w, int opzione, const QString& numero) {
    QTest::mouseClick(w.Option1[size_t(opzione)], Qt::LeftButton);
    digita(w.text3, numero);
    esci(w.text3);
}

}  // namespace

using Anndoc = AnnullamentoProva;

TEST_F(Anndoc, TipiEDidascalie) {
    RisponditoreScriptato r;
    ANNDOC w;
    EXPECT_EQ(w.windowTitle(), "Annullamento documento");
    EXPECT_TRUE(w.Option1[1]->isChecked());
    EXPECT_EQ(w.Label2->text(), "Cliente");
    const struct {
        int opzione;
        const char* didascalia;
        const char* etichetta;
    } casi[] = {{1, "Offerta", "Cliente"},          {2, "Conferma ordine", "Cliente"},
                {4, "Bolla vendita", "Cliente"},    {5, "Bolla reso", "Fornitore"},
                {8, "Fattura vendita", "Cliente"},  {9, "Nota credito", "Cliente"},
                {10, "Ordine fornitore", "Fornitore"}, {11, "Bolla carico", "Fornitore"},
                {12, "Corrispettivo", "Cliente"},   {1, "Offerta", "Cliente"}};
    for (const auto& c : casi) {
        w.text3->setText("12");
        QRadioButton* o = figlio<QRadioButton>(w, qPrintable(QStringLiteral("Option1(%1)").arg(c.opzione)));
        EXPECT_EQ(o->text(), c.didascalia);
        QTest::mouseClick(o, Qt::LeftButton);
        EXPECT_EQ(w.Label2->text(), c.etichetta) << c.didascalia;
        EXPECT_EQ(w.text3->text(), "");
    }
}

TEST_F(Anndoc, RicercaNomeAvvisiEdElimina) {
    emetti(4, "3", "Bianchi Luca");
    emetti(4, "4", "Bianchi Luca");
    ricevuta("6");
    RisponditoreScriptato r;
    ANNDOC w;
    cerca(w, 4, "3");
    EXPECT_EQ(w.Label3->text(), "Bianchi Luca");
    EXPECT_EQ(r.beeps, 0);
    // A number no document has: beep, the earlier name stays, and
    // "&Elimina" cancels nothing.
    digita(w.text3, "5");
    esci(w.text3);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.Label3->text(), "Bianchi Luca");
    const auto prima = archivi();
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(differenze(prima.xx, archivi().xx), QStringList());
    EXPECT_EQ(differenze(prima.mm, archivi().mm), QStringList());
    // The party gone from the chart of accounts: warned, still cancelled.
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxDelete(h, "00002"), 0);
        VmxClose(h);
    }
    r.atteso(ui::esclamazione, "Errore", "Il nominativo non risulta registrato nel piano dei conti");
    digita(w.text3, "3");
    esci(w.text3);
    r.verifica();
    EXPECT_EQ(r.beeps, 3);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.text3->text(), "");
    EXPECT_EQ(w.Label3->text(), "");
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 2u);
    // A second "&Elimina" without a number only beeps.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(r.beeps, 4);
    // A receipt has no party: no warning.
    cerca(w, 12, "6");
    r.verifica();
    EXPECT_EQ(r.beeps, 4);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 1u);
}

// The paid-deadline warning of "&Elimina" names the amount paid as the
// program shows amounts: 1.000.000 in lire, 1.234,50 in euro. "Annulla"
// cancels nothing.
TEST_F(Anndoc, ScadenzaPagataDettaComeGliImporti) {
    emetti(9, "1");
    for (const CasoScadenzaPagata& c : casiscadenzapagata) {
        SCOPED_TRACE(c.testo);
        euro = c.euro;
        auto sd = tutti<recscadenzacliente>("sd");
        ASSERT_EQ(sd.size(), 2u);
        sd[0].record.datapagamento = "20030410";
        sd[0].record.importo = c.importo;
        scrivi("sd", sd[0].chiave, sd[0].record);
        RisponditoreScriptato r;
        ANNDOC w;
        cerca(w, 8, "1");
        const auto prima = archivi();
        r.atteso(ui::esclamazione, "ATTENZIONE", QString::fromUtf8(c.testo), ui::rannulla);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        const auto dopo = archivi();
        EXPECT_EQ(differenze(prima.xx, dopo.xx), QStringList());
        EXPECT_EQ(differenze(prima.sd, dopo.sd), QStringList());
    }
}

TEST_F(Anndoc, CatenaProseguitaRifiutata) {
    emetti(2, "1");
    segui(2, "1", 4, "1");
    RisponditoreScriptato r;
    ANNDOC w;
    cerca(w, 2, "1");
    EXPECT_EQ(w.Label3->text(), "Rossi Mario");
    const auto prima = archivi();
    r.atteso(ui::esclamazione, "Errore", nonannullabile);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.text3->text(), "1");
    EXPECT_EQ(w.Label3->text(), "Rossi Mario");
    EXPECT_EQ(differenze(prima.xx, archivi().xx), QStringList());
    EXPECT_EQ(differenze(prima.ma, archivi().ma), QStringList());
    // Escape closes.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Accompanying invoices of 15/03/2003, 42,00 with deadlines of 21,00 + 21,00.
// Before "&Elimina" cancels one, its March register row in a register
// printed finally up to March, or in a month whose settlement is stored as
// definitive, and a paid deadline (how many, the amount paid) are told, each
// with the chance to stop: "Annulla" at any of them leaves every archive as
// it was; "OK" to all cancels. An invoice with neither is cancelled with no
// question.
TEST_F(Anndoc, MeseChiusoEScadenzePagateDettePrima) {
    mesi[3] = "Marzo";
    const QString stampato = "Il registro iva vendite è stato stampato al mese di Marzo";
    const QString liquidato = "La liquidazione iva del mese di Marzo è stata memorizzata come definitiva";
    const QString pagata = "1 scadenza già pagata, per 21,00, sarà eliminata con il suo pagamento";
    const QString pagate = "2 scadenze già pagate, per 42,00, saranno eliminate con i loro pagamenti";
    struct Caso {
        const char* nome;
        const char* registro;  // the sales register's final-print mark
        double saldo;          // March's stored balance
        int pagate;            // deadlines paid
        QStringList avvisi;
    };
    const Caso casi[] = {
        {"una scadenza pagata", "", 0, 1, {pagata}},
        {"registro stampato a marzo", "03", 0, 0, {stampato}},
        {"marzo liquidato, due scadenze pagate", "", -22, 2, {liquidato, pagate}},
        {"registro stampato e marzo liquidato", "03", -22, 0, {stampato, liquidato}},
        {"nessun avviso", "02", 0, 0, {}},
    };
    int numero = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString n = QString::number(++numero);
        emetti(9, n);
        scriviprogressivo("regiv1", 0, c.registro);
        recsaldiiva saldi;
        saldi.saldo[3] = c.saldo;
        scrivi("si", "1", saldi);
        auto sd = tutti<recscadenzacliente>("sd");
        ASSERT_EQ(sd.size(), 2u);
        for (int i = 0; i < c.pagate; ++i) {
            sd[size_t(i)].record.datapagamento = "20030410";
            scrivi("sd", sd[size_t(i)].chiave, sd[size_t(i)].record);
        }
        RisponditoreScriptato r;
        ANNDOC w;
        cerca(w, 8, n);
        for (int fermo = 0; fermo < c.avvisi.size(); ++fermo) {
            const auto prima = archivi();
            for (int i = 0; i <= fermo; ++i)
                r.atteso(ui::esclamazione, "ATTENZIONE", c.avvisi[i], i == fermo ? ui::rannulla : ui::rok);
            QTest::mouseClick(w.Command1, Qt::LeftButton);
            r.verifica();
            const auto dopo = archivi();
            EXPECT_EQ(differenze(prima.xx, dopo.xx), QStringList());
            EXPECT_EQ(differenze(prima.iv, dopo.iv), QStringList());
            EXPECT_EQ(differenze(prima.sd, dopo.sd), QStringList());
            EXPECT_EQ(differenze(prima.mm, dopo.mm), QStringList());
            EXPECT_EQ(differenze(prima.ma, dopo.ma), QStringList());
            EXPECT_EQ(w.text3->text(), n);
        }
        for (const QString& a : c.avvisi) r.atteso(ui::esclamazione, "ATTENZIONE", a);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.ricevuti.size(), size_t(c.avvisi.size() * (c.avvisi.size() + 3) / 2));
        EXPECT_EQ(w.text3->text(), "");
        EXPECT_TRUE(tutti<recdocumento>("xx").empty());
        EXPECT_TRUE(tutti<recivavendite>("iv").empty());
        EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
    }
}
