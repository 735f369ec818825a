/*
 * Scripts a CSimConverter through register-write, block-write and register-read hooks so that it
 * answers like this converter. A test describes the input with SetInput, and LiveTiming turns that
 * description into measured bytes. RestoreStatus puts those and the other status values back after
 * writes and on reads, so a client's block write cannot leave its own bytes there. The hooks and
 * the KivSim object share one State, whose raw converter pointer must stay valid as long as the
 * hooks can run.
 */
#pragma once

// The KIV converter's behaviour in the simulator: the 41-byte block mirrored
// at registers 3 to 43 and applied by the commit bit (register 23 bit 4),
// status registers that tests script (input, reference, genlock state), and
// register 20 bit 6 telling whether the stored timing (26-38) equals the
// live one (44-56).

#include <array>
#include <memory>
#include <vector>

#include "base/vyrtypes.h"
#include "protocol/interfacedefinition.h"
#include "simconverter.h"

struct KivSimInput
{
    bool mPresent = true;
    bool mDvi = false;
    int mWidth = 1920;
    int mHeight = 1200;
    uint32 mFrameCount = 450450; // 59.94 Hz
    bool mTwoChannels = false;
    bool mDviOutDisconnected = false;
    int mGenlockState = 1; // locked to the HDMI input
    bool mDelayBlocked = false;
    uint8 mReference = 0x84; // present, 1080i29.97
};

class KivSim
{
public:
    static constexpr uint32 kBlockAddress = 3;
    static constexpr uint32 kBlockSize = 41;

    explicit KivSim(CSimConverter& converter) : mState(std::make_shared<State>())
    {
        mState->converter = &converter;
        // The hooks capture this shared pointer, not the KivSim, so the state lives on if the
        // KivSim is destroyed first.
        std::shared_ptr<State> state = mState;
        converter.SetRegisterWriteHook(
            [state](CSimConverter&, uint8 iface, uint8 device, uint32 address, uint32 count)
            {
                if (iface != kSPIControl || device != 0)
                    return;
                // Any write range that covers register 23 counts, so a whole-block write with bit
                // 4 set in block byte 20 commits too.
                if (address <= 23 && address + count > 23 && (state->Get(23) & 0x10) != 0)
                {
                    // The commit: the FPGA takes the block as it stands.
                    ++state->commits;
                    state->applied.resize(kBlockSize);
                    // Copied before RestoreStatus runs, so registers 20, 42 and 43 appear here as
                    // the client wrote them.
                    for (uint32 i = 0; i < kBlockSize; ++i)
                        state->applied[i] = state->Get(kBlockAddress + i);
                }
                state->RestoreStatus();
            });
        converter.SetBlockWriteHook(
            [state](CSimConverter& sim, uint8 fpga, uint8 block)
            {
                if (fpga != 0 || block != 0)
                    return;
                // The stored block is applied as well.
                const std::vector<uint8> bytes = sim.ConfigBlock(0, 0);
                // Only the registers follow a stored block; Commits() and Applied() change on
                // register commits alone.
                for (uint32 i = 0; i < bytes.size() && i < kBlockSize; ++i)
                    state->Set(kBlockAddress + i, bytes[i]);
                state->RestoreStatus();
            });
        converter.SetRegisterReadHook([state](CSimConverter&, uint8, uint8, uint32, uint32)
                                      { state->RestoreStatus(); });
        SetInput(KivSimInput());
    }

    void SetInput(const KivSimInput& input)
    {
        mState->input = input;
        mState->RestoreStatus();
    }
    const KivSimInput& Input() const { return mState->input; }
    // The block image the last commit applied.
    std::vector<uint8> Applied() const { return mState->applied; }
    int Commits() const { return mState->commits; }

private:
    struct State
    {
        CSimConverter* converter = nullptr;
        KivSimInput input;
        std::vector<uint8> applied;
        int commits = 0;

        uint8 Get(uint32 address) const { return converter->Register(kSPIControl, 0, address); }
        void Set(uint32 address, uint8 value)
        {
            converter->SetRegister(kSPIControl, 0, address, value);
        }

        // Packs sizes as low byte plus a shared high nibble. Height 1200 (0x4B0) gives t[6] = 0xB0
        // and t[7] = 0x44, whose low 4 belongs to the total 1250 (0x4E2). A blocked delay reports
        // genlock state 1 whatever mGenlockState says.
        std::array<uint8, 13> LiveTiming() const
        {
            std::array<uint8, 13> t{};
            t[1] = uint8((input.mWidth >> 8) & 0x0F);
            t[2] = uint8(input.mWidth);
            t[3] = 0x98; // horizontal total 2200
            t[4] = 0x80;
            t[6] = uint8(input.mHeight);
            t[7] = uint8(((input.mHeight >> 8) & 0x0F) << 4 | 0x04);
            t[8] = 0xE2; // vertical total 1250
            t[9] = uint8((input.mDviOutDisconnected ? 0x08 : 0) |
                         (input.mDelayBlocked ? 0x10 : (input.mGenlockState & 0x03) << 4) |
                         (input.mDvi ? 0x40 : 0) | (input.mTwoChannels ? 0x80 : 0));
            t[10] = uint8(input.mFrameCount);
            t[11] = uint8(input.mFrameCount >> 8);
            t[12] = uint8(input.mFrameCount >> 16);
            return t;
        }

        // The registers the converter itself drives.
        void RestoreStatus()
        {
            const std::array<uint8, 13> live = LiveTiming();
            bool matches = true;
            for (uint32 i = 0; i < 13; ++i)
            {
                Set(44 + i, live[i]);
                // In byte 9 only bits 0-2 are compared; the higher bits are live flags, so a
                // genlock or channel change does not break the match.
                const uint8 mask = i == 9 ? 0x07 : 0xFF;
                matches = matches && (Get(26 + i) & mask) == (live[i] & mask);
            }
            Set(42, input.mReference);
            Set(43, input.mPresent ? 0x80 : 0x00);
            // Bits 1-2 stay as written, and a missing input clears bit 6 even when the timings
            // agree.
            Set(20, uint8((Get(20) & 0x06) | (matches && input.mPresent ? 0x40 : 0)));
        }
    };

    std::shared_ptr<State> mState;
};
