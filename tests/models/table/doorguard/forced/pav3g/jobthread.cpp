#include "lut/lutjobs.h"

// The job's thread defined again, as a member of the job with the job's
// access: it hands the job's work out, to be run on any thread.
void (CLutJob::*gWork)() = nullptr;
class CLutJob::Worker
{
    static inline const bool sTaken = (gWork = &CLutJob::Work, true);
};

void RunHere(CLutJob& job)
{
    (job.*gWork)();
}
