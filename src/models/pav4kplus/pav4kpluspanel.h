#pragma once

#include <QString>

#include <array>
#include <memory>

#include "models/hdmi4k/panel4k.h"
#include "models/hdmi4k/panel4kwidgets.h"

class AudioOffsetPair;
class CPav4kPlus;
class QLineEdit;
class QTimer;
class Ui_Pav4kPlusUi;

// The PAV-4K-P's panel: Input, Output and Audio settings written at once (the
// audio offset after a pause), the HDR Metadata page whose presets and typed
// values are written after a pause with its SDR/HDR, colorimetry and
// metadata-source overrides, the status of four SDI inputs and the HDMI
// output over the picture of the box, and the developer's Debug page with
// its register dump. After a firmware update it reloads the converter until
// the FPGA reports a valid version.
class Pav4kPlusPanel : public Panel4k<CPav4kPlus>
{
    Q_OBJECT

public:
    static constexpr int kConfigDelayMs = 2000;
    static constexpr int kGamutDelayMs = 2000;
    static constexpr int kReloadDelayMs = 1000;
    static constexpr int kAudioOffsetMinimum = -13;
    static constexpr int kAudioOffsetMaximum = 112;
    // Written into the work folder.
    static constexpr const char* kRegisterDumpName = "Pav-4K-Plus_Register_Dump.csv";

    Pav4kPlusPanel(MainWindow& window, QWidget* container);
    ~Pav4kPlusPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    // Drops the metadata's pending write as well.
    void TerminateUi() override;

    Ui_Pav4kPlusUi& Ui() const { return *mUi; }
    // The block stored a pause after the audio delay, an override or the metadata.
    LiveChange* ConfigWrite() const { return mConfigWrite; }
    // The typed metadata taken a pause after the last keystroke.
    PendingWrite* GamutWrite() const { return mGamutWrite; }
    QTimer* ReloadTimer() const { return mReloadTimer; }

    // The register dump's text: the date line, an empty line and one row per register.
    static QString RegisterDumpText(const uint8* registers, const QString& dateLine);

public slots:
    // The block remembers to reload after the update.
    void UpdatePushButtonChanged() override;

    void Pav4kPlusSelectGamut(int id);
    // Return in an edit, and the metadata's pending write: the edits taken
    // into the block, which the config write stores.
    bool Pav4kPlusSetGamut();
    void Pav4kPlusSetGamutTimer();
    bool Pav4kPlusCalculateGamutValues();
    void Pav4kPlusSelectWcgOnOff(int index);
    void Pav4kPlusSelectEotfMode(int index);
    void Pav4kPlusSelectMetadataSrc(int index);
    void Pav4kPlusGamutSetDisabled(bool readOnly);
    void Pav4kPlusSetGamutLoadPresets();
    void Pav4kPlusTurnHDROnTimer();

    // The config write's write: the block stored, the window refreshed.
    bool Pav4kPlusUpdateConfig(unsigned own = 0);
    void Pav4kPlusStartConfigTimer();
    void Pav4kPlusDebugUpdatePushButtonChanged();
    void Pav4kPlusDebugRegisterDumpPressed();
    // The reload the refresh asked for after an update, once it has returned.
    void ReloadAfterUpdate();

private slots:
    void Pav4kPlusSelectVideoInRGBRange(int index);
    void Pav4kPlusSelectOutputUHDFrameSpec(int index);
    void Pav4kPlusSelectInputAudioSource(int index);
    void Pav4kPlusSelectInputAudioChannelSource(int index);

private:
    // Whether the FPGA answers with a version: not 0, not 255 (their byte
    // sums), and not 255.255, which a booting FPGA reports.
    bool FpgaVersionIsValid();
    void AdjustHdrPage();
    MetadataEdits Edits() const;

    void UpdateDebugTabPav4kPlus(bool refreshText);

    std::unique_ptr<Ui_Pav4kPlusUi> mUi;
    PendingWrite* mGamutWrite = nullptr;
    // Each reload after an update waits for the refresh that asked for it
    // to return.
    QTimer* mReloadTimer = nullptr;
    AudioOffsetPair* mAudioOffset = nullptr;
    int mPav4kPlusDebugTabIndex = -1;
    // The Update button was pressed: the reconnected converter's block is a
    // new one, so the panel keeps the request too.
    bool mReloadAfterUpdate = false;
    bool mLastLoadFailed = false;
};
