/*
 * Checks how converter ports are recognised and configured: matching and parsing USB ids, reading
 * search settings from text or the environment, and setting a driver's latency timer. The id tests
 * run tables of cases, and the settings tests build on the same id type through the maker id. The
 * environment test changes process-wide state, namely two variables and Qt's message handler, and
 * puts the handler back. The latency test works on a temporary directory laid out like sysfs, so
 * no device is needed.
 */
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include "platform/linux/portsearch.h"
#include "platform/linux/serialline.h"

// Vendor and product count as one pair: 1d50:6014 fails even though each half occurs in an
// accepted id. The maker's pair matches only while it is passed as the second argument.
TEST(UsbIdMatch, FtdiAlwaysMakerOnlyWhenSet)
{
    const CUsbId maker{0x1d50, 0x6150};
    struct Case
    {
        CUsbId id;
        std::optional<CUsbId> maker;
        bool matches;
    };
    const Case cases[] = {
        {{0x0403, 0x6014}, std::nullopt, true},
        {{0x0403, 0x6014}, maker, true},
        {maker, maker, true},
        {maker, std::nullopt, false},
        {{0x0403, 0x6001}, maker, false}, // FT232R: another FTDI part
        {{0x1d50, 0x6014}, maker, false}, // halves of two ids mixed
        {{0x0403, 0x6150}, maker, false},
        {{0x0000, 0x0000}, std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsConverterUsbId(c.id, c.maker), c.matches)
            << std::hex << c.id.vendor << ":" << c.id.product;
}

TEST(UsbIdParse, MakerIdTexts)
{
    struct Case
    {
        const char* text;
        bool valid;
        CUsbId id;
    };
    // The form is four hex digits, a colon and four hex digits, in either case. "0x1d:0x61" and
    // "1d50:+150" have the right length and colon position, but a strtoul-style conversion alone
    // would let their prefix or sign through.
    const Case cases[] = {
        {"1d50:6150", true, {0x1d50, 0x6150}},
        {"ABCD:ef01", true, {0xabcd, 0xef01}},
        {"0403:6014", true, {0x0403, 0x6014}},
        {nullptr, false, {}},
        {"", false, {}},
        {"1d50", false, {}},
        {"1d50:615", false, {}},
        {"1d50:61500", false, {}},
        {"1d506:150", false, {}},
        {"1d50-6150", false, {}},
        {"0x1d:0x61", false, {}},
        {" 1d50:6150", false, {}},
        {"1d50:6150\n", false, {}},
        {"1g50:6150", false, {}},
        {"1d50:+150", false, {}},
    };
    for (const Case& c : cases)
    {
        const std::optional<CUsbId> id = ParseUsbIdPair(c.text);
        EXPECT_EQ(id.has_value(), c.valid) << (c.text ? c.text : "(null)");
        // A wrongly accepted text has already failed above; the id is dereferenced only when there
        // is one.
        if (id && c.valid)
        {
            EXPECT_TRUE(*id == c.id) << c.text;
        }
    }
    uint16 value = 0;
    EXPECT_TRUE(ParseUsbHexId("6014", &value));
    EXPECT_EQ(value, 0x6014);
    EXPECT_FALSE(ParseUsbHexId("601", &value));
    EXPECT_FALSE(ParseUsbHexId(nullptr, &value));
}

TEST(PortSearchSettings, ParsesExtraPortsAndIgnoresBadMakerId)
{
    // Empty pieces between colons are dropped and the space inside a path is kept, so this text
    // gives two paths. The bad maker id does not cost the extra ports.
    const CPortSearchSettings settings =
        CPortSearchSettings::Parse("not-an-id", ":/dev/pts/4::/tmp/rig port:");
    EXPECT_FALSE(settings.makerUsbId.has_value());
    EXPECT_EQ(settings.extraPorts, QStringList({"/dev/pts/4", "/tmp/rig port"}));

    const CPortSearchSettings none = CPortSearchSettings::Parse(nullptr, nullptr);
    EXPECT_FALSE(none.makerUsbId.has_value());
    EXPECT_TRUE(none.extraPorts.isEmpty());
    EXPECT_TRUE(CPortSearchSettings::Parse("", "").extraPorts.isEmpty());
}

namespace
{
// At file scope because Qt takes the handler as a plain function pointer, which cannot capture a
// local list.
QStringList sWarnings;
void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        sWarnings << text;
}
} // namespace

// The only caller of FromEnvironment in this program, so the first read is ours.
TEST(PortSearchSettings, EnvironmentIsReadOnce)
{
    // Both variables must be set before the first call, whose result is kept.
    setenv("TRIMDECK_MAKER_USB_ID", "1d50:6150", 1);
    setenv("TRIMDECK_EXTRA_PORTS", "/dev/a:/dev/null:/dev/b", 1);
    sWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
    const CPortSearchSettings& first = CPortSearchSettings::FromEnvironment();
    // A repeated call must add no second set of warnings.
    CPortSearchSettings::FromEnvironment();
    qInstallMessageHandler(previous);
    // Each path that is not there is named once.
    EXPECT_EQ(sWarnings, QStringList({"TRIMDECK_EXTRA_PORTS: /dev/a does not exist",
                                      "TRIMDECK_EXTRA_PORTS: /dev/b does not exist"}));
    ASSERT_TRUE(first.makerUsbId.has_value());
    EXPECT_TRUE(*first.makerUsbId == (CUsbId{0x1d50, 0x6150}));
    EXPECT_EQ(first.extraPorts, QStringList({"/dev/a", "/dev/null", "/dev/b"}));

    // Changed after the first read, so the old three paths must still come back.
    setenv("TRIMDECK_EXTRA_PORTS", "/dev/c", 1);
    EXPECT_EQ(CPortSearchSettings::FromEnvironment().extraPorts,
              QStringList({"/dev/a", "/dev/null", "/dev/b"}));
    unsetenv("TRIMDECK_MAKER_USB_ID");
    unsetenv("TRIMDECK_EXTRA_PORTS");
}

TEST(FtdiLatencyTimer, WritesOnlyTheDriversAttribute)
{
    QTemporaryDir sysfs;
    ASSERT_TRUE(sysfs.isValid());
    const QByteArray root = QFile::encodeName(sysfs.path());
    ASSERT_TRUE(QDir(sysfs.path()).mkpath("dev/char/188:3/device"));
    QFile timer(sysfs.path() + "/dev/char/188:3/device/latency_timer");
    ASSERT_TRUE(timer.open(QIODevice::WriteOnly));
    // Three bytes, so the later "1" also proves truncation: overwriting only the first byte would
    // leave "16\n".
    timer.write("16\n");
    timer.close();

    EXPECT_TRUE(SetFtdiLatencyTimer(makedev(188, 3), root.constData()));
    ASSERT_TRUE(timer.open(QIODevice::ReadOnly));
    EXPECT_EQ(timer.readAll(), QByteArray("1"));

    // A pseudo-terminal or another driver has no such attribute: nothing is created.
    EXPECT_FALSE(SetFtdiLatencyTimer(makedev(136, 2), root.constData()));
    EXPECT_FALSE(QFile::exists(sysfs.path() + "/dev/char/136:2/device/latency_timer"));
}
