// The models whose settings live in an FPGA that must answer a probe first,
// in the real window over their simulated converters, the FPGA silent: a
// change is never left unwritten without a word. The models that keep such
// a change say that it waits, write it once the FPGA answers, and say when
// the window lets the converter go with it still waiting, where the user
// reads it; the PAV-12G and RUK-12G drop it and say so.

#include "panelrig.h"
#include "pausedwrites.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "models/common/probedfpgablock.h"
#include "models/common/probedfpgapanel.h"
#include "models/common/widgetmailbox.h"
#include "discovery/discoverthread.h"
#include "models/modelpanels.h"
#include "twelvegsim.h"
#include "widgets/vyrcombobox.h"
#include "widgets/controlwords.h"
#include "doorprobe.h"

namespace
{
struct ProbedModel
{
    const char* mName;
    ModuleTypeID mType;
    const char* mCombo; // a setting of the model
    int mItem;          // a choice other than the one the converter starts with
    // Block writes once the FPGA answers: the change, and on the ZEB-4K its
    // delayed send of the block once more.
    size_t mWrites = 1;
};

const ProbedModel kKeepingModels[] = {
    {"Oxa12g", k12GOxaModuleType, "mAudioLinkABComboBox", 1},  // Stream B
    {"Ox12g", k12GOxModuleType, "mAudioLinkABComboBox", 1},    // Stream B
    {"Zeb4K", kZeb4KModuleType, "mSystemGenlockCombo", 1, 2},  // SDI In
    {"Zunt", kZuntModuleType, "mInputVideoSourceComboBox", 1}, // a single link
    {"ZuntFull", kZuntFullModuleType, "mOutputDaFunctionComboBox", 1},
    {"Pelk", kPelkModuleType, "mOutputDaFunctionComboBox", 1},
};

const ProbedModel kDroppingModels[] = {
    {"Pav12g", kPav12GModuleType, "mInputVideoSourceComboBox", 1},
    {"Ruk12g", kRuk12GModuleType, "mOutputFRCComboBox", 1},
};

// The texts every probed model says them in.
using Texts = ProbedFpgaPanel<ModelPanel>;

// The window with the program's own table over the model's simulated
// converter, in the run mode, its panel shown.
class ProbedRig : public PanelRig
{
protected:
    // The port the window names the connected converter by.
    QString ConverterPort() const
    {
        const CSerialIF* serial = Probe().CmdEngine()->SerialIF();
        return serial->PortName(serial->GetOpenPortIndex());
    }
    // Another converter of the model, serial SIM00005 and named "Other",
    // its FPGA answering, takes the port's place: after the first fell
    // silent and the window saw it (silentFirst), or while the window holds
    // the first connected and answering, a box swapped behind its adapter
    // between two status ticks. The window connects it. otherKept: what the
    // other kept as it came.
    void AnotherAnswersOnThePort(CSimConverter& other, ModuleTypeID type, Bytes& otherKept,
                                 bool silentFirst = true)
    {
        if (silentFirst)
        {
            mConverter.StopAnswering();
            mWindow->ReloadDevice();
            ASSERT_TRUE(Probe().ConverterNotAnswering());
        }
        ASSERT_TRUE(SetUpModelConverter(other, type));
        ASSERT_TRUE(AttachSimModel(other, type, CSimSwitches()));
        SimTwelveG::SetProbe(other, SimTwelveG::EProbe::kAnswers);
        other.SetSerialID("SIM00005");
        other.SetModuleName("Other");
        otherKept = other.ConfigBlock(0, 0);
        mLink->ReplaceConverter(other);
        ASSERT_TRUE(SpinUntil(
            [&]
            {
                Poll();
                return Connected() &&
                       Probe().CmdEngine()->mModuleType.mSerialID == QStringLiteral("SIM00005");
            }));
        Poll();
        Poll();
        QCoreApplication::processEvents();
    }
    // The serial number field the converter answers with, when set.
    std::string mSerialField;
    void OpenOver(ModuleTypeID type, UserRunMode mode,
                  SimTwelveG::EProbe probe = SimTwelveG::EProbe::kAnswers)
    {
        ASSERT_TRUE(SetUpModelConverter(mConverter, type));
        ASSERT_TRUE(AttachSimModel(mConverter, type, CSimSwitches()));
        SimTwelveG::SetProbe(mConverter, probe);
        if (!mSerialField.empty())
            mConverter.SetSerialIDField(mSerialField);
        OpenWindow(ModelPanels(), mode);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == type; }));
    }
};

