#include "app/paneldoor.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include "app/modelpanel.h"
#include "protocol/configblockif.h"

CPanelDoor::CPanelDoor(MainWindow& window, ModelPanel& panel)
    : mWindow(window), mPanel(panel), mGate(window)
{
}

CPanelDoor::~CPanelDoor() = default;

// ---- what the door asks of the window and the panel ----

MainWindow::ConverterAct CPanelDoor::Ask() const
{
    return MainWindow::ConverterAct(mWindow, MainWindow::ActKind::kAsk);
}

CConfigBlockIF* CPanelDoor::ConfigBlock() const
{
    return mWindow.mConfigBlock;
}

bool CPanelDoor::IsConnected() const
{
    return mWindow.mCmdEngine && mWindow.mCmdEngine->isConnected();
}

bool CPanelDoor::ConverterNotAnswering() const
{
    return mWindow.ConverterNotAnswering();
}

CConverterId CPanelDoor::ConnectedConverter() const
{
    return mWindow.ConnectedConverter();
}

QString CPanelDoor::ConnectedConverterName() const
{
    return mWindow.ConnectedConverterName();
}

CNamedConverter CPanelDoor::ConverterConnectedNow() const
{
    return CNamedConverter{ConnectedConverter(), ConnectedConverterName()};
}

bool CPanelDoor::Release(const CWriteMadeFor& madeFor, const std::function<bool()>& write)
{
    const std::optional<CWriteMadeFor> outer = std::exchange(mReleasing, madeFor);
    const bool taken = write();
    mReleasing = outer;
    return taken;
}

bool CPanelDoor::HeldAtTheGate(CConverterGate::Verdict verdict, const CExchangeRecord& record,
                               bool said, bool outermost)
{
    switch (verdict)
    {
    case CConverterGate::Verdict::kPass:
        break;
    case CConverterGate::Verdict::kNotAnswering:
        // As any write the converter left without an answer.
        mWindow.JudgeWrite(record, false, said, outermost);
        NoteWriteCame(WriteCame::kUnanswered, QString());
        return false;
    case CConverterGate::Verdict::kNotTellable:
        if (said && outermost)
            ReportToUser(tr("The change was not written: the converter has no serial number to "
                            "be known by"));
        NoteWriteCame(WriteCame::kNotDone, QString());
        return false;
    case CConverterGate::Verdict::kAnother:
    case CConverterGate::Verdict::kNotSent:
        // The converter it was made for has been let go, and that said.
        NoteWriteCame(WriteCame::kNotSent, QString());
        return false;
    }
    return true;
}

void CPanelDoor::ReportToUser(const QString& report)
{
    mWindow.ReportToUser(report);
}

void CPanelDoor::ForgetHeldReport()
{
    mWindow.ForgetHeldReport();
}

QString CPanelDoor::UsersChangeInWords() const
{
    return mPanel.UsersChangeInWords();
}

int CPanelDoor::ReadBlocksAgain()
{
    return mPanel.ReadBlocksAgain();
}

void CPanelDoor::ShowPanelAgain()
{
    mPanel.UpdateUi();
}

// ---- writes ----

