// The DYE-BIN panel in the real window over the simulated converter: the LUT menu commands
// move a file into a flash slot and back, failures end in one error box, and old firmware
// is turned away.
#include "panelrig.h"

#include "doorprobe.h"
#include "dyebinsim.h"
#include "heldbusyclock.h"
#include "lut/lutif.h"
#include "models/dyebin/dyebinblock.h"
#include "models/dyebin/dyebinpanel.h"
#include "showntext.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <atomic>
#include <functional>

namespace
{
// A 17-point cube whose entries are all different.
QByteArray CubeText()
{
    QByteArray text = "TITLE \"Look\"\nLUT_3D_SIZE 17\n";
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b)
                text += QByteArray::number(b * 255) + ' ' + QByteArray::number(g * 255) + ' ' +
                        QByteArray::number(r * 255) + '\n';
    return text;
}

class DyeBinPanelTest : public ModelPanelRig<DyeBinPanel, CDyeBin>
{
protected:
    DyeBinPanelTest() : ModelPanelRig(kDyeBinModuleType, "mDyeBinWidget")
    {
        mOldHome = qgetenv("HOME");
        qputenv("HOME", mHome.path().toLocal8Bit());
        QDir(mHome.path()).mkpath(QStringLiteral("luts"));
        AttachSimModel(mConverter, kDyeBinModuleType);
    }
    ~DyeBinPanelTest() override
    {
        mWindow.reset();
        qputenv("HOME", mOldHome);
    }

    void Open(bool ready = true, UserRunMode mode = kEndUserMode)
    {
        Start(mode);
        if (ready)
        {
            ASSERT_TRUE(Ready());
        }
        Probe().Desktop().getOpenFileName =
            [this](QWidget*, const QString& caption, const QString& dir)
        {
            mCaptions << caption;
            mDirs << dir;
            return mOpenAnswer;
        };
        Probe().Desktop().getSaveFileNameFiltered = [this](QWidget*, const QString& caption,
                                                           const QString& dir,
                                                           const QString& filter, QString* selected)
        {
            mCaptions << caption;
            mDirs << dir;
            mFilters << filter + QStringLiteral(" | ") + (selected ? *selected : QString());
            return mSaveAnswer;
        };
        Probe().Desktop().critical = [this](QWidget*, const QString&, const QString& text)
        { mErrors << text; };
    }

    QString LutFile(const QString& name, const QByteArray& text)
    {
        const QString path = mHome.filePath(QStringLiteral("luts/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Runs a menu action and waits for its chain and the rediscovery after it.
    void RunLutAction(int action)
    {
        mPanel->LutAction(action);
        WaitForChain();
    }

    void WaitForChain()
    {
        ASSERT_TRUE(SpinUntil(
            [&]
            {
                return !mWindow->IsJobRunning() && !mPanel->Chain().mLutWriteInProgress &&
                       !mPanel->Chain().mLutReadInProgress && Connected();
            }));
        QCoreApplication::processEvents();
    }

    QByteArray Slot(int slot) const
    {
        const std::vector<uint8> bytes = DyeBinSimSlot(mConverter, slot);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    }

    // Block byte n as the converter runs it (its registers 3 to 14) and keeps it.
    uint8 Running(int byte) const
    {
        return mConverter.Register(kSPIControl, 0, CDyeBin::kBlockRegister + uint32(byte));
    }
    uint8 Kept(int byte) const { return Stored()[size_t(byte)]; }

    // The converter answers again, is read whole by the poll's tick after the next, and is
    // written what is owed to it.
    void AnswerAgain()
    {
        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        for (int tick = 0; tick < 3; ++tick)
            Poll();
        QCoreApplication::processEvents();
    }

    // A LUT write to a slot whose converter stops answering at the commit's request: waits
    // for its chain and for the rediscovery after it, which finds no converter.
    void RunLutActionLeftSilent(CSimConverter& converter, int action)
    {
        // After the erase and the 1,024 packets.
        converter.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate,
                                         CSimFault::kStopAnswering, 0, 1025, 1));
        mPanel->LutAction(action);
        ASSERT_TRUE(SpinUntil(
            [&] { return !mWindow->IsJobRunning() && !mPanel->Chain().mLutWriteInProgress; }));
        WaitForDiscovery(*mWindow);
        ASSERT_FALSE(converter.IsAnswering());
    }
    // The converter put behind the port, answering: found, connected, read whole and written
    // what is owed to it.
    void ConnectAnswering(CSimConverter& converter)
    {
        converter.ClearFaults();
        converter.ResumeAnswering();
        converter.DiscardOutput();
        mLink->ReplaceConverter(converter);
        mWindow->DiscoverModules();
        WaitForDiscovery(*mWindow);
        ASSERT_TRUE(SpinUntil(
            [&]
            {
                return Connected() && Probe().CmdEngine()->mModuleType.mSerialID ==
                                          QString::fromStdString(converter.SerialID());
            }));
        for (int tick = 0; tick < 3; ++tick)
            Poll();
        QCoreApplication::processEvents();
    }
    // Every write owed, as "converter: write; write".
    QStringList EveryOwed() const
    {
        QStringList owed;
        for (const auto& to : DoorOf(*mPanel).EveryOwedWrite())
            owed << to.converter + QStringLiteral(": ") + to.writes.join(QStringLiteral("; "));
        return owed;
    }

    // A clock that moves 50 ms each time the protocol looks: a converter busy for ever
    // reaches the protocol's bound at once.
    void FastClock()
    {
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([this] { return mClockMs += 50; });
    }

    QStringList WorkFiles() const
    {
        return QDir(mHome.filePath(QStringLiteral("Vyr Trimdeck")))
            .entryList({QStringLiteral("*.mem")}, QDir::Files);
    }

    QTemporaryDir mHome;
    QByteArray mOldHome;
    QString mOpenAnswer;
    QString mSaveAnswer;
    QStringList mCaptions;
    QStringList mDirs;
    QStringList mFilters;
    QStringList mErrors;
    int64 mClockMs = 0;
    // Another DYE-BIN, which a test may put behind the port.
    CSimConverter mSecond;
};

const QString kNotTaken = QStringLiteral("The converter did not take the change");
const QString kNotWritten = QStringLiteral("The change was not written");

TEST_F(DyeBinPanelTest, WriteToSlotThenReadBackThroughTheMenus)
{
    Open();
    const QString file = LutFile(QStringLiteral("Look.cube"), CubeText());
    CLutIF lut;
    ASSERT_TRUE(lut.LoadLutFile({file, QString(), QString(), QString()}, 0));
    QFile imageFile(lut.ImagePath());
    ASSERT_TRUE(imageFile.open(QIODevice::ReadOnly));
    const QByteArray image = imageFile.readAll();
    imageFile.close();
    QFile::remove(lut.ImagePath());

    mOpenAnswer = file;
    RunLutAction(4); // 3D-LUT, Write to Slot A
    EXPECT_TRUE(mErrors.isEmpty()) << mErrors.join('\n').toStdString();
    EXPECT_EQ(mCaptions.value(0), QStringLiteral("Write 3D-LUT file to Slot A"));
    // Said on the status line once the converter is back, as on the LUT tab.
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("Wrote Look.cube to 3D-LUT Slot A"));
    EXPECT_EQ(Slot(0), image);
    EXPECT_EQ(DyeBinSimCommits(mConverter), 1);
    EXPECT_TRUE(WorkFiles().isEmpty());
    mWindow->UpdateUi();
    EXPECT_EQ(mPanel->LutSlotName(0), QStringLiteral("Look.cube"));
    EXPECT_EQ(Find<QLineEdit>("m3DLutSlotAName")->text(), QStringLiteral("Look.cube"));

