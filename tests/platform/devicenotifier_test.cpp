/*
 * Drives the USB notifiers with scripted events and checks which added and removed messages reach
 * the callback. A fake source hands over its events, the notifier filters them by id or known
 * device path, and a timer gathers them into messages that Record appends to a vector. Delivery
 * needs a running event loop, so the tests push events first, spin, and only then look at the
 * messages. Parsing of the product property and a start of the real monitor are checked apart.
 */
#include <vector>

#include <QFile>
#include <gtest/gtest.h>

#include "fakeusbevents.h"
#include "platform/tovrexnotifier.h"
#include "qtapp.h"

namespace
{
constexpr int kCoalesceMs = 20;
// Long enough for a burst's message to be out, short enough to keep tests fast.
constexpr int kSettleMs = kCoalesceMs * 5;
// Only a limit for a slow machine. Burst stops waiting as soon as the awaited number of messages
// is there.
constexpr int kAwaitLimitMs = 5000;

// kMaker is the id named in the fixture's search settings, while kFtdi is matched without being
// named there. The other two share only the vendor with one of these, so a match on the vendor
// alone would show up as an extra message.
constexpr CUsbId kMaker{0x16d0, 0x0f3a};
constexpr CUsbId kFtdi{0x0403, 0x6014};
constexpr CUsbId kOtherFtdi{0x0403, 0x6001};
constexpr CUsbId kMakerOtherProduct{0x16d0, 0x0f3b};

using Action = CUsbDeviceEvent::Action;

// The id is left out by default, because a removal often comes without one and must then be
// matched by its path.
CUsbDeviceEvent Event(Action action, const char* devPath, std::optional<CUsbId> id = std::nullopt)
{
    CUsbDeviceEvent event;
    event.action = action;
    event.devPath = devPath;
    event.id = id;
    return event;
}

// The refcon must point to a vector that outlives the notifier using it.
void Record(unsigned long message, void* refcon)
{
    static_cast<std::vector<unsigned long>*>(refcon)->push_back(message);
}

class TovrexNotifierTest : public ::testing::Test
{
protected:
    // The notifier depends on Qt's event loop for its socket notifier and timer, so the
    // application must exist before Install.
    void SetUp() override { EnsureQtApp(); }

    // Installs over a fake that lists present as attached.
    void Install(std::vector<CUsbDeviceEvent> present = {})
    {
        auto source = std::make_unique<CFakeUsbEvents>(std::move(present));
        // The plain pointer is taken before the source is moved into the notifier, since the test
        // still has to push events into it.
        mEvents = source.get();
        mNotifier.SetCoalesceDelay(kCoalesceMs);
        ASSERT_TRUE(mNotifier.Install(std::move(source)));
    }

    // Pushes one burst and returns the messages it gave: it waits for the
    // awaited number (a loaded machine can be slow to deliver), then a
    // settling time more, so that a message too many is seen.
    std::vector<unsigned long> Burst(const std::vector<CUsbDeviceEvent>& events, size_t awaited = 0)
    {
        mMessages.clear();
        for (const CUsbDeviceEvent& event : events)
            mEvents->Push(event);
        for (int waited = 0; mMessages.size() < awaited && waited < kAwaitLimitMs;
             waited += kCoalesceMs)
            Spin(kCoalesceMs);
        Spin(kSettleMs);
        return mMessages;
    }

