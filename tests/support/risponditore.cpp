/*
 * Answers the program's boxes and dialogs from first-in, first-out queues that the test fills
 * beforehand. Plain messages and boxes of named buttons share one queue, checked by confronta, so
 * their order among themselves matters; input boxes and the file, colour, font and printer dialogs
 * take answers from separate queues through prossima. A request is recorded before it is answered,
 * so unexpected ones can be read too. Mismatches are non-fatal failures: the program gets an
 * answer and the test runs on.
 */
#include "risponditore.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPrinter>

RisponditoreScriptato::RisponditoreScriptato() { ui::installarisponditore(this); }

RisponditoreScriptato::~RisponditoreScriptato() {
    ui::installarisponditore(nullptr);
    // Skipped only when nothing was queued since the last verifica, which left the queues empty.
    if (!verificato_) verifica();
}

void RisponditoreScriptato::atteso(ui::Icona icona, const QString& titolo, const QString& testo,
                                   ui::Risposta risposta) {
    // The false asks for the whole text to match; nullopt marks a plain message, not a box of
    // named buttons.
    attesi_.push_back({icona, titolo, testo, risposta, false, std::nullopt});
    verificato_ = false;
}

void RisponditoreScriptato::attesoinizio(ui::Icona icona, const QString& titolo, const QString& inizio,
                                         ui::Risposta risposta) {
    attesi_.push_back({icona, titolo, inizio, risposta, true, std::nullopt});
    verificato_ = false;
}

void RisponditoreScriptato::verifica() {
    verificato_ = true;
    for (const auto& a : attesi_)
        ADD_FAILURE() << "messaggio atteso e non mostrato: [" << a.titolo.toStdString() << "] "
                      << a.testo.toStdString();
    // Emptied so that a later call does not report the same leftovers again.
    attesi_.clear();
    auto avanzi = [](const auto& coda, const char* cosa) {
        if (!coda.empty()) ADD_FAILURE() << coda.size() << " risposte a " << cosa << " non usate";
    };
    avanzi(input_, "input box");
    avanzi(file_, "dialoghi file");
    avanzi(colori_, "dialoghi colore");
    avanzi(caratteri_, "dialoghi carattere");
    avanzi(stampanti_, "dialoghi stampante");
    input_.clear();
    file_.clear();
    colori_.clear();
    caratteri_.clear();
    stampanti_.clear();
}

namespace {
// The next queued answer, or a failure and "cancelled" when none is queued.
template <typename Coda>
typename Coda::value_type prossima(Coda& coda, const char* cosa, typename Coda::value_type vuoto) {
    if (coda.empty()) {
        ADD_FAILURE() << cosa << " inatteso";
        return vuoto;
    }
    // Moves the answer out and leaves the fallback in the slot that pop_front then destroys.
    std::swap(vuoto, coda.front());
    coda.pop_front();
    return vuoto;
}
}  // namespace

std::optional<QString> RisponditoreScriptato::inputbox(const ui::Inputbox& r) {
    inputricevuti.push_back(r);
    return prossima(input_, "input box", std::optional<QString>());
}

std::optional<QString> RisponditoreScriptato::dialogofile(const ui::DialogoFile& d) {
    filericevuti.push_back(d);
    return prossima(file_, "dialogo file", std::optional<QString>());
}

std::optional<QColor> RisponditoreScriptato::dialogocolore(const QColor& iniziale) {
    coloriricevuti.push_back(iniziale);
    return prossima(colori_, "dialogo colore", std::optional<QColor>());
}

std::optional<ui::Carattere> RisponditoreScriptato::dialogocarattere(const ui::Carattere& c) {
    caratteriricevuti.push_back(c);
    return prossima(caratteri_, "dialogo carattere", std::optional<ui::Carattere>());
}

bool RisponditoreScriptato::dialogostampante(QPrinter& p) {
    ++stampantiricevute;
    // Noted before the scripted choice runs, since that may change the printer's name.
    stampantiproposte.push_back(p.printerName());
    const std::function<bool(QPrinter&)> scelta =
        prossima(stampanti_, "dialogo stampante", std::function<bool(QPrinter&)>());
    // With nothing queued the function is empty, and calling it would throw; the dialog then
    // counts as cancelled.
    return scelta && scelta(p);
}

void RisponditoreScriptato::domandaintransazione(const QString& cosa) {
    ADD_FAILURE() << "domanda durante una transazione degli archivi (le domande vanno prima della transazione): "
                  << cosa.toStdString();
}

void RisponditoreScriptato::attesoscelta(ui::Icona icona, const QString& titolo, const QString& testo, int pulsante,
                                         bool inizio) {
    // ui::rok only fills the field: scelta and sceltainattesa read the button alone.
    attesi_.push_back({icona, titolo, testo, ui::rok, inizio, pulsante});
    verificato_ = false;
}

int RisponditoreScriptato::scelta(const ui::Messaggio& m, const QStringList& pulsanti) {
    pulsantiricevuti.push_back(pulsanti);
    const auto a = confronta(m, true);
    // Without a scripted button the last one is pressed: of three buttons, index 2.
    return a && a->pulsante ? *a->pulsante : int(pulsanti.size()) - 1;
}

int RisponditoreScriptato::sceltainattesa(const ui::Messaggio& m, const QStringList& pulsanti) {
    pulsantiricevuti.push_back(pulsanti);
    const auto a = confronta(m, true);
    // Not expected: given up, so that the wait ends.
    if (!a) return int(pulsanti.size()) - 1;
    return a->pulsante ? *a->pulsante : -1;
}

ui::Risposta RisponditoreScriptato::messaggio(const ui::Messaggio& m) {
    const auto a = confronta(m, false);
    return a ? a->risposta : ui::rok;
}

std::optional<RisponditoreScriptato::Atteso> RisponditoreScriptato::confronta(const ui::Messaggio& m, bool scelta) {
    ricevuti.push_back(m);
    if (attesi_.empty()) {
        ADD_FAILURE() << "messaggio inatteso: [" << m.titolo.toStdString() << "] " << m.testo.toStdString();
        return std::nullopt;
    }
    // Copied before pop_front destroys it. It is used up even when it differs, so one extra
    // message shifts the ones after it.
    Atteso a = attesi_.front();
    attesi_.pop_front();
    EXPECT_EQ(int(a.icona), int(m.icona)) << m.testo.toStdString();
    EXPECT_EQ(a.titolo.toStdString(), m.titolo.toStdString());
    if (a.inizio)
        EXPECT_TRUE(m.testo.startsWith(a.testo)) << m.testo.toStdString() << "\n non comincia con\n"
                                                 << a.testo.toStdString();
    else
        EXPECT_EQ(a.testo.toStdString(), m.testo.toStdString());
    // A box of buttons queued with atteso, or a plain message queued with attesoscelta, fails here
    // even if the texts agree.
    EXPECT_EQ(a.pulsante.has_value(), scelta) << "scelta o messaggio: " << m.testo.toStdString();
    return a;
}

void RisponditoreScriptato::attesa(const QString& testo) {
    // Recorded first, so that allattesa already finds this wait in attese.
    attese.push_back({testo, QDateTime::currentMSecsSinceEpoch()});
    if (allattesa) allattesa(testo);
}
