#pragma once
// The damaged archives the repairs kept in the data folder
// (platform/isam/conservati.h), listed with their dates and sizes for the
// user to remove those no longer wanted: "Archivi danneggiati conservati",
// opened from "Verifica archivi" and from "Riparazione archivi danneggiati".
// Nothing is removed but what the user chose and confirmed.
#include <QDialog>
#include <QStringList>

#include <vector>

#include "platform/isam/conservati.h"

class QLabel;
class QListWidget;
class QPushButton;

// A size as the windows show it: "655.360 byte".
QString testobyte(qint64 byte);
// The bytes of them all.
qint64 spazioconservati(const std::vector<VmxConservato>& conservati);
// A line of the list: the file's name (padded to `larghezza`), its date and
// its size, "2003ABmm.danneggiato  12/03/2026 14:22     327.680 byte".
QString rigaconservato(const VmxConservato& c, int larghezza);
// The line under the list: how many and how much room, or that there are none.
QString totaleconservati(const std::vector<VmxConservato>& conservati);
// What a repair adds to its box: the damaged archives kept in the folder
// now, how much room they take and where to remove them. "" for none.
QString notaconservati(const std::vector<VmxConservato>& conservati);
// The question before the removal of `scelti`.
QString domandaeliminazione(const std::vector<VmxConservato>& scelti);
// Removes `scelti`: the failures in words, one a line (none: all removed).
QStringList eliminaconservati(const std::vector<VmxConservato>& scelti);

class Conservati : public QDialog {
    Q_OBJECT
public:
    explicit Conservati(QWidget* parent = nullptr);

private slots:
    void Command1_Click();

private:
    void elenca();

    std::vector<VmxConservato> conservati_;
    QListWidget* List1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command2;
};

// The button of a maintenance window that opens "Archivi danneggiati
// conservati" through `mostraconservati`.
QPushButton* pulsanteconservati(QWidget* finestra);
// Shows the window, modal over `padre`; tests replace it to see it asked
// for without a window drawn.
extern void (*mostraconservati)(QWidget* padre);
