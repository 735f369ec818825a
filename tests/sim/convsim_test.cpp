// convsim end to end: start it, open the terminal it prints like a serial
// port, and talk raw frames.

#include "simwire.h"

#include "convsimprocess.h"

#include <QDir>

#include <chrono>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// Reads count bytes, or what arrived within the deadline.
Bytes ReadFor(int fd, size_t count, int milliseconds)
{
    Bytes in;
    // The deadline is fixed once, so bytes that trickle in share one time limit and don't each
    // start a new one.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (in.size() < count)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the check above ends the loop
        // once less than a whole millisecond is left.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        uint8 buffer[256];
        // Asks for no more than is still missing, so the bytes of a following answer stay in the
        // terminal for the next call.
        ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - in.size()));
        if (n > 0)
            in.insert(in.end(), buffer, buffer + n);
    }
    return in;
}

bool WriteAll(int fd, const Bytes& bytes)
{
    // One write must take the whole frame; a short write counts as a failure and is not continued.
    return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}
} // namespace

class ConvsimTest : public ::testing::Test
{
protected:
    // An ASSERT that fails in here returns from Start alone, not from the test that called it.
    // Loops that go on to use mFd therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Start(const QStringList& arguments)
    {
        const QByteArray path = mConvsim.Start(arguments).toLocal8Bit();
        ASSERT_TRUE(path.startsWith("/dev/")) << "no terminal path printed";

        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        mFd = open(path.constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(mFd, 0);
        termios settings{};
        ASSERT_EQ(tcgetattr(mFd, &settings), 0);
        // Without raw mode the terminal would hold input back until a newline, echo it and
        // translate or act on bytes such as 0x0D and 0x03, which binary frames may contain.
        cfmakeraw(&settings);
        // With both at zero a read returns at once with whatever is there, so the waiting is done
        // by the poll in ReadFor and its deadline holds.
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        ASSERT_EQ(tcsetattr(mFd, TCSANOW, &settings), 0);
    }

    void TearDown() override
    {
        if (mFd >= 0)
            close(mFd);
        // A simulator that has ended by itself, as in the vanishing test, is not stopped again.
        // One still running must stop on request and exit with 0.
        if (mConvsim.Process().state() != QProcess::NotRunning)
        {
            EXPECT_TRUE(mConvsim.Stop());
            EXPECT_EQ(mConvsim.Process().exitCode(), 0);
        }
    }

    CConvsimProcess mConvsim;
    // Negative means nothing to close. A test that calls TearDown itself sets this back, because
    // the framework calls TearDown once more at the end and would close the same number twice.
    int mFd = -1;
};

TEST_F(ConvsimTest, AnswersRawFramesOnItsTerminal)
{
    // Makes the serial number request, 0x9B, meet one busy answer before the real one.
    Start({"--serial", "ABC", "--busy", "0x9B:1"});

    const Bytes version = Frame(SimCode::kReadProtocolVersion);
    ASSERT_TRUE(WriteAll(mFd, {version[0]}));
    // Silence can only be shown by waiting out the whole deadline, so such waits are short, while
    // the 5000 ms for expected answers is rarely used up.
    EXPECT_TRUE(ReadFor(mFd, 1, 100).empty()) << "no answer to part of a frame";
    ASSERT_TRUE(WriteAll(mFd, {version[1], version[2]}));
    EXPECT_EQ(ReadFor(mFd, 5, 5000), Answer(0xC0, 0, {0x01}));

    ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadSerialID)));
    const Bytes serial{'A', 'B', 'C', 0, 0, 0, 0, 0};
    // Sixteen bytes are the busy answer, a bare 4-byte header with status 2, and the real one, 4
    // bytes of header and 8 of serial. The short serial comes padded with zeros.
    EXPECT_EQ(ReadFor(mFd, 16, 5000), Cat({Answer(0xDB, 2), Answer(0xDB, 0, serial)}));
}

TEST_F(ConvsimTest, VanishesFromItsTerminal)
{
    Start({"--vanish-after", "1"});
    ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadProtocolVersion)));
    EXPECT_EQ(ReadFor(mFd, 5, 5000).size(), 5u);
    // The one answer allowed is spent, so this second frame makes the process end by itself.
    // Nothing is read here, only the exit is awaited.
    ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadProtocolVersion)));
    EXPECT_TRUE(mConvsim.Process().waitForFinished(5000));
    EXPECT_EQ(mConvsim.Process().exitCode(), 0);
}

