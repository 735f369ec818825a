// Discovery, the device choice, connecting and its status texts, module-type
// change, unplug and plug.
#include "shellrig.h"

#include <cerrno>

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QWindow>

#include "catalogue/assemblies.h"
#include "platform/portrefusal.h"
#include "showntext.h"

TEST_F(ShellRig, StartDiscoversListsConnectsAndShowsTheConverter)
{
    Start();
    ASSERT_EQ(Probe().GlobalDeviceComboBox()->count(), 1);
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:0 (Bench A)"));
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->currentIndex(), 0);
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
    EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
    EXPECT_FALSE(Find<QWidget>("mPavWidget")->isHidden());
    EXPECT_TRUE(Find<QWidget>("mUnknownWidget")->isHidden());
    EXPECT_EQ(Probe().LastConnectedSerialNumber(), QStringLiteral("SN000042"));
    // The block of the connected model, attached and read back.
    EXPECT_NE(dynamic_cast<CRigBlock*>(Probe().ConfigBlock()), nullptr);
    EXPECT_TRUE(Probe().ConfigEnabled());
    EXPECT_NE(Probe().ReleaseAssembly(), nullptr);
}

// A model newer than the main form names a container the form has none
// for: the window makes it on the rectangle every panel shares.
TEST_F(ShellRig, APanelWithoutAContainerInTheFormGetsOneOfItsOwn)
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<CRigPanel, CRigBlock>({kPav3GModuleType}, "mNewModelWidget"));
    Start(std::move(table));
    ASSERT_TRUE(Connected());
    QWidget* made = Find<QWidget>("mNewModelWidget");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentWidget(), Find<QWidget>("mUnknownWidget")->parentWidget());
    EXPECT_EQ(made->geometry(), Find<QWidget>("mUnknownWidget")->geometry());
    EXPECT_EQ(mWindow->PanelFor(kPav3GModuleType)->Container(), made);
    EXPECT_FALSE(made->isHidden());
    EXPECT_TRUE(Find<QWidget>("mPavWidget")->isHidden());

    mWindow->SelectDeviceUi(kNoDeviceUi);
    EXPECT_TRUE(made->isHidden());
    EXPECT_FALSE(Find<QWidget>("mUnknownWidget")->isHidden());
}

TEST_F(ShellRig, NoConverterShowsTheNoDevicePanel)
{
    mConverter.SetVanished(true);
    Start();
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), 0);
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->currentIndex(), -1);
    EXPECT_EQ(Status(), QStringLiteral("No Vyr Converter Devices found"));
    EXPECT_EQ(Probe().CurrentDeviceUi(), kNoDeviceUi);
    EXPECT_FALSE(Find<QWidget>("mUnknownWidget")->isHidden());
    EXPECT_FALSE(Connected());
}

// A resource folder without module types is named on the status line once
// the search for converters is done, whether it found one or not.
TEST_F(ShellRig, AResourceFolderWithoutTypesIsNamedWithOrWithoutAConverter)
{
    QTemporaryDir resources;
    const QString named =
        QStringLiteral(" - no module types in ") + QDir::toNativeSeparators(resources.path());
    for (const bool converter : {false, true})
    {
        SCOPED_TRACE(converter ? "a converter" : "no converter");
        mConverter.SetVanished(!converter);
        CSimWindowSetup setup;
        setup.resources = resources.path();
        setup.font = kTestHostFont;
        setup.makeLink = [this] { return mLink = new CGatedLink(mConverter, 1, 0); };
        setup.host = &mHost;
        mWindow = OpenSimWindow(RigTable(), setup);
        WaitForDiscovery();
        EXPECT_EQ(Connected(), converter);
        EXPECT_TRUE(Status().endsWith(named)) << Status().toStdString();
        mWindow.reset();
    }
}

TEST_F(ShellRig, DiscoveryListsOnlyPortsWithAConverter)
{
    Start(RigTable(), true, 3, 2);
    ASSERT_EQ(Probe().GlobalDeviceComboBox()->count(), 1);
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemData(0).toInt(), 2);
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:2 (Bench A)"));
    EXPECT_TRUE(Connected());
}

