// A reprint prints what the first print printed, page for page, for every
// kind in euro and in lire, through the ready layouts and through one that
// shows every shipping field; it leaves the stored documents as they were.
// A weight prints one way at the issue, after a revision and on a reprint.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "articles/articoliprova.h"
#include "document_maint/revdoc.h"
#include "document_maint/visdoc.h"
#include "document_maint/visualizzazione.h"
#include "document_maint/ristdoc.h"
#include "documents/docdoc.h"
#include "documents/documentiprova.h"
#include "documents/emdoc.h"
#include "documents/predoc.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/print/raccolta.h"
#include "printing/archivistampa.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// Every document record as stored, key and bytes.
std::vector<QByteArray> documentisalvati() {
    std::vector<QByteArray> v;
    for (const auto& l : tutti<recdocumento>(nomearchivio("xx")))
        v.push_back(l.chiave.toUtf8() + '|' + codifica(l.record).dati);
    return v;
}

// The pages of the one document a print sent.
std::vector<QStringList> pagine(const Raccolta& r) {
    EXPECT_EQ(r.documenti.size(), 1u);
    return r.documenti.empty() ? std::vector<QStringList>{} : r.documenti[0].pagine;
}

// The lines of the pages that begin with `inizio`.
QStringList righe(const std::vector<QStringList>& p, const QString& inizio) {
    QStringList r;
    for (const QStringList& pagina : p)
        for (const QString& riga : pagina)
            if (riga.startsWith(inizio)) r << riga;
    return r;
}

// The shipping typed on the issue window's page; nullptr leaves a field as
// the window showed it.
struct Spedizione {
    const char* netto;
    const char* lordo;
    const char* colli;
    const char* aspetto;
    const char* vettore;  // "Vettore" chosen with this name; nullptr: "Mittente"
    const char* causale;
    const char* ora;
};

class RistampaComePrima : public DocumentiProva {
protected:
    void SetUp() override {
        DocumentiProva::SetUp();
        finestreestampe();
        bufparamr.maxdescrizioni = 30;
        bufparamr.descrizioniprecedenti = 1;
        bufparamr.impostastampante = 0;
        recarticolo a = articolo("A1");
        a.codiceiva = "20";
        scrivi("ma", "A1", a);
    }
    void TearDown() override {
        euro = 1;
        DocumentiProva::TearDown();
    }

    // One layout for every print code with every shipping field and the
    // total in the currency of the run.
    void modulospedizione() {
        // A field's value takes its width from the "[" on.
        const auto c = [](int codice, int larghezza) {
            return QStringLiteral("[%1]").arg(codice, 3, 10, QLatin1Char('0')).leftJustified(larghezza);
        };
        recmodulo m;
        m.colonne = 120;
        m.righetesta = 2;
        m.righecentrali = 5;
        m.righecoda = 6;
        m.testa.fill(" ");
        m.coda.fill(" ");
        m.testa[1] = "N. [006]";
        m.testa[2] = "D. [007]";
        m.rigacentrale = "[045]";
        m.coda[1] = "P " + c(151, 16) + " M " + c(152, 12) + " C " + c(154, 5);
        m.coda[2] = "A " + c(153, 20) + " CT " + c(157, 20);
        m.coda[3] = "PN " + c(155, 7) + " PL " + c(156, 7) + " / " + c(193, 14) + " " + c(194, 14);
        m.coda[4] = "D " + c(158, 10) + " O " + c(159, 5);
        m.coda[5] = "V " + c(160, 30) + " " + c(161, 30);
        m.coda[6] = "T " + c(195, 5) + " [202]";
        scrivi("modulo", "SPEDIZIONE", m);
        recsceltamodulo scelta;
        for (auto& n : scelta.nomemodulo) n = "SPEDIZIONE";
        scrivi("ssmod", "1", scelta);
    }

