// Writing slot images back as LUT text files: the text, round trips through the reader, and
// refusals that leave the destination alone.
#include "luttestutil.h"

#include "base/files/filewrite.h"

#include <QDir>
#include <QFileInfo>

namespace
{

struct RoundTrip
{
    const char* mFile;
    int mSlot;
    int mSize; // 3D points per axis, or 1D entries
    int mMax;  // 1D output range
};

class LutRoundTrip : public LutTest, public ::testing::WithParamInterface<RoundTrip>
{
};

QByteArray SourceText(const RoundTrip& c, const QString& extension)
{
    if (CLutIF::IsSlot3D(c.mSlot))
    {
        const Table3D table = MakeTable3D(c.mSize, 4095, unsigned(c.mSize) * 3u);
        if (extension == QLatin1String("cube"))
            return CubeText3D(table, true);
        if (extension == QLatin1String("3dl"))
            return ThreeDlText(table);
        return LutText3D(table);
    }
    Table1D table = MakeTable1D(c.mSize, c.mMax, unsigned(c.mSize + c.mMax));
    return Lines1D(table, extension == QLatin1String("cube"));
}

TEST_P(LutRoundTrip, ImageToFileToImageIsIdentical)
{
    const RoundTrip& c = GetParam();
    const QString name = QString::fromLatin1(c.mFile);
    const QString extension = QFileInfo(name).suffix();
    ASSERT_TRUE(Load(WriteInput(name, SourceText(c, extension)), c.mSlot))
        << Message().toStdString();
    const QByteArray image = WorkImage();
    PutSector(c.mSlot, image);

    // An existing destination is replaced whole.
    const QString destination = OutputPath(name);
    WriteAll(destination, "old contents\n");
    ASSERT_TRUE(mLut->SaveLutFile(c.mSlot, destination)) << Message().toStdString();
    EXPECT_EQ(Message(), QStringLiteral("Lut OK"));
    const QByteArray text = ReadAll(destination);
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_TRUE(text.endsWith('\n'));

    ASSERT_TRUE(Load(destination, c.mSlot)) << Message().toStdString();
    EXPECT_EQ(WorkImage(), image);
}

std::string RoundTripName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    std::string name = QString::fromLatin1(info.param.mFile).remove(QLatin1Char('.')).toStdString();
    return name + std::to_string(info.param.mSize) + "x" + std::to_string(info.param.mMax);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriterFormat, LutRoundTrip,
    ::testing::Values(RoundTrip{"grade.cube", 0, 17, 0}, RoundTrip{"grade.cube", 2, 16, 0},
                      RoundTrip{"grade.3dl", 0, 17, 0}, RoundTrip{"grade.3dl", 2, 16, 0},
                      RoundTrip{"grade.lut", 2, 17, 0}, RoundTrip{"ramp.cube", 1, 1024, 1023},
                      RoundTrip{"ramp.cube", 3, 4096, 4095}, RoundTrip{"ramp.lut", 1, 1024, 4095},
                      RoundTrip{"ramp.lut", 3, 4096, 1023}, RoundTrip{"ramp.txt", 1, 1024, 1023},
                      RoundTrip{"ramp.txt", 3, 4096, 4095}),
    RoundTripName);

