#pragma once

#include <QString>

#include <array>
#include <memory>

#include "models/hdmi4k/panel4k.h"
#include "models/hdmi4k/panel4kwidgets.h"

class AudioOffsetPair;
class CTulva;
class QLabel;
class QLineEdit;
class Ui_CTulvaUi;

// The TULVA's panel: Input, Output, HDMI and Audio settings written to the
// converter at once (the audio offset after a pause), the HDR Metadata page
// with its overrides, custom mastering metadata (typing written after a
// pause or on Return), gamut presets and luminance reset, the status of the
// four SDI inputs and the HDMI and SDI outputs over the picture of the box,
// and the developer's Debug page.
class TulvaPanel : public Panel4k<CTulva>
{
    Q_OBJECT

public:
    static constexpr int kConfigDelayMs = 2000;
    static constexpr int kAudioOffsetMinimum = -13;
    static constexpr int kAudioOffsetMaximum = 112;

    TulvaPanel(MainWindow& window, QWidget* container);
    ~TulvaPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    // Removal, model change and factory reset: nothing pending may be written.
    void TerminateUi() override;

    Ui_CTulvaUi& Ui() const { return *mUi; }
    // The block stored a pause after the audio offset.
    LiveChange* ConfigWrite() const { return mConfigWrite; }
    // The typed metadata written a pause after the last keystroke.
    PendingWrite* GamutWrite() const { return mGamutWrite; }

public slots:
    // The HDR Metadata page.
    void S_TulvaSelectEotfMode(int index);
    void S_TulvaSelectWcgOnOff(int index);
    void S_TulvaSelectMetadataSrc(int index);
    void S_TulvaSelectGamut(int id);
    void S_TulvaSetGamutTimer();
    // Return in an edit, and the metadata's pending write: the edits
    // written into the converter.
    bool S_TulvaSetGamut();
    bool S_TulvaCalculateGamutValues();

    // The config write's write: the block stored, the window refreshed.
    bool S_TulvaUpdateConfig(unsigned own = 0);
    void S_TulvaDebugUpdatePushButtonChanged();

private slots:
    void S_TulvaSelectVideoInRGBRange(int index);
    void S_TulvaSelectOutput4kConvert(int index);
    void S_TulvaSelectOutputSdiPassthrough(int index);
    void S_TulvaSelectOutputSdi3gMode(int index);
    void S_TulvaSelectOutputP2I(int index);
    void S_TulvaSelectOutputEdgeFiltering(int index);
    void S_TulvaSelectOutputDitherMode(int index);
    void S_TulvaSelectInputAudioSource(int index);

private:
    MetadataEdits Edits() const;
    void ShowHdrPage(CTulva& block);
    void ApplyPixelTouchUps();

    void UpdateDebugTabTulva(bool withText);

    std::unique_ptr<Ui_CTulvaUi> mUi;
    PendingWrite* mGamutWrite = nullptr;
    AudioOffsetPair* mAudioOffset = nullptr;
    int mTulvaDebugTabIndex = -1;
    // The last register load was whole; a partial one is not decoded.
    bool mLastLoadWhole = false;
};