class ProbedModelTest : public ProbedRig, public ::testing::WithParamInterface<ProbedModel>
{
protected:
    // The window over the model's simulated converter whose FPGA does not
    // answer its probe; the first refresh and status tick leave the block
    // probing.
    void StartWithASilentFpga()
    {
        ASSERT_NO_FATAL_FAILURE(
            OpenOver(GetParam().mType, kEndUserMode, SimTwelveG::EProbe::kNoFpga));
        mWindow->UpdateUi();
        Poll();
        ASSERT_NE(Block(), nullptr);
        ASSERT_EQ(Block()->mProbe.GetState(), CFpgaProbe::State::kProbing);
        ASSERT_NE(Combo(), nullptr);
        ASSERT_NE(Combo()->currentIndex(), GetParam().mItem);
        mStartIndex = Combo()->currentIndex();
        mPort = ConverterPort();
        mStored = Stored();
        mConverter.ClearFrames();
    }

    CProbedFpgaBlock* Block() const
    {
        return dynamic_cast<CProbedFpgaBlock*>(Probe().ConfigBlock());
    }
    QComboBox* Combo() const { return qobject_cast<QComboBox*>(PanelWidget(GetParam().mCombo)); }
    ModelPanel& Panel() const { return *mWindow->CurrentPanel(); }
    QString Status() const { return mWindow->StatusText(); }
    size_t Writes() const
    {
        return BlockWrites() + mConverter.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size();
    }
    // Whether the panel owes the converter a change held for its FPGA.
    bool HoldsChange() const { return !DoorOf(Panel()).OwedWrites().isEmpty(); }
    // The user's change the FPGA is not there for: the combo's item, and
    // what is owed then in the user's words (the combo's caption and item).
    void ChooseHeld()
    {
        Choose(Combo(), GetParam().mItem);
        const QString words = ControlInWords(*Combo());
        EXPECT_TRUE(words.endsWith(QLatin1Char(' ') + Combo()->currentText()))
            << "no caption for " << GetParam().mCombo;
        mHeld = Texts::HeldChangeText(words);
    }
    // What the line says of the held change as the window lets the
    // converter go: named as the device list names it, still owed to it.
    bool SaysHeldChangeNotWrittenYet() const
    {
        const QString said = Status();
        return said.startsWith(QStringLiteral("%1 (").arg(mPort)) &&
               said.contains(QStringLiteral(", SN000042): ") + mHeld);
    }
    QString mHeld;

    int mStartIndex = -1;
    QString mPort;
    Bytes mStored;
};

class KeptChangeTest : public ProbedModelTest
{
};

class DroppedChangeTest : public ProbedModelTest
{
};

TEST_P(KeptChangeTest, WaitsSaidAndIsWrittenOnceTheFpgaAnswers)
{
    StartWithASilentFpga();
    ChooseHeld();
    EXPECT_EQ(Writes(), 0u) << "nothing reaches a silent FPGA";
    EXPECT_EQ(Status(), Texts::ChangeWaitsText());
    EXPECT_TRUE(HoldsChange());
    EXPECT_TRUE(Block()->HasWaitingChange());

    // A refresh and status ticks while the FPGA is silent keep it waiting,
    // and shown.
    mWindow->UpdateUi();
    Poll();
    Poll();
    EXPECT_EQ(Combo()->currentIndex(), GetParam().mItem);
    EXPECT_EQ(Writes(), 0u);
    EXPECT_TRUE(HoldsChange());

    // The whole converter falls silent and answers again, its FPGA still
    // silent: the line says the change is still owed.
    mConverter.StopAnswering();
    Poll();
    mConverter.ResumeAnswering();
    ASSERT_TRUE(SpinUntil(
        [&]
        {
            Poll();
            return Status().startsWith(mHeld);
        }))
        << Status().toStdString();
    EXPECT_EQ(Status(), mHeld);
    EXPECT_EQ(Writes(), 0u);
    EXPECT_TRUE(HoldsChange());

    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return !HoldsChange() && !DoorOf(Panel()).HasPendingWrite(); }));
    EXPECT_EQ(BlockWrites(), GetParam().mWrites)
        << "written right after the tick that finds the FPGA";
    EXPECT_NE(Stored(), mStored);
    EXPECT_EQ(Status(), Texts::ChangeWrittenText());
    EXPECT_FALSE(Block()->HasWaitingChange());

    // Read back from the converter, the control agrees with it.
    mWindow->UpdateUi();
    Poll();
    EXPECT_EQ(Combo()->currentIndex(), GetParam().mItem);
    EXPECT_EQ(BlockWrites(), GetParam().mWrites);
}

