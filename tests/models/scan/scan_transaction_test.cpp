// Every scan converter's change is one transaction: whatever exchange of it
// the converter refuses or leaves unanswered, afterwards the registers its
// FPGA runs (the block's mirror from register 3), the block it keeps and the
// control the user moved agree, as the simulator holds them.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "models/modelpanels.h"
#include "models/scan/scanblock.h"
#include "writefaults.h"
#include "doorprobe.h"

namespace
{
// A control of the scan forms and how the user moves it.
struct ScanControl
{
    const char* what;
    const char* name;
    // Whether its change is one live image (a region's goes with its fit):
    // the images written are counted then.
    bool oneImage = true;
};

const ScanControl kScanControls[] = {
    {"Output Genlock", "mOutGenlockComboBox"},
    {"Sharp Blanking", "mSharpBlankingCheckBox"},
    {"Flicker Filtering", "mFlickerFilteringCheckBox"},
    {"Auto Bypass", "mSaveRoiCheckBox"},
    {"HDMI audio conversion", "mAudioHDMIConvRadio1"},
    {"Rotation", "mRotationComboBox"},
    // In the commit's register, byte 20 of the block.
    {"SMPTE range", "mSmpteRangeComboBox"},
    // The region's control bits: a put-back carries the ones the converter keeps.
    {"Constraints", "mInConstraintsComboBox", false},
};

// What the converter does wrong, and to which exchange of the change.
struct ChangeFault
{
    const char* what;
    uint8 code;
    std::function<void(CSimConverter&, uint8)> set;
    // The live frame failed: the control goes back at once; else the
    // store failed after the frame was taken.
    bool live;
    // The converter answers: nothing is owed once the act is over.
    bool answered;
};

CSimFault Refused(uint8 code)
{
    return CSimFault::On(code, CSimFault::kErrorStatus, 0xFB, 0, kSimForever);
}

const ChangeFault kChangeFaults[] = {
    {"live frame refused", SimCode::kWriteDeviceDataImmediate,
     [](CSimConverter& sim, uint8 code) { sim.AddFault(Refused(code)); }, true, true},
    // The commit after it still goes, and applies what the registers hold.
    {"live image refused, its commit taken", SimCode::kWriteDeviceDataImmediate,
     [](CSimConverter& sim, uint8 code)
     { sim.AddFault(CSimFault::On(code, CSimFault::kErrorStatus, 0xFB, 0, 1)); },
     true, true},
    {"live frame garbled", SimCode::kWriteDeviceDataImmediate,
     [](CSimConverter& sim, uint8 code) { sim.GarbleAnswers(code); }, true, false},
    {"store refused", SimCode::kWriteConfigData,
     [](CSimConverter& sim, uint8 code) { sim.AddFault(Refused(code)); }, false, true},
    {"store unanswered", SimCode::kWriteConfigData,
     [](CSimConverter& sim, uint8 code)
     { sim.AddFault(CSimFault::On(code, CSimFault::kNoAnswer, 0, 0, kSimForever)); },
     false, false},
};

class ScanTransactionTest : public ModelWriteRig
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(DoorOf(Panel()).FlushPendingWrites());
        // Registers the converter drives itself (a shadow, the measured
        // timing the KIV-SDI keeps) are no setting of the block's.
        const Bytes running = Running();
        const Bytes kept = Stored();
        for (size_t i = 0; i < kept.size(); ++i)
            if (running[i] != kept[i])
                mOwnRegisters.insert(i);
        // Register 20 carries the FPGA's own flag that the input matches
        // the kept timing, set once a change copied the timing.
        mOwnRegisters.insert(20 - CScanBlock::kBlockAddress);
    }

    ModelPanel& Panel() const { return *mWindow->CurrentPanel(); }
    QString Status() const { return mWindow->StatusText(); }
    // The block's mirror in the FPGA's registers, less the commit bit that
    // the mirror's byte 20 holds once the FPGA applied it.
    Bytes Running() const
    {
        Bytes image(Stored().size());
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = mConverter.Register(kSPIControl, 0, uint32(CScanBlock::kBlockAddress + i));
        image[CScanBlock::kCommitAddress - CScanBlock::kBlockAddress] &=
            uint8(~CScanBlock::kCommitBit);
        return image;
    }
    // The settings the registers run that the converter does not keep:
    // "byte: running/kept ...", empty when none.
    std::string RunningNotKept() const
    {
        const Bytes running = Running();
        const Bytes kept = Stored();
        std::string differ;
        for (size_t i = 0; i < kept.size(); ++i)
            if (running[i] != kept[i] && !mOwnRegisters.count(i))
                differ += std::to_string(i) + ": " + std::to_string(running[i]) + "/" +
                          std::to_string(kept[i]) + " ";
        return differ;
    }

    // The block's images written into the FPGA since the frames were cleared.
    size_t LiveImages() const
    {
        size_t images = 0;
        for (const Bytes& f : mConverter.FramesWithCode(SimCode::kWriteDeviceDataImmediate))
            images += f.size() > 8 && f[8] == CScanBlock::kBlockAddress ? 1 : 0;
        return images;
    }

    // The control as the user sees it, and the user's move to another choice.
    static int Shown(QWidget* control)
    {
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->currentIndex();
        if (qobject_cast<QRadioButton*>(control))
            return static_cast<QAbstractButton*>(control)->isChecked() ? 1 : 2;
        return static_cast<QAbstractButton*>(control)->isChecked() ? 1 : 0;
    }
    void Move(QWidget* control) const
    {
        if (auto* combo = qobject_cast<QComboBox*>(control))
            Choose(combo, (combo->currentIndex() + 1) % combo->count());
        else if (qobject_cast<QRadioButton*>(control))
        {
            // Of the pair, the one not checked.
            auto* first = static_cast<QRadioButton*>(control);
            auto* second = static_cast<QRadioButton*>(PanelWidget("mAudioHDMIConvRadio2"));
            (first->isChecked() ? second : first)->setChecked(true);
        }
        else
            static_cast<QAbstractButton*>(control)->click();
    }
    // The converter answers again, and the poll's ticks read it whole.
    void AnswerAgain()
    {
        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        for (int i = 0; i < 3; ++i)
            Poll();
        QCoreApplication::processEvents();
    }

    std::set<size_t> mOwnRegisters;
};
} // namespace

