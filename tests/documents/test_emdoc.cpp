// The document issue window driven as a user drives it: the kind, the
// number, the party, the article lines, the registration and the print.
#include "documents/emdoc.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QListWidget>

#include <functional>
#include <set>

#include "accounts/anagrafica.h"
#include "accounts/registra.h"
#include "accounts/variazioneparte.h"
#include "archives/date.h"
#include "articles/articoliprova.h"
#include "documents/registra.h"
#include "documents/righeprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/spin.h"
#include "platform/print/raccolta.h"
#include "printing/archivistampa.h"
#include "printing/modulipronti.h"
#include "shell/mdiform1.h"
#include "support/comandi.h"
#include "support/clic.h"
#include "support/mostrato.h"
#include "support/risponditore.h"
#include "support/serviziostampa.h"
#include "support/stampantedirete.h"
#include "vat_deadlines/tabellaiva.h"

namespace {

class Emdoc : public ArticoliProva {
protected:
    void SetUp() override {
        ArticoliProva::SetUp();
        for (const char* codice : {"civa", "modulo", "ssmod"}) {
            const VoceCatalogo* v = vocecatalogo(codice);
            ASSERT_EQ(VmxCreate(nomearchivio(codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
        }
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        for (int s = 0; s < slotiva; ++s) {
            reccodiceiva c;
            if (s == 1) {
                c.codice = "20";
                c.aliquota = 20;
                c.descrizione = "Aliquota 20";
            }
            ASSERT_EQ(VmxPut(hciva, chiaveslotiva(s), c, 0), 0);
        }
        ui::impostaoggi(QDate(2003, 3, 5));
        oggi = "05/03/2003";
        mascheradata = "__/__/2003";
        contoricavi = "00052";
        fontstampa = "Courier New";
        dimensionefont = 10;
        righepagina = 60;

        conto("00054", "Rossi", "c", 2, 1);
        conto("00060", "Bianchi", "f", 0, 0);
        recarticolo a;
        a.codice = "A1";
        a.codicefornitore = "F-77";
        a.codicebarre = "8001234";
        a.descrizione = "Vite";
        a.codiceiva = "20";
        a.esistenza = 10;
        a.disponibilita = 10;
        a.listino[2] = 5;
        a.listino[50] = 9;
        scriviarticolo(a);
        a.codice = "B2";
        a.codicefornitore = "";
        a.codicebarre = "";
        a.descrizione = "Bullone";
        scriviarticolo(a);
        for (const char* nome : {"of", "co", "fv1", "or", "bc", "co1", "iv"}) scriviprogressivo(nome, 0);
        scriviprogressivo("bv", 11);
    }
    void TearDown() override {
        VmxClose(hciva);
        hciva = 0;
        ArticoliProva::TearDown();
    }

    recconto conto(const QString& codice, const QString& nome, const QString& tipo, qint16 listino,
                   qint16 automatico) {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        c.descrizione2 = "Ferramenta";
        c.indirizzo = "Via Roma 1";
        c.cap = "20100";
        c.citta = "Milano";
        c.listino = listino;
        c.automatico = automatico;
        c.destinazionenome[1] = "Magazzino";
        scrivi("pc", codice, c);
        return c;
    }

    static recconto letto(const QString& codice) {
        recconto c;
        QString t, k;
        EXPECT_EQ(VmxGet(hpc, 0, 1, codice, t, k, c), 0);
        return c;
    }

    // Rossi invoiced: the revenue account, and a payment condition of two
    // monthly instalments for him.
    recconto fatturabile() {
        conto("00052", "Ricavi", "cc", 0, 0);
        reccondizionepagamento cp;
        cp.descrizione = "30-60 gg";
        cp.tipo = "rd";
        cp.numerorate = 2;
        cp.primarata = 1;
        scrivi("cpag", "01", cp);
        recconto rossi = conto("00054", "Rossi", "c", 2, 1);
        rossi.pagamento = "30-60 gg";
        scrivi("pc", "00054", rossi);
        return rossi;
    }

    // The kind chosen and the number field entered: the proposal stands.
    void tipo(EMDOC& w, int indice) {
        w.Option1[indice]->click();
        w.text1->setFocus();
    }
    // Leaves the number field towards the date.
    void confermanumero(EMDOC& w, const QString& numero) {
        digita(w.text1, numero);
        w.text2->setFocus();
    }
    void parte(EMDOC& w, const QString& nome) {
        // A quantity left by the quick advance sends the focus to the next
        // line instead: the user clicks again.
        for (int volta = 0; volta < 2 && !w.Text7->hasFocus(); ++volta) w.Text7->setFocus();
        ASSERT_TRUE(w.Text7->hasFocus());
        digita(w.Text7, nome);
        w.text2->setFocus();
    }
    // A document of kind `opzione` to Rossi, its proposed number standing,
    // with A1 in row 1.
    void arossi(EMDOC& w, int opzione) {
        attiva(w);
        tipo(w, opzione);
        w.text2->setFocus();
        parte(w, "Rossi");
        articolo(w, 1, "A1");
    }
    // The user's own quantity, price and line percentage in row r, each
    // field left with Tab.
    static void cifreriga(EMDOC& w, int r, const QString& quantita, const QString& prezzo, const QString& sconto) {
        const std::pair<QLineEdit*, QString> campi[] = {
            {w.quantita[r], quantita}, {w.prezzo[r], prezzo}, {w.sconto1[r], sconto}};
        for (const auto& [campo, testo] : campi) {
            if (testo.isNull()) continue;
            campo->setFocus();
            digita(campo, testo);
            QTest::keyClick(campo, Qt::Key_Tab);
        }
    }
    // The keys of an archive's records.
    template <class R>
    std::set<QString> chiavi(const char* archivio) {
        std::set<QString> k;
        for (const auto& l : tutti<R>(archivio)) k.insert(l.chiave);
        return k;
    }
    // The records of an archive whose keys `prima` did not hold.
    template <class R>
    std::vector<R> nuovi(const char* archivio, const std::set<QString>& prima) {
        std::vector<R> v;
        for (const auto& l : tutti<R>(archivio))
            if (!prima.count(l.chiave)) v.push_back(l.record);
        return v;
    }
    // Code typed in row r of the lines' page and left with Tab.
    void articolo(EMDOC& w, int r, const QString& codice) {
        w.SSTab1->setCurrentIndex(1);
        // Leaving the field that has the focus may move it on: the user
        // clicks again.
        for (int volta = 0; volta < 2 && !w.codice[r]->hasFocus(); ++volta) w.codice[r]->setFocus();
        ASSERT_TRUE(w.codice[r]->hasFocus());
        digita(w.codice[r], codice);
        QTest::keyClick(w.codice[r], Qt::Key_Tab);
    }
    // A delivery note 15 to "Rossi" of 2 "A1", printed through a layout of
    // its own ("DDT <number>", the line's amount, "fine"), registered in `w`.
    void emettiddt(EMDOC& w) {
        recmodulo m;
        m.colonne = 40;
        m.righetesta = 1;
        m.righecentrali = 1;
        m.righecoda = 1;
        m.testa[1] = "DDT [006]";
        m.rigacentrale = "[045]";
        m.coda[1] = "fine";
        scrivi("modulo", "DDT", m);
        recsceltamodulo scelta;
        scelta.nomemodulo[3] = "DDT";
        scrivi("ssmod", "1", scelta);
        attiva(w);
        tipo(w, 4);
        confermanumero(w, "15");
        parte(w, "Rossi");
        articolo(w, 1, "A1");
        digita(w.quantita[1], "2");
        QTest::keyClick(w.quantita[1], Qt::Key_Tab);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
};

TEST_F(Emdoc, CaricamentoTipoENumero) {
    RisponditoreScriptato r;
    recdocumento reso;
    reso.numero[7] = "00013";  // a return note shares the delivery notes' series
    reso.data[7] = "20030201";
    scrivi("xx", "00000001", reso);
    EMDOC w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Emissione documenti");
    EXPECT_EQ(w.SSTab1->tabText(1), " Articoli   ");
    EXPECT_FALSE(w.SSTab1->isTabEnabled(1));
    EXPECT_FALSE(w.SSTab1->isTabEnabled(2));
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_FALSE(w.text1->isEnabled());
    EXPECT_EQ(w.text2->testo(), "05/03/2003");
    EXPECT_EQ(w.Combo1->count(), 21);
    EXPECT_EQ(w.documento().iva[1].codice, "20");

    w.Option1[5]->click();
    EXPECT_EQ(w.Label3->text(), "Fornitore");
    EXPECT_EQ(w.Command7->text(), "N&uovo fornitore");
    EXPECT_EQ(w.text10->text(), "Reso");
    EXPECT_TRUE(w.text1->isEnabled());
    tipo(w, 4);
    EXPECT_EQ(w.Label3->text(), "Cliente");
    EXPECT_EQ(w.text10->text(), "Vendita");
    EXPECT_EQ(w.text1->text(), "12");  // counter "bv" + 1
    EXPECT_FALSE(w.Option1[1]->isEnabled());
    EXPECT_TRUE(w.SSTab1->isTabEnabled(1));
    EXPECT_TRUE(w.SSTab1->isTabEnabled(2));

    // Above 99999: only the focus comes back, with the proposal again.
    confermanumero(w, "100000");
    EXPECT_TRUE(w.text1->hasFocus());
    EXPECT_EQ(w.text1->text(), "12");
    EXPECT_EQ(r.beeps, 0);
    // Taken in the series: the document holding it named, the field empty,
    // the focus kept; then 0: a beep alone.
    r.atteso(ui::esclamazione, "Errore", "Numero già utilizzato: Bolla reso n. 13 del 01/02/2003");
    confermanumero(w, "13");
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w.text1->hasFocus());
    EXPECT_EQ(w.text1->text(), "");
    w.text2->setFocus();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(w.text1->hasFocus());
    // Digits only: a letter beeps.
    digita(w.text1, "1a4");
    EXPECT_EQ(w.text1->text(), "14");
    EXPECT_EQ(r.beeps, 3);
    w.text2->setFocus();
    EXPECT_EQ(r.beeps, 3);
    EXPECT_FALSE(w.text1->isEnabled());
    EXPECT_TRUE(w.text2->hasFocus());
}

// A number emptied and left is refused: a beep, the field empty, the focus
// kept. "&Nuovo docum." and "&Annulla" drop that refusal at their first
// click, with no further beep: the kinds are free again, and the number
// field entered after the kind proposes the next number once more, also
// when the window, kept loaded in the main window's area, is shown again
// after "&Annulla".
TEST_F(Emdoc, NuovoDocumentoEAnnullaLascianoIlNumeroRifiutato) {
    scriviprogressivo("fv1", 2);
    RisponditoreScriptato r;
    QMdiArea area;
    auto* w = new EMDOC;
    QMdiSubWindow* cornice = area.addSubWindow(w);
    attiva(area);
    const auto mostra = [&] {
        w->show();
        cornice->show();
        area.setActiveSubWindow(cornice);
    };
    mostra();
    const auto entranelnumero = [&] {
        QTest::mouseClick(w->Option1[9], Qt::LeftButton);  // "Fattura accompagn."
        QTest::keyClick(w->Option1[9], Qt::Key_Tab);
        ASSERT_TRUE(w->text1->hasFocus());
        EXPECT_EQ(w->text1->text(), "3");
        EXPECT_FALSE(w->Option1[1]->isEnabled());
    };
    int beeps = 0;
    for (QPushButton* comando : {w->Command3, w->Command4}) {
        SCOPED_TRACE(comando->objectName().toStdString());
        entranelnumero();
        QTest::keyClick(w->text1, Qt::Key_Backspace);
        QTest::keyClick(w->text1, Qt::Key_Tab);
        EXPECT_EQ(r.beeps, ++beeps);
        ASSERT_TRUE(w->text1->hasFocus());
        EXPECT_EQ(w->text1->text(), "");

        QTest::mouseClick(comando, Qt::LeftButton);
        EXPECT_EQ(r.beeps, beeps);
        EXPECT_FALSE(w->text1->hasFocus());
        EXPECT_EQ(cornice->isVisible(), comando == w->Command3);
        for (const auto& o : opzioniemissione()) EXPECT_TRUE(w->Option1[o.indice]->isEnabled()) << o.indice;
        EXPECT_TRUE(w->Option1[9]->isChecked());
        if (cornice->isHidden()) mostra();
    }
    entranelnumero();
    EXPECT_EQ(r.beeps, beeps);
}

TEST_F(Emdoc, IntestatarioPerTipo) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 1);
    confermanumero(w, "1");
    // A supplier for an offer: a beep and the focus back, no message.
    parte(w, "Bianchi");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w.Text7->hasFocus());
    EXPECT_EQ(w.Label35->text(), "");
    parte(w, "Nessuno");
    EXPECT_EQ(r.beeps, 2);
    parte(w, "Rossi");
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(w.Label34->text(), "Ferramenta");
    EXPECT_EQ(w.Label35->text(), "Via Roma 1");
    EXPECT_EQ(w.Label36->text(), "20100 Milano");
    EXPECT_EQ(w.Label30->text(), "Magazzino");
    EXPECT_EQ(w.LabelSPIN->text(), "1");
    w.Spin1->impostavalore(0);
    EXPECT_EQ(w.LabelSPIN->text(), "");
    EXPECT_EQ(w.Label30->text(), "");
}

TEST_F(Emdoc, ArticoloPerCodiceBarreEFornitore) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 11);  // supplier order: no stock warnings
    confermanumero(w, "1");
    parte(w, "Bianchi");
    articolo(w, 1, "A1");
    EXPECT_EQ(w.des[1]->text(), "Vite");
    EXPECT_EQ(w.documento().righe[1].codiceiva, "20");
    EXPECT_EQ(w.Label24->text(), "10,00");
    EXPECT_TRUE(w.quantita[1]->hasFocus());

    w.Option22->click();
    articolo(w, 2, "8001234");
    EXPECT_EQ(w.codice[2]->text(), "A1");
    EXPECT_EQ(w.documento().righe[2].codice, "A1");

    w.Option23->click();
    articolo(w, 3, "F-77");
    EXPECT_EQ(w.codice[3]->text(), "A1");

    // Not found: a beep, the field emptied, the focus kept, no message.
    articolo(w, 4, "A1");  // an article code is no supplier code
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.codice[4]->text(), "");
    EXPECT_TRUE(w.codice[4]->hasFocus());
    EXPECT_EQ(w.documento().righe[4].codice, "");
}

