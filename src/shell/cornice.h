#pragma once
// A child window's frame in the main window's area: a fixed border, title,
// system menu and close box, neither minimise nor maximise.
#include <QWidget>

class QMdiSubWindow;

// Gives `finestra` such a frame. Called before the window is placed (the
// frame takes it when it is made, by the main window or any other area) or
// after; the main window fixes the frame's size once it has placed it.
void cornicefissa(QWidget* finestra);
// The same frame without close box or system menu: the window closes only
// through its own command.
void cornicesenzachiusura(QWidget* finestra);
// True for a window given such a frame.
bool haicornicefissa(const QWidget* finestra);
// The frame's flags, and its size fixed as it is.
void fissacornice(QMdiSubWindow* cornice);

// A child window in its fixed frame once shown, and closed by Escape.
class FinestraFissa : public QWidget {
    Q_OBJECT
public:
    explicit FinestraFissa(QWidget* parent = nullptr, Qt::WindowFlags f = {});

protected:
    void showEvent(QShowEvent* e) override;
};
