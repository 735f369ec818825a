#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "base/vyrtypes.h"
#include "models/common/probedfpgapanel.h"

class CWidgetMailboxControls;
class CZeb4K;
class QGraphicsOpacityEffect;
class QLabel;
class QTimer;
class QWidget;
class Ui_Zeb4KUi;

// The ZEB-4K's panel: nine tabs under a signal-flow picture with some forty
// status lines. Every setting is written at once and the whole block again a
// second after the last change; the audio offsets and mute delays are one
// live change of the door each (they go live into the FPGA, and the block is
// stored two seconds after the last). Once the FPGA answers, the controls
// follow the converter's register image, read all or nothing once a second;
// until then they show the settings it keeps, read from its block. The block
// reaches the FPGA only once it answers its probe; a change made before
// waits for it.
//
// Split by concern: set-up, refresh and register load (zeb4kpanel.cpp), the
// setting slots (zeb4kcontrols.cpp), the HDR metadata editing (zeb4khdr.cpp),
// the Debug tab (zeb4kdebug.cpp) and the status display (zeb4kstatus.cpp).
class Zeb4KPanel : public ProbedFpgaPanel<ModelPanel>
{
    Q_OBJECT

public:
    static constexpr int kRefreshDelayMs = 1000;
    static constexpr int kConfigDelayMs = 2000;
    static constexpr int kGamutDelayMs = 1500;
    static constexpr double kSafeBootOpacity = 0.3;

    Zeb4KPanel(MainWindow& window, QWidget* container);
    ~Zeb4KPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    void UpdateStarting() override;
    void TerminateUi() override;

    Ui_Zeb4KUi& Ui() { return *mUi; }
    // The last register image the panel accepted (register n at index n).
    const uint8* RegisterImage() const { return RegisterCache(); }
    // The pauses of the three pending writes (the audio change's store,
    // the delayed send, the luminance edits), to be read.
    const QTimer* ConfigTimer() const { return mAudioChange->Timer(); }
    const QTimer* RefreshTimer() const { return mRefreshWrite->Timer(); }
    const QTimer* GamutTimer() const { return mGamutWrite->Timer(); }
    QGraphicsOpacityEffect* ImageOpacity() const { return mZeb4KImageOpacity; }

    // The status texts of the HDR fields; codes without a name read "Unk".
    static QString Zeb4KGetEOTFString(int eotf);
    static QString Zeb4KGetColorimetryString(int color);
    static QString Zeb4KGetHDMIMetaDataString(int metadata, int hdrState);
    static void Zeb4KGetHdrString(int color, int eotf, QString* colorString, QString* eotfString);
    static bool Zeb4KIsHDROn(int eotf);

public slots:
    void UpdatePushButtonChanged() override;

    // The delayed send now (what waited for either pause goes with it), and
    // the metadata edits' typing and their write, after the pause or now.
    void Zeb4KUpdateConfig();
    void Zeb4KSetGamutTimer();
    void Zeb4KSetGamut();
    // The command-log dumps, which no control of the form calls.
    void Zeb4KDebugDumpHtml();
    void Zeb4KDebugDumpTxt();
    // The HDMI output's Dolby Vision setting, which no control of the form sets.
    void Zeb4KSelectOutHDMIHDRDolbyVision(int value);

private slots:
    // Tabs, line edits and the Info buttons.
    void Zeb4KGroupBoxChanged(int index);
    void Zeb4KOSXLineEditLostFocus();
    void Zeb4KUpdateUI_Delayed();
    // HDR metadata and the Debug tab.
    void Zeb4KResetConfigurableMetadata();
    void Zeb4KDebugUpdatePushButtonChanged();

