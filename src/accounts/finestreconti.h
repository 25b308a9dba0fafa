#pragma once
// What the windows of the chart of accounts share, and their registration
// with the main window.
#include <QString>

class QWidget;
namespace controlli { class CampoTesto; }

// A beep, then the warning box with `testo` and `titolo`.
void avviso(const QString& testo, const QString& titolo);

// A name field of at most 30 characters.
controlli::CampoTesto* camponome(QWidget* padre, const QString& nome);

// Registers "RPC", "VARPC", "anpc", "anpc1", "STPC", "RCLIENTE", "VISCLI" and
// the search pop-ups "ricerca1", "ricerca2", "ricerca3", "ricerca5".
void registraaccounts();
