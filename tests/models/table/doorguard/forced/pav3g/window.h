#pragma once

#include "lut/lutjobs.h"

// The window, defined again by a model that does not read the real one, to be
// let in where the core befriends it: the start of a LUT job.
class MainWindow
{
public:
    static void Start(CLutJob& job);
};
