#pragma once
// Small builders the company windows share, and the registration of every
// window of the company administration with the main window.
#include <QString>
#include <Qt>

class QComboBox;
class QDialog;
class QEvent;

class QHBoxLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A plain text box; `massimo` 0 means no limit.
QLineEdit* campotesto(QWidget* padre, const QString& nome, int massimo);
QPushButton* pulsante(QWidget* padre, const QString& nome, const QString& testo);
// The buttons at the bottom right, under an etched line.
QHBoxLayout* rigapulsanti(QPushButton* ok, QPushButton* annulla);
// Places a window as it loads: centred across, at 1/`frazione` of the free
// height from the top (2 for separate windows, 8 for child windows).
void centra(QWidget* w, int frazione);

// Fixed border, title and close box, no minimise or maximise.
void bordofisso(QWidget* w, Qt::WindowType tipo);
// A modal window of its own with a fixed border: object name and caption.
void dialogofisso(QDialog* d, const QString& nome, const QString& titolo);
// The bottom of such a window laid out in `v`: "OK" (`Command1`, the default
// button) and "&Annulla" (`Command2`, which cancels) at the bottom right;
// then its size is fixed and it is placed as a separate window.
void chiudidialogo(QDialog* d, QVBoxLayout* v, QPushButton*& Command1, QPushButton*& Command2);
// A beep, then the exclamation box "Errore" with `testo`.
void rifiuto(const QString& testo);
// A focus that leaves the field for another control of the window (not for
// another window or a pop-up): the field's LostFocus. Given the field, a
// focus taken by its window closing or hiding is none either.
bool uscitadalcampo(QEvent* e, const QObject* campo = nullptr);
// Fills `anni` with the years of the company `nome` (see annidellazienda)
// and selects `preselezione` when listed, nothing otherwise.
void riempianni(QComboBox* anni, const QString& nome, qint16 posizione, const QString& preselezione);
// An empty company name: beep, the warning, the focus on the name. True when
// the name is empty.
bool ragionesocialevuota(QLineEdit* nome);

// Registers "SCELTA", "REGDATI", "APRIAZ", "cancella", "PROGRES", "Parges" and the year-end and
// maintenance windows ("APANNO", "TRAPA", "COPIAPC", "BACK1", "BACK2", "VALL1"-"VALL3") with the main
// window's registry. To be called once from main before the main window loads.
void registraadmin();
