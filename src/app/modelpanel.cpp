#include "app/modelpanel.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

#include "app/mainwindow.h"
#include "base/log/logcategories.h"
#include "lut/lutjobs.h"
#include "platform/runmode.h"
#include "protocol/configblockif.h"
#include "widgets/controlwords.h"
#include "widgets/utf8bytesvalidator.h"
#include "widgets/vyrcombobox.h"

ModelPanel::ModelPanel(MainWindow& window, QWidget* container)
    : mMainWindow(window), mEngine(window.mCmdEngine), mJobs(window.mThreadQueue),
      mContainer(container),
      // A job or a discovery works on the link from its own thread: the
      // panel reads nothing meanwhile, and holds no fuse over its exchanges.
      mStatusImage(
          [this]() -> CCmdEngine*
          {
              return mMainWindow.IsJobRunning() || mMainWindow.IsDiscovering()
                         ? nullptr
                         : mMainWindow.mCmdEngine;
          })
{
}

ModelPanel::~ModelPanel() = default;

void ModelPanel::InitCommonUi(const CommonWidgets& widgets, unsigned tabMemory)
{
    mCommon = widgets;
    const CommonWidgets& w = mCommon;
    // Opening on the remembered page is no choice of the user's: restored
    // before the page changes are tracked. An index the tab widget does not
    // have leaves it on its first page.
    if ((tabMemory & kRestoreTab) && w.mGroupBox)
        w.mGroupBox->setCurrentIndex(mMainWindow.mOpeningTabIndex);
    if ((tabMemory & kTrackTab) && w.mGroupBox)
        connect(w.mGroupBox, &QTabWidget::currentChanged, this, &ModelPanel::GroupBoxChanged);
    if (w.mUpdatePushButton)
        connect(w.mUpdatePushButton, &QPushButton::clicked, this,
                &ModelPanel::UpdatePushButtonChanged);
    if (w.mUpdateProgressMessageLabel)
        w.mUpdateProgressMessageLabel->setText(QString());

    for (QPushButton* button : {w.mInfoSetNamePushButton, w.mInfoSetTypePushButton,
                                w.mInfoSetAssemblyPushButton, w.mInfoSetSnPushButton})
        if (button)
            connect(button, &QPushButton::clicked, this, &ModelPanel::InfoSetPushButtonChanged);
    for (QPushButton* button : {w.mInfoRecallNamePushButton, w.mInfoRecallTypePushButton,
                                w.mInfoRecallAssemblyPushButton, w.mInfoRecallSnPushButton})
        if (button)
            connect(button, &QPushButton::clicked, this, &ModelPanel::InfoRecallPushButtonChanged);

    // Below manufacturing mode only the name can be edited and set.
    const bool hide = sUserRunMode < kManufacturingMode;
    for (QPushButton* button :
         {w.mInfoSetTypePushButton, w.mInfoSetAssemblyPushButton, w.mInfoSetSnPushButton,
          w.mInfoRecallNamePushButton, w.mInfoRecallTypePushButton, w.mInfoRecallAssemblyPushButton,
          w.mInfoRecallSnPushButton})
        if (button)
        {
            button->setHidden(hide);
            // The forms paint these buttons' text red; switched off (a
            // converter that does not answer) they look off as the others do.
            if (!hide && !button->styleSheet().isEmpty())
                button->setStyleSheet(
                    QStringLiteral("QPushButton:enabled { %1 }").arg(button->styleSheet()));
        }
    for (QLineEdit* edit : {w.mInfoTypeLineEdit, w.mInfoAssemblyLineEdit, w.mInfoSnLineEdit})
        if (edit)
        {
            edit->setReadOnly(hide);
            // The forms paint these fields grey as read-only; editable, they
            // look like the name field beside them.
            if (!hide && w.mInfoNameLineEdit)
                edit->setStyleSheet(w.mInfoNameLineEdit->styleSheet());
        }
}

int ModelPanel::ApplyDebugPageRule(QWidget* debugPage)
{
    QTabWidget* tabs = mCommon.mGroupBox;
    if (!tabs || !debugPage)
        return -1;
    int index = tabs->indexOf(debugPage);
    if (sUserRunMode <= kManufacturingMode && index >= 0)
    {
        if (tabs->currentIndex() == index)
        {
            mMainWindow.mCurrentTabIndex = 0;
            tabs->setCurrentIndex(0);
        }
        tabs->removeTab(index);
        index = -1;
    }
    return index;
}

bool ModelPanel::IsDebugPageShown(int debugPageIndex) const
{
    return sUserRunMode >= kDeveloperMode && debugPageIndex >= 0 && mCommon.mGroupBox &&
           mCommon.mGroupBox->currentIndex() == debugPageIndex;
}

