#pragma once
// The name field of the windows of the chart of accounts, with its pick
// list.
#include <QString>

class QLineEdit;
class QWidget;
namespace controlli { class CampoTesto; }

// A name field of at most 30 characters.
controlli::CampoTesto* camponome(QWidget* padre, const QString& nome);

// A name field with the F5 pick list: light yellow with the hint "F5
// ricerca facilitata" while it has the focus (`acceso`), white without.
void evidenziaricerca(QLineEdit* campo, bool acceso);
