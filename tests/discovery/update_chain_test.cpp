// The firmware update end to end: the Update button's decision, the chain of
// worker threads against a simulated converter that resets and returns, the
// progress the panel shows, failures, and what the window refuses meanwhile.
#include "update_rig.h"

#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <mutex>

namespace
{
const QString kDone = QStringLiteral("Manufacturing - Update Complete");

QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Answers the next question box with button, or with the Return key for
// NoButton, and keeps its title, text, text format and the button Return
// presses.
struct CQuestionAnswer
{
    QString mTitle;
    QString mText;
    Qt::TextFormat mFormat = Qt::AutoText;
    QMessageBox::StandardButton mDefault = QMessageBox::NoButton;
    int mAsked = 0;

    void Arm(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, [this, button] { Answer(button); });
    }

    void Answer(QMessageBox::StandardButton button)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
        {
            QTimer::singleShot(5, [this, button] { Answer(button); });
            return;
        }
        ++mAsked;
        mTitle = box->windowTitle();
        mText = box->text();
        mFormat = box->textFormat();
        for (QAbstractButton* b : box->buttons())
        {
            auto* push = qobject_cast<QPushButton*>(b);
            if (push && push->isDefault())
                mDefault = box->standardButton(b);
        }
        if (button != QMessageBox::NoButton)
        {
            box->button(button)->click();
            return;
        }
        // Where the key goes: the button with the focus, else the box.
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &release);
    }
};
// The update's warnings (the vyr.catalogue category), kept instead of
// printed while it lives; they come from the chain's threads.
class CUpdateWarnings
{
public:
    CUpdateWarnings()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Kept().clear();
        mPrevious = qInstallMessageHandler(&Keep);
    }
    ~CUpdateWarnings() { qInstallMessageHandler(mPrevious); }
    CUpdateWarnings(const CUpdateWarnings&) = delete;
    CUpdateWarnings& operator=(const CUpdateWarnings&) = delete;

    QStringList Lines() const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return Kept();
    }

private:
    static void Keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtWarningMsg ||
            QLatin1String(context.category) != QLatin1String("vyr.catalogue"))
            return;
        std::lock_guard<std::mutex> lock(Mutex());
        Kept() << text;
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static QStringList& Kept()
    {
        static QStringList lines;
        return lines;
    }
    QtMessageHandler mPrevious = nullptr;
};
} // namespace

TEST_F(UpdateRig, WholeUpdateBringsTheConverterToTheRelease)
{
    sUserRunMode = kDeveloperMode;
    Build(QStringLiteral("PAV-3G"));
    // A new controller application starts without the module-type header,
    // and the flash is erased before each image.
    CSimReturnPlan plan;
    plan.mFailConfigReads = 1;
    Start();
    mBench->SetReturnPlan(plan);
    mBench->SetEraseBusy(3);
    ASSERT_TRUE(QDir(mHome.path()).mkpath(QStringLiteral("Vyr Trimdeck")));
    EXPECT_EQ(Panel()->Common().mUpdateNewVersionLineEdit->text(), QStringLiteral("2.0"));

    QElapsedTimer clock;
    clock.start();
    PressUpdate();
    EXPECT_TRUE(Probe().UpdateInProgress());
    WaitForEnd();

    std::string why;
    EXPECT_TRUE(mBench->HoldsRelease(&why)) << why;
    EXPECT_EQ(mBench->Resets(), 1);
    EXPECT_GE(mWaits.load(), 3); // the boot took three seconds of the bench's clock
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(Frames(SimCode::kWriteModuleTypeID), 1u);
    EXPECT_FALSE(Conv().ModuleTypeHeader().empty());
    EXPECT_EQ(Conv().ReleaseMajor(), 2);
    EXPECT_EQ(Conv().ReleaseMinor(), 0);

    const QStringList expected = {
        QStringLiteral("Updating CNC Application..."),
        QStringLiteral("Update of CNC Application succeeded!"),
        QStringLiteral("Reconnecting..."),
        QStringLiteral("Connected to the module."),
        QStringLiteral("Configuring the module..."),
        QStringLiteral("Module configure succeeded"),
        QStringLiteral("Updating FPGA 1..."),
        QStringLiteral("Updating FPGA 2..."),
        QStringLiteral("Updating Lookup Table 1..."),
        kDone,
    };
    EXPECT_EQ(mProgress, expected);
    EXPECT_EQ(mStatusTexts,
              QStringList({QStringLiteral("Update of FPGA 1!"), QStringLiteral("Update of FPGA 2!"),
                           QStringLiteral("Update of Lookup Table 1 succeeded!")}));

    // The window is back to normal, showing the converter at its new release.
    EXPECT_EQ(ProgressText(), kDone);
    EXPECT_TRUE(Probe().CmdEngine()->isConnected());
    EXPECT_TRUE(Probe().GlobalDeviceComboBox()->isEnabled());
    EXPECT_TRUE(Probe().StatusTimer()->isActive());
    EXPECT_FALSE(Probe().UpdateTimer()->isActive());
    EXPECT_FALSE(Probe().CmdEngine()->mLogEnabled);
    EXPECT_EQ(Probe().CmdEngine()->mProtocol.LogTimeBase(), 0);
    EXPECT_EQ(Panel()->Common().mUpdateProgressProgressBar->value(), 0);
    EXPECT_EQ(Panel()->Common().mUpdateCurrVersionLineEdit->text(), QStringLiteral("2.0"));
    EXPECT_EQ(Probe().ManufacturingStep(), 3);

    // The update log, in developer mode.
    const QString log = ReadFile(mHome.path() + QStringLiteral("/Vyr Trimdeck/UpdateFpgaLog.txt"));
    EXPECT_TRUE(log.startsWith(QStringLiteral("\t\tVyr Tovrex UpdateFpga Logs - ")))
        << log.left(80).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("0x86"))) << "the controller-application announcement";
    EXPECT_TRUE(log.contains(QStringLiteral("0xa0"))) << "the reset";
}

