#pragma once

// A panel's pauses passed without waiting for them, and the settings writes
// a converter received: what tests of writes after a pause (and of writes
// nobody made) count.

#include <gtest/gtest.h>

#include <QList>
#include <QMetaObject>
#include <QTimer>

#include <ostream>

#include "app/modelpanel.h"
#include "simconverter.h"
#include "doorprobe.h"

// The panel's single-shot timers (a reload) and its pending writes' pauses
// fired in the order their time comes, each as its timeout runs it, until
// none runs: the clock moved past every pause. A write that starts another
// pause has it passed too, up to maxFirings in all.
inline void PassEveryPause(const ModelPanel& panel, int maxFirings = 50)
{
    for (int fired = 0; fired < maxFirings; ++fired)
    {
        // The door's pauses are no children of the panel's.
        QList<QTimer*> timers = panel.findChildren<QTimer*>();
        for (const QTimer* pause : DoorOf(panel).PendingWriteTimers())
            timers.append(const_cast<QTimer*>(pause));
        QTimer* next = nullptr;
        for (QTimer* timer : timers)
            if (timer->isActive() && timer->isSingleShot() &&
                (!next || timer->remainingTime() < next->remainingTime()))
                next = timer;
        if (!next)
            return;
        next->stop();
        ASSERT_TRUE(QMetaObject::invokeMethod(next, "timeout"));
    }
    ADD_FAILURE() << "a pause still runs after " << maxFirings << " timeouts";
}

// The settings writes the converter received since its frames were
// cleared: block writes (their command and their data packets) and live
// register writes.
struct CSettingsWrites
{
    size_t blocks = 0;
    size_t packets = 0;
    size_t live = 0;

    explicit CSettingsWrites(const CSimConverter& sim)
        : blocks(sim.FramesWithCode(SimCode::kWriteConfigData).size()),
          packets(sim.FramesWithCode(SimCode::kSendData).size()),
          live(sim.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size())
    {
    }
    CSettingsWrites(size_t blocks, size_t packets, size_t live)
        : blocks(blocks), packets(packets), live(live)
    {
    }
    bool operator==(const CSettingsWrites& other) const
    {
        return blocks == other.blocks && packets == other.packets && live == other.live;
    }
};

inline std::ostream& operator<<(std::ostream& out, const CSettingsWrites& writes)
{
    return out << writes.blocks << " block writes (" << writes.packets << " packets), "
               << writes.live << " live writes";
}
