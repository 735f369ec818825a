// A converter answering busy for ever, one that falls silent, one that
// garbles, one that refuses its readings: the window waits out at most one
// read time-out at a time, names the converter as not answering, and backs
// off. One that answers discovery only busy is looked for again, one that
// does not answer its connection connected again, until it answers.
#include "stuckconverterrig.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <string>

// Each command the window sends on its own as it connects and refreshes: a
// converter busy for ever on it holds the window for one read time-out, not
// one per command, and is then named busy. Until it is known, it is named on
// its port and tried again; once connected, the poll tries it again; each
// try holds the window for one time-out at most.
TEST_F(StuckConverterRig, AConverterBusyForEverHoldsTheConnectionForOneReadTimeOut)
{
    const QString onItsPort = kBusyOnItsPort.arg(1);
    const QString next = kBusyOnItsPort.arg(2);
    const StuckCommand commands[] = {
        {SimCode::kReadModuleInfo, "module info", false, onItsPort, next},
        {SimCode::kReadSerialID, "serial number", false, onItsPort, next},
        {SimCode::kReadReleaseVersion, "release", false, onItsPort, next},
        {SimCode::kReadBoardAssemblyID, "board assembly", false, onItsPort, next},
        {SimCode::kReadModuleTypeID, "module type", false, onItsPort, next},
        {SimCode::kReadModuleName, "module name", true, kBusy.arg(1), kBusy.arg(2)},
        {SimCode::kReadFPGAFirmwareVersion, "FPGA version", true, kBusy.arg(1), kBusy.arg(2)},
        {SimCode::kReadDeviceDataImmediate, "registers", true, kBusy.arg(1), kBusy.arg(2)},
        {SimCode::kReadConfigData, "settings", true, kBusy.arg(1), kBusy.arg(2)},
    };
    Start();
    ASSERT_TRUE(Connected());
    UseSteppingClock();
    for (const StuckCommand& c : commands)
    {
        SCOPED_TRACE(c.name);
        mConverter.ClearFaults();
        mConverter.BusyBefore(c.code, kSimBusyForever, kSimForever);
        EXPECT_LE(WaitedMs([this] { Choose(0); }), ReadTimeoutMs() + 100);
        EXPECT_EQ(Connected(), c.connected);
        EXPECT_EQ(Status(), c.status);
        EXPECT_FALSE(Probe().ConfigEnabled());

        const size_t frames = mConverter.FrameCount();
        EXPECT_LE(WaitedMs(
                      [this, &c]
                      {
                          Invoke(c.connected ? "StatusTimer" : "RetryDiscovery");
                          QCoreApplication::processEvents();
                      }),
                  ReadTimeoutMs() + 100);
        EXPECT_GT(mConverter.FrameCount(), frames);
        EXPECT_EQ(Connected(), c.connected);
        EXPECT_EQ(Status(), c.nextStatus);
    }
}

// A converter whose status read answers while another command the window
// reads of it stays busy (its settings, its versions) is not back: each tick
// reads it whole, holds the window for one time-out, and the poll goes on
// backing off as from a silent converter.
TEST_F(StuckConverterRig, AnAnswerToTheStatusReadAloneDoesNotEndTheBackOff)
{
    const struct
    {
        uint8 code;
        const char* name;
    } cases[] = {
        {SimCode::kReadConfigData, "settings"},
        {SimCode::kReadFPGAFirmwareVersion, "versions"},
    };
    Start();
    UseSteppingClock();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mConverter.ClearFaults();
        mWindow->SelectDevice(0);
        ASSERT_EQ(Status(), QStringLiteral("Connected to module"));
        mConverter.BusyBefore(c.code, kSimBusyForever, kSimForever);
        mWindow->ReloadDevice();
        ASSERT_EQ(Status(), kBusy.arg(1));
        for (int expected : {2, 4, 8, 8})
        {
            // The clock tells how long the tick held the window, the reads
            // that answered before the busy one included.
            const size_t statusReads = Frames(SimCode::kReadDeviceDataImmediate);
            const int64 before = mClockMs;
            const int64 waited = WaitedMs([this] { Invoke("StatusTimer"); });
            EXPECT_GT(Frames(SimCode::kReadDeviceDataImmediate), statusReads);
            EXPECT_GT(waited, 0) << "asked whole";
            EXPECT_LE(mClockMs - before, ReadTimeoutMs() + 4 * kStepMs);
            EXPECT_EQ(Status(), kBusy.arg(expected));
            EXPECT_EQ(Probe().StatusTimer()->interval(), expected * 1000);
            EXPECT_FALSE(Probe().ConfigEnabled());
        }

        // Once everything is read, all is back.
        mConverter.ClearFaults();
        Invoke("StatusTimer");
        EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
        EXPECT_TRUE(Probe().ConfigEnabled());
        EXPECT_EQ(Probe().StatusTimer()->interval(), 1000);
    }
}

