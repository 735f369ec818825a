// Reading LUT text files: refusals with their codes and messages, and the rules that decide
// which values reach the converter.
#include "luttestutil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <functional>
#include <vector>

namespace
{

// VYR_TEST_DATA, when set and not empty, wins over the folder compiled in, and the fixtures are
// then looked for in the lut folder below it.
QString FixturePath(const char* name)
{
    const QByteArray data = qgetenv("VYR_TEST_DATA");
    const QString folder = data.isEmpty() ? QStringLiteral(VYR_LUT_FIXTURES)
                                          : QString::fromLocal8Bit(data) + QStringLiteral("/lut");
    return folder + QLatin1Char('/') + QString::fromLatin1(name);
}

// A 17-point .3dl body whose data line number `line` (from 0) is replaced.
QByteArray ThreeDlWithLine(int line, const QByteArray& replacement)
{
    const Table3D table = MakeTable3D(17, 4095, 21);
    QList<QByteArray> lines = ThreeDlText(table).split('\n');
    lines[2 + line] = replacement;
    return lines.join('\n');
}

// The last line is ended too, so more text can be added straight after it.
QByteArray Repeat(const QByteArray& line, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text;
}

// One refused file with the code, the line and the message that the reader must give for it.
struct Malformed
{
    const char* mWhat;
    // The extension in this name matters, as it is checked against the slot. Without mText the
    // name is looked up in the fixture folder.
    const char* mFile;
    int mSlot;
    // A function and not the text itself, so that inputs of up to 16 MB are made when their case
    // runs and freed after it.
    std::function<QByteArray()> mText;
    int mCode;
    // 0 where the file is refused before any line is read.
    int mLine;
    // The message after the failure text and the empty line; %1 is the line.
    const char* mMessage;
};

// A total that differs from the declared size is reported where it shows: 4,912 lines after a size
// line end at 4913, and the first line too many for 16 points is 1 + 4,096 + 1 = 4098. A count
// that fits no size is reported at the first data line, as with the 4,000 lines. The line "1 2 x"
// does not count as data, so that file comes out short at its last line, 2 + 4,913 = 4915.
const Malformed kMalformed[] = {
    {"bad number in a 17-point .3dl", "a.3dl", 0, [] { return ThreeDlWithLine(100, "1 2 x"); }, -57,
     4915, "Error at line number %1 - Lut File missing entries"},
    {"data line with two numbers, size by count", "a.txt", 2,
     [] { return BlueFastestLines(MakeTable3D(17, 4095, 2)).replace("0 0 4095\n", "0 0\n"); }, -48,
     2, "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"4000 lines and no size", "a.cube", 0, [] { return Repeat("0 0 0", 4000); }, -48, 1,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"one line short of the declared size", "a.cube", 0,
     [] { return "LUT_3D_SIZE 17\n" + Repeat("0.5 0.5 0.5", 4912); }, -57, 4913,
     "Error at line number %1 - Lut File missing entries"},
    {"one line more than the declared size", "a.cube", 2,
     [] { return "LUT_3D_SIZE 16\n" + Repeat("0 0 0", 4097); }, -48, 4098,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"integer above 4095", "a.3dl", 0, [] { return ThreeDlWithLine(7, "0 4096 0"); }, -65, 10,
     "Error at line number %1 - Out of Range value (0-4095)"},
    {"negative integer", "a.3dl", 0, [] { return ThreeDlWithLine(0, "-1 0 0"); }, -65, 3,
     "Error at line number %1 - Out of Range value (0-4095)"},
    {"huge integer", "a.3dl", 0, [] { return ThreeDlWithLine(0, "99999999999999999999 0 0"); }, -65,
     3, "Error at line number %1 - Out of Range value (0-4095)"},
    {"real above one in a .cube, found after the last line", "a.cube", 0,
     [] { return "# x\n" + Repeat("0.25 0.5 0.75", 4912) + "1.5 0 0\n"; }, -65, 4914,
     "Error at line number %1 - Out of Range value (0-4095)"},
    {"overflowing real", "a.cube", 1, [] { return "1e999 0 0\n" + Repeat("0.5 0.5 0.5", 1023); },
     -65, 1, "Error at line number %1 - Out of Range value (0-1023)"},
    {"1D with 1000 lines", "a.txt", 1, [] { return "# x\n" + Repeat("1 2 3", 1000); }, -66, 2,
     "Error at line number %1 - Not a 10-bit/12-bit 1D-LUT file"},
    {"1D line with four numbers", "a.lut", 3, [] { return Repeat("1 2 3", 1023) + "1 2 3 4\n"; },
     -66, 1, "Error at line number %1 - Not a 10-bit/12-bit 1D-LUT file"},
    {"1D real above one", "a.cube", 3, [] { return Repeat("0.5 0.5 0.5", 1023) + "0 1.01 0\n"; },
     -65, 1024, "Error at line number %1 - Out of Range value (0-1023)"},
    {"513-byte comment", "a.3dl", 0, [] { return ThreeDlWithLine(40, "#" + QByteArray(512, 'x')); },
     -52, 43, "Error at line number %1 - Line Size Error"},
    {"513-byte line while counting ahead", "a.txt", 1,
     [] { return Repeat("1 2 3", 10) + QByteArray(513, ' ') + "\n" + Repeat("1 2 3", 1014); }, -52,
     11, "Error at line number %1 - Line Size Error"},
    {"keyword repeated", "title_repeated.cube", 0, nullptr, -51, 3,
     "Error at line number %1 - Keyword Repeated"},
    {"domain reversed", "domain_reversed.cube", 2, nullptr, -49, 5,
     "Domain boundary is reversed (DOMAIN_MIN >= DOMAIN_MAX) for one of the three channels"},
    {"domain wider than 0 to 1", "domain_wide.cube", 0, nullptr, -69, 5,
     "Domain other than 0.0 to 1.0 is not supported (DOMAIN_MIN must be 0.0 and DOMAIN_MAX 1.0 "
     "for all three channels)"},
    {"1D domain below 0", "domain_wide_1d.cube", 1, nullptr, -69, 3,
     "Domain other than 0.0 to 1.0 is not supported (DOMAIN_MIN must be 0.0 and DOMAIN_MAX 1.0 "
     "for all three channels)"},
    {"LUT_3D_SIZE 33", "size_33.cube", 0, nullptr, -48, 2,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"max value 4096", "max_value_4096.txt", 0, nullptr, -58, 2,
     "Error at line number %1 - Output bit depth cannot exceed 12. (0-4095) is the maximum "
     "permissible range on the output"},
    {"Mesh 3 12", "mesh_3_12.3dl", 2, nullptr, -48, 2,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"Mesh 4 13", "mesh_4_13.lut", 0, nullptr, -58, 2,
     "Error at line number %1 - Output bit depth cannot exceed 12. (0-4095) is the maximum "
     "permissible range on the output"},
    {"tag with BitDepth 13", "tag_bitdepth_13.txt", 0, nullptr, -58, 1,
     "Error at line number %1 - Output bit depth cannot exceed 12. (0-4095) is the maximum "
     "permissible range on the output"},
    {"tag with N 33", "tag_n_33.txt", 0, nullptr, -48, 1,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"CR LF line ends", "crlf_fault.cube", 0, nullptr, -48, 3,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"CR line ends", "cr_fault.cube", 0, nullptr, -48, 3,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"3D file of comments", "comments_only.cube", 0, nullptr, -48, 3,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"1D file of comments", "comments_only.txt", 1, nullptr, -66, 3,
     "Error at line number %1 - Not a 10-bit/12-bit 1D-LUT file"},
    {"upper-case extension", "a.CUBE", 0, [] { return QByteArray("0 0 0\n"); }, -46, 0,
     "File extension not supported"},
    {".3dl for a 1D slot", "a.3dl", 1, [] { return QByteArray("0 0 0\n"); }, -46, 0,
     "File extension not supported"},
    {"no extension", "cube", 0, [] { return QByteArray("0 0 0\n"); }, -46, 0,
     "File extension not supported"},
    // Other writers' name for the domain, with the same limits.
    {"3D input range 0 to 4", "a.cube", 0,
     [] { return "LUT_3D_SIZE 17\nLUT_3D_INPUT_RANGE 0.0 4.0\n" + Repeat("0.5 0.5 0.5", 4913); },
     -69, 2,
     "Domain other than 0.0 to 1.0 is not supported (DOMAIN_MIN must be 0.0 and DOMAIN_MAX 1.0 "
     "for all three channels)"},
    {"1D input range from -0.5", "a.cube", 1,
     [] { return "lut_1d_input_range -0.5 1\n" + Repeat("0.5 0.5 0.5", 1024); }, -69, 1,
     "Domain other than 0.0 to 1.0 is not supported (DOMAIN_MIN must be 0.0 and DOMAIN_MAX 1.0 "
     "for all three channels)"},
    {"input range without its maximum", "a.cube", 0,
     [] { return "LUT_3D_INPUT_RANGE 0.0\n" + Repeat("0.5 0.5 0.5", 4913); }, -69, 1,
     "Domain other than 0.0 to 1.0 is not supported (DOMAIN_MIN must be 0.0 and DOMAIN_MAX 1.0 "
     "for all three channels)"},
    // Bounds that are not numbers: the domain cannot be read, so it is not taken for 0 to 1.
    {"3D domain minimum nan", "a.cube", 0,
     [] { return "TITLE \"x\"\nDOMAIN_MIN nan nan nan\n" + Repeat("0.5 0.5 0.5", 4913); }, -69, 2,
     "Domain other than 0.0 to 1.0 is not supported (DOMAIN_MIN must be 0.0 and DOMAIN_MAX 1.0 "
     "for all three channels)"},
    {"1D domain maximum inf", "a.cube", 3,
     [] { return "# x\nDOMAIN_MAX inf inf inf\n" + Repeat("0.5 0.5 0.5", 1024); }, -69, 2,
     "Domain other than 0.0 to 1.0 is not supported (DOMAIN_MIN must be 0.0 and DOMAIN_MAX 1.0 "
     "for all three channels)"},
    {"one bound of three not a number", "a.cube", 0,
     [] { return "DOMAIN_MAX 1 NaN 1\nLUT_3D_SIZE 17\n" + Repeat("0.5 0.5 0.5", 4913); }, -69, 1,
     "Domain other than 0.0 to 1.0 is not supported (DOMAIN_MIN must be 0.0 and DOMAIN_MAX 1.0 "
     "for all three channels)"},
    // Grading tools' usual sizes: refused for their size, however many lines they have.
    {"LUT_3D_SIZE 33 with its 35,937 lines", "a.cube", 0,
     [] { return "LUT_3D_SIZE 33\n" + Repeat("0.5 0.5 0.5", 33 * 33 * 33); }, -48, 1,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"26-point cube after its title", "a.cube", 2,
     [] { return "TITLE \"grade\"\nLUT_3D_SIZE 26\n" + Repeat("0 0 0", 26 * 26 * 26); }, -48, 2,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"33-point .3dl by its shaper line", "a.3dl", 0,
     []
     {
         // Spreads 33 points evenly over 0 to 1023, rounded down: 0, 31, 63 and so on up to 1023.
         // Their number on the line gives away the size of the cube.
         QByteArray shaper;
         for (int i = 0; i < 33; ++i)
             shaper += QByteArray::number(i * 1023 / 32) + (i < 32 ? " " : "\n");
         return "# grade\n" + shaper + Repeat("0 0 0", 33 * 33 * 33);
     },
     -48, 2, "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    {"17 points declared, 33 given", "a.cube", 0,
     [] { return "LUT_3D_SIZE 17\n" + Repeat("0 0 0", 33 * 33 * 33); }, -48, 4915,
     "Error at line number %1 - Not a 16pt/17pt 3D-LUT file"},
    // A file that never says its size is cut at the line cap, before it is counted.
    {"35,937 data lines and no size", "a.3dl", 0, [] { return Repeat("0 0 0", 33 * 33 * 33); }, -72,
     16384, "File too long for a LUT (more than 16384 lines or 16 MB)"},
    {"1D cube of 65,536 entries", "a.cube", 1,
     [] { return "LUT_1D_SIZE 65536\n" + Repeat("0.5 0.5 0.5", 65536); }, -72, 16384,
     "File too long for a LUT (more than 16384 lines or 16 MB)"},
    // Cut at the line cap: line ends alone, or lines no table has.
    {"8 MB of CR", "a.cube", 0, [] { return QByteArray(8 * 1024 * 1024, '\r'); }, -72, 16384,
     "File too long for a LUT (more than 16384 lines or 16 MB)"},
    {"a million one-character lines", "a.txt", 0, [] { return Repeat("x", 1000000); }, -72, 16384,
     "File too long for a LUT (more than 16384 lines or 16 MB)"},
    {"missing file", "missing.cube", 0, nullptr, -45, 0,
     "Error at line number %1 - File Open Error"},
    // Refused before it is read: far bigger than any table could be.
    {"file above 16 MB", "big.cube", 0, [] { return QByteArray(16 * 1024 * 1024 + 1, '#'); }, -72,
     0, "File too long for a LUT (more than 16384 lines or 16 MB)"},
};

// Takes each case through the loader and checks the code, the line and the message separately,
// because some messages do not contain the line.
TEST_F(LutTest, MalformedFilesFailWithTheirCodeLineAndMessage)
{
    for (const Malformed& c : kMalformed)
    {
        SCOPED_TRACE(c.mWhat);
        const QString path =
            c.mText ? WriteInput(QString::fromLatin1(c.mFile), c.mText()) : FixturePath(c.mFile);
        // The work file starts out holding an earlier image.
        WriteAll(mLut->ImagePath(), QByteArray(CLutIF::kSlotSize, 'x'));
        EXPECT_FALSE(Load(path, c.mSlot));
        EXPECT_EQ(mLut->ResultCode(), c.mCode);
        EXPECT_EQ(mLut->LineIndex(), c.mLine);
        QString message;
        // The return value repeats the code while the text goes out through the pointer, so both
        // ways of asking have to agree.
        EXPECT_EQ(LutResultMessage(mLut.get(), &message), c.mCode);
        // The line goes in by replace and not by arg, as the messages about the domain, the
        // extension and the length have no %1, and arg would log a warning for those.
        const QString expected =
            QStringLiteral("Failed to write to %1\n\n").arg(CLutIF::SlotLabel(c.mSlot)) +
            QString::fromLatin1(c.mMessage).replace(QLatin1String("%1"), QString::number(c.mLine));
        EXPECT_EQ(message, expected);
        // The earlier image must be gone, so that a refused file cannot leave an old table behind
        // to be taken for the new one.
        EXPECT_EQ(WorkImage().size(), 0);
    }
}

// The lines the LUT area logs while a handler is installed.
std::vector<QString> sLutLines;

// Qt takes a plain function as its message handler, with no object to carry state, hence the list
// at file scope. Lines of other categories are dropped while it is installed.
void RecordLutLine(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("vyr.lut"))
        sLutLines.push_back(text);
}

