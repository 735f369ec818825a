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
    // The protocol's time-out count when the poll last counted its next
    // tick from the end of a wait.
    int64 mTimeOutsWaited = 0;
    // A refresh of a converter found not answering is a try that reads it
    // whole: one runs, and the refused replies before it.
    bool mTrying = false;
    int64 mRefusedBeforeTry = 0;
    // The status read of a converter not answering got its answer: the
    // tick goes on with a try, which runs.
    bool mTryDue = false;
    bool mTickTrying = false;
};
