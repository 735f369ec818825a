#include "app/modelpanel.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

#include "app/mainwindow.h"
#include "app/paneldoor.h"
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
          }),
      mDoor(std::make_unique<CPanelDoor>(window, *this))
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

// ---- the door, as model code uses it ----

bool ModelPanel::Write(CConfigBlockIF& block, unsigned how)
{
    return mDoor->Write(block, how);
}

void ModelPanel::NoteWriteCame(WriteCame came, const QString& why)
{
    mDoor->NoteWriteCame(came, why);
}

ModelPanel::WritesOutcome ModelPanel::OutcomeOfWrites(const std::function<void()>& writes)
{
    return mDoor->OutcomeOfWrites(writes);
}

int ModelPanel::WriteRegisters(const CRegisterWrites& writes, unsigned how,
                               const std::function<void(size_t)>& afterEach)
{
    return mDoor->WriteRegisters(writes, how, afterEach);
}

CRegisterWriter ModelPanel::RegisterWriter(unsigned how)
{
    return [this, how](const CRegisterWrites& writes) { return WriteRegisters(writes, how); };
}

ModelPanel::PendingWrite* ModelPanel::NewPendingWrite(int pauseMs, std::function<bool()> write)
{
    return mDoor->NewPendingWrite(pauseMs, std::move(write));
}

bool ModelPanel::FlushPendingWrites()
{
    return mDoor->FlushPendingWrites();
}

ModelPanel::OwedWrite* ModelPanel::AddOwedWrite(const OwedWrite::Words& words,
                                                OwedWrite::Write write, OwedWrite::Kind kind)
{
    return mDoor->NewOwedWrite(words, std::move(write), kind);
}

CNamedConverter ModelPanel::ConverterConnectedNow() const
{
    return mDoor->ConverterConnectedNow();
}

bool ModelPanel::ConverterCanBeOwed() const
{
    return ConnectedConverter().IsTellable();
}

ModelPanel::LiveChange* ModelPanel::AddLiveChange(int pauseMs,
                                                  std::function<bool(unsigned own)> store,
                                                  OwedWrite::Write putBack)
{
    return mDoor->NewLiveChange(pauseMs, std::move(store), std::move(putBack));
}

ModelPanel::LiveChange* ModelPanel::NewLiveChange(int pauseMs,
                                                  std::function<bool(unsigned own)> store)
{
    return mDoor->NewLiveChange(pauseMs, std::move(store), OwedWrite::Write());
}

ModelPanel::LiveChange*
ModelPanel::NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store, OwedWrite& putBack)
{
    return mDoor->NewLiveChange(pauseMs, std::move(store), putBack);
}

ModelPanel::LiveChange* ModelPanel::NewKeptLiveChange(int pauseMs,
                                                      std::function<bool(unsigned own)> store,
                                                      unsigned putBackHow)
{
    return mDoor->NewKeptLiveChange(pauseMs, std::move(store), putBackHow);
}

bool ModelPanel::ReadKeptBlocks()
{
    return mDoor->ReadKeptBlocks();
}

bool ModelPanel::RestoreLastWritten(CConfigBlockIF& block) const
{
    return mDoor->RestoreLastWritten(block);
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

QString ModelPanel::SettingsInWords() const
{
    return mDoor->SettingsInWords();
}

CConverterId ModelPanel::ConnectedConverter() const
{
    return mMainWindow.ConnectedConverter();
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
