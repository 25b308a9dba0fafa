#pragma once
// What the two annual list windows share: the VAT-code boxes of the columns,
// OK that prints the list in the installation's currency and closes the
// window (no default button: Enter in a box does nothing), "&Annulla" (and
// Escape) that closes it.
#include <QRect>

#include "annual_lists/elencoannuale.h"
#include "shell/cornice.h"

class QLabel;
class QPushButton;
namespace controlli {
class CampoTesto;
}

class FinestraAllegato : public FinestraFissa {
    Q_OBJECT
public:
    controlli::CampoTesto *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QLabel *label1 = nullptr, *Label2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    // The window of `elenco`, `larghezza` × `altezza` twips, with its caption
    // and the two labels over the boxes.
    FinestraAllegato(QWidget* parent, Elenco elenco, const QString& nome, const QString& titolo, int larghezza,
                     int altezza, const QString& riga1);
    QLabel* etichetta(const QString& nome, const QString& testo, const QRect& posto);
    // The etched separator (grey line `grigia`, white line `bianca`) at
    // `alto` twips, the buttons at `sinistraok` twips and the same top, the
    // tab order over the visible boxes and the buttons, the focus in Text1.
    void completa(const QString& grigia, const QString& bianca, int alto, int sinistraok, int altopulsanti);

private:
    // Every label's text whole, however wide the font draws it.
    void mostraetichetteintere();
    Elenco elenco_;
};