// A converter busy from the moment it is plugged in is named within one read
// time-out, and the window does not ask for a cable or access it has.
TEST_F(StuckConverterRig, AConverterBusyFromTheStartIsNamedWithinOneTimeOutWithoutTheHint)
{
    mConverter.BusyBefore(SimCode::kReadProtocolVersion, kSimBusyForever, kSimForever);
    Start(RigTable(), false);
    UseSteppingClock();
    // Discovery counts its busy answers afresh for each port: the clock
    // tells how long it waited.
    const int64 before = mClockMs;
    mWindow->DiscoverModules();
    WaitForDiscovery();
    EXPECT_LE(mClockMs - before, ReadTimeoutMs() + 4 * kStepMs);
    EXPECT_EQ(Status(), kBusyOnItsPort.arg(1));
    auto* hint = Find<QLabel>("mNoDeviceHintLabel");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isHidden());

    // Gone, it is asked for again.
    mConverter.SetVanished(true);
    mWindow->DiscoverModules();
    WaitForDiscovery();
    EXPECT_FALSE(hint->isHidden());
}

// A converter still busy when discovery asks it (booting after it was
// plugged in) is found once it answers, without a Refresh or a replug.
TEST_F(StuckConverterRig, AConverterBusyBeyondOneTimeOutAtDiscoveryIsConnectedOnceItAnswers)
{
    // Busy for two read time-outs, then well.
    Start(RigTable(), false);
    UseSteppingClock();
    mConverter.BusyBefore(SimCode::kReadProtocolVersion, uint32(2 * ReadTimeoutMs() / kStepMs));
    mWindow->DiscoverModules();
    WaitForDiscovery();
    ASSERT_FALSE(Connected());
    EXPECT_EQ(Status(), kBusyOnItsPort.arg(1));

    EXPECT_TRUE(SpinUntil([this] { return Connected(); }));
    EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
    EXPECT_FALSE(Probe().DiscoveryRetryTimer()->isActive());
}

// stderr holds warnings only: a converter that stops answering is named
// once, with its port, the command it left and how, when it stops, and once
// when it answers again: not when it answers another command while the one
// it left stays busy, whatever the poll tries in between; and a status text
// too long for the line is no warning.
TEST_F(StuckConverterRig, StderrNamesAConverterOnceWhenItStopsAndOnceWhenItIsBack)
{
    static constexpr uint8 kVersions = SimCode::kReadFPGAFirmwareVersion;
    const struct
    {
        const char* what;
        std::function<void()> stop;
        const char* named;
    } cases[] = {
        {"silent", [this] { mConverter.StopAnsweringAfter(0); },
         "The converter on Port:0 is not answering (command 0x84: silent)\n"},
        {"busy on its versions",
         [this] { mConverter.BusyBefore(kVersions, kSimBusyForever, kSimForever); },
         "The converter on Port:0 is busy and does not take commands (command 0x84)\n"},
        {"garbling its versions", [this] { mConverter.GarbleAnswers(kVersions); },
         "The converter on Port:0 is not answering (command 0x84: not understood)\n"},
        {"refusing its versions",
         [this] {
             mConverter.AddFault(
                 CSimFault::On(kVersions, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
         },
         "The converter on Port:0 is not answering (command 0x84: refused)\n"},
    };
    Start();
    UseSteppingClock();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        c.stop();
        mWindow->ReloadDevice();
        for (int i = 0; i < 5; ++i)
            Invoke("StatusTimer");
        mWindow->UpdateUi();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.named);

        ::testing::internal::CaptureStderr();
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.DiscardOutput();
        for (int i = 0; i < 3; ++i)
            Invoke("StatusTimer");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "The converter on Port:0 answers again\n");
        EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
    }

    ::testing::internal::CaptureStderr();
    QString done = QStringLiteral("The register dump /home/trimdeck/Vyr Trimdeck/");
    while (done.size() < 400)
        done += QStringLiteral("dump/");
    mWindow->PostAppStatusMessage(done + QStringLiteral(" was written."));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Status(), done + QStringLiteral(" was written."));
}