TEST_F(ShellRig, DeviceChoicePrefersSerialThenPortThenFirst)
{
    struct Case
    {
        const char* what;
        QString lastSerial;
        int selectedBefore; // index of the selector before the refill, -1: empty
        QIntList ports;
        QStringList serials;
        int expected;
    };
    const Case cases[] = {
        {"serial wins over port", "SN000042", 0, {0, 2}, {"OTHER001", "SN000042"}, 1},
        {"previous port without serial match", "NOMATCH", 1, {0, 2}, {"A", "B"}, 1},
        {"last entry on the previous port wins", "NOMATCH", 1, {2, 1, 2}, {"A", "B", "C"}, 2},
        {"first start takes port 0", "NOMATCH", -1, {3, 0}, {"A", "B"}, 1},
        {"no port match takes the first", "NOMATCH", 0, {3, 4}, {"A", "B"}, 0},
        {"serial match beyond the names is ignored", "X", 0, {3}, {"A", "X"}, 0},
        {"empty list", "SN000042", 0, {}, {}, -1},
    };
    Start(RigTable(), false, 5, 4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Probe().GlobalDeviceComboBox()->clear();
        if (c.selectedBefore >= 0)
        {
            for (int port : {0, 2})
                Probe().GlobalDeviceComboBox()->addItem(QStringLiteral("old"), port);
            Probe().GlobalDeviceComboBox()->setCurrentIndex(c.selectedBefore);
        }
        Probe().LastConnectedSerialNumber() = c.lastSerial;
        QStringList names;
        for (int port : c.ports)
            names << QStringLiteral("Port:%1 (x)").arg(port);
        PostList(names, c.ports, c.serials);
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->currentIndex(), c.expected);
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), c.ports.size());
    }
}

TEST_F(ShellRig, ConnectionStatusTextForEveryResult)
{
    struct Case
    {
        const char* what;
        std::function<void(CSimConverter&, CGatedLink&)> fault;
        QString status;
        bool connected;
        bool portOpen;
    };
    const Case cases[] = {
        {"ok", [](CSimConverter&, CGatedLink&) {}, "Connected to module", true, true},
        {"no answer", [](CSimConverter& c, CGatedLink&) { c.StopAnsweringAfter(0); },
         "The converter on Port:0 is not answering (next try in 1 s)", false, false},
        {"protocol", [](CSimConverter& c, CGatedLink&) { c.SetProtocolVersion(2); },
         "Connection to module failed: (Protocol mismatch)", false, false},
        {"module info",
         [](CSimConverter& c, CGatedLink&)
         { c.FailWithStatus(SimCode::kReadModuleInfo, SimCode::kStatusTimedOut, kSimForever); },
         "Connection to module failed: (No module information)", false, false},
        {"bad type", [](CSimConverter& c, CGatedLink&) { c.SetModuleTypeID(0); },
         "Connected to module: (Bad Module Type)", true, true},
        {"config read",
         [](CSimConverter& c, CGatedLink&) {
             c.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusBadConfigBlockID,
                              kSimForever);
         },
         "Connected to module: (Data config disabled)", true, true},
        {"type read",
         [](CSimConverter& c, CGatedLink&)
         { c.FailWithStatus(SimCode::kReadModuleTypeID, SimCode::kStatusTimedOut, kSimForever); },
         "Unknown connection error", false, true},
        {"port", [](CSimConverter&, CGatedLink& l) { l.SetOpenError(ENOENT); }, "No Device", false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWindow.reset();
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.SetProtocolVersion(1);
        mConverter.SetModuleTypeID(kPav3GModuleType);
        Start();
        c.fault(mConverter, Link());
        Probe().GlobalDeviceComboBox()->setCurrentIndex(0);
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "MainWindowDeviceSelect",
                                              Qt::DirectConnection, Q_ARG(int, 0)));
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(Connected(), c.connected);
        EXPECT_EQ(Link().IsSerialPortOpen(), c.portOpen);
    }
}

TEST_F(ShellRig, UnplugAndPlugGoThroughDiscovery)
{
    Start();
    ASSERT_TRUE(Connected());
    CRigPanel* panel = RigPanel(kPav3GModuleType);

    mConverter.SetVanished(true);
    emit mHost->DeviceRemovedSignal();
    WaitForDiscovery();
    EXPECT_EQ(panel->mTerminations, 1);
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), 0);
    EXPECT_EQ(Probe().CurrentDeviceUi(), kNoDeviceUi);
    EXPECT_FALSE(Connected());

    mConverter.SetVanished(false);
    emit mHost->DeviceAddedSignal();
    // The arrival settles for a second on a timer, not by blocking the window.
    EXPECT_TRUE(Probe().DeviceAddedTimer()->isActive());
    EXPECT_FALSE(mWindow->IsDiscovering());
    Invoke("DeviceAddedSettled");
    WaitForDiscovery();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
}

