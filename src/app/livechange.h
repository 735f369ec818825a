#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "base/vyrtypes.h"

class CConfigBlockIF;
class COwedWrite;
class CPanelDoor;
class CPendingWrite;
class QTimer;

// A change the converter runs at once and keeps after a pause (a drag, an
// audio offset, the scan converters' settings): one transaction of the door.
// The panel declares its steps, the door runs and judges them by one rule:
//  - the live step goes now; refused, unanswered or not sent, nothing of the
//    change stays: the block's settings go back to what they were before it,
//    the store carries none of it (a store an earlier change waits in still
//    goes; after an unanswered frame none does, and the registers are put
//    back once the converter answers again), and the panel shows the block
//    again;
//  - taken, the stored step goes a pause after the last change;
//  - a store not taken after a live step was taken puts the live registers
//    back to what the converter keeps (the put-back step, a write owed until
//    the converter takes it); the store's failure is what the status line
//    says of it.
class CLiveChange
{
public:
    CLiveChange(const CLiveChange&) = delete;
    CLiveChange& operator=(const CLiveChange&) = delete;

    // change sets the block's members; live writes the live frames through
    // the door (with own in its how) and returns whether the converter took
    // them all. own: kOwnWrite for the panel's own change (a refresh that
    // moved a control): nothing is said of it. True when the live step was
    // taken.
    bool Run(CConfigBlockIF& block, const std::function<void()>& change,
             const std::function<bool(unsigned own)>& live, unsigned own = 0);
    // One step of a change the converter takes in turn: it sets the block's
    // members and writes them through the door (with own in its how); true
    // when the converter took it.
    struct Step
    {
        std::function<void()> change;
        std::function<bool(unsigned own)> write;
    };
    // Run with a live step of several, the converter taking them in turn:
    // the first not taken stops the change, and when an earlier one was
    // taken what the converter was given of it is put back.
    bool Run(CConfigBlockIF& block, const std::vector<Step>& live, unsigned own = 0);
    // A change the converter takes in steps, one after the other (two fields
    // it takes in turn), each stored as it goes: nothing is stored after a
    // pause. The first step not taken stops the change and the block goes
    // back to what it was before it; when an earlier step was taken, or the
    // one that failed went unanswered, what the converter was given of the
    // change is put back. True when every step was taken.
    bool RunSteps(CConfigBlockIF& block, const std::vector<Step>& steps, unsigned own = 0);
    // A change whose live part the panel leaves out (nothing runs it before
    // it is stored): the store's pause only.
    void StoreAfterPause(unsigned own = 0);
    void StoreAfterPause(int pauseMs, unsigned own);
    // The store now, if it waits; false when it was not taken.
    bool Flush();
    // What waited no longer applies (a factory reset, the converter gone):
    // neither the store nor a put-back is written.
    void Cancel();
    bool IsPending() const;
    const QTimer* Timer() const;
    // Owes the put-back of the live registers now (a model whose own write
    // of live and stored frames failed half way).
    void PutBackOwed();
    // The live step that just failed was taken in part (the first of its
    // frames): what the registers run of it is put back, a write owed until
    // the converter takes it.
    void PutBackPartTaken();
    // A step of the change between its live step and the store, held for a
    // pause of its own, was not taken: nothing more of the change is stored,
    // and what the converter runs of it is put back.
    void Abandon();
    // Its converter has left the port: nothing more is stored, and what its
    // registers run unstored is owed its put-back, not tried now.
    void LetGo();

private:
    friend class CPanelDoor;
    CLiveChange(CPanelDoor& door, std::function<bool(unsigned own)> store, COwedWrite& putBack,
                bool ownsPutBack);
    bool Store();
    bool RunInTurn(CConfigBlockIF& block, const std::vector<Step>& steps, unsigned own);
    // What the converter does with a change it is owed the put-back of.
    enum class Runs
    {
        kRuns,          // runs it, and does not keep it (its store refused, or never sent)
        kRunsMayBeKept, // runs it, and may keep it (its store left unanswered)
        kMayRun,        // may run it (a live step left unanswered), and does not keep it
    };
    void PutBackOwed(Runs runs);
    // Owes the put-back of image (a kept change's; the others write the
    // block as the converter keeps it), said as runs says.
    void OwePutBack(std::vector<uint8> image, Runs runs);
    // The change's store failed (refused, or left unanswered) after its live
    // step was taken: its put-back owed, and said when said.
    void StoreFailed(bool refused, bool said);

    CPanelDoor& mDoor;
    std::function<bool(unsigned own)> mStoreStep;
    CPendingWrite* mStore = nullptr;
    COwedWrite* mPutBack = nullptr;
    // The put-back is the change's own, not one the panel's other writes
    // owe too: cancelling the change forgets it.
    bool mOwnsPutBack = true;
    bool mRunsUnkept = false;
    // The block's settings before the first live step not stored since.
    std::vector<uint8> mKeptBefore;
    // The converter keeps what the live steps write (NewKeptLiveChange): a
    // store it refuses is a refusal of the change.
    bool mKeepsLiveSteps = false;
    // The user's last change of it in the user's words, to say what a
    // put-back owed puts right.
    QString mChangeInWords;
};
