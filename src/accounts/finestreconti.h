#pragma once
// What the windows of the chart of accounts share, and their registration
// with the main window.
#include <QString>

class QLineEdit;
class QWidget;
namespace controlli { class CampoTesto; }

// A name field of at most 30 characters.
controlli::CampoTesto* camponome(QWidget* padre, const QString& nome);

// A name field with the F5 pick list: light yellow with the hint "F5
// ricerca facilitata" while it has the focus (`acceso`), white without.
void evidenziaricerca(QLineEdit* campo, bool acceso);

// Registers "RPC", "VARPC", "anpc", "anpc1", "STPC", "RCLIENTE", "VISCLI", the
// supplier windows "regforn", "varforn", "visforn", the customer change
// "VARCLI", the prints, the chart tree, the summaries and the search pop-ups
// "ricerca1", "ricerca2", "ricerca3", "ricerca5", "ricerca7".
void registraaccounts();