// The window lets the converter go (a close, a Refresh, a switch) with the
// change still waiting: not written, and said so.
TEST_P(KeptChangeTest, StillWaitingWhenTheWindowLetsGoIsSaidNotWritten)
{
    StartWithASilentFpga();
    ChooseHeld();
    ASSERT_TRUE(HoldsChange());

    // The window's flush tries it: still held.
    EXPECT_FALSE(DoorOf(Panel()).FlushPendingWrites());
    EXPECT_EQ(Writes(), 0u);
    EXPECT_TRUE(HoldsChange());
    mWindow->Disconnect();
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(Stored(), mStored);
    EXPECT_TRUE(SaysHeldChangeNotWrittenYet()) << Status().toStdString();
    EXPECT_FALSE(DoorOf(Panel()).HasPendingWrite());
    EXPECT_FALSE(Block()->HasWaitingChange());
}

// File > Refresh with the change still waiting: said where the user reads
// it, and still owed to the converter, which is connected again: the
// control shows the change again, and it is written once the FPGA answers.
TEST_P(KeptChangeTest, OwedAcrossARefreshAndWrittenOnceTheFpgaAnswers)
{
    StartWithASilentFpga();
    ChooseHeld();
    ASSERT_TRUE(HoldsChange());

    mWindow->Refresh();
    EXPECT_TRUE(SaysHeldChangeNotWrittenYet()) << Status().toStdString();
    WaitForDiscovery(*mWindow);
    ASSERT_TRUE(SpinUntil([&] { return Connected() && Block() && HoldsChange(); }));
    QCoreApplication::processEvents();
    mWindow->UpdateUi();
    Poll();
    EXPECT_EQ(Status(), mHeld);
    EXPECT_EQ(Combo()->currentIndex(), GetParam().mItem);
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(Stored(), mStored);

    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return !HoldsChange() && !DoorOf(Panel()).HasPendingWrite(); }));
    EXPECT_GE(BlockWrites(), 1u);
    EXPECT_NE(Stored(), mStored);
    EXPECT_EQ(Status(), Texts::ChangeWrittenText());
    mWindow->UpdateUi();
    Poll();
    EXPECT_EQ(Combo()->currentIndex(), GetParam().mItem);
}

// The converter falls silent with the change held, and another converter
// of the model answers on the port: it is connected as a new one, and
// nothing of the change reaches it; the line names the first as the one
// the change was not written to.
TEST_P(KeptChangeTest, NeverGoesIntoAnotherConverterAnsweringOnThePort)
{
    StartWithASilentFpga();
    ChooseHeld();
    ASSERT_TRUE(HoldsChange());
    CSimConverter other;
    Bytes otherKept;
    ASSERT_NO_FATAL_FAILURE(AnotherAnswersOnThePort(other, GetParam().mType, otherKept));
    EXPECT_TRUE(other.FramesWithCode(SimCode::kWriteConfigData).empty());
    EXPECT_TRUE(other.FramesWithCode(SimCode::kWriteDeviceDataImmediate).empty());
    EXPECT_EQ(other.ConfigBlock(0, 0), otherKept);
    EXPECT_TRUE(SaysHeldChangeNotWrittenYet()) << Status().toStdString();
    EXPECT_FALSE(HoldsChange());
    EXPECT_EQ(Combo()->currentIndex(), mStartIndex);
}

// The same when the other converter is put on the port while the first
// answers, within one status interval and with no answer lost: the first
// tick that finds an FPGA answering releases the change only after the
// converter said who it is. The device list names the one connected.
TEST_P(KeptChangeTest, NeverGoesIntoAnotherConverterSwappedInWithoutASilence)
{
    StartWithASilentFpga();
    ChooseHeld();
    ASSERT_TRUE(HoldsChange());
    CSimConverter other;
    Bytes otherKept;
    ASSERT_NO_FATAL_FAILURE(AnotherAnswersOnThePort(other, GetParam().mType, otherKept, false));
    EXPECT_TRUE(other.FramesWithCode(SimCode::kWriteConfigData).empty());
    EXPECT_TRUE(other.FramesWithCode(SimCode::kWriteDeviceDataImmediate).empty());
    EXPECT_EQ(other.ConfigBlock(0, 0), otherKept);
    EXPECT_NE(Status(), Texts::ChangeWrittenText());
    EXPECT_EQ(Combo()->currentIndex(), mStartIndex);
    const VyrComboBox* devices = Probe().GlobalDeviceComboBox();
    ASSERT_EQ(devices->count(), 1);
    EXPECT_EQ(devices->itemText(0), DiscoverThread::DeviceLabel(0, QStringLiteral("Other")));
    // Still owed to the first, by its serial number.
    bool owedToFirst = false;
    for (const CPanelDoor::OwedToConverter& owed : DoorOf(Panel()).EveryOwedWrite())
        owedToFirst = owedToFirst || (owed.converter.contains(QStringLiteral("SN000042")) &&
                                      owed.writes.contains(mHeld));
    EXPECT_TRUE(owedToFirst);
}

