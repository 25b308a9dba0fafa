#pragma once
// Small builders every window shares: positions designed in twips, the fixed
// border of a window of its own, its placing as it loads, the row of buttons,
// the leave of a field and the refusal box.
#include <QRect>
#include <QString>
#include <Qt>

#include <functional>

class QComboBox;
class QEvent;
class QHBoxLayout;
class QLabel;
class QMdiSubWindow;
class QObject;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;

namespace controlli {


// A field that may refuse to be left with its text (uscitadalcampo): the
// text field, and the number field that cannot read its text as a number.
// The fields tell the kit so; the kit never names their classes.
class UscitaRifiutabile {
public:
    virtual bool rifiutauscita() const = 0;

protected:
    ~UscitaRifiutabile() = default;
};

// A rectangle designed in twips, at 15 twips a pixel.
inline QRect twip(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

QPushButton* pulsante(QWidget* padre, const QString& nome, const QString& testo);
QLabel* etichetta(QWidget* padre, const QString& nome, const QString& testo = {});
// A label that shows a value: sunken, at least `larghezza` twips wide.
QLabel* valore(QWidget* padre, const QString& nome, int larghezza);
QRadioButton* opzione(QWidget* padre, const QString& nome, const QString& testo);
// A list box the user may also type into. What is typed stays exactly as
// typed: no entry is completed from the list, whatever the letter case, and
// none is added to it.
void elencoscrivibile(QComboBox* c);
// The name of element `n` of a control array: "codice(3)".
QString nomeriga(const char* controllo, int n);
// The buttons at the bottom right, under an etched line.
QHBoxLayout* rigapulsanti(QPushButton* ok, QPushButton* annulla);
// Places a window as it loads: centred across, at 1/`frazione` of the free
// height from the top (2 for separate windows, 8 for child windows).
void centra(QWidget* w, int frazione);

// The frame of the child window in the main window's area that holds `w`
// (none for a window of its own or a dialog).
QMdiSubWindow* cornicedi(const QWidget* w);

// Fixed border, title and close box, no minimise or maximise.
void bordofisso(QWidget* w, Qt::WindowType tipo);

// A focus that leaves the field for another control of the window (not for
// another window or a pop-up, nor for the frame of its child window, which
// a click on a label or a tab hands it to and which gives it straight back):
// the field's LostFocus. Given the field, a focus taken by its window
// closing or hiding is none either. A field that refuses its value keeps the
// focus: the control the focus was going to was never entered, so the focus
// taken back from it is no leave of it (its check never runs for that move,
// nor shows a box).
// A number field whose text holds a point read neither as a thousands
// separator nor as the decimal mark, or a value beyond its size, refuses
// it: no leave either.
bool uscitadalcampo(QEvent* e, const QObject* campo = nullptr);
// The same move whatever the field holds.
bool focuslasciato(QEvent* e, const QObject* campo = nullptr);
// A focus that comes into the field from another control of the window:
// the field's GotFocus. The focus coming back from a pop-up, from another
// window (a box, a pick list) or from its child window's frame is no entry,
// nor the focus a field takes back when it refuses its text on the way to a
// command (a button, a page): it never left, and keeps the text refused.
bool entratanelcampo(QEvent* e);

// A field refusing the figure it is being left with takes the focus back:
// it never left, so that FocusIn is no entry (entratanelcampo is false). A
// window's entry check run on it could refuse and send the focus away, the
// field would refuse that leave too, and each refusal would call the other
// without end.
void riprendifocus(QWidget* campo);

// Moves the focus to `verso` as a click on it would: the field being left
// runs its checks first. False when that field refused its text and kept the
// focus: whatever was to follow (a command, a page) is dropped. A click on a
// control whose focus move was refused is dropped the same way, except on a
// choice (an option, a check box), which is chosen while the field keeps the
// focus. The window's cancel button (tastipredefiniti) and its frame's close
// box still act.
bool lasciacampo(QWidget* verso, Qt::FocusReason motivo = Qt::OtherFocusReason);
// A command: a push button (that stores, prints, deletes, confirms), given
// by a click, its Alt key or Enter. An option or a check box is a choice,
// never a command: choosing is never held back by a field refusing its text.
bool pulsantedicomando(const QWidget* w);
// Inside a field's leave: the focus is going to a command other than the
// cancel button (by a click, Enter or an Alt key; Tab onto a button only
// moves to it). A default that a field
// puts in for an empty text on its way to the next field would then be
// stored by that command, unseen. A choice is no command: the field keeps
// the rule of any other leave.
bool versocomando();
// Shows page `indice` of a tab widget through its tab bar, as a click on the
// tab: a field with the focus on the page that goes is left first, and when
// it refuses its text the page stays, the focus in that field.
void mostrapagina(QTabBar* schede, int indice);

// The key hint the status bar shows for the control with the focus (a
// search field's "F5 ricerca facilitata") follows the focus however it
// comes back. The shell gives the kit the way it shows a hint
// (mostrasuggerimenti) and tells it every hint it shows (suggerimentomostrato),
// which the kit keeps for the control with the focus. A control that takes
// the focus back without being entered (its child window activated again by
// a click on its title bar, by Ctrl+Tab, or as the one in front closes; its
// window activated again) shows the hint it had again.
void mostrasuggerimenti(std::function<void(const QString&)> mostra);
void suggerimentomostrato(const QString& testo);

// A beep, then the exclamation box `titolo` with `testo`.
void rifiuto(const QString& testo, const QString& titolo = QStringLiteral("Errore"));

}  // namespace controlli
