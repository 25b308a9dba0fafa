// The chart menu `pop2`: its entries go to the chart of the active window.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "principale.h"

namespace {

// Stands in for the article card's chart: records what the menu asks of it.
class Grafico : public QObject {
    Q_OBJECT
public:
    explicit Grafico(QStringList* chiamate, QObject* parent) : QObject(parent), chiamate_(chiamate) {
        setObjectName("VtChart1");
    }
public slots:
    void impostatipo(int tipo) { *chiamate_ << QString("tipo %1").arg(tipo); }
    void copia() { *chiamate_ << "copia"; }
    void stampa() { *chiamate_ << "stampa"; }

private:
    QStringList* chiamate_;
};

TEST_F(Principale, MenuDelGraficoAllaFinestraAttiva) {
    QStringList chiamate;
    registrafinestra("VISMAG", [&] {
        auto* w = new QWidget;
        new Grafico(&chiamate, w);
        return w;
    });
    registrafinestra("STAINV", [] { return new QWidget; });
    MDIForm1 f;
    f.show();
    QMenu* pop2 = menugrafico();
    ASSERT_NE(pop2, nullptr);
    EXPECT_EQ(pop2->objectName(), "pop2");
    QStringList voci;
    for (QAction* a : pop2->actions()) voci << (a->isSeparator() ? "-" : a->objectName() + ":" + a->text());
    EXPECT_EQ(voci.join(' ').toStdString(),
              "pop2a:Grafico a barre pop2b:Grafico a linee - pop2c:Copia - pop2d:Stampa");

    f.findChild<QAction*>("ma1m")->trigger();
    for (const char* n : {"pop2a", "pop2b", "pop2c", "pop2d"}) pop2->findChild<QAction*>(n)->trigger();
    EXPECT_EQ(chiamate, QStringList({"tipo 1", "tipo 3", "copia", "stampa"}));

    // A window without a chart is left alone.
    f.findChild<QAction*>("ma13")->trigger();
    ASSERT_EQ(f.area()->activeSubWindow()->widget(), finestracaricata("STAINV"));
    pop2->findChild<QAction*>("pop2a")->trigger();
    EXPECT_EQ(chiamate.size(), 4);
}

}  // namespace

#include "test_grafico.moc"
