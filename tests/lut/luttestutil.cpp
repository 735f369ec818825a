#include "luttestutil.h"

#include <QDir>
#include <QFile>

namespace
{

unsigned Next(unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void AppendFraction(QByteArray& out, int value, int max)
{
    out += QByteArray::number(double(value) / max, 'f', 6);
}

void AppendRgb(QByteArray& out, const Rgb& rgb, bool real, int max)
{
    for (int c = 0; c < 3; ++c)
    {
        if (c)
            out += ' ';
        if (real)
            AppendFraction(out, rgb[c], max);
        else
            out += QByteArray::number(rgb[c]);
    }
    out += '\n';
}

QByteArray Header(const QByteArray& name)
{
    QByteArray image(CLutIF::kSlotSize, char(0xFF));
    image[1] = char(name.size());
    image.replace(2, name.size(), name);
    return image;
}

void PutWord(QByteArray& image, int offset, int word)
{
    image[offset] = char(word & 0xFF);
    image[offset + 1] = char(word >> 8);
}

} // namespace

Table3D MakeTable3D(int size, int max, unsigned seed)
{
    Table3D table;
    table.mSize = size;
    const int points = size * size * size;
    for (int k = 0; k < points; ++k)
        table.mPoints.push_back({int(Next(seed) % (max + 1)), int(Next(seed) % (max + 1)),
                                 int(Next(seed) % (max + 1))});
    table.mPoints.front() = {0, 0, max};
    table.mPoints.back() = {max, max, 0};
    return table;
}

Table1D MakeTable1D(int entries, int max, unsigned seed)
{
    Table1D table;
    table.mMax = max;
    for (int i = 0; i < entries; ++i)
        table.mEntries.push_back({int(Next(seed) % (max + 1)), int(Next(seed) % (max + 1)),
                                  int(Next(seed) % (max + 1))});
    table.mEntries.front() = {0, max, 0};
    return table;
}

QByteArray CubeText3D(const Table3D& table, bool real, bool withSize)
{
    const int n = table.mSize;
    QByteArray text = "# generated\nTITLE \"test\"\n";
    if (withSize)
        text += "LUT_3D_SIZE " + QByteArray::number(n) + "\n";
    text += "DOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n\n";
    // Red fastest.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                AppendRgb(text, table.mPoints[size_t(b + n * g + n * n * r)], real, 4095);
    return text;
}

QByteArray BlueFastestLines(const Table3D& table)
{
    QByteArray text;
    for (const Rgb& rgb : table.mPoints)
        AppendRgb(text, rgb, false, 4095);
    return text;
}

QByteArray ThreeDlText(const Table3D& table)
{
    QByteArray text = "# generated\n";
    for (int i = 0; i < table.mSize; ++i)
        text += (i ? " " : "") + QByteArray::number(i * 64);
    return text + "\n" + BlueFastestLines(table);
}

QByteArray LutText3D(const Table3D& table)
{
    return "3DMESH\nMesh 4 12\n\n" + BlueFastestLines(table) +
           "\n#Tokens required by applications - do not edit\nLUT8\ngamma 1.0\n";
}

QByteArray Lines1D(const Table1D& table, bool real)
{
    QByteArray text;
    for (const Rgb& rgb : table.mEntries)
        AppendRgb(text, rgb, real, table.mMax);
    return text;
}

QByteArray ExpectedImage3D(const Table3D& table, int formatCode, const QByteArray& name)
{
    const int n = table.mSize;
    const int grid = n == 17 ? 18 : 16;
    const int planeBytes = grid * grid * grid / 2 * 3;
    QByteArray image = Header(name);
    image[0] = char((formatCode << 1) | (n == 17 ? 1 : 0));
    // Planes in image order: blue, green, red.
    for (int plane = 0; plane < 3; ++plane)
    {
        const int channel = 2 - plane;
        const int base = CLutIF::kDataOffset + plane * planeBytes;
        for (int e = 0; e < grid * grid * grid; e += 2)
        {
            auto value = [&](int entry)
            {
                const int b = entry % grid;
                const int g = (entry / grid) % grid;
                const int r = entry / (grid * grid);
                if (b >= n || g >= n || r >= n)
                    return -1;
                return table.mPoints[size_t(b + n * g + n * n * r)][size_t(channel)];
            };
            const int e0 = value(e);
            const int e1 = value(e + 1);
            const int at = base + 3 * (e / 2);
            if (e0 < 0)
            {
                image[at] = char(0x23);
                image[at + 1] = char(0x21);
                image[at + 2] = char(0x21);
            }
            else if (e1 < 0)
            {
                image[at] = char(((e0 & 0xF) << 4) | 0x02);
                image[at + 1] = char(e0 >> 4);
                image[at + 2] = char(0x21);
            }
            else
            {
                image[at] = char(((e0 & 0xF) << 4) | (e1 & 0xF));
                image[at + 1] = char(e0 >> 4);
                image[at + 2] = char(e1 >> 4);
            }
        }
    }
    return image;
}

QByteArray ExpectedImage1D(const Table1D& table, int formatCode, const QByteArray& name)
{
    const int entries = int(table.mEntries.size());
    QByteArray image = Header(name);
    image[0] = char(0x01 | (formatCode << 1) | (table.mMax == 4095 ? 0x10 : 0) |
                    (entries == 4096 ? 0x20 : 0));
    const int shift = table.mMax == 4095 ? 4 : 6;
    const int repeat = 4096 / entries;
    // Tables in image order: green, blue, red.
    const int channels[3] = {1, 2, 0};
    for (int t = 0; t < 3; ++t)
    {
        for (int word = 0; word < 4096; ++word)
        {
            const Rgb& rgb = table.mEntries[size_t(word / repeat)];
            PutWord(image, CLutIF::kDataOffset + t * 8192 + 2 * word,
                    rgb[size_t(channels[t])] << shift);
        }
    }
    return image;
}

int PlaneEntry(const QByteArray& image, int cubeSize, int plane, int entry)
{
    const int grid = cubeSize == 17 ? 18 : 16;
    const int at = CLutIF::kDataOffset + plane * (grid * grid * grid / 2 * 3) + 3 * (entry / 2);
    const int byte0 = uchar(image.at(at));
    const int high = uchar(image.at(at + 1 + (entry & 1)));
    return (high << 4) | ((entry & 1) ? (byte0 & 0xF) : (byte0 >> 4));
}

void LutTest::SetUp()
{
    ASSERT_TRUE(mHome.isValid());
    // CLutIF keeps its work folder under the home folder.
    mOldHome = qgetenv("HOME");
    qputenv("HOME", mHome.path().toLocal8Bit());
    QDir(mHome.path()).mkpath(QStringLiteral("in"));
    QDir(mHome.path()).mkpath(QStringLiteral("out"));
    mLut = std::make_unique<CLutIF>();
}

void LutTest::TearDown()
{
    mLut.reset();
    qputenv("HOME", mOldHome);
}

QString LutTest::InputPath(const QString& name) const
{
    return mHome.filePath(QStringLiteral("in/") + name);
}

QString LutTest::OutputPath(const QString& name) const
{
    return mHome.filePath(QStringLiteral("out/") + name);
}

QString LutTest::WriteInput(const QString& name, const QByteArray& text)
{
    const QString path = InputPath(name);
    WriteAll(path, text);
    return path;
}

bool LutTest::Load(const QString& path, int slot)
{
    QStringList files = {QString(), QString(), QString(), QString()};
    files[slot] = path;
    return mLut->LoadLutFile(files, slot);
}

QByteArray LutTest::WorkImage() const
{
    return ReadAll(mLut->ImagePath());
}

void LutTest::PutSector(int slot, const QByteArray& image)
{
    WriteAll(mLut->SectorPath(slot), image);
}

QString LutTest::Message() const
{
    QString message;
    LutResultMessage(mLut.get(), &message);
    return message;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}
