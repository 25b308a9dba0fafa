#pragma once
// The masked text field: a line edit that may follow a mask where "%" stands
// for a digit and every other character stays in place ("%%/%%/%%%%" for
// dates). An empty place reads "_", so an empty date field reads
// "__/__/____". It raises the change, key-down, key-press and mouse-down
// events of the windows as signals; key handlers may change or cancel (0)
// the code they receive.
//
// Typing into a masked field does not depend on where the program put the
// cursor: after the focus comes (a window opening, Tab or Shift+Tab, the
// program giving it back) or a text the program puts into it, the first
// character typed goes to the first empty place (the first place when none is
// empty), and the mask's literals are stepped over. A click puts the cursor
// where the user clicked, or at the first empty place when he clicked beyond
// it, or at the first place when he clicked at or after the last place of a
// mask filled whole; a selection typed over is replaced from its start. The
// window made active again gives the field back as it was left. A key the
// field cannot take beeps.
//
// A text the program puts into a field (a record loaded) shows from its
// start, however long.
#include <QLineEdit>

#include "platform/controls/finestre.h"

namespace controlli {

// Gives a line edit that start: a text set while the field has not the focus
// leaves the cursor at the first character instead of after the last, and so
// does leaving the field without typing into it, so the start shows. The
// focus, a key or a click first puts the cursor back where the text left it,
// so typing goes on as in any line edit. A masked field, always short, keeps
// the cursor where its mask puts it.
void mostrainizio(QLineEdit* campo);

// "%%/%%/%%%%" -> "00/00/0000;_" (a Qt input mask); "" stays "".
QString mascheraqt(const QString& maschera);

class CampoTesto;

// A text field of at most `lunghezza` characters (0: no limit).
CampoTesto* campo(QWidget* padre, const QString& nome, int lunghezza = 0);

class CampoTesto : public QLineEdit, public UscitaRifiutabile {
    Q_OBJECT
public:
    explicit CampoTesto(QWidget* parent = nullptr);

    void impostamaschera(const QString& maschera);
    QString maschera() const { return maschera_; }
    // The text as the user sees it, with "_" in the empty places of a mask.
    QString testo() const;
    void impostatesto(const QString& testo);
    // Only digits (and Backspace) can be typed or pasted.
    void impostasolonumeri(bool solonumeri);
    // Typing takes digits and Backspace; any other character is dropped with
    // a beep. Escape types nothing: it goes on to the window (its cancel
    // button), as from any other field.
    void impostasolocifre();

    // Never narrower than its widest value needs (misure.h): a layout gives
    // it that room at least.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // A text field takes any text it was left with.
    bool rifiutauscita() const override { return false; }

signals:
    void cambiato();
    void tastogiu(int& codice, int maiuscole);
    void tastopremuto(int& carattere);
    void mousegiu(int pulsante, int maiuscole, QPoint punto);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    // Text dropped types into the field: it is entered first, as a click
    // enters it, and a field that the one being left or its own window does
    // not let be entered takes nothing.
    void dropEvent(QDropEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // What a key types in this field; the numeric field turns the keypad's
    // decimal key into a comma.
    virtual int carattere(const QKeyEvent* e) const;

private:
    // Where typing starts after the focus came or a text set.
    int primoposto() const;

    QString maschera_;
    // The focus came or the program set the text, and nothing was typed
    // since.
    bool daprimoposto_ = false;
    // The focus went with the window, another one made active.
    bool finestralasciata_ = false;
};

}  // namespace controlli
