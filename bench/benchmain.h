#pragma once

// The benchmark programs' main: the benchmarks named on the command line; an
// option Google Benchmark does not know fails the run.

#include <benchmark/benchmark.h>

inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
