#include <QApplication>
#include <QMap>
#include <QPointer>

#include "shell/finestraprincipale.h"

namespace {
QMap<QString, CreaFinestra>& fabbriche() {
    static QMap<QString, CreaFinestra> m;
    return m;
}
QMap<QString, QPointer<QWidget>>& caricate() {
    static QMap<QString, QPointer<QWidget>> m;
    return m;
}
QMap<int, QString>& pannelli() {
    static QMap<int, QString> m;
    return m;
}
}  // namespace

void registrafinestra(const QString& nome, CreaFinestra crea) { fabbriche()[nome] = std::move(crea); }

bool finestraregistrata(const QString& nome) { return fabbriche().contains(nome); }

QWidget* finestracaricata(const QString& nome) {
    auto it = caricate().find(nome);
    return it == caricate().end() ? nullptr : it->data();
}

QWidget* caricafinestra(const QString& nome) {
    if (QWidget* w = finestracaricata(nome)) return w;
    auto it = fabbriche().find(nome);
    if (it == fabbriche().end()) return nullptr;
    QWidget* w = (*it)();
    if (w) {
        w->setObjectName(nome);
        w->setAttribute(Qt::WA_DeleteOnClose);
        caricate()[nome] = w;
    }
    return w;
}

void impostapannello(int pannello, const QString& testo) { pannelli()[pannello] = testo; }
QString testopannello(int pannello) { return pannelli().value(pannello); }
void puliscistato() { impostapannello(2, QString()); }
void statoricercaf5() { impostapannello(2, QStringLiteral("F5 ricerca facilitata")); }
void statoricercaf5f6() { impostapannello(2, QStringLiteral("F5 F6 ricerca facilitata")); }

int contafinestre() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) ++n;
    return n;
}