void ModelPanel::UpdateCommonPanes()
{
    const CommonWidgets& w = mCommon;
    if (w.mUpdateCurrVersionLineEdit && w.mUpdateNewVersionLineEdit)
        mMainWindow.UpdateUpdatePane(w.mUpdateCurrVersionLineEdit, w.mUpdateNewVersionLineEdit);
    if (w.mInfoTypeLineEdit && w.mInfoNameLineEdit && w.mInfoAssemblyLineEdit && w.mInfoSnLineEdit)
        mMainWindow.UpdateInfoPane(w.mInfoTypeLineEdit, w.mInfoNameLineEdit,
                                   w.mInfoAssemblyLineEdit, w.mInfoSnLineEdit);
    // The name edit takes no more than the converter keeps of a name (8 or
    // 16 bytes of UTF-8), which would otherwise be cut without a word. Set
    // only on a change: setting it again would move the cursor of a name
    // being typed.
    if (const CCmdEngine* engine = Engine(); w.mInfoNameLineEdit && engine && engine->isConnected())
    {
        QLineEdit* edit = w.mInfoNameLineEdit;
        const int kept = engine->UsesLongModuleName() ? 16 : 8;
        auto* bytes = edit->findChild<Utf8BytesValidator*>(QString(), Qt::FindDirectChildrenOnly);
        if (!bytes)
        {
            bytes = new Utf8BytesValidator(kept, edit);
            edit->setValidator(bytes);
            // A typed name the validator cut is the user's still: the edit's
            // own cut clears its modified flag.
            connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
            // A keystroke the field has no room for (the edit's length or the
            // validator's bytes) is not dropped without a word.
            const auto refused = [this, edit, bytes]
            {
                if (edit->hasFocus())
                    mMainWindow.PostAppStatusMessage(
                        tr("The converter keeps at most %1 bytes of a name (a letter such as "
                           "\u00e4 takes 2)")
                            .arg(bytes->Bytes()));
            };
            connect(bytes, &Utf8BytesValidator::Cut, edit, refused);
            connect(edit, &QLineEdit::inputRejected, edit, refused);
        }
        bytes->SetBytes(kept);
        if (edit->maxLength() != kept)
            edit->setMaxLength(kept);
    }
    if (w.mImageSerialNumberLabel)
        mMainWindow.UpdateImageSummaryString(w.mImageSerialNumberLabel);
    UpdateCommonEnableState();
}

void ModelPanel::UpdateCommonEnableState()
{
    // A converter that does not answer takes no name, type or firmware: what
    // would send them is off, as the panel's own controls are, until it
    // answers again. Edits shown read-only in this run mode stay as they
    // are, to be copied from. While a job, an update or a discovery works on
    // the link, its own steps deal with the converter.
    const bool enable = mMainWindow.LinkBusy() || !ConverterNotAnswering();
    const CommonWidgets& w = mCommon;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             w.mUpdatePushButton, w.mInfoSetNamePushButton, w.mInfoSetTypePushButton,
             w.mInfoSetAssemblyPushButton, w.mInfoSetSnPushButton, w.mInfoRecallNamePushButton,
             w.mInfoRecallTypePushButton, w.mInfoRecallAssemblyPushButton,
             w.mInfoRecallSnPushButton})
        if (widget)
            widget->setEnabled(enable);
    for (QLineEdit* edit :
         {w.mInfoNameLineEdit, w.mInfoTypeLineEdit, w.mInfoAssemblyLineEdit, w.mInfoSnLineEdit})
        if (edit && !edit->isReadOnly())
            edit->setEnabled(enable);
}

void ModelPanel::UpdatePushButtonChanged()
{
    StartFirmwareUpdate(0);
}

void ModelPanel::InfoSetPushButtonChanged()
{
    if (mMainWindow.mUpdateInProgress)
    {
        mMainWindow.PostAppStatusMessage(
            tr("Changing Module data disabled during firmware update."));
        return;
    }
    // A LUT transfer owns the link as well, and the engine has no lock.
    if (mMainWindow.IsJobRunning())
    {
        mMainWindow.PostAppStatusMessage(
            tr("Changing Module data disabled during a LUT transfer."));
        return;
    }
    const QObject* button = sender();
    const CommonWidgets& w = mCommon;
    // A text set is the converter's from here on: the refresh shows what it took.
    const auto release = [](QLineEdit* edit)
    {
        edit->setModified(false);
        return edit;
    };
    if (button && button == w.mInfoSetNamePushButton)
    {
        // A name the converter did not take stays in the edit, the user's
        // again, to be set once more.
        QLineEdit* edit = w.mInfoNameLineEdit;
        const QString typed = edit->text();
        if (!mMainWindow.SetInfoModuleName(release(edit)))
        {
            edit->setText(typed);
            edit->setModified(true);
        }
    }
    else if (button && button == w.mInfoSetTypePushButton)
        mMainWindow.SetInfoModuleType(release(w.mInfoTypeLineEdit));
    else if (button && button == w.mInfoSetAssemblyPushButton)
        mMainWindow.SetInfoAssemblyId(release(w.mInfoAssemblyLineEdit));
    else if (button && button == w.mInfoSetSnPushButton)
        mMainWindow.SetInfoSn(release(w.mInfoSnLineEdit));
    RequestRefresh();
    InfoFieldWritten();
}

void ModelPanel::InfoRecallPushButtonChanged()
{
    const QObject* button = sender();
    const CommonWidgets& w = mCommon;
    if (!button || !w.mInfoNameLineEdit || !w.mInfoTypeLineEdit || !w.mInfoAssemblyLineEdit ||
        !w.mInfoSnLineEdit)
        return;
    // A recalled text is the user's, as a typed one: the refreshes keep it
    // (UpdateInfoPane leaves a modified edit alone) until it is set.
    const auto recall = [](QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        edit->setModified(true);
    };
    if (button == w.mInfoRecallNamePushButton)
        recall(w.mInfoNameLineEdit, mMainWindow.mDeviceNamePref);
    else if (button == w.mInfoRecallTypePushButton)
        recall(w.mInfoTypeLineEdit, mMainWindow.mDeviceTypePref);
    else if (button == w.mInfoRecallAssemblyPushButton)
        recall(w.mInfoAssemblyLineEdit, mMainWindow.mDeviceAssemblyPref);
    else if (button == w.mInfoRecallSnPushButton)
        recall(w.mInfoSnLineEdit, mMainWindow.mDeviceSerialNumberPref);
}

