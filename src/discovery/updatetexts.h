#pragma once

#include <QString>

#include <vector>

#include "base/vyrtypes.h"
#include "protocol/exchangeoutcome.h"

// What a step of the firmware update does to the converter, for the texts
// that say where the update stands and where it failed: the user reads
// which part of the converter was being rewritten, never a command code.
struct CUpdateStep
{
    enum class Kind : uint8
    {
        kNone,
        kControllerImage, // the CNC application
        kReset,           // the restart into the new controller image
        kModuleType,      // the module-type header, when the converter lost it
        kFPGA,
        kLookupTable,
    };
    Kind mKind = Kind::kNone;
    // An FPGA's or lookup table's place among the images of its kind that
    // the update writes, from 1, as its progress texts number them.
    int mNumber = 0;
};

// What the converter does in step, for the line while it stays busy on it:
// "rewriting FPGA 1", "rewriting its controller image"; empty for none.
QString UpdateStepDoing(const CUpdateStep& step);

// Why step failed, in words: what the converter did with the exchange it
// failed on ("the converter stayed busy while it rewrote FPGA 1"), or, when
// it answered everything or was asked nothing, what went wrong here ("the
// file of LUT 1 could not be read").
QString UpdateStepFailure(const CUpdateStep& step, int result, const CExchangeRecord& failed);

// An image step that failed: which, with what result, and the exchange it
// failed on (none when nothing was sent).
struct CUpdateStepFailure
{
    CUpdateStep mStep;
    int mResult = 0;
    CExchangeRecord mFailed;
};

// Why the image steps of one update failed, in words, as one why: images
// that failed the same way are named together ("the converter did not take
// FPGA 1 and FPGA 2"), ways that differ follow one another.
QString UpdateStepsFailure(const std::vector<CUpdateStepFailure>& failures);
// Whether running the update again may mend them: no release file is at fault.
bool UpdateStepsRetryHelps(const std::vector<CUpdateStepFailure>& failures);

// Whether an image step failed with result on the release's own file (it
// could not be read), the converter having answered whatever it was asked:
// running the update again cannot mend that.
bool UpdateImageFileFailed(int result, const CExchangeRecord& failed);

// A failed update's outcome in words: whole on the Update page, short on the
// status line.
struct CUpdateFailureText
{
    QString mPage;
    QString mLine;

    bool isEmpty() const { return mPage.isEmpty(); }
    void clear() { *this = CUpdateFailureText(); }
};

// A failed update's outcome: why as a sentence, then what to do next. Once
// its controller image was written, a converter may already run it.
QString UpdateFailureOutcome(const QString& why, bool controllerImageWritten, bool retryHelps);
// The same for the status line, short enough to be read whole there: why,
// and what to do next when running the update again may mend it.
QString UpdateFailureLine(const QString& why, bool retryHelps);
// The Update page's last word on a failed update: the outcome in words,
// then its code for whoever looks into it: "... Update Failed: Error=-5".
QString UpdateFailedPage(const QString& outcome, int error);
