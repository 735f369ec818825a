// The real serial link against convsim on a pseudo-terminal: the port found
// through the extra-port list, opened, and driven by the protocol end to end.

#include "e2e_rig.h"

#include <QElapsedTimer>

#include <sstream>

#include "convsimprocess.h"

namespace
{
// Long enough for convsim to answer on a loaded machine; the test of a
// converter that stops answering waits the short one.
constexpr int kAnswerTimeoutMs = 2000;
constexpr int kReadTimeoutMs = 300;

class SerialPortE2ETest : public ::testing::Test
{
protected:
    // Starts convsim with the given options and opens the terminal it prints.
    void Start(const QStringList& arguments, int readTimeoutMs = kAnswerTimeoutMs)
    {
        const QString path = mConvsim.Start(arguments);
        ASSERT_TRUE(path.startsWith("/dev/")) << "convsim printed no terminal";
        mSerial = OpenTerminalPort(path, readTimeoutMs);
        ASSERT_NE(mSerial, nullptr) << "the terminal did not open";
        mProto = std::make_unique<CCommProtocol>(*mSerial, mProgress);
    }

    void TearDown() override
    {
        mProto.reset();
        mSerial.reset();
        EXPECT_TRUE(mConvsim.Stop()) << "convsim did not end";
    }

    CConvsimProcess mConvsim;
    ProgressLog mProgress;
    std::unique_ptr<MacSerialIF> mSerial;
    std::unique_ptr<CCommProtocol> mProto;
};

TEST_F(SerialPortE2ETest, CommandsRunEndToEnd)
{
    Start({"--serial", "SN000042", "--type", "12", "--release", "3.4", "--name", "Bench Unit",
           "--fpga", "1:1:0:2.5", "--block", "1:0:600", "--packet-size", "64", "--busy", "0x95:3"});
    ASSERT_FALSE(HasFatalFailure());

    uint8 version = 0;
    ASSERT_EQ(mProto->ReadProtocolVersion(version), 0);
    EXPECT_EQ(version, 1);

    QString text;
    ASSERT_EQ(mProto->ReadSerialID(text), 0);
    EXPECT_EQ(text, "SN000042");
    ASSERT_EQ(mProto->WriteSerialID("SN777"), 0);
    ASSERT_EQ(mProto->ReadSerialID(text), 0);
    EXPECT_EQ(text, "SN777");
    ASSERT_EQ(mProto->ReadModuleName16(text), 0);
    EXPECT_EQ(text, "Bench Unit");

    ModuleTypeID type = ModuleTypeID(0);
    ASSERT_EQ(mProto->ReadModuleTypeID(type), 0);
    EXPECT_EQ(type, 12);
    uint8 major = 0, minor = 0;
    ASSERT_EQ(mProto->ReadReleaseVersion(major, minor), 0) << "three busy answers first";
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 4);
    ASSERT_EQ(mProto->ReadFPGAFirmwareRevision(kSPIControl, 0, 0, major, minor), 0);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 5);

    // A configuration block out and back in packets of 64.
    const Bytes block = Pattern(600, 0x17);
    ASSERT_EQ(mProto->WriteConfigData(1, 0, block.data(), 600), 0);
    Bytes back(600, 0);
    ASSERT_EQ(mProto->ReadConfigData(1, 0, back.data(), 600), 0);
    EXPECT_EQ(back, block);
    EXPECT_EQ(mProto->WriteConfigData(1, 1, block.data(), 8), -17) << "no such block";

    const uint8 value[3] = {0x81, 0x82, 0x83};
    ASSERT_EQ(mProto->WriteDeviceDataImmediate(kSPIControl, 0, 0x80100, value, 3), 0);
    uint8 registers[3] = {};
    ASSERT_EQ(mProto->ReadDeviceDataImmediate(kSPIControl, 0, 0x80100, registers, 3), 0);
    EXPECT_EQ(Bytes(registers, registers + 3), Bytes(value, value + 3));

    std::istringstream image(AsString(Pattern(20000, 0x44)));
    ASSERT_EQ(mProto->FPGAFirmwareUpdate(kSPIControl, 0, 0, image, 20000, 1024), 0);
    EXPECT_FLOAT_EQ(mProgress.GetProgress(), 1.0f);
}

TEST_F(SerialPortE2ETest, ConverterRefusals)
{
    Start({"--error", "0x95:0xFA", "--unknown", "0x83"});
    ASSERT_FALSE(HasFatalFailure());
    uint8 major = 0, minor = 0;
    EXPECT_EQ(mProto->ReadReleaseVersion(major, minor), -19);
    ModuleTypeID type = ModuleTypeID(0);
    EXPECT_EQ(mProto->ReadModuleTypeID(type), -2);
    uint8 version = 0;
    EXPECT_EQ(mProto->ReadProtocolVersion(version), 0) << "the line is clean afterwards";
}

TEST_F(SerialPortE2ETest, AConverterThatStopsAnsweringTimesOut)
{
    Start({"--stop-after", "1"}, kReadTimeoutMs);
    ASSERT_FALSE(HasFatalFailure());
    uint8 version = 0;
    ASSERT_EQ(mProto->ReadProtocolVersion(version), 0);

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(mProto->ReadProtocolVersion(version), -4);
    EXPECT_GE(timer.elapsed(), kReadTimeoutMs - 10);
    EXPECT_LT(timer.elapsed(), 5 * kReadTimeoutMs);
}

TEST_F(SerialPortE2ETest, AConverterThatVanishesMidTransfer)
{
    // The opening command and two packets, then the converter is gone.
    Start({"--block", "1:0:600", "--packet-size", "64", "--vanish-after", "3"}, kReadTimeoutMs);
    ASSERT_FALSE(HasFatalFailure());

    QElapsedTimer timer;
    timer.start();
    const Bytes block = Pattern(600, 0x29);
    // The third packet was written; its answer never comes.
    EXPECT_EQ(mProto->WriteConfigData(1, 0, block.data(), 600), -4);
    EXPECT_LT(timer.elapsed(), 5 * kReadTimeoutMs) << "no hang on a vanished converter";
    ASSERT_TRUE(mConvsim.Process().waitForFinished(5000));

    // Nothing answers any more, and closing the dead port does not hang.
    uint8 version = 0;
    timer.restart();
    EXPECT_EQ(mProto->ReadProtocolVersion(version), -24) << "the hung-up line takes no frame";
    mSerial->CloseSerialPort();
    EXPECT_LT(timer.elapsed(), 5 * kReadTimeoutMs);
    EXPECT_FALSE(mSerial->IsSerialPortOpen());
}
} // namespace
