#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/linux/serialline.h"
#include "platform/macserialif.h"
#include "platform/portrefusal.h"

namespace
{
using Clock = std::chrono::steady_clock;

int64_t MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A thread joined however the test leaves the scope: a failed ASSERT returns
// at once, and a std::thread left joinable ends the whole test process.
class CJoinedThread
{
public:
    template <class Work> explicit CJoinedThread(Work&& work) : mThread(std::forward<Work>(work)) {}
    ~CJoinedThread() { Join(); }
    CJoinedThread(const CJoinedThread&) = delete;
    CJoinedThread& operator=(const CJoinedThread&) = delete;
    void Join()
    {
        if (mThread.joinable())
            mThread.join();
    }

private:
    std::thread mThread;
};

// A pseudo-terminal stands in for the converter: the port under test opens
// the slave by path, the test talks through the master.
class PtyPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[256] = {};
        ASSERT_EQ(openpty(&mMaster, &mSlave, name, nullptr, nullptr), 0);
        mSlavePath = name;
        ASSERT_EQ(tcgetattr(mSlave, &mOriginal), 0);
    }

    void TearDown() override
    {
        close(mMaster);
        close(mSlave);
    }

    // A port whose list ends with the given paths (the pty by default);
    // returns the index of the first of them.
    std::unique_ptr<MacSerialIF> MakePort(int* firstIndex, int readTimeoutMs = 1000,
                                          QStringList extra = {})
    {
        CPortSearchSettings search;
        search.extraPorts = extra.isEmpty() ? QStringList{mSlavePath} : extra;
        auto port = std::make_unique<MacSerialIF>(readTimeoutMs, search);
        port->QuerySerialPorts();
        *firstIndex = port->GetSerialPortCount() - search.extraPorts.size();
        return port;
    }

    std::unique_ptr<MacSerialIF> OpenPort(int readTimeoutMs = 1000)
    {
        int index = -1;
        auto port = MakePort(&index, readTimeoutMs);
        EXPECT_TRUE(port->OpenSerialPort(index));
        return port;
    }

    // File status flags of the port's own descriptor on the slave.
    int PortDescriptorFlags() const
    {
        struct stat slave
        {
        };
        fstat(mSlave, &slave);
        for (int fd = 3; fd < 1024; ++fd)
        {
            struct stat info
            {
            };
            if (fd != mSlave && fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) &&
                info.st_rdev == slave.st_rdev)
                return fcntl(fd, F_GETFL);
        }
        return -1;
    }

    int Exclusive() const
    {
        int exclusive = -1;
        ioctl(mSlave, TIOCGEXCL, &exclusive);
        return exclusive;
    }

    void ExpectOriginalSettings() const
    {
        termios now{};
        ASSERT_EQ(tcgetattr(mSlave, &now), 0);
        EXPECT_EQ(now.c_iflag, mOriginal.c_iflag);
        EXPECT_EQ(now.c_oflag, mOriginal.c_oflag);
        EXPECT_EQ(now.c_cflag, mOriginal.c_cflag);
        EXPECT_EQ(now.c_lflag, mOriginal.c_lflag);
        EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&mOriginal));
        EXPECT_EQ(0, std::memcmp(now.c_cc, mOriginal.c_cc, sizeof(now.c_cc)));
    }

    void WriteToPort(const char* text) const
    {
        const ssize_t length = static_cast<ssize_t>(std::strlen(text));
        ASSERT_EQ(write(mMaster, text, length), length);
    }

    // Waits until the bytes written by the master are queued at the slave.
    void AwaitQueued(int count) const
    {
        const Clock::time_point start = Clock::now();
        int queued = 0;
        while (ioctl(mSlave, FIONREAD, &queued) == 0 && queued < count &&
               MillisecondsSince(start) < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(queued, count);
    }

    int mMaster = -1;
    int mSlave = -1;
    QString mSlavePath;
    termios mOriginal{};
};

TEST_F(PtyPortTest, OpenSetsRawExclusiveLine)
{
    auto port = OpenPort();
    ASSERT_TRUE(port->IsSerialPortOpen());
    EXPECT_EQ(port->GetLastOpenError(), 0);

    termios line{};
    ASSERT_EQ(tcgetattr(mSlave, &line), 0);
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(line.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ECHOE | ISIG), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(line.c_cc[VMIN], 0);
    EXPECT_EQ(line.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetispeed(&line), speed_t(B3000000));
    EXPECT_EQ(cfgetospeed(&line), speed_t(B3000000));
    EXPECT_EQ(Exclusive(), 1);
    const int flags = PortDescriptorFlags();
    ASSERT_GE(flags, 0);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
}

