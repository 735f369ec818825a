// Fault injection of the simulated converter, and its in-process link.

#include "simseriallink.h"
#include "simwire.h"

#include <cerrno>

using namespace SimCode;

namespace
{
// Builds a fault rule for one command code; the default of -1 matches any command. What the value
// means depends on the kind: a status, a response code, a number of bytes or a number of busy
// answers.
CSimFault Fault(CSimFault::Kind kind, uint32 value, int code = -1)
{
    CSimFault fault;
    fault.mKind = kind;
    fault.mCode = code;
    fault.mValue = value;
    return fault;
}
} // namespace

// Each row adds one fault, asks twice and expects the fault in the first exchange only. The normal
// answer is five bytes: code 0xC0, length 0x0005, status 0 and version 1.
TEST_F(SimWireTest, EachFaultShapesOneAnswer)
{
    const Bytes good = Ok(kReadProtocolVersion, {1});
    const Bytes busy = Answer(0xC0, kStatusBusy);
    struct Case
    {
        const char* mWhat;
        CSimFault mFault;
        // The malformed rows differ in whether the header agrees with the bytes sent. The short
        // payload still claims 5 bytes but stops after 4, and the length fault claims 6 with 5
        // present. The extra payload stays consistent, its length growing with the added 0xEE
        // bytes. A response code of 0xFF drops the payload, while the wrong code 0xC1 keeps it.
        Bytes mAnswer;
    } cases[] = {
        {"error status", Fault(CSimFault::kErrorStatus, 0xFB), Answer(0xC0, 0xFB)},
        {"unknown command", Fault(CSimFault::kResponseCode, 0xFF), Answer(0xFF, 0)},
        {"wrong code", Fault(CSimFault::kResponseCode, 0xC1), Answer(0xC1, 0, {1})},
        {"short header", Fault(CSimFault::kShortHeader, 3), {0xC0, 0x00, 0x05}},
        {"short payload", Fault(CSimFault::kShortPayload, 0), {0xC0, 0x00, 0x05, 0x00}},
        {"length field", Fault(CSimFault::kLengthField, 6), {0xC0, 0x00, 0x06, 0x00, 0x01}},
        {"extra payload", Fault(CSimFault::kExtraPayload, 2), Answer(0xC0, 0, {1, 0xEE, 0xEE})},
        {"no answer", Fault(CSimFault::kNoAnswer, 0), {}},
        {"answer lost", Fault(CSimFault::kAnswerLost, 0), {}},
        {"busy twice", Fault(CSimFault::kBusy, 2), Cat({busy, busy, good})},
    };
    for (const Case& c : cases)
    {
        mConverter.AddFault(c.mFault);
        EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), c.mAnswer) << c.mWhat;
        // Proves that the rule is used up, and that no leftover bytes of the first answer spill
        // into the second.
        EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), good) << c.mWhat << ": once only";
    }
}

// Faults for the same command queue up: both busy answers are sent in the order they were added,
// and the error status ends the exchange.
TEST_F(SimWireTest, BusyAnswersMayCarryBytesOrBeMalformed)
{
    CSimFault fault = Fault(CSimFault::kBusy, 1, kTransferComplete);
    // The busy answer claims 7 bytes and really has them, with three zeros after its status.
    fault.mBusyLength = 7;
    mConverter.AddFault(fault);
    // A length of 2 is smaller than the four-byte answer header, yet four bytes are sent, so a
    // host cannot rely on the length field here. Changing the variable does not affect the rule
    // added before.
    fault.mBusyLength = 2;
    mConverter.AddFault(fault);
    mConverter.AddFault(Fault(CSimFault::kErrorStatus, kStatusJtagTdoMismatch, kTransferComplete));
    EXPECT_EQ(Ask(Frame(kTransferComplete)), Cat({{0xCA, 0x00, 0x07, 0x02, 0, 0, 0},
                                                  {0xCA, 0x00, 0x02, 0x02},
                                                  Answer(0xCA, kStatusJtagTdoMismatch)}));
}