// The description an article brings into its line shows from its first
// character, and whole: the field is as wide as the 40 characters it takes.
// What the user types into it goes where it did.
TEST_F(Emdoc, DescrizioneDellArticoloSiVedeDallInizio) {
    recarticolo a;
    a.codice = "M5";
    a.descrizione = "Martello carpentiere 500 g, manico legno";  // 40, as many as the field takes
    a.codiceiva = "20";
    scriviarticolo(a);
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 11);
    confermanumero(w, "1");
    parte(w, "Bianchi");
    articolo(w, 1, "M5");
    ASSERT_EQ(w.des[1]->text(), a.descrizione);
    ASSERT_TRUE(w.quantita[1]->hasFocus());
    EXPECT_TRUE(mostradallinizio(w.des[1]));
    EXPECT_TRUE(mostraintero(w.des[1]));
    // Passed through with Tab, it shows its start again.
    w.des[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.des[1]->selectedText(), a.descrizione);
    w.quantita[1]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(mostradallinizio(w.des[1]));
    // Typed into, it goes on at the end and stays there when left.
    w.des[1]->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(w.des[1], Qt::Key_Backspace);
    QTest::keyClicks(w.des[1], "acero");
    EXPECT_EQ(w.des[1]->text(), "Martello carpentiere 500 g, manico acero");
    w.quantita[1]->setFocus();
    EXPECT_EQ(w.des[1]->cursorPosition(), w.des[1]->text().size());
}

TEST_F(Emdoc, PrezzoDiListinoEAvvisi) {
    RisponditoreScriptato r;
    bufparamr.avvisoesistenza = 1;
    EMDOC w;
    attiva(w);
    tipo(w, 4);
    confermanumero(w, "12");
    parte(w, "Rossi");  // list 2
    articolo(w, 1, "A1");
    EXPECT_EQ(w.prezzo[1]->text(), "5,00");
    EXPECT_EQ(w.documento().righe[1].prezzo, 5);

    // A list beyond 50 gives no list price.
    recconto c = conto("00054", "Rossi", "c", 60, 1);
    parte(w, "Rossi");
    articolo(w, 2, "A1");
    EXPECT_EQ(w.documento().righe[2].prezzo, 0);

    // No stock of a delivery note's article: the warning, and the entry goes on.
    recarticolo a = *leggiarticolo("B2");
    a.esistenza = 0;
    scriviarticolo(a);
    r.atteso(ui::informazione, "Attenzione", "Articolo non esistente in magazzino");
    articolo(w, 3, "B2");
    EXPECT_EQ(w.des[3]->text(), "Bullone");
    EXPECT_EQ(w.Label24->styleSheet(), "color: red");

    // Residues of binary sums written before are no stock and no availability.
    bufparamr.avvisodisponibilita = 1;
    a.esistenza = 2.7755575615628914e-17;
    a.disponibilita = 5.551115123125783e-17;
    scriviarticolo(a);
    r.atteso(ui::informazione, "Attenzione", "Articolo non esistente in magazzino");
    r.atteso(ui::informazione, "Attenzione", "Articolo non disponibile in magazzino");
    articolo(w, 4, "B2");
    r.verifica();
    EXPECT_EQ(w.Label24->styleSheet(), "color: red");
}

