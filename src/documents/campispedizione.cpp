/*
 * Applies the entry rules of the shipping fields and moves their values between the controls and
 * the program's data. The entry and exit functions each act on one field and keep no state, so a
 * window has to call them as the focus comes and goes. leggispedizione and mostraspedizione work
 * in opposite directions over the same option numbers, so a change to the coding must be made in
 * both.
 */
#include "documents/campispedizione.h"

#include <QAbstractButton>

#include "archives/ammissibili.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "documents/registrazione.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

bool uscitacolli(controlli::CampoTesto* colli) {
    if (colliammessi(colli->text())) return true;
    // The box names what is wrong; the focus back shows where.
    controlli::rifiuto(testonumerononvalido());
    colli->setFocus();
    return false;
}

void entratadatatrasporto(controlli::CampoTesto* data) {
    data->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    data->impostatesto(oggi);
}

void uscitadatatrasporto(controlli::CampoTesto* data) {
    QString t = data->testo();
    if (t.isEmpty() || t == QLatin1String("__/__/____")) {
        // The mask comes off before the clearing, so that an unused date is left as an empty field
        // without placeholders; entratadatatrasporto puts the mask back.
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
    // The numbers are those mostraspedizione reads back: with only vettore checked amezzo is 2,
    // and 2 checks vettore again.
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

void mostraspedizione(const CampiSpedizione& c, const recdocumento& d) {
    // The range is tested first because the chain ends in destinatario: without the test an amezzo
    // of 0 would check that button.
    if (d.amezzo >= 1 && d.amezzo <= 3) (d.amezzo == 1 ? c.mittente : d.amezzo == 2 ? c.vettore : c.destinatario)->setChecked(true);
    if (d.porto == 1) c.franco->setChecked(true);
    if (d.porto == 2) c.assegnato->setChecked(true);
    if (!d.vettorenome.isEmpty()) c.vettorenome->setText(d.vettorenome);
    if (!d.vettorevia.isEmpty()) c.vettorevia->setText(d.vettorevia);
    if (!d.aspetto.isEmpty()) c.aspetto->setText(d.aspetto);
    auto numero = [](controlli::CampoTesto* campo, double valore) {
        // The cast gives null for a field that is not a CampoNumerico, and such a field keeps its
        // text.
        if (auto* n = qobject_cast<controlli::CampoNumerico*>(campo)) n->impostavalore(valore);
    };
    numero(c.colli, d.colli);
    numero(c.pesonetto, d.pesonetto);
    numero(c.pesolordo, d.pesolordo);
    if (!d.causale.isEmpty()) c.causale->setText(d.causale);
    if (!d.datatrasporto.isEmpty()) {
        c.data->impostamaschera(QStringLiteral("%%/%%/%%%%"));
        c.data->impostatesto(formattadata(chiaveadata(d.datatrasporto)));
    }
    if (!d.oratrasporto.isEmpty()) {
        c.ora->impostamaschera(QStringLiteral("%%.%%"));
        c.ora->impostatesto(d.oratrasporto);
    }
}