bool CPanelDoor::Write(CConfigBlockIF& block, unsigned how)
{
    const bool said = !(how & CWriteHow::kOwnWrite);
    const bool stored = !(how & CWriteHow::kLive);
    mLastWriteRefused = false;
    mLastWriteRanLive = false;
    if (!mWindow.MayWriteNow(said))
    {
        NoteWriteCame(WriteCame::kNotSent, QString());
        return false;
    }
    ++mWritesMade;
    bool taken = false;
    bool outermost = false;
    CExchangeRecord record;
    const std::vector<uint8> written = block.SettingsImage();
    {
        // The write and the refresh after it are one act: a converter that
        // stops answering at the write costs it one time-out.
        const auto act = Ask();
        outermost = act.IsOutermost();
        // A write that went after a wait goes only to the converter it was
        // made for.
        if (mReleasing)
        {
            const CConverterGate::Verdict verdict = mGate.Ask(*mReleasing);
            if (verdict != CConverterGate::Verdict::kPass)
                return HeldAtTheGate(verdict, act.SoFar(), said, outermost);
        }
        CCmdEngine* writer = mWindow.mCmdEngine;
        taken = stored ? writer->Set(block.mFPGAID, block.mBlockID)
                       : writer->SetFPGA(block.mFPGAID, block.mBlockID);
        record = act.SoFar();
        if (stored)
            mLastStore = {block.mFPGAID, block.mBlockID, written};
        // A store the converter left without an answer we can use (lost,
        // garbled, busy past its bound) may have been taken all the same:
        // what it keeps, read once it answers again, settles the change and
        // whatever it owes (owed from here on, also by the refresh below).
        if (stored && record.Unanswered() && !written.empty())
        {
            CStoreInDoubt::Doubt doubt;
            doubt.to = ConnectedConverter();
            doubt.store = mLastStore;
            doubt.writeNumber = mWritesMade;
            mStoreInDoubt.Open(std::move(doubt));
        }
        if (CStoreInDoubt::Doubt* doubt = mStoreInDoubt.Current();
            doubt && doubt->writeNumber == mWritesMade && said && outermost)
        {
            doubt->keptText = tr("The change was written after all: the converter keeps it");
            doubt->notKeptText =
                tr("The change was not written: the converter keeps its settings before it");
        }
        mLastWriteRanLive =
            stored && !taken && !record.Refused() && block.RanLiveBeforeFailedStore();
        if (how & CWriteHow::kThenRefresh)
            mWindow.UpdateUi();
    }
    mLastWriteRefused = record.Refused();
    // A block that writes its live registers before its store, taken as far
    // as the store: the change runs, and what is said is that it may not be
    // kept, not that it was not written.
    const bool runsUnstored = mLastWriteRanLive;
    taken = mWindow.JudgeWrite(record, taken, said && !runsUnstored, outermost);
    if (runsUnstored && said && outermost)
        ReportToUser(RunsButNotKeptText(UsersChangeInWords(), !record.Refused()));
    if (taken)
        NoteWriteCame(WriteCame::kWritten, QString());
    else if (record.Refused())
        NoteWriteCame(WriteCame::kRefused, QString());
    else if (record.Failed())
        NoteWriteCame(WriteCame::kUnanswered, QString());
    else if (record.mOutcome == ExchangeOutcome::kNothingSent)
        NoteWriteCame(WriteCame::kNotSent, QString());
    else
        NoteWriteCame(WriteCame::kNotDone, QString());
    // What a write sent once more carries: what the converter took last.
    if (taken)
        mLastTaken = TakenWrite{ConnectedConverter(), {block.mFPGAID, block.mBlockID, written}};
    else if (!record.Refused())
        mLastTaken.reset();
    return taken;
}

QString CPanelDoor::RunsButNotKeptText(const QString& change, bool mayBeKept)
{
    const QString what = change.isEmpty() ? tr("The change") : change;
    return mayBeKept ? tr("%1 runs but may not be kept").arg(what)
                     : tr("%1 runs but is not kept").arg(what);
}

CWritesOutcome CPanelDoor::OutcomeOfWrites(const std::function<void()>& writes,
                                           const QString& settings)
{
    // The writes count here alone: a caller that writes for another (a
    // block held for its FPGA) notes what they came to itself.
    const CWritesOutcome outer = std::exchange(mWritesCame, CWritesOutcome());
    const uint64 before = mWritesMade;
    const QString outerWords =
        settings.isEmpty() ? mSettingsInWords : std::exchange(mSettingsInWords, settings);
    writes();
    mSettingsInWords = outerWords;
    CWritesOutcome came = std::exchange(mWritesCame, outer);
    const CStoreInDoubt::Doubt* doubt = mStoreInDoubt.Current();
    came.inDoubt = doubt && doubt->writeNumber > before;
    return came;
}