TEST_F(Emdoc, PercentualiEColliOltreIlimiti) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 4);
    confermanumero(w, "12");
    articolo(w, 1, "A1");
    digita(w.quantita[1], "2");
    QTest::keyClick(w.quantita[1], Qt::Key_Tab);
    ASSERT_TRUE(w.prezzo[1]->hasFocus());  // no list price: the quick advance stops there
    digita(w.prezzo[1], "50");
    QTest::keyClick(w.prezzo[1], Qt::Key_Tab);
    ASSERT_TRUE(w.sconto1[1]->hasFocus());
    digita(w.sconto1[1], "-10");
    QTest::keyClick(w.sconto1[1], Qt::Key_Tab);
    EXPECT_EQ(w.documento().righe[1].sconto1, -10);
    EXPECT_EQ(w.importo[1]->text(), "90,00");
    w.sconto1[1]->setFocus();
    digita(w.sconto1[1], "40000");
    QTest::keyClick(w.sconto1[1], Qt::Key_Tab);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w.sconto1[1]->hasFocus());
    EXPECT_EQ(w.documento().righe[1].sconto1, -10);
    digita(w.sconto1[1], "2,5");  // halves to even
    QTest::keyClick(w.sconto1[1], Qt::Key_Tab);
    EXPECT_EQ(w.documento().righe[1].sconto1, 2);

    w.SSTab1->setCurrentIndex(2);
    w.colli->setFocus();
    digita(w.colli, "40000");
    r.atteso(ui::esclamazione, "Errore", "Il numero inserito non è valido");
    w.pesonetto->setFocus();
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(w.colli->hasFocus());
    // By Tab as well: the box, the text and the focus kept.
    for (const char* colli : {"32768", "99999"}) {
        digita(w.colli, colli);
        r.atteso(ui::esclamazione, "Errore", "Il numero inserito non è valido");
        QTest::keyClick(w.colli, Qt::Key_Tab);
        r.verifica();
        EXPECT_TRUE(w.colli->hasFocus()) << colli;
        EXPECT_EQ(w.colli->text(), colli);
    }
    EXPECT_EQ(r.beeps, 4);
    digita(w.colli, "32767");
    w.pesonetto->setFocus();
    EXPECT_EQ(r.beeps, 4);
    EXPECT_TRUE(w.pesonetto->hasFocus());
}

TEST_F(Emdoc, AvanzamentoRapidoOltreLaPagina) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 4);
    confermanumero(w, "12");
    parte(w, "Rossi");  // list 2, percentages given to the lines
    articolo(w, 4, "A1");
    digita(w.quantita[4], "3");
    QTest::keyClick(w.quantita[4], Qt::Key_Tab);
    EXPECT_TRUE(w.codice[5]->hasFocus());
    EXPECT_EQ(w.importo[4]->text(), "15,00");

    articolo(w, 10, "A1");
    ASSERT_TRUE(w.quantita[10]->hasFocus());
    digita(w.quantita[10], "1");
    QTest::keyClick(w.quantita[10], Qt::Key_Tab);
    EXPECT_EQ(w.Spin->valore(), 1);
    EXPECT_EQ(w.prog[1]->text(), " 11");
    EXPECT_EQ(w.codice[1]->text(), "");
    EXPECT_TRUE(w.codice[1]->hasFocus());
    EXPECT_EQ(w.documento().righe[10].quantita, 1);
    EXPECT_EQ(w.documento().totalemerce, 20);
}

TEST_F(Emdoc, F8ProsegueLaDescrizione) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 1);
    confermanumero(w, "1");
    articolo(w, 5, "A1");
    articolo(w, 4, "*");
    w.des[4]->setFocus();
    digita(w.des[4], "Consegna");
    QTest::keyClick(w.des[4], Qt::Key_F8);
    EXPECT_EQ(w.codice[5]->text(), "**");
    EXPECT_EQ(w.documento().righe[5].codice, "**");
    EXPECT_EQ(w.documento().righe[4].descrizione, "Consegna");
    EXPECT_TRUE(w.des[5]->hasFocus());
    // Row 10: the description is kept, nothing else.
    w.des[10]->setFocus();
    digita(w.des[10], "Fine");
    QTest::keyClick(w.des[10], Qt::Key_F8);
    EXPECT_EQ(w.documento().righe[10].descrizione, "Fine");
    EXPECT_TRUE(w.des[10]->hasFocus());
}

TEST_F(Emdoc, ImportoRifiutatoSuRigaVuota) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 1);
    confermanumero(w, "1");
    w.SSTab1->setCurrentIndex(1);
    r.atteso(ui::esclamazione, "Errore", "Non è stato inserito il codice");
    w.importo[2]->setFocus();
    EXPECT_TRUE(w.Spin->hasFocus());
    EXPECT_EQ(r.beeps, 1);
}

TEST_F(Emdoc, RegistraEStampaLeCopie) {
    RisponditoreScriptato r;
    EMDOC w;
    emettiddt(w);

    const auto documenti = tutti<recdocumento>("xx");
    ASSERT_EQ(documenti.size(), 1u);
    const recdocumento& d = documenti[0].record;
    EXPECT_EQ(d.numero[4], "00015");
    EXPECT_EQ(d.data[4], "20030305");
    EXPECT_EQ(d.intestatario, "00054");
    EXPECT_EQ(d.codice[1], "A1");
    EXPECT_EQ(d.quantita[1], 2);
    EXPECT_EQ(d.importo[1], 10);
    EXPECT_EQ(progressivo("bv"), 15);
    EXPECT_EQ(leggiarticolo("A1")->scarico, 2);
    EXPECT_EQ(w.ultimodocumento(), documenti[0].chiave);
    // Cleared for the next document, with the print offered.
    EXPECT_EQ(w.text1->text(), "0");
    EXPECT_EQ(w.Text7->text(), "");
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_TRUE(w.Combo2->isVisible());
    EXPECT_EQ(r.beeps, 0);

    Raccolta stampe;
    w.Combo2->setCurrentText("3");
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(stampe.documenti.size(), 3u);
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Combo2->isVisible());
    EXPECT_TRUE(w.text1->hasFocus());
    EXPECT_EQ(w.text1->text(), "16");
}

// Weights typed on "Dati spedizione" of a delivery note, printed through the
// ready layout: every one whole, as typed.
TEST_F(Emdoc, IPesiSiStampanoInteriColModuloPronto) {
    RisponditoreScriptato r;
    installamodulipronti();

    EMDOC w;
    attiva(w);
    struct Caso { const char* netto; const char* lordo; };
    const Caso casi[] = {{"12,5", "1234,56"}, {"1234,56", "123456,78"}, {"123456,78", "999999999,99"}};
    int numero = 20;
    for (const Caso& c : casi) {
        tipo(w, 4);
        confermanumero(w, QString::number(++numero));
        parte(w, "Rossi");
        articolo(w, 1, "A1");
        digita(w.quantita[1], "1");
        QTest::keyClick(w.quantita[1], Qt::Key_Tab);
        w.SSTab1->setCurrentIndex(2);
        w.pesonetto->setFocus();
        digita(w.pesonetto, c.netto);
        w.pesolordo->setFocus();
        digita(w.pesolordo, c.lordo);
        w.colli->setFocus();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        ASSERT_TRUE(w.Command2->isEnabled()) << c.netto;
        Raccolta stampe;
        w.Combo2->setCurrentText("1");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        ASSERT_EQ(stampe.documenti.size(), 1u);
        const QStringList pagina = stampe.documenti[0].pagine.at(0);
        EXPECT_TRUE(pagina.contains("Peso netto: " + QString(c.netto).leftJustified(14) + " Peso lordo: " +
                                    QString(c.lordo).leftJustified(14)))
            << c.netto << " " << c.lordo;
    }
    EXPECT_EQ(r.beeps, 0);
}

