// A window of the window kit shown on a real display, for a screen reader to
// read over the accessibility bus: fields captioned beside and above them in
// a frame with a title of its own, a list box, a row of fields under one
// heading and the arrows of a spin control. It runs until it is ended.
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/spin.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setObjectName(QStringLiteral("PROVA"));
    w.setWindowTitle(QStringLiteral("Emissione documenti"));
    auto* colli = new QGroupBox(QStringLiteral("Colli"), &w);
    auto* g = new QGridLayout(colli);
    g->addWidget(controlli::etichetta(colli, QStringLiteral("Label1"), QStringLiteral("Numero")), 0, 0);
    g->addWidget(controlli::numero(colli, QStringLiteral("colli"), 5, 0), 0, 1);
    g->addWidget(controlli::etichetta(colli, QStringLiteral("Label2"), QStringLiteral("Peso netto")), 1, 0);
    g->addWidget(controlli::numero(colli, QStringLiteral("pesonetto"), 7, 2), 1, 1);
    auto* anno = new QComboBox(&w);
    anno->setObjectName(QStringLiteral("Combo1"));
    anno->addItems({QStringLiteral("2025"), QStringLiteral("2026")});
    auto* spin = new controlli::Spin(&w);
    spin->setObjectName(QStringLiteral("Spin"));
    spin->impostanomi(QStringLiteral("Riga successiva"), QStringLiteral("Riga precedente"));
    auto* v = new QVBoxLayout(&w);
    v->addWidget(colli);
    auto* h = new QHBoxLayout;
    h->addWidget(controlli::etichetta(&w, QStringLiteral("Label3"), QStringLiteral("Anno:")));
    h->addWidget(anno);
    h->addWidget(spin);
    v->addLayout(h);
    w.show();
    std::printf("pronta\n");
    std::fflush(stdout);
    return app.exec();
}