int CPanelDoor::WriteRegisters(const CRegisterWrites& writes, unsigned how,
                               const std::function<void(size_t)>& afterEach)
{
    mLastWriteRefused = false;
    const bool said = !(how & CWriteHow::kOwnWrite);
    std::optional<MainWindow::ConverterAct> act;
    if (mReleasing && mWindow.MayWriteNow(said))
    {
        // A write that went after a wait goes only to the converter it was
        // made for.
        act.emplace(mWindow, MainWindow::ActKind::kAsk);
        const CConverterGate::Verdict verdict = mGate.Ask(*mReleasing);
        if (verdict != CConverterGate::Verdict::kPass)
        {
            HeldAtTheGate(verdict, act->SoFar(), said, act->IsOutermost());
            return verdict == CConverterGate::Verdict::kNotAnswering ? CCmdEngine::kTimedOut
                                                                     : CCmdEngine::kNotConnected;
        }
    }
    const int result = mWindow.WriteRegisters(writes, said, how & CWriteHow::kThenRefresh,
                                              afterEach, &mLastWriteRefused);
    // Inside the gate's act the window's write was not the outermost: what
    // it came to is said here.
    if (act && act->IsOutermost() && result != CCmdEngine::kOk)
        mWindow.JudgeWrite(act->SoFar(), false, said, true);
    NoteWriteCame(result == CCmdEngine::kOk ? WriteCame::kWritten
                  : mLastWriteRefused       ? WriteCame::kRefused
                                            : WriteCame::kUnanswered,
                  QString());
    return result;
}

bool CPanelDoor::RestoreLastWritten(CConfigBlockIF& block) const
{
    if (!mLastTaken || mLastTaken->by != ConnectedConverter() ||
        mLastTaken->image.written.empty() || mLastTaken->image.fpga != block.mFPGAID ||
        mLastTaken->image.block != block.mBlockID)
        return false;
    block.RestoreSettings(mLastTaken->image.written);
    return true;
}

bool CPanelDoor::ReadKeptBlocks()
{
    if (ConverterNotAnswering())
        return false;
    const auto act = Ask();
    return act.MaySend() && ReadBlocksAgain() == CCmdEngine::kOk && !act.SoFar().Failed();
}

// ---- the store in doubt ----

CPanelDoor::Keeps CPanelDoor::ConverterKeeps(const CStoredImage& store)
{
    CCmdEngine* engine = mWindow.mCmdEngine;
    if (store.written.empty() || !engine || !IsConnected() || ConverterNotAnswering() ||
        mWindow.IsJobRunning() || mWindow.mUpdateInProgress)
        return Keeps::kUnknown;
    // Its storage read as it is: a block read may give what the converter
    // runs, or keep members of its own.
    const auto act = Ask();
    std::vector<uint8> kept(store.written.size());
    if (!act.MaySend() ||
        engine->mProtocol.ReadConfigData(store.fpga, store.block, kept.data(),
                                         uint16(kept.size())) != CCommProtocol::kOK)
        return Keeps::kUnknown;
    return kept == store.written ? Keeps::kKept : Keeps::kNotKept;
}

void CPanelDoor::NoteOwed(COwedWrite& write, const CConverterId& to)
{
    // A write owed that undoes a change, owed while the change's store is
    // in doubt and nothing was written since, is that change's: settled
    // with it.
    if (write.GetKind() == COwedWrite::Kind::kPutsBack)
        mStoreInDoubt.Join(to, mWritesMade, write);
}

void CPanelDoor::LastStoreWasAStep()
{
    if (CStoreInDoubt::Doubt* doubt = mStoreInDoubt.Current();
        doubt && doubt->writeNumber == mWritesMade)
        doubt->partOfAChange = true;
}

void CPanelDoor::NameChangeInDoubt(const QString& keptText, const QString& notKeptText,
                                   bool replacesSettings)
{
    if (CStoreInDoubt::Doubt* doubt = mStoreInDoubt.Current())
    {
        doubt->keptText = keptText;
        doubt->notKeptText = notKeptText;
        doubt->replacesSettings = replacesSettings;
    }
}

