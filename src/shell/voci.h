#pragma once
// The menu bar of the main window as data: every menu, submenu, separator
// and entry in menu-bar order, with the window it opens and how.
#include <vector>

#include "shell/registro.h"

enum class Azione {
    menu,           // a menu of the menu bar
    sottomenu,      // a submenu of `contenitore`
    separatore,
    finestra,       // opens `finestra` by `schema` and `varianti`
    cambioazienda,  // company change
    nuovaazienda,   // new company
    esci,
    guida,
    informazioni,
    homepage,
    liveupdate,
};

struct VoceMenu {
    const char* contenitore;  // "" for a menu of the menu bar
    const char* nome;         // objectName
    const char* testo;        // caption, exactly as shown
    Azione azione;
    const char* finestra = "";
    Schema schema = Schema::figlia;
    int varianti = 0;
};

const std::vector<VoceMenu>& vocimenu();

// Toolbar buttons in bar order: key (objectName), tooltip, and either the
// menu entry whose handler it runs or the window it shows.
struct PulsanteBarra {
    const char* chiave;
    const char* suggerimento;
    const char* voce;      // menu entry run by the button, or ""
    const char* finestra;  // window shown by the button, or ""
};

const std::vector<PulsanteBarra>& pulsantibarra();
