// The status record every scan converter of the KIV kind keeps, field by
// field against each model's register map.
#include <gtest/gtest.h>

#include <vector>

#include "models/scan/scanstatus.h"
#include "statusfieldcheck.h"

namespace
{
// Parse gets only the record's register, so the input, signal and over-rate registers must follow
// from it, at 1, 11 and 17 past it in each row: 42 leads to 43, 53 and 59. The version, timing and
// genlock source registers stay at 1, 2 and 20 for every model.
TEST(VikStatusFields, EachBitReachesItsOwnFieldAtEachModelsRecord)
{
    using S = VikStatusFields;
    struct Map
    {
        const char* models;
        uint8 record; // the reference's register
        uint8 input;
        uint8 signal; // audio, DVI source, lock state, output
        uint8 overRate;
    };
    // Register 57 is the reference record in one row and the signal register in another, so a
    // position fixed for one model would fail here.
    const Map maps[] = {
        {"KIV", 42, 43, 53, 59},
        {"KIV-DP, KIV-DVI, KIV-HDMI", 57, 58, 68, 74},
        {"KIV-SDI", 46, 47, 57, 63},
    };
    for (const Map& m : maps)
    {
        SCOPED_TRACE(m.models);
        // Fields sharing a register have masks that do not overlap; the three of the record, 0x80,
        // 0x70 and 0x0F, fill its byte.
        const std::vector<StatusFieldCase<S>> fields = {
            {StatusMember(&S::mFpgaMajor), 1, 0xFF},
            {StatusMember(&S::mFpgaMinor), 2, 0xFF},
            {StatusMember(&S::mTimingMatches), 20, 0x40},
            {StatusMember(&S::mGenlockSource), 20, 0x06},
            {StatusMember(&S::mRefPresent), m.record, 0x80},
            {StatusMember(&S::mRefStandard), m.record, 0x70},
            {StatusMember(&S::mRefRate), m.record, 0x0F},
            {StatusMember(&S::mInputPresent), m.input, 0x80},
            {StatusMember(&S::mInputTwoChannels), m.signal, 0x80},
            {StatusMember(&S::mInputDvi), m.signal, 0x40},
            {StatusMember(&S::mGenlockState), m.signal, 0x30},
            {StatusMember(&S::mOutputDisconnected), m.signal, 0x08},
            {StatusMember(&S::mInputOverRate), m.overRate, 0x80},
        };
        ExpectEachStatusFieldReadsItsBits(
            [&m](const uint8* registers) { return S::Parse(registers, m.record); }, fields);
    }
}
} // namespace
