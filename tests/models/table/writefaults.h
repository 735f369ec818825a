#pragma once

// The commands that carry settings to the converter, and how a converter
// fails one: what the all-model tests of writes put each write through.

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "simconverter.h"

inline const std::set<uint8> kWriteCommands = {
    SimCode::kWriteConfigData,
    SimCode::kSendData,
    SimCode::kTransferComplete,
    SimCode::kWriteDeviceDataImmediate,
};

// The settings commands among the frames the converter received, each
// once, in the order they first came.
inline std::vector<uint8> WriteCommandsIn(const std::vector<Bytes>& frames)
{
    std::vector<uint8> writes;
    for (const Bytes& frame : frames)
        if (kWriteCommands.count(frame[0]) &&
            std::find(writes.begin(), writes.end(), frame[0]) == writes.end())
            writes.push_back(frame[0]);
    return writes;
}

struct CWriteFault
{
    const char* what;
    std::function<void(CSimConverter&, uint8)> set;
    bool refused; // the converter answers the command, with a refusal
};

inline const CWriteFault kWriteFaults[] = {
    {"refused",
     [](CSimConverter& sim, uint8 code)
     { sim.AddFault(CSimFault::On(code, CSimFault::kErrorStatus, 0xFB, 0, kSimForever)); },
     true},
    {"busy",
     [](CSimConverter& sim, uint8 code) { sim.BusyBefore(code, kSimBusyForever, kSimForever); },
     false},
    {"garbled", [](CSimConverter& sim, uint8 code) { sim.GarbleAnswers(code); }, false},
    {"silent",
     [](CSimConverter& sim, uint8 code)
     { sim.AddFault(CSimFault::On(code, CSimFault::kNoAnswer, 0, 0, kSimForever)); },
     false},
};
