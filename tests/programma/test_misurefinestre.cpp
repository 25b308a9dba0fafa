// Every window of the menu bar on a 1024x768 screen: a child window fits the
// main window's area, buttons included, a window of its own fits the screen,
// and every field shows the widest value it takes.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "finestreprova.h"
#include "support/campiinteri.h"

namespace misurefinestre {

class MisureFinestre : public FinestreProva {
public:
    void SetUp() override {
        FinestreProva::SetUp();
        // The main window filling a 1024x768 screen, its frame included.
        principale->showNormal();
        const QSize cornice = principale->frameGeometry().size() - principale->size();
        principale->resize(QSize(1024, 768) - cornice);
        QCoreApplication::sendPostedEvents();
    }
};

TEST_F(MisureFinestre, OgniFinestraEntraEMostraICampiInteri) {
    RisponditorePaziente r;
    QStringList fuori, stretti;
    int aperte = 0;
    for (const VoceMenu& v : vocifinestra()) {
        const QString nome = QString::fromLatin1(v.finestra);
        usa(v, [&](QWidget* w) {
            ++aperte;
            auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            const QSize area = cornice ? principale->area()->viewport()->size() : QSize(1024, 768);
            const QSize misura = cornice ? cornice->frameGeometry().size() : w->frameGeometry().size();
            if (misura.width() > area.width() || misura.height() > area.height())
                fuori << QStringLiteral("%1 %2x%3 > %4x%5")
                             .arg(nome)
                             .arg(misura.width())
                             .arg(misura.height())
                             .arg(area.width())
                             .arg(area.height());
            for (const QString& s : campistretti(w)) stretti << nome + " " + s;
        });
    }
    EXPECT_GT(aperte, 90);
    EXPECT_EQ(fuori, QStringList());
    EXPECT_EQ(stretti, QStringList());
}

}  // namespace misurefinestre