    static void digita(QLineEdit* t, const QString& testo) {
        t->clear();
        QTest::keyClicks(t, testo);
    }
    // The field clicked: leaving the one that has the focus may move it on,
    // so the user clicks again.
    static void clicca(QWidget* campo) {
        for (int volta = 0; volta < 4 && !campo->hasFocus(); ++volta) campo->setFocus();
        ASSERT_TRUE(campo->hasFocus());
    }
    static void scrivi(QLineEdit* campo, const char* testo) {
        if (!testo) return;
        clicca(campo);
        digita(campo, QString::fromUtf8(testo));
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    using DocumentiProva::scrivi;

    QStringList prezzimostrati;

    // Issues a document of option `opzione` in the issue window to `parte`,
    // one line of A1 at each price of `prezzi` (none: one line at the usual
    // price), the shipping page (when the kind has it) as `s` says, and
    // prints it once: its key and its pages. `prezzimostrati` gets the
    // prices as the window showed them.
    std::pair<QString, std::vector<QStringList>> emetti(EMDOC& w, int opzione, const QString& parte,
                                                        const Spedizione& s, QStringList prezzi = {}) {
        QTest::mouseClick(w.Command3, Qt::LeftButton);  // "&Nuovo docum.": the kinds free
        w.Option1[size_t(opzione)]->click();
        w.text1->setFocus();
        w.text2->setFocus();
        clicca(w.Text7);
        digita(w.Text7, parte);
        w.text2->setFocus();
        w.SSTab1->setCurrentIndex(1);
        if (prezzi.isEmpty()) prezzi << (euro == 1 ? "12,5" : "12500");
        prezzimostrati.clear();
        for (int r = 1; r <= prezzi.size(); ++r) {
            clicca(w.codice[r]);
            digita(w.codice[r], "A1");
            QTest::keyClick(w.codice[r], Qt::Key_Tab);
            scrivi(w.quantita[r], "2");
            scrivi(w.prezzo[r], qPrintable(prezzi[r - 1]));
        }
        for (int r = 1; r <= prezzi.size(); ++r) prezzimostrati << w.prezzo[r]->text();
        if (w.SSTab1->isTabEnabled(2)) {
            w.SSTab1->setCurrentIndex(2);
            (s.vettore ? w.Option19 : w.Option18)->click();
            w.Option17->click();
            scrivi(w.Vettorenome, s.vettore);
            scrivi(w.aspetto, s.aspetto);
            scrivi(w.colli, s.colli);
            scrivi(w.pesonetto, s.netto);
            scrivi(w.pesolordo, s.lordo);
            scrivi(w.text10, s.causale);
            clicca(w.datatrasporto);  // today's date
            QTest::keyClick(w.datatrasporto, Qt::Key_Tab);
            scrivi(w.oratrasporto, s.ora);
        }
        const size_t prima = tutti<recdocumento>("xx").size();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_TRUE(w.Command2->isEnabled()) << opzione;
        EXPECT_GE(tutti<recdocumento>("xx").size(), prima);
        Raccolta stampa;
        w.Combo2->setCurrentText("1");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        return {w.ultimodocumento(), pagine(stampa)};
    }

    // The number of kind `tipo` of record `chiave`, as typed ("12").
    QString numero(const QString& chiave, int tipo) {
        for (const auto& l : tutti<recdocumento>("xx"))
            if (l.chiave == chiave) return QString::number(l.record.numero[size_t(tipo)].toInt());
        ADD_FAILURE() << chiave.toStdString();
        return {};
    }

    // In the revision window: the kind and the number; the document loaded
    // is `chiave`.
    static void apri(REVDOC& v, int opzione, const QString& numero, const QString& chiave) {
        attiva(v);
        v.Option1[size_t(opzione)]->click();
        v.text1->setFocus();
        digita(v.text1, numero);
        v.text2->setFocus();
        EXPECT_EQ(v.documentocaricato(), chiave);
    }
    // The document of the revision window registered unchanged and printed
    // once: its pages.
    static std::vector<QStringList> revisiona(REVDOC& v) {
        QTest::mouseClick(v.Command1, Qt::LeftButton);
        EXPECT_TRUE(v.Command2->isEnabled());
        Raccolta revisione;
        v.Combo2->setCurrentIndex(0);
        QTest::mouseClick(v.Command2, Qt::LeftButton);
        return pagine(revisione);
    }

    // In the reprint window: the kind, the number, Tab, "OK". The pages
    // printed; every stored document as it was.
    std::vector<QStringList> ristampa(RISTDOC& w, const char* opzione, const QString& numero) {
        const auto prima = documentisalvati();
        QTest::mouseClick(w.findChild<QRadioButton*>(opzione), Qt::LeftButton);
        clicca(w.text3);
        digita(w.text3, numero);
        QTest::keyClick(w.text3, Qt::Key_Tab);
        Raccolta stampa;
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(documentisalvati(), prima) << opzione;
        return pagine(stampa);
    }
};

const Spedizione bolla{"1234,56", "23456,5", "3", "Scatole", "Celere srl", "Vendita", "09.30"};
const Spedizione altra{"12", "7,5", "1", "Sacchi", nullptr, "Conto visione", "11.00"};

// Every kind issued and printed, then reprinted in one reprint window,
// whose fields still hold the document before: the same pages.
TEST_F(RistampaComePrima, OgniTipoInEuroEInLireComeLaPrimaStampa) {
    struct Tipo {
        int opzione;              // of the issue window
        const char* parte;
        const Spedizione* s;
        const char* ristampa;     // option of the reprint window
        int tipo;
    };
    const Tipo tipi[] = {
        {1, "Rossi Mario", &bolla, "Option1", 1},   {2, "Rossi Mario", &altra, "Option2", 2},
        {4, "Rossi Mario", &bolla, "Option4", 4},   {5, "Fornitore Uno", &altra, "Option5", 7},
        {9, "Rossi Mario", &bolla, "Option8", 6},   {10, "Rossi Mario", &altra, "Option9", 9},
        {11, "Fornitore Uno", &bolla, "Option10", 10}, {12, "Fornitore Uno", &altra, "Option11", 11},
        {13, "Rossi Mario", &bolla, "Option17", 12},
    };
    for (const int valuta : {1, 0}) {
        for (const bool pronti : {true, false}) {
            SCOPED_TRACE(std::string(valuta ? "euro" : "lire") + (pronti ? " moduli pronti" : " modulo spedizione"));
            euro = qint16(valuta);
            pronti ? installamodulipronti() : modulospedizione();
            RisponditoreScriptato r;
            EMDOC e;
            attiva(e);
            RISTDOC w;
            attiva(w);
            QString bv, ordine;
            for (const Tipo& t : tipi) {
                SCOPED_TRACE(t.ristampa);
                attiva(e);
                const auto [chiave, prima] = emetti(e, t.opzione, t.parte, *t.s);
                ASSERT_FALSE(prima.empty());
                if (!pronti) {
                    // The weights the kind's page took, or none.
                    const bool pagina = t.opzione != 10 && t.opzione != 12 && t.opzione != 13;
                    const QString n = pagina ? t.s->netto : "", l = pagina ? t.s->lordo : "";
                    EXPECT_EQ(righe(prima, "PN "), QStringList{"PN " + n.leftJustified(7) + " PL " + l.leftJustified(7) +
                                                               " / " + n.leftJustified(14) + " " + l.leftJustified(14)});
                }
                if (t.tipo == 4) bv = numero(chiave, 4);
                if (t.tipo == 10) ordine = numero(chiave, 10);
                attiva(w);
                EXPECT_EQ(ristampa(w, t.ristampa, numero(chiave, t.tipo)), prima);
            }
            // The deferred invoice of the delivery note and the goods-in note
            // of the order, issued in their own window.
            struct Seguito {
                int precedente, emissione;
                QString numero;
                const char* ristampa;
                int tipo;
            };
            for (const Seguito& s : {Seguito{5, 5, bv, "Option8", 6}, Seguito{6, 7, ordine, "Option11", 11}}) {
                SCOPED_TRACE(s.ristampa);
                PREDOC p;
                attiva(p);
                p.Option1[size_t(s.precedente)]->click();
                p.text1->setFocus();
                digita(p.text1, s.numero);
                QTest::mouseClick(p.Option2[size_t(s.emissione)], Qt::LeftButton);
                p.text2->setFocus();
                p.text3->setFocus();
                QTest::mouseClick(p.Command1, Qt::LeftButton);
                ASSERT_TRUE(p.Command2->isEnabled());
                Raccolta stampa;
                QTest::mouseClick(p.Command2, Qt::LeftButton);
                const auto prima = pagine(stampa);
                ASSERT_FALSE(prima.empty());
                attiva(w);
                EXPECT_EQ(ristampa(w, s.ristampa, numero(p.ultimodocumento(), s.tipo)), prima);
            }
            // A receipt of the counter window, printed as it is registered.
            {
                SCOPED_TRACE("Option17 banco");
                DOCDOC d;
                attiva(d);
                clicca(d.Codice);
                digita(d.Codice, "A1");
                QTest::keyClick(d.Codice, Qt::Key_Tab);
                ASSERT_TRUE(d.Quantita->hasFocus());
                digita(d.Quantita, "2");
                QTest::keyClick(d.Quantita, Qt::Key_Tab);
                const auto prima = documentisalvati();
                Raccolta stampa;
                QTest::mouseClick(d.Command1, Qt::LeftButton);
                const auto emessa = pagine(stampa);
                ASSERT_FALSE(emessa.empty());
                const auto dopo = tutti<recdocumento>("xx");
                ASSERT_EQ(dopo.size(), prima.size() + 1);
                attiva(w);
                EXPECT_EQ(ristampa(w, "Option17", numero(dopo.back().chiave, 12)), emessa);
            }
            EXPECT_EQ(r.beeps, 0);
        }
    }
}

// A delivery note issued, revised unchanged and reprinted: each weight
// prints one way in the three prints, and the reprint stores nothing.
TEST_F(RistampaComePrima, UnPesoSiStampaInUnModoSolo) {
    installamodulipronti();
    // Two decimals, one and none; each prints as typed. A weight left
    // empty prints blank.
    struct Caso {
        const char *netto, *lordo;
    };
    const Caso casi[] = {{"1234,56", "23456,5"}, {"12,5", "12"}, {"12", "999999999,99"}, {"12,35", "13,25"},
                         {"", ""}, {"", "12,5"}, {"3", ""}};
    RisponditoreScriptato r;
    EMDOC e;
    RISTDOC w;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.netto);
        attiva(e);
        Spedizione s = bolla;
        s.netto = c.netto;
        s.lordo = c.lordo;
        const auto [chiave, emissione] = emetti(e, 4, "Rossi Mario", s);
        const QString n = numero(chiave, 4);
        const QStringList pesi = righe(emissione, "Peso netto:");
        ASSERT_EQ(pesi, QStringList{"Peso netto: " + QString(c.netto).leftJustified(14) + " Peso lordo: " +
                                    QString(c.lordo).leftJustified(14)});