void ModelPanel::ReleaseInfoEdits()
{
    const CommonWidgets& w = mCommon;
    for (QLineEdit* edit :
         {w.mInfoNameLineEdit, w.mInfoTypeLineEdit, w.mInfoAssemblyLineEdit, w.mInfoSnLineEdit})
        if (edit)
            edit->setModified(false);
}

void ModelPanel::GroupBoxChanged(int index)
{
    mMainWindow.mCurrentTabIndex = index;
}

void ModelPanel::PresetLoaded(CConfigBlockIF& block)
{
    Write(block);
}

void ModelPanel::FactorySettingsLoaded(CConfigBlockIF& block)
{
    Write(block, kStored);
}

ModelPanel::WritesOutcome ModelPanel::OutcomeOfWrites(const std::function<void()>& writes)
{
    // The writes count here alone: a caller that writes for another (a
    // block held for its FPGA) notes what they came to itself.
    const WritesOutcome outer = std::exchange(mWritesCame, WritesOutcome());
    writes();
    return std::exchange(mWritesCame, outer);
}

// ---- the window's services ----

const CCmdEngine* ModelPanel::Engine() const
{
    return mJobs.isEmpty() && !mMainWindow.IsDiscovering() ? mEngine : nullptr;
}

bool ModelPanel::IsConnected() const
{
    return mMainWindow.mCmdEngine && mMainWindow.mCmdEngine->isConnected();
}

bool ModelPanel::ConfigEnabled() const
{
    return mMainWindow.mConfigEnabled;
}

CConfigBlockIF* ModelPanel::ConfigBlock() const
{
    return mMainWindow.mConfigBlock;
}

void* ModelPanel::CastBlock(const std::type_info& target, void* (*cast)(CConfigBlockIF*)) const
{
    CConfigBlockIF* block = ConfigBlock();
    if (!block)
        return nullptr;
    // A block at the address of one gone before is taken for it only when
    // it is of the same class, and then the cast comes out the same.
    const std::type_info& type = typeid(*block);
    if (mBlockCast.block != block || mBlockCast.type != &type || mBlockCast.target != &target)
        mBlockCast = {block, &type, &target, cast(block)};
    return mBlockCast.cast;
}

bool ModelPanel::ReleaseVersion(uint8& major, uint8& minor) const
{
    return mMainWindow.GetConnectedModuleReleaseVersion(major, minor);
}

bool ModelPanel::Write(CConfigBlockIF& block, unsigned how)
{
    const bool said = !(how & kOwnWrite);
    mLastWriteRefused = false;
    if (!mMainWindow.MayWriteNow(said))
    {
        NoteWriteCame(WriteCame::kNotSent);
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
        const MainWindow::ConverterAct act(mMainWindow, MainWindow::ActKind::kAsk);
        outermost = act.IsOutermost();
        CCmdEngine* writer = mMainWindow.mCmdEngine;
        taken = (how & kLive) ? writer->SetFPGA(block.mFPGAID, block.mBlockID)
                              : writer->Set(block.mFPGAID, block.mBlockID);
        record = act.SoFar();
        if (how & kThenRefresh)
            RequestRefresh();
    }
    mLastWriteRefused = record.Refused();
    taken = mMainWindow.JudgeWrite(record, taken, said, outermost);
    if (taken)
        NoteWriteCame(WriteCame::kWritten);
    else if (record.Refused())
        NoteWriteCame(WriteCame::kRefused);
    else if (record.Failed())
        NoteWriteCame(WriteCame::kUnanswered);
    else if (record.mOutcome == ExchangeOutcome::kNothingSent)
        NoteWriteCame(WriteCame::kNotSent);
    else
        NoteWriteCame(WriteCame::kNotDone);
    if (!(how & kLive))
        mLastStore = {block.mFPGAID, block.mBlockID, written};
    // A store the converter left without an answer we can use (lost,
    // garbled, busy past its bound) may have been taken all the same: what
    // it keeps, read once it answers again, says whether.
    if (!taken && !(how & kLive) && record.Unanswered() && !written.empty())
        mStoreInDoubt =
            StoreInDoubt{ConnectedConverter(), mLastStore, said && outermost, mWritesMade, {}};
    return taken;
}

bool ModelPanel::ConverterKeeps(const StoredImage& store)
{
    CCmdEngine* engine = mMainWindow.mCmdEngine;
    if (store.written.empty() || !engine || !IsConnected() || ConverterNotAnswering() ||
        IsJobRunning() || IsUpdateInProgress())
        return false;
    // Its storage read as it is: a block read may give what the converter
    // runs, or keep members of its own.
    const MainWindow::ConverterAct act(mMainWindow, MainWindow::ActKind::kAsk);
    std::vector<uint8> kept(store.written.size());
    return act.MaySend() &&
           engine->mProtocol.ReadConfigData(store.fpga, store.block, kept.data(),
                                            uint16(kept.size())) == CCommProtocol::kOK &&
           kept == store.written;
}

void ModelPanel::SettleStoreInDoubt()
{
    if (!mStoreInDoubt || mStoreInDoubt->to != ConnectedConverter())
        return;
    const StoreInDoubt doubt = *std::exchange(mStoreInDoubt, std::nullopt);
    if (!ConverterKeeps(doubt.store))
    {
        if (doubt.said)
            mMainWindow.ReportToUser(
                tr("The change was not written: the converter keeps its settings before it"));
        return;
    }
    // It was taken: what it runs is what it keeps, and nothing goes back.
    for (OwedWrite* putBack : doubt.putBacks)
        putBack->Forget();
    if (doubt.said)
        mMainWindow.ReportToUser(tr("The change was written after all: the converter keeps it"));
}

