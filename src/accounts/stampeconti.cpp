#include "accounts/stampeconti.h"

#include <QPushButton>

#include "platform/controls/tasti.h"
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
    controlli::tastipredefiniti(finestra, ok, annulla);
}
