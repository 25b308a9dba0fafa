#pragma once
// "Registrazione corrispettivo": one day's takings into the receipts
// register, up to nine rows of account, taxable amount, VAT code and VAT,
// under one registration number; and "Revisione corrispettivo", the same
// screen holding a loaded registration that "&Registra" replaces and
// "&Annulla" annuls, each in one transaction (the lifecycle of mcfv2);
// Escape and the close box leave it as it was.
#include <QDialog>
#include <QWidget>

#include <array>

#include "registrations/finestrarighe.h"
#include "registrations/registrazioni.h"
#include "registrations/revisione.h"

class QLabel;
class QPushButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class FinestraCorrispettivo : public FinestraRighe {
    Q_OBJECT
public:
    // `incorporata`: inside the revision dialog, without a frame of its own.
    explicit FinestraCorrispettivo(QWidget* parent = nullptr, bool incorporata = false);

    QLabel *Label1, *Label4;
    controlli::CampoTesto *text1, *text4;

    // The window's values as the core takes them: every amount by its value,
    // which follows the text.
    registrazioni::Immissione immissione() const;
    void fuoco(registrazioni::Fuoco campo, int riga);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    virtual void text1_GotFocus();
    virtual const registrazioni::Sostituita* sostituita() const { return nullptr; }
    // After the checks of "&Registra", before the posting: false stops it,
    // nothing written (a revision's warning answered "Annulla").
    virtual bool confermata(const registrazioni::Immissione&) { return true; }
    // After a registration: the rows emptied, the date and description kept,
    // the focus on the date.
    virtual void registrata();

protected slots:
    void Command1_Click();
    virtual void Command4_Click();

private:
    void text1_LostFocus();
    void importoiva_F6(int i);
};

class mcco : public FinestraCorrispettivo {
    Q_OBJECT
public:
    explicit mcco(QWidget* parent = nullptr);
};

class mcco2;

// The screen of the revision: the loaded date kept on entering it, the
// loaded registration replaced by "&Registra".
class CorpoCorrispettivo : public FinestraCorrispettivo {
    Q_OBJECT
public:
    explicit CorpoCorrispettivo(mcco2* finestra);
    void carica(const FatturaRevisione& f);
    const FatturaRevisione& caricata() const { return caricata_; }

protected:
    void text1_GotFocus() override {}
    const registrazioni::Sostituita* sostituita() const override { return &sostituita_; }
    // Moved out of or into a month settled definitively, or its amounts
    // revised within one: warned first (avvisispostamento).
    bool confermata(const registrazioni::Immissione& r) override;
    void registrata() override;

protected slots:
    void Command4_Click() override;

private:
    mcco2* finestra_;
    FatturaRevisione caricata_;
    registrazioni::Sostituita sostituita_;
};

class mcco2 : public QDialog {
    Q_OBJECT
public:
    // Loads the registration `chiavericerca` names, reading only.
    explicit mcco2(QWidget* parent = nullptr);

    CorpoCorrispettivo* corpo;
    controlli::CampoTesto *text1, *text4;
    QPushButton *Command1, *Command4;

public slots:
    // "&Annulla": the registration annulled in one transaction (a failure
    // reported leaves it whole), the window closed; one of a month settled
    // definitively warned of first.
    void Command4_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool centrata_ = false;
};

// How the registration selector opens the revision: `chiavericerca` set to
// the registration number, the window shown modally. The dialog's result.
int aprirevisionecorrispettivo(const QString& numreg);
