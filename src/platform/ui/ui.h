#pragma once
// The one seam between the program and the person at the screen: message
// boxes, beep, input box, file, colour, font and printer dialogs, clipboard,
// mouse pointer, outside programs, the clock and the program directory. The
// program shows Qt dialogs; a test installs a Risponditore that records each
// call and answers from a script.
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

class QDialog;
class QImage;
class QPrinter;
class QProgressBar;
class QWidget;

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

struct Inputbox {
    QString richiesta;
    QString titolo;
    QString predefinito;
};

// File dialog settings, as the callers set them: a filter in the
// "Descrizione(*.est)|*.est|..." form, the 1-based filter index, a file name
// and a starting folder (both may be empty).
struct DialogoFile {
    QString filtro;
    int indicefiltro = 1;
    QString nomefile;
    QString cartellainiziale;
    QString titolo;
    bool salvataggio = false;  // save dialog instead of open dialog
};

// Font name, size in points, effects and colour: what the font dialog edits.
struct Carattere {
    QString nome;
    double dimensione = 0;
    bool grassetto = false;
    bool corsivo = false;
    bool barrato = false;
    bool sottolineato = false;
    QColor colore = Qt::black;
    bool operator==(const Carattere&) const = default;
};

enum Puntatore { normale = 0, clessidra = 11 };

// What a long run reports as it goes: `fatti` of `totale` steps done. A run
// calls it at each step (and may call it again with the same figures while a
// step lasts); an empty one is no report. The last call says `totale` of
// `totale`.
using Avanzamento = std::function<void(qint64 fatti, qint64 totale)>;
inline void avanza(const Avanzamento& a, qint64 fatti, qint64 totale) {
    if (a) a(fatti, totale);
}

// The progress of a long run of `finestra`, for as long as it lives: the
// window's own bar `barra` when it has one, else a small box over the window
// with its title and font, `testo`, a bar and "n di m". While it lives no
// window of the program answers a click, a key or a close (the run's own
// boxes excepted), and the events are served at most every tenth of a
// second, when the run reports: the windows are repainted, the figures move.
class Progresso {
public:
    explicit Progresso(QWidget* finestra, const QString& testo = QStringLiteral("Elaborazione in corso"),
                       QProgressBar* barra = nullptr);
    ~Progresso();
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;
    // What to hand to the run.
    Avanzamento avanzamento();
    void avanza(qint64 fatti, qint64 totale);
    // The last figures a progress of the program showed: what a run reached.
    static std::pair<qint64, qint64> ultimo();
    // How often at most the events are served, in milliseconds (100 unless
    // set): a test that watches every step sets 0.
    static void impostaintervallo(qint64 millisecondi);
    // That interval: a run that serves its own events keeps to it as well.
    static qint64 intervallo();

private:
    struct Stato;
    Stato* d_;
};

// A wait for what another workstation holds (an archive, a record), on the
// thread of the window that started the work: the windows are served and
// the person is told why nothing moves.
//
// The events of the program other than the user's input served now (the
// windows repainted, the timers run), on the windows' thread alone; every
// click, key and close that comes meanwhile waits for the end of the wait.
void serviattesa();
// The words of the wait (`testo`) shown in a small box over the active
// window, in place of those shown before; "" takes them away. They go by
// themselves too, a moment after the waits stop serving the events. A test's
// responder is told each change (Risponditore::attesa).
void mostraattesa(const QString& testo);
// The words shown now ("" none).
QString attesamostrata();

enum Programma { calcolatrice, browser, guida };
struct Avvio {
    Programma programma;
    QString argomento;  // the address for the browser; the help file, with "#topic" when a topic is asked
};