TEST_F(UpdateRig, ReturningConverterIsWaitedForWhereverItComesBack)
{
    struct Case
    {
        const char* name;
        CSimReturnPlan plan;
        bool unsetAtStart;
    };
    CSimReturnPlan otherPort;
    otherPort.mPort = 2;
    CSimReturnPlan slowBoot;
    slowBoot.mSlowBootMs = 5000;
    CSimReturnPlan late;
    late.mBootMs = 20000; // in the second attempt
    CSimReturnPlan named;
    named.mSerial = CSimReturnPlan::ESerial::kOther;
    const Case cases[] = {
        {"same port", CSimReturnPlan(), false},
        {"another port", otherPort, false},
        {"slow boot", slowBoot, false},
        {"after a rediscovery", late, false},
        {"serial unset before the update", named, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        Build(QStringLiteral("PAV-3G"));
        if (c.unsetAtStart)
            Conv().SetSerialIDField(std::string(kSimSerialIDWidth, '\xFF'));
        Start();
        mBench->SetReturnPlan(c.plan);
        PressUpdate();
        WaitForEnd();
        std::string why;
        EXPECT_TRUE(mBench->HoldsRelease(&why)) << why;
        EXPECT_EQ(ProgressText(), kDone);
        EXPECT_TRUE(mProgress.contains(QStringLiteral("Connected to the module.")));
        EXPECT_TRUE(Probe().CmdEngine()->isConnected());
    }
}

// A failed update says which step failed and how, in words, then what to
// do next: run it again, unless the release's own file is at fault; once
// the controller image went in, that the converter may already run it. Its
// code follows the words on the page, and is on stderr with them.
TEST_F(UpdateRig, FailedStepsEndTheJobWithTheirTexts)
{
    struct Case
    {
        const char* name;
        const char* type;
        const char* board;
        std::function<void(UpdateRig&)> setup;
        const char* message; // a progress text on the way
        int error;
        bool reset; // the converter was reset
        bool fpgaWritten;
        const char* outcome; // the last word, before its code
    };
    const auto headerLost = [](UpdateRig& r)
    {
        CSimReturnPlan plan;
        plan.mFailConfigReads = 1;
        r.mBench->SetReturnPlan(plan);
    };
    const Case cases[] = {
        {"controller announcement refused", "PAV-3G", "",
         [](UpdateRig& r) { r.Conv().AnswerUnknown(SimCode::kCNCAppFirmwareUpdate); },
         "Update of CNC Application FAILED!", CCmdEngine::kBadResponse, false, false,
         "The converter did not take its controller image. Run the update again."},
        {"error status mid-transfer", "PAV-3G", "",
         [](UpdateRig& r)
         {
             r.Conv().AddFault(CSimFault::On(SimCode::kSendData, CSimFault::kErrorStatus,
                                             SimCode::kStatusTimedOut, 3));
         },
         "Update of CNC Application FAILED!", CCmdEngine::kTimedOut, false, false,
         "The converter did not take its controller image. Run the update again."},
        {"controller image unanswered", "PAV-3G", "",
         [](UpdateRig& r) {
             r.Conv().AddFault(
                 CSimFault::On(SimCode::kSendData, CSimFault::kNoAnswer, 0, 2, kSimForever));
         },
         "Update of CNC Application FAILED!", CCmdEngine::kTimedOut, false, false,
         "The converter did not answer while it rewrote its controller image. Run the update "
         "again."},
        {"empty controller image", "PAV-3D", "E1", [](UpdateRig&) {},
         "Update of CNC Application FAILED!", CCmdEngine::kImageStreamFailed, false, false,
         "The file of its controller image could not be read."},
        {"controller image too large for its 16-bit size", "PAV-3D", "L1", [](UpdateRig&) {},
         "Update of CNC Application FAILED!", CCmdEngine::kImageStreamFailed, false, false,
         "The file of its controller image is over 65535 bytes."},
        {"reset refused", "PAV-3G", "",
         [](UpdateRig& r) { r.Conv().AnswerUnknown(SimCode::kReset); }, "Module update FAILED!",
         CCmdEngine::kResetRefused, false, false,
         "The converter refused to restart. Its controller image may already be new: run the "
         "update again."},
        {"converter does not come back", "PAV-3G", "",
         [](UpdateRig& r)
         {
             CSimReturnPlan plan;
             plan.mNeverReturns = true;
             r.mBench->SetReturnPlan(plan);
         },
         "Rebooting the module...", CCmdEngine::kNotConnected, true, false,
         "The converter did not come back after its reset. Its controller image may already be "
         "new: run the update again."},
        {"another converter comes back", "PAV-3G", "",
         [](UpdateRig& r)
         {
             CSimReturnPlan plan;
             plan.mSerial = CSimReturnPlan::ESerial::kOther;
             r.mBench->SetReturnPlan(plan);
         },
         "Wrong module", CCmdEngine::kWrongModule, true, false,
         "Another converter answered after the reset. Its controller image may already be new: "
         "run the update again."},
        {"module type refused", "PAV-3G", "",
         [headerLost](UpdateRig& r)
         {
             headerLost(r);
             r.Conv().FailWithStatus(SimCode::kWriteModuleTypeID, SimCode::kStatusInvalidConfigData,
                                     kSimForever);
         },
         "Module configure FAILED!", CCmdEngine::kProtocolFailure, true, false,
         "The converter did not take its module type. Its controller image may already be new: "
         "run the update again."},
        {"first FPGA announcement refused", "PAV-3G", "",
         [](UpdateRig& r)
         { r.Conv().FailWithStatus(SimCode::kFPGAFirmwareUpdate, SimCode::kStatusBadFPGAID); },
         "Update of FPGA 1 FAILED!", CCmdEngine::kBadFPGAID, true, true,
         "The converter did not take FPGA 1. Its controller image may already be new: run the "
         "update again."},
        // A converter that refuses an FPGA image is asked for the next one.
        {"both FPGA images refused", "PAV-3G", "",
         [](UpdateRig& r)
         {
             r.Conv().FailWithStatus(SimCode::kFPGAFirmwareUpdate,
                                     SimCode::kStatusInvalidConfigData, kSimForever);
         },
         "Update of FPGA 2 FAILED!", CCmdEngine::kProtocolFailure, true, true,
         "The converter did not take FPGA 1 and FPGA 2. Its controller image may already be new: "
         "run the update again."},
        {"lookup table unanswered", "PAV-3G", "",
         [](UpdateRig& r)
         {
             r.Conv().AddFault(CSimFault::On(SimCode::kLUTFirmwareUpdate, CSimFault::kNoAnswer, 0,
                                             0, kSimForever));
         },
         "Update of Lookup Table 1 FAILED!", CCmdEngine::kTimedOut, true, true,
         "The converter did not answer while it rewrote LUT 1. Its controller image may already "
         "be new: run the update again."},
        {"lookup-table image missing", "PAV-3D", "M1", [](UpdateRig&) {},
         "Update of Lookup Table 1 FAILED!", CCmdEngine::kImageStreamFailed, true, true,
         "The file of LUT 1 could not be read. Its controller image may already be new."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        Build(QString::fromLatin1(c.type), CVersion{1, 0, 0, false}, QString::fromLatin1(c.board));
        Start();
        c.setup(*this);
        const CUpdateWarnings warnings;
        PressUpdate();
        WaitForEnd();
        EXPECT_TRUE(mProgress.contains(QString::fromLatin1(c.message)))
            << mProgress.join(QStringLiteral(" | ")).toStdString();
        // The chain's last word, on the page of whichever panel is shown
        // once discovery has looked for the converter again.
        ASSERT_FALSE(mProgress.isEmpty());
        const QString outcome = QString::fromLatin1(c.outcome);
        const QString page = QStringLiteral("%1 Update Failed: Error=%2").arg(outcome).arg(c.error);
        EXPECT_EQ(mProgress.last(), page);
        EXPECT_EQ(ProgressText(), page);
        EXPECT_EQ(
            warnings.Lines(),
            QStringList{QStringLiteral("Update failed (error %1): %2").arg(c.error).arg(outcome)});
        EXPECT_EQ(mBench->Resets() > 0, c.reset);
        EXPECT_EQ(Frames(SimCode::kFPGAFirmwareUpdate) > 0, c.fpgaWritten);
        EXPECT_FALSE(Probe().UpdateInProgress());
        EXPECT_FALSE(Probe().JobFailed());
        EXPECT_TRUE(Probe().GlobalDeviceComboBox()->isEnabled());
        EXPECT_TRUE(Probe().StatusTimer()->isActive());
    }
    // A missing image is refused before anything reaches the converter.
    EXPECT_EQ(Frames(SimCode::kLUTFirmwareUpdate), 0u);
}

// A converter that comes back only after the update gave up on it: the
// update's texts went to the panel shown as each was said, the converter's
// own and then the no-converter panel, and whichever is shown later says how
// the update ended, its bar at rest; none is left at a step's text.
TEST_F(UpdateRig, AConverterBackAfterTheUpdateGaveUpFindsTheOutcomeOnItsPage)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    CSimReturnPlan plan;
    plan.mBootMs = 75000; // the reconnect waits 45 s
    mBench->SetReturnPlan(plan);
    ModelPanel* converters = Panel();
    ASSERT_NE(converters, nullptr);
    PressUpdate();
    WaitForEnd();
    const QString outcome = QStringLiteral(
        "The converter did not come back after its reset. Its controller image may already be "
        "new: run the update again. Update Failed: Error=-7");
    EXPECT_TRUE(mProgress.contains(QStringLiteral("Rebooting the module...")));
    ASSERT_FALSE(Probe().CmdEngine()->isConnected());
    EXPECT_EQ(mWindow->CurrentPanel(), mWindow->PanelFor(kNoDeviceUi));
    EXPECT_EQ(ProgressText(), outcome);

    // Back, 75 s after its reset.
    mBench->Advance(30000);
    ASSERT_TRUE(SpinUntil([this] { return Probe().CmdEngine()->isConnected(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(WaitForDiscovery(*mWindow));
    Settle();
    ASSERT_EQ(mWindow->CurrentPanel(), converters);
    EXPECT_EQ(ProgressText(), outcome);
    EXPECT_EQ(converters->Common().mUpdateProgressProgressBar->value(), 0);
    // And if it is pulled out again.
    const ModelPanel::CommonWidgets& none = mWindow->PanelFor(kNoDeviceUi)->Common();
    EXPECT_EQ(none.mUpdateProgressMessageLabel->text(), outcome);
    EXPECT_EQ(none.mUpdateProgressProgressBar->value(), 0);
}

TEST_F(UpdateRig, FailedFirstFPGAStillWritesTheRest)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    Conv().FailWithStatus(SimCode::kFPGAFirmwareUpdate, SimCode::kStatusBadFPGAID);
    PressUpdate();
    WaitForEnd();
    const auto flash = mBench->Flash();
    size_t fpgaImages = 0, lutImages = 0;
    for (const auto& [key, bytes] : flash)
    {
        fpgaImages += std::get<0>(key) == int(ESimImageKind::kFPGA);
        lutImages += std::get<0>(key) == int(ESimImageKind::kLUT);
    }
    EXPECT_EQ(fpgaImages, 1u);
    EXPECT_EQ(lutImages, 1u);
    EXPECT_TRUE(mProgress.contains(QStringLiteral("Updating FPGA 2...")));
    EXPECT_EQ(ProgressText(),
              QStringLiteral("The converter did not take FPGA 1. Its controller image may already "
                             "be new: run the update again. Update Failed: Error=-19"));
}

// A converter that leaves an FPGA image unanswered would leave the next one
// the same way: the update stops there and says why, instead of waiting for
// it again on every image that follows.
TEST_F(UpdateRig, AnFPGAImageTheConverterLeavesUnansweredEndsTheUpdate)
{
    struct Case
    {
        const char* name;
        CSimFault::Kind fault;
        uint32 value;
        int error;
        const char* words;
    };
    const Case cases[] = {
        {"busy for ever", CSimFault::kBusy, kSimBusyForever, CCmdEngine::kTimedOut,
         "The converter stayed busy"},
        {"silent", CSimFault::kNoAnswer, 0, CCmdEngine::kTimedOut, "The converter did not answer"},
        {"replies garbled", CSimFault::kGarble, 0, CCmdEngine::kBadResponse,
         "The converter's reply was not understood"},
    };
    // Each look at the clock passes 200 ms of the converter's time: two
    // minutes of busy answers go by in a moment.
    std::atomic<int64> clockMs{0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        Build(QStringLiteral("PAV-3G"));
        Start();
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([&clockMs] { return clockMs += 200; });
        Conv().AddFault(
            CSimFault::On(SimCode::kFPGAFirmwareUpdate, c.fault, c.value, 0, kSimForever));
        PressUpdate();
        WaitForEnd();
        EXPECT_TRUE(mProgress.contains(QStringLiteral("Update of FPGA 1 FAILED!")))
            << mProgress.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(mProgress.contains(QStringLiteral("Updating FPGA 2...")));
        EXPECT_EQ(Frames(SimCode::kFPGAFirmwareUpdate), 1u);
        EXPECT_EQ(Frames(SimCode::kLUTFirmwareUpdate), 0u);
        ASSERT_FALSE(mProgress.isEmpty());
        EXPECT_EQ(mProgress.last(),
                  QStringLiteral("%1 while it rewrote FPGA 1. Its controller image may already be "
                                 "new: run the update again. Update Failed: Error=%2")
                      .arg(QLatin1String(c.words))
                      .arg(c.error));
        EXPECT_EQ(Probe().LastError(), c.error);
        Probe().CmdEngine()->mProtocol.SetMonotonicClock({});
    }
}

// The announced minutes bound the whole update, not each image: a converter
// that spends most of them erasing before the controller application and
// then stays busy on an FPGA image is given up when they are up.
TEST_F(UpdateRig, BusyImagesAreWaitedForOnlyUntilTheAnnouncedMinutesAreUp)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    std::atomic<int64> clockMs{0};
    Probe().CmdEngine()->mProtocol.SetMonotonicClock([&clockMs] { return clockMs += 200; });
    Conv().BusyBefore(SimCode::kCNCAppFirmwareUpdate, 500); // 100 s
    Conv().BusyBefore(SimCode::kFPGAFirmwareUpdate, kSimBusyForever, kSimForever);
    // The converter's time when the outcome is said.
    std::atomic<int64> endedAt{-1};
    const QMetaObject::Connection said =
        QObject::connect(Probe().UpdateCleanupStep(), &UpdateStepThread::PostUpdateProgressMessage,
                         [&](const QString&, int) { endedAt = clockMs.load(); });
    PressUpdate();
    WaitForEnd();
    QObject::disconnect(said);
    Probe().CmdEngine()->mProtocol.SetMonotonicClock({});
    EXPECT_TRUE(mProgress.contains(QStringLiteral("Update of CNC Application succeeded!")))
        << mProgress.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(mProgress.last(),
              QStringLiteral("The converter stayed busy while it rewrote FPGA 1. Its controller "
                             "image may already be new: run the update again. Update Failed: "
                             "Error=-10"));
    EXPECT_GT(endedAt.load(), int64(100 * 1000));
    EXPECT_LT(endedAt.load(), int64(121 * 1000));
}

namespace
{
// What is done with the ports, in order and from any thread: "close" (of an
// open port), "list" (only discovery lists the ports), "open" and "send" (a
// frame to the converter).
class CWatchedPortsLink : public CSimPortsLink
{
public:
    using CSimPortsLink::CSimPortsLink;

    void QuerySerialPorts() override
    {
        Note("list");
        CSimPortsLink::QuerySerialPorts();
    }
    bool OpenSerialPort(int index) override
    {
        Note("open");
        return CSimPortsLink::OpenSerialPort(index);
    }
    void CloseSerialPort() override
    {
        if (OpenPort() >= 0)
            Note("close");
        CSimPortsLink::CloseSerialPort();
    }
    bool StreamOut(const uint8* data, uint32 count) override
    {
        Note("send");
        return CSimPortsLink::StreamOut(data, count);
    }

    int Mark() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return int(mDone.size());
    }
    QStringList Since(int mark) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mDone.mid(mark);
    }

private:
    void Note(const char* what)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mDone << QLatin1String(what);
    }

    mutable std::mutex mMutex;
    QStringList mDone;
};

// An update rig whose engine's link is a Link of the test's (the engine owns it).
template <class Link> class UpdateRigOn : public UpdateRig
{
public:
    CSimPortsLink* NewLink(int ports) override
    {
        mLink = new Link(ports);
        return mLink;
    }

    Link* mLink = nullptr; // the engine's
};

class UpdateOutcomeRig : public UpdateRigOn<CWatchedPortsLink>
{
};
} // namespace