    mSaveAnswer = mHome.filePath(QStringLiteral("back.cube"));
    RunLutAction(6); // 3D-LUT, Read from Slot A
    EXPECT_TRUE(mErrors.isEmpty()) << mErrors.join('\n').toStdString();
    EXPECT_EQ(mCaptions.value(1), QStringLiteral("Save File"));
    EXPECT_EQ(mDirs.value(1), QDir::homePath() + QStringLiteral("/Look"));
    EXPECT_TRUE(mFilters.value(0).endsWith(QStringLiteral("| CUBE (*.cube)")));
    CLutIF back;
    ASSERT_TRUE(back.LoadLutFile({mSaveAnswer, QString(), QString(), QString()}, 0));
    QFile backImage(back.ImagePath());
    ASSERT_TRUE(backImage.open(QIODevice::ReadOnly));
    const QByteArray again = backImage.readAll();
    backImage.close();
    QFile::remove(back.ImagePath());
    // The name in the header follows the file name; the tables match.
    EXPECT_EQ(again.mid(CLutIF::kDataOffset), image.mid(CLutIF::kDataOffset));
    EXPECT_TRUE(WorkFiles().isEmpty());
    // The file a read-back wrote is named on the status line, as a write is.
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("Read 3D-LUT Slot A into back.cube"));
}

// A write cut short, or whose commit the converter did not take, leaves the slot erased
// with no name: the panel shows it empty, with no tip naming the table the write erased,
// and the error box says what failed and that the slot holds no LUT.
TEST_F(DyeBinPanelTest, AWriteCutShortOrNotCommittedLeavesTheSlotWithoutAName)
{
    const struct
    {
        const char* name;
        CSimFault fault;
        QString said;
    } cases[] = {
        // The converter carried the packet out, the program cannot know.
        {"the 300th packet's answer garbled",
         CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kGarble, 0, 300, 1),
         QStringLiteral("Writing the LUT to flash failed at address")},
        // After the erase and the 1,024 packets: the commit's request.
        {"the commit refused",
         CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB, 1025),
         QStringLiteral("The converter refused the LUT commit.")},
        {"the commit unanswered",
         CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kNoAnswer, 0, 1025),
         QStringLiteral("The converter did not answer the LUT commit.")},
    };
    Open();
    auto* name = Find<QLineEdit>("m3DLutSlotAName");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mErrors.clear();
        mOpenAnswer = LutFile(QStringLiteral("Look.cube"), CubeText());
        RunLutAction(4); // 3D-LUT, Write to Slot A
        ASSERT_TRUE(mErrors.isEmpty()) << mErrors.join('\n').toStdString();
        mWindow->UpdateUi();
        ASSERT_EQ(name->text(), QStringLiteral("Look.cube"));

        mConverter.AddFault(c.fault);
        mOpenAnswer = LutFile(QStringLiteral("ok17.cube"), CubeText());
        RunLutAction(4);
        mConverter.ClearFaults();
        ASSERT_EQ(mErrors.size(), 1);
        EXPECT_TRUE(mErrors[0].startsWith(c.said)) << mErrors[0].toStdString();
        EXPECT_TRUE(mErrors[0].endsWith(QStringLiteral("3D-LUT slot A holds no LUT now.")))
            << mErrors[0].toStdString();
        mWindow->UpdateUi();
        EXPECT_EQ(mPanel->LutSlotName(0), QString());
        EXPECT_EQ(name->text(), QString());
        EXPECT_EQ(name->toolTip(), QString());
        EXPECT_EQ(uchar(Slot(0).at(0)), 0xFF);
        EXPECT_TRUE(WorkFiles().isEmpty());
    }
}

// A quit while a LUT transfer runs says what it waits for, and the window
// closes once the transfer is over: cut short, a write would leave the slot
// without its table.
TEST_F(DyeBinPanelTest, AQuitDuringATransferWaitsForItsEndThenCloses)
{
    const QString file = LutFile(QStringLiteral("Look.cube"), CubeText());
    // The progress dialog blocks the window, which then gets no close of its
    // own from the window manager: the dialog's close stands for it.
    const auto closeDialog = [this]
    {
        for (QProgressDialog* dialog : mWindow->findChildren<QProgressDialog*>())
            if (dialog->isVisible())
                dialog->close();
        QCoreApplication::processEvents();
    };
    struct Case
    {
        const char* name;
        int action;
        std::function<void()> quit;
        QString waiting;
    };
    const Case cases[] = {
        {"window closed while writing", 4, [this] { EXPECT_FALSE(mWindow->close()); },
         QStringLiteral("Quitting once the LUT is written to 3D-LUT Slot A: cut short, the slot "
                        "would hold no LUT.")},
        {"progress closed while reading", 6, closeDialog,
         QStringLiteral("Quitting once 3D-LUT Slot A is read: cut short, no file would be "
                        "written.")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open();
        mWindow->show();
        mOpenAnswer = file;
        mSaveAnswer = mHome.filePath(QStringLiteral("back.cube"));
        // The converter holds the 300th packet until the test lets it go; the
        // test leaves the converter alone meanwhile, as its lock is held.
        QSemaphore gate;
        std::atomic<bool> held{false};
        int packets = 0;
        const auto hold = [&](CSimConverter&, uint8, uint8, uint32 address, uint32)
        {
            if (address >= 0x60000 && address < 0x68000 && ++packets == 300)
            {
                held = true;
                gate.acquire();
            }
        };
        mConverter.SetRegisterWriteHook(hold);
        mConverter.SetRegisterReadHook(hold);
        mPanel->LutAction(c.action);
        ASSERT_TRUE(SpinUntil([&] { return held.load(); }));
        // Escape leaves the dialog, and the window blocked, until the transfer ends.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(mWindow->findChild<QProgressDialog*>(), &escape);
        c.quit();
        EXPECT_EQ(mWindow->StatusText(), c.waiting);
        EXPECT_TRUE(mWindow->isVisible());
        EXPECT_EQ(mWindow->findChildren<QProgressDialog*>().size(), 1);
        EXPECT_TRUE(mWindow->findChild<QProgressDialog*>()->isVisible());
        gate.release();
        EXPECT_TRUE(SpinUntil([&] { return !mWindow->isVisible(); }));
        mConverter.SetRegisterWriteHook(nullptr);
        mConverter.SetRegisterReadHook(nullptr);
        EXPECT_TRUE(mErrors.isEmpty()) << mErrors.join('\n').toStdString();
        EXPECT_EQ(CLutIF::SlotNameFromImage(Slot(0)), QStringLiteral("Look"));
        EXPECT_TRUE(WorkFiles().isEmpty());
        mWindow.reset();
    }
    EXPECT_TRUE(QFileInfo::exists(mHome.filePath(QStringLiteral("back.cube"))));
}

// A converter that keeps a transfer's exchange waiting busy is named on the
// line with what the job asked of it, the slot in the panel's words, and when
// the job gives it up; once it answers, the transfer goes on and the line
// no longer says it busy.
TEST_F(DyeBinPanelTest, AConverterBusyInATransferIsSaidBusyWithWhatItWasAskedToDo)
{
    const struct
    {
        const char* name;
        int action;
        uint8 command;
        int skip; // the frames of that command answered first
        const char* doing;
    } cases[] = {
        // The erase, then 39 packets; the 41st is the 40th packet.
        {"write", 4, SimCode::kWriteDeviceDataImmediate, 40, "writing 3D-LUT Slot A"},
        // The erase and the 1,024 packets: the commit's request.
        {"commit", 5, SimCode::kWriteDeviceDataImmediate, 1025,
         "committing the LUT in 3D-LUT Slot B"},
        {"read", 7, SimCode::kReadDeviceDataImmediate, 40, "reading 3D-LUT Slot B"},
    };
    Open();
    mOpenAnswer = LutFile(QStringLiteral("Look.cube"), CubeText());
    mSaveAnswer = mHome.filePath(QStringLiteral("back.cube"));
    // The job stops after 12 s of busy answers until the test has read the line.
    CHeldBusyClock clock(Probe().CmdEngine()->mProtocol);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        clock.Rearm();
        // 20 s of busy answers, within the 30 s the job waits.
        mConverter.AddFault(CSimFault::On(c.command, CSimFault::kBusy, 20, c.skip));
        mPanel->LutAction(c.action);
        const bool stopped = SpinUntil([&] { return clock.Held(); }, 60000);
        QString said;
        if (stopped)
            SpinUntil(
                [&]
                {
                    said = mWindow->StatusText();
                    return said.contains(QStringLiteral("busy"));
                },
                60000);
        clock.Release();
        ASSERT_TRUE(stopped);
        EXPECT_EQ(said,
                  QStringLiteral("The converter has been busy for 12 s %1 (given up after 30 s)")
                      .arg(QLatin1String(c.doing)));
        WaitForChain();
        EXPECT_TRUE(mErrors.isEmpty()) << mErrors.join('\n').toStdString();
        EXPECT_FALSE(mWindow->StatusText().contains(QStringLiteral("busy")))
            << mWindow->StatusText().toStdString();
    }
}

