/*
 * Adds the controls of a calculated price-list print to its base window and turns the user's
 * choices into a price function. The constructor fills the base's layouts and ends with finisci.
 * completa later reads the controls into the parameters: a heading, and a function that passes a
 * price through calcolaprezzolistino.
 */
#include "articles/calclist.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "articles/listini.h"
#include "platform/controls/campotesto.h"
#include "platform/ui/ui.h"

CALCLIST::CALCLIST(QWidget* parent)
    : FinestraListino(QStringLiteral("CALCLIST"), QStringLiteral("Stampa listino calcolato"), parent) {
    text6 = campo("text6");
    Sconto1 = campo("Sconto1");
    sconto2 = campo("sconto2");
    sconto3 = campo("sconto3");
    Check2 = new QCheckBox(QStringLiteral("Converti in Euro"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    auto* sconti = new QHBoxLayout;
    sconti->addWidget(Sconto1);
    sconti->addWidget(sconto2);
    sconti->addWidget(sconto3);
    campi->addRow(QStringLiteral("Intestazione:"), text6);
    campi->addRow(QStringLiteral("Sconto/Maggior.:"), sconti);
    campi->addRow(Check2);

    // The row number is the rule number handed to arrotondaprezzo, so the rows must keep the order
    // of RegolaArrotondamento: row 5, "nnnnn,00", is arrotondaunita.
    const struct {
        const char* nome;
        const char* testo;
    } regole[] = {{"Option6", "Nessuno"},   {"Option20", "nnnnn,nn"}, {"Option7", "nnnnn,n5"}, {"Option8", "nnnnn,10"},
                  {"Option9", "nnnnn,50"},  {"Option10", "nnnnn,00"}, {"Option11", "nnnn5,00"}, {"Option12", "nnn10,00"},
                  {"Option13", "nnn50,00"}, {"Option14", "nn100,00"}, {"Option15", "nn500,00"}};
    auto* g = new QGroupBox(QStringLiteral("Arrotondamento"), this);
    auto* v = new QVBoxLayout(g);
    for (size_t i = 0; i < arrotondamento.size(); ++i) {
        arrotondamento[i] = new QRadioButton(QString::fromLatin1(regole[i].testo), g);
        arrotondamento[i]->setObjectName(QString::fromLatin1(regole[i].nome));
        v->addWidget(arrotondamento[i]);
    }
    arrotondamento[1]->setChecked(true);
    // Beside the fields, as in the price-list update: stacked under them
    // the eleven options would take the window past a 1024x768 screen.
    accanto->addWidget(g);
    accanto->addStretch();
    finisci();
}

void CALCLIST::completa(ParametriListino& p) const {
    p.intestazione = intestazionecalcolato(ui::oggi().toString(QStringLiteral("dd/MM/yyyy")), text6->text());
    int regola = 0;
    for (size_t i = 0; i < arrotondamento.size(); ++i)
        if (arrotondamento[i]->isChecked()) regola = int(i);
    const QString s1 = Sconto1->text(), s2 = sconto2->text(), s3 = sconto3->text();
    const bool ineuro = Check2->isChecked();
    // Captured by value, so the function never touches the controls again. With "10", "-5" and an
    // empty third box, 100 becomes 110, then 104.5, and the empty text adds 0; conversion and
    // rounding come after the percentages.
    p.prezzo = [s1, s2, s3, ineuro, regola](double prezzo) {
        return calcolaprezzolistino(prezzo, s1, s2, s3, ineuro, regola);
    };
}
