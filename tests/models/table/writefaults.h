#pragma once

// The commands that carry settings to the converter, how a converter fails
// one, and a model's window to put each write through: what the all-model
// tests of writes share.

#include <QString>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "models/modelpanels.h"
#include "panelrig.h"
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
    CSimFault::Kind kind;
    uint32 value;

    // The same fault on one frame alone: the one after skip frames with code.
    CSimFault Once(uint8 code, int skip) const { return CSimFault::On(code, kind, value, skip, 1); }
    // How the status line names the converter that left a command so.
    QString Said() const
    {
        return kind == CSimFault::kBusy ? QStringLiteral("is busy and does not take commands")
                                        : QStringLiteral("not answering");
    }
};

// Whether the status line says the converter does not answer as it should,
// busy or otherwise.
inline bool SaysNotAnsweringOrBusy(const QString& line)
{
    return line.contains(QStringLiteral("not answering")) ||
           line.contains(QStringLiteral("is busy and does not take commands"));
}

inline const CWriteFault kWriteFaults[] = {
    {"refused",
     [](CSimConverter& sim, uint8 code)
     { sim.AddFault(CSimFault::On(code, CSimFault::kErrorStatus, 0xFB, 0, kSimForever)); },
     true, CSimFault::kErrorStatus, 0xFB},
    {"busy",
     [](CSimConverter& sim, uint8 code) { sim.BusyBefore(code, kSimBusyForever, kSimForever); },
     false, CSimFault::kBusy, kSimBusyForever},
    {"garbled", [](CSimConverter& sim, uint8 code) { sim.GarbleAnswers(code); }, false,
     CSimFault::kGarble, 0},
    {"silent",
     [](CSimConverter& sim, uint8 code)
     { sim.AddFault(CSimFault::On(code, CSimFault::kNoAnswer, 0, 0, kSimForever)); },
     false, CSimFault::kNoAnswer, 0},
};

// A model's window over its simulated converter, its panel shown, with a
// clock that moves 50 ms each time the protocol looks: a busy converter's
// bound passes without the test waiting for it.
class ModelWriteRig : public PanelRig, public ::testing::WithParamInterface<ModuleTypeID>
{
protected:
    // fault: what the converter does wrong from the start, if anything.
    void Open(const std::function<void(CSimConverter&)>& fault = nullptr)
    {
        ASSERT_TRUE(SetUpModelConverter(mConverter, GetParam()));
        AttachSimModel(mConverter, GetParam());
        if (fault)
            fault(mConverter);
        OpenWindow(ModelPanels(), kEndUserMode);
        ASSERT_TRUE(
            SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == GetParam(); }));
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([this] { return mClockMs += kStepMs; });
        Poll();
    }

    static constexpr int64 kStepMs = 50;
    int64 mClockMs = 0;
};