// Everything a test can answer in place of the user. The defaults answer as a
// user who cancels every dialog, with an empty clipboard, so that responders
// written for messages alone keep working.
class Risponditore {
public:
    virtual ~Risponditore() = default;
    virtual Risposta messaggio(const Messaggio& m) = 0;
    virtual void beep() = 0;
    // nullopt: the user cancelled.
    virtual std::optional<QString> inputbox(const Inputbox&) { return std::nullopt; }
    virtual std::optional<QString> dialogofile(const DialogoFile&) { return std::nullopt; }
    virtual std::optional<QColor> dialogocolore(const QColor&) { return std::nullopt; }
    virtual std::optional<Carattere> dialogocarattere(const Carattere&) { return std::nullopt; }
    virtual bool dialogostampante(QPrinter&) { return false; }
    virtual QString appunti() { return {}; }
    virtual void impostaappunti(const QString&) {}
    virtual void impostaappuntiimmagine(const QImage&) {}
    virtual void impostapuntatore(Puntatore) {}
    // False: the program could not be started.
    virtual bool avvia(const Avvio&) { return true; }
    // A question (a box with more than one button, an input box, a dialog)
    // asked while a transaction of the archives is open: a programming error,
    // told here before the question goes on as usual. `cosa` names it.
    virtual void domandaintransazione(const QString& cosa) { (void)cosa; }
    // The words of a wait for another workstation, each time they change
    // ("" once they are taken away).
    virtual void attesa(const QString& testo) { (void)testo; }
    // A box of buttons named by the program (scelta): the 0-based index of
    // the one pressed.
    virtual int scelta(const Messaggio&, const QStringList& pulsanti) { return int(pulsanti.size()) - 1; }
    // A box over a wait that goes on by itself (SceltaInAttesa), as it
    // shows: the button pressed at once, -1 none (the box stays). Its words
    // changed as the wait moves come to sceltaaggiornata, and every time the
    // wait serves the events sceltadurante tells a button pressed meanwhile.
    virtual int sceltainattesa(const Messaggio& m, const QStringList& pulsanti) {
        (void)m;
        (void)pulsanti;
        return -1;
    }
    virtual void sceltaaggiornata(const QString& testo) { (void)testo; }
    virtual int sceltadurante() { return -1; }
};

// The application title, shown by boxes that give no title of their own.
QString titoloapplicazione();
// The width in pixels a window needs for the whole of `titolo` in its title
// bar, beside the frame's icon and buttons. Every message box is at least
// that wide.
int larghezzatitolo(const QString& titolo);

// Runs a modal dialog (a pick list, a confirmation) and gives the keyboard
// back to the window it came from; the dialog's result.
int eseguidialogo(QDialog& d);

// Shows a message box and waits for the answer. While a transaction of the
// archives is open, a box with the OK button alone and a beep are held back
// and come, in their order, right after the transaction ends and its locks
// are released, so that no workstation waits on a person reading a box; a
// held box answers rok at once. A question cannot wait: it is shown at once
// (see domandaintransazione).
Risposta messaggio(const QString& testo, Pulsanti pulsanti, Icona icona, const QString& titolo,
                   int predefinito = 1);
void beep();

// A box whose buttons say what each does (`pulsanti`, access keys marked
// with "&"), for a choice that Sì/No would not name: the 0-based index of
// the one pressed; Escape or the close box answer the last one.
int scelta(const QString& testo, const QStringList& pulsanti, Icona icona, const QString& titolo,
           int predefinito = 0);

// A box over a wait that goes on by itself (a print at its printer): it
// shows at once and stays while the caller goes on, its words brought up to
// date as the wait moves; the caller serves the events through it, and the
// box alone answers the user meanwhile (the other windows wait).
class SceltaInAttesa {
public:
    SceltaInAttesa(const QString& testo, const QStringList& pulsanti, Icona icona, const QString& titolo);
    ~SceltaInAttesa();
    SceltaInAttesa(const SceltaInAttesa&) = delete;
    SceltaInAttesa& operator=(const SceltaInAttesa&) = delete;
    void aggiorna(const QString& testo);
    // A button no longer offered (the choice it made stands).
    void nascondi(int pulsante);
    // The events served for about `millisecondi`: the button pressed
    // meanwhile (or as the box showed), -1 none.
    int servi(int millisecondi);

private:
    struct Stato;
    Stato* d_;
};

