#include "app/paneldoor.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include "app/modelpanel.h"
#include "protocol/configblockif.h"

CPanelDoor::CPanelDoor(MainWindow& window, ModelPanel& panel) : mWindow(window), mPanel(panel) {}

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

bool CPanelDoor::OwedConverterAnswers()
{
    return mWindow.OwedConverterAnswers();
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
    mLastWriteRefused = false;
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
        CCmdEngine* writer = mWindow.mCmdEngine;
        taken = (how & CWriteHow::kLive) ? writer->SetFPGA(block.mFPGAID, block.mBlockID)
                                         : writer->Set(block.mFPGAID, block.mBlockID);
        record = act.SoFar();
        if (how & CWriteHow::kThenRefresh)
            mWindow.UpdateUi();
    }
    mLastWriteRefused = record.Refused();
    taken = mWindow.JudgeWrite(record, taken, said, outermost);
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
    if (!(how & CWriteHow::kLive))
        mLastStore = {block.mFPGAID, block.mBlockID, written};
    // A store the converter left without an answer we can use (lost,
    // garbled, busy past its bound) may have been taken all the same: what
    // it keeps, read once it answers again, says whether.
    if (!taken && !(how & CWriteHow::kLive) && record.Unanswered() && !written.empty())
        mStoreInDoubt.Open(CStoreInDoubt::Doubt{
            ConnectedConverter(), mLastStore, said && outermost, mWritesMade, {}});
    return taken;
}

CWritesOutcome CPanelDoor::OutcomeOfWrites(const std::function<void()>& writes)
{
    // The writes count here alone: a caller that writes for another (a
    // block held for its FPGA) notes what they came to itself.
    const CWritesOutcome outer = std::exchange(mWritesCame, CWritesOutcome());
    writes();
    return std::exchange(mWritesCame, outer);
}

int CPanelDoor::WriteRegisters(const CRegisterWrites& writes, unsigned how,
                               const std::function<void(size_t)>& afterEach)
{
    mLastWriteRefused = false;
    const int result =
        mWindow.WriteRegisters(writes, !(how & CWriteHow::kOwnWrite), how & CWriteHow::kThenRefresh,
                               afterEach, &mLastWriteRefused);
    NoteWriteCame(result == CCmdEngine::kOk ? WriteCame::kWritten
                  : mLastWriteRefused       ? WriteCame::kRefused
                                            : WriteCame::kUnanswered,
                  QString());
    return result;
}

bool CPanelDoor::ReadKeptBlocks()
{
    if (ConverterNotAnswering())
        return false;
    const auto act = Ask();
    return act.MaySend() && ReadBlocksAgain() == CCmdEngine::kOk && !act.SoFar().Failed();
}

// ---- the store in doubt ----

bool CPanelDoor::ConverterKeeps(const CStoredImage& store)
{
    CCmdEngine* engine = mWindow.mCmdEngine;
    if (store.written.empty() || !engine || !IsConnected() || ConverterNotAnswering() ||
        mWindow.IsJobRunning() || mWindow.mUpdateInProgress)
        return false;
    // Its storage read as it is: a block read may give what the converter
    // runs, or keep members of its own.
    const auto act = Ask();
    std::vector<uint8> kept(store.written.size());
    return act.MaySend() &&
           engine->mProtocol.ReadConfigData(store.fpga, store.block, kept.data(),
                                            uint16(kept.size())) == CCommProtocol::kOK &&
           kept == store.written;
}

void CPanelDoor::OweWithStoreInDoubtSince(uint64 writesBefore, COwedWrite& putBack)
{
    mStoreInDoubt.Join(writesBefore, putBack);
}

void CPanelDoor::SettleStoreInDoubt()
{
    const std::optional<CStoreInDoubt::Doubt> doubt = mStoreInDoubt.TakeFor(ConnectedConverter());
    if (!doubt)
        return;
    if (!ConverterKeeps(doubt->store))
    {
        if (doubt->said)
            ReportToUser(
                tr("The change was not written: the converter keeps its settings before it"));
        return;
    }
    // It was taken: what it runs is what it keeps, and nothing goes back.
    for (COwedWrite* putBack : doubt->putBacks)
        putBack->Forget();
    if (doubt->said)
        ReportToUser(tr("The change was written after all: the converter keeps it"));
}

// ---- pending writes ----

CPendingWrite* CPanelDoor::NewPendingWrite(int pauseMs, std::function<bool()> write)
{
    mPendingWrites.push_back(
        std::unique_ptr<CPendingWrite>(new CPendingWrite(pauseMs, std::move(write))));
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

void CPanelDoor::LetGoPendingWrites()
{
    for (const auto& change : mLiveChanges)
        change->LetGo();
    bool usersChange = false;
    for (const auto& pending : mPendingWrites)
        if (pending->IsPending())
        {
            usersChange = usersChange || pending->mUsers;
            pending->Cancel();
        }
    if (usersChange)
        ReportToUser(tr("The change was not written"));
}

// ---- owed writes ----

COwedWrite* CPanelDoor::NewOwedWrite(const QString& what, const QString& refused,
                                     COwedWrite::Write write, COwedWrite::Kind kind)
{
    mOwedWrites.push_back(
        std::unique_ptr<COwedWrite>(new COwedWrite(*this, what, refused, kind, std::move(write))));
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
                to = owed.insert(owed.end(), OwedToConverter{debt.name, {}});
            to->writes << write->SaidOf(debt);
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
    COwedWrite* owed =
        NewOwedWrite(tr("its registers may run settings it does not keep"),
                     tr("The converter did not take the settings it keeps back into its registers"),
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