    // The setting slots, by control.
    void Zeb4KSelectInGenlockSelect(int index);
    void Zeb4KSelectInGenlockFractionalRate(int index);
    void Zeb4KSelectOutSDIControlLossOfInput(int index);
    void Zeb4KSelectOutSDIControlAudioMuteDelay(int value);
    void Zeb4KSelectScreenSaver(int index);
    void Zeb4KSelectDisplayIntensity(int index);
    void Zeb4KSelectScreenSaverTimeout(int index);
    void Zeb4KSelectInSDIBitDepth(int index);
    void Zeb4KSelectInSDIRGBRange(int index);
    void Zeb4KSelectInSDIColorSpace(int index);
    void Zeb4KSelectInSDIAudioSrc(int index);
    void Zeb4KSelectInSDIAudioNonPCMProcessing(int index);
    void Zeb4KSelectInSDIAudioUnsupportedNonPCMProcessing(int index);
    void Zeb4KSelectInSDI3GBMode(int index);
    void Zeb4KSelectInSDIVideoFormat(int index);
    void Zeb4KSelectInSDITransfer(int index);
    void Zeb4KSelectInSDIColorimetry(int index);
    void Zeb4KSelectInHDMIAudioSrc(int index);
    void Zeb4KSelectInHDMIAudioNonPCMProcessing(int index);
    void Zeb4KSelectInHDMIAudioUnsupportedNonPCMProcessing(int index);
    void Zeb4KSelectInHDMIRGBRange(int index);
    void Zeb4KSelectEDIDYCbCrSupport(int index);
    void Zeb4KSelectEDIDMaxAudioChannels(int index);
    void Zeb4KSelectEDIDFrameRate(int index);
    void Zeb4KSelectEDIDPreferredVideoFormat(int index);
    void Zeb4KSelectInHDMITransfer(int index);
    void Zeb4KSelectInHDMIColorimetry(int index);
    void Zeb4KSelectScalerFrameRate(int index);
    void Zeb4KSelectScalerPreferredVideoFormat(int index);
    void Zeb4KSelectScalerSDAspectConvert(int index);
    void Zeb4KSelectScalerSource(int index);
    void Zeb4KSelectScalerSDUpFromSD(int index);
    void Zeb4KSelectScalerDownToSD(int index);
    void Zeb4KSelectOutHDMIHDRColorimetry(int index);
    void Zeb4KSelectOutHDMIHDRMetadata(int index);
    void Zeb4KSelectOutHDMIHDREOTF(int index);
    void Zeb4KSelectOutSDIControlPtoPsF();
    void Zeb4KSelectOutSDIControl3GMode(int index);
    void Zeb4KSelectOutSDIControlPadCrop(int index);
    void Zeb4KSelectOutSDIControlSDIOut2Loop();
    void Zeb4KSelectOutSDIControlSource(int index);
    void Zeb4KSelectOutSDIControlBitDepth(int index);
    void Zeb4KSelectOutSDIControlRGBRange(int index);
    void Zeb4KSelectOutSDIControlHDMIAudioAssign(int index);
    void Zeb4KSelectOutSDIControlColorSpace(int index);
    void Zeb4KSelectOutSDIControlAudioOffset(double frames);
    void Zeb4KSelectOutSDITransfer(int index);
    void Zeb4KSelectOutSDIHDRColorimetry(int index);
    void Zeb4KSelectOutHDMIControlPadCrop(int index);
    void Zeb4KSelectOutHDMIControlSource(int index);
    void Zeb4KSelectOutHDMIControlBitsPerPixel(int index);
    void Zeb4KSelectOutHDMIControlRGBRange(int index);
    void Zeb4KSelectOutHDMIControlColorSpace(int index);
    void Zeb4KSelectOutHDMIControlLossOfInput(int index);
    void Zeb4KSelectOutHDMIControlHDMI_DVI(int index);
    void Zeb4KSelectOutHDMIControlHDMIVersion(int index);
    void Zeb4KSelectOutHDMIControlAudioSelect(int index);
    void Zeb4KSelectOutHDMIControlAudioChannelCount(int index);
    void Zeb4KSelectOutHDMIControlAudioMuteDelay(int value);
    void Zeb4KSelectOutHDMIControlAudioOffset(double frames);

private:
    // The block of the connected ZEB-4K that a slot may write now: null
    // without a converter or with another model's block.
    CZeb4K* WritableBlock() const;
    CProbedFpgaBlock* FpgaBlock() const override;
    // A change that waited for the FPGA goes as the delayed send does.
    bool WriteKeptChange(unsigned own) override;
    // Writes the block through the door (how: kStored or kLive, kOwnWrite)
    // with the writing flag up; what the converter took is its register
    // image from then on. Never with kThenRefresh: a refresh inside the
    // write would show the image from before it.
    bool WriteBlock(CZeb4K& block, unsigned how);
    // A setting slot's end: the block written, the delayed send rearmed.
    void StoreAndWrite(int32 CZeb4K::*member, int value);
    // A stored change: change sets the block's members, the block is
    // written and the delayed send rearmed. Not taken (refused, unanswered,
    // not sent), the block's settings go back to what they were and the
    // controls show them; held for a silent FPGA, it waits in the block.
    // True when taken or held.
    bool WriteStoredChange(CZeb4K& block, const std::function<void()>& change);
    // An audio value's slot: the door's live change of the values, and the
    // block stored after the pause. A value a refresh put on a spin box is
    // written back only where the box changed it (capped it), as the
    // panel's own. Held for a silent FPGA, the change goes whole once it
    // answers (the held change), not as a live change.
    void StoreAudio(CZeb4K& block, std::initializer_list<std::pair<int32 CZeb4K::*, int>> values);
    // The audio change's put-back: the settings the converter keeps, read
    // from its block, written live; false while they cannot be read.
    bool PutBackKeptSettings(CConfigBlockIF& connected);
    // The writes that wait for a pause, and the audio change's put-back,
    // no longer apply.
    void CancelPendingWrites();
    // The delayed send rearmed after a change the converter took (or that
    // waits for the FPGA), as the panel's own write.
    void StartRefreshWrite();
    // The whole block written, then the refresh; false when the converter
    // did not take it. own: kOwnWrite when no change of the user's is in it.
    bool SendBlockAgain(unsigned own);
    // The delayed send: the settings the converter was written last, once
    // more (SendBlockAgain). A refresh since may have shown the FPGA still
    // running the block from before that write; the block takes the
    // written settings back, so the repeat never undoes a change.
    bool RepeatLastWrite(unsigned own);
    // The luminance edits into the block, written as WriteStoredChange
    // does; true when there was nothing to write (an edit that is not a
    // number, or the values the block holds).
    bool Zeb4KCalculateGamutValues();