void CPanelDoor::SettleStoreInDoubt()
{
    const CStoreInDoubt::Doubt* open = mStoreInDoubt.For(ConnectedConverter());
    if (!open)
        return;
    // Settled only by what its storage says: a read that fails settles
    // nothing, and it is asked again.
    const Keeps keeps = ConverterKeeps(open->store);
    if (keeps == Keeps::kUnknown)
        return;
    const CStoreInDoubt::Doubt doubt = *mStoreInDoubt.TakeFor(ConnectedConverter());
    if (keeps == Keeps::kNotKept || doubt.partOfAChange)
    {
        // Not taken: what undoes the change is owed still, and goes with
        // every write owed to the converter.
        if (!doubt.notKeptText.isEmpty())
            ReportToUser(doubt.notKeptText);
        return;
    }
    // Taken: the change is finished and kept. What would undo it is given
    // up, whole new settings give up whatever puts settings back, and a
    // commit that may not have gone goes again.
    mLastTaken = TakenWrite{doubt.to, doubt.store};
    for (COwedWrite* undo : doubt.undo)
        undo->Forget();
    if (doubt.replacesSettings)
        SettingsReplaced();
    FinishKeptChange(doubt.to, doubt.store);
    if (!doubt.keptText.isEmpty())
        ReportToUser(doubt.keptText);
}

void CPanelDoor::FinishKeptChange(const CConverterId& to, const CStoredImage& store)
{
    CConfigBlockIF* block = ConfigBlock();
    if (!block || !block->CommitsAfterStore() || block->mFPGAID != store.fpga ||
        block->mBlockID != store.block)
        return;
    // Its image is stored; its commit, which makes the FPGA run it, may not
    // have gone: the block as the converter keeps it goes once more, owed
    // with the change's other writes, tried once the act that settled it
    // has ended.
    if (!mFinish)
        mFinish = NewOwedWrite(
            {tr("a change it keeps may not run yet"),
             tr("The converter did not take again a change it keeps"),
             tr("its FPGA may not run a change it keeps")},
            [this](CConfigBlockIF& connected, const std::vector<uint8>& kept)
            {
                if (kept.empty())
                    return true;
                connected.RestoreSettings(kept);
                return Write(connected,
                             CWriteHow::kStored | CWriteHow::kThenRefresh | CWriteHow::kOwnWrite);
            },
            COwedWrite::Kind::kPutsBack);
    mFinish->OweTo(CNamedConverter{to, ConnectedConverterName()}, store.written);
}

// ---- pending writes ----

CPendingWrite* CPanelDoor::NewPendingWrite(int pauseMs, std::function<bool()> write)
{
    mPendingWrites.push_back(
        std::unique_ptr<CPendingWrite>(new CPendingWrite(*this, pauseMs, std::move(write))));
    CPendingWrite* pending = mPendingWrites.back().get();
    // A timer started behind its back writes nothing that does not wait.
    QObject::connect(pending->mTimer.get(), &QTimer::timeout, &mPanel,
                     [pending]
                     {
                         if (pending->IsPending())
                             pending->Run();
                     });
    return pending;
}

bool CPanelDoor::HasPendingWrite() const
{
    return std::any_of(mPendingWrites.begin(), mPendingWrites.end(),
                       [](const auto& pending) { return pending->IsPending(); });
}

std::vector<const QTimer*> CPanelDoor::PendingWriteTimers() const
{
    std::vector<const QTimer*> timers;
    for (const auto& pending : mPendingWrites)
        timers.push_back(pending->Timer());
    return timers;
}

bool CPanelDoor::FlushPendingWrites()
{
    bool allTaken = true;
    for (const auto& pending : mPendingWrites)
        allTaken = pending->Flush() && allTaken;
    if (std::none_of(mOwedWrites.begin(), mOwedWrites.end(),
                     [](const auto& owed) { return owed->IsOwed(); }))
        return allTaken;
    // One act: the converter is asked who it is once for all of them.
    const auto act = Ask();
    for (const auto& owed : mOwedWrites)
        allTaken = owed->TryNow() && allTaken;
    return allTaken;
}

bool CPanelDoor::LetGoPendingWrites()
{
    for (const auto& change : mLiveChanges)
        change->LetGo();
    bool usersChange = false;
    for (const auto& pending : mPendingWrites)
    {
        // One whose write is under way (held at the gate) is not written either.
        usersChange = usersChange || pending->mWritingUsers;
        if (pending->IsPending())
        {
            usersChange = usersChange || pending->mUsers;
            pending->Cancel();
        }
    }
    return usersChange;
}

// ---- owed writes ----

