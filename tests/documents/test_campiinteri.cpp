// The issue window shows every field whole: the widest value each line field
// and each field of its pages takes fits its text area, and a price of
// 9.999.999,99, a 30-character description and a 30-character appearance
// typed stay on view whole once left.
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "articles/articoliprova.h"
#include "documents/corrispettivoprova.h"
#include "documents/emdoc.h"
#include "documents/righeprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/misure.h"
#include "support/campiinteri.h"
#include "support/comuni.h"
#include "support/mostrato.h"
#include "support/risponditore.h"

namespace campiinteriemissione {

class CampiInteri : public CorrispettivoProva {};

TEST_F(CampiInteri, OgniCampoMostraIlValorePiuLungo) {
    modulodocumenti({});
    bufparamr = recparametri{};
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    // The widest values of the line fields, as the fields take them.
    const std::pair<QLineEdit*, QString> righe[] = {
        {w.prezzo[1], "-99999999999,99"},  {w.quantita[1], "-999999999,99"},
        {w.importo[1], "-999999999999,99"}, {w.des[1], QString("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN")},
        {w.sconto1[1], "ABCDEFG"},          {w.aspetto, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
        {w.text10, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"}, {w.Text7, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
    };
    for (const auto& [c, valore] : righe)
        EXPECT_EQ(controlli::testopiulungo(c), valore) << c->objectName().toStdString();
    EXPECT_EQ(campistretti(&w), QStringList());
    // Every row as wide as the first, the heading's words over them.
    for (int riga = 2; riga <= 10; ++riga) EXPECT_EQ(w.prezzo[riga]->width(), w.prezzo[1]->width());
    // Five decimals of price widen the price fields with them.
    bufparamr.decimaliprezzo = 5;
    w.close();
    EMDOC cinque;
    attiva(cinque);
    EXPECT_EQ(controlli::testopiulungo(cinque.prezzo[1]), "-99999999999,99999");
    EXPECT_EQ(campistretti(&cinque), QStringList());
    EXPECT_EQ(r.beeps, 0);
}

// The case typed: an invoice line at 9.999.999,99 with a 30-character
// description, and its appearance of goods, each whole once left.
TEST_F(CampiInteri, IlPrezzoELaDescrizioneDigitatiSiVedonoInteri) {
    modulodocumenti({});
    bufparamr = recparametri{};
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    iniziafattura(w, "A1", "1");
    if (HasFatalFailure()) return;
    prezzoedescrizione(w, "9999999,99", "TRAPANO A PERCUSSIONE 1200W XL");
    EXPECT_EQ(w.prezzo[1]->text(), "9999999,99");
    EXPECT_EQ(w.des[1]->text(), "TRAPANO A PERCUSSIONE 1200W XL");
    EXPECT_EQ(w.importo[1]->valore(), 9999999.99);
    for (QLineEdit* c : std::initializer_list<QLineEdit*>{w.prezzo[1], w.des[1], w.importo[1], w.quantita[1]})
        EXPECT_TRUE(mostraintero(c)) << c->objectName().toStdString();

    w.SSTab1->setCurrentIndex(2);
    w.aspetto->setFocus();
    digita(w.aspetto, "CARTONI SU BANCALE EUROPALLET");
    w.text10->setFocus();
    EXPECT_TRUE(mostraintero(w.aspetto));
    EXPECT_EQ(r.beeps, 0);
}

}  // namespace campiinteriemissione
