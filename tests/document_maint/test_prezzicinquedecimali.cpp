// Unit prices of five decimals on document lines: the product of quantity
// and price is formed at full precision, then taken to money, so the fifth
// decimal counts in the line amounts, the totals, the VAT, the stored record
// and its print, through the issue window and through the revision window.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "articles/articoliprova.h"
#include "document_maint/revdoc.h"
#include "document_maint/revisioneprova.h"
#include "documents/editor.h"
#include "documents/emdoc.h"
#include "documents/righeprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/print/raccolta.h"
#include "printing/moduli.h"
#include "support/risponditore.h"

namespace prezzicinquedecimali {

// A line of the complaint: code, quantity, price and percentages as typed,
// the amount the window shows and the document stores.
struct Riga {
    const char* codice;
    const char* quantita;
    const char* prezzo;
    const char* sconto1;
    const char* sconto2;
    double importo;
    double prezzovalore;
};

// A1 1000 x 0,00333 = 3,33; B2 3 x 1,23456 = 3,7037, -10 % 3,3333;
// C3 250 x 0,12345 = 30,8625, +5 % 32,4056, -3 % 31,4334; D4 7 x 0,00777 =
// 0,0544. Goods 3,33 + 3,33 + 31,43 + 0,05 = 38,14 (not 38,10), VAT at
// 20 % 7,63 (7,628), total 45,77.
const Riga righe[] = {
    {"A1", "1000", "0,00333", "", "", 3.33, 0.00333},
    {"B2", "3", "1,23456", "-10", "", 3.33, 1.23456},
    {"C3", "250", "0,12345", "+5", "-3", 31.43, 0.12345},
    {"D4", "7", "0,00777", "", "", 0.05, 0.00777},
};

class PrezziCinqueDecimali : public RevisioneProva {
public:
    void SetUp() override {
        RevisioneProva::SetUp();
        bufparamr.decimaliprezzo = 5;
        for (const char* codice : {"A1", "B2", "C3", "D4"}) {
            recarticolo a;
            a.codice = codice;
            a.descrizione = QStringLiteral("Articolo ") + codice;
            a.codiceiva = "20";
            a.esistenzainiziale = a.esistenza = a.disponibilita = 5000;
            scrivi("ma", codice, a);
        }
        // A layout "FAT" for the accompanying invoice: each line its code
        // and amount, the tail the goods total, the taxable amount and VAT
        // of the first slot and the document total.
        finestreestampe();
        recmodulo m;
        m.colonne = 80;
        m.righetesta = 1;
        m.righecentrali = 4;
        m.righecoda = 1;
        m.testa.fill(" ");
        m.coda.fill(" ");
        m.testa[1] = "FATTURA [006]";
        m.rigacentrale = QString("[045]").leftJustified(15) + "[074]";
        m.coda[1] = QString("[094]").leftJustified(15) + QString("[123]").leftJustified(15) +
                    QString("[138]").leftJustified(15) + "[100]";
        scrivi("modulo", "FAT", m);
        recsceltamodulo scelta;
        scelta.nomemodulo[size_t(slotmodulo("fa", 0))] = "FAT";
        scrivi("ssmod", "1", scelta);
        fontstampa = "Courier New";
        dimensionefont = 10;
        righepagina = 60;
        bufparamr.impostastampante = 0;
    }
    void TearDown() override {
        bufparamr.decimaliprezzo = 2;
        RevisioneProva::TearDown();
    }