TEST_F(LutTest, ThreeDFilesHaveTheirHeaderAndOrder)
{
    Table3D table = MakeTable3D(17, 4095, 60);
    table.mPoints[0] = {4095, 2048, 0};
    // Every 12-bit value appears, so each one's six-decimal text is checked.
    for (size_t k = 1; k < table.mPoints.size(); ++k)
        table.mPoints[k] = {int(k % 4096), int((k * 7) % 4096), int((k * 13) % 4096)};
    PutSector(0, ExpectedImage3D(table, 1, "grade"));

    ASSERT_TRUE(mLut->SaveLutFile(0, OutputPath("grade.cube")));
    QList<QByteArray> lines = ReadAll(OutputPath("grade.cube")).split('\n');
    ASSERT_EQ(lines.size(), 6 + 4913 + 1);
    EXPECT_EQ(lines[0], "#17pt 3DLUT created by Vyr Dye-bin");
    EXPECT_TRUE(lines[1].startsWith('#'));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "LUT_3D_SIZE 17");
    EXPECT_EQ(lines[4], "DOMAIN_MIN 0.0 0.0 0.0");
    EXPECT_EQ(lines[5], "DOMAIN_MAX 1.0 1.0 1.0");
    EXPECT_EQ(lines[6], "1.000000 0.500122 0.000000");
    // Red runs fastest: the second line is the point with red index 1.
    const Rgb& red1 = table.mPoints[289];
    EXPECT_EQ(lines[7], QByteArray::number(red1[0] / 4095.0, 'f', 6) + ' ' +
                            QByteArray::number(red1[1] / 4095.0, 'f', 6) + ' ' +
                            QByteArray::number(red1[2] / 4095.0, 'f', 6));
    const QByteArray cube = ReadAll(OutputPath("grade.cube"));
    const QByteArray reference = CubeText3D(table, true);
    EXPECT_EQ(cube.mid(cube.indexOf("DOMAIN_MAX 1.0 1.0 1.0\n") + 23),
              reference.mid(reference.indexOf("\n\n") + 2));

    ASSERT_TRUE(mLut->SaveLutFile(0, OutputPath("grade.3dl")));
    lines = ReadAll(OutputPath("grade.3dl")).split('\n');
    ASSERT_EQ(lines.size(), 3 + 4913 + 1);
    EXPECT_EQ(lines[2], "0 64 128 192 256 320 384 448 512 576 640 704 768 832 896 960 1023");
    EXPECT_EQ(lines[3], "4095 2048 0");
    EXPECT_EQ(lines.mid(3, 4913).join('\n') + '\n', BlueFastestLines(table));

    ASSERT_TRUE(mLut->SaveLutFile(0, OutputPath("grade.lut")));
    const QByteArray lut = ReadAll(OutputPath("grade.lut"));
    EXPECT_TRUE(lut.contains("\n\n3DMESH\nMesh 4 12\n\n4095 2048 0\n"));
    EXPECT_TRUE(
        lut.endsWith("\n\n#Tokens required by applications - do not edit\nLUT8\ngamma 1.0\n"));

    const Table3D small = MakeTable3D(16, 4095, 61);
    PutSector(2, ExpectedImage3D(small, 0, "small"));
    ASSERT_TRUE(mLut->SaveLutFile(2, OutputPath("small.3dl")));
    lines = ReadAll(OutputPath("small.3dl")).split('\n');
    EXPECT_EQ(lines[0], "#16pt 3DLUT created by Vyr Dye-bin");
    EXPECT_EQ(lines[2], "0 64 128 192 256 320 384 448 512 576 640 704 768 832 896 960");
}

TEST_F(LutTest, OneDFilesHaveTheirHeaderAndOneLinePerEntry)
{
    const Table1D table = MakeTable1D(1024, 1023, 70);
    PutSector(1, ExpectedImage1D(table, 3, "ramp"));
    const struct
    {
        const char* mFile;
        QByteArray mHeader;
        bool mReal;
    } files[] = {
        {"ramp.txt", "", false},
        {"ramp.lut", "\nLUT: 3 1024\n", false},
        {"ramp.cube", "\nLUT_1D_SIZE 1024\nDOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n", true},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.mFile);
        ASSERT_TRUE(mLut->SaveLutFile(1, OutputPath(QString::fromLatin1(f.mFile))));
        const QByteArray text = ReadAll(OutputPath(QString::fromLatin1(f.mFile)));
        EXPECT_TRUE(text.startsWith("#10 bit 1DLUT with 1024 entries created by Vyr Dye-bin\n#"));
        const int body = text.indexOf('\n', text.indexOf('\n') + 1) + 1;
        EXPECT_EQ(text.mid(body), f.mHeader + Lines1D(table, f.mReal));
    }

    // 4096 entries with 12-bit values.
    Table1D wide = MakeTable1D(4096, 4095, 71);
    PutSector(3, ExpectedImage1D(wide, 2, "wide"));
    ASSERT_TRUE(mLut->SaveLutFile(3, OutputPath("wide.txt")));
    const QByteArray text = ReadAll(OutputPath("wide.txt"));
    EXPECT_TRUE(text.startsWith("#12 bit 1DLUT with 4096 entries created by Vyr Dye-bin\n"));
    EXPECT_TRUE(text.endsWith(Lines1D(wide, false)));
}

struct Refusal
{
    const char* mWhat;
    int mSlot;
    const char* mFile; // empty: no path given
    int mSector;       // 0 none, 1 good 17-point, 2 good 16-point, 3 short, 4 erased
    int mCode;
    const char* mMessage;
};

