#pragma once
// Scripted stand-in for the person at the screen. Each expected message is
// queued with the answer to give; a message that was not expected, or that
// differs from the next expected one, fails the test, and so does an
// expected message that never came. Input boxes and dialogs answer from
// their own queues (nullopt: the user cancels); one that comes with its
// queue empty fails the test, and so does an answer left unused. The
// clipboard, the pointer and the programs started are recorded. A question
// asked while a transaction of the archives is open fails the test.
#include <QImage>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/ui.h"

class RisponditoreScriptato : public ui::Risponditore {
public:
    RisponditoreScriptato();
    ~RisponditoreScriptato() override;

    void atteso(ui::Icona icona, const QString& titolo, const QString& testo, ui::Risposta risposta = ui::rok);
    // A message whose text begins with `inizio` (it ends with a name known
    // only once it came: read it in `ricevuti`).
    void attesoinizio(ui::Icona icona, const QString& titolo, const QString& inizio, ui::Risposta risposta = ui::rok);
    // A box of named buttons (ui::scelta), or one over a wait
    // (ui::SceltaInAttesa), expected in the order of the messages: `pulsante`
    // is the 0-based button pressed (for a box over a wait, as it shows; -1
    // leaves it standing). `inizio`: its text begins so.
    void attesoscelta(ui::Icona icona, const QString& titolo, const QString& testo, int pulsante,
                      bool inizio = false);
    // Verifies that every expected message came; called by the destructor too.
    void verifica();

    void rispostainput(std::optional<QString> r) { input_.push_back(r); verificato_ = false; }
    void rispostafile(std::optional<QString> r) { file_.push_back(r); verificato_ = false; }
    void rispostacolore(std::optional<QColor> r) { colori_.push_back(r); verificato_ = false; }
    void rispostacarattere(std::optional<ui::Carattere> r) { caratteri_.push_back(r); verificato_ = false; }
    void rispostastampante(bool r) {
        stampanti_.push_back([r](QPrinter&) { return r; });
        verificato_ = false;
    }
    // The printer dialog answered by a user's choice on the printer (its
    // name, its copies); true: confirmed.
    void sceltastampante(std::function<bool(QPrinter&)> scelta) {
        stampanti_.push_back(std::move(scelta));
        verificato_ = false;
    }

    ui::Risposta messaggio(const ui::Messaggio& m) override;
    void beep() override { ++beeps; }
    std::optional<QString> inputbox(const ui::Inputbox& r) override;
    std::optional<QString> dialogofile(const ui::DialogoFile& d) override;
    std::optional<QColor> dialogocolore(const QColor& iniziale) override;
    std::optional<ui::Carattere> dialogocarattere(const ui::Carattere& c) override;
    bool dialogostampante(QPrinter&) override;
    QString appunti() override { return testoappunti; }
    void impostaappunti(const QString& t) override { testoappunti = t; }
    void impostaappuntiimmagine(const QImage& i) override { immagineappunti = i; }
    void impostapuntatore(ui::Puntatore p) override { puntatori.push_back(p); }
    // Recorded; fails when the test said so (no such program on the machine).
    bool avvia(const ui::Avvio& a) override {
        avviati.push_back(a);
        return !avviononriesce;
    }
    // A question inside a transaction of the archives fails the test.
    void domandaintransazione(const QString& cosa) override;
    // The words of a wait for another workstation, recorded with the moment
    // they came, then handed to `allattesa` when set (the test lets the
    // other workstation go on, looks at the window meanwhile).
    struct Attesa {
        QString testo;
        qint64 quando;  // QDateTime::currentMSecsSinceEpoch()
    };
    void attesa(const QString& testo) override;
    std::vector<Attesa> attese;
    std::function<void(const QString&)> allattesa;
    // Boxes of named buttons and boxes over a wait: the buttons each offered
    // (the box itself is in `ricevuti`), each new text of a box over a wait
    // as it came, and what the user does while one stands (asked each time
    // the wait serves: the button pressed, -1 none).
    int scelta(const ui::Messaggio& m, const QStringList& pulsanti) override;
    int sceltainattesa(const ui::Messaggio& m, const QStringList& pulsanti) override;
    void sceltaaggiornata(const QString& testo) override { aggiornamenti.push_back(testo); }
    int sceltadurante() override { return durante ? durante() : -1; }
    std::vector<QStringList> pulsantiricevuti;
    QStringList aggiornamenti;
    std::function<int()> durante;

    int beeps = 0;
    std::vector<ui::Messaggio> ricevuti;
    std::vector<ui::Inputbox> inputricevuti;
    std::vector<ui::DialogoFile> filericevuti;
    std::vector<QColor> coloriricevuti;           // the colour each colour dialog started from
    std::vector<ui::Carattere> caratteriricevuti;  // the values each font dialog started from
    int stampantiricevute = 0;
    QStringList stampantiproposte;           // the printer each printer dialog started on
    QString testoappunti;                    // the clipboard
    QImage immagineappunti;                  // the picture put on the clipboard
    std::vector<ui::Puntatore> puntatori;    // every pointer change, in order
    std::vector<ui::Avvio> avviati;          // every outside program started
    bool avviononriesce = false;             // every start fails

private:
    struct Atteso {
        ui::Icona icona;
        QString titolo;
        QString testo;
        ui::Risposta risposta;
        bool inizio = false;
        std::optional<int> pulsante;  // a box of named buttons
    };
    // The next expected message checked against `m`; nullopt when none was.
    std::optional<Atteso> confronta(const ui::Messaggio& m, bool scelta);
    std::deque<Atteso> attesi_;
    std::deque<std::optional<QString>> input_;
    std::deque<std::optional<QString>> file_;
    std::deque<std::optional<QColor>> colori_;
    std::deque<std::optional<ui::Carattere>> caratteri_;
    std::deque<std::function<bool(QPrinter&)>> stampanti_;
    bool verificato_ = false;
};

// The person leaves the box whose text begins with `inizio` on screen while
// `intanto` runs (another workstation at work meanwhile), once, then answers
// it as scripted.
class RisponditoreInAttesa : public RisponditoreScriptato {
public:
    explicit RisponditoreInAttesa(const QString& inizio) : inizio_(inizio) {}
    std::function<void()> intanto;
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        if (intanto && m.testo.startsWith(inizio_)) std::exchange(intanto, {})();
        return RisponditoreScriptato::messaggio(m);
    }

private:
    QString inizio_;
};