// A refused file is the dialog's to tell: by default the reader says nothing on stderr, and
// its reasons are the LUT area's debug lines.
TEST_F(LutTest, RefusalsAreQuietUnlessTheLutAreaIsTurnedOn)
{
    // Kept to be put back, as the handler belongs to the whole process and would go on recording
    // during later tests.
    const QtMessageHandler previous = qInstallMessageHandler(RecordLutLine);
    // The list outlives a single run of the test, so it is emptied before use.
    sLutLines.clear();
    for (const Malformed& c : kMalformed)
    {
        const QString path =
            c.mText ? WriteInput(QString::fromLatin1(c.mFile), c.mText()) : FixturePath(c.mFile);
        // EXPECT and not ASSERT, so that a failing case does not leave the test before the handler
        // is restored.
        EXPECT_FALSE(Load(path, c.mSlot)) << c.mWhat;
    }
    // Copied before the area is turned on, so the lines of the next load are not counted among the
    // quiet ones.
    const std::vector<QString> quiet = sLutLines;

    QLoggingCategory::setFilterRules(QStringLiteral("vyr.lut.debug=true"));
    EXPECT_FALSE(Load(FixturePath("size_33.cube"), 0));
    // An empty rule text takes back the rule set above, so that it does not reach later tests.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    // Reported once the old handler is back, with one failure for each line that should not have
    // been logged.
    for (const QString& line : quiet)
        ADD_FAILURE() << line.toStdString();
    // ASSERT here guards the call of back() below, which is undefined on an empty list.
    ASSERT_FALSE(sLutLines.empty());
    EXPECT_EQ(sLutLines.back(), QStringLiteral("CLutIF::ParseTableRow() - Cube size out of range"));
}

