#pragma once

class CFirstExpose;
class DiscoverThread;
class QTimer;

// Discovery's and the connection's own state (mainwindow_connect.cpp).
struct CDiscoveryState
{
    DiscoverThread* mDiscoverThread = nullptr; // owned
    // Set before the thread starts, cleared once its end was waited for:
    // while clear, the thread does not run, and nobody need ask it (a lock
    // that every status read would take).
    bool mStarted = false;
    // Connecting runs the engine's whole connect sequence; nothing inside it
    // may start a second one.
    bool mConnecting = false;
    // A selection made while discovery still owned the link, carried out
    // when it ends: the port index, or -1 for none.
    bool mSelectionPending = false;
    int mPendingPort = -1;
    // The window shown at the start is on the screen before a discovery's
    // end connects: the user sees the window a converter's wait holds.
    CFirstExpose* mFirstExpose = nullptr; // child of the window
    // A gone device's removal is queued and not yet carried out.
    bool mGoneDevicePending = false;
    // The second USB arrival waits before it rediscovers.
    QTimer* mDeviceAddedTimer = nullptr; // child of the window
    // A converter not answering that is not connected (it did not answer
    // its connection, or discovery's probe) is tried again at the answering
    // state's pace, until it answers, is gone or another discovery runs.
    QTimer* mRetryTimer = nullptr; // child of the window
    // The port of a converter that did not answer its connection: the tries
    // connect it again instead of looking; -1 for none.
    int mRetryPort = -1;
};