int ModelPanel::WriteRegisters(const CRegisterWrites& writes, unsigned how,
                               const std::function<void(size_t)>& afterEach)
{
    mLastWriteRefused = false;
    const int result = mMainWindow.WriteRegisters(writes, !(how & kOwnWrite), how & kThenRefresh,
                                                  afterEach, &mLastWriteRefused);
    NoteWriteCame(result == CCmdEngine::kOk ? WriteCame::kWritten
                  : mLastWriteRefused       ? WriteCame::kRefused
                                            : WriteCame::kUnanswered);
    return result;
}

CRegisterWriter ModelPanel::RegisterWriter(unsigned how)
{
    return [this, how](const CRegisterWrites& writes) { return WriteRegisters(writes, how); };
}

ModelPanel::PendingWrite::PendingWrite(int pauseMs, std::function<bool()> write)
    : mTimer(std::make_unique<QTimer>()), mWrite(std::move(write))
{
    mTimer->setSingleShot(true);
    mTimer->setInterval(pauseMs);
}

ModelPanel::PendingWrite::~PendingWrite() = default;

void ModelPanel::PendingWrite::Start()
{
    mUsers = true;
    StartOwn();
}

void ModelPanel::PendingWrite::Start(int pauseMs)
{
    mUsers = true;
    StartOwn(pauseMs);
}

void ModelPanel::PendingWrite::StartOwn()
{
    mPending = true;
    mTimer->start();
}

void ModelPanel::PendingWrite::StartOwn(int pauseMs)
{
    mPending = true;
    mTimer->start(pauseMs);
}

bool ModelPanel::PendingWrite::Run()
{
    mPending = false;
    // A write that starts its own pause again keeps what it started it for.
    mWritingUsers = std::exchange(mUsers, false);
    const bool taken = mWrite();
    mWritingUsers = false;
    return taken;
}

bool ModelPanel::PendingWrite::Flush()
{
    if (!mPending)
        return true;
    mTimer->stop();
    return Run();
}

void ModelPanel::PendingWrite::Cancel()
{
    mTimer->stop();
    mPending = false;
    mUsers = false;
}

bool ModelPanel::PendingWrite::IsPending() const
{
    // Its own word, not the timer's: a timer stopped behind its back leaves
    // the write to the window's next flush, not lost.
    return mPending;
}

ModelPanel::PendingWrite* ModelPanel::NewPendingWrite(int pauseMs, std::function<bool()> write)
{
    mPendingWrites.push_back(
        std::unique_ptr<PendingWrite>(new PendingWrite(pauseMs, std::move(write))));
    PendingWrite* pending = mPendingWrites.back().get();
    // A timer started behind its back writes nothing that does not wait.
    connect(pending->mTimer.get(), &QTimer::timeout, this,
            [pending]
            {
                if (pending->IsPending())
                    pending->Run();
            });
    return pending;
}

std::vector<const QTimer*> ModelPanel::PendingWriteTimers() const
{
    std::vector<const QTimer*> timers;
    for (const auto& pending : mPendingWrites)
        timers.push_back(pending->Timer());
    return timers;
}

ModelPanel::OwedWrite::OwedWrite(ModelPanel& panel, QString what, QString refused, Kind kind,
                                 Write write)
    : mPanel(panel), mWhat(std::move(what)), mRefused(std::move(refused)), mKind(kind),
      mWrite(std::move(write))
{
}

std::vector<ModelPanel::OwedWrite::Debt>::iterator ModelPanel::OwedWrite::DebtOfConnected()
{
    const CConverterId connected = mPanel.ConnectedConverter();
    return std::find_if(mDebts.begin(), mDebts.end(),
                        [&connected](const Debt& debt) { return debt.to == connected; });
}

std::vector<ModelPanel::OwedWrite::Debt>::const_iterator
ModelPanel::OwedWrite::DebtOfConnected() const
{
    const CConverterId connected = mPanel.ConnectedConverter();
    return std::find_if(mDebts.begin(), mDebts.end(),
                        [&connected](const Debt& debt) { return debt.to == connected; });
}

void ModelPanel::OwedWrite::Owe(std::vector<uint8> image, const QString& said)
{
    OweTo(mPanel.ConverterConnectedNow(), std::move(image), said);
}

void ModelPanel::OwedWrite::OweTo(const CNamedConverter& to, std::vector<uint8> image,
                                  const QString& said)
{
    // Nothing is connected to owe it to: there is no converter it was made for.
    if (!to.mId.IsKnown())
        return;
    // One debt a converter: another converter's is its own.
    const auto debt = std::find_if(mDebts.begin(), mDebts.end(),
                                   [&to](const Debt& owed) { return owed.to == to.mId; });
    if (debt != mDebts.end())
    {
        debt->image = std::move(image);
        if (!said.isEmpty())
            debt->said = said;
    }
    else
        mDebts.push_back(Debt{to.mId, to.mName, std::move(image), said});
}