// A home folder may hold any character, a placeholder's percent sign too: the slot images'
// paths keep it as it is.
TEST_F(LutTest, SlotImagePathsKeepAHomeFolderWithPercentSigns)
{
    // If the paths were put together by chained arg calls, the %1 and %2 in this name would be
    // taken for places to fill in.
    const QString home = mHome.filePath(QStringLiteral("a%1b%2"));
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", home.toLocal8Bit());
    // A new object is needed, because mLut took its folder from HOME before the change.
    const CLutIF lut;
    EXPECT_EQ(lut.WorkFolder(), home + QStringLiteral("/Vyr Trimdeck"));
    EXPECT_EQ(lut.SectorPath(2), home + QStringLiteral("/Vyr Trimdeck/sector2.mem"));
    EXPECT_EQ(lut.ImagePath(), home + QStringLiteral("/Vyr Trimdeck/vyrlut.mem"));
}

TEST_F(LutTest, FreshObjectReportsOkAndCreatesOnlyTheWorkFolder)
{
    EXPECT_EQ(mLut->ResultCode(), 0);
    EXPECT_EQ(mLut->MaxValue(), 4095);
    EXPECT_EQ(mLut->WorkFolder(), mHome.filePath(QStringLiteral("Vyr Trimdeck")));
    EXPECT_EQ(mLut->ImagePath(), mHome.filePath(QStringLiteral("Vyr Trimdeck/vyrlut.mem")));
    EXPECT_TRUE(QFileInfo(mLut->WorkFolder()).isDir());
    // The folder stays empty until something is loaded or read. The chain tests build on this when
    // they expect no .mem files at their end.
    EXPECT_TRUE(
        QDir(mLut->WorkFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QString message;
    EXPECT_EQ(LutResultMessage(mLut.get(), &message), 0);
    EXPECT_EQ(message, QStringLiteral("Lut OK"));
    // A null interface is a permitted argument with a code and a text of its own.
    EXPECT_EQ(LutResultMessage(nullptr, &message), -67);
    EXPECT_EQ(message, QStringLiteral("LUT Interface is not defined"));
}

TEST_F(LutTest, UnknownLinesAreSkippedAndSizeComesFromTheCount)
{
    const Table3D table = MakeTable3D(17, 4095, 4);
    // The last argument leaves the size line out, so the one put in front below, with its trailing
    // blank, is the only one in the file.
    QByteArray text = CubeText3D(table, true, false);
    // Trailing blank: not the size keyword, so the 4913 lines decide the size.
    text.prepend("LUT_3D_SIZE 17 \nLUT_3D_INPUT_RANGE 0.0 1.0\nwhat is this\n");
    ASSERT_TRUE(Load(WriteInput("skip.cube", text), 0)) << Message().toStdString();
    // The second argument goes with the extension: 0 for .cube, 1 for .3dl, 2 for .lut and 3 for
    // .txt. The name in the image is the file's name without its extension.
    EXPECT_EQ(WorkImage(), ExpectedImage3D(table, 0, "skip"));

    // The same table with 16 points and no size line at all.
    const Table3D small = MakeTable3D(16, 4095, 4);
    // 16 x 16 x 16 makes 4,096 lines and 17 x 17 x 17 makes 4,913, so the count alone tells the
    // two sizes apart.
    ASSERT_TRUE(Load(WriteInput("small.cube", CubeText3D(small, false, false)), 0));
    EXPECT_EQ(WorkImage(), ExpectedImage3D(small, 0, "small"));

    // A blank line after every entry stays within the bound on lines.
    QByteArray spaced = CubeText3D(table, true);
    // Turns each line end into two CR LF pairs. The 4,913 data lines then make about 9,800 lines,
    // below the cap of 16,384. If CR and LF counted as separate line ends there would be more than
    // 19,600, and the file would be refused.
    spaced.replace("\n", "\r\n\r\n");
    ASSERT_TRUE(Load(WriteInput("spaced.cube", spaced), 0)) << Message().toStdString();
    EXPECT_EQ(WorkImage(), ExpectedImage3D(table, 0, "spaced"));
}

TEST_F(LutTest, LinesUpTo512BytesAreAccepted)
{
    const Table3D table = MakeTable3D(17, 4095, 8);
    QList<QByteArray> lines = ThreeDlText(table).split('\n');
    // Exactly 512 bytes, the # and 511 more. The refused lines in the table of malformed files
    // begin at 513.
    lines.insert(10, "#" + QByteArray(511, 'x'));
    // Index 12 is a data line after the insert. Blanks in front fill it up to 512 bytes in all and
    // leave its numbers as they are.
    lines[12] = QByteArray(512 - lines[12].size(), ' ') + lines[12];
    ASSERT_TRUE(Load(WriteInput("long.3dl", lines.join('\n')), 0)) << Message().toStdString();
    EXPECT_EQ(WorkImage(), ExpectedImage3D(table, 1, "long"));
}

// A header declaring fewer than 12 bits still fills the converter's 12-bit 3D planes.
TEST_F(LutTest, ThreeDTablesWithASmallerRangeAreScaledTo12Bits)
{
    const Table3D table = MakeTable3D(17, 1023, 12);
    Table3D scaled = table;
    // v * 4095 / 1023 rounded to the nearest whole number in integer arithmetic, by doubling both
    // sides and adding half the divisor: 512 gives (512 * 8190 + 1023) / 2046 = 2050.
    for (Rgb& rgb : scaled.mPoints)
        for (int& v : rgb)
            v = (v * 4095 * 2 + 1023) / (1023 * 2);
    // One body serves all the headers, so the cases differ in how ten bits are declared and not in
    // the table.
    const QByteArray lines = BlueFastestLines(table);
    const struct
    {
        const char* mFile;
        int mFormat;
        QByteArray mHeader;
    } headers[] = {
        {"ten.txt", 3, "max value 1023\n"},
        {"ten.3dl", 1, "Mesh 4 10\n"},
        {"ten.lut", 2, "3DMESH\nMesh 4 10\n"},
        // A blank inside the name must not move N and BitDepth.
        {"ten.txt", 3, "<LUT3D name='my grade N=' N='17' BitDepth='10'>\n"},
    };
    for (const auto& h : headers)
    {
        SCOPED_TRACE(h.mHeader.constData());
        ASSERT_TRUE(Load(WriteInput(QString::fromLatin1(h.mFile), h.mHeader + lines), 2))
            << Message().toStdString();
        // The image is expected under the name ten in each case, also for the tag: its name
        // attribute does not replace the file's name.
        EXPECT_EQ(WorkImage(), ExpectedImage3D(scaled, h.mFormat, "ten"));
    }

    // Reals go through the declared range first: 0.5 of 1023 is 512, which plays as 2050.
    QByteArray half = "max value 1023\n" + Repeat("0.5 1.0 0", 4913);
    ASSERT_TRUE(Load(WriteInput("half.txt", half), 0));
    const QByteArray image = WorkImage();
    // Plane 2 holds the first number of a line, plane 1 the second and plane 0 the third, so 0.5
    // 1.0 0 is checked from plane 2 down.
    EXPECT_EQ(PlaneEntry(image, 17, 2, 0), 2050);
    EXPECT_EQ(PlaneEntry(image, 17, 1, 0), 4095);
    EXPECT_EQ(PlaneEntry(image, 17, 0, 0), 0);
}

TEST_F(LutTest, CubeNumbersAreRealsWhenAnyValueIsWrittenAsAReal)
{
    // Integers only: the numbers are codes.
    ASSERT_TRUE(Load(WriteInput("codes.cube", Repeat("0 0 1", 4913)), 0));
    // With no real in the file, 1 is the code 1 out of 4095 and not full scale.
    EXPECT_EQ(PlaneEntry(WorkImage(), 17, 0, 5), 1);

    // One real value turns every number of the file into a real.
    ASSERT_TRUE(Load(WriteInput("mixed.cube", "0.0 0 1\n" + Repeat("0 0 1", 4912)), 0));
    QByteArray image = WorkImage();
    // The 0.0 on the first line makes the 1 beside it full scale, 4095.
    EXPECT_EQ(PlaneEntry(image, 17, 0, 0), 4095);
    // Entry 5 comes from a line written in integers alone, so the rule reaches beyond the line
    // that holds the real.
    EXPECT_EQ(PlaneEntry(image, 17, 0, 5), 4095);
    EXPECT_EQ(PlaneEntry(image, 17, 2, 5), 0);

    // The same holds for a 1D table, whose range comes from its entry count.
    ASSERT_TRUE(Load(WriteInput("mixed1d.cube", Repeat("0 1 1", 1023) + "0.5 1 1e0\n"), 1));
    // The reals stand on the last line of this file, so how to read the first entry is not settled
    // until the whole table has been seen.
    image = WorkImage();
    // The third number of the first line. As a real, 1 is 1023 in a 10-bit table; shifted left by
    // 6 bits that is 0xFFC0, stored low byte first.
    EXPECT_EQ(image.mid(6524, 2), QByteArray::fromHex("C0FF"));
    // The first number of the last line, entry 1023 at 8 bytes an entry. 0.5 of 1023 rounds up to
    // 512, which shifted left by 6 bits is 0x8000. Its plane starts 16,384 bytes after the one
    // above, two planes of 1,024 entries further on.
    EXPECT_EQ(image.mid(22908 + 8 * 1023, 2), QByteArray::fromHex("0080"));

    // 0.5 of 4095 is 2047.5, rounded up.
    ASSERT_TRUE(Load(WriteInput("half.cube", Repeat("0.5 0.5 0.5", 4096)), 0));
    EXPECT_EQ(PlaneEntry(WorkImage(), 16, 1, 100), 2048);
}

TEST_F(LutTest, OneDRangeFollowsTheLargestValue)
{
    Table1D table = MakeTable1D(1024, 1023, 30);
    ASSERT_TRUE(Load(WriteInput("ten.txt", Lines1D(table, false)), 1));
    EXPECT_EQ(uchar(WorkImage().at(0)), 0x07);
    // A single value above 1023 is enough to make the whole table 12-bit.
    table.mEntries[7] = {0, 1024, 0};
    // The expected image is built from this table, so its range has to be raised along with the
    // entry.
    table.mMax = 4095;
    ASSERT_TRUE(Load(WriteInput("twelve.txt", Lines1D(table, false)), 1));
    EXPECT_EQ(WorkImage(), ExpectedImage1D(table, 3, "twelve"));

    // Reals between 0 and 1 in a header-less file are a 10-bit table.
    Table1D real = MakeTable1D(4096, 1023, 31);
    // The table has 4,096 entries and still stays at 1023: for reals in a .txt file the number of
    // entries does not raise the range.
    ASSERT_TRUE(Load(WriteInput("real.txt", Lines1D(real, true)), 3));
    EXPECT_EQ(WorkImage(), ExpectedImage1D(real, 3, "real"));
}

TEST_F(LutTest, EveryNonEmptyEntryAddsAnImage)
{
    const Table1D first = MakeTable1D(1024, 1023, 40);
    const Table1D second = MakeTable1D(4096, 4095, 41);
    // Positions 0 and 2 are filled and both files are read as curves. The slot passed to
    // LoadLutFile decides the kind of table, not the position in the list.
    const QStringList files = {WriteInput("first.txt", Lines1D(first, false)), QString(),
                               WriteInput("second.lut", Lines1D(second, false)), QString()};
    ASSERT_TRUE(mLut->LoadLutFile(files, 1));
    // The images stand one after the other in list order, so this work file is two slots long. An
    // upload refuses an image longer than one slot, which is why a transfer fills a single entry.
    EXPECT_EQ(WorkImage(),
              ExpectedImage1D(first, 3, "first") + ExpectedImage1D(second, 2, "second"));
}

TEST_F(LutTest, TheChosenFileIsNeverAltered)
{
    const QByteArray good = ThreeDlText(MakeTable3D(17, 4095, 50));
    const QByteArray bad = ThreeDlWithLine(3, "0 0 5000");
    // One text loads and the other is refused for its 5000. Both ways out of the loader must leave
    // the file alone.
    for (const QByteArray& text : {good, bad})
    {
        const QString path = WriteInput("mine.3dl", text);
        // Set after the file is written, so the comparison below does not depend on the
        // permissions a new file happens to get.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QFileInfo before(path);
        const QDateTime modified = before.lastModified();
        // The result is left unchecked on purpose, as it differs between the two texts.
        Load(path, 0);
        // A second QFileInfo, because the first keeps what it has already read about the file and
        // would not show a change.
        const QFileInfo after(path);
        EXPECT_EQ(ReadAll(path), text);
        EXPECT_EQ(after.lastModified(), modified);
        // Qt reports the current user's rights beside the owner's. The test owns the file, so the
        // two flags set above come back as four.
        EXPECT_EQ(after.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
}

TEST_F(LutTest, NonRegularFilesAreNotRead)
{
    // The folder has a supported extension, so the refusal must come from its not being a regular
    // file.
    ASSERT_TRUE(QDir(mHome.path()).mkpath(QStringLiteral("in/folder.cube")));
    EXPECT_FALSE(Load(InputPath("folder.cube"), 0));
    // The same code as for a file that does not exist.
    EXPECT_EQ(mLut->ResultCode(), -45);
}

} // namespace
