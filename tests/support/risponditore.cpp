#include "risponditore.h"

#include <gtest/gtest.h>

RisponditoreScriptato::RisponditoreScriptato() { ui::installarisponditore(this); }

RisponditoreScriptato::~RisponditoreScriptato() {
    ui::installarisponditore(nullptr);
    if (!verificato_) verifica();
}

void RisponditoreScriptato::atteso(ui::Icona icona, const QString& titolo, const QString& testo,
                                   ui::Risposta risposta) {
    attesi_.push_back({icona, titolo, testo, risposta});
    verificato_ = false;
}

void RisponditoreScriptato::verifica() {
    verificato_ = true;
    for (const auto& a : attesi_)
        ADD_FAILURE() << "messaggio atteso e non mostrato: [" << a.titolo.toStdString() << "] "
                      << a.testo.toStdString();
    attesi_.clear();
}

ui::Risposta RisponditoreScriptato::messaggio(const ui::Messaggio& m) {
    ricevuti.push_back(m);
    if (attesi_.empty()) {
        ADD_FAILURE() << "messaggio inatteso: [" << m.titolo.toStdString() << "] " << m.testo.toStdString();
        return ui::rok;
    }
    Atteso a = attesi_.front();
    attesi_.pop_front();
    EXPECT_EQ(int(a.icona), int(m.icona)) << m.testo.toStdString();
    EXPECT_EQ(a.titolo.toStdString(), m.titolo.toStdString());
    EXPECT_EQ(a.testo.toStdString(), m.testo.toStdString());
    return a.risposta;
}
