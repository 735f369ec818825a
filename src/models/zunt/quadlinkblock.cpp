/*
 * Unpacks a status register image into the block's members and carries the exchange by which
 * checksum blocks are asked for and read. ParseHardwareStatusRegisters takes the whole image and
 * passes its timing bytes to ParseTimingStatusRegisters, which can also be given a freshly read
 * timing run alone. For checksums, the parse tells which block is held, IsCksmBlockReady tells
 * whether it can be read, LoadCksmBlock fetches a piece, and ReadyCksmBlock asks for another
 * block.
 */
#include "models/zunt/quadlinkblock.h"

#include <algorithm>

#include "protocol/cmdengine.h"
#include "protocol/interfacedefinition.h"

namespace
{
int32 Bits(const uint8* image, int reg, unsigned mask, int shift)
{
    // The shift must be the position of the mask's lowest bit: register value 0x9A with mask 0x30
    // and shift 4 gives 1.
    return int32((image[reg] & mask) >> shift);
}
} // namespace

void CQuadLinkBlock::ParseHardwareStatusRegisters(const uint8* r)
{
    // A null image leaves every member as the last parse set it.
    if (!r)
        return;
    mDieTemperature = r[7];
    mCksmBlock = Bits(r, 15, 0x0F, 0);

    mInMappingApplied = Bits(r, 48, 0xC0, 6);
    mInBitDepth = Bits(r, 48, 0x30, 4);
    mInSampling = Bits(r, 48, 0x0C, 2);
    mInScan = Bits(r, 48, 0x03, 0);
    mInMappingDetected = Bits(r, 49, 0xC0, 6);
    mInLevel = Bits(r, 49, 0x30, 4);
    mInFullRange = Bits(r, 49, 0x08, 3);
    mInLinkMode = Bits(r, 49, 0x07, 0);
    mInFrameRate = Bits(r, 50, 0xF0, 4);
    mInFormat = Bits(r, 50, 0x0F, 0);
    mInStream = Bits(r, 51, 0x03, 0);

    // Link n has bit 4 + n, so link 0 is tested with 0x10 and link 3 with 0x80.
    for (int n = 0; n < kLinks; ++n)
        mOutLinkEnabled[n] = Bits(r, 52, 0x10u << n, 4 + n) != 0;
    mOutMapping = Bits(r, 52, 0x03, 0);
    mOutDaFunction = Bits(r, 53, 0x80, 7);
    mOutRate = Bits(r, 53, 0x70, 4);
    mOutLinkMode = Bits(r, 53, 0x0C, 2);
    mOutLevelB = Bits(r, 53, 0x03, 0);
    mOutFormat = Bits(r, 54, 0x0F, 0);
    mOutFullRange = Bits(r, 55, 0x40, 6);
    mOutScan = Bits(r, 55, 0x30, 4);
    mOutBitDepth = Bits(r, 55, 0x0C, 2);
    mOutSampling = Bits(r, 55, 0x03, 0);
    mOutFrameRate = Bits(r, 56, 0xF0, 4);

    for (int n = 0; n < kLinks; ++n)
    {
        // Each input link has five registers, so link 2 starts at 74.
        const int b = 64 + 5 * n;
        SdiInLinkStatus& in = mSdiIn[n];
        in.frameRate = Bits(r, b, 0xF0, 4);
        in.format = Bits(r, b, 0x0F, 0);
        in.mapping2SI = Bits(r, b + 1, 0x80, 7);
        in.videoPresent = Bits(r, b + 1, 0x40, 6);
        in.level = Bits(r, b + 1, 0x18, 3);
        in.mode = Bits(r, b + 1, 0x07, 0);
        in.scan = Bits(r, b + 2, 0xC0, 6);
        in.rate = Bits(r, b + 2, 0x0F, 0);
        in.bitDepth = Bits(r, b + 4, 0x30, 4);
        in.fullRange = Bits(r, b + 4, 0x08, 3);
        in.sampling = Bits(r, b + 4, 0x03, 0);

        // Output links are packed four registers apart, so link 2 starts at 104.
        const int o = 96 + 4 * n;
        SdiOutLinkStatus& out = mSdiOut[n];
        out.frameRate = Bits(r, o, 0xF0, 4);
        out.format = Bits(r, o, 0x0F, 0);
        out.levelB = Bits(r, o + 1, 0x08, 3);
        out.mode = Bits(r, o + 1, 0x07, 0);
        out.scan = Bits(r, o + 2, 0xC0, 6);
        out.rate = Bits(r, o + 2, 0x0F, 0);
        out.bitDepth = Bits(r, o + 3, 0x30, 4);
        out.fullRange = Bits(r, o + 3, 0x08, 3);
        out.sampling = Bits(r, o + 3, 0x03, 0);
    }
    ParseTimingStatusRegisters(r + kTimingRegister);
}

void CQuadLinkBlock::ParseTimingStatusRegisters(const uint8* bytes)
{
    if (!bytes)
        return;
    // Three bytes per link, so link 2 takes bytes 6 to 8; the caller must supply 3 * kLinks bytes.
    for (int n = 0; n < kLinks; ++n)
        for (int i = 0; i < 3; ++i)
            mSdiIn[n].timing[i] = bytes[3 * n + i];
}

int CQuadLinkBlock::ReadyCksmBlock(CCmdEngine* engine, uint8 block)
{
    if (!engine)
        return CCmdEngine::kNotConnected;
    return engine->PokeDataBuffer(kSPIControl, mFPGAID, kChecksumRegister, &block, 1);
}

bool CQuadLinkBlock::IsCksmBlockReady(CCmdEngine* engine)
{
    uint8 held = 0;
    // A failed read counts as not ready, and the engine is tested first so that a null one is not
    // called.
    return engine &&
           engine->PeekDataBuffer(kSPIControl, mFPGAID, kChecksumRegister, &held, 1) ==
               CCmdEngine::kOk &&
           held != 0;
}

bool CQuadLinkBlock::LoadCksmBlock(CCmdEngine* engine, uint8* buffer, uint8 address, int length)
{
    // The length travels as a uint8 and the local buffer holds 255 bytes, which sets the upper
    // limit.
    if (!engine || !buffer || length <= 0 || length > 255)
        return false;
    uint8 bytes[255];
    if (engine->PeekDataBuffer(kSPIControl, mFPGAID, address, bytes, uint8(length)) !=
        CCmdEngine::kOk)
        return false;
    // The copy comes after a good read, so a failure leaves the caller's buffer untouched.
    std::copy(bytes, bytes + length, buffer);
    return true;
}
