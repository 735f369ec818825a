// The reachability probe of the 12G FPGAs, against the simulated FPGA with
// each way it can answer the probe read.
#include "blockrig.h"

#include "models/common/fpgaprobe.h"
#include "twelvegsim.h"

namespace
{
using State = CFpgaProbe::State;
using SimTwelveG::EProbe;

// Each test gets a new rig with the simulated FPGA attached and a probe that has not been started,
// so it begins in the trusting state.
class FpgaProbeTest : public ::testing::Test
{
protected:
    FpgaProbeTest() { SimTwelveG::AttachFpga(mRig.mSim, 42, nullptr); }

    // Counts only those immediate reads whose bytes 8 and 9 mark them as the probe's; other reads
    // with the same command code are left out.
    size_t ProbeReads() const
    {
        size_t reads = 0;
        for (const Bytes& frame : mRig.mSim.FramesWithCode(SimCode::kReadDeviceDataImmediate))
            reads += frame[8] == 0 && frame[9] == 1 ? 1 : 0;
        return reads;
    }

    BlockRig mRig{42};
    CFpgaProbe mProbe;
};

TEST_F(FpgaProbeTest, TrustingWritesWithoutProbingAndReadsNoStatus)
{
    // The FPGA is made absent first, so a writable answer shows that trusting asks nothing.
    SimTwelveG::SetProbe(mRig.mSim, EProbe::kNoFpga);
    EXPECT_EQ(mProbe.GetState(), State::kTrusting);
    EXPECT_TRUE(mProbe.IsWritable(mRig.Protocol(), 0));
    EXPECT_FALSE(mProbe.IsReadable(mRig.Protocol(), 0));
    mProbe.Probe(mRig.Protocol(), 0);
    EXPECT_EQ(ProbeReads(), 0u);
    EXPECT_EQ(mProbe.GetState(), State::kTrusting);
}

TEST_F(FpgaProbeTest, EachAnswerToTheProbe)
{
    const struct
    {
        EProbe answer;
        State state;
    } cases[] = {
        {EProbe::kAnswers, State::kReachable},
        {EProbe::kNoFpga, State::kProbing},
        {EProbe::kReadFails, State::kProbing},
        // A controller without the read has no probe: its FPGA is trusted.
        {EProbe::kUnknownCommand, State::kReachable},
    };
    for (const auto& c : cases)
    {
        // Clears the faults set for the case before, so that each answer is tested alone.
        mRig.mSim.ClearFaults();
        SimTwelveG::SetProbe(mRig.mSim, c.answer);
        // A new probe for each case, because one that has reached its FPGA stays reachable.
        CFpgaProbe probe;
        probe.StartProbing();
        const bool reachable = c.state == State::kReachable;
        // No explicit Probe call is needed: while probing, the question itself sends the read.
        EXPECT_EQ(probe.IsWritable(mRig.Protocol(), 0), reachable) << int(c.answer);
        EXPECT_EQ(probe.GetState(), c.state) << int(c.answer);
        EXPECT_EQ(probe.IsReadable(mRig.Protocol(), 0), reachable) << int(c.answer);
    }
}

TEST_F(FpgaProbeTest, ProbesAgainUntilTheFpgaAnswersThenNeverAgain)
{
    SimTwelveG::SetProbe(mRig.mSim, EProbe::kNoFpga);
    mProbe.StartProbing();
    EXPECT_FALSE(mProbe.IsWritable(mRig.Protocol(), 0));
    EXPECT_FALSE(mProbe.IsReadable(mRig.Protocol(), 0));
    // One read for each of the two questions, as neither got an answer.
    EXPECT_EQ(ProbeReads(), 2u);

    SimTwelveG::SetProbe(mRig.mSim, EProbe::kAnswers);
    mProbe.Probe(mRig.Protocol(), 0);
    EXPECT_EQ(mProbe.GetState(), State::kReachable);
    EXPECT_TRUE(mProbe.IsWritable(mRig.Protocol(), 0));
    mProbe.StartProbing(); // a refresh does not take reachability away
    EXPECT_TRUE(mProbe.IsReadable(mRig.Protocol(), 0));
    // Two failed reads and the one that succeeded; the questions asked after it sent nothing.
    EXPECT_EQ(ProbeReads(), 3u);
}

TEST_F(FpgaProbeTest, RearmReturnsToTrustingUntilTheNextRefresh)
{
    mProbe.StartProbing();
    ASSERT_TRUE(mProbe.IsWritable(mRig.Protocol(), 0));
    mProbe.Rearm();
    EXPECT_EQ(mProbe.GetState(), State::kTrusting);
    // The state rests on these two flags: trusting means not yet reachable, but writable before a
    // probe.
    EXPECT_FALSE(mProbe.mFPGAReachable);
    EXPECT_TRUE(mProbe.mWriteBeforeProbe);
    mProbe.StartProbing();
    EXPECT_EQ(mProbe.GetState(), State::kProbing);
}

TEST_F(FpgaProbeTest, TheProbeReadsTheFpgasOwnDevice)
{
    mProbe.StartProbing();
    // Device 3 rather than the usual 0, so a fixed device number in the probe would show in byte 4
    // of the frame.
    mProbe.Probe(mRig.Protocol(), 3);
    const auto frames = mRig.mSim.FramesWithCode(SimCode::kReadDeviceDataImmediate);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][3], kSPIControl);
    EXPECT_EQ(frames[0][4], 3);
}
// The simulated FPGA's block image: the direct road and the configuration
// command reach the same settings.
TEST_F(FpgaProbeTest, BothRoadsReachTheSameBlock)
{
    // Bytes run from 1 to 42, all different, so a shifted or swapped byte cannot go unnoticed.
    Bytes image(42);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8(i + 1);
    ASSERT_EQ(mRig.Protocol().WriteDeviceDataImmediate(kSPIControl, 0, 4, image.data(), 42), 0);
    EXPECT_EQ(mRig.Stored(), image);

    image[0] = 0x55;
    ASSERT_EQ(mRig.Protocol().WriteConfigData(0, 0, image.data(), 42), 0);
    // The configuration command changes the block, and this brings the registers into line before
    // they are read. The block starts at register 4, so its last byte, number 41, is at 45 and
    // still holds 42.
    SimTwelveG::MirrorBlock(mRig.mSim, 42);
    EXPECT_EQ(mRig.mSim.Register(kSPIControl, 0, 4), 0x55);
    EXPECT_EQ(mRig.mSim.Register(kSPIControl, 0, 45), 42);
}
} // namespace
