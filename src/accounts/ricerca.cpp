/*
 * Runs the modal search pop-ups and gives the chosen name back to the calling field.
 * ricercafacilitata puts the typed text in the global chiavericerca and loads the pop-up, whose
 * constructor fills the list from its source. scegli or esci then leaves the result in the global
 * sceltaricerca, which ricercafacilitata copies into the field once the dialog ends.
 */
#include "accounts/ricerca.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "accounts/listericerca.h"
#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/ui/ui.h"
#include "shell/registro.h"

QStringList tiporicerca(const QString& nome) {
    if (nome == QLatin1String("ricerca2")) return {tipoconto::cliente};
    if (nome == QLatin1String("ricerca3")) return {tipoconto::fornitore};
    if (nome == QLatin1String("ricerca5")) return {tipoconto::conto};
    if (nome == QLatin1String("ricerca7")) return {tipoconto::cliente, tipoconto::fornitore};
    // Any other name gets the empty list, which listaricerca takes as every kind.
    return {};
}

Ricerca::Ricerca(const QString& nome, const QStringList& tipi, QWidget* parent)
    : Ricerca(nome,
              SorgenteRicerca{[tipi] {
                                  // Reads chiavericerca while the window is being built, so the
                                  // key must be set before the pop-up is loaded.
                                  return listaricerca(tipi, chiavericerca, bufparamr.maxdescrizioni,
                                                      bufparamr.descrizioniprecedenti == 1);
                              },
                              {}},
              parent) {}

Ricerca::Ricerca(const QString& nome, const SorgenteRicerca& sorgente, QWidget* parent)
    : QDialog(parent), scelta_(sorgente.scelta) {
    setObjectName(nome);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // Twips at 15 per pixel.
    setFixedSize(nome == QLatin1String("ricerca2") ? 289 : 287, 151);
    move(354, 205);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    controlli::impostanome(List1, QStringLiteral("Risultati della ricerca"));
    List1->setGeometry(8, 8, 273, 132);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(9.75);
    List1->setFont(f);
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, &Ricerca::List1_DblClick);

    const ListaRicerca lista = sorgente.lista();
    List1->addItems(lista.righe);
    // The position counts the earlier names: with three of them, row 3 is selected, the first name
    // not before the typed text.
    if (lista.selezionata >= 0) List1->setCurrentRow(lista.selezionata);
    else List1->setCurrentRow(-1);
}

bool Ricerca::eventFilter(QObject* o, QEvent* e) {
    if (o == List1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter and Escape are handled here and go no further: QDialog's own Escape would close
        // the window without passing through esci.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            scegli();
            return true;
        }
        if (k == Qt::Key_Escape) {
            esci();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Ricerca::List1_DblClick() { scegli(); }

void Ricerca::scegli() {
    const QListWidgetItem* riga = List1->currentItem();
    // A line can be current without being selected; that counts as no choice.
    if (!riga || !riga->isSelected())
        sceltaricerca.clear();
    else
        sceltaricerca = scelta_ ? scelta_(riga->text()) : riga->text();
    close();
}

void Ricerca::esci() {
    sceltaricerca.clear();
    close();
}

void ricercafacilitata(QLineEdit* campo, const QString& popup) {
    chiavericerca = campo->text();
    campo->clear();
    // Emptied before the pop-up opens, so that a pop-up that does not load, or one closed from its
    // title bar, leaves the field empty and not with an earlier choice.
    sceltaricerca.clear();
    if (auto* d = qobject_cast<QDialog*>(caricafinestra(popup))) ui::eseguidialogo(*d);
    campo->setText(sceltaricerca);
}