// An update that a converter busy for ever on an image stopped ends as every
// update does: the port the update held is let go and discovery finds the
// converter again, nothing being sent on that port before. The outcome, what
// failed and what to do next, is on the Update page and whole on the status
// line, where it stays past the discovery's texts and the converter's own.
TEST_F(UpdateOutcomeRig, AnUpdateEndsWithARediscoveryAndItsOutcomeOnThePageAndTheLine)
{
    struct Case
    {
        const char* type;
        bool busy; // on the first FPGA image, for ever
        const char* outcome;
        const char* line; // on the status line, when it is not the outcome
    };
    const char kBusyLine[] = "The converter stayed busy while it rewrote FPGA 1: run the update again";
    const Case cases[] = {
        {"PAV-3G", true,
         "The converter stayed busy while it rewrote FPGA 1. Its controller image may already be "
         "new: run the update again. Update Failed: Error=-10",
         kBusyLine},
        // Its reconnect after the FPGA image is skipped; it has no controller image.
        {"ZEB-4K", true,
         "The converter stayed busy while it rewrote FPGA 1. Run the update again. Update Failed: "
         "Error=-10",
         kBusyLine},
        {"PAV-3G", false, "Manufacturing - Update Complete", nullptr},
    };
    // Each look at the clock passes 200 ms of the converter's time: the
    // announced minutes of busy answers go by in a moment.
    std::atomic<int64> clockMs{0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.busy ? " busy" : ""));
        Reset();
        Build(QString::fromLatin1(c.type));
        Start();
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([&clockMs] { return clockMs += 200; });
        if (c.busy)
            Conv().BusyBefore(SimCode::kFPGAFirmwareUpdate, kSimBusyForever, kSimForever);
        // What had been done with the ports when the outcome was said.
        std::atomic<int> said{-1};
        QObject::connect(Probe().UpdateCleanupStep(), &UpdateStepThread::PostUpdateProgressMessage,
                         [&](const QString&, int) { said = mLink->Mark(); });
        PressUpdate();
        WaitForEnd();
        Probe().CmdEngine()->mProtocol.SetMonotonicClock({});

        ASSERT_GE(said.load(), 0);
        const QStringList after = mLink->Since(said);
        EXPECT_EQ(after.mid(0, 2), QStringList({QStringLiteral("close"), QStringLiteral("list")}))
            << after.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(Probe().CmdEngine()->isConnected());
        const QString outcome = QString::fromLatin1(c.line ? c.line : c.outcome);
        EXPECT_EQ(ProgressText(), QString::fromLatin1(c.outcome));
        EXPECT_EQ(mWindow->StatusText(), outcome);
        EXPECT_EQ(Probe().GlobalStatusLabel()->text(), outcome);
        // The status tick reads a converter that has a panel here; one that
        // refuses it is not answering, and the outcome stays before that.
        if (Panel())
        {
            Conv().FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut);
            Invoke("StatusTimer");
            // A sentence of its own after a report that ends with one.
            const QString then = QLatin1String(outcome.endsWith(QLatin1Char('.')) ? " " : ". ");
            EXPECT_TRUE(mWindow->StatusText().startsWith(outcome + then +
                                                         QStringLiteral("The converter is not")))
                << mWindow->StatusText().toStdString();
        }
    }
}

