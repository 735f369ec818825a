// Arbitrary text through the LUT reader of every format and slot kind. A file the reader
// accepts must give exactly one slot image, and that image must convert back to text.
#include "lutfuzzhome.h"

#include <QLoggingCategory>

namespace
{

struct Target
{
    const char* mFile;
    int mSlot;
    const char* mSaveAs;
};

// An input's first byte modulo seven picks the row, so byte 9 picks row 2; adding or moving a row
// changes what stored inputs exercise.
const Target kTargets[] = {
    {"fuzz.cube", 0, "back.cube"}, {"fuzz.3dl", 0, "back.3dl"},  {"fuzz.lut", 2, "back.3dl"},
    {"fuzz.txt", 2, "back.cube"},  {"fuzz.cube", 1, "back.txt"}, {"fuzz.lut", 3, "back.lut"},
    {"fuzz.txt", 3, "back.cube"},
};

LutFuzzHome* sHome = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vyr.lut.debug=false"));
    sHome = new LutFuzzHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Target& target = kTargets[data[0] % (sizeof(kTargets) / sizeof(kTargets[0]))];
    CLutIF* lut = sHome->lut;
    const QString path = sHome->FilePath(target.mFile);
    WriteOrAbort(path, QByteArray(reinterpret_cast<const char*>(data + 1), int(size - 1)));
    QStringList files = {QString(), QString(), QString(), QString()};
    // Only the target's slot gets a path; the other three entries stay empty.
    files[target.mSlot] = path;
    const bool loaded = lut->LoadLutFile(files, target.mSlot);
    QString message;
    const int code = LutResultMessage(lut, &message);
    // The return value and the result code must agree, and a message is required on success as
    // well as on failure.
    if (loaded != (code == 0) || message.isEmpty())
        abort();
    if (!loaded)
        return 0;

    QFile image(lut->ImagePath());
    // QFile::copy does not overwrite, so a file left at the slot's path would end the run here;
    // the removal further down clears it for the next accepted input.
    if (image.size() != CLutIF::kSlotSize || !image.copy(lut->SectorPath(target.mSlot)))
        abort();
    if (!lut->SaveLutFile(target.mSlot, sHome->FilePath(target.mSaveAs)))
        abort();
    QFile::remove(lut->SectorPath(target.mSlot));
    return 0;
}