// A rule can let matching commands pass before it acts, act several times, or stay until it is
// cleared.
TEST_F(SimWireTest, RulesCountSkipsAndTimes)
{
    mConverter.AddFPGA(0, 1, 0);
    mConverter.AddConfigBlock(0, 0, 8);
    mConverter.SetPacketSize(2);
    // The third packet fails; the next two commands of any kind answer busy once.
    CSimFault packet = Fault(CSimFault::kErrorStatus, kStatusTimedOut, kSendData);
    // Only data packets match, so the opening command does not use up a skip. Two packets pass and
    // the third fails.
    packet.mSkip = 2;
    mConverter.AddFault(packet);
    Ask(Frame(kWriteConfigData, {0, 0, 0, 8}));
    EXPECT_EQ(Ask(DataPacket({1, 2})), Ok(kSendData));
    EXPECT_EQ(Ask(DataPacket({3, 4})), Ok(kSendData));
    EXPECT_EQ(Ask(DataPacket({5, 6})), Refused(kSendData, kStatusTimedOut));
    // The same bytes are sent again and accepted. The refused packet left the transfer open and
    // its position unchanged.
    EXPECT_EQ(Ask(DataPacket({5, 6})), Ok(kSendData)) << "a refused packet was not taken";

    // Any command, one busy answer each, for two commands. The third read below gets its answer
    // directly.
    mConverter.BusyBefore(-1, 1, 2);
    const Bytes busy = Answer(0xC0, kStatusBusy);
    EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), Cat({busy, Ok(kReadProtocolVersion, {1})}));
    EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), Cat({busy, Ok(kReadProtocolVersion, {1})}));
    EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), Ok(kReadProtocolVersion, {1}));

    mConverter.FailWithStatus(kReadModuleTypeID, kStatusUnknownCommand, kSimForever);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Ask(Frame(kReadModuleTypeID)), Refused(kReadModuleTypeID, 0xFF));
    mConverter.ClearFaults();
    // This 0xFF is the payload of a successful read, the unset type ID, and not the status the
    // rule returned before.
    EXPECT_EQ(Ask(Frame(kReadModuleTypeID)), Ok(kReadModuleTypeID, {0xFF}));
}

// The kind of fault decides whether the command takes effect. An error status or an
// unknown-command response stands for a refusal, so nothing is stored; a cut answer only damages
// the reply to a command that was carried out.
TEST_F(SimWireTest, RefusedCommandsAreNotCarriedOut)
{
    mConverter.FailWithStatus(kWriteModuleTypeID, kStatusInvalidConfigData);
    mConverter.AnswerUnknown(kWriteSerialID);
    mConverter.AddFault(Fault(CSimFault::kShortHeader, 1, kWriteReleaseVersion));
    Ask(Frame(kWriteModuleTypeID, {5}));
    Ask(Frame(kWriteSerialID, Bytes(8, 'S')));
    // Only the first byte of the answer arrives, the code 0xD6, without length or status.
    EXPECT_EQ(Ask(Frame(kWriteReleaseVersion, {1, 2})), Bytes{0xD6});
    EXPECT_EQ(mConverter.ModuleTypeID(), 0xFF);
    // The raw field still has all eight 0xFF bytes of an unset serial ID.
    EXPECT_EQ(mConverter.SerialIDField(), std::string(8, '\xFF'));
    // A garbled answer does not undo the write.
    EXPECT_EQ(mConverter.ReleaseMajor(), 1);
}

// Three faults the host cannot tell apart by what it hears, and what each
// leaves behind: a swallowed frame was never carried out, a garbled or lost
// answer was. The busy answer in front goes with the answer it belongs to.
TEST_F(SimWireTest, OnlyASwallowedFrameIsNotCarriedOut)
{
    mConverter.AddFPGA(0, 1, 0);
    mConverter.AddConfigBlock(0, 0, 4);
    const struct
    {
        const char* mWhat;
        CSimFault::Kind mKind;
        // Bytes heard for the closing command, including the busy answer placed in front. Garbling
        // leaves both four-byte answers at their length, which makes 8; the other two faults
        // silence the busy answer too.
        size_t mHeard;
        bool mCarriedOut;
    } cases[] = {
        {"no answer", CSimFault::kNoAnswer, 0, false},
        {"garbled", CSimFault::kGarble, 8, true},
        {"answer lost", CSimFault::kAnswerLost, 0, true},
    };
    uint8 fill = 0;
    for (const auto& c : cases)
    {
        const Bytes before = mConverter.ConfigBlock(0, 0);
        // Each round writes a new value, 1, 2 and then 3 in all four bytes, so the written block
        // always differs from the one before it.
        const Bytes written(4, ++fill);
        // The swallowed closing command of the first round leaves its transfer open, and this
        // announcement replaces it. The answer 0x0100 is a packet size of 256, as this test sets
        // none.
        ASSERT_EQ(Ask(Frame(kWriteConfigData, {0, 0, 0, 4})), Ok(kWriteConfigData, {1, 0}));
        ASSERT_EQ(Ask(DataPacket(written)), Ok(kSendData));
        mConverter.BusyBefore(kTransferComplete, 1);
        mConverter.AddFault(Fault(c.mKind, 0, kTransferComplete));
        EXPECT_EQ(Ask(Frame(kTransferComplete)).size(), c.mHeard) << c.mWhat;
        EXPECT_EQ(mConverter.ConfigBlock(0, 0), c.mCarriedOut ? written : before) << c.mWhat;
        // A swallowed closing command leaves the transfer open. In the other two cases it is
        // closed although the host heard nothing it could use.
        EXPECT_EQ(mConverter.TransferOpen(), !c.mCarriedOut) << c.mWhat;
        EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), Ok(kReadProtocolVersion, {1}))
            << c.mWhat << ": the next frame is answered";
    }
}

