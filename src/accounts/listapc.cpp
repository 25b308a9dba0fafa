#include "accounts/listapc.h"

#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

namespace {

// The entries of one kind in the order of the type key. The walk ends at the
// first read that fails, whatever its status, and at the first entry of
// another kind.
std::vector<recconto> vocitipo(const QString& tipo) {
    std::vector<recconto> voci;
    QString trovata, codice;
    recconto r;
    qint16 stato = VmxGet(hpc, 11, 1, tipo, trovata, codice, r);
    while (stato == 0 && r.tipo == tipo) {
        voci.push_back(r);
        stato = VmxGet(hpc, 11, 2, QString(), trovata, codice, r);
    }
    return voci;
}

}  // namespace

std::vector<NodoPiano> alberopianoconti() {
    std::vector<NodoPiano> nodi = {
        {QStringLiteral("piano"), QStringLiteral("Piano dei conti"), QString()},
        {QStringLiteral("ricavi"), QStringLiteral("Ricavi"), QStringLiteral("piano")},
        {QStringLiteral("costi"), QStringLiteral("Costi"), QStringLiteral("piano")},
    };
    // Children by parent, in the order they were read.
    QHash<QString, std::vector<NodoPiano>> figli;
    QHash<QString, bool> chiavi;
    auto aggiungi = [&](const NodoPiano& n) {
        if (chiavi.contains(n.chiave)) return;  // a key taken twice: the node cannot be added
        chiavi.insert(n.chiave, true);
        figli[n.padre].push_back(n);
    };
    for (const recconto& m : vocitipo(tipoconto::mastro)) {
        if (m.classe == QLatin1String("r"))
            aggiungi({QStringLiteral("x") + m.mastro, m.descrizione, QStringLiteral("ricavi")});
        else if (m.classe == QLatin1String("c"))
            aggiungi({QStringLiteral("x") + m.mastro, m.descrizione, QStringLiteral("costi")});
    }
    const QHash<QString, bool> mastri = chiavi;
    for (const recconto& c : vocitipo(tipoconto::conto)) {
        const QString padre = QStringLiteral("x") + c.mastro;
        if (mastri.contains(padre)) aggiungi({QStringLiteral("x") + c.ordinamento, c.descrizione, padre});
    }

    auto alfabetico = [](const NodoPiano& a, const NodoPiano& b) {
        return QString::compare(a.testo, b.testo, Qt::CaseInsensitive) < 0;
    };
    // Depth first below each side, so that a parent always comes first.
    std::function<void(const QString&)> discendi = [&](const QString& padre) {
        auto it = figli.find(padre);
        if (it == figli.end()) return;
        std::vector<NodoPiano> f = it.value();
        std::stable_sort(f.begin(), f.end(), alfabetico);
        for (const NodoPiano& n : f) {
            nodi.push_back(n);
            discendi(n.chiave);
        }
    };
    discendi(QStringLiteral("ricavi"));
    discendi(QStringLiteral("costi"));
    return nodi;
}

LISTAPC::LISTAPC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LISTAPC"));
    setWindowTitle(QStringLiteral("Struttura piano dei conti"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    setFixedSize(7065 / 15, 5940 / 15);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    setFont(f);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(240 / 15, 240 / 15, 6615 / 15, 5415 / 15);
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    // The order is the one the nodes are inserted in: Qt would sort the
    // whole tree, the root's two sides included.
    TreeView1->setSortingEnabled(false);

    QHash<QString, QTreeWidgetItem*> voci;
    for (const NodoPiano& n : alberopianoconti()) {
        QTreeWidgetItem* padre = voci.value(n.padre);
        auto* nodo = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TreeView1);
        nodo->setText(0, n.testo);
        nodo->setData(0, Qt::UserRole, n.chiave);
        voci.insert(n.chiave, nodo);
    }
    TreeView1->collapseAll();
    connect(TreeView1, &QTreeWidget::itemClicked, this, &LISTAPC::TreeView1_NodeClick);
    controlli::centra(this, 8);
}

void LISTAPC::TreeView1_NodeClick(QTreeWidgetItem* nodo) {
    if (nodo) ui::impostaappunti(nodo->text(0));
}
