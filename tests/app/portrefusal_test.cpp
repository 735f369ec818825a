// A port the system refuses: the status line says why and what fixes it,
// instead of "No Device".
#include "shellrig.h"

#include <cerrno>

#include "platform/portrefusal.h"

TEST(PortRefusalText, NamesTheDeviceAndTheFix)
{
    const QString denied = PortRefusalText(EACCES, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_TRUE(denied.startsWith(QStringLiteral("Permission denied on /dev/ttyUSB0")));
    EXPECT_TRUE(denied.contains(QStringLiteral("70-vyr-trimdeck.rules")));
    EXPECT_TRUE(denied.contains(QStringLiteral("dialout")));
    // Group membership takes effect at the next login, not at the next plug-in.
    EXPECT_TRUE(denied.contains(QStringLiteral("dialout group and log in again")));
    EXPECT_EQ(PortRefusalText(EPERM, QStringLiteral("/dev/ttyUSB0")), denied);
    EXPECT_EQ(PortRefusalText(EBUSY, QStringLiteral("/dev/ttyUSB1")),
              QStringLiteral("/dev/ttyUSB1 is in use by another program"));
    // Nothing to say for a port that is simply not there, or no failure.
    EXPECT_TRUE(PortRefusalText(ENOENT, QStringLiteral("/dev/ttyUSB0")).isEmpty());
    EXPECT_TRUE(PortRefusalText(0, QStringLiteral("/dev/ttyUSB0")).isEmpty());
}

TEST_F(ShellRig, RefusedPortIsNamedByDiscoveryAndByConnect)
{
    for (const int error : {EACCES, EBUSY})
    {
        SCOPED_TRACE(error);
        mWindow.reset();
        Start(RigTable(), false);
        Link().SetOpenError(error);
        const QString expected = PortRefusalText(error, QString());

        mWindow->DiscoverModules();
        WaitForDiscovery();
        EXPECT_EQ(Status(), expected);
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->count(), 0);

        PostList({QStringLiteral("Port:0 (Bench A)")}, {0}, {QStringLiteral("SN000042")});
        EXPECT_EQ(Status(), expected);
        EXPECT_FALSE(Connected());
    }
}

TEST_F(ShellRig, AStatusTextLongerThanTheLineIsKeptWhole)
{
    Start(RigTable(), false);
    QLabel* line = Probe().GlobalStatusLabel();
    const QString advice = PortRefusalText(
        EACCES, QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232H_Single_HS_Serial_FT5ABCDE-if00"));
    mWindow->PostAppStatusMessage(advice);
    // The line shows what fits, its start and its end; the whole is at hand.
    const QFontMetrics metrics(line->font());
    EXPECT_LE(metrics.horizontalAdvance(line->text()), line->contentsRect().width());
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Permission denied")));
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("log in again")));
    EXPECT_EQ(line->toolTip(), advice);
    EXPECT_EQ(mWindow->StatusText(), advice);

    // A text that fits is shown as it is, without a tool tip.
    mWindow->PostAppStatusMessage(QStringLiteral("Connected to module"));
    EXPECT_EQ(line->text(), QStringLiteral("Connected to module"));
    EXPECT_TRUE(line->toolTip().isEmpty());
}
