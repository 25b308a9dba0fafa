#pragma once
// `mcyy2` "Revisione importi non soggetti a registrazione iva": the amount
// of registration `chiavericerca` in the register of `appoggio2` loaded into
// the registration screen, reading only. "&Registra" writes it again under a
// new number, into the register chosen then, and deletes the old row in the
// same transaction; "&Elimina" deletes it in a transaction of its own. Either
// warns first when it changes a month a register was printed finally for. A
// separate modal window, centred, without close box; Escape does nothing.
#include <QDialog>

#include "registrations/mcyy.h"

class mcyy2;

class CorpoNonsoggetti : public mcyy {
    Q_OBJECT
public:
    explicit CorpoNonsoggetti(mcyy2* finestra);
    void carica(const nonsoggetti::Caricata& c);
    const nonsoggetti::Caricata& caricata() const { return caricata_; }

protected:
    // The loaded date stays on entering.
    void text1_GotFocus() override {}
    const nonsoggetti::Caricata* sostituita() const override { return &caricata_; }
    // Moved out of or into a month printed finally or settled
    // definitively, or its amount revised within one: warned first, with
    // the chance to stop.
    bool confermata(const nonsoggetti::Immissione& r) override;
    void registrata() override;

protected slots:
    void Command4_Click() override;

private:
    mcyy2* finestra_;
    nonsoggetti::Caricata caricata_;
};

class mcyy2 : public QDialog {
    Q_OBJECT
public:
    explicit mcyy2(QWidget* parent = nullptr);

    CorpoNonsoggetti* corpo;
    QPushButton *Command1, *Command2;

public slots:
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;
    // Escape has no command; nothing else leaves but the two buttons.
    void reject() override {}

private:
    bool centrata_ = false;
};

// How the selector opens it: `chiavericerca` the registration number,
// `appoggio2` its register ("1", "2", "3"). The dialog's result.
int aprirevisionenonsoggetti(const QString& numreg, const QString& registro);