        REVDOC v;
        apri(v, 4, n, chiave);
        EXPECT_EQ(controlli::valoretesto(v.pesonetto->text()), controlli::valoretesto(c.netto));
        EXPECT_EQ(controlli::valoretesto(v.pesolordo->text()), controlli::valoretesto(c.lordo));
        EXPECT_EQ(righe(revisiona(v), "Peso netto:"), pesi);

        const auto revisionato = documentisalvati();
        attiva(w);
        const auto ristampata = ristampa(w, "Option4", n);
        EXPECT_EQ(righe(ristampata, "Peso netto:"), pesi);
        EXPECT_EQ(documentisalvati(), revisionato);

        // The viewer shows each weight as the prints do.
        VISDOC vista;
        vista.findChild<QRadioButton*>("Option4")->click();
        vista.text3_GotFocus();
        vista.text3->setText(n);
        vista.text3_LostFocus();
        EXPECT_EQ(vista.pannello->spedizione[4]->text(), QString(c.netto));
        EXPECT_EQ(vista.pannello->spedizione[5]->text(), QString(c.lordo));
    }
    EXPECT_EQ(r.beeps, 0);
}

// Parcels left empty print blank at the issue, after a revision and on a
// reprint; a number typed prints as typed.
TEST_F(RistampaComePrima, IColliLasciatiVuotiSiStampanoInBianco) {
    installamodulipronti();
    struct Caso {
        const char* digitati;  // nullptr: the field left as proposed
        const char* stampati;
    };
    const Caso casi[] = {{nullptr, ""}, {"3", "3"}, {"0", ""}};
    RisponditoreScriptato r;
    EMDOC e;
    RISTDOC w;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitati ? c.digitati : "vuoto");
        attiva(e);
        Spedizione s = bolla;
        s.colli = c.digitati;
        const auto [chiave, emissione] = emetti(e, 4, "Rossi Mario", s);
        const QString n = numero(chiave, 4);
        const QStringList porto = righe(emissione, "Porto:");
        ASSERT_EQ(porto.size(), 1);
        EXPECT_TRUE(porto[0].endsWith(" Colli: " + QString(c.stampati).leftJustified(5))) << porto[0].toStdString();

        REVDOC v;
        apri(v, 4, n, chiave);
        EXPECT_EQ(righe(revisiona(v), "Porto:"), porto);

        attiva(w);
        EXPECT_EQ(ristampa(w, "Option4", n), emissione);
    }
    EXPECT_EQ(r.beeps, 0);
}

