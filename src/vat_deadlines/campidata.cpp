/*
 * Builds the small pieces of a window (radio groups, masked date fields, amount fields, a dividing
 * line) and checks what was typed in them. New widgets belong to the parent passed in, which
 * deletes them. Both entry checks put the focus back on the field and return false on refusal, so
 * a caller can stop at the first one.
 */
#include "vat_deadlines/campidata.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QPointer>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "shell/registro.h"

QRadioButton* opzione(QWidget* padre, const char* nome, const char* testo) {
    auto* o = new QRadioButton(QString::fromUtf8(testo), padre);
    o->setObjectName(QLatin1String(nome));
    return o;
}

// The lists are walked in step: `nomi` needs a pair (object name, caption) for each entry of
// `opzioni`, which can't be empty because its first button starts checked.
QGroupBox* gruppo(QWidget* padre, std::initializer_list<QRadioButton**> opzioni,
                  std::initializer_list<std::pair<const char*, const char*>> nomi) {
    auto* g = new QGroupBox(padre);
    auto* l = new QVBoxLayout(g);
    auto nome = nomi.begin();
    for (QRadioButton** o : opzioni) {
        *o = opzione(g, nome->first, nome->second);
        l->addWidget(*o);
        ++nome;
    }
    (*opzioni.begin())[0]->setChecked(true);
    return g;
}

controlli::CampoTesto* campodata(QWidget* padre, const QString& nome) {
    auto* c = new controlli::CampoTesto(padre);
    c->setObjectName(nome);
    c->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    c->setFixedWidth(90);
    return c;
}

void entratadata(controlli::CampoTesto* campo) {
    campo->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    campo->impostatesto(mascheradata);
    campo->setCursorPosition(0);
}

bool datavuota(const QString& testo) {
    return testo.isEmpty() || testo == mascheradata || testo == QLatin1String("__/__/____");
}

// With `euro` at 1 amounts have two decimals, up to 999999.99 either way; otherwise they are
// whole, up to eleven digits.
void impostaimporto(controlli::CampoNumerico* campo) {
    if (euro == 1) {
        campo->impostacifre(6, 2);
        campo->impostalimiti(-999999.99, 999999.99);
    } else {
        campo->impostacifre(11, 0);
        campo->impostalimiti(-99999999999.0, 99999999999.0);
    }
}

QFrame* lineapulsanti(QWidget* padre) {
    auto* Line1 = new QFrame(padre);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    return Line1;
}

// Zero counts as not entered, so a typed 0 is refused too.
bool numeroinserito(controlli::CampoNumerico* campo, const char* mancante) {
    if (campo->valore() != 0) return true;
    controlli::rifiuto(QString::fromUtf8(mancante));
    campo->setFocus();
    return false;
}

bool datainserita(controlli::CampoTesto* campo, const char* mancante, bool (*controllo)(QString&), QString& data) {
    data = campo->testo();
    if (datavuota(data)) {
        controlli::rifiuto(QString::fromUtf8(mancante));
        campo->setFocus();
        return false;
    }
    // `controllo` may rewrite `data`; the field keeps its own text.
    if (!controllo(data)) {
        campo->setFocus();
        return false;
    }
    return true;
}