TEST_F(DyeBinPanelTest, AFailedChainEndsInOneErrorBoxAndAnErasedSlotGivesNoFile)
{
    Open();
    mOpenAnswer = LutFile(QStringLiteral("bad.cube"), "LUT_3D_SIZE 17\n0 0\n");
    RunLutAction(5); // 3D-LUT, Write to Slot B
    ASSERT_EQ(mErrors.size(), 1);
    EXPECT_TRUE(mErrors[0].contains(QStringLiteral("Lut File missing entries")));
    mWindow->UpdateUi();
    EXPECT_FALSE(mWindow->StatusText().startsWith(QStringLiteral("Wrote")))
        << mWindow->StatusText().toStdString();
    EXPECT_EQ(Slot(2), QByteArray(CLutIF::kSlotSize, char(0xFF)));
    EXPECT_TRUE(WorkFiles().isEmpty());

    mSaveAnswer = mHome.filePath(QStringLiteral("empty.txt"));
    RunLutAction(3); // 1D-LUT, Read from Slot B
    ASSERT_EQ(mErrors.size(), 2);
    EXPECT_TRUE(mErrors[1].contains(QStringLiteral("The slot holds no LUT")));
    EXPECT_FALSE(QFileInfo::exists(mSaveAnswer));
    EXPECT_TRUE(WorkFiles().isEmpty());
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place: a delay off the slider would
// reach the converter before the slider wrote another, the other values
// would leave their controls blank.
TEST_F(DyeBinPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    Open();
    ASSERT_TRUE(RevertToFactorySettings());
    Bytes other = Stored();
    other[8] = 0x33;
    ExpectPresetValuesLoadAsSaved({{"_outputAudioDelay", -1},
                                   {"_outputAudioDelay", 113},
                                   {"_inputVideoColor", 4},
                                   {"_outputVideoMode", 3},
                                   {"_sdiOut3GLevelB", 3},
                                   {"_inputAudioSDISource", 1},
                                   {"_outputAudioChannels", 3}},
                                  other);
}

TEST_F(DyeBinPanelTest, FirmwareBelowTwoIsTurnedAwayForEveryCommand)
{
    mConverter.SetReleaseVersion(1, 9);
    Open(false);
    ASSERT_TRUE(Connected());
    for (int action = 0; action < 8; ++action)
        mPanel->LutAction(action);
    EXPECT_TRUE(mCaptions.isEmpty());
    ASSERT_EQ(mErrors.size(), 8);
    // Shown as typed, as every error box's text.
    EXPECT_EQ(
        mErrors[0],
        QStringLiteral("Firmware update is required to perform this operation.\n\nThe "
                       "installed firmware is not compatible with this version of Trimdeck."));
}

// A LUT's name in the slot's tool tip and a path in the error box are shown
// as typed: the box takes its text as plain text, as it is.
TEST_F(DyeBinPanelTest, NamesAndPathsThatLookLikeMarkupAreShownAsTyped)
{
    const QString home = mHome.filePath(QStringLiteral("<b>home"));
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", home.toLocal8Bit());
    Open();
    const QString name = QStringLiteral("Look <v2> & co.cube");
    mOpenAnswer = LutFile(name, CubeText());
    RunLutAction(4); // 3D-LUT, Write to Slot A
    ASSERT_TRUE(mErrors.isEmpty()) << mErrors.join('\n').toStdString();
    mWindow->UpdateUi();
    EXPECT_EQ(ShownText(Find<QLineEdit>("m3DLutSlotAName")->toolTip()), name);

    // The slot's copy in the work folder cannot be written.
    const QString work = home + QStringLiteral("/Vyr Trimdeck");
    ASSERT_TRUE(QDir(work).mkpath(QStringLiteral("sector0.mem")));
    mSaveAnswer = mHome.filePath(QStringLiteral("back.cube"));
    RunLutAction(6); // 3D-LUT, Read from Slot A
    ASSERT_EQ(mErrors.size(), 1);
    EXPECT_TRUE(mErrors[0].startsWith(work + QStringLiteral("/sector0.mem\n")))
        << mErrors[0].toStdString();
}
TEST_F(DyeBinPanelTest, StatusFollowsTheConverterAndItsControlSwitch)
{
    Open();
    Poll();
    ExpectLabels({
        {"mInputBitDepthStatusLabel", "10 Bit", Blue()},
        {"mInputVideoFormatStatusLabel", "Interlaced", Blue()},
        {"mHdmiOutputProtocolStatusLabel", "HDMI", Blue()},
        {"mImageHdmiOutAudioChLabel", "Audio SDI1 Ch1-8", Black()},
        {"mImageSdiIn1EnabledLabel", "Select SDI1 ", Black()},
        {"mImageSdiIn2EnabledLabel", "Disabled", Black()},
        {"mImageSdiIn2FormatLabel", "No Video", DarkRed()},
        {"mImageConnectLabel", "Connected", Blue()},
    });
    Choose("mInputBitDepthComboBox", 3);
    Choose("mHdmiOutputProtocolComboBox", 2);
    Poll();
    ExpectLabels({
        {"mInputBitDepthStatusLabel", "12 Bit", Black()},
        {"mImageHdmiOutAudioChLabel", "Audio None (DVI)", Black()},
    });

    // Switch 1 takes control: the controls go; when it gives control back, the panel's
    // settings are written again.
    SetRegister(24, 0);
    Poll();
    EXPECT_FALSE(Find<QComboBox>("mInputBitDepthComboBox")->isEnabled());
    const size_t writes = BlockWrites();
    SetRegister(24, 1);
    Poll();
    EXPECT_TRUE(Find<QComboBox>("mInputBitDepthComboBox")->isEnabled());
    EXPECT_GT(BlockWrites(), writes);
    EXPECT_EQ(Stored()[0] & 0x60, 0x60);
}
// While a LUT transfer or a firmware update holds the link, the panel hides
// the status it no longer reads; the analog-audio line and the LED over the
// picture stay as they were.
TEST_F(DyeBinPanelTest, AJobKeepsTheAnalogAudioLineAndTheLedShown)
{
    Open();
    SetRegister(36, 0x01); // LED 1 green
    Poll();
    ASSERT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), "ledgreen"));
    mOpenAnswer = LutFile(QStringLiteral("Look.cube"), CubeText());
    mSaveAnswer = mHome.filePath(QStringLiteral("back.cube"));
    const struct
    {
        const char* name;
        std::function<void()> start;
    } jobs[] = {
        {"writing a LUT", [&] { mPanel->LutAction(4); }},
        {"reading a LUT", [&] { mPanel->LutAction(6); }},
        // What the window does as an update starts.
        {"updating the firmware",
         [&]
         {
             Probe().UpdateInProgress() = true;
             mPanel->SetEnableState(false, false);
         }},
    };
    for (const auto& job : jobs)
    {
        SCOPED_TRACE(job.name);
        job.start();
        EXPECT_TRUE(Label("mImageHdmiProtocolLabel")->isHidden());
        EXPECT_FALSE(Label("mAnalogAudioSelectStatusLabel")->isHidden());
        EXPECT_TRUE(ShowsImage(Label("mImageLed1IconLabel"), "ledgreen"));

        ASSERT_TRUE(SpinUntil(
            [&]
            {
                return !mWindow->IsJobRunning() && !mPanel->Chain().mLutWriteInProgress &&
                       !mPanel->Chain().mLutReadInProgress && Connected();
            }));
        Probe().UpdateInProgress() = false;
        mWindow->UpdateUi();
        ASSERT_TRUE(Ready());
        EXPECT_FALSE(Label("mImageHdmiProtocolLabel")->isHidden());
    }
    EXPECT_TRUE(mErrors.isEmpty()) << mErrors.join('\n').toStdString();
}

