// The input HDR text and the HDMI line-rate texts.

#include <gtest/gtest.h>

#include <array>

#include "models/common/hdrtexts.h"
#include "models/common/sdihdmistatus.h"

namespace
{
// An SDI input's HDR text as the 4K panels make it, its record at first.
QString InputHdr(const std::array<uint8, 256>& cache, int color, int eotf, uint8 first)
{
    // The record supplies just the raster here; its standard-definition flag decides between
    // BT.601 and BT.709 when the color code is 0.
    SdiInputFormatCodes codes;
    ReadStatusRecord(codes, kSdiInputFormatRows, cache.data(), first);
    return SdiInHdrText(color, eotf, codes.Format().IsStandardDefinition());
}

TEST(HdrTexts, InputHdrNamesEotfAndColorimetry)
{
    std::array<uint8, 256> cache;
    // A std::array declared without an initializer holds indeterminate bytes, so it is cleared
    // before single registers are set.
    cache.fill(0);
    cache[48] = 0x34; // 625-line raster in the direct register
    EXPECT_EQ(InputHdr(cache, 0, 0, 48), "SDR / BT.601");
    cache[48] = 0x44;
    EXPECT_EQ(InputHdr(cache, 0, 0, 48), "SDR / BT.709");
    // The payload identifier's raster wins when its bit 7 is set.
    cache[62] = 0xA4;
    // The direct register holds the 0x44 that gave BT.709 above, so BT.601 can come only from the
    // payload identifier at 60 + 2.
    cache[60] = 0x44;
    EXPECT_EQ(InputHdr(cache, 0, 2, 60), "PQ / BT.601");
    // Register numbers wrap at 256.
    cache[0] = 0xB1;
    // The payload identifier of a record at 254 is register 0. Its 0xB1 has bit 7 set and supplies
    // the 625-line raster, overriding the direct 0x41.
    cache[254] = 0x41;
    EXPECT_EQ(InputHdr(cache, 0, 1, 254), "HLG / BT.601");

    // Codes without a name, negative ones included, read as Unk. No case has color 0, so the
    // raster read at 52 does not matter.
    const struct
    {
        int color, eotf;
        const char* expected;
    } cases[] = {{3, 3, "Unk / Unk"},     {7, 1, "HLG / Unk"},   {1, 2, "PQ / Color VANC Pkt"},
                 {2, 1, "HLG / BT.2020"}, {4, 9, "Unk / ICtCp"}, {-1, -1, "Unk / Unk"}};
    for (const auto& c : cases)
        EXPECT_EQ(InputHdr(cache, c.color, c.eotf, 52), c.expected);
}

TEST(HdrTexts, HdmiModeAndLineRate)
{
    EXPECT_EQ(HdmiModeText(true), "HDMI 2.0\n18 Gbps Max");
    EXPECT_EQ(HdmiModeText(false), "HDMI 1.4\n10.2 Gbps Max");
    EXPECT_EQ(HdmiLineRateCodeText(0), "HDMI LR = NULL");
    EXPECT_EQ(HdmiLineRateCodeText(1), "5G940000");
    EXPECT_EQ(HdmiLineRateCodeText(16), "0G250000");
    // 16 is the last code with a rate; later and negative codes give an empty text, whereas 0 has
    // a text of its own.
    EXPECT_EQ(HdmiLineRateCodeText(17), "");
    EXPECT_EQ(HdmiLineRateCodeText(63), "");
    EXPECT_EQ(HdmiLineRateCodeText(-1), "");
}

TEST(HdrTexts, HdmiOutputStatusCodes)
{
    // One number is passed to both functions to save a table; the two texts in a row are otherwise
    // unrelated. Past 3 the EOTF is Reserved, while colorimetry tells No Data from Unk.
    const struct
    {
        int code;
        const char* eotf;
        const char* colorimetry;
    } cases[] = {{0, "SDR", "No Data"},    {1, "HDR", "No Data"},      {2, "PQ", "BT.601"},
                 {3, "HLG", "BT.709"},     {4, "Reserved", "BT.2020"}, {5, "Reserved", "No Data"},
                 {6, "Reserved", "ICtCp"}, {7, "Reserved", "Unk"},     {-1, "Reserved", "No Data"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(HdmiOutEotfText(c.code), c.eotf) << c.code;
        EXPECT_EQ(HdmiOutColorimetryText(c.code), c.colorimetry) << c.code;
    }
}
} // namespace