// A preset opened while the FPGA does not answer carries the settings to
// come: held as a control's change is, said to wait (as the preset's
// settings, also in what is owed), and written once the FPGA answers, said
// so; nothing it replaced is put back over it.
TEST_P(KeptChangeTest, APresetOpenedWhileTheFpgaIsSilentWaitsAndIsWrittenOnceItAnswers)
{
    StartWithASilentFpga();
    // The block holds the change: the preset is saved with it.
    ChooseHeld();
    QTemporaryDir folder;
    AnswerPresetDialogs(folder.filePath(QStringLiteral("preset.ini")));
    ASSERT_TRUE(mWindow->Save());
    // Another change held since: the preset's settings replace it.
    Choose(Combo(), mStartIndex);
    mWindow->Open();
    EXPECT_EQ(Status(),
              QStringLiteral("Settings of preset.ini not written yet: ") + Texts::FpgaAwaitedText());
    EXPECT_TRUE(HoldsChange());
    EXPECT_EQ(DoorOf(Panel()).OwedWrites(),
              QStringList{QStringLiteral("Settings of preset.ini are not written yet")});
    EXPECT_EQ(Writes(), 0u);
    // The controls show the settings that wait, ticks after.
    Poll();
    Poll();
    EXPECT_EQ(Combo()->currentIndex(), GetParam().mItem);

    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return !HoldsChange() && !DoorOf(Panel()).HasPendingWrite(); }));
    EXPECT_NE(Stored(), mStored);
    EXPECT_EQ(Status(), Texts::SettingsWrittenText(QStringLiteral("Settings of preset.ini")));
    mWindow->UpdateUi();
    Poll();
    EXPECT_EQ(Combo()->currentIndex(), GetParam().mItem);
}

// The factory settings while the FPGA does not answer: the same, never
// said written while only the probe was answered.
TEST_P(KeptChangeTest, FactorySettingsWaitForTheFpgaAndAreWrittenOnceItAnswers)
{
    StartWithASilentFpga();
    ChooseHeld();
    ASSERT_TRUE(RevertToFactorySettings());
    EXPECT_EQ(Status(),
              QStringLiteral("Factory settings not written yet: ") + Texts::FpgaAwaitedText());
    EXPECT_TRUE(HoldsChange());
    EXPECT_EQ(DoorOf(Panel()).OwedWrites(),
              QStringList{QStringLiteral("Factory settings are not written yet")});
    EXPECT_EQ(Writes(), 0u);

    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return !HoldsChange() && !DoorOf(Panel()).HasPendingWrite(); }));
    EXPECT_GE(BlockWrites(), 1u);
    EXPECT_EQ(Status(), Texts::SettingsWrittenText(QStringLiteral("Factory settings")));
    EXPECT_FALSE(Block()->HasWaitingChange());
}

// A converter whose serial number is unset cannot be told from another of
// its model: a change is not held for it, and is said not written, whole on
// the end user's line.
TEST_P(KeptChangeTest, IsNotHeldForAConverterWithoutASerialNumber)
{
    mSerialField = std::string(8, '\xFF');
    StartWithASilentFpga();
    ChooseHeld();
    EXPECT_EQ(Status(), Texts::ChangeNotHeldText());
    EXPECT_EQ(Probe().GlobalStatusLabel()->text(), Status()) << "shortened on the line";
    EXPECT_FALSE(HoldsChange());
    EXPECT_EQ(Combo()->currentIndex(), mStartIndex);
    SimTwelveG::SetProbe(mConverter, SimTwelveG::EProbe::kAnswers);
    Poll();
    Poll();
    QCoreApplication::processEvents();
    EXPECT_EQ(Stored(), mStored);
}

