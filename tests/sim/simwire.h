/*
 * Builds the byte sequences that wire tests send and expect, and gives them a fixture with a fresh
 * converter per test. Ask writes bytes directly to the converter and collects its output, which a
 * test can compare with what Ok or Refused builds.
 */
#pragma once

// Helpers of the simulator's wire tests: raw frames in, answer bytes out.

#include "simconverter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Frame(uint8 code, const Bytes& payload = {})
{
    // The length counts the code and its own two bytes, high byte first: a 2-byte payload gives 5,
    // sent as 00 05.
    const uint16 length = static_cast<uint16>(3 + payload.size());
    return Cat({{code, static_cast<uint8>(length >> 8), static_cast<uint8>(length)}, payload});
}

inline Bytes Answer(uint8 code, uint8 status, const Bytes& payload = {})
{
    // One more than in Frame, for the status byte.
    const uint16 length = static_cast<uint16>(4 + payload.size());
    return Cat(
        {{code, static_cast<uint8>(length >> 8), static_cast<uint8>(length), status}, payload});
}

inline Bytes DataPacket(const Bytes& data)
{
    const uint16 n = static_cast<uint16>(data.size());
    // The data carries its own count inside the payload: 3 data bytes make a 5-byte payload and a
    // frame length of 8.
    return Frame(SimCode::kSendData,
                 Cat({{static_cast<uint8>(n >> 8), static_cast<uint8>(n)}, data}));
}

class SimWireTest : public ::testing::Test
{
protected:
    // Writes one frame (or any bytes) and takes every answer byte now pending.
    Bytes Ask(const Bytes& bytes)
    {
        mConverter.Write(bytes.data(), bytes.size());
        return TakeOutput();
    }

    Bytes TakeOutput()
    {
        Bytes out(mConverter.PendingOutput());
        // Cut to what Read really delivered, so no padding zeros reach a comparison.
        out.resize(mConverter.Read(out.data(), out.size()));
        return out;
    }

    Bytes Ok(uint8 command, const Bytes& payload = {})
    {
        // An answer's code is the command's plus 0x40, so command 0x10 is answered with 0x50.
        return Answer(static_cast<uint8>(command + 0x40), 0, payload);
    }

    Bytes Refused(uint8 command, uint8 status)
    {
        return Answer(static_cast<uint8>(command + 0x40), status);
    }

    CSimConverter mConverter;
};
