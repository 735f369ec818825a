#pragma once

#include "base/vyrtypes.h"
#include "models/common/statusfield.h"
#include "models/scan/scanstatus.h"

// What the KIV-DP reports beside the scan converters' record
// (VikStatusFields, from register 57): whether the DisplayPort input
// carries audio and is in sync mode (register 74), and its receiver's lane
// count and link rate (register 87).
struct KivDpStatus
{
    // The first register of the KIV-DP's scan converter record.
    static constexpr uint8 kRecord = 57;

    bool mAudioPresent = false;
    bool mSyncMode = false;
    int32 mLaneCount = 0;
    int32 mLinkRate = 0; // 0 1.62 GHz, 1 2.70 GHz, else 5.40 GHz

    static KivDpStatus Parse(const uint8* registers);
};

inline constexpr CStatusField<KivDpStatus> kKivDpStatusRows[] = {
    StatusField(&KivDpStatus::mAudioPresent, Bits(74, 0x40)),
    StatusField(&KivDpStatus::mSyncMode, Bits(74, 0x20)),
    StatusField(&KivDpStatus::mLaneCount, Bits(87, 0x7C)),
    StatusField(&KivDpStatus::mLinkRate, Bits(87, 0x03)),
};
static_assert(IsSoundStatusTable(kKivDpStatusRows));
static_assert(ShareNoBit(kKivDpStatusRows, kVikRecordRows, KivDpStatus::kRecord));
static_assert(ShareNoBit(kKivDpStatusRows, kVikStatusRows));
