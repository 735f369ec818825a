// Arbitrary slot images through the LUT writer: whatever the converter's flash holds, the
// conversion ends in a file or a result code.
#include "lutfuzzhome.h"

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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
