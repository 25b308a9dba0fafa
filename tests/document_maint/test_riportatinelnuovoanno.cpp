// The documents carried from 2002 into 2003 by the transfer of open
// documents, met at the windows of 2003: the issue window proposes numbers
// past the ones the carried copies keep and names the copy that holds a
// number typed by hand; a carried confirmation or supplier order is revised
// in 2003 with its own date of 2002.
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "articles/articoliprova.h"
#include "document_maint/revdoc.h"
#include "documents/emdoc.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "support/comandi.h"
#include "warehouse/tradocsprova.h"

namespace {

class Riportati : public TrasferimentoProva {
protected:
    void SetUp() override {
        TrasferimentoProva::SetUp();
        ui::impostaoggi(QDate(2003, 3, 20));
        oggi = "20/03/2003";
        mascheradata = "__/__/2003";
        // 2002 left supplier order 1 (B2 2) and confirmation 2 (A1 2), begun
        // as offer 1, open; the opening carried their quantities.
        archiviprecedenti();
        recdocumento ordine = documento({{10, "00001", "20021201"}}, "00003");
        righe(ordine, {{"B2", 2}});
        precedente("00000100", ordine);
        recdocumento conferma = documento({{1, "00001", "20021109"}, {2, "00002", "20021110"}}, "00001");
        righe(conferma, {{"A1", 2}});
        precedente("00000101", conferma);
        apertura("A1", 2, 0);
        apertura("B2", 0, 2);
        RisponditoreScriptato r;
        ASSERT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::trasferito);
        r.verifica();
        // 2003 issued its own confirmation 1: the counter reaches 2 next.
        scriviprogressivo("co", 1);
    }

    // The kind chosen and the number field entered: what it proposes.
    static QString proposta(EMDOC& w, int opzione) {
        w.Option1[opzione]->click();
        w.text1->setFocus();
        return w.text1->text();
    }
    // The field clicked: leaving the one that has the focus may move it
    // on, so the user clicks again.
    static void clicca(QWidget* campo) {
        for (int volta = 0; volta < 4 && !campo->hasFocus(); ++volta) campo->setFocus();
        ASSERT_TRUE(campo->hasFocus());
    }
    // The proposal left as it stands, the party and one line of `codice`
    // typed, "&Registra": the record stored under the new key.
    void registraproposta(EMDOC& w, const QString& parte, const QString& codice) {
        clicca(w.text2);
        ASSERT_FALSE(w.text1->isEnabled()) << "numero rifiutato";
        clicca(w.Text7);
        digita(w.Text7, parte);
        clicca(w.text2);
        w.SSTab1->setCurrentIndex(1);
        clicca(w.codice[1]);
        digita(w.codice[1], codice);
        clicca(w.quantita[1]);
        digita(w.quantita[1], "1");
        clicca(w.prezzo[1]);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
    // The records of "xx" holding a number of kind `tipo`: "number date".
    QStringList numeri(int tipo) {
        QStringList l;
        for (const auto& d : tutti<recdocumento>("xx"))
            if (!d.record.numero[size_t(tipo)].isEmpty())
                l << d.record.numero[size_t(tipo)] + " " + d.record.data[size_t(tipo)];
        l.sort();
        return l;
    }
};

}  // namespace

