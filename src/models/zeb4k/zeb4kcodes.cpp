/*
 * Translates between the item index of a control and the code the converter uses, mostly in pairs
 * of functions, one for each direction. Small gaps are bridged by arithmetic and irregular orders
 * by lookup tables, where the last argument of EntryOf covers a value outside the table. A pair
 * need not be an exact inverse, as several codes can share one item. The preferred-format
 * functions work from kEdidFormats, whose order is the order of the items.
 */
#include "models/zeb4k/zeb4kcodes.h"

#include <algorithm>
#include <cmath>

#include "models/common/statustext.h"

namespace Zeb4KCodes
{
namespace
{
constexpr CEdidFormat kEdidFormats[kEdidFormatCount] = {
    {5, 5}, {5, 7}, {7, 5}, {7, 7}, {6, 1}, {6, 2}, {6, 3}, {6, 5}, {6, 7}, {8, 1},
    {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {9, 1}, {9, 2}, {9, 3}, {9, 5}, {9, 7},
};
} // namespace

int DepthCode(int index)
{
    return index <= 0 ? 0 : index + 1;
}

int DepthIndex(int code)
{
    return code <= 0 ? 0 : code - 1;
}

int ScreenSaverCode(int index)
{
    static const int kCodes[] = {2, 1, 0};
    return EntryOf(kCodes, index, 0);
}

int ScreenSaverIndex(int code)
{
    static const int kIndexes[] = {2, 1};
    return EntryOf(kIndexes, code, 0);
}

int ScalerFormatCode(int index)
{
    return index <= 0 ? 0 : index + 2;
}

int ScalerFormatIndex(int code)
{
    return code <= 0 ? code : code - 2;
}

int InputTransferCode(int index)
{
    static const int kCodes[] = {0, 1, 3, 4};
    return EntryOf(kCodes, index, 0);
}

int InputTransferIndex(int code)
{
    // Code 2 has no item here, so it gets index 4, one past the four items, as do codes above 4;
    // negative codes show item 0.
    static const int kIndexes[] = {0, 1, 4, 2, 3};
    return code < 0 ? 0 : EntryOf(kIndexes, code, 4);
}

int InputColorimetryCode(int index)
{
    static const int kCodes[] = {0, 3, 4};
    return EntryOf(kCodes, index, 0);
}

int InputColorimetryIndex(int code)
{
    static const int kIndexes[] = {0, 3, 3, 1, 2};
    return code < 0 ? 0 : EntryOf(kIndexes, code, 3);
}

int OutputTransferCode(int index)
{
    static const int kCodes[] = {0, 1, 3, 4};
    return EntryOf(kCodes, index, index);
}

int OutputTransferIndex(int code)
{
    static const int kIndexes[] = {0, 1, 2, 2, 3};
    return EntryOf(kIndexes, code, code);
}

int OutputColorimetryCode(int index)
{
    static const int kCodes[] = {0, 3, 4};
    return EntryOf(kCodes, index, index);
}

int OutputColorimetryIndex(int code)
{
    return code == 3 ? 1 : (code == 4 ? 2 : code);
}

int SdiPadCropCode(int index)
{
    return index + 1;
}

int SdiPadCropIndex(int code)
{
    return code <= 0 ? 0 : code - 1;
}

CEdidFormat EdidPreferredFormat(int index)
{
    return index >= 0 && index < kEdidFormatCount ? kEdidFormats[index]
                                                  : kEdidFormats[kEdidFormatCount - 1];
}

int EdidPreferredFormatIndex(int format, int rate)
{
    // 1920x1080i at rate 2 is an older converter's way of saying i50.
    if (format == 7 && rate == 2)
        return 2;
    for (int i = 0; i < kEdidFormatCount; ++i)
        if (kEdidFormats[i].mFormat == format && kEdidFormats[i].mRate == rate)
            return i;
    return kEdidFormatCount - 1;
}

bool IsEdidPreferredFormat(int format, int rate)
{
    // The index alone proves nothing, as an unknown pair also yields the last item: 1, 1 finds {9,
    // 7} and fails the comparison. The pair 7, 2 finds {7, 5}, so it needs its own test.
    const int index = EdidPreferredFormatIndex(format, rate);
    const CEdidFormat item = kEdidFormats[index];
    return (item.mFormat == format && item.mRate == rate) || (format == 7 && rate == 2);
}

int EdidFrameRateIndex(int rate)
{
    return rate == 7 ? 6 : rate;
}

int EdidFrameRateCode(int index)
{
    return index == 6 ? 7 : index;
}

int AudioOffsetCount(double frames)
{
    // A NaN would pass through std::clamp, and converting it to int is undefined.
    if (!std::isfinite(frames))
        return 0;
    // Halves round upward, and the clamp works on doubles so that a huge entry is held before the
    // conversion to int. 7.03 frames give 112.98, floored to 112.
    const double count = std::floor(frames * 16 + 0.5);
    return int(std::clamp(count, double(kMinAudioOffset), double(kMaxAudioOffset)));
}

double AudioOffsetFrames(int high, int low)
{
    const int count = (high & 0x0F) << 8 | (low & 0xFF);
    return std::min(count, kMaxAudioOffset) * kAudioOffsetStep;
}
} // namespace Zeb4KCodes