TEST_F(Emdoc, StampaSenzaNumeroDiCopie) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 1);
    confermanumero(w, "1");
    parte(w, "Rossi");
    articolo(w, 1, "*");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_TRUE(w.Command2->isEnabled());
    Raccolta stampe;
    w.Combo2->setCurrentText("copie");
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_TRUE(stampe.documenti.empty());
    EXPECT_FALSE(w.Command2->isEnabled());
}

// The parameters name an account the chart does not hold: "&Registra" of an
// accompanying invoice gives the warning of start-up and writes nothing;
// with the account registered it goes through.
TEST_F(Emdoc, FatturaSenzaContoRicavi) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 9);
    w.text2->setFocus();
    parte(w, "Rossi");
    articolo(w, 1, "A1");
    digita(w.quantita[1], "1");
    QTest::keyClick(w.quantita[1], Qt::Key_Tab);
    r.atteso(ui::esclamazione, "Attenzione",
             "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture. Vedi Parametri di "
             "gestione. Questo dato è molto importante per l'emissione di documenti.");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
    EXPECT_FALSE(w.Command2->isEnabled());

    conto("00052", "Ricavi", "cc", 0, 0);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv[0].record.contropartita, "00052");
    EXPECT_EQ(r.beeps, 1);
}

// Wherever the user clicks in a date with its day and month empty, what he
// types fills it from its start: a date of the year is stored as typed, one
// that does not exist is refused at "&Registra" with the focus back in the
// field, nothing stored.
TEST_F(Emdoc, DataCliccataOvunque) {
    for (const DataCliccata& c : datecliccate(annolavoro)) {
        SCOPED_TRACE(nomecaso(c));
        RisponditoreScriptato r;
        const size_t prima = tutti<recdocumento>("xx").size();
        EMDOC w;
        attiva(w);
        tipo(w, 11);  // supplier order: no stock warnings
        w.text2->setFocus();  // the proposed number stands
        parte(w, "Bianchi");
        articolo(w, 1, "A1");
        digita(w.quantita[1], "1");
        QTest::keyClick(w.quantita[1], Qt::Key_Tab);
        w.SSTab1->setCurrentIndex(0);
        w.Text7->setFocus();
        // A date typed anew: its day and month empty. A date shown whole is
        // corrected where the user clicks (DataCorrettaInParte).
        w.text2->impostatesto(mascheradata);
        digitadata(w.text2, c);
        if (!c.valida) r.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        const auto documenti = tutti<recdocumento>("xx");
        ASSERT_EQ(documenti.size(), prima + (c.valida ? 1 : 0));
        if (c.valida) {
            EXPECT_EQ(documenti.back().record.data[10], dataachiave(c.campo));
        } else {
            EXPECT_TRUE(w.text2->hasFocus());
            EXPECT_EQ(w.text2->testo(), c.campo);
        }
    }
}

// A line with a price typed over the list's and a line percentage stays as
// the window shows it when the page "Documento" is clicked and then the
// lines' page again, or Tab passes through its code: stored, unloaded and
// posted as shown, the quantity one or not. A code typed again, the same
// one, brings back the list price and the party's percentages.
TEST_F(Emdoc, CambioDiPaginaLasciaLaRigaComeMostrata) {
    RisponditoreScriptato r;
    recconto rossi = fatturabile();  // A1 at 5,00
    rossi.sconto1 = 5;
    scrivi("pc", "00054", rossi);
    for (const int opzione : {4, 9})
        for (const qint16 uno : {0, 1}) {
            SCOPED_TRACE("opzione " + std::to_string(opzione) + " quantitauno " + std::to_string(uno));
            bufparamr.quantitauno = uno;
            const auto mm = chiavi<recmovimento>("mm");
            const auto iv = chiavi<recivavendite>("iv");
            const auto sd = chiavi<recscadenzacliente>("sd");
            const double scarico = leggiarticolo("A1")->scarico;
            EMDOC w;
            arossi(w, opzione);
            ASSERT_EQ(w.prezzo[1]->text(), "5,00");
            ASSERT_EQ(w.documento().righe[1].sconto1, 5);
            cifreriga(w, 1, "3", "3,33", "-10");
            ASSERT_EQ(w.importo[1]->text(), "8,99");
            QTabBar* schede = w.SSTab1->tabBar();
            QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(0).center());
            QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(1).center());
            w.codice[1]->setFocus();
            QTest::keyClick(w.codice[1], Qt::Key_Tab);
            EXPECT_EQ(w.quantita[1]->text(), "3");
            EXPECT_EQ(w.prezzo[1]->text(), "3,33");
            EXPECT_EQ(w.sconto1[1]->text(), "-10");
            EXPECT_EQ(w.importo[1]->text(), "8,99");
            EXPECT_DOUBLE_EQ(w.documento().totalemerce, 8.99);
            QTest::mouseClick(w.Command1, Qt::LeftButton);
            r.verifica();
            ASSERT_TRUE(w.Command2->isEnabled());  // registered
            const recdocumento d = tutti<recdocumento>("xx").back().record;
            EXPECT_EQ(d.quantita[1], 3);
            EXPECT_EQ(d.prezzo[1], 3.33);
            EXPECT_EQ(d.sconto1[1], -10);
            EXPECT_DOUBLE_EQ(d.importo[1], 8.99);
            EXPECT_DOUBLE_EQ(d.totalemerce, 8.99);
            const auto movimenti = nuovi<recmovimento>("mm", mm);
            ASSERT_EQ(movimenti.size(), 1u);
            EXPECT_EQ(movimenti[0].codicearticolo, "A1");
            EXPECT_EQ(movimenti[0].quantita, 3);
            // The movement carries the line's amount as shown, not 8,991.
            EXPECT_EQ(movimenti[0].valore, 8.99);
            EXPECT_EQ(leggiarticolo("A1")->scarico, scarico + 3);
            const auto righeiva = nuovi<recivavendite>("iv", iv);
            const auto scadenze = nuovi<recscadenzacliente>("sd", sd);
            if (opzione == 4) {
                EXPECT_TRUE(righeiva.empty());
                EXPECT_TRUE(scadenze.empty());
                continue;
            }
            ASSERT_EQ(righeiva.size(), 1u);
            EXPECT_DOUBLE_EQ(righeiva[0].imponibile, 8.99);
            EXPECT_DOUBLE_EQ(righeiva[0].imposta, 1.8);
            ASSERT_EQ(scadenze.size(), 2u);
            EXPECT_DOUBLE_EQ(scadenze[0].importo + scadenze[1].importo, 10.79);
        }

    // The same code typed again over the user's figures.
    bufparamr.quantitauno = 0;
    EMDOC w;
    arossi(w, 4);
    cifreriga(w, 1, "3", "3,33", "-10");
    articolo(w, 1, "A1");
    EXPECT_EQ(w.prezzo[1]->text(), "5,00");
    EXPECT_EQ(w.sconto1[1]->text(), "+5");
    EXPECT_EQ(w.importo[1]->text(), "15,75");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    const recdocumento d = tutti<recdocumento>("xx").back().record;
    EXPECT_EQ(d.prezzo[1], 5);
    EXPECT_EQ(d.sconto1[1], 5);
    EXPECT_DOUBLE_EQ(d.importo[1], 15.75);
    EXPECT_EQ(r.beeps, 0);
}