TEST(DyeBinDebugReport, EdidAndPayloadTexts)
{
    uint8 r[256] = {};
    EXPECT_EQ(DyeBinPanel::EdidReport(r), QStringLiteral("- - - EDID Status - - -\n"
                                                         "  No sink detected!\n"));
    r[27] = 0x40;
    r[30] = 0xA5;
    EXPECT_EQ(DyeBinPanel::EdidReport(r),
              QStringLiteral("- - - EDID Status - - -\n\nRegister  0x1e: 0xa5\n"
                             "      HDMI: yes\n     YC422: yes\n     YC444: no \n"
                             "   Deep Color:\n        YC444: no \n       12-bit: yes\n"
                             "       10-bit: no \n   Audio 8-ch: yes\n"));
    EXPECT_EQ(DyeBinPanel::PayloadReport(r, 0),
              QStringLiteral("\nSDI Input 1 Payload ID:\n   No Payload ID detected.\n"));
    r[22] = 0x82;
    r[23] = 0x04;
    EXPECT_EQ(DyeBinPanel::PayloadReport(r, 1),
              QStringLiteral("\nSDI Input 2 Payload ID:\n   1080i59.94 YCbCr 4:2:2 10-bit\n"
                             "   Transport: Single-Link, Interlaced\n"));
}

TEST_F(DyeBinPanelTest, DebugSectorWriteFillsTheSectorAndTheReadSavesIt)
{
    Open(true, kDeveloperMode);
    Find<QPushButton>("mDyeBinDebugFlashSW1Button")->click();
    EXPECT_EQ(Slot(1), QByteArray(CLutIF::kSlotSize, char(0x33)));
    EXPECT_EQ(Slot(0), QByteArray(CLutIF::kSlotSize, char(0xFF)));
    EXPECT_EQ(DyeBinSimCommits(mConverter), 1);
    Find<QPushButton>("mDyeBinDebugFlashSR1Button")->click();
    QFile sector(mHome.filePath(QStringLiteral("Vyr Trimdeck/sector1.mem")));
    ASSERT_TRUE(sector.open(QIODevice::ReadOnly));
    EXPECT_EQ(sector.readAll(), QByteArray(CLutIF::kSlotSize, char(0x33)));
    const QString log = Find<QTextEdit>("mDyeBinDebugTextEdit")->toPlainText();
    EXPECT_EQ(log.count(QStringLiteral("Read time")), 1024);
    EXPECT_TRUE(log.endsWith(QStringLiteral("Read Finished\n")) ||
                log.endsWith(QStringLiteral("Read Finished")));
    Find<QPushButton>("mDyeBinDebugFlashSE1Button")->click();
    EXPECT_EQ(Slot(1), QByteArray(CLutIF::kSlotSize, char(0xFF)));
}

// The Debug page's files go through the whole-file writer: one that cannot
// be written (a folder in its place) is named on the status line and in a
// warning, as the command-log dumps are.
QStringList gWarnings;

TEST_F(DyeBinPanelTest, DebugFilesThatCannotBeWrittenAreNamed)
{
    Open(true, kDeveloperMode);
    const QDir work(mHome.filePath(QStringLiteral("Vyr Trimdeck")));
    ASSERT_TRUE(work.mkpath(QStringLiteral("sector1.mem")));
    ASSERT_TRUE(work.mkpath(QStringLiteral("DyeBinDebugLog.txt")));

    Find<QPushButton>("mDyeBinDebugFlashSR1Button")->click();
    EXPECT_TRUE(mWindow->StatusText().startsWith(QStringLiteral("Could not write ") +
                                                 work.filePath(QStringLiteral("sector1.mem"))))
        << mWindow->StatusText().toStdString();

    // The LUT transfer's log, written when a chain ends in developer mode.
    gWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text)
        {
            if (type == QtWarningMsg)
                gWarnings << text;
        });
    mOpenAnswer = LutFile(QStringLiteral("Look.cube"), CubeText());
    RunLutAction(4); // 3D-LUT, Write to Slot A
    qInstallMessageHandler(previous);
    const QString named =
        QStringLiteral("Could not write ") + work.filePath(QStringLiteral("DyeBinDebugLog.txt"));
    EXPECT_EQ(gWarnings.filter(named).size(), 1) << gWarnings.join('\n').toStdString();
}
} // namespace

