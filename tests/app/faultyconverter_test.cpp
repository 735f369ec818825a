// Converters the window cannot use, with the PAV-3G's own panel: one whose
// replies arrive garbled, in process and over convsim, and one busy from the
// moment it is plugged in, over convsim as scripts/run starts it.
#include "actionsrig.h"

#include <QLabel>

#include "convsimprocess.h"

namespace
{
const QString kNotUnderstood = QStringLiteral(
    "The converter is not answering: its replies are not understood (next try in %1 s)");

bool IsNotUnderstoodText(const QString& status)
{
    return status.startsWith(kNotUnderstood.left(kNotUnderstood.indexOf(QLatin1Char('('))));
}

ModelPanelTable Pav3gOnly()
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<Pav3gPanel, CPav>({kPav3GModuleType}, "mPavWidget"));
    return table;
}

// A status text that answers register 9 (the input colour space).
QLabel* InputColourStatus(const MainWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("mInputColorSpaceStatusLabel"));
}
} // namespace

// While the replies cannot be read, the panel shows no status as the
// converter's: neither after the poll's read nor after a refresh whose
// settings read got through. Once they can, the status is back.
TEST_F(ActionsRig, GarbledRepliesLeaveNoStatusShownAsCurrent)
{
    StartActions();
    QLabel* colour = InputColourStatus(*mWindow);
    ASSERT_NE(colour, nullptr);
    const struct
    {
        const char* what;
        int code;
    } cases[] = {{"every reply", -1}, {"status reads only", SimCode::kReadDeviceDataImmediate}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConverter.SetRegister(kSPIControl, 0, 9, 0x02);
        mWindow->UpdateUi();
        ASSERT_FALSE(colour->isHidden());
        ASSERT_EQ(colour->text(), QStringLiteral("RGB"));

        mConverter.GarbleAnswers(c.code);
        mConverter.SetRegister(kSPIControl, 0, 9, 0x00);
        Invoke("StatusTimer");
        EXPECT_EQ(Status(), kNotUnderstood.arg(1));
        EXPECT_TRUE(colour->isHidden());
        mWindow->UpdateUi();
        EXPECT_TRUE(IsNotUnderstoodText(Status())) << Status().toStdString();
        EXPECT_TRUE(colour->isHidden());

        mConverter.ClearFaults();
        Invoke("StatusTimer");
        EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
        ASSERT_TRUE(SpinUntil([colour] { return !colour->isHidden(); }));
        EXPECT_EQ(colour->text(), QStringLiteral("YCbCr"));
    }
}

namespace
{
// The window over convsim's pseudo-terminal, as scripts/run --simulate pav3g
// starts them, with the simulator's faults given as its options.
class ConvsimWindowTest : public ::testing::Test
{
protected:
    static constexpr int kReadTimeoutMs = 500;

    ConvsimWindowTest()
    {
        EnsureApp();
        ClearPreferences();
    }

    ~ConvsimWindowTest() override
    {
        mWindow.reset();
        EXPECT_TRUE(mConvsim.Stop());
    }

    // convsim serving a PAV-3G of the test resources, and the window with
    // its terminal as the last port, not yet looking for converters.
    void Start(const QStringList& faults)
    {
        mPath = mConvsim.Start(
            QStringList{"--resources", TestData(), "--type", "pav3g", "--serial", "SIM00001"} +
            faults);
        ASSERT_TRUE(mPath.startsWith(QStringLiteral("/dev/"))) << mPath.toStdString();
        CSimWindowSetup setup;
        setup.resources = TestData();
        setup.font = kTestHostFont;
        setup.makeLink = [path = mPath]
        {
            CPortSearchSettings search;
            search.extraPorts = QStringList{path};
            return new MacSerialIF(kReadTimeoutMs, search);
        };
        setup.discoverAtStart = false;
        mWindow = OpenSimWindow(Pav3gOnly(), setup);
    }

    void Discover()
    {
        mWindow->DiscoverModules();
        WaitForDiscovery(*mWindow);
    }

    CWindowProbe Probe() const { return CWindowProbe(*mWindow); }
    QString Status() const { return mWindow->StatusText(); }

    CConvsimProcess mConvsim;
    QString mPath;
    int64 mClockMs = 0;
    std::unique_ptr<MainWindow> mWindow;
};
} // namespace

TEST_F(ConvsimWindowTest, GarbledStatusRepliesAreNotShownAsTheConverterStatus)
{
    // Everything but the status reads gets through: the panel connects.
    Start({"--garble", "0x9E"});
    Discover();
    ASSERT_TRUE(Probe().CmdEngine()->isConnected());
    ASSERT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
    EXPECT_TRUE(IsNotUnderstoodText(Status())) << Status().toStdString();
    QLabel* colour = InputColourStatus(*mWindow);
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE(colour->isHidden());

    // The poll backs off as from a silent converter.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "StatusTimer", Qt::DirectConnection));
    EXPECT_EQ(Probe().StatusTimer()->interval(), 8000);
    EXPECT_EQ(Status(), kNotUnderstood.arg(8));
    EXPECT_TRUE(colour->isHidden());
    EXPECT_TRUE(Probe().CmdEngine()->isConnected());
}

// A converter busy from the moment it is plugged in is there, not absent,
// and busy.
TEST_F(ConvsimWindowTest, AConverterBusyFromTheStartIsNamedBusy)
{
    Start({"--busy=any:forever"});
    // The protocol's 30-s bound on busy answers passes on a clock that moves
    // a second at each look.
    Probe().CmdEngine()->mProtocol.SetMonotonicClock([this] { return mClockMs += 1000; });
    Discover();
    // The device list does not show it: the line names it by its path.
    EXPECT_EQ(Status(), QStringLiteral("The converter on %1 is busy and does not take commands "
                                       "(next try in 1 s)")
                            .arg(mPath));
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), 0);
    EXPECT_FALSE(Probe().CmdEngine()->isConnected());
}
