#pragma once
// "Struttura piano dei conti": the revenue and cost mastri of the chart with
// their accounts, as a tree. Customers, suppliers and agents are not in it.
#include <QString>
#include <QWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

struct NodoPiano {
    QString chiave;   // "piano", "ricavi", "costi", "x" + mastro, "x" + ordinamento
    QString testo;
    QString padre;    // empty for the root
};

// The nodes of the tree from "pc", each after its parent and after its
// elder siblings: the root's children are "Ricavi" then "Costi"; the
// children of every other node are in alphabetical order, compared without
// regard to case, equal names in the order of the type key. A mastro of a
// class other than "r" or "c", and an account whose mastro has no node, are
// left out.
std::vector<NodoPiano> alberopianoconti();

class LISTAPC : public QWidget {
    Q_OBJECT
public:
    explicit LISTAPC(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;

private slots:
    void TreeView1_NodeClick(QTreeWidgetItem* nodo);
};
