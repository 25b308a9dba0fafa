#pragma once
// Small platform services the main window needs and platform/ui does not
// offer yet: the program directory, the hourglass pointer, opening a file or
// address with the desktop's viewer and starting an outside program.
// TODO: replace with the platform/ui functions of the same purpose once they
// land; tests redirect the outside world through impostaesterno().
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace shell {

// Where the program file lies ("rr" and the help file sit beside it), without
// the closing "/". A test points it at a folder of its own.
QString cartellaprogramma();
void impostacartellaprogramma(const QString& cartella);  // empty: the real one

void puntatoreattesa();
void puntatorenormale();

// Opens an address with the desktop's viewer; starts a program detached.
// Both report nothing: the callers ignore a failure.
void apriindirizzo(const QUrl& indirizzo);
bool avviaprogramma(const QString& programma, const QStringList& argomenti);

// In tests: every outside request goes to `f` (program "" for an address
// opened with the viewer); nullptr restores the real desktop.
using Esterno = std::function<bool(const QString& programma, const QStringList& argomenti)>;
void impostaesterno(Esterno f);

}  // namespace shell
