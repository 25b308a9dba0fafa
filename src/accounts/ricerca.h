#pragma once
// The search pop-ups `ricerca1` (every entry), `ricerca2` (customers),
// `ricerca3` (suppliers), `ricerca5` (accounts) and `ricerca7` (customers and
// suppliers together): a modal list of names of
// the chart around `chiavericerca`; the name chosen goes to `sceltaricerca`
// ("" when the user leaves). And the caller's side, `ricercafacilitata`.
#include <QDialog>
#include <QStringList>

#include <functional>

#include "accounts/listericerca.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// What a pop-up lists, and how the choice is read back from a line (the
// whole line when `scelta` is empty).
struct SorgenteRicerca {
    std::function<ListaRicerca()> lista;
    std::function<QString(const QString&)> scelta;
};

class Ricerca : public QDialog {
    Q_OBJECT
public:
    // `tipi`: the kinds listed, none for every kind.
    Ricerca(const QString& nome, const QStringList& tipi, QWidget* parent = nullptr);
    // Any other list, built as the pop-up loads.
    Ricerca(const QString& nome, const SorgenteRicerca& sorgente, QWidget* parent = nullptr);

    QListWidget* List1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void List1_DblClick();

private:
    std::function<QString(const QString&)> scelta_;
    void scegli();
    void esci();
};

// The kinds a pop-up lists by its name ("ricerca2" -> "c", "ricerca7" -> "c"
// and "f"); none for ricerca1.
QStringList tiporicerca(const QString& nome);

// F5 in a searchable name field: the text goes to `chiavericerca`, the field
// is emptied, the pop-up `popup` is shown modally and the field receives
// `sceltaricerca`, also when that is empty.
void ricercafacilitata(QLineEdit* campo, const QString& popup);
