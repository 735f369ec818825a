#pragma once

// What the block tests of the scan family (KIV, KIV-DP and their kin)
// share: the geometry every factory image starts with, and a block test that
// sends the stored block and reads it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "blockrig.h"

// The factory bytes every scan block starts with, in a block of blockSize
// zeros: input 720 x 486 at 600, 357; output 1600 x 1080 at 160, 0; the
// region control, the SDI format and the matte.
inline Bytes ScanFactoryImage(size_t blockSize)
{
    const Bytes geometry = {0xD0, 0x21, 0xE6, 0x58, 0x21, 0x65, 0x40, 0x64, 0x38,
                            0xA0, 0x00, 0x00, 0x57, 0x04, 128,  16,   128};
    Bytes image(blockSize, 0);
    std::copy(geometry.begin(), geometry.end(), image.begin());
    return image;
}

// The stored timing in bytes 23 to 35 when timing byte i holds 0x10 + i:
// the misc-signal byte (32) goes out as misc, since it shares its bits.
inline std::vector<std::pair<int, uint8>> StoredTimingBytes(uint8 misc)
{
    std::vector<std::pair<int, uint8>> bytes;
    for (int i = 0; i < 13; ++i)
        bytes.emplace_back(23 + i, i == 9 ? misc : uint8(0x10 + i));
    return bytes;
}

template <class ScanBlock> class ScanBlockTest : public ModelBlockTest<ScanBlock>
{
protected:
    explicit ScanBlockTest(ModuleTypeID type) : ModelBlockTest<ScanBlock>(type) {}

    // The stored write of the block as it stands; what the converter then holds.
    Bytes SendStored()
    {
        this->mRig.mSim.ClearFrames();
        EXPECT_TRUE(this->mRig.mEngine->Set(0, 0));
        return this->mRig.mSim.ConfigBlock(0, 0);
    }

    // The block from factory settings read again from the converter.
    void ReadBack()
    {
        this->Block().ClearToFactoryDefaults();
        ASSERT_EQ(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    }

    // A field's setting and the bytes it changes in the factory image.
    struct FieldCase
    {
        const char* name;
        std::function<void(ScanBlock&)> set;
        std::vector<std::pair<int, uint8>> bytes;
    };

    // Each case from the factory settings with a blank stored timing (and
    // what prepare clears besides): the stored write sends the factory image
    // changed by the case's bytes, and what reads back packs to it again.
    void ExpectEachFieldPacks(const std::vector<FieldCase>& cases, const Bytes& factory,
                              const std::function<void(ScanBlock&)>& prepare = {})
    {
        for (const FieldCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            this->Block().ClearToFactoryDefaults();
            this->Block().mStInputTiming = {};
            if (prepare)
                prepare(this->Block());
            c.set(this->Block());
            const Bytes expected = WithBytes(factory, c.bytes);
            EXPECT_EQ(SendStored(), expected);

            ReadBack();
            if (::testing::Test::HasFatalFailure())
                return;
            const auto again = this->Block().Pack();
            EXPECT_EQ(Bytes(again.begin(), again.end()), expected);
        }
    }
};
