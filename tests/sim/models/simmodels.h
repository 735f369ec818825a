#pragma once

// What a model does beyond the protocol, in the simulator: status registers
// that answer its settings, and the switch that takes control from USB. Each
// model has one file in this folder and one line in simmodellist.h.

class CSimConverter;

// What the converter's own switches say; the settings cannot change it.
struct CSimSwitches
{
    // Switch 1 on: the converter takes its settings from its switches, and
    // the program's controls are locked. A converter starts under USB
    // control.
    bool mLockedBySwitch = false;
};

// Gives the converter its model's behaviour, replacing any it had; false
// (and nothing changed) when the model has none. The status registers follow
// at once and after every configuration write.
bool AttachSimModel(CSimConverter& converter, int moduleTypeId,
                    const CSimSwitches& switches = CSimSwitches());