// The date of an accompanying invoice, shown whole, corrected in part: the
// month clicked, selected by a double-click, or reached with the arrows
// before another window was looked at and this one came back, takes "04"
// where it stands, and Tab takes it without a word. Passed through with Tab
// it stays as it was; the bare mask clicked in its middle fills from its
// start.
TEST_F(Emdoc, DataCorrettaInParte) {
    struct Caso {
        const char* nome;
        QString mostrata;
        std::function<void(EMDOC&)> porta;
        QString digitato, atteso;
    };
    const auto altrafinestra = [](EMDOC& w) {
        QWidget altra;
        altra.show();
        altra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    };
    const Caso casi[] = {
        {"clic sul mese", "15/03/2003", [](EMDOC& w) { clicnelcampo(w.text2, 3); }, "04", "15/04/2003"},
        {"doppio clic sul mese", "15/03/2003",
         [](EMDOC& w) { QTest::mouseDClick(w.text2, Qt::LeftButton, {}, puntonelcampo(w.text2, 4)); }, "04",
         "15/04/2003"},
        {"frecce, finestra lasciata e ripresa", "15/03/2003",
         [&](EMDOC& w) {
             clicnelcampo(w.text2, 0);
             for (int i = 0; i < 4 && w.text2->cursorPosition() < 3; ++i) QTest::keyClick(w.text2, Qt::Key_Right);
             altrafinestra(w);
         },
         "04", "15/04/2003"},
        {"Tab senza digitare", "15/03/2003", [](EMDOC& w) { w.text2->setFocus(Qt::TabFocusReason); }, "",
         "15/03/2003"},
        {"maschera vuota cliccata a metà", "__/__/____", [](EMDOC& w) { clicnelcampo(w.text2, 4); }, "15042003",
         "15/04/2003"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        EMDOC w;
        attiva(w);
        tipo(w, 9);
        w.Text7->setFocus();  // the proposed number stands
        w.text2->impostatesto(c.mostrata);
        c.porta(w);
        ASSERT_TRUE(w.text2->hasFocus());
        QTest::keyClicks(w.text2, c.digitato);
        QTest::keyClick(w.text2, Qt::Key_Tab);
        r.verifica();
        EXPECT_FALSE(w.text2->hasFocus());
        EXPECT_EQ(w.text2->testo(), c.atteso);
        EXPECT_EQ(r.beeps, 0);
    }
}

// Quantity and price typed by keys into a line: a point that cannot group
// thousands is the decimal mark, "1.000" a thousand.
TEST_F(Emdoc, PuntoInQuantitaEPrezzo) {
    struct Caso {
        const char* digitato;
        double valore;
    };
    const Caso casi[] = {{"1.5", 1.5},    {"12.50", 12.5},    {"1.", 1},
                         {"1.000", 1000}, {"1.234,5", 1234.5}, {"12,50", 12.5}};
    RisponditoreScriptato r;
    EMDOC w;
    arossi(w, 4);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        cifreriga(w, 1, c.digitato, "2", QString());
        EXPECT_EQ(w.documento().righe[1].quantita, c.valore);
        EXPECT_EQ(w.importo[1]->valore(), c.valore * 2);
        cifreriga(w, 1, "2", c.digitato, QString());
        EXPECT_EQ(w.documento().righe[1].prezzo, c.valore);
        EXPECT_EQ(w.importo[1]->valore(), c.valore * 2);
        EXPECT_FALSE(w.prezzo[1]->hasFocus());
    }
    // No decimals in the parcels: refused with a beep, the focus kept.
    w.SSTab1->setCurrentIndex(2);
    w.colli->setFocus();
    digita(w.colli, "1.5");
    QTest::keyClick(w.colli, Qt::Key_Tab);
    EXPECT_TRUE(w.colli->hasFocus());
    EXPECT_EQ(w.colli->text(), "1.5");
    EXPECT_EQ(r.beeps, 1);
    digita(w.colli, "1.000");
    QTest::keyClick(w.colli, Qt::Key_Tab);
    EXPECT_FALSE(w.colli->hasFocus());
    EXPECT_EQ(w.colli->valore(), 1000);
    EXPECT_EQ(r.beeps, 1);
}

// Each line field retyped and not left, then the pager's arrow clicked and
// the page turned back: the row shows, and "&Registra" stores, what was
// typed.
TEST_F(Emdoc, FrecceDellePagineTengonoIlCampo) {
    for (const CampoRiga& c : campiriga()) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        EMDOC w;
        arossi(w, 4);
        cifreriga(w, 1, "2", QString(), QString());
        ridigitaegira(w, c, 1);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        ASSERT_TRUE(w.Command2->isEnabled());  // registered
        c.verifica(tutti<recdocumento>("xx").back().record, 1);
        EXPECT_EQ(r.beeps, 0);
    }
}

// Row 10's second percentage left with Tab, the page turned, the next code
// field clicked: no word about a line nobody touched, the focus where
// clicked.
TEST_F(Emdoc, PaginaGirataDallUltimaRigaSenzaAvvisi) {
    RisponditoreScriptato r;
    EMDOC w;
    arossi(w, 4);
    cifreriga(w, 1, "2", QString(), QString());
    afuoco(w.sconto2[10]);
    QTest::keyClick(w.sconto2[10], Qt::Key_Tab);
    ASSERT_TRUE(w.sconto3[10]->hasFocus());
    QTest::mouseClick(freccia(w, "su"), Qt::LeftButton);
    EXPECT_EQ(w.Spin->valore(), 1);
    QTest::mouseClick(w.codice[1], Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(w.codice[1]->hasFocus());
    EXPECT_EQ(r.beeps, 0);
}

// A line field showing a text it refuses holds back "&Registra", clicked or
// by Alt+R, and the pager's arrow: the field's own beep the only answer,
// nothing stored, the field keeping its text and the focus. Corrected, one
// click stores one document with the corrected value.
TEST_F(Emdoc, CampoRigaRifiutatoTrattieneLaRegistrazione) {
    struct Caso {
        const char* nome;
        std::function<QLineEdit*(EMDOC&)> campo;
        QString rifiutato, corretto;
        std::function<void(const recdocumento&)> verifica;
    };
    const Caso casi[] = {
        {"sconto 1", [](EMDOC& w) { return w.sconto1[1]; }, "99999", "10",
         [](const recdocumento& d) { EXPECT_EQ(d.sconto1[1], 10); }},
        {"prezzo", [](EMDOC& w) { return w.prezzo[1]; }, "1.234.5", "1.234,5",
         [](const recdocumento& d) { EXPECT_EQ(d.prezzo[1], 1234.5); }},
        {"quantità", [](EMDOC& w) { return w.quantita[1]; }, "1.234.5", "1,5",
         [](const recdocumento& d) { EXPECT_EQ(d.quantita[1], 1.5); }},
    };
    enum Via { clic, alt, freccia };
    for (const Caso& c : casi)
        for (const Via via : {clic, alt, freccia}) {
            SCOPED_TRACE(std::string(c.nome) + " via " + std::to_string(via));
            RisponditoreScriptato r;
            const size_t prima = tutti<recdocumento>("xx").size();
            EMDOC w;
            arossi(w, 4);
            cifreriga(w, 1, "2", QString(), QString());
            QLineEdit* campo = c.campo(w);
            afuoco(campo);
            digita(campo, c.rifiutato);
            r.beeps = 0;
            if (via == clic) QTest::mouseClick(w.Command1, Qt::LeftButton);
            if (via == alt) premiconalt(w.Command1);
            if (via == freccia) QTest::mouseClick(::freccia(w, "su"), Qt::LeftButton);
            r.verifica();
            EXPECT_EQ(r.beeps, 1);
            EXPECT_EQ(tutti<recdocumento>("xx").size(), prima);
            EXPECT_FALSE(w.Command2->isEnabled());
            EXPECT_EQ(w.Spin->valore(), 0);
            EXPECT_TRUE(campo->hasFocus());
            EXPECT_EQ(campo->text(), c.rifiutato);
            digita(campo, c.corretto);
            QTest::mouseClick(w.Command1, Qt::LeftButton);
            r.verifica();
            const auto documenti = tutti<recdocumento>("xx");
            ASSERT_EQ(documenti.size(), prima + 1);
            c.verifica(documenti.back().record);
            EXPECT_EQ(r.beeps, 1);
        }
}

// A delivery note and an accompanying invoice typed with the keyboard alone:
// Tab to the kinds, the arrows choose one, Tab proposes its number, the
// party typed, the lines' page by the arrows on the tabs, F6 for the
// article, its quantity typed over the one shown, Alt+R. The lines stored
// are those typed.
TEST_F(Emdoc, BollaEFatturaConLaSolaTastiera) {
    fatturabile();
    scriviprogressivo("fv1", 41);
    const auto tasto = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, k, m);
    };
    const auto tabfino = [&](QWidget* dove) {
        for (int volta = 0; volta < 40 && !dove->hasFocus(); ++volta) tasto(Qt::Key_Tab);
        ASSERT_TRUE(dove->hasFocus());
    };
    const auto scegli = [&](const char* digitato) {
        QTest::keyClicks(QApplication::focusWidget(), digitato);
        almodale([](QWidget* p) { QTest::keyClick(p->findChild<QListWidget*>("List1"), Qt::Key_Return); });
        tasto(Qt::Key_F6);
    };
    const struct {
        int opzione, frecce;
        const char* numero;
        int tipo;
    } casi[] = {{4, 2, "12", 4}, {9, 4, "42", 6}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.opzione);
        RisponditoreScriptato r;
        EMDOC w;
        attiva(w);
        tabfino(w.Option1[1]);
        for (int i = 0; i < c.frecce; ++i) tasto(Qt::Key_Down);
        EXPECT_TRUE(w.Option1[c.opzione]->isChecked());
        EXPECT_TRUE(w.Option1[c.opzione]->hasFocus());
        tasto(Qt::Key_Tab);
        ASSERT_TRUE(w.text1->hasFocus());
        EXPECT_EQ(w.text1->text(), c.numero);
        tasto(Qt::Key_Tab);
        ASSERT_TRUE(w.text2->hasFocus());
        tasto(Qt::Key_Tab);
        ASSERT_TRUE(w.Text7->hasFocus());
        QTest::keyClicks(w.Text7, "Rossi");
        tasto(Qt::Key_Tab);
        EXPECT_EQ(w.Label35->text(), "Via Roma 1");
        tabfino(w.SSTab1->tabBar());
        tasto(Qt::Key_Right);
        ASSERT_EQ(w.SSTab1->currentIndex(), 1);
        tasto(Qt::Key_Tab);
        ASSERT_TRUE(w.codice[1]->hasFocus());
        scegli("A");
        ASSERT_EQ(w.codice[1]->text(), "A1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(w.quantita[1]->hasFocus());
        QTest::keyClicks(w.quantita[1], "2");
        EXPECT_EQ(w.quantita[1]->text(), "2");
        tasto(Qt::Key_Tab);
        ASSERT_TRUE(w.codice[2]->hasFocus());
        scegli("B");
        ASSERT_EQ(w.codice[2]->text(), "B2");
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(w.quantita[2]->hasFocus());
        QTest::keyClicks(w.quantita[2], "3");
        premiconalt(w.Command1);
        r.verifica();
        ASSERT_TRUE(w.Command2->isEnabled());  // registered
        const recdocumento d = tutti<recdocumento>("xx").back().record;
        EXPECT_EQ(d.numero[size_t(c.tipo)], QStringLiteral("000") + c.numero);
        EXPECT_EQ(d.codice[1], "A1");
        EXPECT_EQ(d.quantita[1], 2);
        EXPECT_DOUBLE_EQ(d.importo[1], 10);
        EXPECT_EQ(d.codice[2], "B2");
        EXPECT_EQ(d.quantita[2], 3);
        EXPECT_DOUBLE_EQ(d.importo[2], 15);
        EXPECT_EQ(d.codice[3], "");
        EXPECT_EQ(r.beeps, 0);
    }
}

