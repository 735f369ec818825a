#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/convertergate.h"
#include "app/converterid.h"
#include "app/livechange.h"
#include "app/mainwindow.h"
#include "app/owedwrite.h"
#include "app/pendingwrite.h"
#include "app/storeindoubt.h"
#include "app/writeoutcome.h"
#include "engine/registerwrite.h"

class CConfigBlockIF;
class ModelPanel;
class QTimer;

// The door of one panel: every write the panel makes to its converter goes
// through here, and so does everything the program owes the converter. It
// owns the panel's pending writes, owed writes and live changes, judges what
// each write came to, and keeps the store whose outcome is in doubt until a
// read settles it.
//
// It has two sides. The panel's (ModelPanel hands model code the part of it
// a model uses) makes writes and declares what they owe; the window's (here
// alone: the window reaches it through ModelPanel's private Door()) flushes
// them before a close, a refresh, a switch or a job, tries what is owed once
// the converter answers, lets them go when another converter answers, and
// says what is still owed.
class CPanelDoor
{
    Q_DECLARE_TR_FUNCTIONS(ModelPanel)

public:
    CPanelDoor(MainWindow& window, ModelPanel& panel);
    ~CPanelDoor();
    CPanelDoor(const CPanelDoor&) = delete;
    CPanelDoor& operator=(const CPanelDoor&) = delete;

    // ======== the panel's side (see ModelPanel for each) ========
    bool Write(CConfigBlockIF& block, unsigned how);
    void NoteWriteCame(WriteCame came, const QString& why) { mWritesCame.Add(came, why); }
    // What the door's writes made by writes() came to, as one: the worst.
    // They count there alone, not in an OutcomeOfWrites around it.
    // settings: the writes carry whole new settings, so named ("Settings of
    // preset.ini", "Factory settings"), for what is held of them.
    CWritesOutcome OutcomeOfWrites(const std::function<void()>& writes,
                                   const QString& settings = QString());
    // The whole new settings the writes under way carry, in words; empty
    // for a control's change.
    const QString& SettingsInWords() const { return mSettingsInWords; }
    int WriteRegisters(const CRegisterWrites& writes, unsigned how,
                       const std::function<void(size_t)>& afterEach);
    CPendingWrite* NewPendingWrite(int pauseMs, std::function<bool()> write);
    COwedWrite* NewOwedWrite(const COwedWrite::Words& words, COwedWrite::Write write,
                             COwedWrite::Kind kind);
    // A live change with a put-back of its own: putBack writes the live
    // registers of the block it is handed as the converter keeps them; none:
    // the blocks are read again and the block is written live.
    CLiveChange* NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                               COwedWrite::Write putBack);
    // A live change whose put-back the panel's other writes owe too.
    CLiveChange* NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                               COwedWrite& putBack);
    // A live change on a converter that keeps what its live steps write.
    CLiveChange* NewKeptLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                                   unsigned putBackHow);
    // Every settings block of the converter read again, in an act of its
    // own: false when it did not answer.
    bool ReadKeptBlocks();
    // The settings the converter connected now took last of block's kind (a
    // write it answered), put back into block; false, block untouched, when
    // none is known (another converter since, a write left in doubt).
    bool RestoreLastWritten(CConfigBlockIF& block) const;
    // The converter connected now, as a write owed later names it.
    CNamedConverter ConverterConnectedNow() const;
    CConverterId ConnectedConverter() const;
    // A write made now, for the converter connected now, to go after a wait.
    CWriteMadeFor MadeForNow() const { return mGate.MadeForNow(); }
    // Runs write, whose writes go after a wait, made for madeFor: each act
    // they go in passes the gate first (see CConverterGate).
    bool Release(const CWriteMadeFor& madeFor, const std::function<bool()>& write);

    // ======== the window's side ========
    // Writes every pending write now, in the order they were made, then
    // every write owed to the converter; false when one was not taken.
    bool FlushPendingWrites();
    // Whether a pending write waits for its pause.
    bool HasPendingWrite() const;
    // The writes still owed to the converter connected now, in the user's
    // words where they are known.
    QStringList OwedWrites() const;
    // Every write still owed, to whichever converter: the converter as the
    // window named it, and what is owed to it.
    struct OwedToConverter
    {
        QString converter;
        QStringList writes;
        // What the converter is left with when they are never written.
        QStringList leaves;
    };
    std::vector<OwedToConverter> EveryOwedWrite() const;
    // The converter connected now answers and has been read whole: each
    // write owed to it is tried.
    void TryOwedWrites();
    // The converter the pending writes were made for has left its port
    // (another answers there): none of them is written, and the put-back of
    // a change its registers run unstored is owed to it. True when a change
    // of the user's was among them (the window says it was not written).
    bool LetGoPendingWrites();
    // The converter connected now was read whole: a store whose outcome was
    // in doubt (its answer lost or garbled) is settled by what it keeps,
    // with every debt of its change, and the line says what was found.
    void SettleStoreInDoubt();
    // The writes that left a store in doubt were whole new settings (an
    // OutcomeOfWrites that came inDoubt): what the line says once it is
    // settled, and whether, kept, they give up what puts settings back.
    void NameChangeInDoubt(const QString& keptText, const QString& notKeptText,
                           bool replacesSettings);
    // The converter connected now took whole new settings (a preset, its
    // factory settings), or holds them for its FPGA: a write owed to it that
    // would put settings back is given up; a held change, which carries the
    // new settings, stays owed.
    void SettingsReplaced();
    // The pauses of the pending writes, to be read (tests).
    std::vector<const QTimer*> PendingWriteTimers() const;

