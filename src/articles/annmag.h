#pragma once
// "Annullamento articolo di magazzino": deletes one article, refused while
// any of its stock quantities is not 0. Movements and documents that name
// the code stay as they are.
#include <QDialog>

#include "archives/tracciati.h"

class QLabel;
class QPushButton;
namespace controlli { class CampoTesto; }

// The eight quantities that keep an article from being deleted: all 0 at
// their two decimals.
bool articoloannullabile(const recarticolo& articolo);

// Positions of the deletion's failures on "ma".
inline constexpr qint16 posizionebloccoannmag = 1831;        // lock not granted, read failed (operation 5)
inline constexpr qint16 posizionecancellazioneannmag = 1830;  // delete failed (operation 6)

class ANNMAG : public QDialog {
    Q_OBJECT
public:
    explicit ANNMAG(QWidget* parent = nullptr);

    controlli::CampoTesto* text1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int esito) override;

private slots:
    void text1_LostFocus();
    void text1_KeyDown(int& codice, int maiuscole);
    void Command1_Click();
    void Command2_Click();

private:
    void svuota();
};