TEST_F(UpdateRig, UpdateButtonRefusesWithoutConverterReleaseOrSerialNumber)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    QLabel* status = Probe().GlobalStatusLabel();

    Conv().FailWithStatus(SimCode::kReadSerialID, SimCode::kStatusTimedOut);
    PressUpdate();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(status->text().contains(QStringLiteral("serial number")))
        << status->text().toStdString();
    EXPECT_EQ(Frames(SimCode::kCNCAppFirmwareUpdate), 0u);
    EXPECT_FALSE(Probe().ForceUpdate());
    // The serial number refused: the converter is not answering until the
    // poll reads it whole, at the tick after the next.
    Conv().ClearFaults();
    mWindow->UpdateStatusUi();
    mWindow->UpdateStatusUi();

    const CAssembly* release = Probe().ReleaseAssembly();
    Probe().ReleaseAssembly() = nullptr;
    PressUpdate();
    EXPECT_EQ(status->text(), QStringLiteral("A Release Version must be selected!"));
    EXPECT_EQ(Probe().LastError(), -40);
    EXPECT_TRUE(Probe().JobFailed());
    Probe().ReleaseAssembly() = release;

    mWindow->Disconnect();
    PressUpdate();
    EXPECT_EQ(status->text(), QStringLiteral("Not Connected"));
    EXPECT_EQ(Probe().LastError(), -7);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Frames(SimCode::kCNCAppFirmwareUpdate), 0u);
}

