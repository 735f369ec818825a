/*
 * Turns raw status-register bytes into fixed-width report text. SdiHdmiDebugReport starts with an
 * empty string, has the EDID part appended, then one payload part for each of four inputs. Both
 * kinds of part test a presence flag first and stop after a single line when it is clear. The
 * helpers pick out bits, join register pairs and format hex; nothing here reads the device or
 * keeps state between calls.
 */
#include "models/common/sdihdmidebugtext.h"

#include "models/common/videotexts.h"

namespace
{
QString YesNo(const uint8* registers, uint8 reg, int bit)
{
    // The blank after "no" makes both answers three characters wide.
    return (registers[reg] >> bit) & 1 ? QStringLiteral("yes") : QStringLiteral("no ");
}

QString Hex(unsigned value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

QString RegisterHeader(const uint8* registers, uint8 reg)
{
    return QStringLiteral("\nRegister  0x%1: 0x%2\n").arg(Hex(reg, 2), Hex(registers[reg], 2));
}

// A 16-bit code from its low register and the one after it.
unsigned Word(const uint8* registers, uint8 low)
{
    // The uint8 cast wraps the index: a low register of 255 pairs with register 0, so the read
    // stays inside the 256-byte cache.
    return registers[uint8(low + 1)] * 256u + registers[low];
}

QString WordHeader(uint8 low, unsigned value)
{
    return QStringLiteral("\nRegisters 0x%1/0x%2: 0x%3\n")
        .arg(Hex(uint8(low + 1), 2), Hex(low, 2), Hex(value, 4));
}

// EDID's three five-bit letters, 1 = A; bit 15 is not part of them.
QString Letters(unsigned value)
{
    QString letters;
    // Each five-bit group is added to 64, the character before 'A': 0x0443 holds 1, 2 and 3 and
    // gives ABC, while a zero group shows as @.
    for (int shift : {10, 5, 0})
        letters += QChar(char16_t(64 + ((value >> shift) & 0x1F)));
    return letters;
}

// Two-bit fields index these tables, so four entries cover every value.
const char* const kLinks[4] = {"Single-Link", "Dual-Link", "Dual-Stream", "???"};
const char* const kDepths[4] = {" 8-bit", "10-bit", "12-bit", "???"};
const char* const kSamplings[4] = {"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4", "XYZ 4:4:4"};
} // namespace

void AppendEdidStatusText(const uint8* registers, const EdidStatusRegisters& where, QString& text)
{
    text += QStringLiteral("- - - EDID Status - - -\n");
    if (!(registers[where.sinkRegister] & where.sinkMask))
    {
        text += QStringLiteral("  No sink detected!\n");
        return;
    }

    const uint8 caps = where.capabilityRegister;
    // Bit 6 gets no line of its own below; it shows only in this header's hex value.
    text += RegisterHeader(registers, caps);
    text += QStringLiteral("      %1: %2\n")
                .arg(QLatin1String(where.firstFlag), YesNo(registers, caps, 7));
    text += QStringLiteral("     YC422: %1\n").arg(YesNo(registers, caps, 5));
    text += QStringLiteral("     YC444: %1\n").arg(YesNo(registers, caps, 4));
    text += QStringLiteral("   Deep Color:\n");
    text += QStringLiteral("        YC444: %1\n").arg(YesNo(registers, caps, 3));
    text += QStringLiteral("       12-bit: %1\n").arg(YesNo(registers, caps, 2));
    text += QStringLiteral("       10-bit: %1\n").arg(YesNo(registers, caps, 1));
    text += QStringLiteral("   Audio 8-ch: %1\n").arg(YesNo(registers, caps, 0));

    if (where.showVicFlags)
    {
        const uint8 vic = where.vicRegister;
        text += RegisterHeader(registers, vic);
        for (int bit = 3; bit >= 0; --bit)
            text += QStringLiteral("     4K_VIC%1: %2\n")
                        .arg(QString::number(bit + 1), YesNo(registers, vic, bit));
    }

    const unsigned manufacturer = Word(registers, where.manufacturerLow);
    text += WordHeader(where.manufacturerLow, manufacturer);
    text += QStringLiteral("   Mfgr Code: %1\n").arg(Letters(manufacturer));
    const unsigned product = Word(registers, where.productLow);
    text += WordHeader(where.productLow, product);
    text += QStringLiteral("   Prod Code: %1\n").arg(Letters(product));
}

void AppendSdiPayloadIdText(const uint8* registers, int input, uint8 registerA, QString& text)
{
    text += QStringLiteral("\nSDI Input %1 Payload ID:\n").arg(input + 1);
    const uint8 a = registers[registerA];
    if (!(a & 0x80))
    {
        text += QStringLiteral("   No Payload ID detected.\n");
        return;
    }
    // For example, 0x55 gives sampling 1 (RGB 4:4:4), depth 1 (10-bit), link 1 (Dual-Link) and,
    // with bit 4 set, Progressive.
    const uint8 b = registers[uint8(registerA + 1)];
    // Bits 4 to 6 select the format and the low four bits the rate: 0xA6 is present, with format
    // code 2 and rate code 6.
    const QString format = VideoTexts::StandardText((a >> 4) & 7);
    // The payload identifier's rate codes stop at 50.
    QString rate = VideoTexts::RateText(a & 0x0F, VideoTexts::kHdRateCodes);
    if (rate.isEmpty())
        rate = QStringLiteral("???");
    text += QStringLiteral("   %1%2 %3 %4\n")
                .arg(format, rate, QLatin1String(kSamplings[b & 0x03]),
                     QLatin1String(kDepths[(b >> 2) & 0x03]));
    text += QStringLiteral("   Transport: %1, %2\n")
                .arg(QLatin1String(kLinks[(b >> 6) & 0x03]),
                     (b & 0x10) ? QStringLiteral("Progressive") : QStringLiteral("Interlaced"));
}

QString SdiHdmiDebugReport(const uint8* registers, const EdidStatusRegisters& where)
{
    QString text;
    AppendEdidStatusText(registers, where, text);
    // Inputs lie four registers apart, and the first two of each are used: input 2, printed as SDI
    // Input 3, takes 58 and 59.
    for (int input = 0; input < 4; ++input)
        AppendSdiPayloadIdText(registers, input, uint8(50 + 4 * input), text);
    return text;
}
