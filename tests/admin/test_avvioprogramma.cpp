// The program as a user starts it: a fresh installation made by the
// installation tool, the windows of the companies and of printing
// registered, the main window's start-up up to the company choice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "admin/registra.h"
#include "archives/variabili.h"
#include "printing/registra.h"
#include "shell/mdiform1.h"
#include "support/programmainstallato.h"
#include "support/risponditore.h"

namespace {

const QString testoricavi = QString::fromUtf8(
    "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture. Vedi Parametri di "
    "gestione. Questo dato è molto importante per l'emissione di documenti.");

class AvvioProgramma : public ProgrammaInstallato {
public:
    void SetUp() override {
        ProgrammaInstallato::SetUp();
        registraprinting();
        registraadmin();
    }
};

TEST_F(AvvioProgramma, LeVociDelleFinestreRegistrateSonoAbilitate) {
    MDIForm1 f;
    for (const char* voce : {"ma1", "ma3", "mc12", "m7c", "mod2", "mc8", "m7aa", "p5"})
        EXPECT_TRUE(f.findChild<QAction*>(voce)->isEnabled()) << voce;
}

TEST_F(AvvioProgramma, InstallazioneNuovaMostraLaSceltaDellAzienda) {
    const QString anno = QString::number(QDate::currentDate().year());
    QString azienda, annoproposto;
    QTimer::singleShot(0, [&] {
        auto* scelta = qobject_cast<QDialog*>(finestracaricata("SCELTA"));
        ASSERT_NE(scelta, nullptr);
        azienda = scelta->findChild<QComboBox*>("Combo1")->currentText();
        annoproposto = scelta->findChild<QComboBox*>("Combo2")->currentText();
        QTest::mouseClick(scelta->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    RisponditoreScriptato r;
    // No revenue account in a fresh installation: once from the choice, once
    // from start-up.
    r.atteso(ui::esclamazione, "Attenzione", testoricavi);
    r.atteso(ui::esclamazione, "Attenzione", testoricavi);
    MDIForm1 f;
    ASSERT_TRUE(f.avvio());
    EXPECT_EQ(codicefine, -1);
    EXPECT_EQ(azienda, "Azienda di prova");
    EXPECT_EQ(annoproposto, anno);
    EXPECT_EQ(codazienda, "AB");
    EXPECT_EQ(annolavoro, anno);
    EXPECT_EQ(f.findChild<QLabel*>("pannello8")->text(), "Azienda di prova");
    EXPECT_EQ(r.beeps, 2);
}

TEST_F(AvvioProgramma, SceltaChiusaTerminaSubito) {
    QTimer::singleShot(0, [&] { finestracaricata("SCELTA")->close(); });
    MDIForm1 f;
    EXPECT_FALSE(f.avvio());
    EXPECT_EQ(codicefine, 0);
    EXPECT_TRUE(codazienda.isEmpty());
}

}  // namespace
