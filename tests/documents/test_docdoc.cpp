// The counter document window driven as a user drives it: articles by
// barcode and code, the list and its total, taking lines back, clearing,
// the 101st line, registering and printing.
#include "documents/docdoc.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <vector>

#include "articles/articoliprova.h"
#include "documents/corrispettivoprova.h"
#include "documents/registra.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/intestazione.h"
#include "platform/print/raccolta.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"

namespace {

// The runs of ink of one band of an image, left to right (first and last x):
// the pixels unlike the band's right end, runs parted by at least `vuoto`
// blank columns.
std::vector<std::pair<int, int>> tratti(const QImage& immagine, const QRect& banda, int vuoto) {
    const QColor fondo = immagine.pixelColor(banda.right(), banda.center().y());
    const auto inchiostro = [&](int x) {
        for (int y = banda.top(); y <= banda.bottom(); ++y) {
            const QColor c = immagine.pixelColor(x, y);
            if (std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) +
                    std::abs(c.blue() - fondo.blue()) > 150)
                return true;
        }
        return false;
    };
    std::vector<std::pair<int, int>> t;
    for (int x = banda.left(); x <= banda.right(); ++x) {
        if (!inchiostro(x)) continue;
        if (!t.empty() && x - t.back().second <= vuoto) t.back().second = x;
        else t.push_back({x, x});
    }
    return t;
}

class Docdoc : public CorrispettivoProva {
protected:
    // Code typed and left with Tab.
    static void codice(DOCDOC& w, const QString& testo) {
        w.Codice->setFocus();
        ASSERT_TRUE(w.Codice->hasFocus());
        digita(w.Codice, testo);
        QTest::keyClick(w.Codice, Qt::Key_Tab);
    }
    static void quantita(DOCDOC& w, const QString& testo) {
        ASSERT_TRUE(w.Quantita->hasFocus());
        digita(w.Quantita, testo);
        QTest::keyClick(w.Quantita, Qt::Key_Tab);
    }
};

TEST_F(Docdoc, EuroPerBarreEPerCodice) {
    RisponditoreScriptato r;
    scriviprogressivo("co1", 6);
    DOCDOC w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Documento scarico interno/corrispettivo ric.fiscale");
    EXPECT_EQ(w.Combo1->count(), 50);
    EXPECT_EQ(w.Combo1->currentText(), "1");
    EXPECT_EQ(w.Combo1->itemText(49), "50");
    EXPECT_EQ(w.Check1->text(), "Quantità automatica \"1\"");
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(w.Sconto1->text(), "");
    EXPECT_EQ(w.Label9->text(), "Prezzo    Sc.        Importo");
    EXPECT_EQ(w.Command1->text(), "&Stampa e registra");
    EXPECT_EQ(w.Command2->text(), "Solo &registrazione");
    EXPECT_EQ(w.Command3->text(), "&Cancella riga");
    EXPECT_EQ(w.Command4->text(), "A&zzera tutto");
    EXPECT_EQ(w.text2->testo(), "05/03/2003");
    EXPECT_EQ(w.text1->text(), "7");

    // The barcode gives the article's code.
    codice(w, "8001234");
    EXPECT_EQ(w.Codice->text(), "A1");
    EXPECT_EQ(w.Label5->text(), "Vite");
    quantita(w, "2");
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.List1->item(0)->text(),
              "A1            Vite                          2            10,00        20,00");
    EXPECT_EQ(w.Label50->text(), "20,00");
    EXPECT_EQ(w.Label11->text(), "");
    EXPECT_TRUE(w.Codice->hasFocus());
    EXPECT_EQ(w.Codice->text(), "");
    EXPECT_EQ(w.Label5->text(), "");

    // Enter finds the article and keeps the focus; leaving goes to the
    // quantity. A quantity of 0 adds nothing.
    w.Codice->setFocus();
    digita(w.Codice, "B2");
    QTest::keyClick(w.Codice, Qt::Key_Return);
    EXPECT_TRUE(w.Codice->hasFocus());
    EXPECT_EQ(w.Label5->text(), "Bullone");
    QTest::keyClick(w.Codice, Qt::Key_Tab);
    quantita(w, "0");
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_TRUE(w.Codice->hasFocus());
    QTest::keyClick(w.Codice, Qt::Key_Tab);
    quantita(w, "3");
    ASSERT_EQ(w.List1->count(), 2);
    EXPECT_EQ(w.Label50->text(), "24,50");
    // An unknown code: a beep, the field emptied, the focus kept.
    codice(w, "ZZ");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.Codice->text(), "");
    EXPECT_TRUE(w.Codice->hasFocus());

    Raccolta stampe;
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_TRUE(stampe.documenti.empty());
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    const recdocumento& d = xx[0].record;
    EXPECT_EQ(d.numero[12], "00007");
    EXPECT_EQ(d.data[12], "20030305");
    EXPECT_EQ(d.codice[1], "A1");
    EXPECT_EQ(d.codice[2], "B2");
    EXPECT_EQ(d.quantita[2], 3);
    EXPECT_EQ(d.importo[2], 4.5);
    EXPECT_EQ(d.totalemerce, 24.5);
    EXPECT_EQ(d.ivaimponibile[1], 16.67);  // 20,00 / 1,2 = 16,666
    EXPECT_EQ(d.ivaimposta[1], 3.33);
    EXPECT_EQ(d.ivaimponibile[2], 4.09);  // 4,50 / 1,1 = 4,0909
    EXPECT_EQ(w.ultimodocumento(), xx[0].chiave);
    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 2u);
    EXPECT_EQ(mm[0].record.valore, 16.6667);  // 20,00 / 1,2 to the ten-thousandth
    EXPECT_EQ(mm[1].record.valore, 4.0909);   // 4,50 / 1,1
    EXPECT_EQ(progressivo("co1"), 7);
    // Cleared, with the next number proposed.
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label50->text(), "");
    EXPECT_EQ(w.text1->text(), "8");
    EXPECT_TRUE(w.Codice->hasFocus());
    EXPECT_EQ(w.righe()[1].codice, "");
    EXPECT_EQ(r.beeps, 1);
}