TEST_P(ScanTransactionTest, AfterAFaultTheRegistersTheBlockAndTheControlAgree)
{
    // The input picture's selection, where the form has one.
    const auto* selection = qobject_cast<QLabel*>(PanelWidget("mImageDviInRoiLabel"));
    int moved = 0;
    for (const ScanControl& c : kScanControls)
    {
        QWidget* control = PanelWidget(c.name);
        if (!control || !control->isEnabled())
            continue;
        ++moved;
        for (const ChangeFault& f : kChangeFaults)
        {
            SCOPED_TRACE(std::string(c.what) + ", " + f.what);
            const int before = Shown(control);
            const Bytes kept = Stored();
            const QString selected = selection ? selection->text() : QString();
            mConverter.ClearFrames();
            if (f.live)
                f.set(mConverter, f.code);
            Move(control);
            if (!f.live)
            {
                ASSERT_NE(Shown(control), before) << "the change was not taken";
                f.set(mConverter, f.code);
            }
            // A live frame refused leaves nothing to write.
            EXPECT_EQ(DoorOf(Panel()).FlushPendingWrites(), f.live && f.answered);
            if (f.answered)
            {
                EXPECT_EQ(Status(), QStringLiteral("The converter did not take the change"));
            }
            else if (f.live)
            {
                // The live frame went unanswered: nothing of the change runs for sure.
                EXPECT_TRUE(Status().startsWith(QStringLiteral("The change was not written")))
                    << Status().toStdString();
            }
            else
            {
                // It runs since its live frames, and its store was left
                // unanswered: it may not be kept.
                EXPECT_TRUE(Status().contains(QStringLiteral(" runs but may not be kept")))
                    << Status().toStdString();
            }
            if (f.live)
            {
                // Unanswered, the panel is off until the converter answers.
                if (f.answered)
                {
                    EXPECT_EQ(Shown(control), before) << "the control shows what did not go";
                }
                EXPECT_TRUE(mConverter.FramesWithCode(SimCode::kWriteConfigData).empty())
                    << "a change not taken was stored";
            }
            if (!f.answered)
                AnswerAgain();
            mConverter.ClearFaults();

            EXPECT_TRUE(DoorOf(Panel()).OwedWrites().isEmpty())
                << DoorOf(Panel()).OwedWrites().join(", ").toStdString();
            // The change's frame, and the registers put back once where it
            // may have reached them; on the KIV-SDI also by the refresh
            // after a store refused, which writes the block it reads live.
            const size_t refreshPutBack =
                GetParam() == kKivSdiModuleType && !f.live && f.answered ? 1u : 0u;
            if (c.oneImage)
            {
                EXPECT_EQ(LiveImages(), (f.live && f.answered ? 1u : 2u) + refreshPutBack);
            }
            EXPECT_EQ(Stored(), kept) << "the converter keeps the change";
            EXPECT_EQ(RunningNotKept(), "") << "the registers run what the converter does not keep";
            EXPECT_EQ(Shown(control), before)
                << "the control shows what the converter does not run";
            if (selection)
            {
                EXPECT_EQ(selection->text(), selected)
                    << "the input picture selects what the converter does not run";
            }
            // Taken now, and kept: the next fault starts from there.
            Move(control);
            EXPECT_TRUE(DoorOf(Panel()).FlushPendingWrites());
            EXPECT_NE(Stored(), kept);
            EXPECT_EQ(RunningNotKept(), "");
        }
    }
    EXPECT_GE(moved, 3);
}