TEST_F(PtyPortTest, SecondOpenIsRefusedAsBusyUntilClosed)
{
    auto first = OpenPort();
    int index = -1;
    auto second = MakePort(&index);

    EXPECT_FALSE(second->OpenSerialPort(index));
    EXPECT_FALSE(second->IsSerialPortOpen());
    EXPECT_EQ(second->GetLastOpenError(), EBUSY);
    // The status line names the device and says another program holds it.
    EXPECT_EQ(PortRefusalText(*second, index),
              second->GetSerialPortPath(index) + QStringLiteral(" is in use by another program"));
    EXPECT_FALSE(second->GetSerialPortPath(index).isEmpty());
    EXPECT_TRUE(first->IsSerialPortOpen());

    first->CloseSerialPort();
    EXPECT_TRUE(second->OpenSerialPort(index));
    EXPECT_EQ(second->GetLastOpenError(), 0);
}

TEST_F(PtyPortTest, CloseDrainsAndRestoresTheLine)
{
    auto port = OpenPort();
    const uint8 frame[] = {0x80, 0x00, 0x03};
    ASSERT_TRUE(port->StreamOut(frame, sizeof(frame)));
    port->CloseSerialPort();

    EXPECT_FALSE(port->IsSerialPortOpen());
    ExpectOriginalSettings();
    EXPECT_EQ(Exclusive(), 0);
    uint8 sent[8] = {};
    ASSERT_EQ(read(mMaster, sent, sizeof(sent)), 3);
    EXPECT_EQ(0, std::memcmp(sent, frame, sizeof(frame)));
}

TEST_F(PtyPortTest, FailedOpenClosesThePortOpenBefore)
{
    int index = -1;
    auto port = MakePort(&index, 1000, {mSlavePath, "/nonexistent/ttyUSB9"});
    ASSERT_TRUE(port->OpenSerialPort(index));

    EXPECT_FALSE(port->OpenSerialPort(index + 1));
    EXPECT_EQ(port->GetLastOpenError(), ENOENT);
    EXPECT_FALSE(port->IsSerialPortOpen());
    ExpectOriginalSettings();
}

TEST_F(PtyPortTest, InvalidIndexLeavesOpenPortAlone)
{
    auto port = OpenPort();
    const int count = port->GetSerialPortCount();
    for (int index : {-1, count, count + 5, INT_MIN, INT_MAX})
    {
        EXPECT_FALSE(port->OpenSerialPort(index)) << index;
        EXPECT_TRUE(port->IsSerialPortOpen()) << index;
        EXPECT_EQ(port->GetLastOpenError(), 0) << index;
    }
    MacSerialIF unsearched(100, CPortSearchSettings{});
    EXPECT_EQ(unsearched.GetSerialPortCount(), 0);
    EXPECT_FALSE(unsearched.OpenSerialPort(0));
}

TEST_F(PtyPortTest, ReadGathersChunksAndReturnsWhenComplete)
{
    auto port = OpenPort(2000);
    std::thread converter(
        [this]
        {
            for (const char* chunk : {"\xC3\x01", "\x0B", "HELLO!!!"})
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                WriteToPort(chunk);
            }
        });
    uint8 buffer[16] = {};
    const Clock::time_point start = Clock::now();
    const uint32 got = port->StreamIn(buffer, 11);
    const int64_t elapsed = MillisecondsSince(start);
    converter.join();

    ASSERT_EQ(got, 11u);
    EXPECT_EQ(0, std::memcmp(buffer, "\xC3\x01\x0BHELLO!!!", 11));
    EXPECT_LT(elapsed, 1000);
}