TEST_P(DroppedChangeTest, IsSaidAndTheConvertersSettingShownAgain)
{
    StartWithASilentFpga();
    ChooseHeld();
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(Status(), Texts::ChangeNotWrittenText());
    EXPECT_EQ(Combo()->currentIndex(), mStartIndex);
    EXPECT_TRUE(DoorOf(Panel()).FlushPendingWrites());
    EXPECT_EQ(Writes(), 0u);
}

std::string NameOf(const ::testing::TestParamInfo<ProbedModel>& info)
{
    return info.param.mName;
}

// A preset or the factory settings on a model that does not keep a change
// for its FPGA: only the probe was answered, so nothing was written, and
// that is what the line says.
TEST_P(DroppedChangeTest, APresetOrTheFactorySettingsAreSaidNotWrittenWhenOnlyTheProbeAnswered)
{
    StartWithASilentFpga();
    QTemporaryDir folder;
    AnswerPresetDialogs(folder.filePath(QStringLiteral("preset.ini")));
    ASSERT_TRUE(mWindow->Save());
    mWindow->Open();
    EXPECT_EQ(Status(),
              QStringLiteral("Settings of preset.ini not written: ") + Texts::FpgaSilentText());
    ASSERT_TRUE(RevertToFactorySettings());
    EXPECT_EQ(Status(), QStringLiteral("Factory settings not written: ") + Texts::FpgaSilentText());
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(Stored(), mStored);
}

INSTANTIATE_TEST_SUITE_P(KeepingModels, KeptChangeTest, ::testing::ValuesIn(kKeepingModels),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(DroppingModels, DroppedChangeTest, ::testing::ValuesIn(kDroppingModels),
                         NameOf);

// The developer's tools that write registers of these converters: each is
// one act through the window's register door, sends nothing to a converter
// that does not answer or while a job owns the link, ends at its first step
// that fails, and says what failed; its button is off while the converter
// does not answer, as the panel's other controls are.
struct RegisterTool
{
    const char* mName;
    ModuleTypeID mType;
    const char* mButton;
    // Makes the tool's first step (or the one after its read) fail.
    std::function<void(CSimConverter&)> mFault;
    // What the status line says then.
    const char* mSaid;
    // Writes of the tool's kind sent up to the step that fails (the one
    // refused).
    size_t mWrites = 0;
    int mWriteCode = SimCode::kWriteDeviceDataImmediate;
};

// The mailbox's read of its control register, refused.
void RefuseMailboxRead(CSimConverter& sim)
{
    CSimFault fault = CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kErrorStatus,
                                    SimCode::kStatusTimedOut, 0, kSimForever);
    fault.mAddress = CWidgetMailbox::kControlAddress;
    sim.AddFault(fault);
}

void RefuseDeviceWrites(CSimConverter& sim)
{
    sim.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB, 0,
                               kSimForever));
}

const char kMailboxNotRead[] =
    "Nothing was sent to the widget mailbox: its control register was not read";
const char kNotTaken[] = "The converter did not take the change";

