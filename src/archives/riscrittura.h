#pragma once
// One record of an open archive stored over what the archive holds now,
// under the record's lock: a window that loaded a record earlier stores only
// over the record as it loaded it, or puts its own changes into the record as
// it stands, so that another workstation's save in between is never undone.
#include <QString>

#include <functional>
#include <optional>

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/tracciati.h"
#include "archives/variabili.h"

// The status of a store that the caller refused, the record being no longer
// as it was loaded.
constexpr qint16 recordcambiato = -1;

// Where a failure is reported (erroriarchivi): the archive's number and the
// positions of the read (operation 5), the lock or the write (4) and the
// removal (6).
struct PosizioniRiscrittura {
    qint16 archivio = 0;
    qint16 lettura = 0;
    qint16 scrittura = 0;
    qint16 cancellazione = 0;
};

// Two records alike field by field, or both missing.
template <Tracciato R>
bool stessorecord(const std::optional<R>& a, const std::optional<R>& b) {
    if (!a || !b) return !a && !b;
    return stessorecord(*a, *b);
}

// Locks `chiave` of the open archive `handle` (waiting as bloccarecord),
// reads the record as it stands into `record` (none when there is none) and
// hands it to `cambia`. That makes `record` what is to be stored (none: the
// record removed) and gives true, or gives false to refuse: nothing is
// written and `record` holds what the archive holds. The write is flushed and
// the lock given back before a failure is reported; `rilascia`, when given,
// runs then too (also when the lock was never granted), before any report:
// what the caller holds beside the record goes back there. Returns 0 when stored,
// `recordcambiato` when refused, or the status of the call that failed
// (`statoisam` too).
// `versione`, when given, spares the read of a record the caller holds: it
// comes with the archive's commit counter (VmxVersione) taken before the
// caller read `record` or once it last stored it (0: not known). When the
// counter is still that under the lock, nobody has written in the archive
// since, and `cambia` gets `record` as given. It leaves with the counter
// after the store, taken before the lock is given back (0 when nothing was
// stored).
template <Tracciato R>
qint16 riscrivisottoblocco(qint32 handle, const QString& chiave, std::optional<R>& record,
                           const std::function<bool(std::optional<R>&)>& cambia, const PosizioniRiscrittura& p,
                           const std::function<void()>& rilascia = {}, quint32* versione = nullptr) {
    const quint32 letto = versione ? *versione : 0;
    if (versione) *versione = 0;
    qint16 stato = bloccarecord(handle, chiave);
    if (stato != 0) {
        // The store could not begin.
        if (rilascia) rilascia();
        statoisam = stato;
        erroriarchivi(4, p.archivio, p.scrittura);
        return stato;
    }
    qint16 operazione = 0, posizione = 0;
    if (letto != 0 && VmxVersione(handle) == letto) {
        stato = record ? 0 : 1;
    } else {
        QString trovata, primaria;
        R attuale;
        stato = VmxGet(handle, 0, 1, chiave, trovata, primaria, attuale);
        if (stato == 0 || stato == 1) record = stato == 0 ? std::optional<R>(std::move(attuale)) : std::nullopt;
    }
    if (stato == 0 || stato == 1) {
        const bool esisteva = stato == 0;
        if (!cambia(record)) {
            stato = recordcambiato;
        } else if (record) {
            stato = VmxPut(handle, chiave, *record, 0);
            operazione = 4;
            posizione = p.scrittura;
        } else {
            stato = esisteva ? VmxDelete(handle, chiave) : 0;
            // Removed meanwhile: nothing left to remove.
            if (stato == 1) stato = 0;
            operazione = 6;
            posizione = p.cancellazione;
        }
        VmxFlush(handle);
        if (versione && stato == 0) *versione = VmxVersione(handle);
    } else {
        operazione = 5;
        posizione = p.lettura;
    }
    VmxUnlock(handle, chiave);
    if (rilascia) rilascia();
    statoisam = stato;
    if (stato != 0 && stato != recordcambiato) erroriarchivi(operazione, p.archivio, posizione);
    statoisam = stato;
    return stato;
}
