#pragma once
// `VISMOVM` "Movimenti di magazzino": the warehouse movements from a date
// on, of every kind or of one, shown and nothing more. "mm" is open only
// while a fill runs.
//
// Also the controls it shares with the cancellation window `ANNMOVM`.
#include <QString>

#include <functional>

#include "shell/cornice.h"
#include "warehouse/elencomovimenti.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QVBoxLayout;
namespace controlli {
class CampoTesto;
}

// The frame "Tipo movimento" with its six options, "Dalla data:" and its
// field, the column titles and the list, laid out in `corpo`.
struct ControlliMovimenti {
    QGroupBox* Frame1 = nullptr;
    QRadioButton* OptionT = nullptr;  // "Tutti", chosen at first
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QLabel* Label1 = nullptr;
    controlli::CampoTesto* text1 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* List1 = nullptr;

    // The kind of the chosen option; "" for "Tutti".
    QString tipo() const;
    // The date field left: its text, empty (besides the two masks, a
    // completely empty text with `vuotaoggi`) taken as today's date, checked
    // against the working year. The key (yyyymmdd), or "" after the warning:
    // the focus is back in the field, with the empty date, and the list empty.
    QString chiavedata(bool vuotaoggi);
    // The field entered: the date mask, the empty date, the list emptied.
    void entrata();
};

// Builds the controls into `padre`; `svuota` runs on every option click.
ControlliMovimenti creacontrollimovimenti(QWidget* padre, QVBoxLayout* corpo, const std::function<void()>& svuota);

class VISMOVM : public FinestraFissa {
    Q_OBJECT
public:
    explicit VISMOVM(QWidget* parent = nullptr);

    ControlliMovimenti c;

public slots:
    void Option_Click();
    void text1_LostFocus();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    ScansioneMovimenti scansione_;
};