void RefuseBlockWrites(CSimConverter& sim)
{
    sim.AddFault(
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
}

// The storage check's pattern refused: nothing is read back or written back,
// and the line speaks of the check (the user changed no setting).
const RegisterTool kStorageCheckTool = {"ZuntStorageCheck",
                                        kZuntModuleType,
                                        "mReadCheckSeepromButton",
                                        RefuseBlockWrites,
                                        "Storage check not run: the converter refused its pattern",
                                        1,
                                        SimCode::kWriteConfigData};

const RegisterTool kRegisterTools[] = {
    {"Pav12gMailboxWrite", kPav12GModuleType, "mWriteWidDataButton", RefuseMailboxRead,
     kMailboxNotRead},
    {"Pav12gMailboxRead", kPav12GModuleType, "mReadWidDataButton", RefuseMailboxRead,
     kMailboxNotRead},
    {"Ruk12gMailboxWrite", kRuk12GModuleType, "mWriteWidDataButton", RefuseMailboxRead,
     kMailboxNotRead},
    {"Ruk12gResetDiagnostics", kRuk12GModuleType, "mResetDiagnosticsButton", RefuseDeviceWrites,
     kNotTaken, 1},
    {"Zeb4KMailboxWrite", kZeb4KModuleType, "mWriteWidDataButton", RefuseMailboxRead,
     kMailboxNotRead},
    {"ZuntMailboxWrite", kZuntModuleType, "mWriteWidDataButton", RefuseMailboxRead,
     kMailboxNotRead},
    {"ZuntFullMailboxRead", kZuntFullModuleType, "mReadWidDataButton", RefuseMailboxRead,
     kMailboxNotRead},
    {"PelkMailboxWrite", kPelkModuleType, "mWriteWidDataButton", RefuseMailboxRead,
     kMailboxNotRead},
    kStorageCheckTool,
};

void PrintTo(const RegisterTool& tool, std::ostream* out)
{
    *out << tool.mName;
}

std::string ToolName(const ::testing::TestParamInfo<RegisterTool>& info)
{
    return info.param.mName;
}

class RegisterToolTest : public ProbedRig, public ::testing::WithParamInterface<RegisterTool>
{
protected:
    // The model's window in developer mode over its simulated converter,
    // the Debug pages there, every entry of the mailbox filled in.
    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(OpenOver(GetParam().mType, kDeveloperMode));
        Poll();
        for (const auto& [name, text] :
             {std::pair<const char*, const char*>{"mWidNumLineEdit", "1"},
              {"mWidRegLineEdit", "5"},
              {"mWriteWidDataLineEdit", "AB"}})
            if (auto* edit = qobject_cast<QLineEdit*>(PanelWidget(name)))
                edit->setText(QLatin1String(text));
        mConverter.ClearFrames();
    }

    QPushButton* Button() const
    {
        return qobject_cast<QPushButton*>(PanelWidget(GetParam().mButton));
    }
    // The tool's button clicked, as clicked, whether or not it is on.
    void Run() { emit Button()->clicked(false); }
    QString Status() const { return mWindow->StatusText(); }
};

TEST_P(RegisterToolTest, SendsNothingToAConverterNotAnsweringNorDuringAJob)
{
    Open();
    ASSERT_NE(Button(), nullptr);
    EXPECT_TRUE(Button()->isEnabled());

    mConverter.StopAnswering();
    Poll();
    ASSERT_TRUE(Status().contains(QStringLiteral("not answering"))) << Status().toStdString();
    EXPECT_FALSE(Button()->isEnabled()) << "off, as the panel's other controls";
    mConverter.ClearFrames();
    Run();
    EXPECT_TRUE(mConverter.Frames().empty());

    mConverter.ResumeAnswering();
    Poll();
    Poll();
    ASSERT_FALSE(Status().contains(QStringLiteral("not answering"))) << Status().toStdString();
    EXPECT_TRUE(Button()->isEnabled());
    QThread job;
    Probe().ThreadQueue().append(&job);
    mConverter.ClearFrames();
    Run();
    Probe().ThreadQueue().clear();
    EXPECT_TRUE(mConverter.Frames().empty());
}

TEST_P(RegisterToolTest, AStepThatFailsEndsItAndIsSaid)
{
    Open();
    const Bytes stored = Stored();
    GetParam().mFault(mConverter);
    Run();
    EXPECT_EQ(mConverter.FramesWithCode(GetParam().mWriteCode).size(), GetParam().mWrites)
        << "nothing after the step that failed";
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(Status(), QLatin1String(GetParam().mSaid));
}

INSTANTIATE_TEST_SUITE_P(DeveloperTools, RegisterToolTest, ::testing::ValuesIn(kRegisterTools),
                         ToolName);

class StorageCheckTest : public RegisterToolTest
{
protected:
    static inline const QString kOwed =
        QStringLiteral("the settings the storage check replaced are not back yet");

    // The check, the converter falling silent at the settings written back
    // after its pattern was taken.
    void RunSilencedAtTheWriteBack()
    {
        mConverter.AddFault(
            CSimFault::On(SimCode::kWriteConfigData, CSimFault::kStopAnswering, 0, 1));
        Run();
    }
    ModelPanel& Panel() const { return *mWindow->CurrentPanel(); }
};

