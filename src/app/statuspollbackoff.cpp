#include "app/statuspollbackoff.h"

void CStatusPollBackoff::Record(bool answered)
{
    if (answered)
        mFailures = 0;
    else if (mFailures < 16) // past the longest interval, counting on gains nothing
        ++mFailures;
}

int CStatusPollBackoff::IntervalMs() const
{
    if (mFailures <= 1)
        return kIntervalMs;
    const int interval = kIntervalMs << (mFailures - 1);
    return interval < kLongestIntervalMs ? interval : kLongestIntervalMs;
}
