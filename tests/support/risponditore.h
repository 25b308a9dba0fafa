#pragma once
// Scripted stand-in for the person at the screen. Each expected message is
// queued with the answer to give; a message that was not expected, or that
// differs from the next expected one, fails the test, and so does an
// expected message that never came.
#include <deque>
#include <vector>

#include "platform/ui/ui.h"

class RisponditoreScriptato : public ui::Risponditore {
public:
    RisponditoreScriptato();
    ~RisponditoreScriptato() override;

    void atteso(ui::Icona icona, const QString& titolo, const QString& testo, ui::Risposta risposta = ui::rok);
    // Verifies that every expected message came; called by the destructor too.
    void verifica();

    ui::Risposta messaggio(const ui::Messaggio& m) override;
    void beep() override { ++beeps; }

    int beeps = 0;
    std::vector<ui::Messaggio> ricevuti;

private:
    struct Atteso { ui::Icona icona; QString titolo; QString testo; ui::Risposta risposta; };
    std::deque<Atteso> attesi_;
    bool verificato_ = false;
};