// A user trying the program silences the converter and brings it back while
// the program runs.
TEST_F(ConvsimTest, FallsSilentAndAnswersAgainOnSignals)
{
    Start({"--serial", "ABC"});
    const pid_t pid = static_cast<pid_t>(mConvsim.Process().processId());
    const Bytes version = Frame(SimCode::kReadProtocolVersion);

    // SIGUSR1 silences the simulator and SIGUSR2 below brings it back; the process and the open
    // terminal stay the same throughout.
    ASSERT_EQ(kill(pid, SIGUSR1), 0);
    ASSERT_TRUE(WriteAll(mFd, version));
    EXPECT_TRUE(ReadFor(mFd, 1, 300).empty()) << "a silent converter answers nothing";

    ASSERT_EQ(kill(pid, SIGUSR2), 0);
    ASSERT_TRUE(WriteAll(mFd, version));
    EXPECT_EQ(ReadFor(mFd, 5, 5000), Answer(0xC0, 0, {0x01}));
}

// A converter loses power behind its adapter, the terminal stays open and
// silent, and another converter powers on behind it: the same model with
// another serial, or another model keeping the serial.
TEST_F(ConvsimTest, AnotherConverterAnswersAfterASilence)
{
    const QString data = QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA"));
    // Copies exactly kSimSerialIDWidth characters without looking for the end of the text, so a
    // serial passed in must be at least that long.
    const auto serial = [](const char* text)
    { return Answer(0xDB, 0, Bytes(text, text + kSimSerialIDWidth)); };
    const auto type = [](uint8 id) { return Answer(0xC3, 0, {id}); };
    const struct
    {
        const char* mWhat;
        QStringList mThen;
        Bytes mSerial, mType;
    } cases[] = {
        {"another serial", {"--then-serial", "SIM00005"}, serial("SIM00005"), type(6)},
        {"another model", {"--then-type", "pav3g"}, serial("SIM00001"), type(1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // Ends the test if Start failed, so the frames below are not written to a descriptor that
        // never opened.
        ASSERT_NO_FATAL_FAILURE(Start(
            QStringList{"--resources", data, "--type", "pav4k", "--serial", "SIM00001"} + c.mThen));
        const pid_t pid = static_cast<pid_t>(mConvsim.Process().processId());
        ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadSerialID)));
        EXPECT_EQ(ReadFor(mFd, 12, 5000), serial("SIM00001"));
        ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadModuleTypeID)));
        EXPECT_EQ(ReadFor(mFd, 5, 5000), type(6));

        ASSERT_EQ(kill(pid, SIGUSR1), 0);
        ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadSerialID)));
        EXPECT_TRUE(ReadFor(mFd, 1, 300).empty()) << "silent before the other one";

        ASSERT_EQ(kill(pid, SIGUSR2), 0);
        ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadSerialID)));
        // The same two requests as before the silence now show the new identity. Each case changes
        // either serial or type and checks that the other one stayed.
        EXPECT_EQ(ReadFor(mFd, 12, 5000), c.mSerial);
        ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadModuleTypeID)));
        EXPECT_EQ(ReadFor(mFd, 5, 5000), c.mType);
        // Stops this case's simulator and closes its terminal, so that the next pass can start
        // mConvsim with other options.
        TearDown();
        mFd = -1;
    }
}

// The two faults that make a converter useless from the start or after a
// while: busy for ever, and a line that garbles every answer.
TEST_F(ConvsimTest, StaysBusyForEver)
{
    Start({"--busy=any:forever"});
    ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadProtocolVersion)));
    Bytes busy;
    // Twenty busy answers of 4 bytes each make 80 bytes to compare, enough to tell lasting
    // busyness from a counted one such as 0x9B:1.
    for (int i = 0; i < 20; ++i)
        busy = Cat({busy, Answer(0xC0, SimCode::kStatusBusy)});
    EXPECT_EQ(ReadFor(mFd, busy.size(), 5000), busy);
    // The next frame finds it no less busy.
    ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadSerialID)));
    // Busy answers to the first frame may still come ahead of those to the second. So 40 answers
    // are read and only the last must carry the serial request's code, 0xDB.
    Bytes answers = ReadFor(mFd, 4 * 40, 5000);
    // Has to stop the test on a short read, since the next line steps back 4 bytes from the end.
    ASSERT_EQ(answers.size(), 4u * 40);
    EXPECT_EQ(Bytes(answers.end() - 4, answers.end()), Answer(0xDB, SimCode::kStatusBusy));
}

