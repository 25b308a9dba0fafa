/*
 * Creates three text fields as children of the given widget and pairs them with captions in a form
 * layout.
 */
#include "warehouse/campiselezione.h"

#include <QFormLayout>

#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"

CampiSelezione campiselezione(QWidget* padre) {
    CampiSelezione c;
    c.text2 = controlli::campo(padre, QStringLiteral("text2"));
    c.text3 = controlli::campo(padre, QStringLiteral("text3"));
    c.text4 = controlli::campo(padre, QStringLiteral("text4"));
    // Created without a parent: the caller has to place it in a layout or widget of its own.
    c.layout = new QFormLayout;
    c.layout->addRow(QStringLiteral("Categoria:"), c.text2);
    c.layout->addRow(QStringLiteral("Campo libero 1:"), c.text3);
    c.layout->addRow(QStringLiteral("Campo libero 2:"), c.text4);
    return c;
}
