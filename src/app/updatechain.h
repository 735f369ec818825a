#pragma once

#include <QString>

#include <atomic>
#include <functional>

#include "base/vyrtypes.h"
#include "discovery/updatetexts.h"

class CUpdateOwnerIF;
class QTimer;
class ReconnectThread;
class ReconnectThread_FTDI;
class SetConfigHeaderThread;
class UpdateCNCAppThread;
class UpdateCleanupThread;
class UpdateFPGAThread;

// The firmware update chain's own state (mainwindow_update.cpp): its six
// steps and the window as they see it, the flags and counters the steps
// write, and the progress the update timer moves. Whether an update runs,
// which every part of the window asks, is the window's.
struct CUpdateChain
{
    CUpdateOwnerIF* mUpdateOwner = nullptr; // owned
    std::atomic<bool> mUpdateStopping{false};
    // Flags and counters of the chain; the worker threads write them.
    std::atomic<bool> mJobFailed{false};
    std::atomic<bool> mForceUpdate{false};
    std::atomic<uint32> mUpdateCandidates{0};
    std::atomic<int32> mLastError{0};
    // The failed step's outcome in words, for the clean-up to say; the steps
    // run one after another, and the window itself never reads it.
    CUpdateFailureText mFailureOutcome;
    // When the update's announced minutes are up, on the protocol's clock.
    std::atomic<int64> mImageBusyDeadlineMs{0};
    // Set once the controller application was written, or for an update
    // that writes none (the reconnect after the FPGA images then runs).
    std::atomic<bool> mCNCAppUpdated{false};
    // Set once this update wrote the controller application.
    std::atomic<bool> mControllerImageWritten{false};
    // What the converter is asked to do now, in words, as the running step
    // said: the line names it while the converter stays busy. GUI thread.
    QString mConverterDoing;
    // The last update's outcome as the clean-up said it, for every panel's
    // Update page once the chain has ended. GUI thread.
    QString mOutcome;
    // The six steps, built once, started again for every update; children
    // of the window.
    UpdateCNCAppThread* mUpdateCNCAppThread = nullptr;
    ReconnectThread* mReconnectThread = nullptr;
    ReconnectThread_FTDI* mReconnectThread_FTDI = nullptr;
    SetConfigHeaderThread* mSetConfigHeaderThread = nullptr;
    UpdateFPGAThread* mUpdateFPGAThread = nullptr;
    UpdateCleanupThread* mUpdateCleanupThread = nullptr;
    // The reconnect steps' waits (ms); empty: real sleeps. Tests advance a
    // clock of their own instead.
    std::function<void(int ms)> mUpdateWait;
    // The serial number of the converter being updated: only its progress
    // moves the bar.
    QString mUpdateSerialNumber;
    // Where a manufacturing run stands, for the Update page's prompt.
    int32 mManufacturingStep = 0;
    QTimer* mUpdateTimer = nullptr; // child of the window
    // How the update timer moves the progress bar (0: not at all, 2: by the
    // engine's progress) and where it last moved it to.
    int32 mProgressMode = 0;
    int32 mProgressTarget = 0;
};
