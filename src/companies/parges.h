#pragma once
// "Parametri gestione": the installation's parameters record and this
// workstation's start-up file "rr".
#include <QColor>
#include <QWidget>

#include <optional>

#include "archives/tracciati.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QGroupBox;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}

// The data folder a path typed for "Rete " names, with its closing "/";
// empty when the text is no full path (from "/") of a folder on one line.
QString cartelladirete(const QString& percorso);
// The refusal of a data folder that holds no archives: nothing is written.
QString testosenzaarchivi(const QString& cartella);
// Writes this workstation's "rr" in the program directory: one line and
// CR LF. False when the file could not be written whole.
bool scrivirr(const QString& riga);

class Parges : public QWidget {
    Q_OBJECT
public:
    explicit Parges(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command8_Click();
    void Command9_Click();
    void Option_Click();
    void SSTab1_Click(int scheda);

private:
    QWidget* ambiente();
    QWidget* stampante();
    QWidget* contabile();
    QWidget* rete();
    void carica();
    void cifreminimoiva(bool ineuro);
    void mostracolore(const QColor& c);
    void Text30_F5();
    void Text30_LostFocus();

    QTabWidget* SSTab1;
    QCheckBox *Check10, *Check11, *Check12, *Check2, *Check9, *Check1;
    controlli::CampoNumerico *text100, *text50, *text51, *text1;
    QComboBox *Combo7, *Combo5;
    QLabel* Label22;
    QPushButton* Command8;
    QListWidget* List3;
    controlli::CampoTesto* Text30;
    QRadioButton *Option1, *Option2;
    QGroupBox* Frame1;
    QLabel* Label28;
    controlli::CampoTesto* Label29;  // the shared folder, typed or browsed
    QLabel *cartellainuso, *cartellalocale;
    QPushButton *Command9, *Command1, *Command2;
    // The parameters record as the window read it (none: unreadable).
    std::optional<recparametri> caricati_;
    QColor colore_;          // the swatch
    QColor coloredialogo_ = Qt::black;  // what the colour dialog holds
    // "Monoutente": this computer's data folder and the line "rr" gets for
    // it ("mono" where the archives lie beside the program).
    QString localecartella_, localeriga_;
    // The line "rr" held when the window loaded, as the page reads it.
    QString rigainiziale_;
};