TEST_F(Docdoc, LireListinoScontoNumeroPresoEStampa) {
    RisponditoreScriptato r;
    euro = 0;
    recmodulo m;
    m.colonne = 40;
    m.righetesta = 1;
    m.righecentrali = 1;
    m.righecoda = 1;
    m.testa[1] = "RICEVUTA";
    m.rigacentrale = "riga";
    m.coda[1] = "fine";
    for (const char* codice : {"modulo", "ssmod"}) {
        const VoceCatalogo* v = vocecatalogo(codice);
        VmxCreate(nomearchivio(codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica);
    }
    scrivi("modulo", "RR", m);
    recsceltamodulo scelta;
    scelta.nomemodulo[12] = "RR";
    scrivi("ssmod", "1", scelta);
    spedporto = "Porto franco";
    spedcausale = "Reso";

    DOCDOC w;
    attiva(w);
    EXPECT_EQ(w.text1->text(), "1");
    w.Combo1->setCurrentIndex(1);
    w.Sconto1->setFocus();
    digita(w.Sconto1, "10");
    codice(w, "C3");
    quantita(w, "1000");
    ASSERT_EQ(w.List1->count(), 1);
    // 1000 x 999 less 10%: 899.100 lire.
    EXPECT_EQ(w.List1->item(0)->text(),
              "C3            Rondella                      1000           999  10   899100");
    EXPECT_EQ(w.Label50->text(), "899.100");
    EXPECT_EQ(w.Label11->text(), "(Euro: 464,35)");
    codice(w, "B2");
    quantita(w, "1");
    EXPECT_EQ(w.List1->item(1)->text().right(22), "       11  10       10");
    EXPECT_EQ(w.Label50->text(), "899.110");

    // Another workstation takes number 1 meanwhile: 2, without a question.
    preso(12, "00001", 1);
    Raccolta stampe;
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 2u);
    const recdocumento& d = xx[1].record;
    EXPECT_EQ(d.numero[12], "00002");
    EXPECT_EQ(d.prezzo[1], 999);
    EXPECT_EQ(d.sconto1[1], -10);
    EXPECT_EQ(d.importo[1], 899100);
    EXPECT_EQ(d.codiceiva[1], "");
    EXPECT_EQ(d.importo[2], 10);
    EXPECT_EQ(d.ivaimponibile[2], 9);  // 10 / 1,1 + 0,5 cut
    EXPECT_EQ(d.ivaimposta[2], 1);
    EXPECT_EQ(progressivo("co1"), 2);
    ASSERT_EQ(stampe.documenti.size(), 1u);
    EXPECT_EQ(codicestampa, "rr");
    EXPECT_EQ(iddocumento, xx[1].chiave);
    EXPECT_EQ(spedporto, "");
    EXPECT_EQ(spedcausale, "");
    EXPECT_TRUE(r.ricevuti.empty());
    EXPECT_EQ(w.text1->text(), "3");
    // List and discount stay for the next receipt.
    EXPECT_EQ(w.Combo1->currentText(), "2");
    EXPECT_EQ(w.Sconto1->text(), "10");
    EXPECT_EQ(w.Label11->text(), "");
}

