#pragma once
// The failure hook of the archive layer: the price-list, document, warehouse
// and registration postings (and the verify and repair windows) test their
// failure paths with it, without damaging a file or filling a disk.
//
// An armed failure makes the n-th call (1-based, counted from arming) of one
// kind on one archive return a chosen status without touching the file. The
// archive is named as callers name it (path without extension, or its ".isd"
// path); the call concerns it when made through a handle of that data file
// (VmxGet, VmxPut, VmxDelete), when the transaction names one of its handles
// (VmxBeginTrans) or joins it (VmxCommitTrans), when it is the archive
// created (VmxCreate: nothing is created). A write refused because its
// transaction has failed already is not counted.
//
// A fired VmxPut or VmxDelete inside a transaction with 11, 12, 13 or 14 leaves
// the transaction as the real failure does: rolled back and failed, so every
// later write through it returns that status and so does VmxCommitTrans. A
// fired VmxCommitTrans rolls everything back and ends the transaction.
//
// Several failures may be armed at once; each fires once. Unarmed, every call
// pays one look at an empty list.
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

enum class VmxChiamata { get, put, del, commit, begin, crea };

void VmxArmaGuasto(const QString& archivio, VmxChiamata chiamata, int ennesima, qint16 stato);

// What VTVal (VmxSimulaVerifica) or VTRepair and VTRebuild
// (VmxSimulaRiparazione) return for the archive, in place of examining its
// file, on every call until replaced, cleared (std::nullopt) or disarmed.
// Counts come back as 0.
struct VmxEsitoSimulato {
    qint16 stato = 0;
    QString messaggio;
};
void VmxSimulaVerifica(const QString& archivio, const std::optional<VmxEsitoSimulato>& esito);
void VmxSimulaRiparazione(const QString& archivio, const std::optional<VmxEsitoSimulato>& esito);

// Disarms every failure and clears every stand-in.
void VmxDisarmaGuasti();

// `f` runs after every VmxPut and VmxDelete that wrote (nullptr: nothing):
// the tests that kill a writer between two of its writes count them there.
// Not cleared by VmxDisarmaGuasti.
void VmxDopoScrittura(void (*f)());

// `f` runs after each step of a repair's replacement of the damaged file
// (1: the damaged file kept under its new name, 2: its journal moved beside
// it, 3: the repaired file in its place, 4: the work folder gone); nullptr:
// nothing. The tests that stop a repair between two steps stop it there.
// Not cleared by VmxDisarmaGuasti.
void VmxDopoPassoRiparazione(void (*f)(int passo));

// ---- inside the archive layer ----------------------------------------------

namespace isam {

struct Archivio;

// The stand-in set for the archive, for the verification calls themselves.
std::optional<VmxEsitoSimulato> esitosimulato(const QString& archivio, bool riparazione);

// The absolute path of an archive's data file, as the failures name it.
QString percorsodi(const QString& archivio);
// 0, or the status of the armed failure a call of kind `c` through handle
// `a` fires; for a write, one fired inside a transaction fails it.
qint16 guasto(VmxChiamata c, const Archivio* a);
qint16 guastoscrittura(VmxChiamata c, const Archivio* a);
extern void (*doposcrittura)();

// The failures armed by VmxArmaGuasto.
struct Guasto {
    QString percorso;
    VmxChiamata chiamata;
    int ennesima;
    qint16 stato;
    int contate = 0;
};
extern std::vector<Guasto> guasti;

// 0, or the status of the armed failure this call of kind `c` fires; `tocca`
// tells whether the call concerns an archive (by its data file's path).
template <class Tocca>
qint16 scatta(VmxChiamata c, Tocca tocca) {
    if (guasti.empty()) return 0;
    qint16 stato = 0;
    for (auto it = guasti.begin(); it != guasti.end();) {
        if (it->chiamata == c && tocca(it->percorso) && ++it->contate == it->ennesima) {
            if (!stato) stato = it->stato;
            it = guasti.erase(it);
        } else {
            ++it;
        }
    }
    return stato;
}

}  // namespace isam