TEST_F(ConvsimTest, GarblesAnswersAfterTheFirstOnes)
{
    // The number after the colon is how many answers to 0x9B stay whole before the garbling
    // begins, here one.
    Start({"--serial", "ABC", "--garble", "0x9B:1"});
    const Bytes serial = Answer(0xDB, 0, {'A', 'B', 'C', 0, 0, 0, 0, 0});
    ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadSerialID)));
    EXPECT_EQ(ReadFor(mFd, serial.size(), 5000), serial);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadSerialID)));
        const Bytes garbled = ReadFor(mFd, serial.size(), 5000);
        // A garbled answer keeps its length, so reading that many bytes leaves nothing behind to
        // be mistaken for the next answer.
        ASSERT_EQ(garbled.size(), serial.size());
        EXPECT_NE(garbled[0], 0xDB);
        EXPECT_NE(garbled, serial);
    }
    // Garbling is tied to the request code named in the option, so another request still gets its
    // answer intact.
    ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadProtocolVersion)));
    EXPECT_EQ(ReadFor(mFd, 5, 5000), Answer(0xC0, 0, {0x01}));
}

// One request with the exact bytes expected back; mWhat names the row when a comparison fails.
struct PtyExchange
{
    const char* mWhat;
    Bytes mFrame;
    Bytes mAnswer;
};

TEST_F(ConvsimTest, ServesTheConverterOfTheResourceFiles)
{
    const QString data = QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA"));
    // Later options change what the files describe.
    Start({"--resources", data, "--type", "pav4k", "--board", "A1", "--serial", "SIM00001"});

    // The board name is answered at a fixed width of 9 bytes: 'A', '1' and seven zeros.
    Bytes board{'A', '1'};
    board.resize(9, 0);
    const PtyExchange reads[] = {
        {"module info", Frame(SimCode::kReadModuleInfo), Answer(0xC1, 0, {1, 3, 2, 1, 0x01})},
        {"type", Frame(SimCode::kReadModuleTypeID), Answer(0xC3, 0, {6})},
        {"release", Frame(SimCode::kReadReleaseVersion), Answer(0xD5, 0, {2, 1})},
        {"board", Frame(SimCode::kReadBoardAssemblyID), Answer(0xD9, 0, board)},
        {"serial", Frame(SimCode::kReadSerialID),
         Answer(0xDB, 0, {'S', 'I', 'M', '0', '0', '0', '0', '1'})},
        {"FPGA 1", Frame(SimCode::kReadFPGAFirmwareVersion, {1, 0, 0x00, 0x02}),
         Answer(0xC4, 0, {5, 1})},
        {"LUT 0 of FPGA 1", Frame(SimCode::kReadLUTFirmwareVersion, {1, 0, 0, 0, 0x10, 0, 1}),
         Answer(0xE2, 0, {1, 1})},
    };
    // One simulator serves all rows in turn. Each answer is read at its expected length before the
    // next frame goes out, so a wrong length can upset the rows after it.
    for (const PtyExchange& read : reads)
    {
        ASSERT_TRUE(WriteAll(mFd, read.mFrame));
        EXPECT_EQ(ReadFor(mFd, read.mAnswer.size(), 5000), read.mAnswer) << read.mWhat;
    }
}

