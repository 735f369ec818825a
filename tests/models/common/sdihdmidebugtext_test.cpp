// The developer report's EDID and payload-identifier sections, from a
// scripted register cache at the PAV-4K's registers and at another set.

#include <gtest/gtest.h>

#include <array>

#include "models/common/sdihdmidebugtext.h"

namespace
{
// Supplies a zeroed 256-byte register cache in which each test sets the few registers it needs.
// The text functions read it through a pointer, together with a register layout or a start
// register, and append their section to a string the caller owns. Comparing whole sections pins
// the spacing and line order along with the decoded bits. The same decoding is run at other
// register numbers to show that the positions come from the arguments.
std::array<uint8, 256> Cache()
{
    std::array<uint8, 256> cache;
    cache.fill(0);
    return cache;
}

TEST(EdidStatusText, NoSinkIsTwoLinesWhateverTheOtherRegistersHold)
{
    auto cache = Cache();
    cache.fill(0xFF);
    // 0xBF clears bit 6 and leaves the other bits set, so the missing sink alone must suppress the
    // rest of the section.
    cache[67] = 0xBF;
    // Starting with text already in the string shows that the function appends and does not
    // overwrite.
    QString text = QStringLiteral("before\n");
    AppendEdidStatusText(cache.data(), EdidStatusRegisters(), text);
    EXPECT_EQ(text, "before\n- - - EDID Status - - -\n  No sink detected!\n");
}

TEST(EdidStatusText, FlagsAndCodes)
{
    auto cache = Cache();
    cache[67] = 0x40;
    // 0xB5 is 1011 0101. From the top, bit 7 is HDMI, 5 and 4 are YC422 and YC444, 3 to 1 are the
    // deep color lines and 0 is the audio line.
    cache[71] = 0xB5;
    cache[72] = 0xF9; // high nibble never shows
    // Registers 74 and 73 form 0x0443, three groups of five bits holding 1, 2 and 3. Added to 64
    // they give the letters A, B and C.
    cache[73] = 0x43;
    cache[74] = 0x04;
    // With all bits set each group is 31, and 64 + 31 = 95 is the underscore.
    cache[75] = 0xFF;
    cache[76] = 0xFF;
    QString text;
    AppendEdidStatusText(cache.data(), EdidStatusRegisters(), text);
    EXPECT_EQ(text, "- - - EDID Status - - -\n"
                    "\nRegister  0x47: 0xb5\n"
                    "      HDMI: yes\n"
                    "     YC422: yes\n"
                    "     YC444: yes\n"
                    "   Deep Color:\n"
                    "        YC444: no \n"
                    "       12-bit: yes\n"
                    "       10-bit: no \n"
                    "   Audio 8-ch: yes\n"
                    "\nRegister  0x48: 0xf9\n"
                    "     4K_VIC4: yes\n"
                    "     4K_VIC3: no \n"
                    "     4K_VIC2: no \n"
                    "     4K_VIC1: yes\n"
                    "\nRegisters 0x4a/0x49: 0x0443\n"
                    "   Mfgr Code: ABC\n"
                    "\nRegisters 0x4c/0x4b: 0xffff\n"
                    "   Prod Code: ___\n");

    // Bit 6 of the capabilities never shows.
    QString again;
    // 0xF5 is 0xB5 with bit 6 added, so the hexadecimal value is the one difference allowed
    // between the two texts.
    cache[71] = 0xF5;
    AppendEdidStatusText(cache.data(), EdidStatusRegisters(), again);
    EXPECT_EQ(again, text.replace("0xb5", "0xf5"));
}

TEST(EdidStatusText, AllZeroCodesAndAnotherRegisterSet)
{
    auto cache = Cache();
    cache[20] = 0x01; // sink bit 0 of register 20
    // Moves the registers elsewhere and turns the VIC flags off, which drops their whole section.
    // The high byte of each code is read from the register after the low one, as 0x32 after 0x31.
    EdidStatusRegisters where;
    where.sinkRegister = 20;
    where.sinkMask = 0x01;
    where.capabilityRegister = 30;
    where.showVicFlags = false;
    where.manufacturerLow = 0x31;
    where.productLow = 0x33;
    QString text;
    AppendEdidStatusText(cache.data(), where, text);
    // A five-bit group of 0 gives character 64, the at sign, so an empty code shows three of them
    // and not blanks.
    const QString at = QString(3, QChar(64));
    EXPECT_EQ(text, "- - - EDID Status - - -\n"
                    "\nRegister  0x1e: 0x00\n"
                    "      HDMI: no \n"
                    "     YC422: no \n"
                    "     YC444: no \n"
                    "   Deep Color:\n"
                    "        YC444: no \n"
                    "       12-bit: no \n"
                    "       10-bit: no \n"
                    "   Audio 8-ch: no \n"
                    "\nRegisters 0x32/0x31: 0x0000\n"
                    "   Mfgr Code: " +
                        at +
                        "\n"
                        "\nRegisters 0x34/0x33: 0x0000\n"
                        "   Prod Code: " +
                        at + "\n");
}

TEST(SdiPayloadIdText, Sections)
{
    // Bit 7 of the first byte marks a payload identifier as present, so 0x7F reports none although
    // its other bits are set. Fields without a known meaning show question marks. In 155650 the
    // 1556 lines and the rate 50 stand together, with no scan letter between them.
    const struct
    {
        int input;
        uint8 a, b;
        const char* expected;
    } cases[] = {
        {0, 0x7F, 0xFF, "\nSDI Input 1 Payload ID:\n   No Payload ID detected.\n"},
        {0, 0xC2, 0x14,
         "\nSDI Input 1 Payload ID:\n   1080p59.94 YCbCr 4:2:2 10-bit\n"
         "   Transport: Single-Link, Progressive\n"},
        {1, 0x80, 0x00,
         "\nSDI Input 2 Payload ID:\n   1080i??? YCbCr 4:2:2  8-bit\n"
         "   Transport: Single-Link, Interlaced\n"},
        {2, 0xF9, 0xFF,
         "\nSDI Input 3 Payload ID:\n   2K1080i??? XYZ 4:4:4 ???\n"
         "   Transport: ???, Progressive\n"},
        // Bit 5 of B never shows.
        {3, 0xD8, 0xA9,
         "\nSDI Input 4 Payload ID:\n   155650 RGB 4:4:4 12-bit\n"
         "   Transport: Dual-Stream, Interlaced\n"},
    };
    for (const auto& c : cases)
    {
        // Each case runs at two start registers. The input number may affect the heading alone,
        // not where the bytes are read.
        for (uint8 a : {uint8(50 + 4 * c.input), uint8(200)})
        {
            auto cache = Cache();
            cache[a] = c.a;
            cache[uint8(a + 1)] = c.b;
            QString text;
            AppendSdiPayloadIdText(cache.data(), c.input, a, text);
            EXPECT_EQ(text, QString::fromLatin1(c.expected)) << int(a);
        }
    }
}
} // namespace
