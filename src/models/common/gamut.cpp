/*
 * Converts HDR metadata between edit texts and the integer units of the blocks, and supplies the
 * preset gamut texts. Parsing clamps to the unit range before converting to an integer, because
 * converting an out-of-range double is undefined. Unreadable text counts as 0, except that
 * ParseChromaticityUnits reports it to the caller.
 */
#include "models/common/gamut.h"

#include <cmath>

// The order must match the preset texts and the member lists in the header, which are paired with
// it by index.
const std::array<const char*, kGamutValueCount> kGamutKeys = {"x0", "x1", "x2", "y0",
                                                              "y1", "y2", "wx", "wy"};

const std::array<QString, kGamutValueCount>& GamutPresetTexts(GamutPreset preset)
{
    // x0 x1 x2 y0 y1 y2 wx wy: green, blue and red x, their y, the white point.
    static const std::array<QString, kGamutValueCount> kDciP3 = {
        "0.26500", "0.15000", "0.68000", "0.69000", "0.06000", "0.32000", "0.31270", "0.32900"};
    static const std::array<QString, kGamutValueCount> kBt2020 = {
        "0.17000", "0.13100", "0.70800", "0.79700", "0.04600", "0.29200", "0.31270", "0.32900"};
    static const std::array<QString, kGamutValueCount> kBt709 = {
        "0.30000", "0.15000", "0.64000", "0.60000", "0.06000", "0.33000", "0.31270", "0.32900"};
    switch (preset)
    {
    case GamutPreset::Bt2020:
        return kBt2020;
    case GamutPreset::Bt709:
        return kBt709;
    case GamutPreset::DciP3D65:
        // Leaves the switch for the final return, which also serves any value outside the enum.
        break;
    }
    return kDciP3;
}

bool ParseChromaticityUnits(const QString& text, int& units)
{
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok || std::isnan(v))
        return false;
    if (v <= 0)
        v = 0;
    if (v > 1)
        v = 1;
    // For example, 0.123456 gives 6172.8, plus 0.5 is 6173.3, so units becomes 6173.
    units = int(std::floor(v * 50000 + 0.5));
    return true;
}

int ChromaticityUnits(const QString& text)
{
    int units = 0;
    return ParseChromaticityUnits(text, units) ? units : 0;
}

namespace
{
double LuminanceValue(const QString& text, NegativeLuminance negative)
{
    const double v = text.toDouble();
    return negative == NegativeLuminance::kMagnitude ? std::fabs(v) : v;
}
} // namespace

uint32 LuminanceUnits(const QString& text, NegativeLuminance negative)
{
    const double v = LuminanceValue(text, negative);
    // Below 0 only a hand-written preset reaches; it means none.
    if (!(v > 0))
        return 0;
    return v > 65535 ? 65535u : uint32(v);
}

uint32 MinLuminanceUnits(const QString& text, NegativeLuminance negative)
{
    const double v = LuminanceValue(text, negative);
    if (v > 6.5535)
        return 65535;
    if (!(v > 0))
        return 0;
    // The small addition lifts products such as 0.0003 * 10000, which can land just under 3 and
    // would truncate to 2.
    return std::min(65535u, uint32((v + 1e-9) * 10000));
}

QString ChromaticityText(int units)
{
    return QString::asprintf("%0.6f", units / 50000.0);
}

QString ReformatChromaticity(const QString& text)
{
    // The value is not clamped here; text that is no number becomes "0.000000".
    return QString::asprintf("%0.6f", text.toDouble());
}

QString MinLuminanceText(uint32 units)
{
    return QString::number(units / 10000.0, 'g', 6);
}
