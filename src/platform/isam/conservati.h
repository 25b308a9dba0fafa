#pragma once
// The damaged archives a repair keeps beside the ones it repaired, under
// "<archive>.danneggiato" (numbered from 2 where the name is taken:
// "<archive>.danneggiato2" ...), with the journal found beside the damaged
// file moved beside it where there was one ("<kept>-journal"). Nothing of
// the program reads them again: they are the user's, to look into or to
// remove. A backup carries those of the archives it holds, and a restore puts
// them back beside their archives.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <vector>

struct VmxConservato {
    QString file;      // its path
    QString archivio;  // the archive it was kept of: its path, without extension
    QDateTime data;    // its last write, which was the damaged archive's
    qint64 dimensione = 0;  // bytes, those of the journal kept beside it included
    bool giornale = false;  // "<file>-journal" kept beside it
};

// The name the damaged file of archive `nome` (a path without extension) is
// kept under, the `numero`-th (1 has no number).
QString VmxNomeConservato(const QString& nome, int numero);

// The archive (its name, without folder or extension) whose kept original
// the file name `nomefile` is: "2003ABmm" for "2003ABmm.danneggiato2", and
// for its journal "2003ABmm.danneggiato2-journal" with `giornale` set. ""
// when it names no kept original.
QString VmxArchivioConservato(const QString& nomefile, bool* giornale = nullptr);

// The kept originals of `cartella`, by name. Regular files only: a link of
// such a name is never listed, nor followed. A name a repair stopped
// half-way gave the archive itself (the same file as the archive's) is no
// kept original yet and is left out.
std::vector<VmxConservato> VmxConservati(const QString& cartella);

// Removes the kept original `file` and the journal kept beside it (their
// names: a link is removed, never followed), then syncs the folder. 0, 13
// when `file` is no kept original of its folder (or not there), or the
// status of the failure.
qint16 VmxEliminaConservato(const QString& file);

// Puts the kept original `file` (and `file`-journal beside it, where
// there) beside archive `archivio` (a path without extension), moving it
// under the first kept name free there, never over another file; the folder
// synced. Where a kept original of that archive with the same bytes (and
// the same journal) is there already, nothing moves: `posto` names that one.
// 0, or the status of the failure; `posto` is where it is kept.
qint16 VmxRimettiConservato(const QString& file, const QString& archivio, QString& posto);