TEST_F(ShellRig, UsbEventsDuringAnUpdateAreIgnoredOutsideTheReconnectStep)
{
    Start();
    Probe().UpdateInProgress() = true;
    emit mHost->DeviceRemovedSignal();
    emit mHost->DeviceAddedSignal();
    EXPECT_FALSE(mWindow->IsDiscovering());
    EXPECT_FALSE(Probe().DeviceAddedTimer()->isActive());
    EXPECT_TRUE(Connected());
    Probe().Reconnecting() = true;
    emit mHost->DeviceAddedSignal();
    EXPECT_TRUE(Probe().DeviceAddedTimer()->isActive());
    Probe().UpdateInProgress() = false;
}

TEST_F(ShellRig, SelectionDuringDiscoveryWaitsForItsEnd)
{
    Start();
    Link().mClosed = true;
    mWindow->DiscoverModules();
    ASSERT_TRUE(mWindow->IsDiscovering());
    // A second discovery and a choice in the selector must not touch the link.
    mWindow->DiscoverModules();
    EXPECT_EQ(Status(), QStringLiteral("Cannot discover while currently connected!"));
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "MainWindowDeviceSelect",
                                          Qt::DirectConnection, Q_ARG(int, 0)));
    EXPECT_FALSE(Connected());
    Link().mClosed = false;
    WaitForDiscovery();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
}

// The window shown at the start connects what discovery found once it is on
// the screen: not before (a converter that keeps the connection waiting
// would hold a window the user does not see drawn), and in the turn after
// its exposure, not at the give-up a second later.
TEST_F(ShellRig, ADiscoveryEndingBeforeTheShownWindowIsOnTheScreenConnectsAsItGetsThere)
{
    Start(RigTable(), false);
    mWindow->show();
    ASSERT_FALSE(mWindow->windowHandle()->isExposed());
    mWindow->DiscoverModules();
    mWindow->WaitForDiscoveryThread();
    // The discovery's list and end, without the window system's exposure.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(mWindow->windowHandle()->isExposed());

    QCoreApplication::processEvents();
    ASSERT_TRUE(mWindow->windowHandle()->isExposed());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));
}

TEST_F(ShellRig, ModuleTypeChangeReplacesTheBlockAndDetachesTheOld)
{
    Start();
    auto* first = dynamic_cast<CRigBlock*>(Probe().ConfigBlock());
    ASSERT_NE(first, nullptr);
    // A type without a block class, raised without a new definition (the
    // engine's tree still holds the old block): no block, nothing attached.
    Probe().CmdEngine()->mModuleType.mModuleTypeID = kDidirodoModuleType;
    emit mHost->ChangeModuleTypeSignal();
    EXPECT_EQ(Probe().ConfigBlock(), nullptr);
    for (const auto& fpga : Probe().CmdEngine()->mModuleType.mFPGAs)
        for (const auto& block : fpga.second.mBlocks)
            EXPECT_EQ(block.second.mBlock, nullptr);
    // Reading the configuration must not reach the deleted block.
    EXPECT_EQ(Probe().CmdEngine()->GetConfigData(), 0);
}

TEST_F(ShellRig, NewConnectionClearsTheUpdateMessageOnlyForAnotherConverter)
{
    Start();
    ModelPanel* unknown = mWindow->PanelFor(kNoDeviceUi);
    mWindow->SelectDeviceUi(kNoDeviceUi);
    // The unrecognised-converter panel shows the converter of an unpanelled type.
    Probe().CmdEngine()->mModuleType.mModuleTypeID = kDidirodoModuleType;
    mWindow->PostUpdateProgressMessage(QStringLiteral("left over"), 0);
    Invoke("NewConnection");
    EXPECT_EQ(unknown->Common().mUpdateProgressMessageLabel->text(), QStringLiteral("left over"));
    Probe().LastConnectedSerialNumber() = QStringLiteral("SOMEONE");
    Invoke("NewConnection");
    EXPECT_EQ(unknown->Common().mUpdateProgressMessageLabel->text(), QString());
    EXPECT_EQ(Probe().LastConnectedSerialNumber(), QStringLiteral("SN000042"));
}

TEST_F(ShellRig, AMissingResourceFolderIsNamedWhenAConverterConnects)
{
    const QString missing = QDir(TestData()).filePath(QStringLiteral("no-such-folder"));
    CSimWindowSetup setup;
    setup.resources = missing;
    setup.font = kTestHostFont;
    setup.makeLink = [this] { return mLink = new CGatedLink(mConverter, 1, 0); };
    setup.host = &mHost;
    mWindow = OpenSimWindow(RigTable(), setup);
    WaitForDiscovery();
    EXPECT_EQ(Status(), QStringLiteral("Connected to module: (Data config disabled) - no module "
                                       "types in ") +
                            missing);
}

