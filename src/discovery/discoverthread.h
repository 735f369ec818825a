#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include "protocol/exchangeoutcome.h"

class CCmdEngine;

// Port indexes of the converters found, parallel to their labels.
using QIntList = QList<int>;

// Walks every serial port the engine's link lists, asks each whether a
// converter answers, and reports the converters found as one list. It runs
// alone on the link: the window disconnects before starting it and waits for
// it to end before connecting. It touches no widget; what it reports goes out
// in queued signals.
class DiscoverThread : public QThread
{
    Q_OBJECT

public:
    explicit DiscoverThread(QObject* parent = nullptr);
    ~DiscoverThread() override;

    CCmdEngine* mCmdEngine = nullptr; // not owned

    // The selector label of a converter on port index with that name.
    static QString DeviceLabel(int index, const QString& name);

    // A port whose converter left the probe unanswered (silent, busy past
    // the read time-out, replies not understood: CExchangeRecord::Failed), found
    // by the last run when it listed no converter: one is there, though none
    // is listed. mPort is -1 when there is none.
    // "Port:0": a port as the device list names it, and the window's line
    // where the list shows it.
    static QString PortLabel(int index);
    struct CUnanswering
    {
        int mPort = -1;
        QString mPortName;
        CExchangeRecord mRecord;
    };
    // Read once the run has ended (or before it starts).
    CUnanswering UnansweringConverter() const { return mUnanswering; }

signals:
    void PostAppStatusMessage(const QString& message);
    void PostDeviceAddedList(const QStringList& deviceNameList, const QIntList& deviceIndexList,
                             const QStringList& serialIDList);

protected:
    void run() override;

private:
    CUnanswering mUnanswering;
};
