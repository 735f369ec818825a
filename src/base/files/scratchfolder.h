#pragma once

// Scratch folders and files, named after the process that made them: what a
// killed process left behind is removed by a later start or save, and what
// a process still running uses is left alone.
//
// A scratch entry is named "<prefix><pid>-XXXXXX" (six letters or digits);
// the prefix says what it is for and carries the program's name, so that no
// file of the user's is taken for one.
#include <QByteArray>
#include <QDir>
#include <QString>

#include <memory>

class QTemporaryDir;

// The program's name in the names of its scratch entries: "Vyr Trimdeck-".
QString ScratchTag();

// A new scratch folder, "<temp>/Vyr Trimdeck-<pid>-XXXXXX"; check isValid().
// It goes with the object.
std::unique_ptr<QTemporaryDir> MakeScratchFolder();

// "<prefix><pid>-": how the names of this process's scratch entries with
// that prefix begin.
QString ProcessScratchStart(const QString& prefix);

// Removes from folder the entries of kind (QDir::Files or QDir::Dirs) named
// "<prefix><pid>-XXXXXX" that are the current user's, are no links, and
// whose process no longer runs; returns how many it removed.
int RemoveStaleScratch(const QString& folder, const QString& prefix, QDir::Filters kind);

// Removes the scratch folders in folder (the system's temporary folder when
// empty) that the current user's processes no longer running made; returns
// how many it removed. Earlier versions named theirs "Vyr Trimdeck-XXXXXX",
// after no process: those go once no other process of the current user runs
// program (the kernel's name of a program, as /proc/<pid>/comm holds it;
// this process's own when empty).
int RemoveStaleScratchFolders(const QString& folder = QString(),
                              const QByteArray& program = QByteArray());