    // The field clicked: leaving the one that has the focus may move it
    // on, so the user clicks again.
    static void clicca(QWidget* campo) {
        for (int volta = 0; volta < 4 && !campo->hasFocus(); ++volta) campo->setFocus();
        ASSERT_TRUE(campo->hasFocus());
    }
    // `testo` typed into the field, which Tab leaves.
    static void scrivicampo(QLineEdit* campo, const QString& testo) {
        clicca(campo);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        if (!testo.isEmpty()) QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Quantity, price and percentages of row r typed as the complaint says.
    static void cifre(FinestraDocumento& w, int r, const Riga& g) {
        scrivicampo(w.quantita[r], g.quantita);
        scrivicampo(w.prezzo[r], g.prezzo);
        scrivicampo(w.sconto1[r], g.sconto1);
        scrivicampo(w.sconto2[r], g.sconto2);
    }

    // What the window shows: each row's amount and the two totals.
    static void mostrato(FinestraDocumento& w, const char* merce, const char* totale) {
        for (int r = 1; r <= 4; ++r) {
            EXPECT_EQ(w.importo[r]->valore(), righe[r - 1].importo) << righe[r - 1].codice;
            EXPECT_EQ(w.prezzo[r]->text(), righe[r - 1].prezzo) << righe[r - 1].codice;
        }
        EXPECT_EQ(figlio<QLabel>(w, merce)->text(), "38,14");
        EXPECT_EQ(figlio<QLabel>(w, totale)->text(), "45,77");
    }

    // The stored invoice `chiave`, its VAT row and its movements.
    void registrato(const QString& chiave) {
        const recdocumento d = archivi().xx.at(chiave);
        for (size_t i = 1; i <= 4; ++i) {
            EXPECT_EQ(d.prezzo[i], righe[i - 1].prezzovalore) << righe[i - 1].codice;
            EXPECT_EQ(d.importo[i], righe[i - 1].importo) << righe[i - 1].codice;
        }
        EXPECT_EQ(d.totalemerce, 38.14);
        EXPECT_EQ(d.ivaimponibile[1], 38.14);
        EXPECT_EQ(d.ivaimposta[1], 7.63);
        const auto iv = tutti<recivavendite>("iv");
        ASSERT_EQ(iv.size(), 1u);
        EXPECT_EQ(iv[0].record.imponibile, 38.14);
        EXPECT_EQ(iv[0].record.imposta, 7.63);
        double scadenze = 0;
        for (const auto& l : tutti<recscadenzacliente>("sd")) scadenze += l.record.importo;
        EXPECT_DOUBLE_EQ(scadenze, 45.77);
        // Each line's movement carries the line's amount as the invoice
        // shows it, not 3,333312, 31,43345625 and 0,05439.
        std::map<QString, double> valori;
        for (const auto& l : tutti<recmovimento>("mm")) valori[l.record.codicearticolo] = l.record.valore;
        for (const Riga& r : righe) EXPECT_EQ(valori[r.codice], r.importo) << r.codice;
    }

    // One copy printed through "FAT": the lines of the four articles and
    // the totals, as the hand arithmetic gives them.
    static void stampato(FinestraDocumento& w, QPushButton* stampa) {
        Raccolta stampe;
        ASSERT_TRUE(stampa->isEnabled());
        w.Combo2->setCurrentText("1");
        QTest::mouseClick(stampa, Qt::LeftButton);
        ASSERT_EQ(stampe.documenti.size(), 1u);
        QStringList corpo;
        for (const QString& l : stampe.documenti[0].pagine.at(0)) {
            const QString t = l.trimmed();
            if (!t.isEmpty() && !t.startsWith("FATTURA")) corpo << l;
        }
        // Each field at its marker, right-aligned in its width: the code in
        // 13 columns, the amount [074] in 10, the totals in 14.
        const auto riga = [](const char* codice, const char* importo) {
            return QString(codice).leftJustified(15) + QString(importo).rightJustified(10);
        };
        EXPECT_EQ(corpo, (QStringList{
                             riga("A1", "3,33"),
                             riga("B2", "3,33"),
                             riga("C3", "31,43"),
                             riga("D4", "0,05"),
                             "         38,14          38,14           7,63          45,77",
                         }));
    }
};

// The line amounts with the fifth decimal of the price, the cascade of
// percentages at four decimals: thirty lines of 1000 x 0,00333 at -10 and
// +10 are 3,30 each (3,33, 2,997, 3,2967), not 3,27.
TEST_F(PrezziCinqueDecimali, RigaColQuintoDecimale) {
    EditorDocumento d;
    d.iva[1].codice = "20";
    d.iva[1].aliquota = Importo::dadouble(20);
    for (int n = 1; n <= 30; ++n) {
        RigaDocumento& r = d.righe[size_t(n)];
        r.codice = "A1";
        r.quantita = 1000;
        r.prezzo = 0.00333;
        r.sconto1 = -10;
        r.sconto2 = 10;
        r.codiceiva = "20";
        ASSERT_TRUE(calcolariga(d, n, 0, false, true));
        EXPECT_EQ(r.importo, 3.3) << n;
    }
    EXPECT_EQ(d.totalemerce, 99);
    EXPECT_EQ(d.iva[1].imponibile, Importo::dadouble(99));
    EXPECT_EQ(d.iva[1].imposta, Importo::dadouble(19.8));
    // In lire the product is whole lire, halves up: 3 x 1234,5 is 3703,5,
    // 3704 lire.
    RigaDocumento l;
    l.codice = "A1";
    l.quantita = 3;
    l.prezzo = 1234.5;
    l.codiceiva = "20";
    d.righe[31] = l;
    ASSERT_TRUE(calcolariga(d, 31, 0, false, false));
    EXPECT_EQ(d.righe[31].importo, 3704);
}

// "Fattura accompagnatoria" typed in the issue window: the window, the
// record, its VAT row, its deadlines, its movements and its print carry
// 3,33, 31,43, 38,14 and 7,63.
TEST_F(PrezziCinqueDecimali, EmissioneCinqueDecimali) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    w.Option1[opzionefattura]->click();
    w.text1->setFocus();
    w.text2->setFocus();
    clicca(w.Text7);
    QTest::keyClicks(w.Text7, "Rossi Mario");
    w.text2->setFocus();
    w.SSTab1->setCurrentIndex(1);
    for (int i = 0; i < 4; ++i) {
        scrivicampo(w.codice[i + 1], righe[i].codice);
        cifre(w, i + 1, righe[i]);
    }
    mostrato(w, "Label20", "Label21");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
    ASSERT_EQ(tutti<recdocumento>("xx").size(), 1u);
    registrato(w.ultimodocumento());
    stampato(w, w.Command2);
}

// The same invoice first issued at other prices, then typed again in the
// revision window with the prices of five decimals: the same figures.
TEST_F(PrezziCinqueDecimali, RevisioneCinqueDecimali) {
    Emissione e = emissione(opzionefattura, "1", "Rossi Mario");
    for (int i = 0; i < 4; ++i) riga(e, i + 1, righe[i].codice, 1, 1);
    slot(e, 1, 4, 0.8);
    e.editor.totalemerce = 4;
    e.editor.totalefattura = 4.8;
    ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);

    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    w.Option1[opzionefattura]->click();
    w.text1->setFocus();
    digita(w.text1, "1");
    w.text2->setFocus();
    ASSERT_EQ(w.codice[1]->text(), "A1");
    w.SSTab1->setCurrentIndex(1);
    for (int i = 0; i < 4; ++i) cifre(w, i + 1, righe[i]);
    mostrato(w, "Label10", "Label12");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
    ASSERT_EQ(tutti<recdocumento>("xx").size(), 1u);
    registrato(w.documentocaricato());
    stampato(w, w.Command2);
}

}  // namespace prezzicinquedecimali
