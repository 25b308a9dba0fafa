#pragma once
// "Visualizzazione documento": any issued document found by kind and
// number, with the chosen stage's date, the party's name and the document
// display. It writes nothing.
#include <QWidget>

#include <vector>

class QLabel;
class QRadioButton;
class PannelloDocumento;
namespace controlli {
class CampoNumerico;
}

class VISDOC : public QWidget {
    Q_OBJECT
public:
    explicit VISDOC(QWidget* parent = nullptr);

    std::vector<QRadioButton*> opzioni;  // in the order of opzionidocumento()
    controlli::CampoNumerico* text3;
    QLabel *Label3, *Label4, *Label5;
    PannelloDocumento* pannello;

    void azzeravisdoc();
    void visualvisdoc();
    void text3_GotFocus();
    void text3_LostFocus();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    qint16 tiposcelto() const;
};
