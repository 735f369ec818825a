// Identity fields written by the host, stored by the converter and read
// back: both sides agree on widths, padding, cutting and decoding.

#include "e2e_rig.h"
#include "protocol/identitytext.h"

namespace
{
// Each test sends identity values through the host protocol, inspects what the simulated converter
// then holds, and reads them back to see what the host makes of them. The selector lets
// table-driven tests treat the text fields alike: Write and Read turn it into the matching
// protocol call, and Stored fetches the converter's raw bytes. Both name selectors lead to one
// store, so a write in one form is visible through the other. The tests go on to unset fields,
// which must display as empty, and to the numeric type and release values.
enum class Field
{
    kName8,
    kName16,
    kAssembly,
    kSerial,
};

// The switch has no default, so a value outside the enumerators ends in -1, which fails the
// callers' check for 0.
int Write(CCommProtocol& proto, Field field, const QString& text)
{
    switch (field)
    {
    case Field::kName8:
        return proto.WriteModuleName8(text);
    case Field::kName16:
        return proto.WriteModuleName16(text);
    case Field::kAssembly:
        return proto.WriteBoardAssemblyID(text);
    case Field::kSerial:
        return proto.WriteSerialID(text);
    }
    return -1;
}

int Read(CCommProtocol& proto, Field field, QString& text)
{
    switch (field)
    {
    case Field::kName8:
        return proto.ReadModuleName8(text);
    case Field::kName16:
        return proto.ReadModuleName16(text);
    case Field::kAssembly:
        return proto.ReadBoardAssemblyID(text);
    case Field::kSerial:
        return proto.ReadSerialID(text);
    }
    return -1;
}

// Gives the bytes with their zero padding, which the text read back no longer shows, so a padding
// error can be seen here only.
std::string Stored(const CSimConverter& sim, Field field)
{
    switch (field)
    {
    case Field::kName8:
    case Field::kName16:
        return sim.ModuleNameField();
    case Field::kAssembly:
        return sim.BoardAssemblyIDField();
    case Field::kSerial:
        return sim.SerialIDField();
    }
    return {};
}

using namespace std::string_literals;

TEST_F(E2ETest, TextFieldsTravelAndComeBack)
{
    // The last letter is one QChar but two bytes in UTF-8, so it tells a width counted in bytes
    // from one counted in characters.
    const QString cafe = QStringLiteral("Caf\u00e9");
    const struct
    {
        const char* mWhat;
        Field mField;
        QString mText;
        // Literals with inner zeros need the s suffix; a plain C string would end at the first
        // zero and the padding would go unchecked.
        std::string mStored; // the converter's field afterwards
        QString mReadBack;
    } cases[] = {
        {"short serial", Field::kSerial, "ABC", "ABC\0\0\0\0\0"s, "ABC"},
        {"long serial is cut", Field::kSerial, "ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH"},
        // The short name write fills the first half of the converter's 16-byte store.
        {"short name form", Field::kName8, "ABCDEFGHIJ", "ABCDEFGH"s + std::string(8, '\0'),
         "ABCDEFGH"},
        {"long name form", Field::kName16, "ABCDEFGHIJ", "ABCDEFGHIJ"s + std::string(6, '\0'),
         "ABCDEFGHIJ"},
        {"empty name", Field::kName16, "", std::string(16, '\0'), ""},
        {"two-byte character", Field::kAssembly, cafe, "Caf\xc3\xa9\0\0\0\0"s, cafe},
        {"cut before a half character", Field::kSerial, "ABCDEFG" + cafe.right(1), "ABCDEFG\0"s,
         "ABCDEFG"},
        {"exact width", Field::kAssembly, "123456789", "123456789", "123456789"},
    };
    // The rows share one converter, so each write must also clear what was there before: the empty
    // name follows a ten-letter one and still has to leave 16 zero bytes.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        ASSERT_EQ(Write(mProto, c.mField, c.mText), 0);
        EXPECT_EQ(Stored(mSim, c.mField), c.mStored);
        QString back;
        ASSERT_EQ(Read(mProto, c.mField, back), 0);
        EXPECT_EQ(back, c.mReadBack);
    }