// A release whose first image is not installed is not started: the user is
// told which file is missing where, before being asked anything and without
// the warning not to unplug.
TEST_F(UpdateRig, UpdateWithoutTheFirmwareInstalledSaysSoBeforeAsking)
{
    struct Case
    {
        const char* type;
        const char* folder;
        const char* image;
    };
    const Case cases[] = {
        {"PAV-3G", "pav3g", "cncapp_2_0.bin"},
        {"ZEB-4K", "zeb4k", "zeb4k_fpga_9_3.bin"}, // no controller application
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Reset();
        sUserRunMode = kEndUserMode;
        QTemporaryDir resources;
        const QString types = resources.path() + QStringLiteral("/types/");
        const QString folder = types + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString source = UpdateData() + QStringLiteral("/types/") + QLatin1String(c.folder);
        for (const QString& name : QDir(source).entryList(QDir::Files))
        {
            if (name != QLatin1String(c.image))
            {
                ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + name,
                                        folder + QLatin1Char('/') + name));
            }
        }
        mResources = resources.path();
        Build(QString::fromLatin1(c.type));
        Start();
        QStringList warnings;
        Probe().Desktop().warning = [&warnings](QWidget*, const QString&, const QString& text)
        { warnings << text; };
        // A question, if one came, is cancelled and counted.
        int asked = 0;
        QTimer::singleShot(
            0,
            [&asked]
            {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                {
                    ++asked;
                    box->button(QMessageBox::Cancel)->click();
                }
            });
        PressUpdate();
        Settle();
        EXPECT_EQ(asked, 0);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings.first(),
                  QStringLiteral("No firmware image for this converter is installed (%1 not "
                                 "found in %2)")
                      .arg(QLatin1String(c.image), QDir::toNativeSeparators(folder)));
        EXPECT_FALSE(warnings.first().contains(QStringLiteral("unplug")));
        EXPECT_FALSE(Running());
        EXPECT_EQ(Frames(SimCode::kCNCAppFirmwareUpdate) + Frames(SimCode::kFPGAFirmwareUpdate),
                  0u);
        EXPECT_EQ(Frames(SimCode::kReset), 0u);
    }
}