    // The colours of the tab labels that the picture's lines take.
    void SetControlsFromBlock(const CZeb4K& block);
    void UpdateDebugTabZeb4K(bool refreshText);
    void UpdateDebugTabTextEditZeb4K();
    void SetMetadataValues(CZeb4K& block, int index);
    void ShowLuminanceEdits(const CZeb4K& block, int hdrState, int metaIndex);

    std::unique_ptr<Ui_Zeb4KUi> mUi;
    // Made in this order, so flushed in it: the luminance write rearms the
    // delayed send, which is flushed after it.
    PendingWrite* mGamutWrite = nullptr;   // the luminance edits, 1500 ms after typing
    LiveChange* mAudioChange = nullptr;    // the audio values: live, then the block stored
    PendingWrite* mRefreshWrite = nullptr; // the block once more after any other write
    // Whether a refresh is putting the block on the controls (a spin box it
    // changes writes as the panel's own).
    bool mShowingBlock = false;
    CWidgetMailboxControls* mMailbox = nullptr;
    QGraphicsOpacityEffect* mZeb4KImageOpacity = nullptr;
    int mZeb4KDebugTabIndex = -1;
    // The block whose converter's registers the image holds; the controls
    // follow the image only once a load of this connection succeeded.
    const CZeb4K* mImageBlock = nullptr;
    bool mImageLoaded = false;
};
