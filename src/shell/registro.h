#pragma once
// The services of the shell that every window uses without holding the main
// window: the registry of windows by name, the status bar's panels and key
// hints, the count of visible windows, the opening patterns of the menu, the
// edit and chart pop-up menus, the end of the program. The main window hands
// itself to them as it is made (FinestraServita): they never name its class,
// and a window that uses them depends on the registry alone.
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;

// Creates a window (not shown). The shell keeps one instance per name; a
// factory that returns nullptr is a window that cannot be loaded. A window
// kept loaded while hidden is shown again without loading it again: when it
// has the slot `rileggi()`, the shell calls it first, so that the window
// reads afresh what its load read from the archives (its VAT codes, the
// lists of its drop-downs, the parameters it copied).
using CreaFinestra = std::function<QWidget*()>;

void registrafinestra(const QString& nome, CreaFinestra crea);
bool finestraregistrata(const QString& nome);
// The names of every registered window, in order.
QStringList finestreregistrate();
// The loaded instance, or nullptr when the window is not loaded.
QWidget* finestracaricata(const QString& nome);
// The loaded instance, creating it (hidden) when needed; nullptr when no
// subsystem registered the name or the window cannot be created.
QWidget* caricafinestra(const QString& nome);
// Every loaded window, by name.
QMap<QString, QWidget*> finestrecaricate();
// Forgets every registration (tests).
void azzeraregistro();

// Status bar: panel n (1-based) of `StatusBar1`.
void impostapannello(int pannello, const QString& testo);
QString testopannello(int pannello);
// Key hints of panel 2.
void puliscistato();
void statoricercaf5();
void statoricercaf5f6();

// A loaded window whose visible flag is not set (a minimized child window
// is shown).
bool finestranascosta(const QWidget* w);
// Loaded windows whose visible flag is set, the main window included; a
// minimized child window counts, a window loaded hidden does not.
int contafinestre();

// How a menu entry opens its window.
enum class Schema {
    figlia,          // child window, hourglass while it loads
    figliasemplice,  // child window, pointer untouched
    esclusiva,       // modal, only while no other window is visible
    modale,          // modal, no condition
};
enum Variante {
    svuotanominativo = 1,   // `nominativo` emptied before the window shows
    ripristina = 2,         // a minimized window comes back to normal size
    boxprimapuntatore = 4,  // load error: box first, pointer back after it
    separata = 8,           // a separate window beside the main one
    silenziosa = 16,        // load error passed over without a message
    puntatoreprimabox = 32, // load error: pointer back before the box
    resetpuntatore = 64,    // pointer back to default after the modal window
    testobackup = 128,      // load-error box with the backup text
    testoverifica = 256,    // load-error box with the verification text
};

// Opens a registered window by a pattern; the window, or nullptr when it did
// not open (or, for the modal patterns, after it closed).
QWidget* mostrafinestra(const QString& nome, Schema schema, int varianti = 0);

// Shows the document record `chiave` in the viewer "VISDOC1" for a list
// that leads to documents: nothing for an empty key or without the viewer;
// the viewer is emptied and filled (an open one in place) and shown unless
// the key found no record.
void mostradocumento(const QString& chiave);

// The supplier credit note entry and its toolbar button, disabled while the
// purchase registrations are loaded.
void abilitanotacreditofornitore(bool abilitata);

// Applies toolbar, status bar and background colour from `bufparamr`: start-up
// and the parameters window when it saves.
void applicaparametri();

// The second look-up of the revenue account after the company choice at
// start-up, given by the company administration.
void registracercacontoricavi(std::function<void()> cerca);

// Whether start-up may open the data directory's archives, given by the
// company administration; false once the user was told why not and the
// archives were not mended meanwhile. Start-up then ends.
void registracontrolloarchivi(std::function<bool()> controllo);

// The shared edit menu `pop1` of the edit-control pack. Every window the main
// window loads gets it on a right click of its edit fields.
QMenu* menumodifica();
// The chart menu `pop2`: its actions go to the chart `VtChart1` of the active
// window through the slots impostatipo(int) (1 bars, 3 lines), copia() and
// stampa(); a window without them is left alone.
QMenu* menugrafico();

// Ends the program at once, without the exit steps (start-up failures, the
// company choice closed with its close box). Tests replace the ending.
void terminasubito(int codice = 0);
bool programmaterminato();
void impostaterminazione(std::function<void(int)> f);  // nullptr: the real end

// What the services ask of the main window. The main window gives itself as
// it is made and takes itself back as it goes; without one, the services
// act on the registry alone.
class FinestraServita {
public:
    virtual void aggiornavoci() = 0;
    virtual void aggiornapannello(int pannello, const QString& testo) = 0;
    virtual QWidget* mostra(const QString& nome, Schema schema, int varianti) = 0;
    virtual void applicaparametri() = 0;
    virtual QMenu* menugrafico() const = 0;
    // The main window is shown (it counts among the visible windows).
    virtual bool visibile() const = 0;

protected:
    ~FinestraServita() = default;
};
void impostaprincipale(FinestraServita* p);

// The supplier credit note entry is enabled (abilitanotacreditofornitore).
bool notacreditoabilitato();
// The company administration's look-up of the revenue account, when it gave
// one (registracercacontoricavi).
void ricercacontoricavi();
// The company administration's check of the data directory's archives:
// true when it gave none or when start-up may go on (registracontrolloarchivi).
bool archiviutilizzabili();