bool ModelPanel::OwedWrite::TryNow()
{
    if (mDebts.empty())
        return true;
    // A write that owes itself again while it writes is tried once here.
    if (mWriting || DebtOfConnected() == mDebts.end())
        return DebtOfConnected() == mDebts.end();
    // The converter says who it is in the act that writes it its due: a box
    // swapped behind its adapter between two status reads is not the one.
    const MainWindow::ConverterAct act(mPanel.mMainWindow, MainWindow::ActKind::kAsk);
    CConfigBlockIF* block = mPanel.ConfigBlock();
    if (!block || !mPanel.OwedConverterAnswers())
        return false;
    const auto debt = DebtOfConnected();
    if (debt == mDebts.end())
        return true;
    const QScopedValueRollback<bool> writing(mWriting, true);
    // Taken off before the write, which may owe it again (with another image).
    const Debt owed = std::move(*debt);
    mDebts.erase(debt);
    mPanel.mLastWriteRefused = false;
    if (mWrite(*block, owed.image))
        return !IsOwed();
    // The converter answered no: what it refused is given up, and said.
    // Anything else (silent, busy, not sent, an FPGA not there yet) keeps
    // it owed.
    if (mPanel.mLastWriteRefused)
        mPanel.mMainWindow.ReportToUser(mRefused);
    else if (!IsOwed())
        mDebts.push_back(owed);
    return !IsOwed();
}

void ModelPanel::OwedWrite::Forget()
{
    const auto debt = DebtOfConnected();
    if (debt != mDebts.end())
        mDebts.erase(debt);
}

ModelPanel::OwedWrite* ModelPanel::NewOwedWrite(const QString& what, const QString& refused,
                                                std::function<bool(CConfigBlockIF& block)> write,
                                                OwedWrite::Kind kind)
{
    return NewOwedImageWrite(what, refused,
                             [write = std::move(write)](CConfigBlockIF& block,
                                                        const std::vector<uint8>&)
                             { return write(block); },
                             kind);
}

ModelPanel::OwedWrite* ModelPanel::NewOwedImageWrite(const QString& what, const QString& refused,
                                                     OwedWrite::Write write, OwedWrite::Kind kind)
{
    mOwedWrites.push_back(std::unique_ptr<OwedWrite>(
        new OwedWrite(*this, what, refused, kind, std::move(write))));
    return mOwedWrites.back().get();
}

CNamedConverter ModelPanel::ConverterConnectedNow() const
{
    return CNamedConverter{ConnectedConverter(), ConnectedConverterName()};
}

bool ModelPanel::ConverterCanBeOwed() const
{
    return ConnectedConverter().IsTellable();
}

bool ModelPanel::OwedConverterAnswers()
{
    return mMainWindow.OwedConverterAnswers();
}

QStringList ModelPanel::OwedWrites() const
{
    QStringList owed;
    for (const auto& write : mOwedWrites)
        if (const auto debt = write->DebtOfConnected(); debt != write->mDebts.end())
            owed << write->SaidOf(*debt);
    return owed;
}

QString ModelPanel::UsersChangeInWords() const
{
    // The control whose signal runs the panel's slot; else the one the user
    // works with, when it is the panel's.
    const auto* control = qobject_cast<const QWidget*>(sender());
    if (!control && mContainer && mContainer->isAncestorOf(QApplication::focusWidget()))
        control = QApplication::focusWidget();
    return control ? ControlInWords(*control) : QString();
}

std::vector<ModelPanel::OwedToConverter> ModelPanel::EveryOwedWrite() const
{
    std::vector<OwedToConverter> owed;
    for (const auto& write : mOwedWrites)
        for (const OwedWrite::Debt& debt : write->mDebts)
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

void ModelPanel::TryOwedWrites()
{
    if (!IsConnected() || !ConfigEnabled() || ConverterNotAnswering())
        return;
    // One act: the converter is asked who it is once for all of them.
    const MainWindow::ConverterAct act(mMainWindow, MainWindow::ActKind::kAsk);
    for (const auto& write : mOwedWrites)
        write->TryNow();
}

void ModelPanel::LetGoPendingWrites()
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
        mMainWindow.ReportToUser(tr("The change was not written"));
}

void ModelPanel::SettingsReplaced()
{
    for (const auto& write : mOwedWrites)
        if (write->GetKind() == OwedWrite::Kind::kPutsBack)
            write->Forget();
}

CConverterId ModelPanel::ConnectedConverter() const
{
    return mMainWindow.ConnectedConverter();
}

QString ModelPanel::ConnectedConverterName() const
{
    return mMainWindow.ConnectedConverterName();
}

ModelPanel::LiveChange::LiveChange(ModelPanel& panel, std::function<bool(unsigned own)> store,
                                   OwedWrite& putBack, bool ownsPutBack)
    : mPanel(panel), mStoreStep(std::move(store)), mPutBack(&putBack), mOwnsPutBack(ownsPutBack)
{
}

bool ModelPanel::LiveChange::Run(CConfigBlockIF& block, const std::function<void()>& change,
                                 const std::function<bool(unsigned own)>& live, unsigned own)
{
    return Run(block, {{change, live}}, own);
}

bool ModelPanel::LiveChange::Run(CConfigBlockIF& block, const std::vector<Step>& live, unsigned own)
{
    if (!RunInTurn(block, live, own))
        return false;
    mRunsUnkept = true;
    StoreAfterPause(own);
    return true;
}

bool ModelPanel::LiveChange::RunSteps(CConfigBlockIF& block, const std::vector<Step>& steps,
                                      unsigned own)
{
    return RunInTurn(block, steps, own);
}

bool ModelPanel::LiveChange::RunInTurn(CConfigBlockIF& block, const std::vector<Step>& steps,
                                       unsigned own)
{
    const std::vector<uint8> before = block.SettingsImage();
    if (!mRunsUnkept)
        mKeptBefore = before;
    if (!(own & kOwnWrite))
        mChangeInWords = mPanel.UsersChangeInWords();
    size_t taken = 0;
    for (const Step& step : steps)
    {
        step.change();
        if (!step.write(own))
            break;
        ++taken;
    }
    if (taken == steps.size())
        return true;
    // Nothing of the change stays: the block holds what the converter runs.
    const bool refused = mPanel.mLastWriteRefused;
    if (before.empty())
        mPanel.ReadBlocksAgain();
    else
        block.RestoreSettings(before);
    if (!refused && mPanel.ConverterNotAnswering())
    {
        // Whatever reached its registers, and an earlier change that waited
        // for the store, are unknown: nothing more is stored, and the
        // registers go back to what the converter keeps once it answers.
        mStore->Cancel();
        mRunsUnkept = false;
        OwePutBack(before, false);
    }
    else if (taken > 0)
    {
        // The steps it took run (and on some converters are kept) without
        // the rest: they go back.
        OwePutBack(before);
    }
    mPanel.UpdateUi();
    return false;
}

