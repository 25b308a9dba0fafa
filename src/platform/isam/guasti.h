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

namespace isam {
// The stand-in set for the archive, for the verification calls themselves.
std::optional<VmxEsitoSimulato> esitosimulato(const QString& archivio, bool riparazione);
}  // namespace isam
