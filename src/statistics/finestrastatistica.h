#pragma once
// The frame of the six statistics windows (`STVXART`, `STAQXART`,
// `STVXclix`, `STAQXFOR`, `STAXCLI`, `STAXper`), each configured by its row of
// the table: the subject field, the period, "Anteprima", "OK" and "&Annulla".
#include <QString>

#include "shell/cornice.h"
#include "statistics/statistiche.h"

class QCheckBox;
class QLabel;
class QPushButton;
namespace controlli {
class CampoTesto;
}  // namespace controlli

class FinestraStatistica : public FinestraFissa {
    Q_OBJECT
public:
    explicit FinestraStatistica(const Statistica& s, QWidget* parent = nullptr);

    const Statistica& statistica;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    controlli::CampoTesto *text1 = nullptr, *text2 = nullptr, *text3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
    void text1_KeyDown(int& codice, int maiuscole);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool articolo() const { return statistica.corpo == CorpoStatistica::perarticolo; }
    // Leaving the subject field: an empty field, or an article that exists
    // (its description into `Label4`), or an account of the window's type.
    void text1_LostFocus();
    // The check of the subject at "OK": the article or the account by name
    // (of any type), into the run's choice. False: a beep.
    bool controllasoggetto(SceltaStatistica& scelta);
};