void ModelPanel::LiveChange::StoreAfterPause(unsigned own)
{
    if (own & kOwnWrite)
        mStore->StartOwn();
    else
        mStore->Start();
}

void ModelPanel::LiveChange::StoreAfterPause(int pauseMs, unsigned own)
{
    if (own & kOwnWrite)
        mStore->StartOwn(pauseMs);
    else
        mStore->Start(pauseMs);
}

void ModelPanel::LiveChange::Cancel()
{
    mStore->Cancel();
    if (mOwnsPutBack)
        mPutBack->Forget();
    mRunsUnkept = false;
}

void ModelPanel::LiveChange::PutBackOwed()
{
    if (!mRunsUnkept)
        return;
    mRunsUnkept = false;
    OwePutBack(mKeptBefore);
}

void ModelPanel::LiveChange::PutBackPartTaken()
{
    OwePutBack(mKeptBefore);
}

void ModelPanel::LiveChange::Abandon()
{
    mStore->Cancel();
    PutBackOwed();
}

void ModelPanel::LiveChange::LetGo()
{
    mStore->Cancel();
    if (!std::exchange(mRunsUnkept, false))
        return;
    mPutBack->Owe(mKeptBefore, mChangeInWords.isEmpty()
                                   ? QString()
                                   : ModelPanel::tr("%1 runs but is not kept").arg(mChangeInWords));
}

void ModelPanel::LiveChange::OwePutBack(std::vector<uint8> image, bool runs)
{
    QString said;
    if (!mChangeInWords.isEmpty())
        said = (runs ? ModelPanel::tr("%1 runs but is not kept")
                     : ModelPanel::tr("%1 may run but is not kept"))
                   .arg(mChangeInWords);
    mPutBack->Owe(std::move(image), said);
    mPutBack->TryNow();
}

bool ModelPanel::LiveChange::Store()
{
    const uint64 writesBefore = mPanel.mWritesMade;
    const bool users = mStore->Own() == 0;
    const bool runsUnkept = mRunsUnkept;
    if (mStoreStep(mStore->Own()))
    {
        mRunsUnkept = false;
        mPutBack->Forget();
        return true;
    }
    // A store refused in part (its image kept, a later frame refused): the
    // converter keeps the change, which its registers run since the live
    // step. Nothing goes back, and the line does not say it was not taken.
    if (!mKeepsLiveSteps && mPanel.mLastWriteRefused && mPanel.mWritesMade > writesBefore &&
        mPanel.ConverterKeeps(mPanel.mLastStore))
    {
        mRunsUnkept = false;
        mPutBack->Forget();
        mPanel.mMainWindow.ForgetHeldReport();
        return true;
    }
    // The store's failure is what the line says; the registers run what
    // the converter does not keep until they are put back. On a converter
    // that keeps its live steps, the settings it kept before go back, unless
    // the store it may have taken all the same is seen kept. (Elsewhere the
    // put-back writes what the converter keeps, whatever that is.)
    const bool storeRefused = mPanel.mLastWriteRefused;
    PutBackOwed();
    if (mKeepsLiveSteps && mPanel.mStoreInDoubt &&
        mPanel.mStoreInDoubt->writeNumber > writesBefore && mPutBack->IsOwed())
        mPanel.mStoreInDoubt->putBacks.push_back(mPutBack);
    // The change runs (its live step was taken) and stays owed its put-back:
    // said as what it is, not as a change not written. A store left
    // unanswered may have been kept all the same (the read-back settles it).
    if (users && runsUnkept && mPutBack->IsOwed() && !mChangeInWords.isEmpty())
        mPanel.mMainWindow.ReportToUser(
            (storeRefused ? ModelPanel::tr("%1 runs but is not kept")
                          : ModelPanel::tr("%1 runs but may not be kept"))
                .arg(mChangeInWords));
    return false;
}

ModelPanel::LiveChange* ModelPanel::NewLiveChange(int pauseMs,
                                                  std::function<bool(unsigned own)> store,
                                                  std::function<bool(CConfigBlockIF&)> putBack)
{
    if (putBack)
        return AddLiveChange(
            pauseMs, std::move(store),
            [putBack = std::move(putBack)](CConfigBlockIF& block, const std::vector<uint8>&)
            { return putBack(block); });
    // The registers go back to what the converter keeps, byte for byte: its
    // block is read again first, whatever the panel's block holds by now.
    return AddLiveChange(pauseMs, std::move(store),
                         [this](CConfigBlockIF& block, const std::vector<uint8>&)
                         { return ReadKeptBlocks() && Write(block, kLive | kOwnWrite); });
}

ModelPanel::LiveChange* ModelPanel::NewKeptLiveChange(int pauseMs,
                                                      std::function<bool(unsigned own)> store,
                                                      unsigned putBackHow)
{
    // The settings the converter kept before the change go back as they
    // were: what it keeps now holds the change.
    LiveChange* change =
        AddLiveChange(pauseMs, std::move(store),
                      [this, putBackHow](CConfigBlockIF& block,
                                         const std::vector<uint8>& keptBefore)
                      {
                          if (!keptBefore.empty())
                              block.RestoreSettings(keptBefore);
                          return Write(block, putBackHow | kThenRefresh | kOwnWrite);
                      });
    change->mKeepsLiveSteps = true;
    return change;
}

