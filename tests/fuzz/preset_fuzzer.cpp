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
QTemporaryDir* sFolder = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sFolder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = sFolder->filePath(QStringLiteral("PAV-3G Setup"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CPresetFile preset;
    if (preset.Read(path) != kPresetReadOk)
        return 0;
    // Every model's group, and the keys outside any group.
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
    return 0;
}