// For a write that holds record locks outside a transaction of the archives
// (a lock kept across several archives and steps that report their own
// failures): while one lives, boxes with the OK button alone and beeps are
// held back as inside a transaction, and come in their order once the last
// one has ended and no transaction is open. The caller gives its locks back
// before it ends. A question meanwhile is told as inside a transaction.
class Trattieni {
public:
    Trattieni();
    ~Trattieni();
    Trattieni(const Trattieni&) = delete;
    Trattieni& operator=(const Trattieni&) = delete;
};

// The input box: the text typed, or an empty text when the user cancels (the
// classic input box cannot tell the two apart; annullato can).
QString inputbox(const QString& richiesta, const QString& titolo = {}, const QString& predefinito = {},
                 bool* annullato = nullptr);

// Open or save dialog: the full path chosen, empty when cancelled.
QString dialogofile(const DialogoFile& d);
// "Backup(*.zip)|*.zip|Tutti(*.*)|*.*" -> "Backup (*.zip);;Tutti (*.*)": pairs of
// description and pattern list; the description's own "(...)" is kept as it is.
QStringList filtriqt(const QString& filtro);

// Colour dialog from an initial colour. Cancelled, it returns the colour it
// started from, as the classic dialog leaves its colour property unchanged.
QColor dialogocolore(const QColor& iniziale, bool* confermato = nullptr);

// Font dialog with effects (strike-through, underline) and colour. Returns
// false when cancelled, leaving c as it was.
bool dialogocarattere(Carattere& c);

// Printer dialog on the given printer; false when cancelled.
bool dialogostampante(QPrinter& stampante);

// Clipboard: text read and written, a picture written (a chart copied).
QString appunti();
void impostaappunti(const QString& testo);
void impostaappuntiimmagine(const QImage& immagine);

// Mouse pointer for the whole application: clessidra while working.
void impostapuntatore(Puntatore p);
// The hourglass pointer for the length of a scope, whatever the pointer was:
// scopes nest, each giving back the pointer it found. A program without
// windows (a tool, a benchmark) has no pointer to change.
class Clessidra {
public:
    Clessidra();
    ~Clessidra();
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

// Outside programs. One that cannot be started (none installed, no help
// file) is told in a box: "Impossibile avviare la calcolatrice", "Impossibile
// aprire la guida", "Impossibile aprire l'indirizzo …", with the application's
// title.
void avviacalcolatrice();
void apriindirizzo(const QString& url);
// The help opens at `argomento`, the anchor of a topic in the file, when
// one is given; else at its start.
void apriguida(const QString& file, const QString& argomento = {});
// The address apriguida hands the browser: the file's, or for a topic a page
// that leads on to the file at the topic, "guida-<topic>-<6 characters>.html"
// (0600) in the program's private folder of the temporary folder (see
// platform/file/privato.h), removed with it when the program ends (the
// file's own address with the topic when that page cannot be written).
QUrl indirizzoguida(const QString& file, const QString& argomento);

// The program speaks Italian: numbers, dates and the first day of the week
// as in Italy for every widget (the default locale), and Qt's own texts
// (file, print and colour dialogs, the child windows' menu) in Italian where
// the Qt translations are installed. Once per program, before its first
// window: a window takes the locale when it is made.
void parlaitaliano();

// Called by every question before it is asked: inside a transaction of the
// archives, or while a Trattieni lives, it warns (qWarning) and tells the
// responder; otherwise nothing.
void domandaintransazione(const QString& cosa);

// nullptr restores the real dialogs.
void installarisponditore(Risponditore* r);
Risponditore* risponditoreinstallato();

// The clock: today's date, fixed by tests through impostaoggi (an invalid
// date restores the real clock).
QDate oggi();
void impostaoggi(const QDate& d);

// The program directory, without a trailing separator: the folder of the
// executable, or the folder set by impostacartellaprogramma (an empty text
// restores the executable's folder).
QString cartellaprogramma();
void impostacartellaprogramma(const QString& cartella);

}  // namespace ui
