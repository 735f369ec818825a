// The status registers the 4K HDMI-output converters report alike, decoded
// by CHdmi4kStatus from an image that gives every field a value of its own,
// and from its complement: a mask typed wrong, a field read from its
// neighbour's bits or an input read at another's place shows.

#include "block4kcases.h"

#include <string>
#include <utility>
#include <vector>

#include "models/hdmi4k/hdmi4kstatus.h"

namespace
{
using namespace Block4kCases;

TEST(Hdmi4kStatus, EveryFieldFromItsOwnBits)
{
    using S = CHdmi4kStatus;
    std::vector<std::pair<int, uint8>> registers = {
        {1, 0x03},  {2, 0x0A}, // version 3.10
        {64, 0x67},            // 2SI, 12 bit, 444 RGB, PsF
        {65, 0xED},            // bits 7, 6 and 3 unused; link mode 2, source 5
        {66, 0x7A},            // 30 bpp, 420, rate 10
        {67, 0xA9},            // full range, no sink, HDMI, no crop, format 9
        {69, 0x80},            // eight channels
        {78, 0x39},            // LEDs 1, 2, 3, 0
    };
    // Input n: level B on the odd inputs, raster n + 1, rate n + 6, two-sample
    // interleave on the even ones, presence n and link rate 3 - n; a payload
    // identifier on the odd inputs, raster 5 - n, rate 12 - n, PsF on the
    // even ones.
    for (int n = 0; n < 4; ++n)
    {
        const int first = 48 + 4 * n;
        registers.insert(registers.end(),
                         {{first, uint8((n % 2) << 7 | (n + 1) << 4 | (n + 6))},
                          {first + 1, uint8((n % 2 == 0) << 4 | n << 2 | (3 - n))},
                          {first + 2, uint8((n % 2) << 7 | (5 - n) << 4 | (12 - n))},
                          {first + 3, uint8((n % 2 == 0) << 5)}});
    }
    const StatusImagePair images(registers);
    S fromImage;
    S fromComplement;
    fromImage.ParseHdmi4kStatus(images.image.data());
    fromComplement.ParseHdmi4kStatus(images.complement.data());

    std::vector<StatusFieldBothWays<S>> fields = {
        {"FPGA major", [](const S& s) { return s.mFpgaVersionMajor; }, 3, 252},
        {"FPGA minor", [](const S& s) { return s.mFpgaVersionMinor; }, 10, 245},
        {"2SI", [](const S& s) { return int(s.mDetectedTwoSi); }, 1, 0},
        {"bit depth", [](const S& s) { return s.mDetectedBitDepth; }, 2, 1},
        {"colour space", [](const S& s) { return s.mDetectedColorSpace; }, 1, 2},
        {"scan", [](const S& s) { return s.mDetectedScan; }, 3, 0},
        {"link mode", [](const S& s) { return s.mDetectedLinkMode; }, 2, 1},
        {"source", [](const S& s) { return s.mDetectedSource; }, 5, 2},
        {"HDMI bit depth", [](const S& s) { return s.mHdmiOutBitDepth; }, 1, 2},
        {"HDMI colour space", [](const S& s) { return s.mHdmiOutColorSpace; }, 3, 0},
        {"HDMI rate", [](const S& s) { return s.mHdmiOutRate; }, 10, 5},
        {"HDMI full range", [](const S& s) { return int(s.mHdmiOutFullRange); }, 1, 0},
        {"sink", [](const S& s) { return int(s.mHdmiSinkPresent); }, 0, 1},
        {"HDMI protocol", [](const S& s) { return int(s.mHdmiOutIsHdmi); }, 1, 0},
        {"crop", [](const S& s) { return int(s.mHdmiOutCrop); }, 0, 1},
        {"HDMI format", [](const S& s) { return s.mHdmiOutFormat; }, 9, 6},
        {"eight channels", [](const S& s) { return int(s.mHdmiOutEightChannels); }, 1, 0},
        {"LED 1", [](const S& s) { return s.mSdiInLed[0]; }, 1, 2},
        {"LED 2", [](const S& s) { return s.mSdiInLed[1]; }, 2, 1},
        {"LED 3", [](const S& s) { return s.mSdiInLed[2]; }, 3, 0},
        {"LED 4", [](const S& s) { return s.mSdiInLed[3]; }, 0, 3},
    };
    for (int n = 0; n < 4; ++n)
    {
        const auto input = [n](int Hdmi4kSdiInput::*field)
        { return [n, field](const S& s) { return s.mSdiInputs[size_t(n)].*field; }; };
        const auto flag = [n](bool Hdmi4kSdiInput::*field)
        { return [n, field](const S& s) { return int(s.mSdiInputs[size_t(n)].*field); }; };
        const std::string sdi = "SDI " + std::to_string(n + 1) + " ";
        const int odd = n % 2;
        fields.insert(
            fields.end(),
            {
                {sdi + "level B", flag(&Hdmi4kSdiInput::mLevelB), odd, 1 - odd},
                {sdi + "raster", input(&Hdmi4kSdiInput::mRaster), n + 1, 6 - n},
                {sdi + "rate", input(&Hdmi4kSdiInput::mRate), n + 6, 9 - n},
                {sdi + "2SI", flag(&Hdmi4kSdiInput::mTwoSi), 1 - odd, odd},
                {sdi + "presence", input(&Hdmi4kSdiInput::mPresence), n, 3 - n},
                {sdi + "link rate", input(&Hdmi4kSdiInput::mLinkRate), 3 - n, n},
                {sdi + "payload identifier", flag(&Hdmi4kSdiInput::mPayloadPresent), odd, 1 - odd},
                {sdi + "payload raster", input(&Hdmi4kSdiInput::mPayloadRaster), 5 - n, 2 + n},
                {sdi + "payload rate", input(&Hdmi4kSdiInput::mPayloadRate), 12 - n, 3 + n},
                {sdi + "payload PsF", flag(&Hdmi4kSdiInput::mPayloadPsf), 1 - odd, odd},
            });
    }
    ExpectEachFieldBothWays(fromImage, fromComplement, fields);
}
} // namespace
