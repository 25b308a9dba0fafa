#pragma once
// The fields of a window that cannot show the widest value they take, page
// by page of its tab strips.
#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QTabWidget>

#include "platform/controls/campotesto.h"
#include "platform/controls/misure.h"

// Each field shown, every page of every tab strip in turn (a page the
// window keeps unavailable too): "name: widest value, text area" for each
// field whose text area is narrower than the widest value it takes.
inline QStringList campistretti(QWidget* finestra) {
    QStringList stretti;
    auto misura = [&] {
        QCoreApplication::sendPostedEvents();
        for (controlli::CampoTesto* c : finestra->findChildren<controlli::CampoTesto*>()) {
            if (!c->isVisible()) continue;
            const QString valore = controlli::testopiulungo(c);
            const int area = controlli::areatesto(c);
            const QString voce = c->objectName() + ": \"" + valore + "\" " +
                                 QString::number(c->fontMetrics().horizontalAdvance(valore)) + " > " +
                                 QString::number(area);
            // The line edit scrolls a text that with one more pixel passes
            // its area.
            if (!valore.isEmpty() && c->fontMetrics().horizontalAdvance(valore) + 1 > area && !stretti.contains(voce))
                stretti << voce;
        }
    };
    misura();
    for (QTabWidget* schede : finestra->findChildren<QTabWidget*>()) {
        const int prima = schede->currentIndex();
        for (int i = 0; i < schede->count(); ++i) {
            const bool disponibile = schede->isTabEnabled(i);
            schede->setTabEnabled(i, true);
            schede->setCurrentIndex(i);
            misura();
            schede->setTabEnabled(i, disponibile);
        }
        schede->setCurrentIndex(prima);
    }
    return stretti;
}
