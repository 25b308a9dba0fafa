#pragma once
// The reads the agreement of the years (accordoanni.h) takes made ahead of
// it while a restore extracts its backup. Shared by the files of the
// agreement alone.
#include <QString>

#include <future>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/isam/isam.h"
#include "year_end/vociriportate.h"

// What was read of the carried items of a pair ahead of the agreement,
// each with the archive's commit counter then: by statoriporti, the items
// of an old year the restore does not replace; by LettureAvanti, the
// archives the restore brings back (read from their extracted copies) and
// the copies of a next year it leaves in place.
struct LettureAnticipate {
    struct Lettura {
        quint32 versione = 0;
        std::vector<accordo::Voce> originali;
    };
    struct Copie {
        quint32 versione = 0;
        qint64 letti = 0;  // the records walked, copies or not
        std::vector<accordo::CopiaLetta> copie;
    };
    // By "azienda anno codice " (radicedi): the old year's items, and the
    // copies the next year holds, each read on a thread of its own (none
    // when it did not read).
    std::map<QString, std::future<std::optional<Lettura>>> originali;
    std::map<QString, std::future<std::optional<Copie>>> copie;
    // The read of `radice` when the archive open as `h` was not written
    // since, waited for and taken away; none otherwise.
    std::optional<Lettura> prendi(const QString& radice, qint32 h) {
        std::optional<Lettura> l = attendi(originali, radice);
        return l && valida(l->versione, h) ? std::move(l) : std::nullopt;
    }
    std::optional<Copie> prendicopie(const QString& radice, qint32 h) {
        std::optional<Copie> c = attendi(copie, radice);
        return c && valida(c->versione, h) ? std::move(c) : std::nullopt;
    }

private:
    static bool valida(quint32 versione, qint32 h) {
        const quint32 ora = VmxVersione(h);
        return ora != 0 && ora == versione;
    }
    // A read made on a thread of its own, waited for and taken away.
    template <class T>
    static std::optional<T> attendi(std::map<QString, std::future<std::optional<T>>>& letture,
                                    const QString& radice) {
        const auto i = letture.find(radice);
        if (i == letture.end()) return std::nullopt;
        std::future<std::optional<T>> f = std::move(i->second);
        letture.erase(i);
        return f.valid() ? f.get() : std::nullopt;
    }
};