// The document date and the transport date shown whole, clicked at their
// end, a whole date typed with or without slashes: the date typed is the
// one stored.
TEST_F(Emdoc, DataCliccataInFondo) {
    struct Via {
        const char* nome;
        std::function<QLineEdit*(EMDOC&)> campo;
        std::function<QString(const recdocumento&)> stored;
    };
    const Via vie[] = {
        {"data", [](EMDOC& w) { return w.text2; }, [](const recdocumento& d) { return d.data[4]; }},
        {"data trasporto", [](EMDOC& w) { return w.datatrasporto; },
         [](const recdocumento& d) { return d.datatrasporto; }},
    };
    for (const Via& v : vie)
        for (const QString digitato : {"13032003", "13/03/2003"})
            for (const bool trascina : {false, true}) {
                SCOPED_TRACE(std::string(v.nome) + " " + digitato.toStdString() + (trascina ? " trascinando" : ""));
                RisponditoreScriptato r;
                EMDOC w;
                arossi(w, 4);
                cifreriga(w, 1, "2", QString(), QString());
                QLineEdit* campo = v.campo(w);
                w.SSTab1->setCurrentIndex(campo == w.text2 ? 0 : 2);
                afuoco(campo);
                QTest::keyClick(campo, Qt::Key_Tab);  // the date shown whole
                ASSERT_EQ(campo->displayText().indexOf('_'), -1) << campo->displayText().toStdString();
                clicnelcampo(campo, -1, trascina);
                ASSERT_TRUE(campo->hasFocus());
                QTest::keyClicks(campo, digitato);
                EXPECT_EQ(campo->displayText(), "13/03/2003");
                QTest::mouseClick(w.Command1, Qt::LeftButton);
                r.verifica();
                ASSERT_TRUE(w.Command2->isEnabled());  // registered
                EXPECT_EQ(v.stored(tutti<recdocumento>("xx").back().record), "20030313");
                EXPECT_EQ(r.beeps, 0);
            }
}

// Texts typed as keys into a line's quantity, which has decimals: stored as
// shown.
TEST_F(Emdoc, VirgolaEPuntoNellaQuantitaDellaRiga) {
    const struct {
        const char* digitato;
        double valore;
    } casi[] = {{"1,5", 1.5}, {"22,5", 22.5}, {"1.5", 1.5}, {"25,82", 25.82}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        RisponditoreScriptato r;
        EMDOC w;
        arossi(w, 4);
        cifreriga(w, 1, c.digitato, QString(), QString());
        EXPECT_EQ(w.quantita[1]->text(), c.digitato);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        ASSERT_TRUE(w.Command2->isEnabled());  // registered
        EXPECT_EQ(tutti<recdocumento>("xx").back().record.quantita[1], c.valore);
        EXPECT_EQ(r.beeps, 0);
    }
}

// In the main window, Alt+R while line 1's percentage shows a text it
// refuses: the percentage's beep, nothing stored, the text and the focus
// kept; corrected, Alt+R stores it.
TEST_F(Emdoc, AltRNellaFinestraPrincipaleTrattieneLaRiga) {
    RisponditoreScriptato r;
    registradocuments();
    {
        MDIForm1 f;
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.findChild<QAction*>("doc1")->trigger();
        auto* w = qobject_cast<EMDOC*>(finestracaricata("EMDOC"));
        ASSERT_NE(w, nullptr);
        tipo(*w, 4);
        w->text2->setFocus();
        parte(*w, "Rossi");
        articolo(*w, 1, "A1");
        cifreriga(*w, 1, "2", QString(), QString());
        afuoco(w->sconto1[1]);
        digita(w->sconto1[1], "99999");
        QTest::keyClick(w->sconto1[1], Qt::Key_R, Qt::AltModifier);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_TRUE(tutti<recdocumento>("xx").empty());
        EXPECT_TRUE(w->sconto1[1]->hasFocus());
        EXPECT_EQ(w->sconto1[1]->text(), "99999");
        digita(w->sconto1[1], "10");
        QTest::keyClick(w->sconto1[1], Qt::Key_R, Qt::AltModifier);
        r.verifica();
        const auto documenti = tutti<recdocumento>("xx");
        ASSERT_EQ(documenti.size(), 1u);
        EXPECT_EQ(documenti[0].record.sconto1[1], 10);
        EXPECT_EQ(r.beeps, 1);
    }
    azzeraregistro();
}


// On "Dati spedizione" parcels "1.5", parcels beyond what the record's 16
// bits hold or a transport date that does not exist, on "Documento" a
// supplier as the customer of a delivery note: each is refused when left,
// and holds back "&Registra" clicked or pressed with Alt+R. The refusal is
// the only answer, nothing is stored, and the field keeps what was typed and
// the focus. Corrected, one click stores one note holding the value typed
// (32767, the most parcels the record holds).
TEST_F(Emdoc, CampoRifiutatoTrattieneRegistra) {
    struct Caso {
        const char* nome;
        int pagina;
        std::function<controlli::CampoTesto*(EMDOC&)> campo;
        QString rifiutato, mostrato, corretto;
        const char* box;  // the refusal's box; none: the beep alone
        std::function<void(const recdocumento&)> verifica;
    };
    const auto colli = [](EMDOC& w) -> controlli::CampoTesto* { return w.colli; };
    const auto massimo = [](const recdocumento& d) { EXPECT_EQ(d.colli, 32767); };
    const Caso casi[] = {
        {"colli", 2, colli, "1.5", "1.5", "3", nullptr, [](const recdocumento& d) { EXPECT_EQ(d.colli, 3); }},
        {"colli 32768", 2, colli, "32768", "32768", "32767", "Il numero inserito non è valido", massimo},
        {"colli 99999", 2, colli, "99999", "99999", "32767", "Il numero inserito non è valido", massimo},
        {"data trasporto", 2, [](EMDOC& w) -> controlli::CampoTesto* { return w.datatrasporto; }, "31022003",
         "31/02/2003", "06032003", "La data inserita non è valida",
         [](const recdocumento& d) { EXPECT_EQ(d.datatrasporto, "20030306"); }},
        {"intestatario", 0, [](EMDOC& w) -> controlli::CampoTesto* { return w.Text7; }, "Bianchi", "Bianchi",
         "Rossi", nullptr, [](const recdocumento& d) { EXPECT_EQ(d.intestatario, "00054"); }},
    };
    int numero = 20;
    for (const Caso& c : casi)
        for (const Comando comando : {Comando::clic, Comando::tasto}) {
            SCOPED_TRACE(std::string(c.nome) + " " + nomecomando(comando));
            RisponditoreScriptato r;
            const size_t prima = tutti<recdocumento>("xx").size();
            auto* w = new EMDOC;
            NellArea area(w);
            ASSERT_TRUE(area.attiva());
            tipo(*w, 4);
            confermanumero(*w, QString::number(++numero));
            parte(*w, "Rossi");
            articolo(*w, 1, "A1");
            digita(w->quantita[1], "2");
            QTest::keyClick(w->quantita[1], Qt::Key_Tab);
            w->SSTab1->setCurrentIndex(c.pagina);
            controlli::CampoTesto* campo = c.campo(*w);
            campo->setFocus();
            ASSERT_TRUE(campo->hasFocus());
            if (campo->maschera().isEmpty()) campo->clear();
            QTest::keyClicks(campo, c.rifiutato);
            if (c.box) r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.box));
            comanda(comando, w->Command1, campo);
            r.verifica();
            EXPECT_EQ(r.beeps, 1);
            EXPECT_EQ(tutti<recdocumento>("xx").size(), prima);
            EXPECT_EQ(w->SSTab1->currentIndex(), c.pagina);
            EXPECT_TRUE(campo->hasFocus());
            EXPECT_EQ(campo->displayText(), c.mostrato);

            if (campo->maschera().isEmpty()) campo->clear();
            else campo->setCursorPosition(0);
            QTest::keyClicks(campo, c.corretto);
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            r.verifica();
            const auto documenti = tutti<recdocumento>("xx");
            ASSERT_EQ(documenti.size(), prima + 1);
            const recdocumento& d = documenti.back().record;
            EXPECT_EQ(d.numero[4], QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')));
            EXPECT_EQ(d.quantita[1], 2);
            c.verifica(d);
            EXPECT_EQ(r.beeps, 1);
        }
}