    // One store behind both name forms.
    ASSERT_EQ(mProto.WriteModuleName16("Tovrex Box 4K"), 0);
    QString shortName;
    // The short read returns the first 8 of the 13 characters stored by the long write.
    ASSERT_EQ(mProto.ReadModuleName8(shortName), 0);
    EXPECT_EQ(shortName, "Tovrex B");
}

TEST_F(E2ETest, UnsetAndOddFieldsReadAsTheConverterHoldsThem)
{
    mSim.UnsetIdentityTexts();
    mSim.SetModuleTypeID(0xFF);
    for (const auto& [field, width] : {std::pair{Field::kName8, 8},
                                       {Field::kName16, 16},
                                       {Field::kAssembly, 9},
                                       {Field::kSerial, 8}})
    {
        QString text;
        ASSERT_EQ(Read(mProto, field, text), 0);
        // An unset byte is not valid UTF-8 and decodes to one U+FFFD, so the text is exactly as
        // long as the field is wide, 8 for a serial and 16 for the long name.
        EXPECT_EQ(text, QString(width, QChar(0xFFFD)));
    }
    // Starts at a value that is neither expected nor stored, so a read that leaves its output
    // alone is noticed.
    ModuleTypeID type = ModuleTypeID(42);
    ASSERT_EQ(mProto.ReadModuleTypeID(type), 0);
    EXPECT_EQ(type, 0) << "an unset type is no model";

    // Decoding ends at the first zero byte; the CD behind it stays in the store but is not shown.
    mSim.SetSerialIDField("AB\0CD\0\0\0"s);
    QString serial;
    ASSERT_EQ(mProto.ReadSerialID(serial), 0);
    EXPECT_EQ(serial, "AB");
}

// An erased field is an unset one: shown as an empty field is, whichever field and width.
TEST_F(E2ETest, ErasedFieldsShowAsUnsetOnes)
{
    mSim.UnsetIdentityTexts();
    for (Field field : {Field::kName8, Field::kName16, Field::kAssembly, Field::kSerial})
    {
        QString text;
        ASSERT_EQ(Read(mProto, field, text), 0);
        EXPECT_TRUE(IsErasedIdentityText(text));
        EXPECT_EQ(ShownIdentityText(text), QString());
    }
    // Written fields show as they are, an empty one included.
    for (const QString& written : {QStringLiteral("SN0001"), QString()})
    {
        ASSERT_EQ(mProto.WriteSerialID(written), 0);
        QString text;
        ASSERT_EQ(mProto.ReadSerialID(text), 0);
        // An empty field reads as no characters at all, so it is not erased although both display
        // as the same empty text.
        EXPECT_FALSE(IsErasedIdentityText(text));
        EXPECT_EQ(ShownIdentityText(text), written);
    }
    // A Latin-1 copy of an erased field.
    EXPECT_EQ(ShownIdentityText(QString(8, QChar(0x00FF))), QString());
}

TEST_F(E2ETest, TypeAndReleaseRoundTrip)
{
    for (int value : {0, 1, 0x2F, 0x7F, 0xFE, 0xFF})
    {
        SCOPED_TRACE(value);
        ASSERT_EQ(mProto.WriteModuleTypeID(ModuleTypeID(value)), 0);
        EXPECT_EQ(mSim.ModuleTypeID(), value);
        ModuleTypeID type = ModuleTypeID(42);
        ASSERT_EQ(mProto.ReadModuleTypeID(type), 0);
        // 0xFF is stored as written but reads back as 0, the same result as for an unset type; the
        // other values come back unchanged.
        EXPECT_EQ(type, value == 0xFF ? 0 : value);

        // The minor is the complement of the major and can't equal it, so swapped bytes would
        // show. Unlike the type, 0xFF is an ordinary value here.
        ASSERT_EQ(mProto.WriteReleaseVersion(uint8(value), uint8(255 - value)), 0);
        uint8 major = 0, minor = 0;
        ASSERT_EQ(mProto.ReadReleaseVersion(major, minor), 0);
        EXPECT_EQ(major, value);
        EXPECT_EQ(minor, 255 - value);
    }
}
} // namespace
