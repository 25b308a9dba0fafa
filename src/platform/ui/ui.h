#pragma once
// The one seam between the program and the person at the screen: message
// boxes, beep and the clock. The program shows Qt dialogs; a test installs a
// Risponditore that records each call and answers from a script.
#include <QDate>
#include <QString>

namespace ui {

// Values as the classic message-box flags, so call sites read the same.
enum Pulsanti { ok = 0, okannulla = 1, interrompiriprovaignora = 2, sinoannulla = 3, sino = 4, riprovaannulla = 5 };
enum Icona { nessuna = 0, critico = 16, domanda = 32, esclamazione = 48, informazione = 64 };
enum Risposta { rok = 1, rannulla = 2, rinterrompi = 3, rriprova = 4, rignora = 5, rsi = 6, rno = 7 };

struct Messaggio {
    Icona icona = nessuna;
    QString titolo;
    QString testo;
    Pulsanti pulsanti = ok;
    int predefinito = 1;  // 1-based: which button is preselected
};

class Risponditore {
public:
    virtual ~Risponditore() = default;
    virtual Risposta messaggio(const Messaggio& m) = 0;
    virtual void beep() = 0;
};

// The application title, shown by boxes that give no title of their own.
QString titoloapplicazione();

// Shows a message box and waits for the answer.
Risposta messaggio(const QString& testo, Pulsanti pulsanti, Icona icona, const QString& titolo,
                   int predefinito = 1);
void beep();

// nullptr restores the real dialogs.
void installarisponditore(Risponditore* r);

// The clock: today's date, fixed by tests through impostaoggi (an invalid
// date restores the real clock).
QDate oggi();
void impostaoggi(const QDate& d);

}  // namespace ui