// Parcels "1.5" and a click on the page "Documento": the page stays, the
// focus in the parcels field, which the user sees. Corrected, the click
// shows the page.
TEST_F(Emdoc, ColliRifiutatiTengonoLaPagina) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 4);
    confermanumero(w, "12");
    w.SSTab1->setCurrentIndex(2);
    w.colli->setFocus();
    digita(w.colli, "1.5");
    QTabBar* schede = w.SSTab1->tabBar();
    QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(0).center());
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.SSTab1->currentIndex(), 2);
    EXPECT_TRUE(w.colli->hasFocus());
    EXPECT_TRUE(w.colli->isVisible());
    EXPECT_EQ(w.colli->text(), "1.5");

    digita(w.colli, "2");
    QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(0).center());
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.colli->valore(), 2);
    EXPECT_TRUE(w.SSTab1->currentWidget()->isAncestorOf(QApplication::focusWidget()));
}

// A transport date that does not exist, and the page "Documento" asked for
// by a click on its tab (in a window of its own and in the main window's
// area), by Ctrl+Tab or by Ctrl+PgDn: the date's box, the page kept, the
// field showing what was typed with the focus in it, nothing stored.
// Corrected, one click stores the date typed.
TEST_F(Emdoc, DataTrasportoRifiutataTieneLaPagina) {
    enum Gesto { scheda, ctrltab, ctrlpagina };
    const struct {
        const char* nome;
        Gesto gesto;
        bool nellarea;
    } casi[] = {{"scheda", scheda, false},
                {"scheda nell'area", scheda, true},
                {"Ctrl+Tab", ctrltab, false},
                {"Ctrl+PgDn", ctrlpagina, false},
                {"Ctrl+PgDn nell'area", ctrlpagina, true}};
    int numero = 30;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        const size_t prima = tutti<recdocumento>("xx").size();
        auto* w = new EMDOC;
        std::unique_ptr<EMDOC> propria(c.nellarea ? nullptr : w);
        std::unique_ptr<NellArea> area(c.nellarea ? new NellArea(w) : nullptr);
        if (area) ASSERT_TRUE(area->attiva());
        else attiva(*w);
        tipo(*w, 4);
        confermanumero(*w, QString::number(++numero));
        parte(*w, "Rossi");
        articolo(*w, 1, "A1");
        digita(w->quantita[1], "2");
        QTest::keyClick(w->quantita[1], Qt::Key_Tab);
        w->SSTab1->setCurrentIndex(2);
        w->datatrasporto->setFocus();
        ASSERT_TRUE(w->datatrasporto->hasFocus());
        QTest::keyClicks(w->datatrasporto, "31022003");
        r.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
        QTabBar* schede = w->SSTab1->tabBar();
        switch (c.gesto) {
        case scheda: QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(0).center()); break;
        case ctrltab: QTest::keyClick(w->datatrasporto, Qt::Key_Tab, Qt::ControlModifier); break;
        case ctrlpagina: QTest::keyClick(w->datatrasporto, Qt::Key_PageDown, Qt::ControlModifier); break;
        }
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(w->SSTab1->currentIndex(), 2);
        EXPECT_TRUE(w->datatrasporto->hasFocus());
        EXPECT_EQ(w->datatrasporto->displayText(), "31/02/2003");
        EXPECT_EQ(tutti<recdocumento>("xx").size(), prima);

        w->datatrasporto->setCursorPosition(0);
        QTest::keyClicks(w->datatrasporto, "06032003");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        r.verifica();
        const auto documenti = tutti<recdocumento>("xx");
        ASSERT_EQ(documenti.size(), prima + 1);
        EXPECT_EQ(documenti.back().record.datatrasporto, "20030306");
        EXPECT_EQ(r.beeps, 1);
    }
}

// Parcels "1.5" and a click on "Assegnato" beside them: the parcels' beep,
// the option chosen, the parcels keeping their text and the focus, nothing
// stored. Corrected, "&Registra" stores the note with the choice made.
TEST_F(Emdoc, SceltaAccantoAiColliRifiutati) {
    RisponditoreScriptato r;
    auto* w = new EMDOC;
    NellArea area(w);
    ASSERT_TRUE(area.attiva());
    tipo(*w, 4);
    confermanumero(*w, "40");
    parte(*w, "Rossi");
    articolo(*w, 1, "A1");
    digita(w->quantita[1], "2");
    QTest::keyClick(w->quantita[1], Qt::Key_Tab);
    w->SSTab1->setCurrentIndex(2);
    w->colli->setFocus();
    w->colli->clear();
    QTest::keyClicks(w->colli, "1.5");
    scegli(w->Option17);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(w->Option17->isChecked());
    EXPECT_TRUE(w->colli->hasFocus());
    EXPECT_EQ(w->colli->text(), "1.5");
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());

    w->colli->clear();
    QTest::keyClicks(w->colli, "3");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    r.verifica();
    const auto documenti = tutti<recdocumento>("xx");
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].record.porto, 2);
    EXPECT_EQ(documenti[0].record.colli, 3);
    EXPECT_EQ(r.beeps, 1);
}

// What the posting stores is checked again at "&Registra", the fields never
// left: a supplier as a delivery note's customer only beeps, and parcels
// that are not whole are refused.
TEST_F(Emdoc, ParteEColliRicontrollatiAllaRegistrazione) {
    EXPECT_FALSE(colliammessi("1.5"));
    EXPECT_FALSE(colliammessi("1.234.5"));
    EXPECT_FALSE(colliammessi("40000"));
    EXPECT_TRUE(colliammessi("1.000"));
    EXPECT_TRUE(colliammessi(""));
    EXPECT_TRUE(colliammessi("32767"));

    RisponditoreScriptato r;
    EMDOC w;
    arossi(w, 4);
    digita(w.quantita[1], "2");
    QTest::keyClick(w.quantita[1], Qt::Key_Tab);
    w.Text7->setText("Bianchi");
    w.Command1->click();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
    EXPECT_TRUE(w.Text7->hasFocus());
    EXPECT_EQ(w.Text7->text(), "Bianchi");

    w.Text7->setText("Rossi");
    w.colli->setText("1.5");
    r.atteso(ui::esclamazione, "Errore", "Il numero inserito non è valido");
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
    EXPECT_EQ(w.SSTab1->currentIndex(), 2);
    EXPECT_TRUE(w.colli->hasFocus());
}
}  // namespace

