/*
 * Decodes the input's status bits through a table of register and mask pairs, then derives the
 * input class from the decoded values. HdmiRasterText separately turns raster and width codes into
 * a display text.
 */
#include "models/common/hdmiinputstatus.h"

#include "models/common/statusfield.h"

namespace
{
// The fields of each register use separate bits. A register 17 of 0x53 holds width code 1 and
// raster code 3, shown as "2048x1080".
constexpr CStatusField<CHdmiInputStatus> kHdmiInputStatus[] = {
    StatusField(&CHdmiInputStatus::mInputPresent, Bits(16, 0x80)),
    StatusField(&CHdmiInputStatus::mInputHdmi, Bits(16, 0x20)),
    StatusField(&CHdmiInputStatus::mInputFractional, Bits(16, 0x10)),
    StatusField(&CHdmiInputStatus::mInputRateCode, Bits(16, 0x0F)),
    StatusField(&CHdmiInputStatus::mInputScan, Bits(17, 0xC0)),
    StatusField(&CHdmiInputStatus::mInputWidthCode, Bits(17, 0x30)),
    StatusField(&CHdmiInputStatus::mInputRasterCode, Bits(17, 0x0F)),
    StatusField(&CHdmiInputStatus::mInputFullRange, Bits(18, 0x40)),
    StatusField(&CHdmiInputStatus::mInputBitDepthCode, Bits(18, 0x38)),
    StatusField(&CHdmiInputStatus::mInputColorSpaceCode, Bits(18, 0x07)),
};
static_assert(IsSoundStatusTable(kHdmiInputStatus));

int32 InputClassOf(bool present, int32 rasterCode)
{
    // Raster code 0 is a valid 480-line raster, so without this check an absent input could be
    // classed as SD.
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
    ReadStatusFields(*this, kHdmiInputStatus, r);
    // Must follow the table read, since it uses the presence flag and raster code just stored.
    mInputClass = InputClassOf(mInputPresent, mInputRasterCode);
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
        // Only width code 1 selects the wide raster; every other code gives the 1920 one.
        return widthCode == 1 ? QStringLiteral("2048x1080") : QStringLiteral("1920x1080");
    case 4:
        return widthCode == 1 ? QStringLiteral("4096x2160") : QStringLiteral("3840x2160");
    default:
        return QString();
    }
}