// The headings stand over their columns of the lines, as the window shows
// them: "Codice", "Descrizione" and "Quantità" (and the fields under them)
// start where their columns start and are as wide; "Prezzo", "Sc." and
// "Importo" end where the figures of theirs end.
TEST_F(Docdoc, IntestazioniSopraLeLoroColonne) {
    RisponditoreScriptato r;
    DOCDOC w;
    attiva(w);
    w.Sconto1->setFocus();
    digita(w.Sconto1, "10");
    codice(w, "A1");
    quantita(w, "2");
    ASSERT_EQ(w.List1->count(), 1);
    ASSERT_EQ(w.List1->item(0)->text().mid(53), "    10,00  10    18,00");
    w.List1->clearSelection();
    w.List1->setCurrentItem(nullptr);
    const QImage finestra = w.grab().toImage();

    const QRect intestazione(w.Label9->mapTo(&w, QPoint()), w.Label9->size());
    const QRect voce = w.List1->visualItemRect(w.List1->item(0));
    const QRect riga(w.List1->viewport()->mapTo(&w, voce.topLeft()), voce.size());
    const int carattere = QFontMetrics(w.List1->font()).horizontalAdvance(QLatin1Char('0'));
    // Within a word or a number the glyphs stand closer than three quarters
    // of a character; a blank parts two words.
    const auto parole = tratti(finestra, intestazione, carattere * 3 / 4);
    const auto cifre = tratti(finestra, riga, carattere * 3 / 4);
    ASSERT_EQ(parole.size(), 3u);
    ASSERT_EQ(cifre.size(), 6u);  // A1, Vite, 2, 10,00, 10, 18,00
    const QList<QWidget*> testate = {w.Label6, w.Label7, w.Label8};
    const QList<QWidget*> campi = {w.Codice, w.Label5, w.Quantita};
    const int fine = w.List1->mapTo(&w, QPoint(controlli::iniziocolonna(w.List1, 54), 0)).x();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect testata(testate[i]->mapTo(&w, QPoint()), testate[i]->size());
        EXPECT_NEAR(testata.left(), cifre[i].first, 2);
        EXPECT_EQ(testata.right() + 1, i < 2 ? testate[i + 1]->mapTo(&w, QPoint()).x() : fine);
        EXPECT_EQ(QRect(campi[i]->mapTo(&w, QPoint()), campi[i]->size()).left(), testata.left());
        EXPECT_EQ(campi[i]->width(), testata.width());
    }
    for (size_t i = 0; i < 3; ++i) {
        const auto& colonna = cifre[3 + i];
        SCOPED_TRACE(i);
        // Right-aligned as the figures, within a glyph's side bearing.
        EXPECT_NEAR(parole[i].second, colonna.second, 2);
        // The word's painted place is where the window draws it.
        const QRect posto = w.Label9->postoparola(int(i)).translated(intestazione.topLeft());
        EXPECT_NEAR(posto.right(), colonna.second, 2);
    }
    // The heading's text stays as it is.
    EXPECT_EQ(w.Label9->text(), "Prezzo    Sc.        Importo");
}

TEST_F(Docdoc, CentunesimaRigaRifiutata) {
    RisponditoreScriptato r;
    DOCDOC w;
    attiva(w);
    w.Check1->setChecked(true);
    for (int i = 1; i <= 100; ++i) {
        w.Codice->setFocus();
        digita(w.Codice, "A1");
        QTest::keyClick(w.Codice, Qt::Key_Return);
    }
    ASSERT_EQ(w.List1->count(), 100);
    EXPECT_EQ(w.Label50->text(), "1.000,00");
    EXPECT_EQ(w.righe()[100].quantita, 1);
    r.atteso(ui::esclamazione, "Vesko", "Non si possono inserire più di 100 articoli");
    digita(w.Codice, "B2");
    QTest::keyClick(w.Codice, Qt::Key_Return);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.List1->count(), 100);
    EXPECT_EQ(w.Codice->text(), "");
    EXPECT_TRUE(w.Codice->hasFocus());
}

