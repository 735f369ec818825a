#pragma once

#include <QString>

#include <array>
#include <memory>

#include "models/hdmi4k/panel4k.h"
#include "models/hdmi4k/panel4kwidgets.h"

class AudioOffsetPair;
class CPav4k;
class GamutPlotWidget;
class QLineEdit;
class Ui_Pav4kUi;

// The PAV-4K's panel: Input, Output and Audio settings written to the
// converter at once (the audio offset after a pause), the HDR page with its
// gamut presets, custom gamut, HDR off-then-on write sequence and CIE
// diagram, the status of four SDI inputs and the HDMI output over the
// picture of the box, and the developer's Debug page.
class Pav4kPanel : public Panel4k<CPav4k>
{
    Q_OBJECT

public:
    static constexpr int kConfigDelayMs = 2000;
    static constexpr int kHdrOnDelayMs = 250;
    static constexpr int kAudioOffsetMinimum = -13;
    static constexpr int kAudioOffsetMaximum = 112;

    Pav4kPanel(MainWindow& window, QWidget* container);
    ~Pav4kPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;
    // A preset's gamut and luminances are taken from the HDR page's edits
    // (the saved custom gamut) and written with the rest of it, once.
    void PresetLoaded(CConfigBlockIF& block) override;
    // Drops the HDR-on write as well, and unlocks the HDR edits it locked.
    void TerminateUi() override;

    Ui_Pav4kUi& Ui() const { return *mUi; }
    // The block stored a pause after the audio offset or the HDR page.
    LiveChange* ConfigWrite() const { return mConfigWrite; }
    // HDR back on, a short pause after the HDR page wrote it off.
    PendingWrite* HdrOnWrite() const { return mHdrOnWrite; }
    GamutPlotWidget* GamutPlot() const { return mPav4kGamutPlot; }

public slots:
    // The HDR page.
    void Pav4kSelectGamut(int index);
    void Pav4kUpdateCieDiagram();
    void Pav4kSetGamut();
    void Pav4kCalculateGamutValues();
    // The HDR-on write's write: HDR on, the block stored; not taken, the
    // change it ends stops and goes back.
    bool Pav4kTurnHDROnTimer();
    void Pav4kSetGamutLoadPresets();
    void Pav4kSelectHdrOnOff(int index);
    void Pav4kSelectWcgOnOff(int index);
    void Pav4kSelectEotfMode(int index);
    void Pav4kGamutSetDisabled(bool readOnly);
    void Pav4kGroupBoxChanged(int index);
    void Pav4kToggleCieDiagram(int state);

    // The config write's store: the block stored, the window refreshed, the
    // HDR edits unlocked.
    bool Pav4kUpdateConfig(unsigned own = 0);
    void Pav4kStartConfigTimer();
    void Pav4kDebugUpdatePushButtonChanged();

private slots:
    void Pav4kSelectVideoInRGBRange(int index);
    void Pav4kSelectOutputDitherMode(int index);
    void Pav4kSelectOutputUHDFrameSpec(int index);
    void Pav4kSelectInputAudioSource(int index);

private:
    void SetDiagramShown(bool shown);
    MetadataEdits Edits() const;
    // The twelve edits into the block's metadata (and an applied custom
    // gamut into its saved one).
    void TakeMetadataEdits(CPav4k& block);
    void ShowLuminances(const CPav4k& block);

    void UpdateDebugTabPav4k(bool refreshText);

    std::unique_ptr<Ui_Pav4kUi> mUi;
    PendingWrite* mHdrOnWrite = nullptr;
    GamutPlotWidget* mPav4kGamutPlot = nullptr;
    AudioOffsetPair* mAudioOffset = nullptr;
    int mPav4kDebugTabIndex = -1;
    bool mLastLoadFailed = false;
};