// A line that garbles: the converter does what it was told, and its answers
// arrive as noise of the same length that no host can take for an answer.
TEST_F(SimWireTest, GarbledAnswersAreNoiseOfTheirLength)
{
    // The second argument is the number of matching answers that pass first, so the first read is
    // clean and the later ones are not.
    mConverter.GarbleAnswers(kReadDeviceDataImmediate, 1);
    const Bytes read = Frame(kReadDeviceDataImmediate, {1, 0, 0, 0, 0, 0, 3});
    const Bytes clean = Ok(kReadDeviceDataImmediate, {3, 0, 0, 0});
    EXPECT_EQ(Ask(read), clean) << "the first passes";
    Bytes previous;
    // The noise varies, so one round would prove little; fifty make an accidental match with a
    // valid first byte likely to show.
    for (int i = 0; i < 50; ++i)
    {
        const Bytes garbled = Ask(read);
        ASSERT_EQ(garbled.size(), clean.size());
        // The first byte must be neither the code that answers this read nor the unknown-command
        // response, since a host recognises an answer by it.
        EXPECT_NE(garbled[0], 0xDE);
        EXPECT_NE(garbled[0], 0xFF);
        EXPECT_NE(garbled, previous);
        previous = garbled;
    }
    EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), Ok(kReadProtocolVersion, {1})) << "other codes";

    // With -1 the garbling covers all commands and starts with the next answer. The write is still
    // carried out, and its answer keeps the four bytes of a header without payload.
    mConverter.GarbleAnswers(-1);
    EXPECT_EQ(Ask(Frame(kWriteReleaseVersion, {3, 4})).size(), 4u);
    EXPECT_EQ(mConverter.ReleaseMajor(), 3) << "carried out";
}

// The fault changes the count inside the payload and makes the data fit it, so the frame stays
// well formed. Only a host that compares the count with its request can notice.
TEST_F(SimWireTest, DataCountFaultSetsTheReplyCount)
{
    mConverter.AddFPGA(0, 1, 0);
    mConverter.AddConfigBlock(0, 0, 4);
    mConverter.SetConfigBlock(0, 0, {1, 2, 3, 4});
    Ask(Frame(kReadConfigData, {0, 0, 0, 4}));
    mConverter.AddFault(Fault(CSimFault::kDataCount, 6, kRequestData));
    // Four bytes were asked for and six are announced; two zeros fill the gap.
    EXPECT_EQ(Ask(Frame(kRequestData, {0, 4})), Ok(kRequestData, {0, 6, 1, 2, 3, 4, 0, 0}));
    // The immediate read has a one-byte count. The first zero after it is the register's value,
    // the second is padding.
    mConverter.AddFault(Fault(CSimFault::kDataCount, 2, kReadDeviceDataImmediate));
    EXPECT_EQ(Ask(Frame(kReadDeviceDataImmediate, {1, 0, 0, 0, 0, 0, 1})),
              Ok(kReadDeviceDataImmediate, {2, 0, 0}));
}

