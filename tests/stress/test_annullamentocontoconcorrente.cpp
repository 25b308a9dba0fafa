// A customer with no documents, chosen for deletion: while "Conferma
// annullamento" stands on screen another workstation registers a delivery
// note to them. "SI" deletes nothing, the refusal names the documents, and
// the note is invoiced with its party.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "accounts/anpc.h"
#include "accounts/registra.h"
#include "stress/figliprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"

#include <functional>

class AnnullamentoContoConcorrente : public FigliProva {
public:
    void SetUp() override {
        FigliProva::SetUp();
        conto("00055", "Verdi Anna", "c", "PU", "");
        registraaccounts();
    }
    // "Verdi Anna" typed in "Annullamento" and "&Elimina" clicked: `conferma`
    // answers the confirmation that follows.
    static void elimina(const std::function<void(QWidget*)>& conferma) {
        anpc w;
        attiva(w);
        w.text1->setFocus();
        QTest::keyClicks(w.text1, "Verdi Anna");
        QTimer::singleShot(0, [&] {
            QWidget* finestra = QApplication::activeModalWidget();
            ASSERT_NE(finestra, nullptr);
            EXPECT_EQ(finestra->objectName(), "anpc1");
            EXPECT_EQ(finestra->findChild<QLabel*>("Label2")->text(), "Verdi Anna");
            conferma(finestra);
        });
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    static void si(QWidget* conferma) {
        QTest::mouseClick(conferma->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
};

TEST_F(AnnullamentoContoConcorrente, DocumentoRegistratoDuranteLaConfermaFermaLAnnullamento) {
    RisponditoreScriptato r;
    int altra = -1;
    elimina([&](QWidget* conferma) {
        // The other workstation, while the question waits for its answer.
        altra = figlio(0, [this] {
            emetti(4, "1", "Verdi Anna");
            return HasFailure() ? 1 : 0;
        });
        r.atteso(ui::esclamazione, "Attenzione", "Non può essere annullato - Risultano emessi dei documenti");
        si(conferma);
    });
    r.verifica();
    ASSERT_TRUE(WIFEXITED(altra));
    ASSERT_EQ(WEXITSTATUS(altra), 0);
    recconto c;
    QString trovata, chiave;
    ASSERT_EQ(VmxGet(hpc, 0, 1, "00055", trovata, chiave, c), 0);
    EXPECT_EQ(c.descrizione, "Verdi Anna");

    // The deferred invoice of the note goes through, with its party.
    segui(5, "1", 5, "1");
    bool fatturata = false;
    for (const auto& [k, d] : archivi().xx)
        if (d.numero[4] == "00001") fatturata = d.numero[6] == "00001" && d.intestatario == "00055";
    EXPECT_TRUE(fatturata);
}

// The same deletion with nothing registered meanwhile goes through: the
// checks made again at the answer find nothing, and only the entry goes.
TEST_F(AnnullamentoContoConcorrente, SenzaUsiNelFrattempoLAnnullamentoAvviene) {
    RisponditoreScriptato r;
    elimina(si);
    r.verifica();
    recconto c;
    QString trovata, chiave;
    EXPECT_EQ(VmxGet(hpc, 0, 1, "00055", trovata, chiave, c), 1);
    EXPECT_EQ(VmxGet(hpc, 0, 1, "00001", trovata, chiave, c), 0);
    // Every lock the deletion took is released: a posting goes through.
    emetti(4, "2", "Rossi Mario");
}
