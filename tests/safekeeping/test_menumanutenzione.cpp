// The year-end and maintenance windows open from their menu entries.
#include <QAction>
#include <QDialog>
#include <QTimer>

#include "safekeeping/registra.h"
#include "companies/manutenzioneprova.h"
#include "shell/mdiform1.h"

// Drives the main form through its menu actions and checks which window each one brings up. The
// table entries must open modal dialogs, inspected and closed from inside their own event loop,
// while "mf7" must leave a separate, non-modal window open after the trigger returns.
TEST_F(ManutenzioneProva, VociDiMenuDelleFinestreDiFineAnnoEManutenzione) {
    azzeraregistro();
    registraadmin();
    {
        MDIForm1 f;
        const struct {
            const char* voce;
            const char* finestra;
        } voci[] = {{"mf1", "APANNO"}, {"mf5", "TRAPA"},   {"back10", "BACK1"}, {"back20", "BACK2"},
                    {"val1", "VALL1"}, {"val2", "VALL2"}, {"val3", "VALL3"}};
        for (const auto& v : voci) {
            auto* a = f.findChild<QAction*>(v.voce);
            ASSERT_NE(a, nullptr) << v.voce;
            EXPECT_TRUE(a->isEnabled()) << v.voce;
            RisponditoreScriptato r;
            QString aperta;
            bool modale = false;
            // Queued before the trigger because a modal dialog holds `trigger()` until it closes:
            // the zero timer fires in the dialog's loop, and `reject()` lets the test go on. A
            // failed ASSERT here leaves only the lambda, with `aperta` still empty for the
            // comparison below.
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QDialog*>(finestracaricata(v.finestra));
                ASSERT_NE(d, nullptr) << v.finestra;
                aperta = d->objectName();
                modale = d->isModal();
                d->reject();
            });
            a->trigger();
            EXPECT_EQ(aperta, v.finestra);
            EXPECT_TRUE(modale) << v.voce;
            cinqueaperti();
        }
        auto* copia = f.findChild<QAction*>("mf7");
        ASSERT_TRUE(copia->isEnabled());
        RisponditoreScriptato r;
        copia->trigger();
        QWidget* w = finestracaricata("COPIAPC");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isWindow());
        EXPECT_FALSE(w->isModal());
        w->close();
    }
    azzeraregistro();
}
