/*
 * Works out the settings a converter runs, starting from the block it keeps. A table maps a module
 * type to the function that gives its running place, and the running image, the query and the
 * restart all go through that one lookup. A type without a row runs its kept block unchanged.
 */
#include "simimages.h"

#include <algorithm>
#include <iterator>

#include "protocol/moduletypeid.h"
#include "simconverter.h"

// The list is included twice, here to declare the place functions and below to fill the table with
// their addresses, so it must stay without an include guard.
#define SIM_RUNNING(type, place) CSimRunningPlace place();
#include "simimagelist.h"
#undef SIM_RUNNING

namespace
{
struct CSimRunningRow
{
    int mType;
    CSimRunningPlace (*mPlace)();
};

const CSimRunningRow kRunningApart[] = {
#define SIM_RUNNING(type, place) {type, place},
#include "simimagelist.h"
#undef SIM_RUNNING
};

const CSimRunningRow* FindRunningRow(int moduleTypeId)
{
    auto row =
        std::find_if(std::begin(kRunningApart), std::end(kRunningApart),
                     [moduleTypeId](const CSimRunningRow& r) { return r.mType == moduleTypeId; });
    return row == std::end(kRunningApart) ? nullptr : row;
}
} // namespace

std::vector<uint8> SimKeptImage(const CSimConverter& converter)
{
    return converter.ConfigBlock(0, 0);
}

std::vector<uint8> SimRunningImage(const CSimConverter& converter, int moduleTypeId)
{
    std::vector<uint8> image = SimKeptImage(converter);
    const CSimRunningRow* row = FindRunningRow(moduleTypeId);
    if (row == nullptr)
        return image;
    const CSimRunningPlace place = row->mPlace();
    // The shorter length ends the loop: an empty block stays empty, and bytes past mRunBits stay
    // as kept.
    for (size_t i = 0; i < image.size() && i < place.mRunBits.size(); ++i)
    {
        const uint8 bits = place.mRunBits[i];
        const uint8 runs =
            converter.Register(place.mInterface, place.mDevice, place.mAddress + uint32(i));
        // Merged bit by bit: kept 0xA5, register 0x3C and mask 0x0F give 0xA0 | 0x0C = 0xAC.
        image[i] = uint8((image[i] & ~bits) | (runs & bits));
    }
    return image;
}

bool SimRunsApart(int moduleTypeId)
{
    return FindRunningRow(moduleTypeId) != nullptr;
}

void SimRestart(CSimConverter& converter, int moduleTypeId)
{
    const CSimRunningRow* row = FindRunningRow(moduleTypeId);
    if (row == nullptr)
        return;
    const CSimRunningPlace place = row->mPlace();
    // mStart is null by default, and then the restart changes nothing.
    if (place.mStart)
        place.mStart(converter);
}
