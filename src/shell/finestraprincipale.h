#pragma once
// What the main window lends every other window: the registry of windows by
// name, the status bar's panels and key hints, and the count of visible
// windows. Subsystems register their windows here at program start; the menu
// entries and toolbar buttons of windows not registered stay disabled.
#include <QString>
#include <QWidget>

#include <functional>

// Creates a window (not shown). The shell keeps one instance per name.
using CreaFinestra = std::function<QWidget*()>;

void registrafinestra(const QString& nome, CreaFinestra crea);
bool finestraregistrata(const QString& nome);
// The loaded instance, or nullptr when the window is not loaded.
QWidget* finestracaricata(const QString& nome);
// The loaded instance, creating it (hidden) when needed; nullptr when no
// subsystem registered the name.
QWidget* caricafinestra(const QString& nome);

// Status bar: panel n (1-based) of `StatusBar1`.
void impostapannello(int pannello, const QString& testo);
QString testopannello(int pannello);
// Key hints of panel 2.
void puliscistato();
void statoricercaf5();
void statoricercaf5f6();

// Loaded windows whose visible flag is set, the main window included.
int contafinestre();
