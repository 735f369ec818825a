#pragma once

// What the PAV-4K and PAV-4K-P panel tests share: the family's factory
// metadata bytes and a rig that starts the window on a given block and polls
// a set of status registers.

#include <QLineEdit>

#include <algorithm>
#include <utility>
#include <vector>

#include "panelrig.h"

// A 42-byte block of zeros but for the factory HDR metadata in bytes 16 to
// 39: DCI-P3 primaries, the D65 white point and the luminances.
inline Bytes Pav4kFactoryMetadataBlock()
{
    Bytes bytes(42, 0);
    const uint8 metadata[24] = {0xC2, 0x33, 0xC4, 0x86, 0x4C, 0x1D, 0xB8, 0x0B,
                                0xD0, 0x84, 0x80, 0x3E, 0x13, 0x3D, 0x42, 0x40,
                                0xE8, 0x03, 0x05, 0x00, 0xE8, 0x03, 0x90, 0x01};
    std::copy(metadata, metadata + 24, bytes.begin() + 16);
    return bytes;
}

// polledRegisters: how many status registers, from 0, PollRegisters clears
// before it sets the given ones.
template <class Panel, class Block> class Pav4kFamilyPanelRig : public ModelPanelRig<Panel, Block>
{
protected:
    Pav4kFamilyPanelRig(ModuleTypeID type, const char* container, uint32 polledRegisters)
        : ModelPanelRig<Panel, Block>(type, container), mPolledRegisters(polledRegisters)
    {
    }

    void StartOn(const Bytes& block, UserRunMode mode = kEndUserMode)
    {
        this->mConverter.SetConfigBlock(0, 0, block);
        this->Start(mode);
        ASSERT_TRUE(this->Ready());
        this->mConverter.ClearFrames();
    }
    QLineEdit* Edit(const char* name) const { return this->template Find<QLineEdit>(name); }
    // The polled status registers as the poll finds them (the rest 0), then one poll.
    void PollRegisters(const std::vector<std::pair<uint32, uint8>>& registers)
    {
        for (uint32 address = 0; address < mPolledRegisters; ++address)
            this->SetRegister(address, 0);
        for (const auto& [address, value] : registers)
            this->SetRegister(address, value);
        this->Poll();
    }

private:
    uint32 mPolledRegisters;
};
