// Every simulated model: a user's change and a preset load whose writes the
// converter refuses, leaves busy for ever, garbles or leaves unanswered,
// each command the writes send in turn (the live registers, the stored
// block, its packets and their close), are said on the status line: never
// left as "Connected to module", never taken for written.
#include "panelrig.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controlmoves.h"
#include "models/modelpanels.h"
#include "writefaults.h"
#include "doorprobe.h"

namespace
{
class WritesSaidTest : public ModelWriteRig
{
protected:
    ModelPanel& Panel() const { return *mWindow->CurrentPanel(); }
    QString Status() const { return mWindow->StatusText(); }

    // The settings commands sent since the frames were cleared, each once,
    // in order.
    std::vector<uint8> WritesSent() const { return WriteCommandsIn(mConverter.Frames()); }
    // A user's change of a control, written at once or after its pause.
    void Change(const CControlMove& control)
    {
        mConverter.ClearFrames();
        control.Move(Panel().Common().mGroupBox);
        DoorOf(Panel()).FlushPendingWrites();
    }
    // The first control whose change the panel writes.
    CControlMove FindWritingControl()
    {
        for (const CControlMove& c : MovableControls(Panel()))
        {
            Change(c);
            if (!WritesSent().empty() && Status() == QStringLiteral("Connected to module"))
                return c;
        }
        return CControlMove();
    }
    // Opens the window and changes the first control the panel writes:
    // that control, and the writes its change sends.
    void OpenOnAWritingControl()
    {
        Open();
        mControl = FindWritingControl();
        ASSERT_TRUE(mControl) << "no control of the panel writes";
        Change(mControl);
        mWrites = WritesSent();
        ASSERT_FALSE(mWrites.empty()) << mControl.name;
    }
    // The converter answers again, and is read whole by the poll's tick
    // after the next (a write that met it not answering was the stall).
    void AnswerAgain()
    {
        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        Poll();
        Poll();
        ASSERT_FALSE(SaysNotAnsweringOrBusy(Status())) << Status().toStdString();
    }
    // Each fault on each command in turn: what the act says. runs: the
    // commands at which the model says that the change runs though its
    // store failed, refused and unanswered (see kRunsWhenTheStoreFails).
    void ExpectEachFaultSaid(const std::vector<uint8>& writes, const std::function<void()>& act,
                             const QString& refusedText, const QString& unansweredText,
                             const struct CRunsWhenTheStoreFails* runs = nullptr);

