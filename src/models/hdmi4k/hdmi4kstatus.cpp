/*
 * Fills the shared status from one register image, first the single fields and then the four SDI
 * inputs, whose format text is built from the result.
 */
#include "models/hdmi4k/hdmi4kstatus.h"

void CHdmi4kStatus::ParseHdmi4kStatus(const uint8* registers)
{
    ReadStatusFields(*this, kHdmi4kStatusRows, registers);
    for (int n = 0; n < kSdiInputs; ++n)
    {
        Hdmi4kSdiInput& input = mSdiInputs[size_t(n)];
        // Row registers are relative to the input's first: for n = 2, row register 1 reads
        // register 57.
        ReadStatusRecord(input, kSdiInputFormatRows, registers, SdiInputRegister(n));
        ReadStatusRecord(input, kHdmi4kSdiInputRows, registers, SdiInputRegister(n));
    }
}

QString SdiInputFormatText(const CHdmi4kStatus& status, int n, const QString& noVideo)
{
    const Hdmi4kSdiInput& input = status.mSdiInputs[size_t(n)];
    if (!input.HasVideo())
        return noVideo;
    return VideoInFormatText(input.Format(), input.IsThreeG(), input.mLevelB);
}
