/*
 * Drives the Scelta dialog, where a company and a year are chosen, on an installation with three
 * companies: AB with 2003, AC without years and AD ("Bianchi") with 2002 and 2004. The dialog
 * proposes the company named in the www file and lists the years that company has; a confirmation
 * then sets shared globals: codazienda, annolavoro, the archive handles, contoricavi and the
 * panels. The company list and the proposal are made on construction, so slots and www are written
 * before a Scelta is built.
 */
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtTest/QTest>

#include "companies/scelta.h"
#include "installazioneprova.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"

namespace {

class SceltaProva : public InstallazioneProva {
public:
    // The years of AD leave out 2003, so that choosing it shows a list without the calendar year.
    // They are prepared once for the suite, while AD's slot is written again before each test.
    static void SetUpTestSuite() {
        preparamodello([] {
            for (const char* anno : {"2002", "2004"}) EXPECT_EQ(creaarchiviazienda(dirdati, anno, "AD"), 0);
        });
    }

    void SetUp() override {
        InstallazioneProva::SetUp();
        // The menu closes the current year before showing the choice.
        for (qint32* h : {&hct, &hpc, &hpr}) VmxClose(*h);
        scrivislot("AD", "Bianchi", 1, 1);
        scriviwww("Azienda di prova\r\n");
        // The "x" is a marker: it tells a panel the dialog left alone from one it cleared or
        // rewrote.
        impostapannello(4, "x");
        impostapannello(8, "x");
        // No account has this description until ContoRicaviTrovato adds one, so a confirmation
        // elsewhere warns about the revenue account.
        bufparamr.descrizionecontoricavi = "Ricavi";
    }

    void scriviwww(const QByteArray& testo) {
        QFile f(dirdati + "www");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }

    static QStringList voci(QComboBox* c) {
        QStringList v;
        for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
        return v;
    }

    void scegli(Scelta& s, const QString& azienda, const QString& anno = QString()) {
        auto* c1 = s.findChild<QComboBox*>("Combo1");
        c1->setCurrentIndex(c1->findText(azienda));
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so it is
        // sent by hand to make the dialog list the new company's years. The year can be picked
        // only after that.
        emit c1->activated(c1->currentIndex());
        if (!anno.isEmpty()) {
            auto* c2 = s.findChild<QComboBox*>("Combo2");
            c2->setCurrentIndex(c2->findText(anno));
        }
    }
};

}  // namespace

