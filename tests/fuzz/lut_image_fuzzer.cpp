// Arbitrary slot images through the LUT writer: whatever the converter's flash holds, the
// conversion ends in a file or a result code.
#include "fuzzseeds.h"
#include "lutfuzzhome.h"

#include <QStringList>

namespace
{

struct Target
{
    int mSlot;
    const char* mFile;
};

const Target kTargets[] = {
    {0, "out.cube"}, {0, "out.3dl"}, {2, "out.lut"},
    {1, "out.cube"}, {3, "out.lut"}, {3, "out.txt"},
};

LutFuzzHome* sHome = nullptr;

// The LUT files the seeds are made from, one per slot: the LUT reader fuzzer's
// seeds, whose first byte is that fuzzer's own target selector.
struct SlotSource
{
    int mSlot;
    const char* mSeed;
    const char* mFile;
};

const SlotSource kSlotSources[] = {
    {0, "cube_3d_17", "seed.cube"},
    {1, "cube_1d_1024", "seed.cube"},
    {2, "lut_3d_17", "seed.lut"},
    {3, "lut_1d_1024", "seed.lut"},
};

// The image the LUT reader makes of the slot's source file; empty if it cannot.
QByteArray SlotImage(LutFuzzHome& home, int slot)
{
    for (const SlotSource& source : kSlotSources)
    {
        if (source.mSlot != slot)
            continue;
        QFile seed(QStringLiteral(VYR_LUT_READER_SEEDS "/") + QLatin1String(source.mSeed));
        if (!seed.open(QIODevice::ReadOnly))
            return {};
        const QString path = home.FilePath(source.mFile);
        WriteOrAbort(path, seed.readAll().mid(1));
        QStringList files = {QString(), QString(), QString(), QString()};
        files[slot] = path;
        if (!home.lut->LoadLutFile(files, slot))
            return {};
        QFile image(home.lut->ImagePath());
        return image.open(QIODevice::ReadOnly) ? image.readAll() : QByteArray();
    }
    return {};
}

// Each target's selector with a whole image of its slot, as a converter's flash holds it.
FuzzSeeds WholeSlotImages()
{
    LutFuzzHome home;
    FuzzSeeds seeds;
    for (int i = 0; i < int(sizeof(kTargets) / sizeof(kTargets[0])); ++i)
    {
        const QByteArray image = SlotImage(home, kTargets[i].mSlot);
        if (image.size() != CLutIF::kSlotSize)
        {
            std::fprintf(stderr, "no whole image of LUT slot %d\n", kTargets[i].mSlot);
            return {};
        }
        seeds.emplace_back(QStringLiteral("whole_slot_%1_%2").arg(i).arg(kTargets[i].mFile),
                           char(i) + image);
    }
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WriteSeedsIfAsked(WholeSlotImages);
    sHome = new LutFuzzHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Target& target = kTargets[data[0] % (sizeof(kTargets) / sizeof(kTargets[0]))];
    // Short inputs are spread over a whole slot so the table bytes are reached too; an odd
    // second byte keeps the image short to exercise the incomplete-image path.
    QByteArray image(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (!image.isEmpty() && (image.size() < 2 || (uchar(image.at(1)) & 1) == 0))
    {
        QByteArray full(CLutIF::kSlotSize, char(0));
        for (int i = 0; i < full.size(); ++i)
            full[i] = image.at(i % image.size());
        image = full;
    }
    CLutIF* lut = sHome->lut;
    WriteOrAbort(lut->SectorPath(target.mSlot), image);
    const bool saved = lut->SaveLutFile(target.mSlot, sHome->FilePath(target.mFile));
    QString message;
    if (saved != (LutResultMessage(lut, &message) == 0))
        abort();
    return 0;
}