// "&Varia dati" renames the customer and gives it a new address; a name
// typed by mistake there then reads an agent before the window is closed.
// Back in the issue window the party is shown by its code, with its new
// name and address, and the document goes to it.
TEST_F(Emdoc, VariaDatiRinominaLaParteMostrataPerCodice) {
    RisponditoreScriptato r;
    recconto agente = conto("00070", "Agente Verdi", "ag", 0, 0);
    agente.indirizzo = "Via Agenti 9";
    scrivi("pc", "00070", agente);
    conto("00052", "Ricavi", "cc", 0, 0);
    registraaccounts();
    MDIForm1 f;
    attiva(f);
    auto* w = new EMDOC;
    QMdiSubWindow* cornice = f.area()->addSubWindow(w);
    cornice->show();
    f.area()->setActiveSubWindow(cornice);
    tipo(*w, 9);  // "Fattura accompagn."
    w->text2->setFocus();
    parte(*w, "Rossi");
    EXPECT_EQ(w->Label35->text(), "Via Roma 1");
    articolo(*w, 1, "A1");
    digita(w->quantita[1], "2");
    QTest::keyClick(w->quantita[1], Qt::Key_Tab);
    w->SSTab1->setCurrentIndex(0);
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    auto* v = qobject_cast<VariazioneParte*>(finestracaricata("VARCLI"));
    ASSERT_NE(v, nullptr);
    EXPECT_NE(f.area()->activeSubWindow(), cornice);
    esci(v->text17);
    ASSERT_EQ(v->codicecaricato, "00054");
    digita(v->SSTab1->text1, "Rossi Spa");
    digita(v->SSTab1->text3, "Via Nuova 2");
    QTest::mouseClick(v->Command1, Qt::LeftButton);
    EXPECT_EQ(letto("00054").descrizione, "Rossi Spa");
    digita(v->text17, "Agente Verdi");
    esci(v->text17);
    EXPECT_EQ(bufpcr.descrizione, "Agente Verdi");
    v->parentWidget()->close();
    f.area()->setActiveSubWindow(cornice);

    EXPECT_EQ(w->Text7->text(), "Rossi Spa");
    EXPECT_EQ(w->Label35->text(), "Via Nuova 2");
    EXPECT_EQ(w->Label30->text(), "Magazzino");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const auto documenti = tutti<recdocumento>("xx");
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].record.intestatario, "00054");
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv[0].record.intestatario, "00054");
    EXPECT_EQ(r.beeps, 1);  // the agent's name refused in the change window
    f.area()->closeAllSubWindows();
    azzeraregistro();
}

// The party deleted meanwhile: the field is emptied with its box, and no
// other account's address is shown.
TEST_F(Emdoc, ParteCancellataNelFrattempoSvuotaIlCampo) {
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    tipo(w, 4);
    confermanumero(w, "15");
    parte(w, "Rossi");
    QWidget altra;
    attiva(altra);
    ASSERT_EQ(VmxDelete(hpc, "00054"), 0);
    bufpcr = letto("00060");
    r.atteso(ui::esclamazione, "Errore", "L'intestatario non è più nel piano dei conti: inserirlo di nuovo");
    attiva(w);
    r.verifica();
    EXPECT_EQ(w.Text7->text(), "");
    EXPECT_EQ(w.Label35->text(), "");
    EXPECT_EQ(w.Label30->text(), "");
}

// Text brought into a line's amount without typing there, on a line with no
// code, whose amount refuses to be entered: through the edit menu ("Incolla")
// or dropped from another field. The entry's one box, nothing taken into the
// field, the focus left on the pager; a click on the field again gives the
// same one box, never a chain of boxes between that refusal and the field's
// own refusal of a figure too long; nothing reaches the line.
TEST_F(Emdoc, ImportoSenzaCodiceNonPrendeTestoPortato) {
    for (const TestoPortato& c : testiportati()) {
        SCOPED_TRACE(c.gesto);
        RisponditoreScriptato r;
        EMDOC w;
        attiva(w);
        tipo(w, 1);
        confermanumero(w, "1");
        w.SSTab1->setCurrentIndex(1);
        r.atteso(ui::esclamazione, "Errore", "Non è stato inserito il codice");
        c.porta(w, w.importo[2], "123456789012345", r);
        r.verifica();
        EXPECT_EQ(w.importo[2]->text(), "0,00");
        EXPECT_TRUE(w.Spin->hasFocus());
        r.atteso(ui::esclamazione, "Errore", "Non è stato inserito il codice");
        QTest::mouseClick(w.importo[2], Qt::LeftButton);
        r.verifica();
        EXPECT_TRUE(w.Spin->hasFocus());
        EXPECT_EQ(w.importo[2]->text(), "0,00");
        EXPECT_EQ(w.documento().righe[2].importo, 0);
        EXPECT_EQ(w.documento().righe[2].codice, "");
        EXPECT_EQ(r.beeps, 2);
    }
}

// "&Stampa" of an issued document through a real print server: a queue that
// rejects the job leaves the offer ("&Stampa" and "N. copie:") as it was and
// nothing printed; accepted again, two clicks with 3 copies give three
// jobs of the document, and the offer goes.
TEST_F(Emdoc, StampaNonPresaLasciaLOfferta) {
    ServizioStampa server;
    ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
    ASSERT_TRUE(server.coda("ufficio") && server.predefinita("ufficio") && server.rifiuta("ufficio"))
        << server.errore().toStdString();
    QTemporaryDir cartella;
    stampa::impostacartellapdf(cartella.path());
    RisponditoreScriptato r;
    EMDOC w;
    emettiddt(w);
    ASSERT_TRUE(w.Command2->isEnabled());

    w.Combo2->setCurrentText("3");
    r.atteso(ui::esclamazione, "Vesko",
             "La stampa non è stata eseguita: la stampante \"ufficio\" non accetta stampe.\rSalvare la stampa in un "
             "file PDF?",
             ui::rno);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    r.verifica();
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_TRUE(w.Combo2->isVisible());
    EXPECT_TRUE(w.Label1->isVisible());
    EXPECT_EQ(w.Combo2->currentText(), "3");
    EXPECT_EQ(server.lavori("ufficio"), 0);
    EXPECT_TRUE(QDir(cartella.path()).isEmpty());

    ASSERT_TRUE(server.accetta("ufficio"));
    // Two clicks in a row: the second finds the offer gone.
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Combo2->isVisible());
    const auto lavori = server.scritti("ufficio", 3);
    ASSERT_EQ(lavori.size(), 3u);
    for (const ServizioStampa::Lavoro& l : lavori) {
        EXPECT_EQ(l.copie, 1);
        EXPECT_EQ(ServizioStampa::pagine(l.file), 1);
        QStringList righe;
        for (const QString& riga : ServizioStampa::testo(l.file).split('\n'))
            if (!riga.trimmed().isEmpty()) righe << riga.trimmed();
        ASSERT_EQ(righe.size(), 3) << righe.join('|').toStdString();
        EXPECT_EQ(righe[0], "DDT 15");
        EXPECT_EQ(righe[2], "fine");
    }
    EXPECT_EQ(server.lavori("ufficio"), 3);
    stampa::impostacartellapdf({});
}

// A document to a network printer that is off: "&Stampa" stays offered
// while the box says so, and stays when the user gives up (the job
// cancelled, nothing out); the printer back on, the document comes out and
// only then the offer goes.
TEST_F(Emdoc, StampanteSpentaLOffertaRestaFinoAllaStampa) {
    ServizioStampa server;
    StampanteDiRete stampante;
    ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
    ASSERT_TRUE(stampante.accesa()) << stampante.errore().toStdString();
    ASSERT_TRUE(server.codarete("UFFICIO", stampante.uri()) && server.predefinita("UFFICIO"))
        << server.errore().toStdString();
    RisponditoreScriptato r;
    EMDOC w;
    emettiddt(w);
    ASSERT_TRUE(w.Command2->isEnabled());
    stampante.spegni();
    r.attesoscelta(ui::esclamazione, "Vesko", "La stampante UFFICIO non risponde: la stampa è in coda.", 0, true);
    r.durante = [&] {
        EXPECT_TRUE(w.Command2->isEnabled());
        return 2;  // "&Rinuncia"
    };
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    r.verifica();
    r.durante = {};
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_TRUE(w.Combo2->isVisible());
    ASSERT_TRUE(stampante.accendi()) << stampante.errore().toStdString();
    // A job cancelled while its backend fails may leave the queue stopped.
    ASSERT_TRUE(server.avvia("UFFICIO")) << server.errore().toStdString();
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_FALSE(w.Command2->isEnabled());
    const QStringList fogli = stampante.stampati(1, 5000);
    ASSERT_EQ(fogli.size(), 1);
    EXPECT_TRUE(ServizioStampa::testo(fogli[0]).contains("DDT 15"));
}