    // Declared before mNotifier, which is given its address: members are destroyed in reverse
    // order, so the vector outlives the notifier.
    std::vector<unsigned long> mMessages;
    TovrexNotifier mNotifier{&Record, &mMessages, CPortSearchSettings::Parse("16d0:0f3a", nullptr)};
    CFakeUsbEvents* mEvents = nullptr; // owned by mNotifier while installed
};

// The size of expected is also the number of messages Burst waits for, and their order is compared
// too.
struct BurstCase
{
    const char* name;
    std::vector<CUsbDeviceEvent> present;
    std::vector<CUsbDeviceEvent> events;
    std::vector<unsigned long> expected;
};

TEST_F(TovrexNotifierTest, OneBurstGivesOneMessagePerKind)
{
    const std::vector<unsigned long> added{kDeviceAddedMessage};
    const std::vector<unsigned long> removed{kDeviceRemovedMessage};
    const std::vector<unsigned long> none;
    // The cases separate the two ways to recognise a device. A removal with a matching id is
    // reported even if the path was never seen, while one without an id counts only when the path
    // is known. A device listed at start is known already, so announcing it again gives nothing.
    // In a mixed burst the removal is told before the arrival.
    const std::vector<BurstCase> cases = {
        {"add and bind of one converter",
         {},
         {Event(Action::kAdd, "/d/1", kMaker), Event(Action::kBind, "/d/1", kMaker)},
         added},
        {"two converters plugged in together",
         {},
         {Event(Action::kAdd, "/d/1", kMaker), Event(Action::kAdd, "/d/2", kFtdi),
          Event(Action::kBind, "/d/2", kFtdi)},
         added},
        {"other ids, and an event without one",
         {},
         {Event(Action::kAdd, "/d/1", kOtherFtdi), Event(Action::kAdd, "/d/2", kMakerOtherProduct),
          Event(Action::kAdd, "/d/3")},
         none},
        {"event without a devpath", {}, {Event(Action::kAdd, "", kMaker)}, none},
        {"other actions", {}, {Event(Action::kOther, "/d/1", kMaker)}, none},
        {"removal of a device never seen, without an id",
         {},
         {Event(Action::kRemove, "/d/9")},
         none},
        {"removal naming a converter's id", {}, {Event(Action::kRemove, "/d/9", kFtdi)}, removed},
        {"device present at start announced again",
         {Event(Action::kAdd, "/d/1", kMaker)},
         {Event(Action::kAdd, "/d/1", kMaker), Event(Action::kBind, "/d/1", kMaker)},
         none},
        {"unbind and removal of a device present at start",
         {Event(Action::kAdd, "/d/1", kFtdi)},
         {Event(Action::kUnbind, "/d/1"), Event(Action::kRemove, "/d/1")},
         removed},
        {"removal, then a new converter, in one burst",
         {Event(Action::kAdd, "/d/1", kFtdi)},
         {Event(Action::kRemove, "/d/1"), Event(Action::kAdd, "/d/2", kMaker)},
         {kDeviceRemovedMessage, kDeviceAddedMessage}},
    };
    for (const BurstCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Install(c.present);
        EXPECT_EQ(Burst(c.events, c.expected.size()), c.expected);
        // Paths such as /d/1 return from case to case. Uninstalling makes the notifier forget
        // them, so each case knows only the devices in its own present list.
        mNotifier.Uninstall();
    }
}

TEST_F(TovrexNotifierTest, RemembersArrivedDevicesUntilTheyGo)
{
    Install();
    EXPECT_EQ(Burst({Event(Action::kAdd, "/d/1", kMaker)}, 1),
              std::vector<unsigned long>{kDeviceAddedMessage});
    // A removal carries no id: the devpath learnt at arrival matches it.
    EXPECT_EQ(Burst({Event(Action::kUnbind, "/d/1"), Event(Action::kRemove, "/d/1")}, 1),
              std::vector<unsigned long>{kDeviceRemovedMessage});
    // Forgotten once gone: a second removal is not news, a new arrival is.
    EXPECT_TRUE(Burst({Event(Action::kRemove, "/d/1")}).empty());
    EXPECT_EQ(Burst({Event(Action::kAdd, "/d/1", kMaker)}, 1),
              std::vector<unsigned long>{kDeviceAddedMessage});
}

TEST_F(TovrexNotifierTest, UninstallDropsPendingMessagesAndStops)
{
    Install({Event(Action::kAdd, "/d/1", kFtdi)});
    // A coalescing wait long enough that a loaded machine cannot deliver the
    // message before Uninstall runs.
    constexpr int kSlowCoalesceMs = 400;
    // Set after Install and before the push, so the longer wait applies to this event's message.
    mNotifier.SetCoalesceDelay(kSlowCoalesceMs);
    mEvents->Push(Event(Action::kAdd, "/d/2", kMaker));
    Spin(1); // read, not yet delivered
    mNotifier.Uninstall();
    EXPECT_FALSE(mNotifier.IsInstalled());
    // Twice the wait, so a timer that had survived Uninstall would have fired by now.
    Spin(kSlowCoalesceMs * 2);
    EXPECT_TRUE(mMessages.empty());

    // Reinstalled, what it knew before is forgotten and learnt anew.
    Install();
    EXPECT_TRUE(Burst({Event(Action::kRemove, "/d/1")}).empty());
}

TEST_F(TovrexNotifierTest, FailedSourceLeavesItUninstalled)
{
    EXPECT_FALSE(mNotifier.Install(
        std::make_unique<CFakeUsbEvents>(std::vector<CUsbDeviceEvent>{}, /*startOk=*/false)));
    EXPECT_FALSE(mNotifier.IsInstalled());
}

TEST_F(TovrexNotifierTest, NullCallbackIsNotCalled)
{
    Install();
    mNotifier.SetCallback(nullptr, nullptr);
    EXPECT_TRUE(Burst({Event(Action::kAdd, "/d/1", kMaker)}).empty());
}

// The base class accepts a source and starts it, but gives no message even for an id that
// TovrexNotifier reports.
TEST(DeviceNotifierTest, BaseWatchesNothing)
{
    EnsureQtApp();
    std::vector<unsigned long> messages;
    DeviceNotifier notifier(&Record, &messages);
    notifier.SetCoalesceDelay(kCoalesceMs);
    auto source = std::make_unique<CFakeUsbEvents>();
    CFakeUsbEvents* events = source.get();
    ASSERT_TRUE(notifier.Install(std::move(source)));
    events->Push(Event(Action::kAdd, "/d/1", kFtdi));
    Spin(kSettleMs);
    EXPECT_TRUE(messages.empty());
}

// Numbers are hexadecimal without leading zeros and in either case, so "f3a" gives 0x0f3a. Exactly
// three parts are needed, none of them empty. "10403" does not fit in 16 bits and is refused
// rather than cut down to 0x0403, which would pass for a known vendor.
TEST(UsbProductPropertyTest, ParsesVendorAndProduct)
{
    struct Case
    {
        const char* text;
        std::optional<CUsbId> expected;
    };
    const Case cases[] = {
        {"403/6014/900", kFtdi},          {"16d0/f3a/100", kMaker},
        {"16D0/F3A/1", kMaker},           {"0/0/0", CUsbId{0, 0}},
        {nullptr, std::nullopt},          {"", std::nullopt},
        {"403/6014", std::nullopt},       {"403/6014/", std::nullopt},
        {"403//900", std::nullopt},       {"10403/6014/900", std::nullopt},
        {"403/6014/900/1", std::nullopt}, {"40g/6014/900", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(ParseUsbProductProperty(c.text), c.expected);
    }
}

// Only where udevd runs: the monitor starts and lists the attached devices.
TEST(UsbMonitorTest, StartsOnTheSystem)
{
    if (!QFile::exists(QStringLiteral("/run/udev/control")))
        GTEST_SKIP() << "udev is not running here";
    EnsureQtApp();
    CUsbMonitor monitor;
    ASSERT_TRUE(monitor.Start());
    EXPECT_GE(monitor.Descriptor(), 0);
    for (const CUsbDeviceEvent& device : monitor.ListDevices())
        EXPECT_FALSE(device.devPath.isEmpty());

    std::vector<unsigned long> messages;
    TovrexNotifier notifier(&Record, &messages);
    // Called without a source, so the notifier has to provide its own.
    EXPECT_TRUE(notifier.Install());
    Spin(kSettleMs);
    EXPECT_TRUE(notifier.IsInstalled());
    notifier.Uninstall();
}
} // namespace
