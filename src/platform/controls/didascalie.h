#pragma once
// The name of a control as the user reads it on the screen: what a refusal
// calls a field ("Quantità, riga 1: …") and what a screen reader says when
// the focus reaches it. One rule for both, so the two never disagree.
#include <QString>

class QWidget;

namespace controlli {

// Gives control `w` its name where the screen shows none that the rule below
// finds: a field of a table of rows by its column's heading and its row
// ("Quantità, riga 3", `riga` 0: no row), an arrow or a picture button by
// what it does, a row's check box by its row. It holds until given again.
void impostanome(QWidget* w, const QString& nome, int riga = 0);

// The caption of field `w`: the name given (impostanome), else the text of
// the label whose buddy it is, else of the label that ends nearest before it
// on its row, else of the caption nearest above it in its column (for a
// column of like fields under one heading, the heading and the field's row),
// without "&" and the closing ":". A label that shows a value (a sunken
// panel), a number or a sign ("4°") is no caption, nor one whose buddy is
// another control; nor one with another field between it and `w`.
QString didascalia(const QWidget* w);

// What a screen reader says control `w` is: a field (text, number, list,
// check box without text) by its caption; a button or an option by its text,
// else by the words of its tip, else by the name given.
QString nomeletto(const QWidget* w);

// Names (accessibleName) every control under `radice` the focus can reach
// as nomeletto reads it; a name a window gave a control itself stays. Tab
// follows the reading order where the window gave none (ordinedato): a
// command button is reached after every field above it, the fields filled
// before the command that acts on them. The kit does both for every window
// as it shows, for every tab page as it is shown, and names a control again
// as the focus reaches it (its row may have changed).
void nominacontrolli(QWidget* radice);

// A list box speaks its name as other controls do (Qt's own interface gives
// its entry instead). Once the application exists and before its first
// widget: installed after Qt's factory of interfaces, ours is asked first.
void nominaelenchi();

// Window `w` gives its own Tab order (the kit leaves it as it is).
void ordinedato(QWidget* w);
bool ordineproprio(const QWidget* w);

}  // namespace controlli
