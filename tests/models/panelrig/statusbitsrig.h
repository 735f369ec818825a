#pragma once

// A status decoder's fields checked one by one against the register map:
// each case names a member, its register and mask. Over a background of
// zeros and one of ones, the register holding the field's bits reads them
// shifted down, and holding every other bit reads 0: a mask too narrow, too
// wide, shifted or on the wrong register fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "base/vyrtypes.h"

template <class Status> struct StatusBitsCase
{
    std::function<int(const Status&)> mRead;
    uint8 mRegister = 0;
    uint8 mMask = 0;
    uint8 mBits = 0; // what the field's bits hold in the test; 0: all of the mask
};

// One member read as an integer, for a table of members of both kinds.
template <class Status, class T> std::function<int(const Status&)> StatusMember(T Status::*member)
{
    return [member](const Status& status) { return int(status.*member); };
}

template <class Status>
void ExpectEachStatusFieldReadsItsBits(const std::vector<StatusBitsCase<Status>>& cases)
{
    for (const StatusBitsCase<Status>& c : cases)
        for (const uint8 background : {0x00, 0xFF})
        {
            SCOPED_TRACE(testing::Message()
                         << "register " << int(c.mRegister) << " mask 0x" << std::hex
                         << int(c.mMask) << " background 0x" << int(background));
            int shift = 0;
            while (!((c.mMask >> shift) & 1))
                ++shift;
            const uint8 bits = c.mBits != 0 ? c.mBits : c.mMask;
            uint8 registers[256];
            std::fill(std::begin(registers), std::end(registers), background);
            Status status;
            registers[c.mRegister] = bits;
            status.ParseHardwareStatusRegisters(registers);
            EXPECT_EQ(c.mRead(status), bits >> shift);
            registers[c.mRegister] = uint8(~c.mMask);
            status.ParseHardwareStatusRegisters(registers);
            EXPECT_EQ(c.mRead(status), 0);
        }
}