TEST_F(SceltaProva, ElenchiEPreselezioneDaWwwEAnnoSolare) {
    Scelta s;
    auto* c1 = s.findChild<QComboBox*>("Combo1");
    auto* c2 = s.findChild<QComboBox*>("Combo2");
    EXPECT_EQ(s.windowTitle(), "Scelte iniziali");
    EXPECT_EQ(voci(c1), QStringList({"Azienda AAAAAAAAA", "Azienda di prova", "Bianchi"}));
    EXPECT_EQ(c1->currentText(), "Azienda di prova");
    EXPECT_EQ(voci(c2), QStringList({"2003"}));
    EXPECT_EQ(c2->currentText(), "2003");

    // A company without the calendar year: its years, none selected.
    scegli(s, "Bianchi");
    EXPECT_EQ(voci(c2), QStringList({"2002", "2004"}));
    EXPECT_EQ(c2->currentIndex(), -1);
    // Without a year the confirmation does nothing.
    QTest::mouseClick(s.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // Rejected is also the initial result of a dialog, so the company code is checked too.
    EXPECT_EQ(s.result(), QDialog::Rejected);
    EXPECT_EQ(codazienda, "AB");
    // A company without years lists none.
    scegli(s, "Azienda AAAAAAAAA");
    EXPECT_EQ(c2->count(), 0);
}

TEST_F(SceltaProva, WwwMancanteOConVirgola) {
    const struct { const char* contenuto; bool avviso; } casi[] = {
        {nullptr, true}, {"", true}, {"Rossi, Bianchi\r\n", false}, {"Rossi\r\n", false}};
    // Written whole at exit, read back only up to the comma.
    scrivislot("AE", "Rossi, Bianchi", 1, 1);
    for (const auto& c : casi) {
        // SetUp has already written a www file; left in place, it would hide the nullptr case,
        // which needs none.
        QFile::remove(dirdati + "www");
        if (c.contenuto) scriviwww(c.contenuto);
        RisponditoreScriptato r;
        if (c.avviso) r.atteso(ui::esclamazione, "Errore", "Non è stato trovato il file www");
        Scelta s;
        // "Rossi, Bianchi" comes back as "Rossi", which matches no company although AE is listed
        // under the full name: nothing is selected, and no box is shown.
        EXPECT_EQ(s.findChild<QComboBox*>("Combo1")->currentIndex(), -1) << c.contenuto;
        EXPECT_EQ(s.findChild<QComboBox*>("Combo2")->count(), 0);
    }
}

// "www" gives names back without their blanks: a company stored with them
// (by an older version) is still proposed, and no other.
TEST_F(SceltaProva, PreselezioneDiUnNomeConSpaziAiLati) {
    scrivislot("AD", "Bianchi ", 1, 1);
    scriviwww("Bianchi \r\n");
    Scelta s;
    EXPECT_EQ(s.findChild<QComboBox*>("Combo1")->currentText(), "Bianchi ");
    EXPECT_EQ(voci(s.findChild<QComboBox*>("Combo2")), QStringList({"2002", "2004"}));
}

TEST_F(SceltaProva, ConfermaApreLAnnoEImpostaLoStato) {
    const struct { const char* azienda; const char* anno; const char* pannello4; } casi[] = {
        {"Azienda di prova", "2003", ""}, {"Bianchi", "2004", "2004"}};
    for (const auto& c : casi) {
        // The previous pass left the archives of its year open.
        for (qint32* h : {&hct, &hpc, &hpr}) VmxClose(*h);
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Attenzione",
                 "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture. Vedi "
                 "Parametri di gestione. Questo dato è molto importante per l'emissione di documenti.");
        Scelta s;
        scegli(s, c.azienda, c.anno);
        QTest::mouseClick(s.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(s.result(), QDialog::Accepted);
        EXPECT_EQ(annolavoro, c.anno);
        EXPECT_EQ(codazienda, QString(c.azienda) == "Bianchi" ? "AD" : "AB");
        // For Bianchi and 2004 the mask becomes "__/__/2004" and panel 4 shows 2004; for the
        // calendar year, 2003, panel 4 is emptied instead.
        EXPECT_EQ(mascheradata, QString("__/__/") + c.anno);
        EXPECT_EQ(bufdatazr.ragionesociale, c.azienda);
        EXPECT_EQ(testopannello(4), c.pannello4);
        EXPECT_EQ(testopannello(8), c.azienda);
        EXPECT_EQ(contoricavi, "");
        EXPECT_EQ(r.beeps, 1);
        recprogressivo p;
        QString t, k;
        EXPECT_EQ(VmxGet(hpr, 0, 1, "conto", t, k, p), 0);
        EXPECT_EQ(p.valore, 50);
        recesercizio e;
        EXPECT_EQ(VmxGet(hct, 0, 1, "1", t, k, e), 0);
    }
}

TEST_F(SceltaProva, ContoRicaviTrovato) {
    recconto conto;
    conto.descrizione = "Ricavi";
    // The account goes into the chart of the year about to be confirmed, and the handle is closed
    // again so that the dialog starts with closed archives, as SetUp left them. Its key, 00051, is
    // what contoricavi must receive.
    ASSERT_EQ(VmxOpen(dirdati + "2003ABpc", 0, 3, hpc, VmxPassword), 0);
    ASSERT_EQ(VmxPut(hpc, "00051", conto, 1), 0);
    VmxClose(hpc);
    RisponditoreScriptato r;
    Scelta s;
    s.show();
    QTest::keyClick(&s, Qt::Key_Return);  // the default button
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(contoricavi, "00051");
    EXPECT_EQ(r.beeps, 0);
}

TEST_F(SceltaProva, AnnoSparitoDopoLElenco) {
    RisponditoreScriptato r;
    Scelta s;
    // Removed after construction, the year is still in the list, so the failure comes only at the
    // confirmation.
    ASSERT_EQ(VmxKill(dirdati + "2003ABct"), 0);
    r.atteso(ui::esclamazione, "Errore", "Archivi azienda non aperti");
    // A code other than the AB being chosen shows that a failed confirmation leaves the earlier
    // company in force.
    codazienda = "AC";
    QTest::mouseClick(s.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(s.result(), QDialog::Rejected);
    EXPECT_EQ(codazienda, "AC");
    EXPECT_EQ(testopannello(8), "x");
}

TEST_F(SceltaProva, EscNonChiudeLaCrocettaSi) {
    RisponditoreScriptato r;
    Scelta s;
    s.show();
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_TRUE(s.isVisible());
    s.close();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Rejected);
}

TEST_F(SceltaProva, LasciareLElencoAziendeRifaGliAnni) {
    RisponditoreScriptato r;
    Scelta s;
    s.show();
    // Qt gives keyboard focus to widgets of the active window; without this wait the focus change
    // below might not reach the company list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    auto* c1 = s.findChild<QComboBox*>("Combo1");
    auto* c2 = s.findChild<QComboBox*>("Combo2");
    scegli(s, "Bianchi", "2004");
    // With 2004 known to be selected here, the -1 at the end proves that the list was rebuilt.
    ASSERT_EQ(c2->currentText(), "2004");
    // Leaving the company list, even unchanged, rebuilds the years: the
    // calendar year (2003) is not among them, so none stays selected.
    c1->setFocus();
    c2->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(voci(c2), QStringList({"2002", "2004"}));
    EXPECT_EQ(c2->currentIndex(), -1);
}
