/*
 * Gives a test a debug region of its own. Set-up closes whatever is open before switching names,
 * because the name cannot change while a region is open, and tear-down closes again before putting
 * the old name back. Region and At need an open region.
 */
#pragma once

#include "base/debug/debug.h"

#include "sharename.h"

#include <gtest/gtest.h>

#include <cstring>

// A debug region of this test's own, opened fresh and unlinked afterwards.
class DebugRegionTest : public ::testing::Test
{
protected:
    // The group masks end here: 568 + 65536 * 4 = 262712. The 4096 slots of 1080 bytes then end at
    // kStatsOffset.
    static constexpr size_t kRingOffset = 262712;
    static constexpr size_t kSlotSize = 1080;
    static constexpr size_t kStatsOffset = 4686392;

    void SetUp() override
    {
        VyrDebug::Close(false);
        mSavedName = VyrDebug::GetRegionName();
        ASSERT_EQ(VyrDebug::SetRegionName(mName.str()), VYR_STATUS_SUCCESS);
    }
    void TearDown() override
    {
        VyrDebug::Close(false);
        VyrDebug::SetRegionName(mSavedName);
    }

    void OpenWithClient() { ASSERT_EQ(VyrDebug::Open(true), VYR_STATUS_SUCCESS); }

    uint8* Region() { return static_cast<uint8*>(VyrDebug::GetPrivateDataLoc()); }

    template <typename T> T At(size_t offset)
    {
        T value;
        // Copied out, so the offset need not be aligned for T.
        std::memcpy(&value, Region() + offset, sizeof(value));
        return value;
    }

    static size_t SlotOffset(uint64 sequence)
    {
        return kRingOffset + (sequence % 4096) * kSlotSize;
    }

    ScopedShareName mName{"debug"};
    std::string mSavedName;
};