// A converter named not answering whose place another takes behind the
// same adapter is not said to answer again when the other answers a try,
// the poll's or the user's refresh: stderr says that another converter
// answers, and which, by the type and serial it gave. The first try of the
// other one is refused its type.
TEST_F(StuckConverterRig, StderrNamesAnotherConverterThatAnswersInPlaceOfTheOneNamed)
{
    const struct
    {
        const char* what;
        std::function<void()> tryIt;
    } tries[] = {
        {"the poll", [this] { Invoke("StatusTimer"); }},
        {"a refresh", [this] { mWindow->UpdateUi(); }},
    };
    for (const auto& t : tries)
    {
        SCOPED_TRACE(t.what);
        mWindow.reset();
        mConverter.ResumeAnswering();
        Start();
        UseSteppingClock();
        CSimConverter other;
        ASSERT_EQ(SimConverterFromResources(other, TestData(), QStringLiteral("PAV-3G")),
                  kSimLoadOk);
        other.SetSerialID("SIM00007");
        other.FailWithStatus(SimCode::kReadModuleTypeID, SimCode::kStatusTimedOut);

        ::testing::internal::CaptureStderr();
        mConverter.StopAnswering();
        mWindow->ReloadDevice();
        Link().ReplaceConverter(other);
        for (int i = 0; i < 4 && Probe().CmdEngine()->mModuleType.mSerialID != "SIM00007"; ++i)
        {
            t.tryIt();
            QCoreApplication::processEvents();
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_GE(other.FramesWithCode(SimCode::kReadModuleTypeID).size(), 2u);
        EXPECT_EQ(said, "The converter on Port:0 is not answering (command 0x84: silent)\n"
                        "Another converter answers on Port:0 (PAV-3G, serial SIM00007)\n");
        EXPECT_TRUE(Connected());
        EXPECT_EQ(Probe().CmdEngine()->mModuleType.mSerialID, QStringLiteral("SIM00007"));
        EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
        Link().ReplaceConverter(mConverter);
    }
}

// A converter that does not answer before it is known (silent, busy or
// garbling on a step of the connection) is named on its port, with nothing
// of it shown and no hint about cables, and connected again at the status
// poll's pace until it answers.
TEST_F(StuckConverterRig, AConverterThatDoesNotAnswerItsConnectionIsTriedAgainUntilItAnswers)
{
    const uint8 steps[] = {SimCode::kReadProtocolVersion, SimCode::kReadModuleInfo,
                           SimCode::kReadSerialID,        SimCode::kReadReleaseVersion,
                           SimCode::kReadBoardAssemblyID, SimCode::kReadModuleTypeID};
    const QString notUnderstood = QStringLiteral(
        "The converter on Port:0 is not answering: its replies are not understood (next try in "
        "%1 s)");
    const struct
    {
        const char* what;
        std::function<void(CSimConverter&, uint8)> fault;
        const QString& onItsPort;
    } faults[] = {
        {"busy",
         [](CSimConverter& sim, uint8 code) { sim.BusyBefore(code, kSimBusyForever, kSimForever); },
         kBusyOnItsPort},
        {"silent",
         [](CSimConverter& sim, uint8 code)
         { sim.AddFault(CSimFault::On(code, CSimFault::kNoAnswer, 0, 0, kSimForever)); },
         kOnItsPort},
        {"garbling", [](CSimConverter& sim, uint8 code) { sim.GarbleAnswers(code); },
         notUnderstood},
    };
    Start();
    UseSteppingClock();
    auto* hint = Find<QLabel>("mNoDeviceHintLabel");
    ASSERT_NE(hint, nullptr);
    for (const uint8 step : steps)
        for (const auto& f : faults)
        {
            SCOPED_TRACE(std::string(f.what) + " on " + std::to_string(step));
            const QString& onItsPort = f.onItsPort;
            mConverter.ClearFaults();
            f.fault(mConverter, step);
            mWindow->SelectDevice(0);
            EXPECT_EQ(Status(), onItsPort.arg(1));
            EXPECT_FALSE(Connected());
            EXPECT_EQ(Probe().CurrentDeviceUi(), kNoDeviceUi);
            EXPECT_TRUE(hint->isHidden());
            ASSERT_TRUE(Probe().DiscoveryRetryTimer()->isActive());
            EXPECT_EQ(Probe().DiscoveryRetryTimer()->interval(), 1000);

            EXPECT_LE(WaitedMs([this] { Invoke("RetryDiscovery"); }), ReadTimeoutMs() + 100);
            EXPECT_EQ(Status(), onItsPort.arg(2));
            EXPECT_FALSE(Connected());
            EXPECT_EQ(Probe().DiscoveryRetryTimer()->interval(), 2000);

            mConverter.ClearFaults();
            Invoke("RetryDiscovery");
            EXPECT_TRUE(Connected());
            EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
            EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
            EXPECT_FALSE(Probe().DiscoveryRetryTimer()->isActive());
        }

    // One that is gone by the next try is taken as unplugged.
    mConverter.GarbleAnswers(SimCode::kReadModuleInfo);
    mWindow->SelectDevice(0);
    ASSERT_TRUE(Probe().DiscoveryRetryTimer()->isActive());
    mConverter.SetVanished(true);
    Invoke("RetryDiscovery");
    WaitForDiscovery();
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), 0);
    EXPECT_FALSE(Probe().DiscoveryRetryTimer()->isActive());
    EXPECT_FALSE(hint->isHidden());
}

