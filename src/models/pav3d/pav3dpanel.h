#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <memory>

#include "models/common/standardpanel.h"
#include "models/common/statusleds.h"
#include "models/pav3d/pav3dblock.h"

class QLabel;
class Ui_Pav3dUi;

// One SDI input as the PAV-3D reports it in a pair of status registers (6
// and 7 for input 1, 8 and 9 for input 2).
struct CPav3dInputStatus
{
    // First register: the lock (3: signal present), the signal class (0 HD,
    // 1 SD, 2 only format codes 13 and 14, 3 no video) and the HD format code.
    int32 mLock = 0;
    int32 mSignalClass = 0;
    int32 mFormatCode = 0;
    // Second register: the 1000/1001 rate, the SD line standard (2: 525
    // lines, else 625) and the input's flip (CPav3d::InputFlip).
    bool mFractional = false;
    int32 mSdLines = 0;
    int32 mFlip = 0;
};

// What the PAV-3D's status registers report, as its display reads it.
struct CPav3dStatus
{
    std::array<CPav3dInputStatus, 2> mInputs; // left, right
    // Registers 10 and 11: the HDMI output is up; the output is progressive;
    // the converter takes USB control (its DIP switch 1 can forbid it).
    bool mOutputOk = false;
    bool mOutputProgressive = false;
    bool mUsbControl = false;
    // Register 12: the routing (1 SDI 1, 2 SDI 2, 3 3D from SDI 1+2; the
    // picture draws 0 as 3D), the HDMI colour space (0-1 RGB 8 bit, 2 RGB 10
    // bit, 3 YCbCr 10 bit), the protocol (2 DVI, else HDMI) and the 3D mode's
    // low bits.
    int32 mRouting = 0;
    int32 mColourSpace = 0;
    int32 mProtocol = 0;
    int32 mModeLow = 0;
    // Register 13: the 3D mode's high bits, the range (2 full, else SMPTE),
    // the HDMI audio (2 eight channels, else two) and the LED (0 off, 1
    // green, 2 red, 3 amber).
    int32 mModeHigh = 0;
    int32 mRange = 0;
    int32 mAudioChannels = 0;
    int32 mLed = 0;
    // Worked out from the above.
    CPav3d::Hdmi3dMode mMode = CPav3d::kHdmi3dAuto;
    bool mDvi = false;
    bool mFullRange = false;
    bool mEightChannels = false;
    // The inputs' formats, whether each has video, and the routed input's
    // format as the outputs show it: the panel's texts of the above.
    std::array<QString, 2> mIn;
    std::array<bool, 2> mVideo{};
    QString mOutFormat;
};

// The status registers (register n at index n) but the texts.
CPav3dStatus DecodePav3dStatus(const uint8* registers);

// The PAV-3D's panel: Video and Audio pages of settings, each written to the
// converter at once; the state of both SDI inputs and of the HDMI and SDI
// outputs decoded from 16 status registers once a second; and, in developer
// mode, a Debug page with the FPGA version and the command-log dumps.
class Pav3dPanel : public StandardPanel
{
    Q_OBJECT

public:
    static constexpr uint8 kStatusRegisterCount = 16;

    Pav3dPanel(MainWindow& window, QWidget* container);
    ~Pav3dPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    // Format text of SDI input 1 or 2; forOutput words progressive-segmented
    // inputs as the outputs show them.
    static QString GetSdiInFormatPav3d(const CPav3dStatus& status, int input, bool forOutput);
    static void SetFlipIconPav3d(QLabel* label, CPav3d::InputFlip flip, bool hasVideo, bool left,
                                 bool anaglyph);
    static void SetFlipStatusLabelPav3d(QLabel* pictureLabel, QLabel* pageLabel,
                                        CPav3d::InputFlip flip);
    // One output icon in its home rectangle, or two arranged by the 3D mode.
    static void SetVideoOutIconPositionsPav3d(QLabel* first, QLabel* second, QRect home,
                                              bool threeD, CPav3d::Hdmi3dMode mode);
    void UpdateDebugTabPav3d(bool);

    // The form, for tests.
    Ui_Pav3dUi& Ui() { return *mUi; }
    // The Debug page's index in the tab widget; -1 once removed.
    int DebugTabIndex() const { return mPav3dDebugTabIndex; }

public slots:
    // The DIP-switch-8 toggle (1 when ticked); the form has no control for it.
    void Pav3dVideoToggleDipsw8CheckboxChanged(bool bChecked);

private slots:
    void Pav3dVideoSdiInSelectComboBoxChanged(int index);
    void Pav3dVideoLeftFlipComboBoxChanged(int index);
    void Pav3dVideoRightFlipComboBoxChanged(int index);
    void Pav3dVideo3dModeComboBoxChanged(int index);
    void Pav3dVideoHdmiProtocolComboBoxChanged(int index);
    void Pav3dVideoHdmiColorSpaceComboBoxChanged(int index);
    void Pav3dVideoHdmiColorRangeComboBoxChanged(int index);
    void Pav3dVideoLRSynchronizerCheckboxChanged(bool bChecked);
    void Pav3dVideoSwapInputsCheckboxChanged(bool bChecked);
    void Pav3dAnalogAudioSelectComboBoxChanged(int index);
    void Pav3dHdmiAudioSelectComboBoxChanged(int index);
    void Pav3dDebugDumpHtml();
    void Pav3dDebugDumpTxt();

private:
    // The Video and Audio pages' status lines and the picture's texts.
    void PaintSettingRows(const CPav3d& cfg, const CPav3dStatus& s);
    // The HDMI or SDI output on the picture: routing, 3D packing and eye icons.
    void PaintOutputPicture(const CPav3d& cfg, const CPav3dStatus& s, bool sdi);

    std::unique_ptr<Ui_Pav3dUi> mUi;
    StatusLeds mLeds;
    int mPav3dDebugTabIndex = -1;
    QRect mPav3dHdmiOutIconRect;
    QRect mPav3dSdiOutIconRect;
};
