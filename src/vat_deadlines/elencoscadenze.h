#pragma once
// What the deadline view, change and payment windows share: the options
// customers / suppliers, the "Dalla scadenza:" field, the column header and
// the list filled from that date by the scan of each window.

#include <utility>
#include <vector>

#include "shell/cornice.h"
#include "vat_deadlines/campidata.h"
#include "vat_deadlines/scadenzari.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QVBoxLayout;
namespace controlli {
class CampoTesto;
}

class ElencoScadenze : public FinestraFissa {
    Q_OBJECT
public:
    // `opzioni`: object name and caption of each option, the first selected;
    // "Option3" is the suppliers' option.
    ElencoScadenze(const QString& nome, const QString& titolo,
                   const std::vector<std::pair<const char*, const char*>>& opzioni, QWidget* parent);

public slots:
    void Option_Click();

protected:
    bool fornitori() const;
    QRadioButton* opzione(const char* nome) const;
    // The list from the date in `text1`.
    void carica();
    // The line of a deadline deleted or paid leaves the list, and no other
    // line is selected in its place (a second click must not act on it).
    void toglieriga(QListWidgetItem* voce);
    // The selected line, or null when none is selected.
    QListWidgetItem* rigascelta() const;
    virtual Scansione scansione() const = 0;
    virtual QString intestazione(bool fornitori) const = 0;
    // An option clicked, and (when `azzeraentrando`) the date field entered.
    virtual void azzeraelenco();
    // Once the window's own controls are in place; `colonne` of the longest line.
    void finiscicostruzione(int colonne);

    bool eventFilter(QObject* o, QEvent* e) override;

    controlli::CampoTesto* text1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    QHBoxLayout* rigadata = nullptr;  // the date field's row
    QVBoxLayout* corpo = nullptr;     // rows below the list go here
    bool azzeraentrando = false;

private:
    std::vector<QRadioButton*> opzioni_;
};