// A change whose live write the converter refuses is not stored either: the
// converter keeps running and holding what it had, the control shows that,
// and the status line says the change was not taken.
TEST_F(DyeBinPanelTest, AChangeTheConverterRefusesIsSaidAndNotShown)
{
    Open();
    ASSERT_EQ(Index("mInputVideoSourceComboBox"), 0);
    mConverter.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus,
                                      0xFB, 0, kSimForever));
    mConverter.ClearFrames();
    Choose("mInputVideoSourceComboBox", 1);
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
    EXPECT_EQ(Index("mInputVideoSourceComboBox"), 0);
    EXPECT_EQ(mConverter.FramesWithCode(SimCode::kWriteConfigData).size(), 0u);
}

// The audio offset goes out at once on every move, the user told of a move
// the converter refuses, and once more after the pause: written before the
// converter is let go. A move the refresh makes writes as the panel's own.
// A refused move is not stored after the pause: the store carries the last
// move taken.
TEST_F(DyeBinPanelTest, TheAudioOffsetGoesAtOnceAndOnceMoreAfterThePause)
{
    Open();
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    size_t writes = BlockWrites();
    for (int value : {10, 20, 30})
        slider->setValue(value);
    EXPECT_EQ(BlockWrites(), writes + 3);
    EXPECT_EQ(Stored()[8], 30);

    const CSimFault refused = CSimFault::On(SimCode::kWriteDeviceDataImmediate,
                                            CSimFault::kErrorStatus, 0xFB, 0, kSimForever);
    mConverter.AddFault(refused);
    slider->setValue(40);
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
    EXPECT_EQ(Stored()[8], 30);
    mConverter.ClearFaults();
    mPanel->DyeBinUpdateConfig();
    EXPECT_EQ(Stored()[8], 30);
    EXPECT_EQ(slider->value(), 30);

    Bytes block = Stored();
    block[8] = 50;
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, block));
    mWindow->UpdateUi();
    ASSERT_EQ(slider->value(), 50);
    const QString shown = QStringLiteral("Connected to module");
    mWindow->PostAppStatusMessage(shown);
    mConverter.AddFault(refused);
    mPanel->DyeBinUpdateConfig();
    EXPECT_EQ(mWindow->StatusText(), shown);
    mConverter.ClearFaults();

    slider->setValue(60);
    writes = BlockWrites();
    mWindow->Disconnect();
    EXPECT_EQ(BlockWrites(), writes + 1);
    EXPECT_EQ(Stored()[8], 60);
}

// A change the converter runs and does not keep (its registers taken, their store refused
// or left unanswered) is not left running: its registers go back to what it keeps, which
// the window shows. Where the store may have been taken, that is what the converter is
// found to keep once it answers again. Its registers 3 to 34 hold the block it runs.
TEST_F(DyeBinPanelTest, AChangeTheConverterDoesNotKeepIsNotLeftRunning)
{
    Open();
    QTemporaryDir folder;
    AnswerPresetDialogs(folder.filePath(QStringLiteral("preset.ini")));
    Choose("mInputVideoSourceComboBox", 1);
    ASSERT_TRUE(mWindow->Save()); // a preset of SDI 1+2
    const auto runs = [this] { return mConverter.Register(kSPIControl, 0, 4) & 0x01; };
    const CSimFault storeRefused =
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, 0, kSimForever);
    const CSimFault storeUnanswered =
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kNoAnswer);
    const CSimFault storeGarbled = CSimFault::On(SimCode::kTransferComplete, CSimFault::kGarble);
    const auto choose = [this] { Choose("mInputVideoSourceComboBox", 1); };
    const auto preset = [this] { OpenPreset(); };
    const auto revert = [this] { RevertToFactorySettings(); };
    const struct
    {
        const char* name;
        int from;
        std::function<void()> change;
        CSimFault fault;
        int kept;
        const char* said;
    } cases[] = {
        {"a control, its store refused", 0, choose, storeRefused, 0,
         "The converter did not take the change"},
        // Its registers went in: it runs the change, and may not keep it.
        {"a control, its store unanswered", 0, choose, storeUnanswered, 0,
         "Video Source SDI 1+2 runs but may not be kept"},
        {"a control, its store taken and the answer garbled", 0, choose, storeGarbled, 1,
         "Video Source SDI 1+2 runs but may not be kept"},
        {"a preset, its store refused", 0, preset, storeRefused, 0,
         "Settings of preset.ini not written: the converter did not take them"},
        {"Revert, its store refused", 1, revert, storeRefused, 1,
         "Factory settings not written: the converter did not take them"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Choose("mInputVideoSourceComboBox", c.from);
        ASSERT_EQ(runs(), c.from);
        mConverter.AddFault(c.fault);
        c.change();
        EXPECT_TRUE(mWindow->StatusText().startsWith(QLatin1String(c.said)))
            << mWindow->StatusText().toStdString();
        // It answers again and is read whole; the tick after puts the registers back where
        // the window could not before.
        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        for (int tick = 0; tick < 3; ++tick)
            Poll();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Ready());
        EXPECT_EQ(Index("mInputVideoSourceComboBox"), c.kept);
        EXPECT_EQ(runs(), c.kept);
        EXPECT_EQ(Stored()[1] & 0x01, c.kept);
    }
}

// The audio offset a refresh puts on the controls is the converter's own: shown, and not
// written back, neither at once nor after the pause, when it moves the controls (the
// next converter holds another). One past their range goes back held (below).
TEST_F(DyeBinPanelTest, TheConvertersAudioOffsetIsShownNotWritten)
{
    Open();
    Poll();
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    const auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    for (const int offset : {32, 0, 16})
    {
        SCOPED_TRACE(offset);
        Bytes block = Stored();
        block[8] = uint8(offset);
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, block));
        mConverter.ClearFrames();
        mWindow->UpdateUi();
        EXPECT_EQ(slider->value(), std::min(offset, CDyeBin::kMaxAudioDelay));
        EXPECT_DOUBLE_EQ(spin->value(), std::min(offset * 0.0625, spin->maximum()));
        EXPECT_FALSE(DoorOf(*mPanel).HasPendingWrite());
        DoorOf(*mPanel).FlushPendingWrites();
        EXPECT_EQ(BlockWrites(), 0u);
        EXPECT_TRUE(mConverter.FramesWithCode(SimCode::kWriteDeviceDataImmediate).empty());
        EXPECT_EQ(Stored(), block);
    }
    // A user's move still goes, at once and after the pause.
    slider->setValue(20);
    EXPECT_TRUE(DoorOf(*mPanel).HasPendingWrite());
    EXPECT_EQ(Stored()[8], 20);
}