ModelPanel::LiveChange* ModelPanel::AddLiveChange(int pauseMs,
                                                  std::function<bool(unsigned own)> store,
                                                  OwedWrite::Write putBack)
{
    OwedWrite* owed = NewOwedImageWrite(
        tr("its registers may run settings it does not keep"),
        tr("The converter did not take the settings it keeps back into its registers"),
        std::move(putBack));
    return AddLiveChange(pauseMs, std::move(store), *owed, true);
}

ModelPanel::LiveChange* ModelPanel::NewLiveChange(int pauseMs,
                                                  std::function<bool(unsigned own)> store,
                                                  OwedWrite& putBack)
{
    return AddLiveChange(pauseMs, std::move(store), putBack, false);
}

ModelPanel::LiveChange* ModelPanel::AddLiveChange(int pauseMs,
                                                  std::function<bool(unsigned own)> store,
                                                  OwedWrite& putBack, bool ownsPutBack)
{
    mLiveChanges.push_back(std::unique_ptr<LiveChange>(
        new LiveChange(*this, std::move(store), putBack, ownsPutBack)));
    LiveChange* change = mLiveChanges.back().get();
    change->mStore = NewPendingWrite(pauseMs, [change] { return change->Store(); });
    return change;
}

bool ModelPanel::ReadKeptBlocks()
{
    if (ConverterNotAnswering())
        return false;
    const MainWindow::ConverterAct act(mMainWindow, MainWindow::ActKind::kAsk);
    return act.MaySend() && ReadBlocksAgain() == CCmdEngine::kOk && !act.SoFar().Failed();
}

bool ModelPanel::HasPendingWrite() const
{
    return std::any_of(mPendingWrites.begin(), mPendingWrites.end(),
                       [](const auto& pending) { return pending->IsPending(); });
}

bool ModelPanel::FlushPendingWrites()
{
    bool allTaken = true;
    for (const auto& pending : mPendingWrites)
        allTaken = pending->Flush() && allTaken;
    if (std::none_of(mOwedWrites.begin(), mOwedWrites.end(),
                     [](const auto& owed) { return owed->IsOwed(); }))
        return allTaken;
    // One act: the converter is asked who it is once for all of them.
    const MainWindow::ConverterAct act(mMainWindow, MainWindow::ActKind::kAsk);
    for (const auto& owed : mOwedWrites)
        allTaken = owed->TryNow() && allTaken;
    return allTaken;
}

void ModelPanel::SetBlockAndUpdate(CConfigBlockIF& block, const QString& trace)
{
    if (!trace.isEmpty())
        qCDebug(lcPanel).noquote() << trace;
    Write(block, kStored | kThenRefresh);
}

uint8 ModelPanel::ReadRegister(uint8 index, uint8 mask, uint8 shift) const
{
    return mStatusImage.Bits(index, mask, shift);
}

const uint8* ModelPanel::RegisterCache() const
{
    return mStatusImage.Bytes();
}

CCmdEngine::ResultCode ModelPanel::LoadRegisterRun(uint8 address, uint8 count)
{
    return mStatusImage.PeekRun(address, count);
}

CStatusImage::RunList ModelPanel::RegisterRunsOf(uint8 first, uint8 last, uint8 count)
{
    return CStatusImage::RunsOf(first, last, count);
}

CCmdEngine::ResultCode ModelPanel::LoadRegisterImage(const CStatusImage::RunList& runs)
{
    if (!mMainWindow.mCmdEngine)
        return CCmdEngine::kNotConnected;
    mStatusImage.Clear();
    return mStatusImage.Load(runs, CStatusImage::kWholeRuns);
}

int ModelPanel::ReadRegisterImmediate(unsigned int address, uint8& value)
{
    return mMainWindow.ReadRegisterImmediate(address, value);
}

int ModelPanel::ReadBlocksAgain()
{
    CCmdEngine* engine = mMainWindow.mCmdEngine;
    if (!engine || !IsConnected() || IsUpdateInProgress() || IsJobRunning())
        return CCmdEngine::kNotConnected;
    return engine->GetConfigData();
}

void ModelPanel::RequestRefresh()
{
    mMainWindow.UpdateUi();
}

void ModelPanel::SetOfflineNoteHidden(bool hidden)
{
    if (mMainWindow.mGlobalOfflineStatusLabel)
        mMainWindow.mGlobalOfflineStatusLabel->setHidden(hidden);
}

void ModelPanel::PostAppStatusMessage(const QString& message)
{
    mMainWindow.PostAppStatusMessage(message);
}

void ModelPanel::ReportToUser(const QString& report)
{
    mMainWindow.ReportToUser(report);
}

QWidget* ModelPanel::Window() const
{
    return &mMainWindow;
}

bool ModelPanel::AnyConverterListed() const
{
    return mMainWindow.mGlobalDeviceComboBox && mMainWindow.mGlobalDeviceComboBox->count() > 0;
}

bool ModelPanel::ConverterNotAnswering() const
{
    return mMainWindow.ConverterNotAnswering();
}

void ModelPanel::ReloadDevice()
{
    mMainWindow.ReloadDevice();
}

void ModelPanel::DeviceRemoved()
{
    mMainWindow.DeviceRemoved();
}

