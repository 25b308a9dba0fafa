// The agenda's controls side by side: none covers another, each option
// before its arrow, each button as wide as its caption.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/pulsantecomando.h"
#include "platform/isam/isam.h"
#include "statistics/agenda.h"
#include "support/risponditore.h"

namespace agendasovrapposti {

// Pairs of visible controls of `padre` (its own, not theirs) whose
// rectangles meet.
QStringList sovrapposti(QWidget* padre) {
    QStringList coppie;
    QList<QWidget*> figli;
    for (QWidget* w : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->isWindow()) figli << w;
    for (int i = 0; i < figli.size(); ++i) {
        for (int j = i + 1; j < figli.size(); ++j)
            if (figli[i]->geometry().intersects(figli[j]->geometry()))
                coppie << figli[i]->objectName() + " " + figli[j]->objectName();
    }
    return coppie;
}

TEST(AgendaSovrapposti, NessunControlloNeCopreUnAltro) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dirdati = dir.path() + '/';
    const VoceCatalogo* v = vocecatalogo("gg");
    ASSERT_EQ(VmxCreate(nomearchivio("gg"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    statoisam = 0;
    RisponditoreScriptato r;
    auto* w = new AGENDA;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(sovrapposti(w), QStringList());
    EXPECT_EQ(sovrapposti(w->Frame1), QStringList());
    EXPECT_LT(w->Option1->geometry().right(), w->Image2->x());
    EXPECT_LT(w->Option2->geometry().right(), w->Image1->x());
    for (controlli::PulsanteComando* b : {w->CSCmdBtn1, w->CSCmdBtn3, w->CSCmdBtn4, w->CSCmdBtn5})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    // Everything stands inside the window.
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isVisible() && !c->isWindow()) {
            EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
        }
    }
    delete w;
}

}  // namespace agendasovrapposti
