/*
 * Keeps one table of document kinds and builds the option frame from it, so a row added there also
 * gets a button, and formats document numbers.
 */
#include "document_maint/opzioni.h"

#include <QGridLayout>
#include <QGroupBox>

#include <cmath>

const std::array<OpzioneDocumento, 9>& opzionidocumento() {
    static const std::array<OpzioneDocumento, 9> t = {{
        {1, "Offerta", 1, "of", false},
        {2, "Conferma ordine", 2, "co", false},
        {4, "Bolla vendita", 4, "bv", false},
        {5, "Bolla reso", 7, "br", true},
        {8, "Fattura vendita", 6, "fv", false},
        {9, "Nota credito", 9, "nc", false},
        {10, "Ordine fornitore", 10, "or", true},
        {11, "Bolla carico", 11, "bc", true},
        {12, "Corrispettivo", 12, "rr", false},
    }};
    return t;
}

QGroupBox* cornicetipi(QWidget* parent, int ultima, std::vector<QRadioButton*>& opzioni) {
    auto* f = new QGroupBox(QStringLiteral("Documento"), parent);
    f->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(f);
    // Emptied first, so that position k matches table row k even when the caller reuses the
    // vector.
    opzioni.clear();
    int k = 0;
    for (const OpzioneDocumento& o : opzionidocumento()) {
        auto* b = new QRadioButton(QString::fromUtf8(o.didascalia), f);
        // Named by option index, not by kind: kind 7 becomes Option5, while kind 12 takes `ultima`
        // in place of its own 12.
        b->setObjectName(QStringLiteral("Option%1").arg(o.tipo == 12 ? ultima : o.opzione));
        // Five in the left column, four in the right.
        g->addWidget(b, k < 5 ? k : k - 5, k < 5 ? 0 : 1);
        if (o.tipo == 6) b->setChecked(true);
        opzioni.push_back(b);
        ++k;
    }
    return f;
}

QString numerodocumento(double valore) {
    // Five is a minimum width: 12 gives "00012", but 123456 keeps all six digits.
    return QStringLiteral("%1").arg(qint64(std::llround(valore)), 5, 10, QLatin1Char('0'));
}
