#pragma once

#include <QString>

#include <array>
#include <memory>

#include "app/modelpanel.h"
#include "lut/lutjobs.h"
#include "models/common/statusleds.h"

class AudioOffsetPair;
class CDyeBin;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class Ui_DyeBinUi;

// The DYE-BIN LUT processor's panel: input, HDMI and SDI output, audio and LUT settings
// written to the converter at once (the audio offset after a pause), the names of the LUTs
// in the four flash slots, and the 1D-LUT and 3D-LUT menus, whose commands move a LUT file
// into a slot or a slot back into a file through the LUT jobs behind a progress dialog.
class DyeBinPanel : public ModelPanel
{
    Q_OBJECT

public:
    // LUT slot indexes of the flash.
    enum LutSlot : int
    {
        k3DSlotA = 0,
        k1DSlotA = 1,
        k3DSlotB = 2,
        k1DSlotB = 3,
    };

    DyeBinPanel(MainWindow& window, QWidget* container);
    ~DyeBinPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    void TerminateUi() override { TerminateDyeBinUi(); }
    void UpdateStarting() override;
    bool HasLutMenus() const override { return true; }
    void PresetLoaded(CConfigBlockIF& block) override;
    void LutAction(int action) override;
    QString QuitWaitText() const override;

    Ui_DyeBinUi& Ui() { return *mUi; }

    // The name of the LUT in a slot with the extension of the file it came from ("Look.cube"),
    // empty for a slot that holds none or whose header cannot be read.
    QString GetLutName(int slot);
    // A slot name's tool tip: the name as typed.
    static QString GetToolTipStr(const QString& text);
    // The shown form of a slot name: 27 characters and "..." for a name of 31 or more.
    static QString ShownLutName(const QString& name);
    // The file name a read-back suggests: no path separators, control characters or
    // leading dots.
    static QString SuggestedLutFileName(const QString& name);
    bool IsFirmwareCompatible() const;
    void TerminateDyeBinUi();

    const CLutChainState& Chain() const { return mChain; }
    const QString& LutSlotName(int nameIndex) const { return mLutSlotNames[size_t(nameIndex)]; }

public slots:
    // The LUT menus' eight commands (LutAction picks one by its menu entry).
    void Write3DLutSlotA() { WriteLutSlot(k3DSlotA); }
    void Write3DLutSlotB() { WriteLutSlot(k3DSlotB); }
    void Write1DLutSlotA() { WriteLutSlot(k1DSlotA); }
    void Write1DLutSlotB() { WriteLutSlot(k1DSlotB); }
    void Read3DLutSlotA() { ReadLutSlot(k3DSlotA); }
    void Read3DLutSlotB() { ReadLutSlot(k3DSlotB); }
    void Read1DLutSlotA() { ReadLutSlot(k1DSlotA); }
    void Read1DLutSlotB() { ReadLutSlot(k1DSlotB); }
    void WriteLutProgress(double percent);
    void ReadLutProgress(double percent);
    void CloseWriteLutProgress();
    void CloseReadLutProgress();
    void ShowErrorDialog(const QString& message);
    void RemoteCtrlStatus(bool remoteStatus);

    void DyeBinUpdateConfig();
    void DyeBinInVideoSourceSelect(int index);
    void DyeBinSelectVideoInColor(int index);
    void DyeBinSelectVideoInBitDepth(int index);
    void DyeBinSelectVideoInRGBRange(int index);
    void DyeBinSelectVideoInFormat(int index);
    void DyeBinSelectOutputBitDepth(int index);
    void DyeBinSelectOutputColorRange(int index);
    void DyeBinSelectOutputHDMIDVI(int index);
    void DyeBinSelectOutputCenterCut(int index);
    void DyeBinSelectSDIOutputRGBRange(int index);
    void DyeBinSelectSDIOutputPassThrough(int index);
    void DyeBinSelectSDIOutputPsFMode(int index);
    void DyeBinSelectSDIOutput3GLevelB(int index);
    void DyeBinSelectInputAudioSource(int index);
    void DyeBinSelectOutputAudioChannels(int index);
    void DyeBinSelectAnalogAudioSelect(int index);
    void DyeBinSelectEnable3DLut(int state);
    void DyeBinApply3DLutSlot();
    void DyeBinSelectEnable1DLut(int state);
    void DyeBinApply1DLutSlot();
    void DyeBinSelectInputOutputColorRange(int index);

