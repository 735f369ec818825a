#include "protocol/presetfile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "base/files/fileread.h"
#include "base/files/scratchfolder.h"
#include "protocol/configblockif.h"

namespace
{
// The dynamic property of the settings CPresetFile reads that names the
// user's file, which the private copy stands in for.
const char kSourceProperty[] = "vyrPresetSource";
// The dynamic property set while CPresetFile::TrialLoad reads.
const char kTrialProperty[] = "vyrPresetTrial";

// '@' starts every value QSettings decodes ("@Variant(", "@ByteArray(", "@Rect(", ...)
// and a backslash starts its escapes ("\x40") and line continuations, which could
// put one at the start of a value. Neither has a place in a preset, comments included.
bool HoldsEncodedValue(const QByteArray& text)
{
    return text.contains('@') || text.contains('\\');
}
} // namespace

CPresetFile::CPresetFile() = default;
CPresetFile::~CPresetFile() = default;

int CPresetFile::Read(const QString& path)
{
    mSettings.reset();
    mErrorText.clear();

    QFile file(path);
    switch (OpenRegularFile(file, QIODevice::ReadOnly, kMaxBytes, &mErrorText))
    {
    case kFileReadOk:
        break;
    case kFileReadNotRegular:
        return kPresetNotRegularFile;
    case kFileReadTooLarge:
        return kPresetTooLarge;
    default:
        return kPresetOpenFailed;
    }
    // One byte more than the bound shows a file that grew after the check.
    const QByteArray text = ReadAtMost(file, kMaxBytes);
    if (text.size() > kMaxBytes)
        return kPresetTooLarge;
    if (HoldsEncodedValue(text))
        return kPresetEncodedValue;

    // Named after this process: a copy a killed program leaves behind goes
    // at the next start.
    if (!mCopyFolder)
        mCopyFolder = MakeScratchFolder();
    if (!mCopyFolder->isValid())
    {
        mErrorText = mCopyFolder->errorString();
        return kPresetCopyFailed;
    }
    // A scratch copy that no one else sees: written plainly, not synced.
    QFile copy(mCopyFolder->filePath(QStringLiteral("preset.ini")));
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || copy.write(text) != text.size())
    {
        mErrorText = copy.errorString();
        return kPresetCopyFailed;
    }
    copy.close();
    auto settings = std::make_unique<QSettings>(copy.fileName(), QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        return kPresetNotSettings;
    settings->setProperty(kSourceProperty, path);
    mSettings = std::move(settings);
    return kPresetReadOk;
}

bool CPresetFile::HasGroup(const QString& group) const
{
    if (!mSettings)
        return false;
    return group.isEmpty() ? !mSettings->childKeys().isEmpty()
                           : mSettings->childGroups().contains(group);
}

QStringList CPresetFile::Groups() const
{
    return mSettings ? mSettings->childGroups() : QStringList();
}

bool CPresetFile::LoadInto(const QString& group, CConfigBlockIF& block)
{
    return ReadGroup(group, [&block](QSettings& settings) { return block.Load(settings); });
}

CPresetTally CPresetFile::TrialLoad(const QString& group, CConfigBlockIF& block)
{
    if (!mSettings)
        return CPresetTally();
    mSettings->setProperty(kTrialProperty, true);
    LoadInto(group, block);
    mSettings->setProperty(kTrialProperty, QVariant());
    return block.PresetTally();
}

bool CPresetFile::ReadGroup(const QString& group, const std::function<bool(QSettings&)>& read)
{
    if (!mSettings)
        return false;
    mSettings->beginGroup(group);
    const bool result = read(*mSettings);
    mSettings->endGroup();
    return result;
}

QString PresetSourceName(const QSettings& settings)
{
    const QVariant source = settings.property(kSourceProperty);
    return source.isValid() ? source.toString() : settings.fileName();
}

bool IsPresetTrial(const QSettings& settings)
{
    return settings.property(kTrialProperty).toBool();
}
