#pragma once

#include <QString>

class CStatusPassGate;
class QTimer;

// The status poll's own state (mainwindow_status.cpp): its timer, which
// ticks at the answering state's pace, and the gate that leaves out a pass
// with nothing new to draw; while a job or an update owns the link, the
// watch on a converter that keeps the job's exchange waiting busy.
struct CStatusPoll
{
    QTimer* mStatusTimer = nullptr;       // child of the window
    CStatusPassGate* mPassGate = nullptr; // child of the window
    QTimer* mJobWatchTimer = nullptr;     // child of the window
    // The line before a busy wait was named on it, to show again after it
    // unless something else was said since.
    QString mBusyWaitText;
    QString mBeforeBusyWait;
};
