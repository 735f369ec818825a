#pragma once

// The bus through which a device on the converter is reached.
enum InterfaceDefinition : int
{
    kNoInterface = -1,
    kI2C = 0,
    kSPIControl = 1, // status and control registers
    kSPIConfig = 2,
    kJTAG = 3,
};
