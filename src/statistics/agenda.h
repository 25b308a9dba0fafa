#pragma once
// `AGENDA` "Agenda": one note a day in "gg", the day chosen on the calendar,
// fonts and alignment set by the buttons above the note, a text sought in
// the notes of later or earlier days. There is no save command: a change
// the user makes is stored at once, and again on leaving the note and on
// closing; a note the user did not change is never written back.
#include <optional>

#include "archives/tracciati.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "statistics/notegiornaliere.h"

class QDate;
class QFrame;
class QLabel;
class QRadioButton;
namespace controlli {
class Calendario;
class CampoRicco;
class CampoTesto;
class PulsanteComando;
}  // namespace controlli

class AGENDA : public FinestraFissa {
    Q_OBJECT
public:
    explicit AGENDA(QWidget* parent = nullptr);

    controlli::Calendario* CSCalendar1 = nullptr;
    controlli::PulsanteComando* CSCmdBtn1 = nullptr;  // font dialog
    controlli::PulsanteComando* CSCmdBtn3 = nullptr;  // align left
    controlli::PulsanteComando* CSCmdBtn4 = nullptr;  // centre
    controlli::PulsanteComando* CSCmdBtn5 = nullptr;  // align right
    controlli::PulsanteComando* CSCmdBtn6 = nullptr;  // today
    QFrame* Frame1 = nullptr;
    controlli::PulsanteComando* CSCmdBtn2 = nullptr;  // search
    controlli::CampoTesto* text1 = nullptr;
    QRadioButton* Option1 = nullptr;  // later days
    QLabel* Image2 = nullptr;
    QRadioButton* Option2 = nullptr;  // earlier days
    QLabel* Image1 = nullptr;
    controlli::CampoRicco* RichTextBox1 = nullptr;

    // The day whose note the note field holds; the store writes under it.
    qint32 giornocorrente = 0;

    // Stores the note of `giornocorrente` when the user changed it since it
    // was loaded or last stored: its text, or the removal of the day's
    // record when the text is empty. A note another workstation stored
    // since is never written over: the user is told, and the note field
    // shows the stored note followed by the user's own text, a change not
    // stored yet. False then, and while this account may not write the
    // agenda (told once, the text kept); true otherwise (a failure was
    // reported).
    bool registragg();

public slots:
    void CSCalendar1_Cambiato(const QDate& data);
    void RichTextBox1_Change();
    void CSCmdBtn1_Click();
    void allinea(int allineamento);
    void CSCmdBtn6_Click();
    void CSCmdBtn2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void affianca();
    void caricagiorno(qint32 giorno);
    void mostranota(const recagenda* nota);
    void impostacalendario(const QDate& data);
    void mostracambiata();
    // Before another day is shown: the joined texts of a refused note stored
    // first; false when refused again (the day stays).
    bool lascianota();

    bool modificato_ = false;   // a change of the user not stored yet
    // The note of `giornocorrente` as the archive held it when read or last
    // stored; no record when the day had none.
    NotaLetta letta_;
    bool unione_ = false;  // the stored note and the user's text joined, not stored yet
    bool caricamento_ = false;  // the note field is being filled by the window
    bool chiusa_ = false;
    bool rifiutata_ = false;  // the change not stored: this account may not write the agenda
    ui::Carattere carattere_;   // the font dialog's values at its last use
};
