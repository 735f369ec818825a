#include "models/q9/q9common.h"

#include <QCoreApplication>

namespace
{
struct CStandard
{
    const char* mText;
    bool mProgressive;
};

constexpr CStandard kStandards[8] = {
    {"1080", false}, {"720", true},  {"525", false},   {"625", false},
    {"1080", true},  {"1556", true}, {"2K1080", true}, {"2K1080", false},
};

struct CRate
{
    const char* mProgressive;
    const char* mInterlaced;
};

// Index 0 is no rate.
constexpr CRate kRates[9] = {
    {"", ""},       {"p60", "p60"},   {"p59.94", "p59.94"},   {"p30", "i60"}, {"p29.97", "i59.94"},
    {"p25", "i50"}, {"p24", "psf24"}, {"p23.98", "psf23.98"}, {"p50", "p50"},
};
} // namespace

namespace Q9
{
QString StandardText(int standard)
{
    return standard >= 0 && standard < 8 ? QString::fromLatin1(kStandards[standard].mText)
                                         : QString();
}

bool IsProgressive(int standard)
{
    return standard >= 0 && standard < 8 && kStandards[standard].mProgressive;
}

QString RateText(int frameRate, bool progressive)
{
    if (frameRate < 1 || frameRate > 8)
        return QString();
    const CRate& rate = kRates[frameRate];
    return QString::fromLatin1(progressive ? rate.mProgressive : rate.mInterlaced);
}

QString VideoFormatText(int standard, int frameRate)
{
    return StandardText(standard) + RateText(frameRate, IsProgressive(standard));
}

QString ColorSpaceText(int colorSpace)
{
    switch (colorSpace)
    {
    case kInputColorSpace_RGB:
        return QCoreApplication::translate("MainWindow", "RGB");
    case kInputColorSpace_SMPTE:
        return QCoreApplication::translate("MainWindow", "YPbPr (SMPTE)");
    case kInputColorSpace_Beta:
        return QCoreApplication::translate("MainWindow", "YPbPr (Betacam)");
    default:
        return QStringLiteral("???");
    }
}

QString PedestalText(int pedestal)
{
    return pedestal != 0 ? QCoreApplication::translate("MainWindow", "On")
                         : QCoreApplication::translate("MainWindow", "Off");
}
} // namespace Q9
