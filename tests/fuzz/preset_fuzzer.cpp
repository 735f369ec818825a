// Arbitrary bytes as a preset file, through the checks and the QSettings read that
// opening a preset uses, reading every key of every group as a model's block does.
#include "protocol/presetfile.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
// One folder and one preset reader for the whole run, so that every input is read
// through one scratch copy. QSettings keeps the files it has read in a process-wide
// cache by path: a reader per input, each with a scratch folder of its own, would put
// a new entry there on every input, and libFuzzer, finding memory held after inputs,
// would stop checking for leaks after each one.
QTemporaryDir* sFolder = nullptr;
CPresetFile* sPreset = nullptr;

void WriteOrAbort(const QString& path, const char* data, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, size) != size)
        abort();
}

QString InputPath()
{
    return sFolder->filePath(QStringLiteral("PAV-3G Setup"));
}

QString EmptyPath()
{
    return sFolder->filePath(QStringLiteral("empty.ini"));
}

// Every model's group, and the keys outside any group.
void ReadEveryKey(CPresetFile& preset)
{
    QStringList groups;
    preset.ReadGroup(QString(),
                     [&groups](QSettings& settings)
                     {
                         groups = settings.childGroups();
                         return true;
                     });
    groups.append(QString());
    for (const QString& group : groups)
    {
        if (!preset.HasGroup(group))
            continue;
        preset.ReadGroup(group,
                         [](QSettings& settings)
                         {
                             for (const QString& key : settings.childKeys())
                                 (void)settings.value(key, 0).toInt();
                             return true;
                         });
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sFolder = new QTemporaryDir();
    WriteOrAbort(EmptyPath(), "", 0);
    sPreset = new CPresetFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteOrAbort(InputPath(), reinterpret_cast<const char*>(data), qint64(size));
    if (sPreset->Read(InputPath()) == kPresetReadOk)
        ReadEveryKey(*sPreset);
    // QSettings reads a cached file again only when its size or time has changed:
    // the next input, if of this one's size and copied within the same clock tick,
    // would meet this one's keys. An empty file is never cached, so reading one
    // drops this input's entry.
    if (sPreset->Read(EmptyPath()) != kPresetReadOk)
        abort();
    return 0;
}
