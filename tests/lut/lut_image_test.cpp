// Slot images built from LUT files, byte for byte.
#include "luttestutil.h"

namespace
{

struct Image3DCase
{
    const char* mFile;
    int mSize;
    int mFormat;
    // Expected first byte of the image. Bit 0 is set for size 17 and clear for 16, and the format
    // index sits in the two bits above it: a 17-point 3dl gives 1 << 1 | 1 = 0x03, a 16-point txt
    // 3 << 1 = 0x06.
    int mFlags;
    bool mReal;
};

// Indexed by mFormat in both case tables, so the order must match the format numbers used there
// and in the switch below.
const char* const kFormatNames[] = {"cube", "3dl", "lut", "txt"};

// GoogleTest needs unique names of letters, digits and underscores; the real or integer ending
// keeps the two 17-point cube cases apart.
std::string Name3D(const ::testing::TestParamInfo<Image3DCase>& info)
{
    const Image3DCase& c = info.param;
    return std::string(kFormatNames[c.mFormat]) + std::to_string(c.mSize) +
           (c.mReal ? "real" : "integer");
}

class LutImage3D : public LutTest, public ::testing::WithParamInterface<Image3DCase>
{
};

TEST_P(LutImage3D, MatchesTheSlotLayout)
{
    const Image3DCase& c = GetParam();
    const Table3D table = MakeTable3D(c.mSize, 4095, 7u + unsigned(c.mSize));
    QByteArray text;
    switch (c.mFormat)
    {
    case 0:
        text = CubeText3D(table, c.mReal);
        break;
    case 1:
        text = ThreeDlText(table);
        break;
    case 2:
        text = LutText3D(table);
        break;
    default:
        text = "max value 4095\n" + BlueFastestLines(table);
        break;
    }
    ASSERT_TRUE(Load(WriteInput(QString::fromLatin1(c.mFile), text), 2)) << Message().toStdString();
    const QByteArray image = WorkImage();
    ASSERT_EQ(image.size(), CLutIF::kSlotSize);
    // The flags are literals from the case table, which the expected-image builder is not given,
    // so this check does not depend on that builder.
    EXPECT_EQ(uchar(image.at(0)), c.mFlags);
    EXPECT_EQ(image, ExpectedImage3D(table, c.mFormat, "Film Look"));
    EXPECT_EQ(Message(), QStringLiteral("Lut OK"));
}

INSTANTIATE_TEST_SUITE_P(FormatsAndSizes, LutImage3D,
                         ::testing::Values(Image3DCase{"Film Look.cube", 17, 0, 0x01, true},
                                           Image3DCase{"Film Look.cube", 16, 0, 0x00, true},
                                           Image3DCase{"Film Look.cube", 17, 0, 0x01, false},
                                           Image3DCase{"Film Look.3dl", 17, 1, 0x03, false},
                                           Image3DCase{"Film Look.3dl", 16, 1, 0x02, false},
                                           Image3DCase{"Film Look.lut", 17, 2, 0x05, false},
                                           Image3DCase{"Film Look.txt", 16, 3, 0x06, false},
                                           Image3DCase{"Film Look.txt", 17, 3, 0x07, false}),
                         Name3D);

struct Image1DCase
{
    const char* mFile;
    int mEntries;
    int mMax;
    int mFormat;
    // Expected first byte. Bit 0 is set in every 1D case, the format index sits in the next two
    // bits, 0x10 marks a maximum of 4095 and 0x20 marks 4096 entries. A lut of 1024 entries up to
    // 4095 gives 0x10 + (2 << 1) + 1 = 0x15.
    int mFlags;
    bool mReal;
};

std::string Name1D(const ::testing::TestParamInfo<Image1DCase>& info)
{
    const Image1DCase& c = info.param;
    return std::string(kFormatNames[c.mFormat]) + std::to_string(c.mEntries) + "x" +
           std::to_string(c.mMax) + (c.mReal ? "real" : "integer");
}

class LutImage1D : public LutTest, public ::testing::WithParamInterface<Image1DCase>
{
};

TEST_P(LutImage1D, MatchesTheSlotLayout)
{
    const Image1DCase& c = GetParam();
    const Table1D table = MakeTable1D(c.mEntries, c.mMax, 11u + unsigned(c.mEntries));
    QByteArray text = "# generated\n";
    // Only the cube text carries domain lines; the other formats get the comment line and the bare
    // table.
    if (c.mFormat == 0)
        text += "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n";
    text += Lines1D(table, c.mReal);
    ASSERT_TRUE(Load(WriteInput(QString::fromLatin1(c.mFile), text), 3)) << Message().toStdString();
    const QByteArray image = WorkImage();
    EXPECT_EQ(uchar(image.at(0)), c.mFlags);
    EXPECT_EQ(image, ExpectedImage1D(table, c.mFormat, "gamma"));
}

INSTANTIATE_TEST_SUITE_P(FormatsAndSizes, LutImage1D,
                         ::testing::Values(Image1DCase{"gamma.cube", 4096, 4095, 0, 0x31, true},
                                           Image1DCase{"gamma.cube", 1024, 1023, 0, 0x01, true},
                                           Image1DCase{"gamma.cube", 1024, 1023, 0, 0x01, false},
                                           Image1DCase{"gamma.lut", 1024, 4095, 2, 0x15, false},
                                           Image1DCase{"gamma.lut", 4096, 4095, 2, 0x35, false},
                                           Image1DCase{"gamma.txt", 1024, 1023, 3, 0x07, false},
                                           Image1DCase{"gamma.txt", 4096, 1023, 3, 0x27, false}),
                         Name1D);

// Literal bytes at the places the converter is most particular about, so a mistake shared
// by the packer and the expected-image builder still shows.
TEST_F(LutTest, ThreeDImageBytesAtPlaneBoundariesAndPadding)
{
    Table3D table = MakeTable3D(17, 4095, 3);
    // Points are red, green, blue, so these set the blue values at entries 0, 1 and 16 of the
    // first row, which the literal bytes below rely on.
    table.mPoints[0] = {0, 0, 4095};
    table.mPoints[1] = {0, 0, 0};
    table.mPoints[16] = {0, 0, 0xABC};
    ASSERT_TRUE(Load(WriteInput("p.3dl", ThreeDlText(table)), 0));
    const QByteArray image = WorkImage();
    // A 17-point plane is stored as 18 x 18 x 18 entries of 12 bits, two entries in three bytes,
    // which makes 8748 bytes. Blue starts at 6524, green at 15272 and red at 24020, and red ends
    // at 32768.
    const int blue = 6524;
    // 4095 then 0 as the first pair of the blue plane.
    EXPECT_EQ(image.mid(blue, 3), QByteArray::fromHex("F0FF00"));
    // Cube point 16 of the first row and the row's padding entry.
    EXPECT_EQ(image.mid(blue + 3 * 8, 3), QByteArray::fromHex("C2AB21"));
    // Row 17 of the first plane is padding throughout.
    EXPECT_EQ(image.mid(blue + 3 * (17 * 18 / 2), 3), QByteArray::fromHex("232121"));
    // Ties the PlaneEntry helper to the bytes already checked literally, since the 16-point checks
    // below depend on it.
    EXPECT_EQ(PlaneEntry(image, 17, 0, 0), 4095);
    // The red plane fills the slot to its last byte, which is padding.
    EXPECT_EQ(uchar(image.at(32767)), 0x21);
    // The last three bytes of the green plane, just before red starts, are padding too.
    EXPECT_EQ(image.mid(24020 - 3, 3), QByteArray::fromHex("232121"));

    Table3D small = MakeTable3D(16, 4095, 5);
    ASSERT_TRUE(Load(WriteInput("s.3dl", ThreeDlText(small)), 0));
    const QByteArray image16 = WorkImage();
    EXPECT_EQ(PlaneEntry(image16, 16, 0, 0), small.mPoints[0][2]);
    EXPECT_EQ(PlaneEntry(image16, 16, 1, 4095), small.mPoints[4095][1]);
    EXPECT_EQ(PlaneEntry(image16, 16, 2, 4095), small.mPoints[4095][0]);
    // A 16-point plane has no padding: 4096 entries take 6144 bytes. Red starts at 18812 and ends
    // at 24956, and the remaining 7812 bytes of the slot stay 0xFF.
    EXPECT_EQ(image16.mid(18812 + 6144), QByteArray(7812, char(0xFF)));
}

TEST_F(LutTest, OneDImageWordsAreMsbAlignedAndRepeated)
{
    Table1D table = MakeTable1D(1024, 1023, 9);
    // Red, green, blue. The 10-bit values are shifted left by 6 and stored low byte first: 512
    // becomes 0x8000 (00 80), 1 becomes 0x0040 (40 00) and 1023 becomes 0xFFC0 (C0 FF).
    table.mEntries[1] = {1023, 512, 1};
    ASSERT_TRUE(Load(WriteInput("g.txt", Lines1D(table, false)), 1));
    const QByteArray image = WorkImage();
    // Entry 1 is words 4 to 7 of each table: green, blue, red.
    EXPECT_EQ(image.mid(6524 + 8, 8), QByteArray::fromHex("0080008000800080"));
    // Each table is 4096 words, or 8192 bytes, because the 1024 entries are each written four
    // times; entry 1 therefore starts 8 bytes into its table.
    EXPECT_EQ(image.mid(14716 + 8, 2), QByteArray::fromHex("4000"));
    EXPECT_EQ(image.mid(22908 + 8, 2), QByteArray::fromHex("C0FF"));
    // The third table ends at 22908 + 8192 = 31100, and the rest of the slot is 0xFF.
    EXPECT_EQ(image.mid(31100), QByteArray(1668, char(0xFF)));
}

TEST_F(LutTest, SlotNameIsTheBaseNameInUtf8WithinItsField)
{
    const Table1D table = MakeTable1D(1024, 1023, 1);
    const QByteArray lines = Lines1D(table, false);

    // Nothing stands before the first dot, so the base name is empty: the length byte is 0 and the
    // whole name field up to the first table at 6524 stays 0xFF.
    ASSERT_TRUE(Load(WriteInput(".hidden.txt", lines), 1));
    QByteArray image = WorkImage();
    EXPECT_EQ(image.at(1), 0);
    EXPECT_EQ(image.mid(2, 6522), QByteArray(6522, char(0xFF)));

    ASSERT_TRUE(Load(WriteInput(QStringLiteral("Grün.v2.txt"), lines), 1));
    image = WorkImage();
    // The name stops at the first dot, and the length byte counts UTF-8 bytes, not characters:
    // four characters, five bytes.
    EXPECT_EQ(image.mid(1, 6), QByteArray("\x05Gr\xC3\xBCn", 6));
    EXPECT_EQ(CLutIF::SlotNameFromImage(image), QStringLiteral("Grün"));

    // A file name cannot outgrow the field on this system, so the cut is checked directly:
    // 254 ASCII bytes and a two-byte character would need 256 bytes, and the character goes.
    EXPECT_EQ(CLutIF::SlotNameBytes(QString(254, QLatin1Char('a')) + QStringLiteral("é")),
              QByteArray(254, 'a'));
    // The length must fit in one byte, so 255 is the most a name can hold.
    EXPECT_EQ(CLutIF::SlotNameBytes(QString(300, QLatin1Char('a'))), QByteArray(255, 'a'));
    // 253 bytes and a two-byte character fill the field exactly, so here the character is kept.
    EXPECT_EQ(CLutIF::SlotNameBytes(QString(253, QLatin1Char('a')) + QStringLiteral("é")).size(),
              255);

    // In a slot filled with 0xFF the length byte reads 255, yet the result must be an empty name.
    EXPECT_EQ(CLutIF::SlotNameFromImage(QByteArray(CLutIF::kSlotSize, char(0xFF))), QString());
}

} // namespace
