// Arbitrary text through the LUT reader of every format and slot kind. A file the reader
// accepts must give exactly one slot image, and that image must convert back to text.
#include "lut/lutif.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{

struct Target
{
    const char* mFile;
    int mSlot;
    const char* mSaveAs;
};

const Target kTargets[] = {
    {"fuzz.cube", 0, "back.cube"}, {"fuzz.3dl", 0, "back.3dl"},  {"fuzz.lut", 2, "back.3dl"},
    {"fuzz.txt", 2, "back.cube"},  {"fuzz.cube", 1, "back.txt"}, {"fuzz.lut", 3, "back.lut"},
    {"fuzz.txt", 3, "back.cube"},
};

QTemporaryDir* sHome = nullptr;
CLutIF* sLut = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sHome = new QTemporaryDir();
    qputenv("HOME", sHome->path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("vyr.lut.debug=false"));
    sLut = new CLutIF();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Target& target = kTargets[data[0] % (sizeof(kTargets) / sizeof(kTargets[0]))];
    const QString path = sHome->filePath(QString::fromLatin1(target.mFile));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    QStringList files = {QString(), QString(), QString(), QString()};
    files[target.mSlot] = path;
    const bool loaded = sLut->LoadLutFile(files, target.mSlot);
    QString message;
    const int code = LutResultMessage(sLut, &message);
    if (loaded != (code == 0) || message.isEmpty())
        abort();
    if (!loaded)
        return 0;

    QFile image(sLut->ImagePath());
    if (image.size() != CLutIF::kSlotSize || !image.copy(sLut->SectorPath(target.mSlot)))
        abort();
    if (!sLut->SaveLutFile(target.mSlot, sHome->filePath(QString::fromLatin1(target.mSaveAs))))
        abort();
    QFile::remove(sLut->SectorPath(target.mSlot));
    return 0;
}
