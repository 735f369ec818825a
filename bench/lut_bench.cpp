// Reading and writing the largest LUT files the converter takes: a 17-point 3D .cube
// (4,913 data lines) and a 4096-entry 1D .cube.
#include "lut/lutif.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

namespace
{

// Generates a 3D and a 1D cube text, writes both into a temporary home directory and times CLutIF
// reading them and writing them back. One BenchHome, shared by the benchmarks through Home(), owns
// the directory, the CLutIF and the two source paths. The read benchmarks time Load alone; the
// write benchmarks first put a sector image in place with PrepareSector, outside the timed loop,
// then time SaveLutFile.
QByteArray Fraction(int value, int max)
{
    return QByteArray::number(double(value) / max, 'f', 6);
}

QByteArray Cube3D()
{
    QByteArray text = "TITLE \"bench\"\nLUT_3D_SIZE 17\nDOMAIN_MIN 0.0 0.0 0.0\n"
                      "DOMAIN_MAX 1.0 1.0 1.0\n";
    // Red varies fastest and blue slowest. Each channel has its own step, so swapped channels give
    // different data: the last line is 4080, 4000 and 3840 over 4095, or 0.996337 0.976801
    // 0.937729.
    for (int b = 0; b < 17; ++b)
        for (int g = 0; g < 17; ++g)
            for (int r = 0; r < 17; ++r)
                text += Fraction(r * 255, 4095) + ' ' + Fraction(g * 250, 4095) + ' ' +
                        Fraction(b * 240, 4095) + '\n';
    return text;
}

QByteArray Cube1D()
{
    QByteArray text = "TITLE \"bench\"\n";
    // Red rises, green falls, and the integer division gives blue the same value on two successive
    // lines: entries 4094 and 4095 both use 2047.
    for (int i = 0; i < 4096; ++i)
        text +=
            Fraction(i, 4095) + ' ' + Fraction(4095 - i, 4095) + ' ' + Fraction(i / 2, 4095) + '\n';
    return text;
}

struct BenchHome
{
    BenchHome()
    {
        // Set before CLutIF is constructed, so a HOME lookup from its constructor onwards finds
        // the temporary directory.
        qputenv("HOME", mHome.path().toLocal8Bit());
        QLoggingCategory::setFilterRules(QStringLiteral("vyr.lut.debug=false"));
        mLut = std::make_unique<CLutIF>();
        mCube3D = Write("grade.cube", Cube3D());
        mCube1D = Write("ramp.cube", Cube1D());
    }

    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = mHome.filePath(QString::fromLatin1(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return path;
    }

    bool Load(const QString& path, int slot)
    {
        // Only the entry at slot is filled, so slot must be 0 to 3.
        QStringList files = {QString(), QString(), QString(), QString()};
        files[slot] = path;
        return mLut->LoadLutFile(files, slot);
    }

    // Leaves the image of path where the read-back job would.
    void PrepareSector(const QString& path, int slot)
    {
        Load(path, slot);
        // QFile::copy refuses to overwrite, so an earlier run's sector file has to go first.
        QFile::remove(mLut->SectorPath(slot));
        QFile::copy(mLut->ImagePath(), mLut->SectorPath(slot));
    }

    QTemporaryDir mHome;
    std::unique_ptr<CLutIF> mLut;
    QString mCube3D;
    QString mCube1D;
};

BenchHome& Home()
{
    // Built on the first call and kept until exit, so repeated runs of a benchmark reuse the same
    // files.
    static BenchHome home;
    return home;
}

// Reads the cube at BenchHome::*cube into the slot, again and again.
void ReadCube(benchmark::State& state, QString BenchHome::*cube, int slot)
{
    BenchHome& home = Home();
    for (auto _ : state)
    {
        if (!home.Load(home.*cube, slot))
            state.SkipWithError("read failed");
    }
}

// Writes the slot's image, read from the cube at BenchHome::*cube, back as a
// .cube file named out, again and again.
void WriteCube(benchmark::State& state, QString BenchHome::*cube, int slot, const char* out)
{
    BenchHome& home = Home();
    home.PrepareSector(home.*cube, slot);
    const QString path = home.mHome.filePath(QString::fromLatin1(out));
    for (auto _ : state)
    {
        if (!home.mLut->SaveLutFile(slot, path))
            state.SkipWithError("write failed");
    }
}

void BM_Read3DCube17(benchmark::State& state)
{
    ReadCube(state, &BenchHome::mCube3D, 0);
}
BENCHMARK(BM_Read3DCube17)->Unit(benchmark::kMillisecond);

void BM_Read1DCube4096(benchmark::State& state)
{
    ReadCube(state, &BenchHome::mCube1D, 1);
}
BENCHMARK(BM_Read1DCube4096)->Unit(benchmark::kMillisecond);

void BM_Write3DCube17(benchmark::State& state)
{
    WriteCube(state, &BenchHome::mCube3D, 0, "back3d.cube");
}
BENCHMARK(BM_Write3DCube17)->Unit(benchmark::kMillisecond);

void BM_Write1DCube4096(benchmark::State& state)
{
    WriteCube(state, &BenchHome::mCube1D, 1, "back1d.cube");
}
BENCHMARK(BM_Write1DCube4096)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