TEST_F(UpdateRig, WhileTheUpdateRunsTheWindowKeepsOffTheConverter)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    CUpdateRigPanel* panel = Panel();
    mGate = true; // the reconnect step holds at its first wait
    PressUpdate();
    ASSERT_TRUE(
        SpinUntil([this] { return Probe().Reconnecting().load() && mBench->Resets() > 0; }));
    Settle();

    EXPECT_EQ(panel->mEnableCalls.back(), std::make_pair(false, false));
    EXPECT_EQ(panel->mUpdateStarts, 1);
    EXPECT_FALSE(Probe().GlobalDeviceComboBox()->isEnabled());
    EXPECT_FALSE(Probe().StatusTimer()->isActive());
    EXPECT_TRUE(Probe().UpdateTimer()->isActive());
    EXPECT_EQ(Probe().UpdateTimer()->interval(), 500);
    EXPECT_TRUE(Probe().CmdEngine()->mLogEnabled);

    const size_t frames = Conv().FrameCount();
    const int loads = panel->mLoads;
    Invoke("StatusTimer");
    EXPECT_EQ(panel->mLoads, loads);
    // Info Set, a second Update and closing are all refused.
    panel->Common().mInfoSetNamePushButton->click();
    EXPECT_EQ(Probe().GlobalStatusLabel()->text(),
              QStringLiteral("Changing Module data disabled during firmware update."));
    PressUpdate();
    EXPECT_FALSE(mWindow->close());
    EXPECT_EQ(Conv().FrameCount(), frames);
    // Ctrl+Q gets the refusal closing gets.
    mWindow->show();
    QApplication::setActiveWindow(mWindow.get());
    mWindow->PostAppStatusMessage(QString());
    PressCtrlQ();
    EXPECT_TRUE(mWindow->isVisible());
    EXPECT_EQ(mWindow->StatusText(),
              QStringLiteral("Please wait: the firmware update is still running"));

    mGate = false;
    WaitForEnd();
    EXPECT_EQ(ProgressText(), kDone);
    EXPECT_EQ(mBench->Resets(), 1);
    // The returning converter refreshed the panel mid-update; its controls
    // came back only after the chain had ended.
    EXPECT_EQ(panel->mEnabledDuringUpdate, 0);
    EXPECT_EQ(panel->mEnableCalls.back(), std::make_pair(true, true));
}

TEST_F(UpdateRig, ConfirmationNamesMinutesAndCancelChangesNothing)
{
    sUserRunMode = kEndUserMode;
    Build(QStringLiteral("PAV-3G"));
    Start();
    CQuestionAnswer answer;
    answer.Arm(QMessageBox::Cancel);
    PressUpdate();
    EXPECT_EQ(answer.mAsked, 1);
    EXPECT_EQ(answer.mTitle, QStringLiteral("Update Converter"));
    EXPECT_EQ(answer.mText,
              QStringLiteral("Are you sure you want to update the converter's firmware?\n\nThis "
                             "may take up to 2 minutes to complete. Do not unplug the converter "
                             "during this operation."));
    EXPECT_EQ(answer.mFormat, Qt::PlainText);
    EXPECT_EQ(answer.mDefault, QMessageBox::Cancel);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Probe().ForceUpdate());
    EXPECT_EQ(Probe().UpdateCandidates(), 4u);
    EXPECT_EQ(Frames(SimCode::kCNCAppFirmwareUpdate), 0u);
}

// An update cannot be stopped once it runs: Return on either question
// cancels it, as it does on the preset questions; Ok must be chosen.
TEST_F(UpdateRig, ReturnOnTheUpdateQuestionCancels)
{
    const struct
    {
        const char* title;
        CVersion installed;
    } cases[] = {
        {"Update Converter", CVersion{1, 0, 0, false}},
        {"Replace Software", CVersion{2, 0, 0, false}}, // up to date
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        Reset();
        sUserRunMode = kEndUserMode;
        Build(QStringLiteral("PAV-3G"), c.installed);
        Start();
        CQuestionAnswer answer;
        answer.Arm(QMessageBox::NoButton);
        PressUpdate();
        Settle();
        EXPECT_EQ(answer.mAsked, 1);
        EXPECT_EQ(answer.mTitle, QLatin1String(c.title));
        EXPECT_EQ(answer.mDefault, QMessageBox::Cancel);
        EXPECT_FALSE(Running());
        EXPECT_FALSE(Probe().ForceUpdate());
        EXPECT_EQ(Frames(SimCode::kCNCAppFirmwareUpdate) + Frames(SimCode::kReset), 0u);
    }
}

TEST_F(UpdateRig, UpToDateConverterIsAskedToReplaceAndGetsEveryImage)
{
    sUserRunMode = kEndUserMode;
    Build(QStringLiteral("PAV-3G"), CVersion{2, 0, 0, false});
    Start();
    uint32 count = 99;
    EXPECT_EQ(mWindow->GetNumberOfCandidates(&count), 0);
    EXPECT_EQ(count, 0u);
    CQuestionAnswer answer;
    answer.Arm(QMessageBox::Ok);
    PressUpdate();
    EXPECT_EQ(answer.mTitle, QStringLiteral("Replace Software"));
    EXPECT_TRUE(answer.mText.startsWith(
        QStringLiteral("Your converter appears to be up to date. Update anyway?\n\nThis may")));
    EXPECT_TRUE(answer.mText.endsWith(
        QStringLiteral("Do not unplug the converter during this operation.")));
    EXPECT_EQ(answer.mFormat, Qt::PlainText);
    EXPECT_EQ(answer.mDefault, QMessageBox::Cancel);
    EXPECT_EQ(Probe().UpdateCandidates(), 4u);
    WaitForEnd();
    std::string why;
    EXPECT_TRUE(mBench->HoldsRelease(&why)) << why;
    EXPECT_EQ(ProgressText(), QStringLiteral("Update Succeeded"));
    // No dump outside developer mode.
    EXPECT_FALSE(QFile::exists(mHome.path() + QStringLiteral("/Vyr Trimdeck/UpdateFpgaLog.txt")));
}