// The Debug page's writes go as every write of the panel does: each says on the page what
// became of it; their buttons are off while the converter does not answer, and one that
// goes meanwhile sends nothing. A sector read stops at the first batch not read.
TEST_F(DyeBinPanelTest, DebugWritesSayWhatBecameOfThemAndWaitForAConverterThatAnswers)
{
    Open(true, kDeveloperMode);
    const auto* text = Find<QTextEdit>("mDyeBinDebugTextEdit");
    const auto shown = [text] { return text->toPlainText().trimmed(); };
    Find<QLineEdit>("mFlashAddr")->setText(QStringLiteral("60000"));
    Find<QPushButton>("mDyeBinDebugFlashSE1Button")->click();
    EXPECT_EQ(shown(), QStringLiteral("Sector 1 Erase done"));
    Find<QPushButton>("mDyeBinDebugFlashWriteAddrButton")->click();
    EXPECT_TRUE(shown().startsWith(QStringLiteral("Time to write - "))) << shown().toStdString();

    // The erase taken, the first batch of the sector write refused.
    mConverter.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus,
                                      0xFB, 1, kSimForever));
    Find<QPushButton>("mDyeBinDebugFlashSW0Button")->click();
    EXPECT_EQ(shown(), QStringLiteral("Write stopped at batch 0: the converter did not take it"));
    EXPECT_EQ(mWindow->StatusText(), QStringLiteral("The converter did not take the change"));
    mConverter.ClearFaults();
    mConverter.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus,
                                      0xFB, 0, kSimForever));
    const struct
    {
        const char* button;
        QString said;
    } refused[] = {
        {"mDyeBinDebugFlashEraseButton",
         QStringLiteral("Bulk Erase not done: the converter did not take it")},
        {"mDyeBinDebugFlashSE2Button",
         QStringLiteral("Sector 2 Erase not done: the converter did not take it")},
        {"mDyeBinDebugFlashWriteAddrButton",
         QStringLiteral("Addr - 0x60000 not written: the converter did not take it")},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.button);
        Find<QPushButton>(r.button)->click();
        EXPECT_EQ(shown(), r.said);
    }
    mConverter.ClearFaults();

    // Silent: the poll finds it so, and the writes' buttons go off with the controls.
    mConverter.AddFault(CSimFault::On(-1, CSimFault::kNoAnswer, 0, 0, kSimForever));
    Poll();
    ASSERT_TRUE(mWindow->StatusText().contains(QStringLiteral("not answering")))
        << mWindow->StatusText().toStdString();
    const char* const writeButtons[] = {
        "mDyeBinDebugFlashEraseButton", "mDyeBinDebugFlashSE0Button",
        "mDyeBinDebugFlashSE3Button",   "mDyeBinDebugFlashSW0Button",
        "mDyeBinDebugFlashSW3Button",   "mDyeBinDebugFlashWriteAddrButton",
    };
    for (const char* button : writeButtons)
        EXPECT_FALSE(Find<QPushButton>(button)->isEnabled()) << button;
    EXPECT_FALSE(Find<QComboBox>("mInputBitDepthComboBox")->isEnabled());
    // A press that reached the slot before the buttons went off.
    mConverter.ClearFrames();
    mPanel->DyeBinDebugFlashSectorWriteButtonChanged();
    EXPECT_TRUE(mConverter.Frames().empty());
    EXPECT_TRUE(shown().endsWith(
        QStringLiteral("Write stopped at the erase: the converter is not answering")))
        << shown().toStdString();
    EXPECT_TRUE(mWindow->StatusText().startsWith(QStringLiteral("The change was not written")))
        << mWindow->StatusText().toStdString();
    // A sector read meets the silence once, and writes no file.
    Find<QPushButton>("mDyeBinDebugFlashSR2Button")->click();
    EXPECT_LE(mConverter.Frames().size(), 1u);
    EXPECT_EQ(shown(), QStringLiteral("Read stopped at batch 0: the converter did not answer"));
    EXPECT_FALSE(QFileInfo::exists(mHome.filePath(QStringLiteral("Vyr Trimdeck/sector2.mem"))));

    mConverter.ClearFaults();
    mConverter.DiscardOutput();
    Poll();
    Poll();
    for (const char* button : writeButtons)
        EXPECT_TRUE(Find<QPushButton>(button)->isEnabled()) << button;
}

// Audio Offset In Frames 2.0 with a fault at one exchange of the move's write (its
// registers, its store refused): nothing of the move stays. The converter runs and keeps the move
// before it, the controls show that, the store after the pause carries no more, and the
// line still says what became of the move once the pause has passed.
TEST_F(DyeBinPanelTest, AnAudioOffsetMoveNotTakenLeavesNothingOfIt)
{
    const struct
    {
        const char* name;
        CSimFault fault;
        const QString& said;
    } cases[] = {
        {"its registers refused",
         CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB),
         kNotTaken},
        {"its store refused",
         CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB), kNotTaken},
        {"its store's packet refused",
         CSimFault::On(SimCode::kSendData, CSimFault::kErrorStatus, 0xFB), kNotTaken},
        {"its registers unanswered",
         CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kNoAnswer), kNotWritten},
    };
    Open();
    Poll();
    auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        slider->setValue(16);
        DoorOf(*mPanel).FlushPendingWrites();
        // A move taken, its store after the pause waiting.
        slider->setValue(24);
        ASSERT_EQ(Running(8), 24);
        ASSERT_EQ(Kept(8), 24);
        mConverter.AddFault(c.fault);
        spin->setValue(2.0);
        EXPECT_TRUE(mWindow->StatusText().startsWith(c.said))
            << mWindow->StatusText().toStdString();
        EXPECT_EQ(slider->value(), 24);
        EXPECT_DOUBLE_EQ(spin->value(), 1.5);

        DoorOf(*mPanel).FlushPendingWrites();
        if (c.said == kNotTaken)
        {
            EXPECT_TRUE(mWindow->StatusText().startsWith(kNotTaken))
                << mWindow->StatusText().toStdString();
        }
        AnswerAgain();
        DoorOf(*mPanel).FlushPendingWrites();
        EXPECT_EQ(Running(8), 24);
        EXPECT_EQ(Kept(8), 24);
        EXPECT_EQ(slider->value(), 24);
        EXPECT_DOUBLE_EQ(spin->value(), 1.5);
        EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty())
            << DoorOf(*mPanel).OwedWrites().join("; ").toStdString();
    }
}

// Audio Offset In Frames 2.0 whose registers go in and whose store goes unanswered: the
// converter runs the move, which it may or may not keep. Said so at once, as every model
// says it, and the controls show what it runs; once it answers and its storage is read,
// the move is either kept (said written after all) or its registers go back (said not
// written), and the controls follow.
TEST_F(DyeBinPanelTest, AnAudioOffsetThatRunsWithItsStoreInDoubtIsSaidToRunAndSettled)
{
    const struct
    {
        const char* name;
        CSimFault fault;
        bool kept;
        QString settled;
    } cases[] = {
        {"its store not carried out",
         CSimFault::On(SimCode::kWriteConfigData, CSimFault::kNoAnswer), false,
         QStringLiteral("The change was not written: the converter keeps its settings "
                        "before it")},
        {"its store carried out, its answer lost",
         CSimFault::On(SimCode::kTransferComplete, CSimFault::kAnswerLost), true,
         QStringLiteral("The change was written after all: the converter keeps it")},
    };
    Open();
    Poll();
    auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        spin->setValue(1.0);
        DoorOf(*mPanel).FlushPendingWrites();
        ASSERT_EQ(Kept(8), 16);
        mConverter.AddFault(c.fault);
        spin->setValue(2.0);
        EXPECT_TRUE(
            mWindow->StatusText().startsWith(QStringLiteral("The change runs but may not be kept")))
            << mWindow->StatusText().toStdString();
        EXPECT_EQ(Running(8), 32);
        EXPECT_DOUBLE_EQ(spin->value(), 2.0);
        AnswerAgain();
        DoorOf(*mPanel).FlushPendingWrites();
        QCoreApplication::processEvents();
        EXPECT_TRUE(mWindow->StatusText().startsWith(c.settled))
            << mWindow->StatusText().toStdString();
        const int expected = c.kept ? 32 : 16;
        EXPECT_EQ(Kept(8), expected);
        EXPECT_EQ(Running(8), expected);
        EXPECT_DOUBLE_EQ(spin->value(), c.kept ? 2.0 : 1.0);
        EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty())
            << DoorOf(*mPanel).OwedWrites().join("; ").toStdString();
    }
}

