// The connect sequence end to end: convsim on a pseudo-terminal, opened by
// the real serial link through its port list.

#include <gtest/gtest.h>

#include "convsimprocess.h"
#include "engine/cmdengine.h"
#include "testhost.h"

namespace
{
QString EngineResources()
{
    // An unset VYR_TEST_DATA yields an empty string, so the path becomes /engine.
    return QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA")) + QStringLiteral("/engine");
}

class EnginePtyTest : public ::testing::Test
{
protected:
    // Starts convsim with the arguments and returns the terminal it serves.
    QString StartConverter(const QStringList& arguments) { return mConvsim.Start(arguments); }

    // Stopping here covers tests that a failed ASSERT ended early, and a bad stop fails the test.
    void TearDown() override { EXPECT_TRUE(mConvsim.Stop()); }

    CConvsimProcess mConvsim;
};

TEST_F(EnginePtyTest, ConnectsOverThePseudoTerminal)
{
    const QString path = StartConverter(
        {"--serial", "SN000001",   "--type", "1",         "--release", "1.0",     "--name",
         "Studio A", "--assembly", "BA-17",  "--fpga",    "0:1:0:3.4", "--block", "0:0:16",
         "--block",  "0:1:8",      "--fpga", "1:1:1:5.6", "--block",   "1:0:4"});
    ASSERT_TRUE(path.startsWith("/dev/")) << path.toStdString();

    CPortSearchSettings search;
    // The terminal is offered as an extra port, and the tests open the last entry of the list, so
    // they rely on extra ports being listed after the ones found by searching.
    search.extraPorts = QStringList{path};
    auto* serial = new MacSerialIF(200, search);
    CNullReport report;
    CFakeHost app(EngineResources());
    CCmdEngine engine(serial, report, app);

    // The query has to come first, because the count and the index refer to the list it builds. An
    // empty list gives index -1, which the assertion catches before the open.
    serial->QuerySerialPorts();
    const int index = serial->GetSerialPortCount() - 1;
    ASSERT_GE(index, 0);
    ASSERT_TRUE(serial->OpenSerialPort(index));

    EXPECT_EQ(engine.Connect(QString()), CCmdEngine::kOk);
    EXPECT_TRUE(engine.isConnected());
    EXPECT_TRUE(engine.mConfigDataValid);
    EXPECT_EQ(engine.mModuleType.mModuleTypeID, 1);
    EXPECT_EQ(engine.mModuleType.mSerialID, "SN000001");
    EXPECT_EQ(engine.mModuleType.mBoardAssemblyID, "BA-17");
    EXPECT_EQ(engine.mModuleType.mModuleName, "Studio A");
    // The second --fpga argument, 1:1:1:5.6, ends in the version, so FPGA 1 reports major 5.
    EXPECT_EQ(engine.mModuleType.GetFPGAFirmwareVersion(1)->mMajor, 5);
    EXPECT_EQ(app.Count("ChangeModuleType"), 1);
    EXPECT_EQ(app.Count("NewConnection"), 1);

    uint8 bytes[2] = {0x12, 0x34};
    EXPECT_EQ(engine.PokeDataBuffer(kSPIControl, 0, 0x40, bytes, 2), CCmdEngine::kOk);
    uint8 back[2] = {};
    EXPECT_EQ(engine.PeekDataBuffer(kSPIControl, 0, 0x40, back, 2), CCmdEngine::kOk);
    // The second byte shows that the whole buffer made the round trip. The array starts as zeros,
    // so 0x34 can only come from the read.
    EXPECT_EQ(back[1], 0x34);

    engine.Disconnect();
    EXPECT_FALSE(engine.isConnected());
    EXPECT_FALSE(serial->IsSerialPortOpen());
}

TEST_F(EnginePtyTest, ConverterThatStopsAnsweringIsNotConnected)
{
    // Protocol, module info and the serial number, then silence.
    const QString path = StartConverter({"--type", "1", "--stop-after", "3"});
    ASSERT_TRUE(path.startsWith("/dev/")) << path.toStdString();

    CPortSearchSettings search;
    search.extraPorts = QStringList{path};
    auto* serial = new MacSerialIF(100, search);
    CNullReport report;
    CFakeHost app(EngineResources());
    CCmdEngine engine(serial, report, app);
    serial->QuerySerialPorts();
    ASSERT_TRUE(serial->OpenSerialPort(serial->GetSerialPortCount() - 1));

    // The port itself opens, so the timeout comes from the first request after the three answered
    // ones. The host must not hear of a connection that was only partly read.
    EXPECT_EQ(engine.Connect(QString()), CCmdEngine::kTimedOut);
    EXPECT_FALSE(engine.isConnected());
    EXPECT_EQ(app.Count("NewConnection"), 0);
}
} // namespace