// An endless busy state cannot be queued as bytes. Asking returns nothing, while reading directly
// produces as many busy answers as the buffer has room for.
TEST_F(SimWireTest, BusyForEverUntilTheNextFrame)
{
    mConverter.BusyBefore(kFPGAFirmwareUpdate, kSimBusyForever);
    EXPECT_EQ(Ask(Frame(kFPGAFirmwareUpdate, Bytes(10))), Bytes{});
    EXPECT_TRUE(mConverter.IsBusyForEver());
    Bytes answers(4 * 1000);
    ASSERT_EQ(mConverter.Read(answers.data(), answers.size()), answers.size());
    // 4000 bytes hold exactly 1000 four-byte answers, so the last four must again be a whole one.
    EXPECT_EQ(Bytes(answers.end() - 4, answers.end()), Answer(0xC7, kStatusBusy));
    // The update was never carried out, so no transfer was opened.
    EXPECT_FALSE(mConverter.TransferOpen());

    // A new frame ends the busy state and gets a clean answer, with no busy bytes in front.
    EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), Ok(kReadProtocolVersion, {1}));
    EXPECT_FALSE(mConverter.IsBusyForEver());
}

TEST_F(SimWireTest, AStoppedConverterHearsButNeverAnswers)
{
    mConverter.StopAnsweringAfter(2);
    EXPECT_FALSE(Ask(Frame(kReadProtocolVersion)).empty());
    EXPECT_FALSE(Ask(Frame(kReadProtocolVersion)).empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Ask(Frame(kReadModuleInfo)).empty());
    // Two answered frames and three silent ones: the converter still receives and records them.
    EXPECT_EQ(mConverter.FrameCount(), 5u);
    mConverter.ResumeAnswering();
    // Exactly one answer arrives. Those withheld while it was stopped are not delivered later.
    EXPECT_EQ(Ask(Frame(kReadProtocolVersion)), Ok(kReadProtocolVersion, {1}));
}

// Tests the link through the serial port calls a host uses. There are three ports, 0 to 2, with
// the converter on port 1 and the others silent.
class SimLinkTest : public ::testing::Test
{
protected:
    bool Send(const Bytes& frame) { return mLink.StreamOut(frame.data(), uint32(frame.size())); }

    Bytes Receive(uint32 count)
    {
        Bytes in(count);
        // Cuts the buffer to the bytes really read, so tests can compare a short read directly.
        in.resize(mLink.StreamIn(in.data(), count));
        return in;
    }

    // Must be declared before the link, which is constructed with a reference to it; members are
    // built in this order and destroyed in reverse.
    CSimConverter mConverter;
    CSimSerialLink mLink{mConverter, 3, 1};
};

TEST_F(SimLinkTest, OnlyTheConverterPortAnswers)
{
    EXPECT_EQ(mLink.GetSerialPortCount(), 3);
    EXPECT_FALSE(Send(Frame(kReadProtocolVersion))) << "closed";
    // Port 3 is one past the last. The open fails, but without a system error, so the error stays
    // 0.
    EXPECT_FALSE(mLink.OpenSerialPort(3));
    EXPECT_EQ(mLink.GetLastOpenError(), 0);

    ASSERT_TRUE(mLink.OpenSerialPort(0));
    // A silent port accepts the bytes and nothing comes back. The frame count below shows that
    // they never reached the converter.
    EXPECT_TRUE(Send(Frame(kReadProtocolVersion)));
    EXPECT_TRUE(Receive(4).empty());
    EXPECT_EQ(mConverter.FrameCount(), 0u);

    ASSERT_TRUE(mLink.OpenSerialPort(1));
    EXPECT_EQ(mLink.CloseCount(), 1) << "opening closes the port before";
    EXPECT_TRUE(Send(Frame(kReadProtocolVersion)));
    // Reads the five-byte answer in two steps, header first. The rest must stay available for the
    // next read.
    EXPECT_EQ(Receive(4), (Bytes{0xC0, 0x00, 0x05, 0x00}));
    EXPECT_EQ(Receive(4), Bytes{0x01}) << "a short read returns what there is";
    // The unanswered read on port 0 and the one that got 1 of 4 bytes. The count goes on across a
    // change of port.
    EXPECT_EQ(mLink.ShortReadCount(), 2);

    Send(Frame(kReadProtocolVersion));
    // The answer is already waiting when the flush discards it, so the read after it finds
    // nothing.
    mLink.FlushInput();
    EXPECT_TRUE(Receive(5).empty());
    mLink.CloseSerialPort();
    EXPECT_FALSE(mLink.IsSerialPortOpen());
    // Ports 0 and 1; the failed open of port 3 does not count.
    EXPECT_EQ(mLink.OpenCount(), 2);
}

