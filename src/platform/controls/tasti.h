#pragma once
// Keys and mouse buttons as the windows test them: the classic key codes
// (F5 = 116, Escape = 27, the keypad's decimal key = 110 ...), the shift state
// (1 Shift, 2 Ctrl, 4 Alt) and the buttons (1 left, 2 right, 4 middle).
#include <QKeyEvent>
#include <functional>

class QPushButton;
class QWidget;

namespace controlli {

// 0 for a key without a classic code.
int codicetasto(int tastoqt, Qt::KeyboardModifiers modificatori);
int statomaiuscole(Qt::KeyboardModifiers modificatori);
int codicepulsante(Qt::MouseButton pulsante);

// Runs a control's key-down and key-press handlers on a key event, then hands
// the key on to the control: unchanged, replaced by the character the
// key-press handler left, or not at all when a handler set the code to 0.
// carattere is what the key types (the control may already have translated it).
void gestiscitasto(QKeyEvent* e, int carattere, const std::function<void(int&, int)>& tastogiu,
                   const std::function<void(int&)>& tastopremuto, const std::function<void(QKeyEvent*)>& base);

// The default and cancel buttons of a window that is not a dialog: Enter
// presses `ok` and Escape `annulla` when the control with the focus leaves
// the key unused. An open drop-down list keeps both keys for itself (Enter
// picks the entry, Escape closes the list), as a dialog's default button does.
// A field refusing its text holds back `ok`, never `annulla`.
void tastipredefiniti(QWidget* finestra, QPushButton* ok, QPushButton* annulla);

// Escape in a window without a cancel button, when the control with the
// focus leaves it unused: `chiude` closes the window; otherwise the key does
// nothing, where a dialog would take it for its close box. Either way
// nothing is stored or deleted. A cancel button of tastipredefiniti given
// after it answers first.
void escapesenzaannulla(QWidget* finestra, bool chiude);

// Escape while a drop-down list, a calendar's or any other pop-up menu is
// open closes that pop-up and nothing else: no Escape shortcut of the window
// under it takes the key, which Qt would otherwise give the shortcut first.
// One filter for the whole application; a second call does nothing.
void escapeaipopup();

// Alt+key presses the control of the window the user works in whose access
// key it is ("&Registra"): a visible, enabled button, or a tab; in a child
// window of the main window's area, a control of that child. Qt would take
// the child's "&Registra" and the menu's "&Registrazioni" (or a button of
// another child) for one ambiguous shortcut and fire neither, and in a
// dialog it presses the button without the focus leaving the field; so the
// window answers first, and keys it does not use still reach the menus. The
// field being left runs its checks first, as with a click: when it refuses
// its text a command is not pressed, and a choice (an option, a check box)
// is still made. Ctrl+Tab, Ctrl+PgDn (the next page) and Ctrl+Shift+Tab,
// Ctrl+PgUp (the page before) on a tab widget are a click on that page's
// tab: a field refusing its text keeps its page.
// One filter for the whole application, there from its start; a call does
// nothing more.
void tastidiaccesso();

}  // namespace controlli
