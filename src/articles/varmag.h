#pragma once
// "Variazione articolo di magazzino": the article named in "Codice:" (typed
// or picked with F5 and F6) is shown in the tabs of the registration and
// rewritten under its lock; the code itself cannot change.
#include <QWidget>

#include "archives/tracciati.h"

class QPushButton;
class ModuloArticolo;
namespace controlli { class CampoTesto; }

class VARMAG : public QWidget {
    Q_OBJECT
public:
    explicit VARMAG(QWidget* parent = nullptr);

    ModuloArticolo* SSTab1;
    controlli::CampoTesto* text11;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void text11_KeyDown(int& codice, int maiuscole);
    void Command1_Click();

private:
    void carica();
    void accendi(bool acceso);
    // Other articles among the first two entries of the key from `valore`.
    int altri(qint16 chiave, const QString& valore);

    recarticolo caricato_;  // the article as it was loaded
};