COwedWrite* CPanelDoor::NewOwedWrite(const COwedWrite::Words& words, COwedWrite::Write write,
                                     COwedWrite::Kind kind)
{
    mOwedWrites.push_back(
        std::unique_ptr<COwedWrite>(new COwedWrite(*this, words, kind, std::move(write))));
    return mOwedWrites.back().get();
}

QStringList CPanelDoor::OwedWrites() const
{
    QStringList owed;
    for (const auto& write : mOwedWrites)
        if (const auto debt = write->DebtOfConnected(); debt != write->mDebts.end())
            owed << write->SaidOf(*debt);
    return owed;
}

std::vector<CPanelDoor::OwedToConverter> CPanelDoor::EveryOwedWrite() const
{
    std::vector<OwedToConverter> owed;
    for (const auto& write : mOwedWrites)
        for (const COwedWrite::Debt& debt : write->mDebts)
        {
            auto to = std::find_if(owed.begin(), owed.end(),
                                   [&debt](const OwedToConverter& o)
                                   { return o.converter == debt.name; });
            if (to == owed.end())
                to = owed.insert(owed.end(), OwedToConverter{debt.name, {}, {}});
            to->writes << write->SaidOf(debt);
            if (!write->Leaves().isEmpty() && !to->leaves.contains(write->Leaves()))
                to->leaves << write->Leaves();
        }
    return owed;
}

void CPanelDoor::TryOwedWrites()
{
    if (!IsConnected() || !mWindow.mConfigEnabled || ConverterNotAnswering())
        return;
    // One act: the converter is asked who it is once for all of them.
    const auto act = Ask();
    for (const auto& write : mOwedWrites)
        write->TryNow();
}

void CPanelDoor::SettingsReplaced()
{
    for (const auto& write : mOwedWrites)
        if (write->GetKind() == COwedWrite::Kind::kPutsBack)
            write->Forget();
}

// ---- live changes ----

CLiveChange* CPanelDoor::NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                                       COwedWrite::Write putBack)
{
    if (putBack)
        return AddLiveChange(pauseMs, std::move(store), std::move(putBack));
    // The registers go back to what the converter keeps, byte for byte: its
    // block is read again first, whatever the panel's block holds by now.
    return AddLiveChange(pauseMs, std::move(store),
                         [this](CConfigBlockIF& block, const std::vector<uint8>&) {
                             return ReadKeptBlocks() &&
                                    Write(block, CWriteHow::kLive | CWriteHow::kOwnWrite);
                         });
}

CLiveChange* CPanelDoor::NewKeptLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                                           unsigned putBackHow)
{
    // The settings the converter kept before the change go back as they
    // were: what it keeps now holds the change.
    CLiveChange* change = AddLiveChange(
        pauseMs, std::move(store),
        [this, putBackHow](CConfigBlockIF& block, const std::vector<uint8>& keptBefore)
        {
            if (!keptBefore.empty())
                block.RestoreSettings(keptBefore);
            return Write(block, putBackHow | CWriteHow::kThenRefresh | CWriteHow::kOwnWrite);
        });
    change->mKeepsLiveSteps = true;
    return change;
}

CLiveChange* CPanelDoor::NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                                       COwedWrite& putBack)
{
    return AddLiveChange(pauseMs, std::move(store), putBack, false);
}

CLiveChange* CPanelDoor::AddLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                                       COwedWrite::Write putBack)
{
    COwedWrite* owed = NewOwedWrite(
        {tr("its registers may run settings it does not keep"),
         tr("The converter did not take the settings it keeps back into its registers"),
         tr("its registers go on running settings it does not keep")},
        std::move(putBack), COwedWrite::Kind::kPutsBack);
    return AddLiveChange(pauseMs, std::move(store), *owed, true);
}

CLiveChange* CPanelDoor::AddLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                                       COwedWrite& putBack, bool ownsPutBack)
{
    mLiveChanges.push_back(std::unique_ptr<CLiveChange>(
        new CLiveChange(*this, std::move(store), putBack, ownsPutBack)));
    CLiveChange* change = mLiveChanges.back().get();
    change->mStore = NewPendingWrite(pauseMs, [change] { return change->Store(); });
    return change;
}