// Each move is stored with its own write; the store after the pause writes it once more as
// the panel's own. Not taken, the converter still runs and keeps the move, the window shows
// it, and nothing says the change was not taken.
TEST_F(DyeBinPanelTest, TheStoreAfterThePauseNotTakenLeavesTheMoveKept)
{
    const struct
    {
        const char* name;
        CSimFault fault;
    } cases[] = {
        {"its registers refused",
         CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB)},
        {"its store refused",
         CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB)},
        {"its store unanswered", CSimFault::On(SimCode::kWriteConfigData, CSimFault::kNoAnswer)},
    };
    Open();
    Poll();
    auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    int offset = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        offset += 8;
        spin->setValue(offset * 0.0625);
        ASSERT_TRUE(DoorOf(*mPanel).HasPendingWrite());
        mConverter.AddFault(c.fault);
        DoorOf(*mPanel).FlushPendingWrites();
        AnswerAgain();
        EXPECT_EQ(Running(8), offset);
        EXPECT_EQ(Kept(8), offset);
        EXPECT_DOUBLE_EQ(spin->value(), offset * 0.0625);
        EXPECT_FALSE(mWindow->StatusText().startsWith(kNotTaken))
            << mWindow->StatusText().toStdString();
        EXPECT_FALSE(mWindow->StatusText().startsWith(kNotWritten))
            << mWindow->StatusText().toStdString();
        EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty())
            << DoorOf(*mPanel).OwedWrites().join("; ").toStdString();
    }
}

// A converter holding an audio offset past the controls' range (120 sixteenths) shows 7.0,
// and what the controls show goes back to it as the panel's own change: it runs and keeps
// 112, and nothing is said. Refused, the converter keeps its own, and the refresh that
// shows it again does not write it again.
TEST_F(DyeBinPanelTest, AnAudioOffsetPastTheRangeGoesBackAsTheControlsHoldIt)
{
    Open();
    Poll();
    const auto* slider = Find<QSlider>("mOutputAudioDelaySlider");
    const auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    const QString shown = QStringLiteral("Connected to module");
    Bytes block = Stored();
    block[8] = 120;
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, block));
    mWindow->PostAppStatusMessage(shown);
    mWindow->UpdateUi();
    EXPECT_EQ(slider->value(), CDyeBin::kMaxAudioDelay);
    EXPECT_DOUBLE_EQ(spin->value(), 7.0);
    EXPECT_EQ(Running(8), CDyeBin::kMaxAudioDelay);
    EXPECT_EQ(Kept(8), CDyeBin::kMaxAudioDelay);
    DoorOf(*mPanel).FlushPendingWrites();
    EXPECT_EQ(Kept(8), CDyeBin::kMaxAudioDelay);
    EXPECT_EQ(mWindow->StatusText(), shown);

    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, block));
    mConverter.AddFault(CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus,
                                      0xFB, 0, kSimForever));
    mConverter.ClearFrames();
    mWindow->UpdateUi();
    EXPECT_EQ(mConverter.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size(), 1u);
    EXPECT_FALSE(DoorOf(*mPanel).HasPendingWrite());
    EXPECT_DOUBLE_EQ(spin->value(), 7.0);
    EXPECT_EQ(Kept(8), 120);
    EXPECT_EQ(mWindow->StatusText(), shown);
}

// The LUT In/Out color range sets two fields, written one after the other: a fault at the
// second write leaves the converter running and keeping neither half of the change.
TEST_F(DyeBinPanelTest, AChangeOfTwoFieldsIsNeverKeptInHalf)
{
    const struct
    {
        const char* name;
        CSimFault fault;
    } cases[] = {
        {"the second's registers refused",
         CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB, 1)},
        {"the second's store refused",
         CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB)},
        {"the second's store unanswered",
         CSimFault::On(SimCode::kWriteConfigData, CSimFault::kNoAnswer)},
    };
    Open();
    Poll();
    // The input range in byte 1 (register 4), the output range in byte 4 (register 7).
    const auto ranges = [](const std::function<uint8(int)>& byte)
    { return std::pair<int, int>((byte(1) & 0x02) >> 1, (byte(4) & 0x20) >> 5); };
    const auto running = [this](int byte) { return Running(byte); };
    const auto kept = [this](int byte) { return Kept(byte); };
    const int from = Index("mLutColorRangeComboBox");
    ASSERT_EQ(ranges(kept), std::make_pair(from, from));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mConverter.AddFault(c.fault);
        Choose("mLutColorRangeComboBox", 1 - from);
        EXPECT_TRUE(mWindow->StatusText().startsWith(kNotTaken) ||
                    mWindow->StatusText().startsWith(kNotWritten) ||
                    mWindow->StatusText().contains(QStringLiteral(" runs but may not be kept")))
            << mWindow->StatusText().toStdString();
        AnswerAgain();
        EXPECT_EQ(ranges(kept), std::make_pair(from, from));
        EXPECT_EQ(ranges(running), std::make_pair(from, from));
        EXPECT_EQ(Index("mLutColorRangeComboBox"), from);
    }
    Choose("mLutColorRangeComboBox", 1 - from);
    EXPECT_EQ(ranges(kept), std::make_pair(1 - from, 1 - from));
    EXPECT_EQ(ranges(running), std::make_pair(1 - from, 1 - from));
}

// The store's last answer garbled though the converter took it: the change runs but may
// not be kept at first; once the converter answers and is read back, the line says what
// the read-back found, and the converter runs and keeps the change the window shows.
TEST_F(DyeBinPanelTest, AStoreTakenWhoseAnswerWasLostIsSaidKeptOnceReadBack)
{
    const QString kept = QStringLiteral("The change was written after all: the converter keeps it");
    Open();
    Poll();
    auto* spin = Find<QDoubleSpinBox>("mOutputAudioDelaySpinBox");
    const struct
    {
        const char* name;
        std::function<void()> change;
        int byte;
        uint8 value;
        std::function<bool()> shown;
    } cases[] = {
        {"a combo box", [this] { Choose("mInputVideoSourceComboBox", 1); }, 1, 0x01,
         [this] { return Index("mInputVideoSourceComboBox") == 1; }},
        {"the audio offset", [spin] { spin->setValue(2.0); }, 8, 32,
         [spin] { return spin->value() == 2.0; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mConverter.AddFault(CSimFault::On(SimCode::kTransferComplete, CSimFault::kGarble));
        c.change();
        EXPECT_TRUE(mWindow->StatusText().contains(QStringLiteral(" runs but may not be kept")))
            << mWindow->StatusText().toStdString();
        AnswerAgain();
        DoorOf(*mPanel).FlushPendingWrites();
        QCoreApplication::processEvents();
        EXPECT_TRUE(mWindow->StatusText().startsWith(kept)) << mWindow->StatusText().toStdString();
        EXPECT_EQ(Kept(c.byte) & c.value, c.value);
        EXPECT_EQ(Running(c.byte) & c.value, c.value);
        EXPECT_TRUE(c.shown());
    }
}

// Silenced between an audio offset's move and the store after its pause, then closed: the
// put-back of its registers is named in the closing warning as a write still owed to the
// converter.
TEST_F(DyeBinPanelTest, APutBackStillOwedAtACloseIsNamed)
{
    Open();
    Find<QSlider>("mOutputAudioDelaySlider")->setValue(32);
    ASSERT_TRUE(DoorOf(*mPanel).HasPendingWrite());
    mConverter.AddFault(CSimFault::On(-1, CSimFault::kNoAnswer, 0, 0, kSimForever));
    gWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text)
        {
            if (type == QtWarningMsg)
                gWarnings << text;
        });
    // The question at the quit, which says what quitting leaves, answered Quit.
    QString question;
    Probe().Desktop().quitOrCancel = [&question](QWidget*, const QString&, const QString& text)
    {
        question = text;
        return true;
    };
    mWindow->close();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(question.contains(QStringLiteral(
        "SN000042) is left as it is now: its registers go on running settings it does not keep.")))
        << question.toStdString();
    EXPECT_EQ(gWarnings
                  .filter(QRegularExpression(QStringLiteral(
                      "^Closing with writes owed to Port:0 \\([^)]*, SN000042\\): its "
                      "registers may run settings it does not keep\\.")))
                  .size(),
              1)
        << gWarnings.join('\n').toStdString();
}