const Refusal kRefusals[] = {
    {"no path", 0, "", 1, -60,
     "Error at line number 0 - No file selected for reading LUT from flash"},
    {"capital extension", 0, "keep.CUBE", 1, -46, "File extension not supported"},
    {".txt for a 3D slot", 2, "keep.txt", 1, -46, "File extension not supported"},
    {".3dl for a 1D slot", 1, "keep.3dl", 1, -46, "File extension not supported"},
    {"no extension", 3, "keep", 1, -46, "File extension not supported"},
    {"16 points as .lut", 0, "keep.lut", 2, -61,
     "Error at line number 0 - Applied LUT settings are not supported in this format"},
    {"no slot image", 2, "keep.cube", 0, -70, "LUT image missing or incomplete"},
    {"short slot image", 1, "keep.txt", 3, -70, "LUT image missing or incomplete"},
    {"erased slot", 0, "keep.3dl", 4, -71, "The slot holds no LUT"},
    {"erased 1D slot", 3, "keep.cube", 4, -71, "The slot holds no LUT"},
};

TEST_F(LutTest, RefusedSavesLeaveTheDestinationUntouched)
{
    for (const Refusal& c : kRefusals)
    {
        SCOPED_TRACE(c.mWhat);
        QFile::remove(mLut->SectorPath(c.mSlot));
        const bool is3D = CLutIF::IsSlot3D(c.mSlot);
        QByteArray image =
            is3D ? ExpectedImage3D(MakeTable3D(c.mSector == 2 ? 16 : 17, 4095, 1), 0, "t")
                 : ExpectedImage1D(MakeTable1D(1024, 1023, 1), 0, "t");
        if (c.mSector == 3)
            image.chop(1);
        if (c.mSector == 4)
            image.fill(char(0xFF));
        if (c.mSector != 0)
            PutSector(c.mSlot, image);

        const QString name = QString::fromLatin1(c.mFile);
        const QString existing = name.isEmpty() ? QString() : OutputPath(name);
        const QString absent =
            name.isEmpty() ? QString() : OutputPath(QStringLiteral("new_") + name);
        if (!existing.isEmpty())
            WriteAll(existing, "the user's file\n");

        EXPECT_FALSE(mLut->SaveLutFile(c.mSlot, existing));
        if (!existing.isEmpty())
        {
            EXPECT_EQ(ReadAll(existing), "the user's file\n");
            EXPECT_FALSE(mLut->SaveLutFile(c.mSlot, absent));
            EXPECT_FALSE(QFileInfo::exists(absent));
        }
        QString message;
        EXPECT_EQ(LutResultMessage(mLut.get(), &message), c.mCode);
        EXPECT_EQ(message,
                  QStringLiteral("Failed to read from %1\n\n").arg(CLutIF::SlotLabel(c.mSlot)) +
                      QString::fromLatin1(c.mMessage));
    }
}

TEST_F(LutTest, AFailedWriteIsReportedAsSuch)
{
    PutSector(0, ExpectedImage3D(MakeTable3D(17, 4095, 2), 0, "t"));
    EXPECT_FALSE(mLut->SaveLutFile(0, OutputPath("missing folder/t.cube")));
    EXPECT_EQ(Message(), QStringLiteral("Failed to read from 3D-LUT slot A\n\nFile Write Error"));

    // A destination that is a folder stays a folder.
    ASSERT_TRUE(QDir(mHome.path()).mkpath(QStringLiteral("out/folder.3dl")));
    EXPECT_FALSE(mLut->SaveLutFile(0, OutputPath("folder.3dl")));
    EXPECT_EQ(mLut->ResultCode(), -68);
    EXPECT_TRUE(QFileInfo(OutputPath("folder.3dl")).isDir());

    // A disk that fills up part way keeps the file that was there.
    const QString kept = OutputPath("kept.cube");
    WriteAll(kept, "old contents\n");
    SimulateFullDiskAfter(1000);
    EXPECT_FALSE(mLut->SaveLutFile(0, kept));
    SimulateFullDiskAfter(-1);
    EXPECT_EQ(mLut->ResultCode(), -68);
    EXPECT_EQ(ReadAll(kept), QByteArray("old contents\n"));
}

} // namespace