private:
    // What the door's own parts ask of the window and the panel.
    friend class COwedWrite;
    friend class CLiveChange;
    // An act of asking (a write, a read-back) on the converter.
    MainWindow::ConverterAct Ask() const;
    CConfigBlockIF* ConfigBlock() const;
    bool IsConnected() const;
    bool ConverterNotAnswering() const;
    QString ConnectedConverterName() const;
    // What the gate says of a write made for madeFor, asked in the act under
    // way.
    CConverterGate::Verdict AskGate(const CWriteMadeFor& madeFor) { return mGate.Ask(madeFor); }
    // A write released after a wait that the gate held back: false, and
    // what the user is told of it.
    bool HeldAtTheGate(CConverterGate::Verdict verdict, const CExchangeRecord& record, bool said,
                       bool outermost);
    void ReportToUser(const QString& report);
    void ForgetHeldReport();
    QString UsersChangeInWords() const;
    int ReadBlocksAgain();
    // The panel shows its block again (a change not taken went back).
    void ShowPanelAgain();
    // Whether the converter keeps store's image: its storage read now.
    enum class Keeps
    {
        kKept,
        kNotKept,
        kUnknown, // not asked (not answering, the link taken) or not read whole
    };
    Keeps ConverterKeeps(const CStoredImage& store);
    bool ConverterKeepsLastStore() { return ConverterKeeps(mLastStore) == Keeps::kKept; }
    // write was owed (again) to converter to: one that undoes a change whose
    // store is in doubt is that change's, settled with it.
    void NoteOwed(COwedWrite& write, const CConverterId& to);
    // The last write, whose store is in doubt, was a step of a change that
    // failed before its last: kept, the store holds part of it.
    void LastStoreWasAStep();
    // Whether write waits for a store in doubt to be settled first.
    bool WaitsForStoreInDoubt(const COwedWrite& write) const
    {
        return mStoreInDoubt.Holds(write, ConnectedConverter());
    }
    // A change found kept after all whose block commits after its store:
    // the commit goes again.
    void FinishKeptChange(const CConverterId& to, const CStoredImage& store);
    // "Audio Offset 2.0 runs but may not be kept", the change unnamed "The
    // change".
    static QString RunsButNotKeptText(const QString& change, bool mayBeKept);
    CLiveChange* AddLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                               COwedWrite::Write putBack);
    CLiveChange* AddLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                               COwedWrite& putBack, bool ownsPutBack);

    MainWindow& mWindow;
    ModelPanel& mPanel;
    CConverterGate mGate;
    // The writes under way go after a wait, made for this converter.
    std::optional<CWriteMadeFor> mReleasing;
    std::vector<std::unique_ptr<CPendingWrite>> mPendingWrites;
    std::vector<std::unique_ptr<COwedWrite>> mOwedWrites;
    std::vector<std::unique_ptr<CLiveChange>> mLiveChanges;
    // What the door's writes came to since OutcomeOfWrites began.
    CWritesOutcome mWritesCame;
    QString mSettingsInWords;
    // The converter refused the last write the door judged: an owed write it
    // refused is given up, one it did not answer stays owed.
    bool mLastWriteRefused = false;
    // The last write failed at its store after its live registers were
    // taken (CConfigBlockIF::RanLiveBeforeFailedStore): the change runs.
    bool mLastWriteRanLive = false;
    // Block writes the door made, to tell one from the next.
    uint64 mWritesMade = 0;
    CStoredImage mLastStore;
    CStoreInDoubt mStoreInDoubt;
    // A change found kept after all, whose commit goes once more.
    COwedWrite* mFinish = nullptr;
    // The settings of the last write the converter took, and whose.
    struct TakenWrite
    {
        CConverterId by;
        CStoredImage image;
    };
    std::optional<TakenWrite> mLastTaken;
};
