/*
 * Counts the reads in a row that got no answer and doubles the poll's wait from the second one on,
 * up to a cap.
 */
#include "app/statuspollbackoff.h"

namespace
{
// Past the longest interval, counting on gains nothing.
constexpr int kMostFailures = 16;
} // namespace

void CStatusPollBackoff::Record(bool answered)
{
    if (answered)
    {
        mEndedAt = mFailures;
        mFailures = 0;
        return;
    }
    mEndedAt = 0;
    if (mFailures < kMostFailures)
        ++mFailures;
}

void CStatusPollBackoff::RecordUnasked()
{
    if (mFailures > 0)
        return;
    mFailures = mEndedAt < kMostFailures ? mEndedAt + 1 : kMostFailures;
    mEndedAt = 0;
}

int CStatusPollBackoff::IntervalMs() const
{
    if (mFailures <= 1)
        return kIntervalMs;
    // Four failures give 1000 << 3, 8000 ms; the count's limit of 16 keeps the shift from
    // overflowing an int.
    const int interval = kIntervalMs << (mFailures - 1);
    return interval < kLongestIntervalMs ? interval : kLongestIntervalMs;
}
