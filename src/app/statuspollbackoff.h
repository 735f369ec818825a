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
    void Reset() { mFailures = 0; }
    bool IsBackingOff() const { return mFailures > 0; }
    // The wait before the next tick.
    int IntervalMs() const;

private:
    int mFailures = 0; // reads in a row without an answer
};
