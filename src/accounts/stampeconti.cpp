#include "accounts/stampeconti.h"

#include <QPushButton>
#include <QShortcut>

#include "platform/ui/ui.h"
#include "printing/anteprima.h"

void stampapagine(const std::vector<QStringList>& pagine, bool anteprima) {
    iniziadocumento(anteprima);
    for (size_t i = 0; i < pagine.size(); ++i) {
        if (i > 0) nuovapagina();
        for (const QString& riga : pagine[i]) stampariga(riga);
    }
    ui::impostapuntatore(ui::normale);
    chiudidocumento(anteprima);
}

void tastiokannulla(QWidget* finestra, QPushButton* ok, QPushButton* annulla) {
    ok->setDefault(true);
    for (auto k : {Qt::Key_Return, Qt::Key_Enter})
        QObject::connect(new QShortcut(k, finestra), &QShortcut::activated, ok, &QPushButton::click);
    QObject::connect(new QShortcut(Qt::Key_Escape, finestra), &QShortcut::activated, annulla, &QPushButton::click);
}
