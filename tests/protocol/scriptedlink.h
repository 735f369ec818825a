#pragma once

// A serial link that plays a script of canned converter bytes: each frame
// written is recorded and answered by the next reply of the script. Reads
// return at once with what is pending, so a short reply is a time-out without
// the wait.

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <deque>
#include <initializer_list>
#include <vector>

#include "openlink.h"
#include "protocol/commprotocol.h"
#include "protocol/progressif.h"
#include "protocolprobe.h"
#include "protocolwatch.h"

using Bytes = std::vector<uint8>;

class ScriptedLink : public COpenLink
{
public:
    std::deque<Bytes> replies;  // one per written frame, in order
    std::vector<Bytes> written; // every frame taken
    int refuseWrite = -1;       // the write attempt (0-based) to refuse
    int writeAttempts = 0;
    int flushes = 0;
    bool flushedLast = false; // the last thing done to the link was discarding input
    Bytes input;
    size_t readPos = 0;
    uint32 largestRead = 0;

    void Reply(const Bytes& bytes) { replies.push_back(bytes); }
    size_t Pending() const { return input.size() - readPos; }

    uint32 StreamIn(uint8* buffer, uint32 count) override
    {
        flushedLast = false;
        if (count > largestRead)
            largestRead = count;
        const uint32 n = uint32(std::min<size_t>(count, Pending()));
        std::copy(input.begin() + readPos, input.begin() + readPos + n, buffer);
        readPos += n;
        return n;
    }
    bool StreamOut(const uint8* data, uint32 count) override
    {
        flushedLast = false;
        if (writeAttempts++ == refuseWrite)
            return false;
        written.emplace_back(data, data + count);
        if (!replies.empty())
        {
            input.insert(input.end(), replies.front().begin(), replies.front().end());
            replies.pop_front();
        }
        return true;
    }
    void FlushInput() override
    {
        ++flushes;
        flushedLast = true;
        input.clear();
        readPos = 0;
    }
};

class RecordingProgress : public CProgressIF
{
public:
    std::vector<float> reports;
    void SetProgress(float fraction) override { reports.push_back(fraction); }
    float GetProgress() override { return reports.empty() ? 0.0f : reports.back(); }
};

// A response header with the right length for its payload, then the payload.
inline Bytes Resp(uint8 code, uint8 status, const Bytes& payload = {})
{
    const uint32 length = uint32(payload.size()) + 4;
    Bytes b{code, uint8(length >> 8), uint8(length), status};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// A response header with a given length field, followed by the given bytes.
inline Bytes RespLen(uint8 code, uint16 length, uint8 status, const Bytes& payload = {})
{
    Bytes b{code, uint8(length >> 8), uint8(length), status};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

inline Bytes Busy(uint8 code)
{
    return Resp(code, 0x02);
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes Repeat(const Bytes& part, int times)
{
    Bytes all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ProtocolTest : public ::testing::Test
{
protected:
    ScriptedLink link;
    RecordingProgress progress;
    CCommProtocol proto{link, progress};
    QStringList html;
    QStringList text;
    int64 logNow = 0;   // what the log clock reads
    int64 monoNow = 0;  // what the monotonic clock reads
    int64 monoStep = 0; // added to the monotonic clock on every reading

    void SetUp() override { WatchProtocol(proto, logNow, monoNow, monoStep, html, text); }

    // The command codes of the frames written, in order.
    Bytes WrittenCodes() const
    {
        Bytes codes;
        for (const Bytes& f : link.written)
            codes.push_back(f.empty() ? 0 : f[0]);
        return codes;
    }
};
