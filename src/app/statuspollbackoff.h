#pragma once

// How long the status poll waits before its next tick. A converter that
// answers is read every second. The window waits out every read that gets
// no answer, so one that times out or stays busy is asked less and less
// often (after 1, 2, 4, then every 8 seconds) until it answers again.
class CStatusPollBackoff
{
public:
    static constexpr int kIntervalMs = 1000;
    static constexpr int kLongestIntervalMs = 8000;

    // Records whether a read got its answer.
    void Record(bool answered);
    // Records a read that was not sent: the converter had just failed
    // another command of the same tick, refresh or connection. It is not
    // answering, but was not asked again: a back-off under way stays as it
    // is. Right after an answer it goes on from where that answer ended
    // it, as the answer did not last (the refresh the answer brings failed).
    void RecordUnasked();
    void Reset() { mFailures = mEndedAt = 0; }
    bool IsBackingOff() const { return mFailures > 0; }
    // The wait before the next tick.
    int IntervalMs() const;

private:
    int mFailures = 0; // reads in a row without an answer
    int mEndedAt = 0;  // the failures the last answer ended; 0 after two answers
};
