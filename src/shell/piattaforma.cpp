/*
 * Puts the desktop calls of the shell behind two settable values: a fixed folder replaces the real
 * program directory, a substitute function every outside request.
 */
#include "shell/piattaforma.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace shell {
namespace {
QString cartellafissa;
Esterno esterno;
}  // namespace

QString cartellaprogramma() {
    return cartellafissa.isEmpty() ? QCoreApplication::applicationDirPath() : cartellafissa;
}
void impostacartellaprogramma(const QString& cartella) { cartellafissa = cartella; }

void puntatoreattesa() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setOverrideCursor(Qt::WaitCursor);
}
void puntatorenormale() {
    // Override cursors stack up, so after two calls of puntatoreattesa() a single restore would
    // leave the hourglass; the loop pops until none is left. Without a QApplication there is no
    // pointer to change.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void apriindirizzo(const QUrl& indirizzo) {
    if (esterno) {
        esterno(QString(), {indirizzo.toString()});
        return;
    }
    QDesktopServices::openUrl(indirizzo);
}

bool avviaprogramma(const QString& programma, const QStringList& argomenti) {
    if (esterno) return esterno(programma, argomenti);
    return QProcess::startDetached(programma, argomenti);
}

void impostaesterno(Esterno f) { esterno = std::move(f); }

}  // namespace shell
