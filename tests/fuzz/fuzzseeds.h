#pragma once

// Whole-size seeds. libFuzzer grows its inputs a few bytes at a time, so in a
// run of a minute it never gets near a whole LUT slot image or a 64 KB reply
// unless the corpus starts there. Started with VYR_FUZZ_SEEDS=<folder>, a
// target writes such inputs into the folder and ends instead of fuzzing; the
// fuzz run reads the folder as seeds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using FuzzSeeds = std::vector<std::pair<QString, QByteArray>>;

// Called first in LLVMFuzzerInitialize. With VYR_FUZZ_SEEDS set, writes what
// make() gives into that folder and ends the process: status 0, or 1 when
// make() gave nothing (it says why) or a seed could not be written.
template <typename Make> void WriteSeedsIfAsked(Make make)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("VYR_FUZZ_SEEDS"));
    if (folder.isEmpty())
        return;
    const FuzzSeeds seeds = make();
    if (seeds.empty())
        std::exit(1);
    if (!QDir().mkpath(folder))
    {
        std::fprintf(stderr, "cannot make the seed folder %s\n", qPrintable(folder));
        std::exit(1);
    }
    for (const auto& [name, bytes] : seeds)
    {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
        {
            std::fprintf(stderr, "cannot write the seed %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
    }
    std::exit(0);
}
