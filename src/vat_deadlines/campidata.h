#pragma once
// What the deadline windows share: the masked date field, the party's name
// field with its pick list, the amount field by money mode, the checks of a
// required field.
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QFrame;
class QGroupBox;
class QRadioButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

// An option button, and a frame without caption holding options one under
// the other.
QRadioButton* opzione(QWidget* padre, const char* nome, const char* testo);
QGroupBox* gruppo(QWidget* padre, std::initializer_list<QRadioButton**> opzioni,
                  std::initializer_list<std::pair<const char*, const char*>> nomi);
// A date field: on every entry the mask "%%/%%/%%%%" and `mascheradata`.
controlli::CampoTesto* campodata(QWidget* padre, const QString& nome);
// Called on the field's focus-in.
void entratadata(controlli::CampoTesto* campo);
// True when a date field holds nothing typed: "", `mascheradata` or "__/__/____".
bool datavuota(const QString& testo);
// An amount field: euro two decimals and six integer digits; lire whole
// numbers of up to 11 digits (what the 14-character list column holds).
void impostaimporto(controlli::CampoNumerico* campo);

// The etched line `Line1` over the buttons.
QFrame* lineapulsanti(QWidget* padre);
// A required number: false, with the box `mancante` (`rifiuto`) and the
// focus back in `campo`, when it holds 0.
bool numeroinserito(controlli::CampoNumerico* campo, const char* mancante);
// A required date: its text into `data` (as `controllo` leaves it) when one
// is typed and `controllo` accepts it. An empty field gives the box
// `mancante`; either way the focus goes back into `campo` and false. Checked
// again on the click: a click does not always pass through the field's exit.
bool datainserita(controlli::CampoTesto* campo, const char* mancante, bool (*controllo)(QString&), QString& data);
