#pragma once
// The "Anagrafica" and "Note" tabs of a party: name, address and fiscal
// data, payment condition, discounts, price list and the notes in rich
// text. The customer registration adds its destinations tab; the supplier
// windows use the same two tabs.
#include <QTabWidget>

#include <array>

#include "archives/tracciati.h"
#include "platform/ui/ui.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
namespace controlli {
class CampoRicco;
class CampoTesto;
class PulsanteComando;
class Spin;
}  // namespace controlli

// A discount field's text as a number: "-05" -> -5, "+10" -> 10, "" -> 0.
qint16 valoresconto(const QString& testo);

class AnagraficaNote : public QTabWidget {
    Q_OBJECT
public:
    explicit AnagraficaNote(QWidget* parent = nullptr);

    // Reads the payment conditions of "cpag" in key order; nothing selected.
    void caricapagamenti();
    // Selects "Rimessa diretta a vista" when it is listed.
    void pagamentopredefinito();
    // Fields 1 to 9 and 14 to 21 of `r` from the controls.
    void registra(recconto& r) const;
    // Only fields 1 to 9 and 14 to 16: what a supplier's tab shows.
    void registraanagrafica(recconto& r) const;
    // Shows fields 1 to 9 and 14 to 16 of `r`; the stored condition becomes
    // the only selected line, none when it is not listed.
    void mostra(const recconto& r);
    // The selected condition, "" when no line is selected.
    QString pagamentoselezionato() const;
    // A supplier's tab: no discounts, "Automatico" or price list.
    void nascondiclienti();
    // Before a new party is written: a name (blanks count as one) that no
    // entry of the chart bears, and the default condition when none is
    // chosen. False, with its message, when the name does not pass.
    bool accettanuovo();
    // The name found borne by an entry: "Già registrato" (once for a click
    // that left the field with it), the first tab, the focus in the name.
    void rifiutanome();
    // Empties every text field, the discounts and the notes.
    void svuota();

    controlli::CampoTesto *text1, *text2, *text3, *text5, *text6, *text4, *TEXT7, *text9, *text13, *text14;
    controlli::CampoTesto *sconto1, *sconto2, *sconto3;
    QCheckBox* Check1;
    QListWidget* List1;
    QComboBox* Combo1;
    controlli::CampoRicco* RichTextBox1;
    controlli::PulsanteComando *CSCmdBtn1, *CSCmdBtn2, *CSCmdBtn3, *CSCmdBtn4;
    // Leaving "Ragione sociale" looks the name up (off in the change windows).
    bool controllonome = true;

signals:
    // "Ragione sociale" left with a name already in the chart.
    void nomeregistrato();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void List1_DblClick();
    void CSCmdBtn1_Click();

private:
    ui::Carattere carattere_;  // the font dialog's last values
    // The name refused on leaving its field, by the move that gave the focus
    // to the command now clicked: one refusal, one box. A key typed in the
    // field or a leave that passes ends it.
    bool rifiutatouscendo_ = false;
    QLabel *etichettasconti_, *etichettalistino_;
};

// The frame of a registration window around `tab`: "&Registra" and
// "&Annulla" (also Escape, which closes) under the tabs, the edit menu, the
// conditions with the default one chosen, the place on the screen.
void componiregistrazione(QWidget* finestra, AnagraficaNote* tab, QPushButton*& Command1, QPushButton*& Command2);

// The tab "Destinaz. merce": 30 delivery addresses browsed with `Spin`,
// `Label30` showing the number. Every change of a field is kept at once in
// the working copy under the number shown.
class Destinazioni : public QWidget {
    Q_OBJECT
public:
    explicit Destinazioni(QWidget* parent = nullptr);

    // Elements 1 to 30 of the three arrays of `r` into the working copy,
    // number 1 shown.
    void carica(const recconto& r);
    // The working copy into `r`, element 0 empty.
    void registra(recconto& r) const;
    // Every destination empty; the number shown stays.
    void svuota();

    controlli::Spin* Spin;
    QLabel* Label30;
    controlli::CampoTesto *text21, *text22, *text23;

private:
    void mostra(int n);
    std::array<QString, 31> nomi_, indirizzi_, citta_;
    int numero_ = 1;
};
