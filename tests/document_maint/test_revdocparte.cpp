// The revision window made active again after its party was renamed or
// deleted elsewhere at the same workstation: the party is read again by its
// code, never by the name the window still showed.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include "accounts/anagrafica.h"
#include "accounts/registra.h"
#include "accounts/varcli.h"
#include "document_maint/revdoc.h"
#include "document_maint/revisioneprova.h"
#include "documents/righeprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"

namespace revdocparte {

class RevdocParte : public RevisioneProva {
protected:
    void TearDown() override {
        azzeraregistro();
        RevisioneProva::TearDown();
    }
    // 00001 as the revision reads it now.
    static recconto cliente() {
        QString t, k;
        recconto c;
        EXPECT_EQ(VmxGet(hpc, 0, 1, "00001", t, k, c), 0);
        return c;
    }
    // "&Registra" with the party shown: the change registered to 00001,
    // without a box.
    void registraa00001(REVDOC& w, RisponditoreScriptato& r) {
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        const recdocumento d = documento(6, 1).second;
        EXPECT_EQ(d.intestatario, "00001");
        EXPECT_EQ(d.quantita[3], 5);
        const auto iv = tutti<recivavendite>("iv");
        ASSERT_FALSE(iv.empty());
        for (const auto& l : iv) EXPECT_EQ(l.record.intestatario, "00001");
    }
    // Accompanying invoice 1 to Rossi Mario (00001) loaded, and its third
    // line's quantity changed to 5.
    void caricaecambia(REVDOC& w) {
        emetti(9, "1");
        w.Option1[9]->click();
        w.text1->setFocus();
        digita(w.text1, "1");
        w.text2->setFocus();
        ASSERT_EQ(w.Text7->text(), "Rossi Mario");
        w.SSTab1->setCurrentIndex(1);
        w.quantita[3]->setFocus();
        digita(w.quantita[3], "5");
        w.prezzo[3]->setFocus();
        w.SSTab1->setCurrentIndex(0);
    }
};

}  // namespace revdocparte

using namespace revdocparte;

// Renamed in "Variazione cliente": back in the revision the field shows the
// new name, and "&Registra" registers the change to 00001.
TEST_F(RevdocParte, ParteRinominataSiRegistraColNuovoNome) {
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    caricaecambia(w);
    {
        VARCLI v;
        attiva(v);
        digita(v.text17, "Rossi Mario");
        esci(v.text17);
        ASSERT_EQ(v.codicecaricato, "00001");
        digita(v.SSTab1->text1, "Rossi Mario Srl");
        digita(v.SSTab1->text3, "Via Nuova 5");
        v.Command1->click();
        ASSERT_EQ(cliente().descrizione, "Rossi Mario Srl");
    }
    attiva(w);
    EXPECT_EQ(w.Text7->text(), "Rossi Mario Srl");
    EXPECT_EQ(w.Label35->text(), "Via Nuova 5");
    registraa00001(w, r);
}

// Renamed through the revision's own "&Varia dati", the change window then
// closed: the same.
TEST_F(RevdocParte, VariaDatiRinominaLaParteMostrata) {
    RisponditoreScriptato r;
    registraaccounts();
    MDIForm1 f;
    attiva(f);
    auto* w = new REVDOC;
    QMdiSubWindow* cornice = f.area()->addSubWindow(w);
    cornice->show();
    f.area()->setActiveSubWindow(cornice);
    caricaecambia(*w);
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    auto* v = qobject_cast<VariazioneParte*>(finestracaricata("VARCLI"));
    ASSERT_NE(v, nullptr);
    esci(v->text17);
    ASSERT_EQ(v->codicecaricato, "00001");
    digita(v->SSTab1->text1, "Rossi Mario Srl");
    v->Command1->click();
    ASSERT_EQ(cliente().descrizione, "Rossi Mario Srl");
    v->parentWidget()->close();
    f.area()->setActiveSubWindow(cornice);
    EXPECT_EQ(w->Text7->text(), "Rossi Mario Srl");
    registraa00001(*w, r);
    f.area()->closeAllSubWindows();
}

// Deleted meanwhile: the field is emptied with its box, no address shown.
TEST_F(RevdocParte, ParteCancellataSvuotaIlCampo) {
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    caricaecambia(w);
    QWidget altra;
    attiva(altra);
    ASSERT_EQ(VmxDelete(hpc, "00001"), 0);
    r.atteso(ui::esclamazione, "Errore", "L'intestatario non è più nel piano dei conti: inserirlo di nuovo");
    attiva(w);
    r.verifica();
    EXPECT_EQ(w.Text7->text(), "");
    EXPECT_EQ(w.Label35->text(), "");
    EXPECT_EQ(w.Label30->text(), "");
}
