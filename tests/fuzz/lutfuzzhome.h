#pragma once

// What the LUT fuzzers share: a temporary HOME for the LUT work files, made
// once, with one LUT interface over it, and files written or the run ended.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "lut/lutif.h"

struct LutFuzzHome
{
    // HOME is the temporary folder before the LUT interface looks at it.
    LutFuzzHome()
    {
        qputenv("HOME", home.path().toLocal8Bit());
        lut = new CLutIF();
    }
    ~LutFuzzHome() { delete lut; }
    LutFuzzHome(const LutFuzzHome&) = delete;
    LutFuzzHome& operator=(const LutFuzzHome&) = delete;

    QString FilePath(const char* name) const { return home.filePath(QString::fromLatin1(name)); }

    QTemporaryDir home;
    CLutIF* lut = nullptr; // kept to the end of the run, as the fuzzer keeps its home
};

// The file holds exactly bytes; a file that cannot be written ends the run.
inline void WriteOrAbort(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(bytes);
}
