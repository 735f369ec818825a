#pragma once

// Reading a preset file: an INI file with one group per model, read through
// QSettings. QSettings decodes a value written "@Variant(...)" into any registered
// type, trusting the counts inside it, so a small hostile file can take gigabytes
// or the stack. A preset holds only group names, key names and integers: the file
// is checked before QSettings sees it, and QSettings reads a private copy of what
// was checked.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "protocol/configblockif.h"

class QTemporaryDir;
class QSettings;

enum PresetReadResult : int
{
    kPresetReadOk = 0,
    // Missing or no permission: errorText() holds the system's reason.
    kPresetOpenFailed = -1,
    // A folder, FIFO, socket or device.
    kPresetNotRegularFile = -2,
    // Larger than any preset.
    kPresetTooLarge = -3,
    // A value QSettings would decode into a binary type ("@..."), or an escape that can spell one.
    kPresetEncodedValue = -4,
    // QSettings cannot parse it as INI.
    kPresetNotSettings = -5,
    // The private copy could not be made: errorText() holds the system's reason.
    kPresetCopyFailed = -6,
};

class CPresetFile
{
public:
    // The largest preset file read: a model's block has a few dozen keys.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    CPresetFile();
    ~CPresetFile();
    CPresetFile(const CPresetFile&) = delete;
    CPresetFile& operator=(const CPresetFile&) = delete;

    // Reads and checks the file; a result of its own per refusal.
    int Read(const QString& path);
    // The system's reason for kPresetOpenFailed and kPresetCopyFailed.
    QString errorText() const { return mErrorText; }

    // After a successful Read: whether the file holds the group (an empty group:
    // keys outside any group).
    bool HasGroup(const QString& group) const;
    // After a successful Read: the groups the file holds.
    QStringList Groups() const;
    // After a successful Read: the block's Load on the group; false when the block refused.
    bool LoadInto(const QString& group, CConfigBlockIF& block);
    // After a successful Read: the block's Load on the group as a trial, to
    // learn what a load would find before the user's block is touched; the
    // block's warnings are left to the load that follows. The block's tally.
    CPresetTally TrialLoad(const QString& group, CConfigBlockIF& block);
    // After a successful Read: read with the settings opened at the group; its result,
    // or false without a file.
    bool ReadGroup(const QString& group, const std::function<bool(QSettings&)>& read);

private:
    std::unique_ptr<QTemporaryDir> mCopyFolder; // made by the first Read that gets that far
    std::unique_ptr<QSettings> mSettings;
    QString mErrorText;
};

// The file the settings were read from, for messages: the user's file for
// settings CPresetFile opened (it reads a private copy), else the settings'
// own file.
QString PresetSourceName(const QSettings& settings);
// Whether the settings are read by CPresetFile::TrialLoad.
bool IsPresetTrial(const QSettings& settings);
