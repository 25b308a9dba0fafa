#pragma once
// The field codes of a print layout: "[", three digits and "]", followed by
// blanks up to the field's width. The catalogue lists the fields the layout
// editor offers; the evaluator writes a field's value into the line being
// composed.
#include <QString>

#include <vector>

struct VoceCampo {
    int codice = 0;
    QString didascalia;  // empty for the codes the catalogue does not offer
    int larghezza = 0;
};

// Every code the evaluator knows, in ascending order.
const std::vector<VoceCampo>& codicicampi();
// The fields the layout editor offers, in ascending code order.
std::vector<VoceCampo> elencocampi();
// A catalogue entry as the editor lists it: the caption padded to 46
// characters, the code in brackets, a blank and the width as "(05)".
QString testovoce(const VoceCampo& v);

// Appends the value of the field `codicecampo` to `rigastampa` and moves
// `indice` past the field; a code it does not know appends nothing and moves
// `indice` one column on, past the "[".
void valorecampo();
// The quantity of line `indiceriga` in letters ("12,50" gives "AE,MZ"); empty
// for 0.
QString quantitainlettere();