// The converter falls silent between the check's pattern and the settings
// written back: they are owed to it across the silence, however long, and
// go back once it answers again, written once, also when it answers their
// write busy a while.
TEST_P(StorageCheckTest, CutShortItWritesTheSettingsBackOnceTheConverterAnswers)
{
    for (const bool busy : {false, true})
    {
        SCOPED_TRACE(busy ? "busy at the write back" : "answering at once");
        Open();
        const Bytes stored = Stored();
        RunSilencedAtTheWriteBack();
        ASSERT_NE(Stored(), stored) << "the pattern is in the converter's storage";
        EXPECT_EQ(DoorOf(Panel()).OwedWrites(), QStringList{kOwed});
        EXPECT_TRUE(Status().startsWith(QStringLiteral("Check passed, settings not back")))
            << Status().toStdString();

        // Silent past every pause of the panel's and through the poll's
        // ticks; the window's flush before a job meets it silent too.
        for (int tick = 0; tick < 8; ++tick)
        {
            PassEveryPause(Panel());
            Poll();
        }
        EXPECT_FALSE(DoorOf(Panel()).FlushPendingWrites());
        EXPECT_EQ(DoorOf(Panel()).OwedWrites(), QStringList{kOwed});

        mConverter.ClearFaults();
        mConverter.ClearFrames();
        if (busy)
            mConverter.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kBusy, 20));
        mConverter.ResumeAnswering();
        Poll();
        Poll();
        ASSERT_TRUE(SpinUntil([&] { return DoorOf(Panel()).OwedWrites().isEmpty(); }));
        EXPECT_EQ(mConverter.ConfigBlock(0, 0), stored);
        EXPECT_EQ(BlockWrites(), 1u) << "written back once";
        EXPECT_EQ(Status(),
                  QStringLiteral("The settings the storage check replaced were written back"));
        mConverter.ClearFaults();
    }
}

// A converter whose serial number is unset (the bench) refuses the settings
// written back once, answering all along: the check writes them again at
// once, as it does to any converter: nothing came between that could have
// put another in its place.
TEST_P(StorageCheckTest, AConverterWithoutASerialGetsItsSettingsBackAfterARefusal)
{
    mSerialField = std::string(8, '\xFF');
    Open();
    ASSERT_TRUE(CCmdEngine::IsUnset(Probe().CmdEngine()->mModuleType.mSerialID));
    const Bytes stored = Stored();
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, 1, 1));
    Run();
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), stored);
    EXPECT_TRUE(DoorOf(Panel()).OwedWrites().isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("Storage check passed"));
}

// Not written back when the window lets the converter go (a Refresh, or the
// converter leaving the link): said on the status line, and still owed to
// that converter, which is written them once it is connected again.
TEST_P(StorageCheckTest, SettingsNotWrittenBackWhenTheConverterIsLetGoGoOnceItIsBack)
{
    const std::vector<std::pair<const char*, std::function<void()>>> letGo = {
        {"a Refresh",
         [&]
         {
             mWindow->Refresh();
             WaitForDiscovery(*mWindow);
         }},
        {"the converter leaves the link",
         [&]
         {
             mConverter.SetVanished(true);
             ASSERT_TRUE(
                 QMetaObject::invokeMethod(mWindow.get(), "DeviceRemoved", Qt::DirectConnection));
             WaitForDiscovery(*mWindow);
         }},
    };
    for (const auto& [how, act] : letGo)
    {
        SCOPED_TRACE(how);
        mConverter.SetVanished(false);
        Open();
        const Bytes stored = Stored();
        RunSilencedAtTheWriteBack();
        const QString port = ConverterPort();
        act();
        EXPECT_TRUE(Status().startsWith(QStringLiteral("%1 (").arg(port)) &&
                    Status().contains(QStringLiteral(", SN000042): ") + kOwed))
            << Status().toStdString();
        EXPECT_TRUE(DoorOf(Panel()).OwedWrites().isEmpty()) << "nothing is connected to owe it to";
        EXPECT_NE(Stored(), stored);

        // The same converter answers, and is found and connected again.
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.SetVanished(false);
        mWindow->Refresh();
        WaitForDiscovery(*mWindow);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Stored() == stored; }));
        EXPECT_EQ(Status(),
                  QStringLiteral("The settings the storage check replaced were written back"));
    }
}

