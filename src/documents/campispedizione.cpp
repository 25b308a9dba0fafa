#include "documents/campispedizione.h"

#include <QAbstractButton>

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

DatiSpedizione leggispedizione(const CampiSpedizione& c) {
    DatiSpedizione s;
    s.porto = c.franco->isChecked() ? 1 : c.assegnato->isChecked() ? 2 : 0;
    s.amezzo = c.mittente->isChecked() ? 1 : c.vettore->isChecked() ? 2 : c.destinatario->isChecked() ? 3 : 0;
    s.vettorenome = c.vettorenome->text();
    s.vettorevia = c.vettorevia->text();
    s.aspetto = c.aspetto->text();
    s.colli = c.colli->text();
    s.pesonetto = c.pesonetto->text();
    s.pesolordo = c.pesolordo->text();
    s.causale = c.causale->text();
    const QString data = c.data->testo();
    s.datatrasporto = data == QLatin1String("__/__/____") ? QString() : data;
    const QString ora = c.ora->testo();
    s.oratrasporto = ora == QLatin1String("__.__") ? QString() : ora;
    return s;
}
