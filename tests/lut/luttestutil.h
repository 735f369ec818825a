#pragma once

// Shared fixture and table generators of the LUT tests. Expected slot images are built
// here from the layout of the slot (grid positions and pair packing), independently of the
// streaming packer in CLutIF.
#include "lut/lutif.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <vector>

#include <ostream>

using Rgb = std::array<int, 3>;

// Readable QString values in failure reports.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A 3D table in image order: point k has blue index k % n, green (k / n) % n, red k / n².
struct Table3D
{
    int mSize = 17;
    std::vector<Rgb> mPoints;
};

// A 1D table: entry i maps input code i to red, green, blue.
struct Table1D
{
    std::vector<Rgb> mEntries;
    int mMax = 1023;
};

// Deterministic values in 0..max, with 0 and max among them.
Table3D MakeTable3D(int size, int max, unsigned seed);
Table1D MakeTable1D(int entries, int max, unsigned seed);

// LUT text of a table in each format. Integers unless real is set (values / max, six decimals).
QByteArray CubeText3D(const Table3D& table, bool real, bool withSize = true);
QByteArray BlueFastestLines(const Table3D& table);
QByteArray ThreeDlText(const Table3D& table);
QByteArray LutText3D(const Table3D& table);
QByteArray Lines1D(const Table1D& table, bool real);

// The slot images the converter expects.
QByteArray ExpectedImage3D(const Table3D& table, int formatCode, const QByteArray& name);
QByteArray ExpectedImage1D(const Table1D& table, int formatCode, const QByteArray& name);

// The value of entry e of a 3D plane (0 blue, 1 green, 2 red) of an image.
int PlaneEntry(const QByteArray& image, int cubeSize, int plane, int entry);

class LutTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // A file under the fixture's "in" folder.
    QString WriteInput(const QString& name, const QByteArray& text);
    QString InputPath(const QString& name) const;
    QString OutputPath(const QString& name) const;
    // Loads one file into the given slot.
    bool Load(const QString& path, int slot);
    QByteArray WorkImage() const;
    // Puts an image where the read-back job leaves it for SaveLutFile.
    void PutSector(int slot, const QByteArray& image);
    QString Message() const;

    QTemporaryDir mHome;
    QByteArray mOldHome;
    std::unique_ptr<CLutIF> mLut;
};

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
