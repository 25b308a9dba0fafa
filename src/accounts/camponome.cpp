/*
 * Builds the name field and switches its background together with the F5 hint as the focus comes
 * and goes.
 */
#include "accounts/camponome.h"

#include <QLineEdit>
#include <QPalette>

#include "platform/controls/campotesto.h"
#include "shell/registro.h"

controlli::CampoTesto* camponome(QWidget* padre, const QString& nome) {
    auto* t = new controlli::CampoTesto(padre);
    t->setObjectName(nome);
    t->setMaxLength(30);
    t->setMinimumWidth(300);
    return t;
}

void evidenziaricerca(QLineEdit* campo, bool acceso) {
    // Works on a copy of the field's own palette, so the other colours stay.
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, acceso ? QColor(255, 255, 192) : QColor(Qt::white));
    campo->setPalette(p);
    if (acceso)
        statoricercaf5();
    else
        puliscistato();
}
