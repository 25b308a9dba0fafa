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
#include "archives/archivi.h"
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

    // The choice proposes the sample company and this year; the company chosen,
    // start-up gives `contoricavi` the account the parameters name: `avviso`
    // with the warning it shows twice (once from the choice, once from
    // start-up), without it no box.
    void avviaconlascelta(bool avviso, const QString& conto) {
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
        if (avviso) {
            r.atteso(ui::esclamazione, "Attenzione", testoricavi);
            r.atteso(ui::esclamazione, "Attenzione", testoricavi);
        }
        MDIForm1 f;
        ASSERT_TRUE(f.avvio());
        r.verifica();
        EXPECT_EQ(codicefine, -1);
        EXPECT_EQ(azienda, "Azienda di prova");
        EXPECT_EQ(annoproposto, anno);
        EXPECT_EQ(codazienda, "AB");
        EXPECT_EQ(annolavoro, anno);
        EXPECT_EQ(contoricavi, conto);
        EXPECT_EQ(f.findChild<QLabel*>("pannello8")->text(), "Azienda di prova");
        EXPECT_EQ(r.beeps, avviso ? 2 : 0);
    }
};

TEST_F(AvvioProgramma, LeVociDelleFinestreRegistrateSonoAbilitate) {
    MDIForm1 f;
    for (const char* voce : {"ma1", "ma3", "mc12", "m7c", "mod2", "mc8", "m7aa", "p5"})
        EXPECT_TRUE(f.findChild<QAction*>(voce)->isEnabled()) << voce;
}

TEST_F(AvvioProgramma, InstallazioneNuovaMostraLaSceltaDellAzienda) {
    // The sample company's revenue account is the one the parameters name.
    avviaconlascelta(false, "00011");
}

TEST_F(AvvioProgramma, SenzaContoRicaviLAvvioAvverte) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(dati.path() + "/param", 0, 3, h, VmxPassword), 0);
    recparametri p;
    QString trovata, chiave;
    ASSERT_EQ(VmxGet(h, 0, 1, "1", trovata, chiave, p), 0);
    p.descrizionecontoricavi.clear();
    ASSERT_EQ(VmxPut(h, "1", p, 0), 0);
    VmxClose(h);
    avviaconlascelta(true, "");
}

TEST_F(AvvioProgramma, SceltaChiusaTerminaSubito) {
    QTimer::singleShot(0, [&] { finestracaricata("SCELTA")->close(); });
    MDIForm1 f;
    EXPECT_FALSE(f.avvio());
    EXPECT_EQ(codicefine, 0);
    EXPECT_TRUE(codazienda.isEmpty());
}

}  // namespace
