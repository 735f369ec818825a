// The link emulator answers through the real serial port, and counts the
// link's own time for what it answered by the model: bytes both ways at the
// line rate plus the latency, once per exchange.
#include <gtest/gtest.h>

#include "linkemulator.h"
#include "platform/macserialif.h"
#include "simconverter.h"

namespace
{
TEST(LinkEmulatorTest, AnswersEachFrameAndCountsTheLinksTime)
{
    CSimConverter converter;
    converter.SetRegister(1, 0, 0x200, 0x5A);
    CLinkTiming timing;
    timing.mLatencyMicroseconds = 250;
    CLinkEmulator emulator(converter, timing);
    ASSERT_TRUE(emulator.Start());

    CPortSearchSettings search;
    search.extraPorts = QStringList{emulator.PortPath()};
    MacSerialIF port(2000, search);
    port.QuerySerialPorts();
    ASSERT_TRUE(port.OpenSerialPort(port.GetSerialPortCount() - 1));

    // A one-register immediate read: 10 bytes out, a 4-byte header, the
    // count and the register back.
    const uint8 frame[] = {0x9E, 0x00, 0x0A, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01};
    for (int exchange = 0; exchange < 3; ++exchange)
    {
        ASSERT_TRUE(port.StreamOut(frame, sizeof(frame)));
        uint8 reply[6] = {};
        ASSERT_EQ(port.StreamIn(reply, sizeof(reply)), sizeof(reply));
        EXPECT_EQ(reply[0], 0xDE);
        EXPECT_EQ(reply[3], 0x00);
        EXPECT_EQ(reply[5], 0x5A);
    }
    EXPECT_EQ(emulator.Exchanges(), 3);
    // 16 bytes at 300,000 B/s is 53 us, plus the latency.
    EXPECT_EQ(timing.ExchangeMicroseconds(10, 6), 303);
    EXPECT_EQ(emulator.ModelMicroseconds(), 3 * 303);

    emulator.ResetCounters();
    EXPECT_EQ(emulator.Exchanges(), 0);
    EXPECT_EQ(emulator.ModelMicroseconds(), 0);
}
} // namespace
