#pragma once
// Whether this user account may write what a piece of work needs in the data
// folder, told in words before anything is written. Several accounts of one
// group may share the folder; an account that cannot write an archive (made
// by another account under a narrow mask, or in a folder not shared) would
// otherwise fail half-way with a bare system error.
#include <QString>
#include <QStringList>

// The files of the archives `archivi` (paths without extension) that are on
// the disk: each one's data file, lock file and journal.
QStringList filedegliarchivi(const QStringList& archivi);

// The files of every archive in `cartella`.
QStringList filedellacartella(const QString& cartella);

// "" when this account may read and write every file of `file` that exists,
// and, with `cartella` given, create, replace and remove files in that folder.
// Else the refusal: the account, each file it may not write with its owner,
// group and modes, and how several accounts share one folder.
QString rifiutoscrittura(const QStringList& file, const QString& cartella = {});

// The same told to the user (a beep and the refusal): true when nothing is
// refused.
bool scritturaconsentita(const QStringList& file, const QString& cartella = {});

// "" unless the archives of `cartella` can be read by every account of the
// computer (the folder and those above it open to all, an archive's file
// readable by all). Else the warning: the folder and those files with their
// owner, group and modes, and the command that closes them.
QString avvisolettura(const QString& cartella);
