#pragma once

// INI files made in memory, byte for byte as QSettings writes them to a file,
// to be written whole (filewrite.h). QSettings itself writes only to a file
// of its own: a scratch folder for it is left behind by a process killed
// meanwhile.
#include <QByteArray>
#include <QString>

#include <memory>

class QSettings;

// Settings that stay in this process: QSettings over a path in Qt's
// read-only resource system, which it can never write. What is set is read
// back as set; nothing reaches a disk.
std::unique_ptr<QSettings> MemorySettings();

// The INI text of every key settings holds, as QSettings writes an INI file
// of them: a section per group, sections and keys in order, keys and values
// escaped as it escapes them. Values are texts, numbers and flags; false for
// any other (which QSettings writes in a binary form), with *error naming
// its key.
bool SettingsIniText(const QSettings& settings, QByteArray& text, QString* error = nullptr);
