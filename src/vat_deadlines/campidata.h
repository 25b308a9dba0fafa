#pragma once
// What the deadline windows share: the masked date field, the party's name
// field with its pick list, the amount field by money mode.
#include <QString>

#include <initializer_list>
#include <utility>

class QGroupBox;
class QRadioButton;
class QWidget;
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
