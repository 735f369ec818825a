#include "models/hdmi4k/hdmi4kstatus.h"

#include "models/common/sdihdmistatus.h"

void CHdmi4kStatus::ParseHdmi4kStatus(const uint8* registers)
{
    ReadStatusFields(*this, kHdmi4kStatusRows, registers);
    for (int n = 0; n < kSdiInputs; ++n)
        ReadStatusFields(mSdiInputs[size_t(n)], kHdmi4kSdiInputRows,
                         registers + SdiInputRegister(n));
}

QString SdiInputFormatText(const uint8* registers, const CHdmi4kStatus& status, int n,
                           const QString& noVideo)
{
    const Hdmi4kSdiInput& input = status.mSdiInputs[size_t(n)];
    if (!input.HasVideo())
        return noVideo;
    return GetVideoInFormatSdiHdmi(registers, CHdmi4kStatus::SdiInputRegister(n), input.IsThreeG(),
                                   input.levelB);
}
