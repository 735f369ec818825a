#include "models/common/hdmiinputstatus.h"

#include "models/common/statusregisters.h"

namespace
{
int32 InputClassOf(bool present, int32 rasterCode)
{
    if (!present)
        return 0;
    switch (rasterCode)
    {
    case 0:
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}
} // namespace

void CHdmiInputStatus::ParseHdmiInputStatus(const unsigned char* r)
{
    mInputPresent = RegisterBits(r, 16, 0x80, 7) != 0;
    mInputHdmi = RegisterBits(r, 16, 0x20, 5) != 0;
    mInputFractional = RegisterBits(r, 16, 0x10, 4) != 0;
    mInputRateCode = RegisterBits(r, 16, 0x0F, 0);
    mInputScan = RegisterBits(r, 17, 0xC0, 6);
    mInputWidthCode = RegisterBits(r, 17, 0x30, 4);
    mInputRasterCode = RegisterBits(r, 17, 0x0F, 0);
    mInputClass = InputClassOf(mInputPresent, mInputRasterCode);
    mInputFullRange = RegisterBits(r, 18, 0x40, 6) != 0;
    mInputBitDepthCode = RegisterBits(r, 18, 0x38, 3);
    mInputColorSpaceCode = uint8(RegisterBits(r, 18, 0x07, 0));
}

QString HdmiRasterText(int32 raster, int32 widthCode)
{
    switch (raster)
    {
    case 0:
        return QStringLiteral("480");
    case 1:
        return QStringLiteral("576");
    case 2:
        return QStringLiteral("1280x720");
    case 3:
        return widthCode == 1 ? QStringLiteral("2048x1080") : QStringLiteral("1920x1080");
    case 4:
        return widthCode == 1 ? QStringLiteral("4096x2160") : QStringLiteral("3840x2160");
    default:
        return QString();
    }
}