// A connection that waited out a converter not answering (busy or silent on
// its settings or its registers) is all the window waits: the poll's next
// tick is a whole interval after it, not one that fell due meanwhile.
TEST_F(StuckConverterRig, AfterAConnectionThatWaitedTheNextTickIsAWholeIntervalAway)
{
    const struct
    {
        const char* what;
        std::function<void(CSimConverter&)> fault;
        const QString& said;
    } cases[] = {
        {"settings busy",
         [](CSimConverter& sim)
         { sim.BusyBefore(SimCode::kReadConfigData, kSimBusyForever, kSimForever); },
         kBusy},
        {"registers busy",
         [](CSimConverter& sim)
         { sim.BusyBefore(SimCode::kReadDeviceDataImmediate, kSimBusyForever, kSimForever); },
         kBusy},
        {"registers silent",
         [](CSimConverter& sim)
         {
             sim.AddFault(CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kNoAnswer, 0,
                                        0, kSimForever));
         },
         kNotAnswering},
    };
    Start();
    UseSteppingClock();
    QTimer* timer = Probe().StatusTimer();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConverter.ClearFaults();
        c.fault(mConverter);
        timer->start(1000);
        QThread::msleep(300);
        Choose(0);
        EXPECT_EQ(Status(), c.said.arg(1));
        EXPECT_GE(timer->remainingTime(), 900);
    }
}