// Developer Debug, Read Addr with the read refused, left busy, garbled or unanswered: the
// page says the read failed and why, never a value the converter did not give.
TEST_F(DyeBinPanelTest, ADebugReadThatFailedShowsNoValue)
{
    const struct
    {
        const char* name;
        std::function<void(CSimConverter&)> fault;
        QString said;
    } cases[] = {
        {"refused",
         [](CSimConverter& sim) {
             sim.AddFault(
                 CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB));
         },
         QStringLiteral("the converter refused to be read")},
        {"busy",
         [](CSimConverter& sim)
         { sim.BusyBefore(SimCode::kReadDeviceDataImmediate, kSimBusyForever); },
         QStringLiteral("the converter stayed busy")},
        {"garbled",
         [](CSimConverter& sim)
         { sim.AddFault(CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kGarble)); },
         QStringLiteral("the converter's reply was not understood")},
        {"unanswered",
         [](CSimConverter& sim)
         { sim.AddFault(CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kNoAnswer)); },
         QStringLiteral("the converter did not answer")},
    };
    Open(true, kDeveloperMode);
    FastClock();
    const auto* text = Find<QTextEdit>("mDyeBinDebugTextEdit");
    Find<QLineEdit>("mFlashAddr")->setText(QStringLiteral("60000"));
    auto* read = Find<QPushButton>("mDyeBinDebugFlashReadAddrButton");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnswerAgain();
        c.fault(mConverter);
        read->click();
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Addr - 0x60000 not read: ") + c.said);
    }
    AnswerAgain();
    read->click();
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Addr - 0x60000 Value - 0xff,")))
        << text->toPlainText().toStdString();
}

// A LUT write whose commit and the erase after it go unanswered: the slot may hold a table
// the converter was never told to take. The error box says it is erased once the converter
// answers; once it is read again, the slot is erased and shown empty, and the line says why.
TEST_F(DyeBinPanelTest, ASlotWhoseCommitAndEraseWentUnansweredIsErasedOnceTheConverterAnswers)
{
    Open();
    mOpenAnswer = LutFile(QStringLiteral("ok17.cube"), CubeText());
    // After the erase and the 1,024 packets: the commit's request, then the erase.
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kNoAnswer, 0, 1025, 2));
    RunLutAction(4); // 3D-LUT, Write to Slot A
    ASSERT_EQ(mErrors.size(), 1);
    EXPECT_EQ(mErrors[0], QStringLiteral("The converter did not answer the LUT commit. Whether "
                                         "3D-LUT slot A holds the LUT is not known. It is erased "
                                         "once the converter answers again."));
    EXPECT_EQ(DyeBinSimCommits(mConverter), 0);
    EXPECT_EQ(uchar(Slot(0).at(0)), 0xFF);
    EXPECT_EQ(mPanel->LutSlotName(0), QString());
    EXPECT_EQ(Find<QLineEdit>("m3DLutSlotAName")->text(), QString());
    // Said after the connection's own line, which the erase may come a turn of the event loop
    // before.
    const QString erased =
        QStringLiteral("3D-LUT Slot A erased: the LUT written to it was not committed");
    SpinUntil([this, &erased] { return mWindow->StatusText() == erased; }, 1000);
    EXPECT_EQ(mWindow->StatusText(), erased);
    EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty());
}

// A LUT write whose commit and everything after it go unanswered: the slot's erase is owed to
// that converter from the moment the write failed, while it is still silent. A second
// DYE-BIN whose write fails on another slot owes its own beside it. Each, connected again and
// read whole, is written its own erase, and nothing is owed any more.
TEST_F(DyeBinPanelTest, ASlotEraseIsOwedToItsOwnConverterFromTheMomentItsWriteFailed)
{
    const QString firstOwed = QStringLiteral(
        "Port:0 (Bench un, SN000042): 3D-LUT Slot A is not erased yet: its LUT was not committed");
    const QString secondOwed = QStringLiteral(
        "Port:0 (Bench un, SN000043): 3D-LUT Slot B is not erased yet: its LUT was not committed");
    Open();
    mOpenAnswer = LutFile(QStringLiteral("ok17.cube"), CubeText());
    RunLutActionLeftSilent(mConverter, 4); // 3D-LUT, Write to Slot A
    ASSERT_EQ(mErrors.size(), 1);
    EXPECT_TRUE(
        mErrors[0].endsWith(QStringLiteral("It is erased once the converter answers again.")))
        << mErrors[0].toStdString();
    EXPECT_EQ(EveryOwed(), QStringList{firstOwed});
    EXPECT_NE(uchar(Slot(0).at(0)), 0xFF) << "the slot was erased with its converter silent";

    CSimConverter& second = mSecond;
    ASSERT_TRUE(SetUpModelConverter(second, kDyeBinModuleType));
    AttachSimModel(second, kDyeBinModuleType);
    second.SetSerialID("SN000043");
    ASSERT_NO_FATAL_FAILURE(ConnectAnswering(second));
    RunLutActionLeftSilent(second, 5); // 3D-LUT, Write to Slot B
    EXPECT_EQ(EveryOwed(), (QStringList{firstOwed, secondOwed}));

    // The first back: its slot alone is erased.
    ASSERT_NO_FATAL_FAILURE(ConnectAnswering(mConverter));
    EXPECT_EQ(uchar(Slot(0).at(0)), 0xFF);
    EXPECT_EQ(EveryOwed(), QStringList{secondOwed});
    EXPECT_NE(DyeBinSimSlot(second, 2).at(0), 0xFF);
    // Then the second: its own.
    ASSERT_NO_FATAL_FAILURE(ConnectAnswering(second));
    EXPECT_EQ(DyeBinSimSlot(second, 2).at(0), 0xFF);
    EXPECT_EQ(DyeBinSimSlot(second, 0).at(0), 0xFF) << "the first's slot, never written";
    EXPECT_TRUE(EveryOwed().isEmpty()) << EveryOwed().join('\n').toStdString();
}
