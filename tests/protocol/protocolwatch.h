#pragma once

// A protocol under test with clocks the test sets and its command log kept.

#include <QStringList>

#include "base/vyrtypes.h"
#include "protocol/commprotocol.h"

// The protocol's log clock reads logNow; its monotonic clock reads monoNow,
// which moves on by monoStep at every reading; the command log's lines go to
// html and text.
inline void WatchProtocol(CCommProtocol& proto, const int64& logNow, int64& monoNow,
                          const int64& monoStep, QStringList& html, QStringList& text)
{
    proto.SetLogClock([&logNow] { return logNow; });
    proto.SetMonotonicClock(
        [&monoNow, &monoStep]
        {
            const int64 now = monoNow;
            monoNow += monoStep;
            return now;
        });
    proto.WatchCommandLines(
        [&html, &text](const QString& htmlLine, const QString& textLine)
        {
            html << htmlLine;
            text << textLine;
        });
}
