#pragma once

// The host's protocol talking to the simulated converter over the in-process
// link: both sides as the program and the tests use them, with the clocks
// under the test's control.

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "protocol/commprotocol.h"
#include "protocol/progressif.h"
#include "protocolwatch.h"
#include "simconverter.h"
#include "simseriallink.h"

using Bytes = std::vector<uint8>;

// Keeps every write as the host made it, so that the frames the converter
// parsed can be held against the writes one for one, and every byte read.
class RecordingSimLink : public CSimSerialLink
{
public:
    using CSimSerialLink::CSimSerialLink;

    bool StreamOut(const uint8* data, uint32 count) override
    {
        mWritten.emplace_back(data, data + count);
        return CSimSerialLink::StreamOut(data, count);
    }

    uint32 StreamIn(uint8* buffer, uint32 count) override
    {
        const uint32 got = CSimSerialLink::StreamIn(buffer, count);
        mRead.insert(mRead.end(), buffer, buffer + got);
        return got;
    }

    std::vector<Bytes> mWritten;
    Bytes mRead;
};

class ProgressLog : public CProgressIF
{
public:
    void SetProgress(float fraction) override { mReports.push_back(fraction); }
    float GetProgress() override { return mReports.empty() ? 0.0f : mReports.back(); }

    std::vector<float> mReports;
};

// A converter with something in every store: two FPGAs with blocks, a LUT,
// identity fields, a few registers, and a small packet size so that every
// transfer takes several packets.
inline void SetUpConverter(CSimConverter& sim)
{
    sim.SetPacketSize(16);
    sim.AddFPGA(1, kSPIControl, 0, 2);
    sim.SetFPGAVersion(1, 3, 7);
    sim.AddConfigBlock(1, 0, 40);
    sim.AddConfigBlock(1, 1, 300);
    sim.AddLUT(1, 0, 4, 0x60000);
    sim.SetLUTVersion(1, 0, 2, 1);
    sim.AddFPGA(2, kSPIConfig, 1, 0x10);
    sim.SetFPGAVersion(2, 1, 0);
    sim.AddConfigBlock(2, 0, 8);

    sim.SetModuleTypeID(5);
    sim.SetReleaseVersion(4, 2);
    sim.SetModuleName("Tovrex Box 4K");
    sim.SetBoardAssemblyID("BA-001");
    sim.SetSerialID("SN123456");

    Bytes block(300);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8(i * 7 + 1);
    sim.SetConfigBlock(1, 1, block);
    Bytes small(40);
    for (size_t i = 0; i < small.size(); ++i)
        small[i] = uint8(0xC0 + i);
    sim.SetConfigBlock(1, 0, small);
    for (uint32 i = 0; i < 4; ++i)
        sim.SetRegister(kSPIControl, 0, 0x200 + i, uint8(0x10 + i));
}

inline Bytes Pattern(size_t size, uint8 seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8(seed + i * 13 + (i >> 8));
    return bytes;
}

inline std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// One host and one converter on the in-process link, port open.
class SimRig
{
public:
    SimRig()
    {
        SetUpConverter(mSim);
        mLink.OpenSerialPort(0);
        WatchProtocol(mProto, mLogNow, mMonoNow, mMonoStep, mHtml, mText);
    }

    // Lines of the command log that describe frames sent.
    int CommandLines() const
    {
        return int(mHtml.filter(QStringLiteral("<span class=\"cmd\">")).size());
    }

    // Response lines with the given result name.
    int ResponseLines(const char* resultName) const
    {
        const QString tail = QStringLiteral("<span class=\"resStr\">%1</span>").arg(resultName);
        return int(mHtml.filter(tail).size());
    }

    // The frame codes the converter received, in order.
    Bytes ReceivedCodes() const
    {
        Bytes codes;
        for (const Bytes& frame : mSim.Frames())
            codes.push_back(frame[0]);
        return codes;
    }

    CSimConverter mSim;
    RecordingSimLink mLink{mSim};
    ProgressLog mProgress;
    CCommProtocol mProto{mLink, mProgress};
    QStringList mHtml;
    QStringList mText;
    int64 mLogNow = 1000;
    int64 mMonoNow = 0;
    int64 mMonoStep = 0; // added on every reading of the monotonic clock
};

class E2ETest : public ::testing::Test
{
protected:
    std::unique_ptr<SimRig> mRig = std::make_unique<SimRig>();
    CSimConverter& mSim = mRig->mSim;
    CCommProtocol& mProto = mRig->mProto;
};