// The converter falls silent at the write back, and another converter of
// the model answers on the port: the settings of the first never go into it.
TEST_P(StorageCheckTest, TheSettingsReplacedNeverGoIntoAnotherConverter)
{
    Open();
    RunSilencedAtTheWriteBack();
    const auto* outcome = mWindow->findChild<QLabel*>(QStringLiteral("mCheckSeepromLabel"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->text(), QStringLiteral("Pass"));
    mConverter.ClearFaults();
    CSimConverter other;
    Bytes otherKept;
    ASSERT_NO_FATAL_FAILURE(AnotherAnswersOnThePort(other, GetParam().mType, otherKept));
    EXPECT_TRUE(other.FramesWithCode(SimCode::kWriteConfigData).empty());
    EXPECT_EQ(other.ConfigBlock(0, 0), otherKept);
    EXPECT_TRUE(DoorOf(Panel()).OwedWrites().isEmpty());
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Port:0 (")) &&
                Status().contains(QStringLiteral(", SN000042): ") + kOwed))
        << Status().toStdString();
    // The Debug page does not give the first's outcome as the other's.
    EXPECT_EQ(outcome->text(), QStringLiteral("No Scan Done"));
}

// The user picks the converter connected again while it is silent: the
// connection stands and the settings are still written back once it answers.
TEST_P(StorageCheckTest, TheSameConverterPickedAgainIsStillOwedItsSettings)
{
    Open();
    const Bytes stored = Stored();
    RunSilencedAtTheWriteBack();
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "MainWindowDeviceSelect",
                                          Qt::DirectConnection, Q_ARG(int, 0)));
    EXPECT_EQ(DoorOf(Panel()).OwedWrites(), QStringList{kOwed});

    mConverter.ClearFaults();
    mConverter.ResumeAnswering();
    Poll();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return DoorOf(Panel()).OwedWrites().isEmpty(); }));
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), stored);
}

// The window's warnings, which go to stderr, kept while a close runs.
QStringList WarningsOf(const std::function<void()>& run)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler kept = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text)
        {
            if (type == QtWarningMsg)
                warnings << text;
        });
    run();
    qInstallMessageHandler(kept);
    return warnings;
}

// The box on the screen when it comes up: its text, whether its default
// button is Cancel, and the button clicked (Return when none is named).
struct CQuitQuestion
{
    QString mText;
    bool mCancelIsDefault = false;
    bool mAsked = false;

    void Answer(const QString& button)
    {
        QTimer::singleShot(0,
                           [this, button]
                           {
                               auto* box = qobject_cast<QMessageBox*>(
                                   QApplication::activeModalWidget());
                               if (!box)
                                   return Answer(button);
                               mAsked = true;
                               mText = box->text();
                               const QAbstractButton* cancel = box->button(QMessageBox::Cancel);
                               mCancelIsDefault = cancel && box->defaultButton() == cancel;
                               for (QAbstractButton* b : box->buttons())
                                   if (b->text().remove(QLatin1Char('&')) == button)
                                       return b->click();
                               // Return where the keys go: the button with the
                               // focus, else the box.
                               QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                               for (const QEvent::Type type :
                                    {QEvent::KeyPress, QEvent::KeyRelease})
                               {
                                   QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier,
                                                 QStringLiteral("\r"));
                                   QApplication::sendEvent(target, &key);
                               }
                           });
    }
};

// ... and asked about at the user's quit: what is owed, to which converter,
// what quitting leaves; Enter (Cancel) keeps the window, Quit closes it and
// names them on stderr.
TEST_P(StorageCheckTest, SettingsNeverWrittenBackAreAskedAboutAndNamedAtAClose)
{
    Open();
    RunSilencedAtTheWriteBack();
    const QString port = ConverterPort();
    CQuitQuestion question;
    question.Answer(QString());
    EXPECT_FALSE(mWindow->close());
    ASSERT_TRUE(question.mAsked);
    EXPECT_TRUE(question.mCancelIsDefault);
    EXPECT_TRUE(question.mText.contains(QStringLiteral("%1 (").arg(port)) &&
                question.mText.contains(QStringLiteral(", SN000042): ") + kOwed))
        << question.mText.toStdString();
    EXPECT_TRUE(question.mText.contains(QStringLiteral("never written"))) << question.mText.toStdString();
    // What quitting leaves on the converter: its test pattern as its settings.
    EXPECT_TRUE(question.mText.contains(
        QStringLiteral(", SN000042) is left as it is now: it keeps the storage check's test "
                       "pattern in place of its settings.")))
        << question.mText.toStdString();
    EXPECT_EQ(DoorOf(Panel()).OwedWrites(), QStringList{kOwed});

    question.Answer(QStringLiteral("Quit"));
    const QStringList said = WarningsOf([&] { EXPECT_TRUE(mWindow->close()); });
    EXPECT_TRUE(std::any_of(
        said.begin(), said.end(),
        [&](const QString& line)
        {
            return line.startsWith(QStringLiteral("Closing with writes owed to %1 (").arg(port)) &&
                   line.endsWith(QStringLiteral(": ") + kOwed +
                                 QStringLiteral(". The converter is not answering"));
        }))
        << said.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Zunt, StorageCheckTest, ::testing::Values(kStorageCheckTool), ToolName);
} // namespace
