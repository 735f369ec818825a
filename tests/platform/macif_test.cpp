/*
 * Checks the platform object that the application asks for its run mode, version text, resource
 * folder, device signals and helper objects. Most tests build it over a fake USB source, so no
 * real device can disturb the signal counts. Two pieces of process-wide state need care: the run
 * mode, which a guard puts back, and the resource override, which must be in the environment
 * before the first object reads it.
 */
#include <memory>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "catalogue/assembliesxmlif.h"
#include "catalogue/moduletypexmlif.h"
#include "fakeusbevents.h"
#include "platform/devicenotifier.h"
#include "platform/macif.h"
#include "platform/runmode.h"
#include "protocol/serialif.h"
#include "qtapp.h"

namespace
{
// The override is read once per process, so it is set before any test runs;
// the default path is checked through ResourcePathFor.
const char* const kResourcesOverride = "resources-here/";
// Initialised with the other namespace-scope variables, before main starts the tests. The result
// is kept so that the test which relies on the override can check that it was set.
const bool kOverrideSet = qputenv("TRIMDECK_RESOURCES", kResourcesOverride);

// A MacIF whose notifier listens to a fake instead of the system.
std::unique_ptr<MacIF> MakeMacIF(CFakeUsbEvents** events = nullptr)
{
    EnsureQtApp();
    auto source = std::make_unique<CFakeUsbEvents>();
    // Taken before the source moves into the MacIF, which then owns it, so the pointer is good
    // only while that object lives.
    if (events != nullptr)
        *events = source.get();
    return std::make_unique<MacIF>(nullptr, std::move(source));
}

// Sets the global run mode for one scope. The destructor goes back to kEndUserMode, not to the
// mode found before, so guards are not to be nested.
class RunModeGuard
{
public:
    explicit RunModeGuard(UserRunMode mode) { sUserRunMode = mode; }
    ~RunModeGuard() { sUserRunMode = kEndUserMode; }
};

TEST(MacIFTest, ModeQueriesAndVersionFollowTheRunMode)
{
    const QRegularExpression release(QStringLiteral("^v\\d+\\.\\d+\\.\\d+$"));
    const QRegularExpression build(QStringLiteral("^v\\d+\\.\\d+\\.\\d+ Build #\\d+$"));
    struct Case
    {
        UserRunMode mode;
        bool manufacturing;
        bool development;
    };
    const Case cases[] = {
        {kEndUserMode, false, false},
        {kEndUserAllMode, false, false},
        {kManufacturingMode, true, false},
        {kDeveloperMode, true, true},
        {kMultipleManufacturingMode, true, true},
    };
    // One object serves all the cases, so the mode must be looked up at each call and not kept
    // from construction.
    auto appIF = MakeMacIF();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        RunModeGuard guard(c.mode);
        EXPECT_EQ(appIF->IsManufacturingMode(), c.manufacturing);
        EXPECT_EQ(appIF->IsDevelopmentMode(), c.development);
        const QString version = appIF->GetAppVersionNumber();
        EXPECT_TRUE((c.development ? build : release).match(version).hasMatch())
            << version.toStdString();
    }
}

// The first three parts are shown, and the fourth only for development. Missing parts stay empty
// but keep their dots, so "1.2" gives "v1.2." and an empty version "v..". A fifth part is ignored.
TEST(MacIFTest, VersionTextForms)
{
    struct Case
    {
        const char* version;
        bool development;
        const char* expected;
    };
    const Case cases[] = {
        {"1.2.3.4", false, "v1.2.3"},           {"1.2.3.4", true, "v1.2.3 Build #4"},
        {"1.2.3", true, "v1.2.3 Build #"},      {"1.2", false, "v1.2."},
        {"1..3.4", true, "v1..3 Build #4"},     {"", false, "v.."},
        {"1.2.3.4.5", true, "v1.2.3 Build #4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(MacIF::VersionText(QString::fromLatin1(c.version), c.development),
                  QString::fromLatin1(c.expected));
    }
}

