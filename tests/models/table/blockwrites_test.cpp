// Every simulated model's factory reset, with the converter refusing, leaving
// busy for ever, garbling or not answering each command the block's write
// sends in turn (the live registers, the stored block, its packets and its
// close, a commit): the window never says the settings were written when
// they were not, and after the first command the converter left unanswered
// it sends nothing more, waiting for it one read time-out at most.
#include "panelrig.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/moduletype.h"
#include "models/modelpanels.h"
#include "protocol/moduletypeid.h"
#include "protocolprobe.h"
#include "writefaults.h"

namespace
{
const QString kWritten = QStringLiteral("Factory settings written");
const QString kNotTaken =
    QStringLiteral("Factory settings not written: the converter did not take them");

class BlockWriteTest : public ModelWriteRig
{
protected:
    // The commands a factory reset sends that carry settings, in order.
    std::vector<uint8> WritesOfARevert()
    {
        mConverter.ClearFrames();
        RevertToFactorySettings();
        EXPECT_EQ(mWindow->StatusText(), kWritten);
        return WriteCommandsIn(mConverter.Frames());
    }
    // Frames sent after the first one with code.
    size_t FramesAfterTheFirst(uint8 code) const
    {
        const std::vector<Bytes> frames = mConverter.Frames();
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i][0] == code)
                return frames.size() - i - 1;
        return 0;
    }
};
} // namespace

TEST_P(BlockWriteTest, AFactoryResetTheConverterDidNotTakeIsNeverCalledWritten)
{
    Open();
    const std::vector<uint8> writes = WritesOfARevert();
    ASSERT_FALSE(writes.empty());
    const CProtocolProbe protocol(Probe().CmdEngine()->mProtocol);
    for (const uint8 code : writes)
        for (const CWriteFault& f : kWriteFaults)
        {
            SCOPED_TRACE(std::string(f.what) + " on " + std::to_string(code));
            f.set(mConverter, code);
            mConverter.ClearFrames();
            const int64 busyBefore = protocol.BusyAnswers();
            RevertToFactorySettings();
            if (f.refused)
            {
                // The refresh after it is refused too (the command carries
                // reads as well): that is said after it.
                EXPECT_TRUE(mWindow->StatusText().startsWith(kNotTaken))
                    << mWindow->StatusText().toStdString();
            }
            else
            {
                EXPECT_NE(mWindow->StatusText(), kWritten);
                EXPECT_EQ(FramesAfterTheFirst(code), 0u) << "asked on after it went unanswered";
                EXPECT_LE((protocol.BusyAnswers() - busyBefore) * kStepMs,
                          mLink->ReadTimeoutMs() + 100);
            }
            // Answering again, it is read whole by the poll's tick after the
            // next (the write was this interval's stall).
            mConverter.ClearFaults();
            mConverter.DiscardOutput();
            Poll();
            Poll();
            ASSERT_FALSE(SaysNotAnsweringOrBusy(mWindow->StatusText()))
                << mWindow->StatusText().toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(SimulatedModels, BlockWriteTest, ::testing::ValuesIn(SimulatedModels()),
                         [](const ::testing::TestParamInfo<ModuleTypeID>& info)
                         { return ModelTestName(info.param); });

// A converter whose settings replies are not understood is not answering:
// it is tried again and again, and each try reads; none writes a setting,
// before or after the converter answers again, until it was read whole.
TEST_P(BlockWriteTest, NothingIsWrittenToAConverterNotUnderstood)
{
    Open();
    // Whatever the model reads its settings by: the settings' data packets,
    // the settings read itself, or its registers (the ZEB-4K's).
    for (const uint8 read :
         {SimCode::kRequestData, SimCode::kReadConfigData, SimCode::kReadDeviceDataImmediate})
        mConverter.GarbleAnswers(read);
    mConverter.ClearFrames();
    mWindow->UpdateUi();
    ASSERT_TRUE(mWindow->StatusText().contains(QStringLiteral("not understood")))
        << mWindow->StatusText().toStdString();
    for (int i = 0; i < 4; ++i)
    {
        QMetaObject::invokeMethod(mWindow.get(), "StatusTimer", Qt::DirectConnection);
        mWindow->UpdateUi();
        // The panel's own timers, which store a block a while after a
        // refresh, have their turn too.
        SpinUntil([] { return false; }, 150);
    }
    for (const uint8 code : kWriteCommands)
        EXPECT_EQ(mConverter.FramesWithCode(code).size(), 0u) << "command " << int(code);
    EXPECT_GE(mConverter.FrameCount(), 4u) << "it was tried";
}
