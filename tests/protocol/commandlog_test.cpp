// The command-log lines: one HTML and one text line per frame and per answer.
#include "scriptedlink.h"

#include "protocol/commandlog.h"

namespace
{
// Keeps the log for its first events only, as a job that ends while a
// command of another thread still waits out a busy converter.
class StoppingLogKeeper : public CCommandLogSinkIF
{
public:
    explicit StoppingLogKeeper(size_t keep) : mKeep(keep) {}
    bool IsKeepingCommandLog() const override { return events.size() < mKeep; }
    void KeepCommandLogEvent(const CCommandLogEvent& event) override { events.push_back(event); }

    std::vector<CCommandLogEvent> events;

private:
    const size_t mKeep;
};

TEST_F(ProtocolTest, AnExchangeIsKeptWholeOrNotAtAll)
{
    StoppingLogKeeper keeper(1);
    proto.SetCommandLogSink(&keeper);
    link.Reply(Cat({Busy(0xDE), Busy(0xDE), Resp(0xDE, 0, {0x01, 0x2A})}));
    uint8 value = 0;
    ASSERT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 3, &value, 1), 0);
    // The keeper stopped after the frame; the frame's answers are kept with it.
    ASSERT_EQ(keeper.events.size(), 4u);
    EXPECT_FALSE(keeper.events[0].mResponse);
    EXPECT_EQ(keeper.events[0].mCode, 0x9E);
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_TRUE(keeper.events[i].mResponse);
        EXPECT_EQ(keeper.events[i].mCode, 0xDE);
        EXPECT_EQ(keeper.events[i].mResult, i < 3 ? -23 : 0);
    }

    // The next exchange starts with the log off: none of it is kept.
    link.Reply(Cat({Busy(0xDE), Resp(0xDE, 0, {0x01, 0x2A})}));
    ASSERT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 3, &value, 1), 0);
    EXPECT_EQ(keeper.events.size(), 4u);
    EXPECT_EQ(text.size(), 7) << "the lines go on for whoever listens";
}

TEST_F(ProtocolTest, CommandAndResponseLinesAreExact)
{
    logNow = 12;
    link.Reply(Resp(0xC0, 0, {0x01}));
    uint8 version = 0;
    ASSERT_EQ(proto.ReadProtocolVersion(version), 0);
    ASSERT_EQ(html.size(), 2);
    EXPECT_EQ(html[0], "<span class=\"cmd\"><span class=\"ts\">12ms</span><span "
                       "class=\"cmdCode\">0x80</span><span "
                       "class=\"cmdStr\">kReadProtocolVersionCmd</span></span><br/>");
    EXPECT_EQ(text[0], "12ms      \t0x80      \tkReadProtocolVersionCmd                 \n");
    EXPECT_EQ(html[1], "<span class=\"response\"><span class=\"ts\">12ms</span><span "
                       "class=\"cmdCode\">0xc0</span><span "
                       "class=\"cmdStr\">kReadProtocolVersionResponse</span><span "
                       "class=\"resCode\">0</span><span class=\"resStr\">kOK</span></span><br/>");
    EXPECT_EQ(text[1], "12ms      \t0xc0      \tkReadProtocolVersionResponse            \t0        "
                       " \tkOK\n");
}

TEST_F(ProtocolTest, TimeStampsCountFromTheTimeBase)
{
    logNow = 1700000000000;
    link.Reply(Resp(0xC0, 0, {0x01}));
    uint8 version = 0;
    ASSERT_EQ(proto.ReadProtocolVersion(version), 0);
    EXPECT_TRUE(text[0].startsWith("1700000000000ms\t0x80")) << text[0].toStdString();

    proto.SetLogTimeBase(logNow - 1500);
    link.Reply(Resp(0xC0, 0, {0x01}));
    ASSERT_EQ(proto.ReadProtocolVersion(version), 0);
    EXPECT_TRUE(text[2].startsWith("1500ms    \t0x80")) << text[2].toStdString();
    EXPECT_TRUE(html[3].contains("<span class=\"ts\">1500ms</span>"));
}

TEST_F(ProtocolTest, BusyAndUnknownAnswersAreLogged)
{
    // Write of an empty block: 0x8B (busy, then packet size), then 0x8A.
    link.Reply(Cat({Busy(0xCB), Resp(0xCB, 0, {0x00, 0x10})}));
    link.Reply(RespLen(0xFF, 4, 0));
    EXPECT_EQ(proto.WriteConfigData(0, 0, nullptr, 0), -2);

    const QStringList expected = {
        "0ms       \t0x8b      \tkWriteConfigDataCmd                     \n",
        "0ms       \t0xcb      \tkWriteConfigDataResponse                \t-23       "
        "\tkNotDoneYet\n",
        "0ms       \t0xcb      \tkWriteConfigDataResponse                \t0         \tkOK\n",
        "0ms       \t0x8a      \tkTransferCompleteCmd                    \n",
        "0ms       \t0xff      \tkUnknownCommandResponse                 \t-2        "
        "\tkUnknownCommand\n",
    };
    EXPECT_EQ(text, expected);
    ASSERT_EQ(html.size(), 5);
    EXPECT_TRUE(html[1].contains("<span class=\"resCode\">-23</span><span "
                                 "class=\"resStr\">kNotDoneYet</span>"));
    EXPECT_TRUE(html[4].contains("<span class=\"cmdCode\">0xff</span><span "
                                 "class=\"cmdStr\">kUnknownCommandResponse</span>"));
}

TEST_F(ProtocolTest, UnwrittenFramesAndTimeOutsLeaveNoResponseLine)
{
    link.refuseWrite = 0;
    uint8 major = 0, minor = 0;
    EXPECT_EQ(proto.ReadReleaseVersion(major, minor), -24);
    EXPECT_TRUE(html.isEmpty());
    EXPECT_TRUE(text.isEmpty());

    // Written, never answered: the command line only.
    EXPECT_EQ(proto.ReadReleaseVersion(major, minor), -4);
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(text[0].contains("kReadReleaseVersionCmd"));

    // The 16-byte name read has no name of its own.
    link.Reply(Resp(0xE3, 0, Bytes(16, 0x41)));
    QString name;
    EXPECT_EQ(proto.ReadModuleName16(name), 0);
    EXPECT_TRUE(text[1].contains("\t0xa3      \tUnknown Command"));
    EXPECT_TRUE(text[2].contains("\t0xe3      \tUnknown Command"));
}
} // namespace