    // The Debug page.
    void DyeBinDebugUpdatePushButtonChanged();
    void DyeBinDebugFlashEraseButtonChanged();
    void DyeBinDebugFlashSectorReadButtonChanged();
    void DyeBinDebugFlashSectorWriteButtonChanged();
    void DyeBinDebugFlashRWAddr();
    void DyeBinSelectEnablePolling(int state);

public:
    // The Debug page's reports from the status registers.
    static QString EdidReport(const uint8* registers);
    static QString PayloadReport(const uint8* registers, int input);

protected:
    // A LUT progress dialog stays up until its transfer ends: Escape does not hide it, and
    // its close (the window manager's) is taken as a close of the window, which waits.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CDyeBin* ConnectedBlock() const;
    void ConnectDebugTools();
    void UpdateDebugTabDyeBin(bool withText);
    void ShowDebugText(const QString& text);
    // Why a write of the Debug page was not taken (WriteRegisters' result), as
    // the page says it; empty when it was.
    QString DebugWriteNotTaken(int result) const;
    // Why a read of the Debug page failed, as the page says it.
    QString DebugReadFailed() const;
    int SenderSector(const std::array<QPushButton*, 4>& buttons) const;
    void WriteLutSlot(int slot);
    void ReadLutSlot(int slot);
    void UploadLutTable(const QStringList& files, int slot);
    void SaveLutTable(int slot);
    bool RefuseChainStart(const char* what);
    QProgressDialog* MakeProgressDialog(const QString& firstText);
    void StartChain(QProgressDialog* dialog, const QList<CLutJob*>& jobs);
    void CloseLutProgress(QProgressDialog*& dialog);
    void DumpLutReadWriteDebug();
    // Replaces the Debug page's file whole; one that cannot be written is
    // named on the status line.
    void WriteDebugFile(const QString& path, const QByteArray& bytes);
    void RefreshLutNames();
    // Reads the name of the LUT in a slot and shows it.
    void ShowLutName(int slot);
    // Said on the status line once the refresh under way (and the connection's own line) is
    // over.
    void PostAfterRefresh(const QString& news);
    void StyleBanks(bool active);
    // The put-back owed (see mPutBack): tried at once.
    void OwePutBack();
    // The put-back's write: the registers from the block the converter keeps, into the
    // block connected now. True when nothing is left to put back.
    bool PutRegistersBack(CConfigBlockIF& connected);
    void WriteTwice(int32 CDyeBin::*first, int firstValue, int32 CDyeBin::*second, int secondValue);
    // The audio offset's change: runs and is stored at once, and is stored again after the
    // pause (see mAudioChange). False when the converter did not take it.
    bool StoreAudioDelay(int sixteenths, unsigned own = 0);
    // The audio offset as the block holds it, on the controls; one past their range is held
    // to it and goes back to the converter as the panel's own change.
    void ShowAudioOffset(const CDyeBin& block);
    // The audio offset's store after its pause; true when taken or nothing to write.
    bool StoreAfterPause();
    // A slot's erase owed to the converter: the image it was owed with names the slot.
    bool EraseOwedSlot(CConfigBlockIF& connected, const std::vector<uint8>& slot);
    bool EraseUncommittedSlot(int slot);

    std::unique_ptr<Ui_DyeBinUi> mUi;
    StatusLeds mLeds;
    CLutChainState mChain;
    CLutJobOwnerIF& mJobOwner{LutJobOwner(mChain)};
    UploadLutThread mUploadLutThread{mJobOwner};
    ProcessLutThread mProcessLutThread{mJobOwner};
    SaveLutThread mSaveLutThread{mJobOwner};
    LutCleanupThread mLutCleanupThread{mJobOwner};
    QProgressDialog* mLutWriteProgressDialog = nullptr;
    QProgressDialog* mLutReadProgressDialog = nullptr;

    // The audio offset's moves: each one's write of registers and store is the live step,
    // the store again a pause after the last one.
    LiveChange* mAudioChange = nullptr;
    // A write that left the registers running what the converter may not keep (taken, or
    // left unanswered, with its store not taken) owes their put-back to what it keeps.
    OwedWrite* mPutBack = nullptr;
    AudioOffsetPair* mAudioOffset = nullptr;
    // While the refresh writes an audio offset it held to the controls' range.
    bool mHoldingAudioOffset = false;
    int mDyeBinDebugTabIndex = -1;
    bool mRemoteCtrlEnabled = false;
    bool mRemoteCtrlCheckPending = true;
    bool mLastLoadFailed = true;
    // By name order: 3D slot A, 3D slot B, 1D slot A, 1D slot B.
    std::array<QString, 4> mLutSlotNames;
    std::array<bool, 4> mLutNameRefresh{{true, true, true, true}};
    int mLutNameRefreshCount = 3;
    // By slot index.
    std::array<QString, 4> mLutSlotFilePaths;
    // The status line's news of a LUT written or read, until the converter is read again
    // after it.
    QString mLutNews;
    // The converter a LUT write goes to: a slot it leaves uncommitted is owed its erase.
    CNamedConverter mLutWriteConverter;
    // By slot index: the erase of a slot whose LUT was not committed, owed to the converter
    // it is on from the moment the write failed.
    std::array<OwedWrite*, 4> mSlotErases{};
};
