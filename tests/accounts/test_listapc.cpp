// The chart tree: the plain function that builds it and the window.
#include <QTreeWidget>
#include <QtTest/QTest>

#include <sqlite3.h>

#include "accounts/listapc.h"
#include "pianoprova.h"
#include "support/risponditore.h"

namespace {

// Checks the chart tree at two levels: the flat list of nodes that alberopianoconti() returns, and
// the widget that LISTAPC shows. Cases write accounts with voce(), then compare the whole result
// with an expected list, so a missing, extra or misplaced node fails. The window case goes through
// caricafinestra(), so the accounts windows are registered after the base set-up and the registry
// is emptied before the base tear-down.
class AlberoProva : public PianoProva {
public:
    void SetUp() override {
        PianoProva::SetUp();
        registraaccounts();
    }
    void TearDown() override {
        azzeraregistro();
        PianoProva::TearDown();
    }
};

// Flattens each node to "parent > key text", so a single list comparison covers parent, key,
// caption and order together. The root has an empty parent, hence the row starting with a bare " >
// ".
QStringList righe(const std::vector<NodoPiano>& nodi) {
    QStringList l;
    for (const NodoPiano& n : nodi) l << n.padre + " > " + n.chiave + " " + n.testo;
    return l;
}

// These three nodes come back even when no mastro exists, so the other expectations start from
// them.
const QStringList radice = {" > piano Piano dei conti", "piano > ricavi Ricavi", "piano > costi Costi"};

}  // namespace

TEST_F(AlberoProva, PianoSenzaMastriEConti) {
    // A customer on its own adds no node.
    voce("00054", "Rossi", "c");
    EXPECT_EQ(righe(alberopianoconti()), radice);
}

TEST_F(AlberoProva, ClassiOrdineENomiUguali) {
    // Names run against the codes here: 00061 "Altri ricavi" is expected before 00060 "vendite",
    // so the order is by name.
    voce("00060", "vendite", "m", {}, "r");
    voce("00061", "Altri ricavi", "m", {}, "r");
    voce("00062", "Spese", "m", {}, "c");
    // A class that is neither "r" nor "c" has no branch: this mastro is left out, and account
    // 00073 below it goes too.
    voce("00063", "Strano", "m", {}, "x");
    voce("00070", "zeta", "cc", "00060", "r");
    voce("00071", "Alfa", "cc", "00060", "c");  // under its mastro, whatever its own class
    // Same name as 00071: both must appear. Their keys differ because a key is "x", the mastro's
    // code and the account's code, as in x0006000071 and x0006000072.
    voce("00072", "Alfa", "cc", "00060", "r");
    voce("00073", "Sotto strano", "cc", "00063", "x");
    // No mastro 00099 exists, so this account has nowhere to hang and is left out.
    voce("00074", "Senza mastro", "cc", "00099", "c");
    voce("00075", "Cancelleria", "cc", "00062", "c");
    voce("00076", "Bolli", "cc", "00062", "c");
    voce("00080", "Rossi", "c");
    voce("00081", "Neri", "f");
    voce("00082", "Bruni", "ag");
    const QStringList attese = radice + QStringList{
                                                      "ricavi > x00061 Altri ricavi",
                                                      "ricavi > x00060 vendite",
                                                      "x00060 > x0006000071 Alfa",
                                                      "x00060 > x0006000072 Alfa",
                                                      "x00060 > x0006000070 zeta",
                                                      "costi > x00062 Spese",
                                                      "x00062 > x0006200076 Bolli",
                                                      "x00062 > x0006200075 Cancelleria",
                                                  };
    EXPECT_EQ(righe(alberopianoconti()), attese);
}

TEST_F(AlberoProva, UnaLetturaFallitaChiudeLaPassata) {
    voce("00060", "Primo", "m", {}, "r");
    // Written before "Rotto" but after it both by name and by code, so it lies beyond the damaged
    // record and must not show up.
    voce("00062", "Terzo", "m", {}, "r");
    voce("00061", "Rotto", "m", {}, "r");
    // A mastro whose stored record no longer reads (status 7): the walk ends
    // there instead of going round for ever.
    sqlite3* db = nullptr;
    // Opens the SQLite file underneath the archive directly, because the damage has to be done to
    // the stored bytes.
    ASSERT_EQ(sqlite3_open((nomearchivio("pc") + ".isd").toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE r SET dati = x'00' WHERE pk = '00061'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(righe(alberopianoconti()), (radice + QStringList{"ricavi > x00060 Primo"}));
}

TEST_F(AlberoProva, FinestraChiusaEClicSulNodo) {
    voce("00060", "Vendite", "m", {}, "r");
    voce("00070", "Merci", "cc", "00060", "r");
    RisponditoreScriptato r;
    auto* w = qobject_cast<LISTAPC*>(caricafinestra("LISTAPC"));
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->windowTitle(), "Struttura piano dei conti");
    QTreeWidget* t = w->findChild<QTreeWidget*>("TreeView1");
    ASSERT_EQ(t, w->TreeView1);
    ASSERT_EQ(t->topLevelItemCount(), 1);
    QTreeWidgetItem* piano = t->topLevelItem(0);
    EXPECT_FALSE(piano->isExpanded());
    ASSERT_EQ(piano->childCount(), 2);
    EXPECT_EQ(piano->child(0)->text(0), "Ricavi");
    EXPECT_EQ(piano->child(1)->text(0), "Costi");

    // Item views take mouse events on their viewport, so the click goes there, in the middle of
    // the node's row. The click is expected to leave the node's caption in r.testoappunti.
    auto clic = [&](QTreeWidgetItem* nodo) {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(nodo).center());
        return r.testoappunti;
    };
    EXPECT_EQ(clic(piano), "Piano dei conti");
    // A node under a collapsed parent has no rectangle to click, so the tree is opened before the
    // account is reached.
    t->expandAll();
    QTreeWidgetItem* conto = piano->child(0)->child(0)->child(0);
    EXPECT_EQ(clic(conto), "Merci");
    EXPECT_EQ(piano->child(0)->text(0), "Ricavi");  // still first after expanding
}
