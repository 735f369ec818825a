// Module type, release version and the fixed-width text fields.
#include "protocoltrace.h"
#include "scriptedlink.h"

namespace
{
// Checks the commands that read and write a module's identity: text fields of fixed width, the
// module type and the release version. Expected text fields are built here, cut at the width and
// padded with zeros, so a text that fills the width has no zero at its end. Two of the tables hold
// member function pointers, which puts several commands through the same checks. The answer is
// queued before each call, because the call sends its command and reads the answer in one go.
Bytes Field(const char* text, size_t width)
{
    Bytes b(width, 0);
    for (size_t i = 0; text[i] && i < width; ++i)
        b[i] = uint8(text[i]);
    return b;
}

TEST_F(ProtocolTest, TextWritesFillTheirFields)
{
    const QString eAcute = QString::fromUtf8("Caf\xC3\xA9");
    // The frame length counts its 3 header bytes: 3+8 is 0x0B, 3+9 is 0x0C and 3+16 is 0x13. Both
    // name writes use code 0x98, so the length tells the widths apart. Widths are UTF-8 bytes:
    // seven letters and a two-byte character need 9 of 8, so the letters and one zero go out.
    const struct
    {
        const char* what;
        int (CCommProtocol::*write)(QString);
        QString text;
        Bytes frame;
    } cases[] = {
        {"serial ABC", &CCommProtocol::WriteSerialID, "ABC",
         Cat({{0x9C, 0x00, 0x0B}, Field("ABC", 8)})},
        {"short name cut at 8", &CCommProtocol::WriteModuleName8, "ABCDEFGHIJ",
         Cat({{0x98, 0x00, 0x0B}, Field("ABCDEFGH", 8)})},
        {"long name padded", &CCommProtocol::WriteModuleName16, "ABCDEFGHIJ",
         Cat({{0x98, 0x00, 0x13}, Field("ABCDEFGHIJ", 16)})},
        {"board assembly with e acute", &CCommProtocol::WriteBoardAssemblyID, eAcute,
         Cat({{0x9A, 0x00, 0x0C}, Field("Caf\xC3\xA9", 9)})},
        {"empty", &CCommProtocol::WriteSerialID, "", Cat({{0x9C, 0x00, 0x0B}, Field("", 8)})},
        // Eight bytes would end inside the last character: it is left out whole.
        {"no half characters", &CCommProtocol::WriteSerialID, QString::fromUtf8("ABCDEFG\xC3\xA9"),
         Cat({{0x9C, 0x00, 0x0B}, Field("ABCDEFG", 8)})},
        {"no half of a four-byte character", &CCommProtocol::WriteModuleName8,
         QString::fromUtf8("ABCDE\xF0\x9F\x98\x80"), Cat({{0x98, 0x00, 0x0B}, Field("ABCDE", 8)})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The expected frame also gives the answer's code: command 0x9C is answered by 0xDC.
        link.Reply(Resp(uint8(c.frame[0] + 0x40), 0));
        EXPECT_EQ((proto.*c.write)(c.text), 0);
        EXPECT_EQ(link.written.back(), c.frame);
    }
}

TEST_F(ProtocolTest, TextReadsDecodeUpToTheFirstZero)
{
    // 0xFF never occurs in valid UTF-8, so each of the eight bytes decodes to one U+FFFD. An unset
    // field therefore does not read as an empty string.
    const QString unset(8, QChar(0xFFFD));
    // Bytes behind the first zero are dropped even when they hold text, as 0x43 and 0x44 do here.
    // A full field has no zero, so decoding has to stop at the width.
    const struct
    {
        const char* what;
        Bytes field;
        QString text;
    } cases[] = {
        {"unset", Bytes(8, 0xFF), unset},
        {"embedded zero", {0x41, 0x42, 0x00, 0x43, 0x44, 0x00, 0x00, 0x00}, "AB"},
        {"full width", Field("12345678", 8), "12345678"},
        {"utf-8", Field("Caf\xC3\xA9", 8), QString::fromUtf8("Caf\xC3\xA9")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        link.Reply(Resp(0xDB, 0, c.field));
        QString serial = "old";
        EXPECT_EQ(proto.ReadSerialID(serial), 0);
        EXPECT_EQ(serial, c.text);
        EXPECT_EQ(link.written.back(), (Bytes{0x9B, 0x00, 0x03}));
    }
}

TEST_F(ProtocolTest, TextReadFailuresLeaveTheOutputAlone)
{
    // The length must fit the field exactly: 4+8=12, 4+9=13 or 4+16=20. The other name width's
    // length is refused with -5, while the right length with too few bytes behind it gives -4.
    const struct
    {
        const char* what;
        int (CCommProtocol::*read)(QString&) const;
        Bytes answer;
        int result;
    } cases[] = {
        {"long name with length 12", &CCommProtocol::ReadModuleName16, RespLen(0xE3, 12, 0), -5},
        {"short name with length 20", &CCommProtocol::ReadModuleName8, RespLen(0xD7, 20, 0), -5},
        {"short name cut short", &CCommProtocol::ReadModuleName8, RespLen(0xD7, 12, 0, {0x41}), -4},
        {"board assembly cut short", &CCommProtocol::ReadBoardAssemblyID,
         RespLen(0xD9, 13, 0, {0x41, 0x42}), -4},
        {"serial cut short", &CCommProtocol::ReadSerialID, RespLen(0xDB, 12, 0), -4},
        {"status 0xFD", &CCommProtocol::ReadSerialID, Resp(0xDB, 0xFD), -5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        link.Reply(c.answer);
        QString out = "old";
        EXPECT_EQ((proto.*c.read)(out), c.result);
        EXPECT_EQ(out, "old");
        // Bytes left from a bad answer would otherwise be read as the header of the next one.
        EXPECT_TRUE(link.flushedLast);
    }

    link.Reply(RespLen(0xD7, 20, 0));
    testing::internal::CaptureStdout();
    const CProtocolTrace trace;
    QString name;
    proto.ReadModuleName8(name);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(trace.Has(QStringLiteral("ReadModuleName8: too few bytes (20), expected 12")))
        << trace.All().toStdString();
}

TEST_F(ProtocolTest, ModuleTypeAndReleaseVersion)
{
    // A type of 0xFF is a successful read, not an error. 0x63 comes through as 99, so callers
    // cannot rely on getting a type they know.
    const struct
    {
        Bytes answer;
        int result;
        ModuleTypeID id;
    } types[] = {
        {Resp(0xC3, 0, {0xFF}), 0, kUnknownModuleType},
        {Resp(0xC3, 0, {0x05}), 0, kKivModuleType},
        {Resp(0xC3, 0, {0x63}), 0, ModuleTypeID(99)}, // no range test here
        {RespLen(0xC3, 6, 0, {0x05, 0x00}), -5, kZebModuleType},
        {RespLen(0xC3, 5, 0), -4, kZebModuleType},
    };
    for (const auto& t : types)
    {
        link.Reply(t.answer);
        ModuleTypeID id = kZebModuleType;
        EXPECT_EQ(proto.ReadModuleTypeID(id), t.result);
        EXPECT_EQ(id, t.id);
        EXPECT_EQ(link.written.back(), (Bytes{0x83, 0x00, 0x03}));
    }

    link.Reply(Resp(0xDF, 0));
    EXPECT_EQ(proto.WriteModuleTypeID(kPelkModuleType), 0);
    EXPECT_EQ(link.written.back(), (Bytes{0x9F, 0x00, 0x04, 40}));
    // An acknowledgement must have length 4; one payload byte makes it -5 even though the status
    // is 0.
    link.Reply(RespLen(0xDF, 5, 0, {0}));
    EXPECT_EQ(proto.WriteModuleTypeID(kPelkModuleType), -5);

    uint8 major = 9, minor = 9;
    link.Reply(Resp(0xD5, 0, {0x02, 0x11}));
    EXPECT_EQ(proto.ReadReleaseVersion(major, minor), 0);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0x11);
    // The length promises two bytes but only the major one arrives. The 7 must not be stored, or
    // the caller would hold half of a new version.
    link.Reply(RespLen(0xD5, 6, 0, {0x07}));
    EXPECT_EQ(proto.ReadReleaseVersion(major, minor), -4);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0x11);

    link.Reply(Resp(0xD6, 0));
    EXPECT_EQ(proto.WriteReleaseVersion(3, 4), 0);
    // Length 5 is the 3 header bytes, then major and minor in that order.
    EXPECT_EQ(link.written.back(), (Bytes{0x96, 0x00, 0x05, 0x03, 0x04}));
}
} // namespace
