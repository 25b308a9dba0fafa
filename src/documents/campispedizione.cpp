#include "documents/campispedizione.h"

#include "archives/date.h"
#include "archives/variabili.h"
#include "documents/registrazione.h"
#include "platform/controls/campotesto.h"
#include "platform/ui/ui.h"

void uscitacolli(controlli::CampoTesto* colli) {
    if (!colliammessi(colli->text())) {
        ui::beep();
        colli->setFocus();
    }
}

void entratadatatrasporto(controlli::CampoTesto* data) {
    data->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    data->impostatesto(oggi);
}

void uscitadatatrasporto(controlli::CampoTesto* data) {
    QString t = data->testo();
    if (t.isEmpty() || t == QLatin1String("__/__/____")) {
        data->impostamaschera(QString());
        data->clear();
        return;
    }
    if (!controlladataanno(t)) data->setFocus();
}

void entrataoratrasporto(controlli::CampoTesto* ora) { ora->impostamaschera(QStringLiteral("%%.%%")); }

void uscitaoratrasporto(controlli::CampoTesto* ora) {
    const QString t = ora->testo();
    if (t.isEmpty() || t == QLatin1String("__.__")) {
        ora->impostamaschera(QString());
        ora->clear();
    }
}
