#pragma once
// The screen every invoice and credit note registration shows: the header
// (registration date, protocol for purchases, number, document date, party,
// total), nine rows of account, taxable amount, VAT code and VAT amount, and
// "&Registra" / "&Annulla". Its fields' exits and "&Registra" call the
// registration core; what one window does differently comes from its entry of
// the table (registrazioni::tipo) and from the hooks below.
#include "registrations/finestrarighe.h"

class QLabel;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class FinestraRegistrazione : public FinestraRighe {
    Q_OBJECT
public:
    // `incorporata`: the screen inside another window (a revision dialog),
    // without a frame or a place of its own.
    explicit FinestraRegistrazione(registrazioni::Genere genere, QWidget* parent = nullptr, bool incorporata = false);

    QLabel *Label1, *Label2, *Label3, *Label5, *Label6, *Label7 = nullptr;
    controlli::CampoTesto *text1, *text2, *text3, *text5, *text7 = nullptr;
    controlli::CampoNumerico* text6;

    // The window's values as the core takes them.
    registrazioni::Immissione immissione() const;
    // The focus where a refused check sends it.
    void fuoco(registrazioni::Fuoco campo, int riga);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

    // Hooks of the windows that differ.
    virtual void text1_GotFocus();
    virtual void text1_LostFocus();
    virtual void text2_LostFocus();
    virtual void text3_GotFocus();
    // The protocol (purchases): the proposal replaces whatever the field
    // held; a protocol registered elsewhere is refused.
    virtual void text7_GotFocus();
    virtual void text7_LostFocus();
    // The registration a revision replaces (none for a new one), and the
    // registration number whose rows do not make the number a duplicate.
    virtual const registrazioni::Sostituita* sostituita() const { return nullptr; }
    // After the checks of "&Registra", before the posting: false stops it,
    // nothing written (a revision's warning answered "Annulla").
    virtual bool confermata(const registrazioni::Immissione&) { return true; }
    // After a registration: emptied but for text1, the focus on text1.
    virtual void registrata(const registrazioni::Registrazione& esito);
    void svuota();

    // The registration date the number's leave put last into the document
    // date: a date still showing it is a proposal, any other one was typed.
    QString propostadata_;
    // The party whose name text5 showed when it was last taken (left, or
    // loaded): its code, "" none.
    QString codiceintestatario_;

protected slots:
    virtual void Command1_Click();
    virtual void Command4_Click();

private:
    // A number or protocol taken: `messaggio`, or the refusal of a revised
    // registration changed or gone elsewhere (caricatacambiata).
    void rifiutanumero(const QString& messaggio);
    void text3_LostFocus();
    void text5_LostFocus();
};