// Supplier order 1 and confirmation 2 live in 2003 with their numbers, and
// so does offer 1 of the confirmation's chain: each kind proposes the first
// number past them, accepted as it stands and stored; the counters follow
// what was stored. Typed by hand, a carried copy's number is refused with a
// box that names the copy.
TEST_F(Riportati, LaPropostaSaltaINumeriDeiDocumentiRiportati) {
    RisponditoreScriptato r;
    struct Caso {
        int opzione, tipo;
        const char* parte;
        const char* codice;
        const char* proposta;
        const char* contatore;
        const char* preso;
        const char* messaggio;
    };
    const Caso casi[] = {
        {11, 10, "Fornitore Uno", "B2", "2", "or", "1", "Numero già utilizzato: Ordine fornitore n. 1 del 01/12/2002"},
        {2, 2, "Rossi Mario", "A1", "3", "co", "2", "Numero già utilizzato: Conferma ordine n. 2 del 10/11/2002"},
        {1, 1, "Rossi Mario", "C3", "2", "of", "1", "Numero già utilizzato: Offerta n. 1 del 09/11/2002"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.contatore);
        EMDOC w;
        attiva(w);
        EXPECT_EQ(proposta(w, c.opzione), c.proposta);
        registraproposta(w, c.parte, c.codice);
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        const QString proposto = QStringLiteral("%1").arg(c.proposta, 5, QLatin1Char('0'));
        EXPECT_TRUE(numeri(c.tipo).contains(proposto + " 20030320")) << numeri(c.tipo).join(',').toStdString();
        EXPECT_EQ(progressivo(c.contatore), QString(c.proposta).toInt());

        // The next document of the kind: the number after it; the carried
        // copy's number typed over it is refused, the document named.
        w.text1->setFocus();
        EXPECT_EQ(w.text1->text(), QString::number(QString(c.proposta).toInt() + 1));
        digita(w.text1, c.preso);
        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        w.text2->setFocus();
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_TRUE(w.text1->hasFocus());
        EXPECT_EQ(w.text1->text(), "");
        r.beeps = 0;
    }
    // The carried copies keep their numbers and dates.
    EXPECT_EQ(numeri(10), QStringList({"00001 20021201", "00002 20030320"}));
    EXPECT_EQ(numeri(2), QStringList({"00002 20021110", "00003 20030320"}));
}

// Confirmation 2 and supplier order 1, carried with their dates of 2002,
// revised in 2003 through the window: stored with those dates, the
// committed and ordered quantities of 2003 following the new lines. A date
// of 2002 typed anew is refused in words, nothing stored.
TEST_F(Riportati, RevisioneConLaDataPropria) {
    EXPECT_EQ(quantita(), QStringList({"A1 2 0 8", "B2 0 2 12", "C3 0 0 10"}));
    struct Caso {
        int opzione, tipo;
        const char* numero;
        const char* data;
        const char* quantita;
        QStringList dopo;
    };
    const Caso casi[] = {
        {2, 2, "2", "10/11/2002", "3", {"A1 3 0 7", "B2 0 2 12", "C3 0 0 10"}},
        {11, 10, "1", "01/12/2002", "5", {"A1 3 0 7", "B2 0 5 15", "C3 0 0 10"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        RisponditoreScriptato r;
        REVDOC w;
        attiva(w);
        w.Option1[c.opzione]->click();
        w.text1->setFocus();
        digita(w.text1, c.numero);
        clicca(w.text2);
        ASSERT_EQ(w.text2->testo(), c.data);
        w.SSTab1->setCurrentIndex(1);
        clicca(w.quantita[1]);
        digita(w.quantita[1], c.quantita);
        clicca(w.prezzo[1]);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        EXPECT_EQ(quantita(), c.dopo);
        r.verifica();
        ui::installarisponditore(nullptr);
        ricostruzioneinvariata();
        ui::installarisponditore(&r);
        bool trovato = false;
        for (const auto& d : tutti<recdocumento>("xx")) {
            if (d.record.numero[size_t(c.tipo)] != QStringLiteral("0000") + c.numero) continue;
            trovato = true;
            EXPECT_EQ(formattadata(chiaveadata(d.record.data[size_t(c.tipo)])), c.data);
            EXPECT_EQ(d.record.quantita[1], QString(c.quantita).toDouble());
        }
        EXPECT_TRUE(trovato);
    }

    // Another date of 2002 typed over the document's own.
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    w.Option1[2]->click();
    w.text1->setFocus();
    digita(w.text1, "2");
    clicca(w.text2);
    const auto prima = stato();
    const auto documenti = tutti<recdocumento>("xx");
    w.text2->impostatesto("11/11/2002");
    r.atteso(ui::esclamazione, "Errore", "La data deve essere dell'anno 2003");
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(tutti<recdocumento>("xx").size(), documenti.size());
    for (size_t i = 0; i < documenti.size(); ++i)
        EXPECT_EQ(codifica(tutti<recdocumento>("xx")[i].record).dati, codifica(documenti[i].record).dati);
}
