// A window kept loaded while hidden reads afresh what its load read each time
// it is shown again; one found open, or minimized, or loaded anew does not.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "principale.h"

namespace {

class Tenuta : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int letture = 0;

public slots:
    void rileggi() { ++letture; }
};

TEST_F(Principale, FinestraNascostaRiletturaQuandoRiappare) {
    registrafinestra("EMDOC", [] { return new Tenuta; });
    registrafinestra("Parges", [] { return new Tenuta; });
    registrafinestra("vistiva", [] { return new QWidget; });
    MDIForm1 f;
    f.show();
    auto* emissione = f.findChild<QAction*>("doc1");
    emissione->trigger();
    auto* w = qobject_cast<Tenuta*>(finestracaricata("EMDOC"));
    ASSERT_NE(w, nullptr);
    auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(cornice, nullptr);
    EXPECT_EQ(w->letture, 0);

    // Open, then minimized: brought back as it is.
    emissione->trigger();
    cornice->showMinimized();
    emissione->trigger();
    EXPECT_FALSE(cornice->isMinimized());
    EXPECT_EQ(w->letture, 0);

    // Hidden as "&Annulla" hides it: read again before it shows.
    cornice->hide();
    EXPECT_EQ(contafinestre(), 1);
    emissione->trigger();
    EXPECT_FALSE(cornice->isHidden());
    EXPECT_EQ(finestracaricata("EMDOC"), w);
    EXPECT_EQ(w->letture, 1);

    // The same by a toolbar button, and for a window without the slot.
    f.findChild<QAction*>("p5")->trigger();
    auto* parametri = qobject_cast<Tenuta*>(finestracaricata("Parges"));
    ASSERT_NE(parametri, nullptr);
    parametri->parentWidget()->hide();
    f.findChild<QAction*>("p5")->trigger();
    EXPECT_EQ(parametri->letture, 1);
    f.findChild<QAction*>("me2")->trigger();
    finestracaricata("vistiva")->parentWidget()->hide();
    f.findChild<QAction*>("me2")->trigger();
    EXPECT_FALSE(finestranascosta(finestracaricata("vistiva")));

    // Closed: loaded anew, which reads by itself.
    cornice->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emissione->trigger();
    auto* nuova = qobject_cast<Tenuta*>(finestracaricata("EMDOC"));
    ASSERT_NE(nuova, nullptr);
    EXPECT_EQ(nuova->letture, 0);
}

}  // namespace

#include "test_rilettura.moc"