// The region choice goes into the FPGA in several frames (the code and the
// region, then the kept timing): one refused after the first was taken
// leaves the registers as they were before the choice.
TEST_P(ScanTransactionTest, ARegionChoiceRefusedHalfWayLeavesTheRegistersAsTheyWere)
{
    QWidget* control = PanelWidget("mInConstraintsComboBox");
    ASSERT_TRUE(control && control->isEnabled());
    const int before = Shown(control);
    const Bytes kept = Stored();
    // The first image and its commit taken, the second image refused.
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB, 2, 1));
    Move(control);
    DoorOf(Panel()).FlushPendingWrites();
    EXPECT_EQ(Status(), QStringLiteral("The converter did not take the change"));
    EXPECT_EQ(Shown(control), before);
    EXPECT_EQ(Stored(), kept);
    EXPECT_EQ(RunningNotKept(), "") << "the registers run the frames taken";
}

// The same with the put-back of the frames taken failing too. Left
// unanswered, it is owed to the converter, named as what runs unkept, and
// written once the converter answers again and is read whole; refused, it
// is given up and said, as any write owed is.
TEST_P(ScanTransactionTest, APutBackAfterALaterFrameFailedIsOwedUntilTheConverterTakesIt)
{
    const struct
    {
        const char* what;
        CSimFault::Kind putBack;
        bool owed;
    } cases[] = {
        {"put-back unanswered", CSimFault::kNoAnswer, true},
        {"put-back refused", CSimFault::kErrorStatus, false},
    };
    QWidget* control = PanelWidget("mInConstraintsComboBox");
    ASSERT_TRUE(control && control->isEnabled());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int before = Shown(control);
        const Bytes kept = Stored();
        // The first image and its commit taken, the second image refused
        // (its commit taken), and every live frame after them, the
        // put-back's, as the case says.
        mConverter.AddFault(
            CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB, 2, 1));
        mConverter.AddFault(
            CSimFault::On(SimCode::kWriteDeviceDataImmediate, c.putBack, 0xFB, 4, kSimForever));
        Move(control);
        DoorOf(Panel()).FlushPendingWrites();
        EXPECT_EQ(Stored(), kept);
        if (c.owed)
        {
            EXPECT_EQ(DoorOf(Panel()).OwedWrites(),
                      QStringList{QStringLiteral("ROI Selection Variable runs but is not kept")});
            EXPECT_NE(RunningNotKept(), "") << "the frames taken do not run";
            AnswerAgain();
            EXPECT_EQ(RunningNotKept(), "") << "the registers run what the converter does not keep";
        }
        else
        {
            EXPECT_EQ(Status(), QStringLiteral("The converter did not take the settings it keeps "
                                               "back into its registers"));
            mConverter.ClearFaults();
        }
        EXPECT_TRUE(DoorOf(Panel()).OwedWrites().isEmpty())
            << DoorOf(Panel()).OwedWrites().join(", ").toStdString();
        EXPECT_EQ(Stored(), kept);
        EXPECT_EQ(Shown(control), before);
    }
}

// A region choice the converter refused leaves the panel judging the next
// one from the choice the converter keeps: made again, it goes with its fit
// as the same choice made from there without a fault does.
TEST_P(ScanTransactionTest, ARegionChoiceRefusedThenMadeAgainGoesWithItsFit)
{
    auto* combo = qobject_cast<QComboBox*>(PanelWidget("mInConstraintsComboBox"));
    ASSERT_TRUE(combo && combo->isEnabled());
    const int before = combo->currentIndex();
    const auto chooseAndBack = [&]
    {
        Move(combo);
        EXPECT_TRUE(DoorOf(Panel()).FlushPendingWrites());
        const Bytes chosen = Stored();
        Choose(combo, before);
        EXPECT_TRUE(DoorOf(Panel()).FlushPendingWrites());
        return chosen;
    };
    chooseAndBack();
    const Bytes kept = Stored();
    const Bytes chosen = chooseAndBack();
    ASSERT_EQ(Stored(), kept);
    ASSERT_NE(chosen, kept);

    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB, 0, 1));
    Move(combo);
    DoorOf(Panel()).FlushPendingWrites();
    EXPECT_EQ(Status(), QStringLiteral("The converter did not take the change"));
    EXPECT_EQ(combo->currentIndex(), before);
    EXPECT_EQ(Stored(), kept);

    Move(combo);
    ASSERT_TRUE(DoorOf(Panel()).FlushPendingWrites());
    EXPECT_EQ(Stored(), chosen);
    EXPECT_EQ(RunningNotKept(), "");
}

INSTANTIATE_TEST_SUITE_P(ScanModels, ScanTransactionTest,
                         ::testing::Values(kKivModuleType, kKivDpModuleType, kKivDviModuleType,
                                           kKivHdmiModuleType, kKivSdiModuleType),
                         [](const ::testing::TestParamInfo<ModuleTypeID>& info)
                         { return ModelTestName(info.param); });
