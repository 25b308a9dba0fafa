#pragma once
// The revision of a registered invoice or credit note: the registration
// loaded by its registration number (`chiavericerca`) into its registration
// screen, reading only; "&Registra" writes it again under a new number and
// deletes the old one in the same transaction, "&Elimina" annuls it in one
// transaction of its own. Escape, where it leaves, writes nothing. A
// separate modal window, centred, without close box.
#include <QDialog>

#include "archives/variabili.h"
#include "registrations/finestraregistrazione.h"
#include "registrations/revisione.h"

class QPushButton;
class FinestraRevisione;

// The registration screen holding the loaded registration as the one it
// replaces: the dates and the protocol keep what was loaded when they get the
// focus, and a registration closes the window.
class CorpoRevisione : public FinestraRegistrazione {
    Q_OBJECT
public:
    CorpoRevisione(registrazioni::Genere genere, FinestraRevisione* finestra);
    void carica(const FatturaRevisione& f);
    const FatturaRevisione& caricata() const { return caricata_; }

protected:
    void text1_GotFocus() override {}
    void text1_LostFocus() override;
    void text2_LostFocus() override;
    void text3_GotFocus() override;
    // An invoice already in the register keeps its protocol: the next one is
    // proposed only in an empty field.
    void text7_GotFocus() override;
    const registrazioni::Sostituita* sostituita() const override { return &sostituita_; }
    // Moved into or out of a month printed finally or settled definitively,
    // or its amounts revised within one: warned first, with the chance to
    // stop (avvisispostamento).
    bool confermata(const registrazioni::Immissione& r) override;
    void registrata(const registrazioni::Registrazione& esito) override;

protected slots:
    // "&Elimina": the window's.
    void Command4_Click() override;

private:
    FinestraRevisione* finestra_;
    FatturaRevisione caricata_;
    registrazioni::Sostituita sostituita_;
};

class FinestraRevisione : public QDialog {
    Q_OBJECT
public:
    // Loads the registration `chiavericerca` names. `escape`: Escape closes
    // the window, writing nothing; otherwise it does nothing.
    FinestraRevisione(registrazioni::Genere genere, const QString& nome, const QString& titolo, bool escape,
                      QWidget* parent = nullptr);

    const registrazioni::Genere genere;
    CorpoRevisione* corpo;
    controlli::CampoTesto *text1, *text2, *text3, *text5, *text7;
    controlli::CampoNumerico* text6;
    QPushButton *Command1, *Command4;

public slots:
    void Command4_Click();

protected:
    void showEvent(QShowEvent* e) override;
    // The dialog's cancel, Escape the fields leave unused: writes nothing.
    void reject() override;

private:
    bool escape_;
    bool centrata_ = false;
};

// How the registration selector opens a revision: `chiavericerca` set to
// the registration number, the window of type F shown modally. The dialog's
// result.
template <class F>
int aprirevisione(const QString& numreg) {
    chiavericerca = numreg;
    F w;
    return w.exec();
}
