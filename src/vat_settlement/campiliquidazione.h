#pragma once
// The controls the settlement windows share: the frames of the period
// ("Iva" monthly or quarterly, "Mese", "Trimestre") of the VAT position and
// the periodic settlement, and the ventilation fields (the takings amount,
// the excluded codes) of the periodic and the annual settlement.
#include <QString>

#include <array>

#include "vat_settlement/liquidazione.h"

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

// `Frame1` with `Option1` "Mensile" (selected) and `Option2` "Trimestrale";
// `Frame2` with `mese1` ... `mese12`; `Frame3` with `trim1` ... `trim4`,
// disabled. The clock's month and its quarter are selected.
class SceltaPeriodo {
public:
    explicit SceltaPeriodo(QWidget* padre);

    // The three frames side by side.
    QBoxLayout* riga() const { return riga_; }
    liquidazione::Periodo periodo() const;

    QGroupBox *Frame1, *Frame2, *Frame3;
    QRadioButton *Option1, *Option2;
    std::array<QRadioButton*, 12> mese{};
    std::array<QRadioButton*, 4> trim{};

private:
    QBoxLayout* riga_;
};

// The takings amount (`text3` with its label) and the five excluded codes
// (`Text4` ... `Text8`, two characters each, with their label), hidden.
class CampiVentilazione {
public:
    // The takings hold what a shop takes in a year: 99.999.999.999 lire,
    // 999.999.999,99 euro.
    CampiVentilazione(QWidget* padre, const char* etichettaimporto, const char* etichettacodici);

    QBoxLayout* colonna() const { return colonna_; }
    // Shown or hidden together; what was typed stays.
    void mostra(bool si);
    liquidazione::OpzioniVentilazione opzioni() const;
    // With the ventilation asked, a takings amount beyond the field's size:
    // refused at the field, as its leave does, and true.
    bool rifiutato(bool ventilazione);

    QLabel *importo, *codici;
    controlli::CampoNumerico* text3;
    std::array<controlli::CampoTesto*, 5> esclusi{};

private:
    QBoxLayout* colonna_;
};

// A check box of the settlement windows.
QCheckBox* casella(QWidget* padre, const char* nome, const char* testo, bool spuntata);

// With the ventilation asked and an amount not above 0: the box "Non è
// stato inserito l'importo" and false.
bool importoventilazione(bool ventilazione, double importo);
// The box of a ventilation that cannot be computed.
void avvisoventilazione();