TEST_F(UpdateRig, PacketSizeIsSetOnEveryUpdate)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    auto largestFPGAPacket = [this]
    {
        // The data packets after the last FPGA announcement, up to its end.
        const auto frames = Conv().Frames();
        size_t largest = 0;
        bool inFPGA = false;
        for (const auto& frame : frames)
        {
            if (frame[0] == SimCode::kFPGAFirmwareUpdate)
                inFPGA = true;
            else if (frame[0] != SimCode::kSendData)
                inFPGA = inFPGA && frame[0] != SimCode::kLUTFirmwareUpdate;
            else if (inFPGA)
                largest = std::max(largest, frame.size() - 5);
        }
        return largest;
    };
    PressUpdate(100);
    WaitForEnd();
    EXPECT_EQ(largestFPGAPacket(), 100u);
    Conv().ClearFrames();
    PressUpdate(0);
    WaitForEnd();
    EXPECT_EQ(largestFPGAPacket(), size_t(Conv().PacketSize()));
}

TEST_F(UpdateRig, Zeb4kWritesItsFPGAThenResetsWithoutHeaderOrController)
{
    Build(QStringLiteral("ZEB-4K"));
    Start();
    ASSERT_EQ(Probe().CmdEngine()->mModuleType.mModuleTypeID, kZeb4KModuleType);
    PressUpdate(128);
    WaitForEnd();
    std::string why;
    EXPECT_TRUE(mBench->HoldsRelease(&why)) << why;
    EXPECT_EQ(Frames(SimCode::kCNCAppFirmwareUpdate), 0u);
    EXPECT_EQ(Frames(SimCode::kWriteModuleTypeID), 0u);
    EXPECT_EQ(mBench->Resets(), 1);
    // The debug packet size is not applied to this model.
    for (const auto& frame : Conv().FramesWithCode(SimCode::kSendData))
        EXPECT_NE(frame.size() - 5, 128u);
    EXPECT_EQ(mProgress,
              QStringList({QStringLiteral("Updating FPGA 1..."), QStringLiteral("Reconnecting..."),
                           QStringLiteral("Connected to the module."), kDone}));
}

TEST_F(UpdateRig, UpdateTableGivesMinutesAndDisabledPanels)
{
    struct Case
    {
        int id;
        int minutes;
        bool disables;
    };
    const Case cases[] = {{0, 1, false},  {1, 2, true},   {3, 4, true},
                          {14, 5, true},  {17, 3, true},  {27, 1, false},
                          {30, 8, true},  {33, 7, true},  {42, 2, true},
                          {45, 1, false}, {46, 10, true}, {kModuleTypeCount, 1, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(MainWindow::GetUpdateMinutes(c.id), c.minutes) << c.id;
        EXPECT_EQ(MainWindow::UpdateDisablesPanel(c.id), c.disables) << c.id;
    }
}

TEST_F(UpdateRig, ProgressBarOnlyMovesForwardForTheUpdatedConverter)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    QProgressBar* bar = Panel()->Common().mUpdateProgressProgressBar;
    ASSERT_EQ(bar->maximum(), 320);
    struct Tick
    {
        int reset; // -1: no reset before the tick
        float fraction;
        bool sameSerial;
        int value;
    };
    const Tick ticks[] = {
        {2, 0.5f, true, 160},   {-1, 0.4f, true, 160}, {-1, 0.75f, false, 160},
        {-1, 0.75f, true, 240}, {0, 1.0f, true, 0},
    };
    for (const Tick& t : ticks)
    {
        if (t.reset >= 0)
            mWindow->ResetUpdateProgress(t.reset);
        Probe().UpdateSerialNumber() =
            t.sameSerial ? Probe().LastConnectedSerialNumber() : QStringLiteral("SN777777");
        Probe().CmdEngine()->SetProgress(t.fraction);
        Invoke("UpdateTimer");
        EXPECT_EQ(bar->value(), t.value) << t.fraction;
    }
}

