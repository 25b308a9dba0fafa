#pragma once
// `mcfv2` "Revisione fattura vendita": a registered sales invoice loaded by
// its registration number (`chiavericerca`) into the sales invoice screen,
// reading only; "&Registra" writes it again under a new number and deletes
// the old one in the same transaction, "&Elimina" (Escape) annuls it in one
// transaction of its own. A separate modal window, centred, without close
// box.
#include <QDialog>

#include "registrations/finestraregistrazione.h"
#include "registrations/revisione.h"

class QPushButton;
class mcfv2;

// The sales invoice screen holding the loaded registration as the one it
// replaces: the dates keep what was loaded when they get the focus, and a
// registration closes the window.
class CorpoRevisione : public FinestraRegistrazione {
    Q_OBJECT
public:
    explicit CorpoRevisione(mcfv2* finestra);
    void carica(const FatturaRevisione& f);
    const FatturaRevisione& caricata() const { return caricata_; }

protected:
    void text1_GotFocus() override {}
    void text3_GotFocus() override;
    const registrazioni::Sostituita* sostituita() const override { return &sostituita_; }
    void registrata(const registrazioni::Registrazione& esito) override;

protected slots:
    // "&Elimina" and Escape: the window's.
    void Command4_Click() override;

private:
    mcfv2* finestra_;
    FatturaRevisione caricata_;
    registrazioni::Sostituita sostituita_;
};

class mcfv2 : public QDialog {
    Q_OBJECT
public:
    // Loads the registration `chiavericerca` names.
    explicit mcfv2(QWidget* parent = nullptr);

    CorpoRevisione* corpo;
    controlli::CampoTesto *text1, *text2, *text3, *text5;
    controlli::CampoNumerico* text6;
    QPushButton *Command1, *Command4;

public slots:
    void Command4_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Any other way out writes nothing.
    void reject() override { QDialog::done(QDialog::Rejected); }

private:
    bool centrata_ = false;
};

// How the registration selector opens the revision: `chiavericerca` set to
// the registration number, the window shown modally. The dialog's result.
int aprirevisionefattura(const QString& numreg);
