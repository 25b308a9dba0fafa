// The revision window shows every field whole, as the issue window does: the
// widest value each field takes fits its text area, and a price of
// 9.999.999,99 and a 30-character description typed into a loaded invoice
// stay on view whole once left.
#include <QRadioButton>
#include <QTabWidget>

#include "articles/articoliprova.h"
#include "document_maint/revdoc.h"
#include "document_maint/revisioneprova.h"
#include "documents/righeprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/misure.h"
#include "support/campiinteri.h"
#include "support/comuni.h"
#include "support/mostrato.h"
#include "support/risponditore.h"

namespace campiinterirevisione {

using CampiInteriRevisione = RevisioneProva;

TEST_F(CampiInteriRevisione, OgniCampoMostraIlValorePiuLungoEQuelloDigitato) {
    emetti(9, "1");
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    EXPECT_EQ(controlli::testopiulungo(w.prezzo[1]), "-99999999999,99");
    EXPECT_EQ(campistretti(&w), QStringList());

    caricafattura(w);
    if (HasFatalFailure()) return;
    prezzoedescrizione(w, "9999999,99", "TRAPANO A PERCUSSIONE 1200W XL");
    EXPECT_EQ(w.prezzo[1]->text(), "9999999,99");
    EXPECT_EQ(w.importo[1]->valore(), 19999999.98);
    for (QLineEdit* c : std::initializer_list<QLineEdit*>{w.prezzo[1], w.des[1], w.importo[1]})
        EXPECT_TRUE(mostraintero(c)) << c->objectName().toStdString();
    EXPECT_EQ(r.beeps, 0);
}

}  // namespace campiinterirevisione