// The unit price prints with the installation's price decimals, in euro and
// in lire, at the issue, after a revision and on a reprint, as the revision
// window shows it; the issue window holds the same value as typed.
TEST_F(RistampaComePrima, IlPrezzoSiStampaConIDecimaliDelleFinestre) {
    installamodulipronti();
    struct Caso {
        qint16 valuta;
        qint16 decimali;
        QStringList digitati;
        QStringList stampati;
    };
    const Caso casi[] = {
        {1, 2, {"1,23", "0,12"}, {"1,23", "0,12"}},
        {1, 3, {"0,005", "1,234", "12,5"}, {"0,005", "1,234", "12,500"}},
        {1, 5, {"0,00333", "1,23456", "0,12345", "0,00777"}, {"0,00333", "1,23456", "0,12345", "0,00777"}},
        {0, 2, {"12500", "7,5"}, {"12500,00", "7,50"}},
        {0, 3, {"12500", "7,125"}, {"12500,000", "7,125"}},
        {0, 5, {"1,23456"}, {"1,23456"}},
    };
    RisponditoreScriptato r;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.valuta ? "euro " : "lire ") + std::to_string(c.decimali));
        euro = c.valuta;
        bufparamr.decimaliprezzo = c.decimali;
        EMDOC e;
        attiva(e);
        const auto [chiave, emissione] = emetti(e, 9, "Rossi Mario", altra, c.digitati);
        const QStringList mostrati = prezzimostrati;
        // The price column of each article line.
        const auto colonna = [](const std::vector<QStringList>& p) {
            QStringList prezzi;
            for (const QString& riga : righe(p, QString("A1").leftJustified(14))) prezzi << riga.mid(56, 12);
            return prezzi;
        };
        QStringList attesi;
        for (const QString& p : c.stampati) attesi << p.rightJustified(12);
        EXPECT_EQ(colonna(emissione), attesi);
        // The issue window shows the price as typed: the same value.
        ASSERT_EQ(mostrati.size(), c.stampati.size());
        for (int k = 0; k < int(mostrati.size()); ++k)
            EXPECT_EQ(controlli::valoretesto(mostrati[k]), controlli::valoretesto(c.stampati[k])) << k;

        const QString n = numero(chiave, 6);
        REVDOC v;
        apri(v, 9, n, chiave);
        QStringList revisione;
        for (int k = 1; k <= int(c.stampati.size()); ++k) revisione << v.prezzo[k]->text().trimmed().rightJustified(12);
        EXPECT_EQ(revisione, attesi);
        EXPECT_EQ(colonna(revisiona(v)), attesi);

        RISTDOC w;
        attiva(w);
        EXPECT_EQ(colonna(ristampa(w, "Option8", n)), attesi);
    }
    bufparamr.decimaliprezzo = 2;
    EXPECT_EQ(r.beeps, 0);
}

}  // namespace