void ModelPanel::StartFirmwareUpdate(uint16 packetSize)
{
    const bool wasRunning = IsUpdateInProgress();
    mMainWindow.UpdatePushButtonChanged(mCommon.mUpdateCurrVersionLineEdit,
                                        mCommon.mUpdateNewVersionLineEdit, packetSize);
    // An update started from another page (a developer's FPGA update) shows
    // its progress and its outcome on the Update page.
    if (!wasRunning && IsUpdateInProgress())
        ShowUpdatePage();
}

void ModelPanel::ShowUpdatePage()
{
    QTabWidget* tabs = mCommon.mGroupBox;
    QWidget* progress = mCommon.mUpdateProgressProgressBar;
    if (!tabs || !progress)
        return;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(progress))
        {
            tabs->setCurrentIndex(i);
            return;
        }
}

bool ModelPanel::IsUpdateInProgress() const
{
    return mMainWindow.mUpdateInProgress;
}

bool ModelPanel::IsJobRunning() const
{
    return mMainWindow.IsJobRunning();
}

bool ModelPanel::StartJobs(const QList<CLutJob*>& jobs)
{
    return mMainWindow.StartJobs(jobs);
}

void ModelPanel::ReadsStatusOnly(const QTimer* timer, uint8 first, uint8 count)
{
    mOwnViewRegisters.AddRun(first, count);
    mMainWindow.LeaveStatusDrawnOn(timer);
}

void ModelPanel::StatusChangedBeyondImage()
{
    mMainWindow.ForgetDrawnStatus();
}

void ModelPanel::StopStatusPoll()
{
    mMainWindow.StopStatusTimer();
}

void ModelPanel::StartStatusPoll()
{
    mMainWindow.StartStatusTimer();
}

QString ModelPanel::GetOpenFileName(const QString& caption, const QString& dir) const
{
    return mMainWindow.mDesktop.getOpenFileName(&mMainWindow, caption, dir);
}

QString ModelPanel::WorkFolder()
{
    return MainWindow::WorkFolder();
}

namespace
{

// The panels' way to the program's preferences, kept open: a write goes to
// the file with Qt's deferred sync, not once per key (a drag remembers its
// region on every move). It shares its cache with the window's stores.
QSettings& PanelPreferences()
{
    static QSettings store = MainWindow::PreferenceStore();
    return store;
}

} // namespace

QVariant ModelPanel::Preference(const QString& key, const QVariant& defaultValue)
{
    return PanelPreferences().value(key, defaultValue);
}

void ModelPanel::SetPreference(const QString& key, const QVariant& value)
{
    PanelPreferences().setValue(key, value);
}

QString ModelPanel::LutHistory(int slot) const
{
    return slot >= 0 && slot < 8 ? mMainWindow.mLutHistory[slot] : QString();
}

void ModelPanel::SetLutHistory(int slot, const QString& folder)
{
    if (slot >= 0 && slot < 8)
        mMainWindow.mLutHistory[slot] = folder;
}

void ModelPanel::ReportUnwrittenFile(const QString& path, const QString& reason)
{
    mMainWindow.ReportUnwrittenFile(path, reason);
}

QString ModelPanel::GetSaveFileName(const QString& caption, const QString& dir,
                                    const QString& filter, QString* selectedFilter) const
{
    return mMainWindow.mDesktop.getSaveFileNameFiltered(&mMainWindow, caption, dir, filter,
                                                        selectedFilter);
}

void ModelPanel::ShowCritical(const QString& title, const QString& text) const
{
    mMainWindow.mDesktop.critical(&mMainWindow, title, text);
}

CLutIF* ModelPanel::LutIF() const
{
    return mMainWindow.mLutIF;
}

namespace
{

// The LUT jobs' way to the link: the engine they own while they run,
// handed to them and to nobody else.
class PanelLutJobOwner final : public CLutJobOwnerIF
{
public:
    PanelLutJobOwner(CLutChainState& chain, CCmdEngine*& engine, CLutIF*& lut)
        : mChain(chain), mEngine(engine), mLut(lut)
    {
    }
    CLutChainState& Chain() override { return mChain; }
    CLutIF* LutIF() override { return mLut; }

private:
    CCmdEngine& Engine() override { return *mEngine; }

    CLutChainState& mChain;
    CCmdEngine*& mEngine;
    CLutIF*& mLut;
};

} // namespace

CLutJobOwnerIF& ModelPanel::LutJobOwner(CLutChainState& chain)
{
    mLutJobOwners.push_back(
        std::make_unique<PanelLutJobOwner>(chain, mMainWindow.mCmdEngine, mMainWindow.mLutIF));
    return *mLutJobOwners.back();
}

void ModelPanel::StartCommandLog()
{
    if (CCmdEngine* engine = mMainWindow.mCmdEngine)
    {
        engine->mLogEnabled = true;
        engine->mProtocol.SetLogTimeBase(QDateTime::currentMSecsSinceEpoch());
        engine->ClearCommandLog();
    }
}

void ModelPanel::StopCommandLog()
{
    if (CCmdEngine* engine = mMainWindow.mCmdEngine)
    {
        engine->mLogEnabled = false;
        engine->mProtocol.SetLogTimeBase(0);
    }
}

QString ModelPanel::CommandLogText() const
{
    const CCmdEngine* engine = mMainWindow.mCmdEngine;
    return engine ? engine->mTextLog.toString() : QString();
}

void ModelPanel::SetLutActionsEnabled(bool enabled)
{
    mMainWindow.SetLutActionsEnabled(enabled);
}

void ModelPanel::Rediscover()
{
    mMainWindow.DiscoverModules();
}

int ModelPanel::RunMode()
{
    return sUserRunMode;
}