// A converter that answers an image's announcement busy for ever (a flash
// erase that never ends) is named on the status line while the update waits
// for it, with the image it was rewriting, and is given up after the minutes
// the update was announced to take, not ten.
TEST_F(UpdateRig, AConverterBusyForEverOnAnImageIsNamedAndGivenUpInTheAnnouncedMinutes)
{
    const struct
    {
        uint8 command;
        const char* line; // a pattern
        const char* failed;
    } cases[] = {
        {SimCode::kCNCAppFirmwareUpdate,
         "The converter has been busy for \\d+ s rewriting its controller image \\(given up "
         "after 120 s\\)",
         "Update of CNC Application FAILED!"},
        // What the controller image and the restart took is no longer waited for.
        {SimCode::kFPGAFirmwareUpdate,
         "The converter has been busy for \\d+ s rewriting FPGA 1 \\(given up after 1[01]\\d s\\)",
         "Update of FPGA 1 FAILED!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failed);
        Reset();
        Build(QStringLiteral("PAV-3G"));
        Start();
        // The busy answers pass 200 ms of the converter's time each, slowly
        // enough for the window to look at them.
        std::atomic<int64> clockMs{0};
        Probe().CmdEngine()->mProtocol.SetMonotonicClock(
            [&clockMs]
            {
                QThread::msleep(2);
                return clockMs += 200;
            });
        Conv().BusyBefore(c.command, kSimBusyForever, kSimForever);
        PressUpdate();
        // Once the busy line is up, the user quits: refused, and said
        // before the busy line, which goes on after it.
        const QString wait = QStringLiteral("Please wait: the firmware update is still running. ");
        QString named;
        QString afterQuit;
        bool quit = false;
        ASSERT_TRUE(SpinUntil(
            [&]
            {
                const QString text = mWindow->StatusText();
                if (text.contains(QStringLiteral("busy for")))
                {
                    if (quit)
                        afterQuit = text;
                    else
                        named = text;
                }
                if (!named.isEmpty() && !quit)
                {
                    quit = true;
                    EXPECT_FALSE(mWindow->close());
                }
                return !Running();
            },
            60000));
        WaitForEnd();
        const QRegularExpression line(QStringLiteral("^%1$").arg(QLatin1String(c.line)));
        EXPECT_TRUE(line.match(named).hasMatch()) << named.toStdString();
        EXPECT_TRUE(afterQuit.startsWith(wait) && line.match(afterQuit.mid(wait.size())).hasMatch())
            << afterQuit.toStdString();
        EXPECT_TRUE(mProgress.contains(QLatin1String(c.failed)))
            << mProgress.join(QStringLiteral(" | ")).toStdString();
        // Two minutes of the converter's time, and what the rest of the chain took.
        EXPECT_LT(clockMs.load(), int64(3 * 60 * 1000));
        EXPECT_FALSE(mWindow->StatusText().contains(QStringLiteral("busy for")));
        Probe().CmdEngine()->mProtocol.SetMonotonicClock({});
    }
}

// Why the update did not start stays on the line until something else is
// said: the converter's own not-answering text follows it there while it
// does not answer, and its answering again too, but replaces it neither time.
TEST_F(UpdateRig, WhyTheUpdateDidNotStartStaysWhileTheConverterStopsAndComesBack)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    Conv().FailWithStatus(SimCode::kReadSerialID, SimCode::kStatusTimedOut);
    PressUpdate();
    const QString why = QStringLiteral(
        "Update not started: the serial number could not be read (the converter refused to be "
        "read).");
    EXPECT_TRUE(mWindow->StatusText().startsWith(why)) << mWindow->StatusText().toStdString();
    EXPECT_TRUE(mWindow->StatusText().contains(QStringLiteral("is not answering")))
        << mWindow->StatusText().toStdString();
    // The poll's tick after the next tries it, and reads it whole.
    Conv().ClearFaults();
    mWindow->UpdateStatusUi();
    EXPECT_TRUE(mWindow->StatusText().startsWith(why)) << mWindow->StatusText().toStdString();
    mWindow->UpdateStatusUi();
    EXPECT_TRUE(mWindow->StatusText().startsWith(why)) << mWindow->StatusText().toStdString();
    EXPECT_TRUE(mWindow->StatusText().endsWith(QStringLiteral("The converter answers again")))
        << mWindow->StatusText().toStdString();
}

namespace
{
// A link whose port search holds while the test keeps it held: a discovery
// the window starts stays under way as long as the test needs.
class CHeldSearchLink : public CSimPortsLink
{
public:
    using CSimPortsLink::CSimPortsLink;
    void QuerySerialPorts() override
    {
        mHolding = mHeld.load();
        while (mHeld.load())
            QThread::msleep(1);
        mHolding = false;
        CSimPortsLink::QuerySerialPorts();
    }
    std::atomic<bool> mHeld{false};
    // A discovery waits in the search: it has said it looks for devices.
    std::atomic<bool> mHolding{false};
};

class UpdateHeldSearchRig : public UpdateRigOn<CHeldSearchLink>
{
};
} // namespace

// A converter that does not come back after its reset: the reconnect step
// asks for a discovery after each attempt, and the update's end asks for one
// after the last, but neither while the window's own runs (one looking for a
// converter there that does not answer, or the one the last attempt asked
// for): that one looks for it as well. While the update waits, the line says
// it waits for the converter to restart; never that a discovery was refused.
TEST_F(UpdateHeldSearchRig, TheUpdateAsksForNoDiscoveryWhileOneRuns)
{
    Build(QStringLiteral("PAV-3G"));
    Start();
    CSimReturnPlan gone;
    gone.mNeverReturns = true;
    mBench->SetReturnPlan(gone);
    // On the step's thread. The first attempt's last wait: the window starts
    // a discovery of its own, which stays under way until the step has
    // asked for one and waits again. The last attempt's last wait: the
    // discovery the step asks for next stays under way past the update's end.
    int waits = 0;
    QString lineAfterAsking;
    const auto onGui = [this](const std::function<void()>& f)
    { QMetaObject::invokeMethod(mWindow.get(), f, Qt::BlockingQueuedConnection); };
    // The discovery an earlier attempt asked for has ended.
    const auto untilNoDiscovery = [&]
    {
        for (bool discovering = true; discovering; QThread::msleep(1))
            onGui([&] { discovering = mWindow->IsDiscovering(); });
    };
    Probe().UpdateWait() = [&](int ms)
    {
        ++waits;
        if (waits == 15)
        {
            untilNoDiscovery();
            mLink->mHeld = true;
            onGui([this] { mWindow->DiscoverModules(); });
            while (!mLink->mHolding.load())
                QThread::msleep(1);
        }
        else if (waits == 16)
        {
            onGui([&] { lineAfterAsking = mWindow->StatusText(); });
            mLink->mHeld = false;
        }
        else if (waits == 45)
        {
            untilNoDiscovery();
            mLink->mHeld = true;
        }
        Wait(ms);
    };
    PressUpdate();
    ASSERT_TRUE(SpinUntil([this] { return !Running() && mLink->mHolding.load(); }, 30000));
    Settle();
    const QString lineAtTheEnd = mWindow->StatusText();
    mLink->mHeld = false;
    WaitForEnd();
    EXPECT_EQ(waits, 45);
    EXPECT_EQ(lineAfterAsking,
              QStringLiteral("The update is waiting for the converter to restart"));
    EXPECT_EQ(lineAtTheEnd, QStringLiteral("Looking for devices"));
    EXPECT_TRUE(mProgress.contains(QStringLiteral("Rebooting the module...")));
    EXPECT_FALSE(Probe().CmdEngine()->isConnected());
}
