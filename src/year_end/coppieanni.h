#pragma once
// Which pairs of years the agreement of the years (accordoanni.h) judges.
// Shared by the files of the agreement alone.
#include <set>
#include <utility>
#include <vector>

#include "archives/riporti.h"
#include "year_end/accordoanni.h"

namespace accordo {

using CoppiaAnni = std::pair<EsercizioAzienda, EsercizioAzienda>;

// The pairs of a year and the next that hold one of `anni`, and those after
// them up to the company's last year: a copy taken out of a year takes the
// ground from under the copy it was carried on into, which the next pair
// judges. Each with its old year existing (and, with `nuovoesistente`, its
// next year), as `esiste` tells; in year order.
template <class Esiste>
std::set<CoppiaAnni> coppiedi(const std::vector<EsercizioAzienda>& anni, bool nuovoesistente, const Esiste& esiste) {
    std::set<CoppiaAnni> coppie;
    for (const auto& [azienda, anno] : anni) {
        const EsercizioAzienda a{azienda, anno}, prima{azienda, annovicino(anno, -1)};
        if (esiste(prima) && (!nuovoesistente || esiste(a))) coppie.insert({prima, a});
        for (EsercizioAzienda v = a; esiste(v);) {
            const EsercizioAzienda n{azienda, annovicino(v.second, 1)};
            if (n.second.isEmpty() || (nuovoesistente && !esiste(n))) break;
            coppie.insert({v, n});
            v = n;
        }
    }
    return coppie;
}
// The same for the years of the data folder in use.
std::set<CoppiaAnni> coppiedi(const std::vector<EsercizioAzienda>& anni, bool nuovoesistente);

}  // namespace accordo
