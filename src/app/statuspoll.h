#pragma once

#include "app/statuspollbackoff.h"
#include "base/vyrtypes.h"

class CStatusPassGate;
class QTimer;

// The status poll's own state (mainwindow_status.cpp): its timer, its pace
// while the converter does not answer, the gate that leaves out a pass with
// nothing new to draw, and the protocol's time-out count when the last tick
// ended.
struct CStatusPoll
{
    QTimer* mStatusTimer = nullptr; // child of the window
    CStatusPollBackoff mBackoff;
    CStatusPassGate* mPassGate = nullptr; // child of the window
    int64 mTimeOutsAfterTick = 0;
};