TEST(MacIFTest, ResourcePathBesideTheExecutablesFolder)
{
    // cdUp only climbs into folders that exist, so the tree is real.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString top = root.path();
    ASSERT_TRUE(QDir(top).mkpath(QStringLiteral("opt/bin")));
    ASSERT_TRUE(QDir(top).mkpath(QStringLiteral("Trimdeck.app/Contents/MacOS")));
    struct Case
    {
        QString applicationDir;
        QString expected;
    };
    // Resources lies beside the folder of the executable, with or without a trailing slash. The
    // root has no parent, so there the result is /Resources.
    const Case cases[] = {
        {top + "/opt/bin", top + "/opt/Resources"},
        {top + "/opt/bin/", top + "/opt/Resources"},
        {top + "/Trimdeck.app/Contents/MacOS", top + "/Trimdeck.app/Contents/Resources"},
        {"/", "/Resources"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.applicationDir.toStdString());
        EXPECT_EQ(MacIF::ResourcePathFor(c.applicationDir, QString()), c.expected);
    }
    // A given override wins over the folder of the executable and loses its trailing slash.
    EXPECT_EQ(MacIF::ResourcePathFor(top + "/opt/bin", QStringLiteral("/srv/res/")),
              QStringLiteral("/srv/res"));
}

TEST(MacIFTest, ResourcePathFromTheEnvironmentIsReadOnce)
{
    ASSERT_TRUE(kOverrideSet);
    auto first = MakeMacIF();
    const QString expected = QDir::current().absoluteFilePath(QStringLiteral("resources-here"));
    EXPECT_EQ(first->GetResourcePath(), expected);

    qputenv("TRIMDECK_RESOURCES", "/elsewhere");
    // Built while the variable names another folder, yet it must report the first path. The
    // variable is put back before the check, so a failure cannot leave the wrong value behind.
    auto second = MakeMacIF();
    qputenv("TRIMDECK_RESOURCES", kResourcesOverride);
    EXPECT_EQ(second->GetResourcePath(), expected);
}

TEST(MacIFTest, OnlyArrivalAndRemovalMessagesEmit)
{
    struct Case
    {
        unsigned long message;
        int added;
        int removed;
    };
    const Case cases[] = {
        {kDeviceAddedMessage, 1, 0},
        {kDeviceRemovedMessage, 0, 1},
        {0xE0000010, 0, 0}, // the interest message of a terminated service
        {0xAA3, 0, 0},
        {0, 0, 0},
    };
    auto appIF = MakeMacIF();
    int added = 0;
    int removed = 0;
    QObject::connect(appIF.get(), &CAppIF::DeviceAddedSignal, [&added] { ++added; });
    QObject::connect(appIF.get(), &CAppIF::DeviceRemovedSignal, [&removed] { ++removed; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The counters outlive each case and start again from zero here, so every message is
        // judged alone.
        added = removed = 0;
        MacIF::DeviceNotifierCallback(c.message, appIF.get());
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(removed, c.removed);
    }
    // Without a refcon there is nobody to tell.
    added = removed = 0;
    MacIF::DeviceNotifierCallback(kDeviceAddedMessage, nullptr);
    EXPECT_EQ(added + removed, 0);
}

TEST(MacIFTest, PluggedConverterRaisesDeviceAddedSignal)
{
    CFakeUsbEvents* events = nullptr;
    auto appIF = MakeMacIF(&events);
    int added = 0;
    QObject::connect(appIF.get(), &CAppIF::DeviceAddedSignal, [&added] { ++added; });
    CUsbDeviceEvent event;
    event.action = CUsbDeviceEvent::kAdd;
    event.devPath = "/devices/usb1/1-1";
    event.id = kFtdiFt232hUsbId;
    events->Push(event);
    // The bind that follows the add concerns the same device, so the pair must give one signal.
    event.action = CUsbDeviceEvent::kBind;
    events->Push(event);
    // The notifier's default coalescing delay runs here.
    EXPECT_TRUE(SpinUntil([&added] { return added > 0; }, 2000));
    // Waits a little longer after the first signal so that a second one would be counted.
    Spin(50);
    EXPECT_EQ(added, 1);
}

TEST(MacIFTest, FactoriesGiveNewObjects)
{
    auto appIF = MakeMacIF();
    // The caller owns what the factories return, hence the unique_ptr. Both objects are alive when
    // their addresses are compared, so different addresses do mean separate objects.
    std::unique_ptr<CModuleTypeXMLIF> typeXml(appIF->GetModuleTypeXMLObject());
    std::unique_ptr<CModuleTypeXMLIF> typeXml2(appIF->GetModuleTypeXMLObject());
    std::unique_ptr<CAssembliesXMLIF> assemblies(appIF->GetAssembliesXMLObject());
    std::unique_ptr<CSerialIF> serial(appIF->GetSerialIF());
    ASSERT_NE(typeXml, nullptr);
    EXPECT_NE(typeXml, typeXml2);
    EXPECT_NE(assemblies, nullptr);
    ASSERT_NE(serial, nullptr);
    // A new serial object starts closed and with no ports counted.
    EXPECT_FALSE(serial->IsSerialPortOpen());
    EXPECT_EQ(serial->GetSerialPortCount(), 0);
}
} // namespace
