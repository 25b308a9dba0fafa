#pragma once
// What the supplier and customer change windows share: the party named in
// the search field at the bottom ("Fornitore:" / "Cliente:", F5 for the pick
// list) is loaded into the tabs when the field is left, and "&Registra"
// rewrites it under its code. The tabs stay disabled while no party is
// loaded.
#include <QWidget>

#include "archives/tracciati.h"

class QLabel;
class QPushButton;
class AnagraficaNote;
namespace controlli { class CampoTesto; }

class VariazioneParte : public QWidget {
    Q_OBJECT
public:
    AnagraficaNote* SSTab1;
    QLabel* Label27;
    controlli::CampoTesto* text17;
    QPushButton* Command1;
    QPushButton* Command2;

    // The party loaded: its code and its name as it was read.
    QString codicecaricato;
    QString descrizionecaricata;

protected:
    struct Regole {
        QString nome;        // window name
        QString titolo;      // caption
        QString etichetta;   // caption of the search field
        QString tipo;        // kind of party
        QString popup;       // the F5 pick list
        QString titolovuoto; // title of the box for an empty name
        qint16 riscrittura;  // position of the rewrite in the error report; the flush follows
        bool predefinito;    // the default condition when none is chosen
        bool svuotaricerca;  // the search field emptied once the party is loaded
        QString soggetto;    // the party in the refusals: "Il cliente", "Il fornitore"
    };
    VariazioneParte(const Regole& regole, QWidget* parent);
    // Called at the end of the derived constructor, once every tab exists:
    // the layout, the conditions, the handed name.
    void completa();

    // What a window shows beyond the shared tabs, and empties.
    virtual void mostraaltro(const recconto&) {}
    virtual void svuotaaltro() {}
    // The record to rewrite into `bufpcw`: `letto` is the stored record just
    // read again by its code.
    virtual void compila(const recconto& letto) = 0;
    // The condition to store: the line chosen, else the stored one when it
    // is no longer listed, else the window's default.
    QString pagamentodascrivere();

    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void text17_KeyDown(int& codice, int maiuscole);
    void Command1_Click();
    void Command2_Click();

private:
    void cerca();
    // The name field left: the look-up, unless the field names the party
    // shown, or a command is on its way.
    void lascianome();
    // The field holds the name the party shown was loaded under, which
    // still names that party, and the copy shown was not refused as
    // changed elsewhere since.
    bool nomecaricato() const;
    Regole regole_;
    QString pagamentocaricato_;
    recconto caricato_;  // the party as it was loaded
    bool superato_ = false;  // a save refused: the party changed elsewhere since it was loaded
};