// Started as scripts/run starts it, for every model folder of the program's resources: the
// device list shows the 8-byte short name, and two models must not look alike there (PAV-4K
// and PAV-4K-P were once both "Sim pav4").
TEST_F(ConvsimTest, EverySimulatedModelHasAShortNameOfItsOwn)
{
    const QString resources = QStringLiteral(VYR_PROGRAM_RESOURCES);
    // Keyed by the name's bytes, with the folder as value, so that a clash can report both models.
    std::map<Bytes, QString> models;
    for (const QString& folder :
         QDir(resources + QStringLiteral("/types")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_NO_FATAL_FAILURE(
            Start({"--resources", resources, "--type", folder, "--serial", "SIM00001"}));
        ASSERT_TRUE(WriteAll(mFd, Frame(SimCode::kReadModuleName)));
        const Bytes answer = ReadFor(mFd, 4 + kSimShortModuleNameWidth, 5000);
        // The header gives the length of the whole answer: 12 is 4 bytes of header and 8 of name.
        // The min keeps a short answer from being read past its end, and the ASSERT then
        // guarantees the 4 bytes skipped below.
        ASSERT_EQ(Bytes(answer.begin(), answer.begin() + std::min<size_t>(4, answer.size())),
                  Bytes({0xD7, 0, 12, 0}));
        const Bytes name(answer.begin() + 4, answer.end());
        // emplace leaves an existing entry alone, so on a clash model points to the folder that
        // had the name first.
        const auto [model, alone] = models.emplace(name, folder);
        EXPECT_TRUE(alone) << "the same short name as " << model->second.toStdString();
        TearDown();
        mFd = -1;
    }
}

TEST_F(ConvsimTest, TakesVersionAddressesAndLUTsFromOptions)
{
    Start({"--type", "PAV-3G", "--fpga", "0:1:0::0x10", "--fpga", "1:1:1:3.4:0x20", "--lut",
           "1:2:4:0x1000:1.7"});

    // An empty version field, as in 0:1:0::0x10, reads back as 0xFF 0xFF, while 3.4 reads back as
    // the bytes 3 and 4.
    const PtyExchange reads[] = {
        {"type by name", Frame(SimCode::kReadModuleTypeID), Answer(0xC3, 0, {1})},
        {"FPGA 0, version unset", Frame(SimCode::kReadFPGAFirmwareVersion, {1, 0, 0x00, 0x10}),
         Answer(0xC4, 0, {0xFF, 0xFF})},
        {"FPGA 1", Frame(SimCode::kReadFPGAFirmwareVersion, {1, 1, 0x00, 0x20}),
         Answer(0xC4, 0, {3, 4})},
        {"LUT 2 of FPGA 1", Frame(SimCode::kReadLUTFirmwareVersion, {1, 1, 2, 0, 0, 0x10, 1}),
         Answer(0xE2, 0, {1, 7})},
    };
    for (const PtyExchange& read : reads)
    {
        ASSERT_TRUE(WriteAll(mFd, read.mFrame));
        EXPECT_EQ(ReadFor(mFd, read.mAnswer.size(), 5000), read.mAnswer) << read.mWhat;
    }
}

TEST_F(ConvsimTest, StartsUnderUsbControlUnlessLocked)
{
    // A PAV-3D reports software control in register 11, bit 1.
    const Bytes readControl = Frame(SimCode::kReadDeviceDataImmediate, {1, 0, 0, 0, 0, 11, 1});
    // Bit 1 set gives 0x02, the state without options; --locked must leave it clear, 0x00.
    const struct
    {
        bool mLocked;
        uint8 mControl;
    } cases[] = {{false, 0x02}, {true, 0x00}};
    for (const auto& c : cases)
    {
        QStringList arguments{"--type", "PAV-3D", "--block", "0:0:3"};
        if (c.mLocked)
            arguments << "--locked";
        Start(arguments);
        ASSERT_TRUE(WriteAll(mFd, readControl));
        EXPECT_EQ(ReadFor(mFd, 6, 5000), Answer(0xDE, 0, {1, c.mControl})) << c.mLocked;
        TearDown();
        mFd = -1;
    }
}

TEST(ConvsimOptionsTest, RefusesBadOptions)
{
    for (const char* bad :
         {"--packet-size=70000", "--release=1", "--busy=0x80", "--type=-1", "stray",
          "--type=PAV-9Z", "--lut=0:1:2", "--fpga=0:1:0:1.2:0x10000",
          "--fpga=0:1:0:", "--resources=/nonexistent", "--busy=any:never", "--garble=0x9B:x",
          "--garble=0x9B:1:2", "--garble=0x100", "--then-type=PAV-9Z"})
    {
        QProcess process;
        // Each text goes in as a single argument, hence the form with an equals sign where an
        // option takes a value.
        process.start(QStringLiteral(VYR_CONVSIM_PATH), {bad});
        ASSERT_TRUE(process.waitForFinished(5000));
        // Refusal means exit code 2 and an empty standard output, where a simulator that starts
        // prints its terminal path.
        EXPECT_EQ(process.exitCode(), 2) << bad;
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << bad;
    }
}