// With no converter the window says what to do, and Help > Converter access
// gives the whole advice.
TEST_F(ShellRig, NoConverterSaysWhatToDo)
{
    mConverter.SetVanished(true);
    Start();
    auto* hint = Find<QLabel>("mNoDeviceHintLabel");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->text(),
              QStringLiteral("Connect a converter by USB; if it is connected, see Help > "
                             "Converter access"));

    QString title, text;
    Probe().Desktop().information = [&](QWidget*, const QString& t, const QString& x)
    {
        title = t;
        text = x;
    };
    ASSERT_NE(Probe().ConverterAccessAction(), nullptr);
    EXPECT_TRUE(Probe().HelpMenu()->actions().contains(Probe().ConverterAccessAction()));
    Probe().ConverterAccessAction()->trigger();
    EXPECT_EQ(title, QStringLiteral("Converter access"));
    EXPECT_EQ(text, ConverterAccessText());

    // A converter found takes the hint away.
    mConverter.SetVanished(false);
    mWindow->DiscoverModules();
    WaitForDiscovery();
    ASSERT_TRUE(Connected());
    mWindow->SelectDeviceUi(kNoDeviceUi);
    mWindow->UpdateUi();
    EXPECT_TRUE(hint->isHidden());
}

namespace
{
// A link whose ports have device paths, as the system's have; this one's
// reads as markup.
class CPathLink : public CGatedLink
{
public:
    using CGatedLink::CGatedLink;
    QString GetSerialPortPath(int index) const override
    {
        return QStringLiteral("/dev/<b>ttyUSB%1</b>").arg(index);
    }
};
} // namespace

// A converter not answering is named on the line by its port as the device
// list names it where the list shows the port; one discovery found but does
// not list, by its device path, as typed: the one name the user can find it
// by.
TEST_F(ShellRig, AConverterNotAnsweringIsNamedAsTheUserCanFindIt)
{
    const struct
    {
        const char* what;
        bool listed; // it answered discovery, then stopped
        std::function<void(CSimConverter&)> stop;
        const char* line;
    } cases[] = {
        {"silent, not listed", false, [](CSimConverter& c) { c.StopAnsweringAfter(0); },
         "The converter on /dev/<b>ttyUSB0</b> is not answering (next try in 1 s)"},
        {"busy, not listed", false,
         [](CSimConverter& c)
         { c.BusyBefore(SimCode::kReadProtocolVersion, kSimBusyForever, kSimForever); },
         "The converter on /dev/<b>ttyUSB0</b> is busy and does not take commands (next try in 1 "
         "s)"},
        {"silent, listed", true, [](CSimConverter& c) { c.StopAnsweringAfter(0); },
         "The converter on Port:0 is not answering (next try in 1 s)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWindow.reset();
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        if (!c.listed)
            c.stop(mConverter);
        CSimWindowSetup setup;
        setup.resources = TestData();
        setup.font = kTestHostFont;
        setup.makeLink = [this] { return mLink = new CPathLink(mConverter, 1, 0); };
        setup.discoverAtStart = false;
        setup.host = &mHost;
        mWindow = OpenSimWindow(RigTable(), setup);
        // The busy bound passes at once.
        int64 clockMs = 0;
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([&clockMs] { return clockMs += 1000; });
        mWindow->DiscoverModules();
        WaitForDiscovery();
        if (c.listed)
        {
            ASSERT_TRUE(Connected());
            c.stop(mConverter);
            ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "MainWindowDeviceSelect",
                                                  Qt::DirectConnection, Q_ARG(int, 0)));
        }
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), c.listed ? 1 : 0);
        const QLabel* line = Probe().GlobalStatusLabel();
        EXPECT_EQ(ShownText(line->text(), line->textFormat()), QLatin1String(c.line));
        Probe().CmdEngine()->mProtocol.SetMonotonicClock({});
    }
}

// A converter that answers only busy from the start is there, not absent:
// the status line says it is busy, with its port.
TEST_F(ShellRig, AConverterBusyFromTheStartIsNamedBusy)
{
    mConverter.BusyBefore(SimCode::kReadProtocolVersion, kSimBusyForever, kSimForever);
    Start(RigTable(), false);
    int64 clockMs = 0;
    // The busy bound passes at once.
    Probe().CmdEngine()->mProtocol.SetMonotonicClock([&clockMs] { return clockMs += 1000; });
    mWindow->DiscoverModules();
    WaitForDiscovery();
    EXPECT_EQ(Status(), QStringLiteral("The converter on Port:0 is busy and does not take "
                                       "commands (next try in 1 s)"));
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), 0);
}