TEST_F(Docdoc, RipresaCancellaEAzzera) {
    RisponditoreScriptato r;
    DOCDOC w;
    attiva(w);
    codice(w, "A1");
    quantita(w, "1");
    codice(w, "B2");
    quantita(w, "2");
    ASSERT_EQ(w.List1->count(), 2);
    // Double click takes the line back for entry.
    QListWidgetItem* prima = w.List1->item(0);
    const QPoint punto = w.List1->visualItemRect(prima).center();
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, punto);
    EXPECT_EQ(w.Codice->text(), "A1");
    EXPECT_TRUE(w.Codice->hasFocus());
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.righe()[1].codice, "B2");
    EXPECT_EQ(w.righe()[2].codice, "");
    EXPECT_EQ(w.Label50->text(), "3,00");
    QTest::keyClick(w.Codice, Qt::Key_Tab);
    quantita(w, "4");
    EXPECT_EQ(w.Label50->text(), "43,00");
    EXPECT_EQ(w.righe()[2].codice, "A1");

    // "Cancella riga" on the selected line; without one a beep.
    w.List1->setCurrentRow(0);
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.righe()[1].codice, "A1");
    EXPECT_EQ(w.Label50->text(), "40,00");
    w.List1->clearSelection();
    w.List1->setCurrentRow(-1);
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_EQ(r.beeps, 1);

    // "Azzera tutto": No keeps everything, Yes empties the lines only.
    w.Check1->setChecked(true);
    r.atteso(ui::domanda, "Vesko", "Azzerare tutto  ?", ui::rno);
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    ASSERT_EQ(r.ricevuti.size(), 1u);
    EXPECT_EQ(r.ricevuti[0].pulsanti, ui::sino);
    EXPECT_EQ(r.ricevuti[0].predefinito, 2);
    EXPECT_EQ(w.List1->count(), 1);
    r.atteso(ui::domanda, "Vesko", "Azzerare tutto  ?", ui::rsi);
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label50->text(), "");
    EXPECT_EQ(w.righe()[1].codice, "");
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(w.Codice->hasFocus());
    // An empty list registers nothing.
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
}

TEST_F(Docdoc, DataNonValidaNonRegistra) {
    RisponditoreScriptato r;
    DOCDOC w;
    attiva(w);
    codice(w, "A1");
    quantita(w, "1");
    // A real date, of another year than the working one.
    w.text2->impostatesto("05/03/2002");
    r.atteso(ui::esclamazione, "Errore", "La data deve essere dell'anno 2003");
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
    EXPECT_TRUE(w.text2->hasFocus());
    EXPECT_EQ(w.List1->count(), 1);
}

TEST_F(Docdoc, VoceDelMenuApreLaFinestra) {
    RisponditoreScriptato r;
    registradocuments();
    {
        MDIForm1 f;
        f.show();
        QAction* voce = f.findChild<QAction*>("doc8");
        ASSERT_NE(voce, nullptr);
        EXPECT_TRUE(voce->isEnabled());
        voce->trigger();
        QWidget* finestra = finestracaricata("DOCDOC");
        ASSERT_NE(finestra, nullptr);
        EXPECT_EQ(finestra->windowTitle(), "Documento scarico interno/corrispettivo ric.fiscale");
    }
    azzeraregistro();
}

// A comma or a point typed in the whole-number quantity stays as typed and
// is refused with a beep when the field is left: no line is added, nothing
// becomes 15 of "1,5".
TEST_F(Docdoc, VirgolaOPuntoNellaQuantitaRifiutati) {
    for (const QString digitato : {"1,5", "22,5", "1.5", "25,82"}) {
        SCOPED_TRACE(digitato.toStdString());
        RisponditoreScriptato r;
        DOCDOC w;
        attiva(w);
        codice(w, "B2");
        ASSERT_TRUE(w.Quantita->hasFocus());
        digita(w.Quantita, digitato);
        EXPECT_EQ(w.Quantita->text(), digitato);
        QTest::keyClick(w.Quantita, Qt::Key_Tab);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_TRUE(w.Quantita->hasFocus());
        EXPECT_EQ(w.Quantita->text(), digitato);
        EXPECT_EQ(w.List1->count(), 0);
    }
}

}  // namespace

// A receipt number another receipt holds: the proposal passes over it; typed
// by hand it is refused with the receipt named, the focus kept.
TEST_F(Docdoc, NumeroPresoSaltatoENominato) {
    recdocumento d;
    d.numero[12] = "00001";
    d.data[12] = "20030301";
    scrivi("xx", "00000007", d);
    RisponditoreScriptato r;
    DOCDOC w;
    attiva(w);
    EXPECT_EQ(w.text1->text(), "2");
    w.text1->setFocus();
    digita(w.text1, "1");
    r.atteso(ui::esclamazione, "Errore", "Numero già utilizzato: Corrispettivo/ric.fiscale n. 1 del 01/03/2003");
    w.text2->setFocus();
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w.text1->hasFocus());
}