TEST_F(SimLinkTest, OpenFailuresCarryTheirError)
{
    mLink.SetOpenError(EBUSY);
    EXPECT_FALSE(mLink.OpenSerialPort(1));
    EXPECT_EQ(mLink.GetLastOpenError(), EBUSY);
    mLink.SetOpenError(0);
    EXPECT_TRUE(mLink.OpenSerialPort(1));
    // A successful open clears the error of the failed one.
    EXPECT_EQ(mLink.GetLastOpenError(), 0);
}

TEST_F(SimLinkTest, AVanishedConverterLeavesTheLink)
{
    // The converter answers one frame and disappears on the second. Writes then fail, unlike on a
    // silent port, where they succeed.
    mConverter.VanishAfter(1);
    ASSERT_TRUE(mLink.OpenSerialPort(1));
    EXPECT_TRUE(Send(Frame(kReadProtocolVersion)));
    EXPECT_EQ(Receive(5).size(), 5u);
    EXPECT_FALSE(Send(Frame(kReadProtocolVersion))) << "gone while the frame was written";
    EXPECT_FALSE(Send(Frame(kReadProtocolVersion)));
    EXPECT_TRUE(Receive(5).empty());

    // The port list changes only when it is queried again. Three ports become two.
    mLink.QuerySerialPorts();
    EXPECT_EQ(mLink.GetSerialPortCount(), 2);
    EXPECT_TRUE(mLink.OpenSerialPort(1)) << "the silent port behind it moved up";
    // The host opened index 1, but this reports the port's original number, 2.
    EXPECT_EQ(mLink.OpenedPort(), 2);

    mConverter.SetVanished(false);
    // Without a new query the returned converter would not be back at index 1.
    mLink.QuerySerialPorts();
    ASSERT_TRUE(mLink.OpenSerialPort(1));
    EXPECT_TRUE(Send(Frame(kReadProtocolVersion)));
    EXPECT_EQ(Receive(5), Answer(0xC0, 0, {1}));
}

// A converter loses power behind its USB adapter and another one powers on:
// the host's port never closed, and what it reads now comes from the other.
TEST_F(SimLinkTest, AnotherConverterAnswersOnThePortLeftOpen)
{
    // The expected answer to a serial read: a four-byte header with code 0xDB and the eight
    // characters, 12 bytes in all.
    const auto serial = [](const std::string& text)
    { return Answer(0xDB, 0, Bytes(text.begin(), text.end())); };
    mConverter.SetSerialID("SIM00001");
    CSimConverter other;
    other.SetSerialID("SIM00005");

    ASSERT_TRUE(mLink.OpenSerialPort(1));
    ASSERT_TRUE(Send(Frame(kReadSerialID)));
    EXPECT_EQ(Receive(12), serial("SIM00001"));
    // This answer is deliberately left unread, so that one is pending when the converters are
    // swapped.
    ASSERT_TRUE(Send(Frame(kReadSerialID)));
    const size_t heard = mConverter.FrameCount();

    mLink.ReplaceConverter(other);
    EXPECT_TRUE(Receive(12).empty()) << "the first one's answer went with it";
    ASSERT_TRUE(Send(Frame(kReadSerialID)));
    EXPECT_EQ(Receive(12), serial("SIM00005"));
    // The count taken before the swap has not moved, so the new frame went to the other converter
    // alone.
    EXPECT_EQ(mConverter.FrameCount(), heard) << "the first one hears no more";
    EXPECT_EQ(other.FrameCount(), 1u);
    EXPECT_TRUE(mLink.IsSerialPortOpen());
    EXPECT_EQ(mLink.OpenCount(), 1);
    // From the host's side nothing happened to the port: one open and no close. Only the serial ID
    // reveals the swap.
    EXPECT_EQ(mLink.CloseCount(), 0);

    // The first one powered on again has nothing left from before.
    mLink.ReplaceConverter(mConverter);
    // The answer left unread before the first swap must not reappear when its converter returns.
    EXPECT_TRUE(Receive(12).empty());
    ASSERT_TRUE(Send(Frame(kReadSerialID)));
    EXPECT_EQ(Receive(12), serial("SIM00001"));
}