TEST_F(PtyPortTest, ReadTimeOutCountsFromTheCall)
{
    constexpr int kTimeoutMs = 250;
    auto port = OpenPort(kTimeoutMs);
    std::atomic<bool> stop{false};
    // A steady trickle: each byte alone would restart a time-out counted
    // from the last arrival.
    std::thread converter(
        [this, &stop]
        {
            while (!stop)
            {
                WriteToPort("x");
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        });
    uint8 buffer[64] = {};
    const Clock::time_point start = Clock::now();
    const uint32 got = port->StreamIn(buffer, sizeof(buffer));
    const int64_t elapsed = MillisecondsSince(start);
    stop = true;
    converter.join();

    EXPECT_GT(got, 0u);
    EXPECT_LT(got, 64u);
    EXPECT_GE(elapsed, kTimeoutMs);
    EXPECT_LT(elapsed, kTimeoutMs + 150);
}

TEST_F(PtyPortTest, FlushDiscardsPendingInputAndKeepsBlockingMode)
{
    auto port = OpenPort(200);
    WriteToPort("stale reply");
    AwaitQueued(11);

    port->FlushInput();
    int queued = -1;
    ASSERT_EQ(ioctl(mSlave, FIONREAD, &queued), 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(PortDescriptorFlags() & O_NONBLOCK, 0);

    WriteToPort("ok");
    uint8 buffer[4] = {};
    ASSERT_EQ(port->StreamIn(buffer, 2), 2u);
    EXPECT_EQ(0, std::memcmp(buffer, "ok", 2));
}

// The engine's isConnected() asks on the GUI thread while discovery opens and
// closes the same port on its thread; ThreadSanitizer builds catch a race here.
TEST_F(PtyPortTest, OpenStateMayBeAskedFromAnotherThread)
{
    int index = -1;
    auto port = MakePort(&index, 100);
    std::atomic<bool> done{false};
    std::atomic<int> seenOpen{0};
    std::thread asker(
        [&]
        {
            while (!done)
                seenOpen += port->IsSerialPortOpen() ? 1 : 0;
        });
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_TRUE(port->OpenSerialPort(index));
        port->CloseSerialPort();
    }
    EXPECT_TRUE(port->OpenSerialPort(index));
    while (seenOpen == 0)
        std::this_thread::yield();
    done = true;
    asker.join();
    EXPECT_TRUE(port->IsSerialPortOpen());
}

TEST_F(PtyPortTest, NothingMovesWithoutAnOpenPortOrABuffer)
{
    int index = -1;
    auto port = MakePort(&index, 100);
    uint8 buffer[4] = {};
    const uint8 frame[] = {0x80, 0x00, 0x03};
    EXPECT_EQ(port->StreamIn(buffer, sizeof(buffer)), 0u);
    EXPECT_FALSE(port->StreamOut(frame, sizeof(frame)));
    port->FlushInput();
    port->CloseSerialPort();
    EXPECT_FALSE(port->IsSerialPortOpen());

    ASSERT_TRUE(port->OpenSerialPort(index));
    WriteToPort("abc");
    AwaitQueued(3);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(port->StreamIn(nullptr, 3), 0u);
    EXPECT_EQ(port->StreamIn(buffer, 0), 0u);
    EXPECT_LT(MillisecondsSince(start), 50);
    int queued = -1;
    ASSERT_EQ(ioctl(mSlave, FIONREAD, &queued), 0);
    EXPECT_EQ(queued, 3);

    int masterQueued = -1;
    ASSERT_EQ(ioctl(mMaster, FIONREAD, &masterQueued), 0);
    EXPECT_EQ(masterQueued, 0);
}
// Counts the data path's system calls and makes them as the system would.
class CCountingCalls : public CSerialLineCalls
{
public:
    ssize_t Read(int fd, void* buffer, size_t count) override
    {
        ++mReads;
        return CSerialLineCalls::Read(fd, buffer, count);
    }
    ssize_t Write(int fd, const void* data, size_t count) override
    {
        ++mWrites;
        return CSerialLineCalls::Write(fd, data, count);
    }
    int Poll(pollfd* fds, nfds_t count, int timeoutMs) override
    {
        ++mPolls;
        return CSerialLineCalls::Poll(fds, count, timeoutMs);
    }
    int FlushInput(int fd) override
    {
        ++mFlushes;
        return CSerialLineCalls::FlushInput(fd);
    }
    // The port's thread counts, a converter's thread may watch.
    std::atomic<int> mFlushes{0};
    std::atomic<int> mReads{0};
    std::atomic<int> mWrites{0};
    std::atomic<int> mPolls{0};
};

TEST_F(PtyPortTest, OneExchangeIsOneWriteThenPollAndReadUntilTheReplyIsWhole)
{
    // A four-register status read: the frame, then a reply whose header and
    // payload the protocol asks for apart.
    const uint8 frame[] = {0x9E, 0x00, 0x0B, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x04, 0x00};
    const uint8 reply[] = {0xDE, 0x00, 0x0A, 0x00, 0x00, 0x04, 0x10, 0x11, 0x12, 0x13};
    // No read here waits out its time-out: a long one costs nothing, and a
    // loaded machine's late bytes still come within it.
    auto port = OpenPort(10000);
    CCountingCalls calls;
    port->UseLineCalls(calls);

    // The protocol drops stale input first.
    WriteToPort("stale");
    AwaitQueued(5);
    port->FlushInput();
    ASSERT_TRUE(port->StreamOut(frame, sizeof(frame)));
    uint8 seen[sizeof(frame)] = {};
    ASSERT_EQ(read(mMaster, seen, sizeof(seen)), ssize_t(sizeof(frame)));
    ASSERT_EQ(write(mMaster, reply, sizeof(reply)), ssize_t(sizeof(reply)));
    AwaitQueued(sizeof(reply));

    uint8 header[4] = {};
    uint8 count[2] = {};
    uint8 registers[4] = {};
    ASSERT_EQ(port->StreamIn(header, 4), 4u);
    ASSERT_EQ(port->StreamIn(count, 2), 2u);
    ASSERT_EQ(port->StreamIn(registers, 4), 4u);
    EXPECT_EQ(0, std::memcmp(header, reply, 4));
    EXPECT_EQ(0, std::memcmp(registers, reply + 6, 4));
    EXPECT_EQ(calls.mFlushes.load(), 1);
    EXPECT_EQ(calls.mWrites.load(), 1);
    EXPECT_EQ(calls.mPolls.load(), 1);
    EXPECT_EQ(calls.mReads.load(), 1);

    // A reply that arrives in two pieces takes one more wait and read, and
    // nothing after it is whole. The second piece goes once the port has read
    // the first, however late that is.
    ASSERT_EQ(write(mMaster, reply, 3), 3);
    AwaitQueued(3);
    CJoinedThread converter(
        [&]
        {
            const Clock::time_point start = Clock::now();
            while (calls.mReads < 2 && MillisecondsSince(start) < 10000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(write(mMaster, reply + 3, sizeof(reply) - 3), ssize_t(sizeof(reply) - 3));
        });
    uint8 whole[sizeof(reply)] = {};
    ASSERT_EQ(port->StreamIn(whole, 4), 4u);
    ASSERT_EQ(port->StreamIn(whole + 4, sizeof(reply) - 4), sizeof(reply) - 4);
    converter.Join();
    EXPECT_EQ(0, std::memcmp(whole, reply, sizeof(reply)));
    EXPECT_EQ(calls.mPolls.load(), 3);
    EXPECT_EQ(calls.mReads.load(), 3);
}

TEST_F(PtyPortTest, ReadAheadKeepsOrderAndGoesWithAFlush)
{
    // No read here waits out its time-out.
    auto port = OpenPort(10000);
    WriteToPort("abcdef");
    AwaitQueued(6);
    uint8 buffer[8] = {};
    ASSERT_EQ(port->StreamIn(buffer, 2), 2u);
    ASSERT_EQ(port->StreamIn(buffer + 2, 1), 1u);
    EXPECT_EQ(0, std::memcmp(buffer, "abc", 3));

    // What was read ahead is as stale as what the line still holds.
    port->FlushInput();
    WriteToPort("XY");
    ASSERT_EQ(port->StreamIn(buffer, 2), 2u);
    EXPECT_EQ(0, std::memcmp(buffer, "XY", 2));

    // A payload larger than the read-ahead arrives whole and in order.
    std::string big(3 * 4096 + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    CJoinedThread converter(
        [&] { EXPECT_EQ(write(mMaster, big.data(), big.size()), ssize_t(big.size())); });
    std::string got(big.size(), '\0');
    ASSERT_EQ(port->StreamIn(reinterpret_cast<uint8*>(&got[0]), 5), 5u);
    ASSERT_EQ(port->StreamIn(reinterpret_cast<uint8*>(&got[5]), uint32(big.size() - 5)),
              uint32(big.size() - 5));
    converter.Join();
    EXPECT_EQ(got, big);
}
} // namespace

// The far end of the line goes away (a pulled cable, a simulator that ended):
// the port says its device is gone, and a reopen starts afresh.
TEST_F(PtyPortTest, HangUpMarksTheDeviceGone)
{
    int index = -1;
    auto port = MakePort(&index, 60000);
    ASSERT_TRUE(port->OpenSerialPort(index));
    EXPECT_FALSE(port->IsDeviceGone());
    WriteToPort("ab");
    AwaitQueued(2);

    close(mMaster);
    mMaster = -1;
    uint8 buffer[8] = {};
    // Bytes that arrived before the hang-up may or may not survive it; what
    // matters is that the read ends without waiting out its minute.
    EXPECT_LE(port->StreamIn(buffer, sizeof(buffer)), 2u);
    EXPECT_TRUE(port->IsDeviceGone());
    const uint8 frame[] = {0x80, 0x00, 0x03};
    EXPECT_FALSE(port->StreamOut(frame, sizeof(frame)));
    EXPECT_TRUE(port->IsDeviceGone());

    // A line that is there again is not gone.
    char name[256] = {};
    close(mSlave);
    ASSERT_EQ(openpty(&mMaster, &mSlave, name, nullptr, nullptr), 0);
    CPortSearchSettings search;
    search.extraPorts = QStringList{QString::fromLocal8Bit(name)};
    MacSerialIF fresh(1000, search);
    fresh.QuerySerialPorts();
    ASSERT_TRUE(fresh.OpenSerialPort(fresh.GetSerialPortCount() - 1));
    EXPECT_FALSE(fresh.IsDeviceGone());
    EXPECT_TRUE(fresh.StreamOut(frame, sizeof(frame)));
    EXPECT_FALSE(fresh.IsDeviceGone());
}

TEST_F(PtyPortTest, WriteToAHungUpLineMarksTheDeviceGone)
{
    auto port = OpenPort(60000);
    close(mMaster);
    mMaster = -1;
    const uint8 frame[] = {0x80, 0x00, 0x03};
    EXPECT_FALSE(port->StreamOut(frame, sizeof(frame)));
    EXPECT_TRUE(port->IsDeviceGone());
}

namespace
{
// A tty driver with a serial-info record, as the FTDI driver has one.
class CSerialInfoCalls : public CSerialLineCalls
{
public:
    int GetSerialInfo(int, serial_struct* info) override
    {
        ++mGets;
        if (!mHasInfo)
        {
            errno = ENOTTY;
            return -1;
        }
        *info = mInfo;
        return 0;
    }
    int SetSerialInfo(int, const serial_struct* info) override
    {
        ++mSets;
        if (mRefuseSet)
        {
            errno = EPERM;
            return -1;
        }
        mInfo = *info;
        return 0;
    }
    bool mHasInfo = true;
    bool mRefuseSet = false;
    serial_struct mInfo{};
    int mGets = 0;
    int mSets = 0;
};
} // namespace

TEST(LowLatency, RequestedThroughTheSerialInfoKeepingTheOtherFlags)
{
    CSerialInfoCalls calls;
    calls.mInfo.flags = ASYNC_SPD_HI;
    calls.mInfo.xmit_fifo_size = 64;
    EXPECT_TRUE(RequestLowLatency(calls, 7));
    EXPECT_EQ(calls.mInfo.flags, ASYNC_SPD_HI | ASYNC_LOW_LATENCY);
    EXPECT_EQ(calls.mInfo.xmit_fifo_size, 64);
    EXPECT_EQ(calls.mSets, 1);

    // Already low: nothing written.
    EXPECT_TRUE(RequestLowLatency(calls, 7));
    EXPECT_EQ(calls.mSets, 1);

    CSerialInfoCalls refusing;
    refusing.mRefuseSet = true;
    EXPECT_FALSE(RequestLowLatency(refusing, 7));
    CSerialInfoCalls none;
    none.mHasInfo = false;
    EXPECT_FALSE(RequestLowLatency(none, 7));
    EXPECT_EQ(none.mSets, 0);
}

TEST_F(PtyPortTest, OpeningAsksTheDriverForLowLatency)
{
    int index = -1;
    auto port = MakePort(&index, 100);
    CSerialInfoCalls calls;
    port->UseLineCalls(calls);
    ASSERT_TRUE(port->OpenSerialPort(index));
    EXPECT_EQ(calls.mGets, 1);
    EXPECT_TRUE(calls.mInfo.flags & ASYNC_LOW_LATENCY);

    // A line without the setting (a pseudo-terminal as it is) opens all the same.
    CSerialInfoCalls none;
    none.mHasInfo = false;
    port->UseLineCalls(none);
    EXPECT_TRUE(port->OpenSerialPort(index));
    EXPECT_EQ(none.mGets, 1);
}