    CModalBoxCloser mBoxes;
    CControlMove mControl;
    std::vector<uint8> mWrites;
};
// The models whose change runs before its store goes (a live step, or
// registers written first): a store that fails after that, at these
// commands, is said as a change that runs ("Mute Delay 1 runs but is not
// kept", refused; "... runs but may not be kept", unanswered). At every
// other command, and on every other model, the change was not taken: "The
// converter did not take the change", or "The change was not written".
struct CRunsWhenTheStoreFails
{
    const char* model;
    std::vector<uint8> refused;
    std::vector<uint8> unanswered;
};
const CRunsWhenTheStoreFails kRunsWhenTheStoreFails[] = {
    {"DYEBIN", {}, {0x8B, 0x88, 0x8A}},      {"KIV", {0x8A}, {0x8B, 0x88, 0x8A}},
    {"KIVDP", {0x8A}, {0x8B, 0x88, 0x8A}},   {"KIVDVI", {0x8A}, {0x8B, 0x88, 0x8A}},
    {"KIVHDMI", {0x8A}, {0x8B, 0x88, 0x8A}}, {"KIVSDI", {0x8A}, {0x8B, 0x88, 0x8A}},
    {"ZEB4K", {0x8A}, {0x8B, 0x88, 0x8A}},
};

const CRunsWhenTheStoreFails* RunsWhenTheStoreFails(ModuleTypeID type)
{
    const std::string model = ModelTestName(type);
    for (const CRunsWhenTheStoreFails& row : kRunsWhenTheStoreFails)
        if (model == row.model)
            return &row;
    return nullptr;
}

void WritesSaidTest::ExpectEachFaultSaid(const std::vector<uint8>& writes,
                                         const std::function<void()>& act,
                                         const QString& refusedText, const QString& unansweredText,
                                         const CRunsWhenTheStoreFails* runs)
{
    const auto runsAt = [](const std::vector<uint8>& codes, uint8 code)
    { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    for (const uint8 code : writes)
        for (const CWriteFault& f : kWriteFaults)
        {
            SCOPED_TRACE(std::string(f.what) + " on " + std::to_string(code));
            f.set(mConverter, code);
            act();
            const QString said = Status();
            if (f.refused)
            {
                if (runs && runsAt(runs->refused, code))
                    EXPECT_TRUE(said.contains(QStringLiteral(" runs but is not kept")))
                        << said.toStdString();
                else
                    EXPECT_TRUE(said.startsWith(refusedText)) << said.toStdString();
            }
            else
            {
                if (runs && runsAt(runs->unanswered, code))
                    EXPECT_TRUE(said.contains(QStringLiteral(" runs but may not be kept. ")))
                        << said.toStdString();
                else
                    EXPECT_TRUE(said.startsWith(unansweredText)) << said.toStdString();
                EXPECT_TRUE(said.contains(f.Said())) << said.toStdString();
            }
            ASSERT_NO_FATAL_FAILURE(AnswerAgain());
        }
}

} // namespace

TEST_P(WritesSaidTest, AChangeNotTakenIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnAWritingControl());
    SCOPED_TRACE(mControl.name);
    ExpectEachFaultSaid(
        mWrites, [&] { Change(mControl); }, QStringLiteral("The converter did not take the change"),
        QStringLiteral("The change was not written"), RunsWhenTheStoreFails(GetParam()));
}

TEST_P(WritesSaidTest, APresetNotTakenIsSaid)
{
    Open();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preset.ini"));
    AnswerPresetDialogs(path);
    ASSERT_TRUE(mWindow->Save());
    mConverter.ClearFrames();
    OpenPreset();
    ASSERT_EQ(Status(), QStringLiteral("Loaded preset.ini"));
    const std::vector<uint8> writes = WritesSent();
    ASSERT_FALSE(writes.empty());
    ExpectEachFaultSaid(
        writes, [&] { OpenPreset(); },
        QStringLiteral("Settings of preset.ini not written: the converter did not take them"),
        QStringLiteral("Settings of preset.ini not written"));
}

// A report of a change not taken stays until the user's next act: a change
// that goes through is one, and the report goes.
TEST_P(WritesSaidTest, AReportGoesWithTheNextChangeTaken)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnAWritingControl());
    SCOPED_TRACE(mControl.name);
    kWriteFaults[0].set(mConverter, mWrites.front());
    Change(mControl);
    ASSERT_TRUE(Status().startsWith(QStringLiteral("The converter did not take the change")))
        << Status().toStdString();
    mConverter.ClearFaults();
    Change(mControl);
    EXPECT_FALSE(Status().contains(QStringLiteral("did not take"))) << Status().toStdString();
}

// What a panel writes by itself at connection (a scan converter's controls
// shown, its block stored once for the input) is no change of the user's: a
// converter refusing every write from the start is not said to have refused
// one before the user changed anything.
TEST_P(WritesSaidTest, AConverterRefusingEveryWriteIsNotSaidToRefuseAChangeNobodyMade)
{
    Open(
        [](CSimConverter& sim)
        {
            // Not the transfer's close: it closes a read of the block too.
            for (const CWriteFault& f : kWriteFaults)
                if (f.refused)
                    for (const uint8 code : kWriteCommands)
                        if (code != SimCode::kTransferComplete)
                            f.set(sim, code);
        });
    for (int tick = 0; tick < 3; ++tick)
        Poll();
    DoorOf(Panel()).FlushPendingWrites();
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
}

INSTANTIATE_TEST_SUITE_P(SimulatedModels, WritesSaidTest, ::testing::ValuesIn(SimulatedModels()),
                         [](const ::testing::TestParamInfo<ModuleTypeID>& info)
                         { return ModelTestName(info.param); });
