#pragma once
// Small builders the company windows share, and the registration of every
// window of the company administration with the main window.
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// A plain text box; `massimo` 0 means no limit.
QLineEdit* campotesto(QWidget* padre, const QString& nome, int massimo);
QPushButton* pulsante(QWidget* padre, const QString& nome, const QString& testo);
// The buttons at the bottom right, under an etched line.
QHBoxLayout* rigapulsanti(QPushButton* ok, QPushButton* annulla);
// Places a window as it loads: centred across, at 1/`frazione` of the free
// height from the top (2 for separate windows, 8 for child windows).
void centra(QWidget* w, int frazione);

// Registers "SCELTA", "REGDATI", "APRIAZ" and "cancella" with the main
// window's registry. To be called once from main before the main window loads.
void registraadmin();
