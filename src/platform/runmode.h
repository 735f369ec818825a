#pragma once

#include "base/vyrtypes.h"

// The user's level, chosen by a command-line switch before any window exists
// and fixed from then on. Code tests it by threshold: above kEndUserAllMode
// for the manufacturing features, above kManufacturingMode for the developer
// ones.
enum UserRunMode : int32
{
    kEndUserMode = 0,
    kEndUserAllMode = 1,
    kManufacturingMode = 2,
    kDeveloperMode = 3,
    // Ends the program at start; it never reaches a window.
    kMultipleManufacturingMode = 4,
};

// Written only by main, read everywhere else.
extern UserRunMode sUserRunMode;