// A reading the converter refuses (its identity, its versions, its name,
// its registers) is a reading it did not give: it is not answering, and
// the status line says so and when it is tried next, connected or not.
TEST_F(StuckConverterRig, AConverterRefusingAReadingIsNotAnswering)
{
    const QString refusing = QStringLiteral(": it refuses to be read (next try in 1 s)");
    const struct
    {
        uint8 code;
        bool connected;
    } reads[] = {
        {SimCode::kReadSerialID, false},           {SimCode::kReadReleaseVersion, false},
        {SimCode::kReadBoardAssemblyID, false},    {SimCode::kReadModuleName, true},
        {SimCode::kReadFPGAFirmwareVersion, true}, {SimCode::kReadDeviceDataImmediate, true},
    };
    Start();
    for (const auto& r : reads)
    {
        SCOPED_TRACE(int(r.code));
        mConverter.ClearFaults();
        mConverter.AddFault(CSimFault::On(r.code, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
        Choose(0);
        EXPECT_EQ(Connected(), r.connected);
        EXPECT_EQ(Status(),
                  (r.connected ? QStringLiteral("The converter is not answering")
                               : QStringLiteral("The converter on Port:0 is not answering")) +
                      refusing);
        EXPECT_FALSE(Probe().ConfigEnabled());
    }
    mConverter.ClearFaults();
    Choose(0);
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
}

// A converter not answering at a step of its connection is named as
// everywhere else: the Update page says so instead of "No Device", Update is
// off, and the status line keeps saying when it is tried next.
TEST_F(StuckConverterRig, TheUpdatePageOfAConverterNotAnsweringItsConnectionSaysSo)
{
    Start();
    UseSteppingClock();
    mConverter.BusyBefore(SimCode::kReadReleaseVersion, kSimBusyForever, kSimForever);
    Choose(0);
    ASSERT_FALSE(Connected());
    ModelPanel* panel = mWindow->PanelFor(kNoDeviceUi);
    ASSERT_EQ(mWindow->CurrentPanel(), panel);
    auto* picture =
        panel->Container()->findChild<QLabel*>(QStringLiteral("mImageUnknownNameLabel"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text(), QStringLiteral("Not Answering"));
    EXPECT_FALSE(panel->Common().mUpdatePushButton->isEnabled());
    // Pressed all the same (a shortcut, a test), it says so and names the
    // converter.
    mWindow->UpdatePushButtonChanged(panel->Common().mUpdateCurrVersionLineEdit,
                                     panel->Common().mUpdateNewVersionLineEdit, 0);
    EXPECT_EQ(Status(), QStringLiteral("Update not started. ") + kBusyOnItsPort.arg(1));

    // Gone, the page has no converter to name.
    mConverter.SetVanished(true);
    mWindow->DiscoverModules();
    WaitForDiscovery();
    EXPECT_EQ(picture->text(), QStringLiteral("No Device"));
    EXPECT_TRUE(panel->Common().mUpdatePushButton->isEnabled());
}

// The model's panel is built as soon as the connection knows the model, not
// after the reads that follow: a converter that keeps one of those waiting
// holds the window for that wait alone, at start-up too.
TEST_F(StuckConverterRig, TheModelsPanelIsBuiltBeforeTheConnectionWaitsOnTheConverter)
{
    size_t versionReadsAtSetUp = 0;
    bool setUp = false;
    CRigPanel::sOnInit = [&]
    {
        setUp = true;
        versionReadsAtSetUp = Frames(SimCode::kReadDeviceDataImmediate);
    };
    mConverter.BusyBefore(SimCode::kReadDeviceDataImmediate, kSimBusyForever, kSimForever);
    Start();
    CRigPanel::sOnInit = nullptr;
    ASSERT_TRUE(setUp);
    EXPECT_EQ(versionReadsAtSetUp, 0u) << "built after the connection waited";
    EXPECT_EQ(Status(), kBusy.arg(1));
}

// A preset opened or saved, or a factory reset asked for, while the
// converter is not answering says what was not done and why, and the line
// goes on saying that the converter is not answering and when it is tried:
// connected or not. Once it answers, the line still says what was not done.
TEST_F(StuckConverterRig, APresetActionWhileNotAnsweringKeepsSayingSo)
{
    Start();
    ASSERT_TRUE(Connected());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("s.ini"));
    const auto silent = [this]
    {
        mConverter.AddFault(CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kNoAnswer,
                                          0, 0, kSimForever));
        mWindow->UpdateStatusUi();
    };
    // The file dialogs answer path; with silentDuringDialog, the converter
    // falls silent while one is open.
    bool silentDuringDialog = false;
    Probe().Desktop().getOpenFileName = [&](QWidget*, const QString&, const QString&)
    {
        if (silentDuringDialog)
            silent();
        return path;
    };
    Probe().Desktop().getSaveFileName = Probe().Desktop().getOpenFileName;
    Probe().Desktop().applyOrCancel = [](QWidget*, const QString&, const QString&) { return true; };
    const struct
    {
        const char* what;
        bool duringDialog;
        std::function<void()> act;
        QString notDone;
        QString onceBack; // after "The converter answers again"
    } cases[] = {
        {"Open", false, [this] { mWindow->Open(); }, QStringLiteral("No preset was opened"),
         QString()},
        {"Open, silent in the dialog", true, [this] { mWindow->Open(); },
         QStringLiteral("Settings of s.ini not written"),
         QStringLiteral(": open s.ini again to apply it")},
        {"Save", false, [this] { mWindow->Save(); }, QStringLiteral("No preset was saved"),
         QString()},
        {"Save, silent in the dialog", true, [this] { mWindow->Save(); },
         QStringLiteral("Could not save s.ini"), QString()},
        {"Revert", false, [this] { mWindow->Revert(); },
         QStringLiteral("Factory settings not written"), QString()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        silentDuringDialog = c.duringDialog;
        if (!c.duringDialog)
            silent();
        ASSERT_TRUE(Status().contains(QStringLiteral("is not answering")) || c.duringDialog)
            << Status().toStdString();
        mConverter.ClearFrames();
        c.act();
        EXPECT_EQ(Status(), c.notDone + QStringLiteral(". ") + kNotAnswering.arg(1));
        // Read whole on the line, not cut in the middle.
        EXPECT_EQ(Probe().GlobalStatusLabel()->text(), Status());
        EXPECT_EQ(Frames(SimCode::kWriteConfigData), 0u);
        EXPECT_FALSE(QFileInfo::exists(path));

        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        for (int i = 0; i < 3; ++i)
            Invoke("StatusTimer");
        EXPECT_EQ(Status(),
                  c.notDone + QStringLiteral(". The converter answers again") + c.onceBack);
        EXPECT_EQ(Probe().GlobalStatusLabel()->text(), Status());
        mWindow->PostAppStatusMessage(QStringLiteral("Connected to module"));
    }

    // Not answering its connection: not connected, named on its port.
    silentDuringDialog = false;
    mConverter.AddFault(
        CSimFault::On(SimCode::kReadSerialID, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
    Choose(0);
    ASSERT_FALSE(Connected());
    mWindow->Revert();
    EXPECT_TRUE(Status().startsWith(
        QStringLiteral("Factory settings not written. The converter on Port:0 is not answering")))
        << Status().toStdString();
}

// Whole new settings (a preset, the factory settings) whose store the
// converter left without an answer are settled by what it keeps once it
// answers again: not taken, the line says to open the file again (they are
// not sent by themselves); taken all the same, they were written after all,
// and said so.
TEST_F(StuckConverterRig, WholeSettingsLeftInDoubtAreSaidAsTheConverterKeepsThem)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("s.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[PAV-3G]\n_setting=1\n");
    }
    const struct
    {
        const char* what;
        CSimFault::Kind fault;
        bool preset;
        QString after;
    } cases[] = {
        {"a preset's store not carried out", CSimFault::kNoAnswer, true,
         QStringLiteral("Settings of s.ini not written. The converter answers again: open s.ini "
                        "again to apply it")},
        {"a preset's store taken, its answer lost", CSimFault::kAnswerLost, true,
         QStringLiteral("Settings of s.ini written after all: the converter keeps them. The "
                        "converter answers again")},
        {"the factory settings' store taken, its answer lost", CSimFault::kAnswerLost, false,
         QStringLiteral("Factory settings written after all: the converter keeps them. The "
                        "converter answers again")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start();
        ASSERT_TRUE(Connected());
        Probe().Desktop().getOpenFileName = [path](QWidget*, const QString&, const QString&)
        { return path; };
        Probe().Desktop().applyOrCancel = [](QWidget*, const QString&, const QString&)
        { return true; };
        mConverter.AddFault(CSimFault::On(SimCode::kWriteConfigData, c.fault, 0, 0, 1));
        if (c.preset)
            mWindow->Open();
        else
            mWindow->Revert();
        EXPECT_TRUE(Status().startsWith(c.preset
                                            ? QStringLiteral("Settings of s.ini not written. ")
                                            : QStringLiteral("Factory settings not written. ")))
            << Status().toStdString();
        // (The rig's block loads nothing from the file: a store not carried
        // out leaves the converter keeping other settings than it was sent.)
        if (c.fault == CSimFault::kNoAnswer)
        {
            std::vector<uint8> other = mConverter.ConfigBlock(0, 0);
            ASSERT_FALSE(other.empty());
            other[0] = uint8(other[0] ^ 0xFF);
            ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, other));
        }

        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        for (int i = 0; i < 3; ++i)
            Invoke("StatusTimer");
        EXPECT_EQ(Status(), c.after);
    }
}

namespace
{
// A rig panel whose change is written a pause after it is made.
class CPausingPanel : public CRigPanel
{
public:
    using CRigPanel::CRigPanel;
    void Change()
    {
        if (!mWrite)
            mWrite = NewPendingWrite(
                60000, [this] { return Write(*Block<CRigBlock>(), kStored | mWrite->Own()); });
        mWrite->Start();
    }

private:
    PendingWrite* mWrite = nullptr;
};
} // namespace

// A change waiting for its pause as the window closes over a converter that
// stops answering is named on stderr, and no next try with it: none comes.
TEST_F(StuckConverterRig, ClosingWithAChangeNotWrittenNamesNoNextTry)
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<CPausingPanel, CRigBlock>({kPav3GModuleType}, "mPavWidget"));
    Start(std::move(table));
    ASSERT_TRUE(Connected());
    auto* panel = dynamic_cast<CPausingPanel*>(mWindow->PanelFor(kPav3GModuleType));
    ASSERT_NE(panel, nullptr);
    panel->Change();
    mConverter.StopAnsweringAfter(0);
    ::testing::internal::CaptureStderr();
    mWindow->close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, ::testing::HasSubstr("Closing: The change was not written. The converter is "
                                           "not answering\n"));
    EXPECT_THAT(said, ::testing::Not(::testing::HasSubstr("next try")));
}
