#pragma once
// The shared edit menu `pop1`: "Taglia", "Copia", "Incolla", a separator,
// "Seleziona tutto". A window calls installamenumodifica once its controls
// exist; a right button press on any of its edit fields (line edits, text
// edits) then gives that field the focus and pops the menu up there. The
// actions work on that field through the clipboard of the ui seam.
#include <QMenu>

namespace controlli {

void installamenumodifica(QWidget* finestra);
// Puts the one filter on the whole application: every edit field of every
// window, loaded by the main window or opened by another window, gets the
// menu, and installamenumodifica has nothing left to do.
void installamenumodificaovunque();

// The one menu, created on first use (objectName "pop1").
QMenu* menumodifica();
// Sets the menu up for a field and shows it at a screen position: "Taglia"
// and "Copia" only with a selection; nothing that changes a read-only field.
void aprimenumodifica(QWidget* campo, const QPoint& posizioneschermo);

}  // namespace controlli
