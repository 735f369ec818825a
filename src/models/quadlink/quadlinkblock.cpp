#include "models/quadlink/quadlinkblock.h"

#include <algorithm>

#include "models/common/statusregisters.h"
#include "engine/cmdengine.h"
#include "protocol/interfacedefinition.h"

void CQuadLinkBlock::ParseHardwareStatusRegisters(const uint8* r)
{
    if (!r)
        return;
    mDieTemperature = r[7];
    mCksmBlock = RegisterBits(r, 15, 0x0F, 0);

    mInMappingApplied = RegisterBits(r, 48, 0xC0, 6);
    mInBitDepth = RegisterBits(r, 48, 0x30, 4);
    mInSampling = RegisterBits(r, 48, 0x0C, 2);
    mInScan = RegisterBits(r, 48, 0x03, 0);
    mInMappingDetected = RegisterBits(r, 49, 0xC0, 6);
    mInLevel = RegisterBits(r, 49, 0x30, 4);
    mInFullRange = RegisterBits(r, 49, 0x08, 3);
    mInLinkMode = RegisterBits(r, 49, 0x07, 0);
    mInFrameRate = RegisterBits(r, 50, 0xF0, 4);
    mInFormat = RegisterBits(r, 50, 0x0F, 0);
    mInStream = RegisterBits(r, 51, 0x03, 0);

    for (int n = 0; n < kLinks; ++n)
        mOutLinkEnabled[n] = RegisterBits(r, 52, 0x10u << n, 4 + n) != 0;
    mOutMapping = RegisterBits(r, 52, 0x03, 0);
    mOutDaFunction = RegisterBits(r, 53, 0x80, 7);
    mOutRate = RegisterBits(r, 53, 0x70, 4);
    mOutLinkMode = RegisterBits(r, 53, 0x0C, 2);
    mOutLevelB = RegisterBits(r, 53, 0x03, 0);
    mOutFormat = RegisterBits(r, 54, 0x0F, 0);
    mOutFullRange = RegisterBits(r, 55, 0x40, 6);
    mOutScan = RegisterBits(r, 55, 0x30, 4);
    mOutBitDepth = RegisterBits(r, 55, 0x0C, 2);
    mOutSampling = RegisterBits(r, 55, 0x03, 0);
    mOutFrameRate = RegisterBits(r, 56, 0xF0, 4);

    for (int n = 0; n < kLinks; ++n)
    {
        const int b = 64 + 5 * n;
        SdiInLinkStatus& in = mSdiIn[n];
        in.frameRate = RegisterBits(r, b, 0xF0, 4);
        in.format = RegisterBits(r, b, 0x0F, 0);
        in.mapping2SI = RegisterBits(r, b + 1, 0x80, 7);
        in.videoPresent = RegisterBits(r, b + 1, 0x40, 6);
        in.level = RegisterBits(r, b + 1, 0x18, 3);
        in.mode = RegisterBits(r, b + 1, 0x07, 0);
        in.scan = RegisterBits(r, b + 2, 0xC0, 6);
        in.rate = RegisterBits(r, b + 2, 0x0F, 0);
        in.bitDepth = RegisterBits(r, b + 4, 0x30, 4);
        in.fullRange = RegisterBits(r, b + 4, 0x08, 3);
        in.sampling = RegisterBits(r, b + 4, 0x03, 0);

        const int o = 96 + 4 * n;
        SdiOutLinkStatus& out = mSdiOut[n];
        out.frameRate = RegisterBits(r, o, 0xF0, 4);
        out.format = RegisterBits(r, o, 0x0F, 0);
        out.levelB = RegisterBits(r, o + 1, 0x08, 3);
        out.mode = RegisterBits(r, o + 1, 0x07, 0);
        out.scan = RegisterBits(r, o + 2, 0xC0, 6);
        out.rate = RegisterBits(r, o + 2, 0x0F, 0);
        out.bitDepth = RegisterBits(r, o + 3, 0x30, 4);
        out.fullRange = RegisterBits(r, o + 3, 0x08, 3);
        out.sampling = RegisterBits(r, o + 3, 0x03, 0);
    }
    ParseTimingStatusRegisters(r + kTimingRegister);
}

void CQuadLinkBlock::ParseTimingStatusRegisters(const uint8* bytes)
{
    if (!bytes)
        return;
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
    return engine &&
           engine->PeekDataBuffer(kSPIControl, mFPGAID, kChecksumRegister, &held, 1) ==
               CCmdEngine::kOk &&
           held != 0;
}

bool CQuadLinkBlock::LoadCksmBlock(CCmdEngine* engine, uint8* buffer, uint8 address, int length)
{
    if (!engine || !buffer || length <= 0 || length > 255)
        return false;
    uint8 bytes[255];
    if (engine->PeekDataBuffer(kSPIControl, mFPGAID, address, bytes, uint8(length)) !=
        CCmdEngine::kOk)
        return false;
    std::copy(bytes, bytes + length, buffer);
    return true;
}
