#pragma once

class CStatusPassGate;
class QTimer;

// The status poll's own state (mainwindow_status.cpp): its timer, which
// ticks at the answering state's pace, and the gate that leaves out a pass
// with nothing new to draw.
struct CStatusPoll
{
    QTimer* mStatusTimer = nullptr;       // child of the window
    CStatusPassGate* mPassGate = nullptr; // child of the window
};
