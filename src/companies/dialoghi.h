#pragma once
// Small builders the company windows share: the plain text box, the modal
// window with OK and cancel, the years of a company, the empty name.
#include <QString>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A plain text box; `massimo` 0 means no limit.
QLineEdit* campotesto(QWidget* padre, const QString& nome, int massimo);
// A modal window of its own with a fixed border: object name and caption.
void dialogofisso(QDialog* d, const QString& nome, const QString& titolo);
// The bottom of such a window laid out in `v`: "OK" (`Command1`, the default
// button) and "&Annulla" (`Command2`, which cancels) at the bottom right;
// then its size is fixed and it is placed as a separate window.
void chiudidialogo(QDialog* d, QVBoxLayout* v, QPushButton*& Command1, QPushButton*& Command2);
// Fills `anni` with the years of the company `nome` (see annidellazienda)
// and selects `preselezione` when listed, nothing otherwise.
void riempianni(QComboBox* anni, const QString& nome, qint16 posizione, const QString& preselezione);
// An empty company name: beep, the warning, the focus on the name. True when
// the name is empty.
bool ragionesocialevuota(QLineEdit* nome);

