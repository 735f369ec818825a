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

// What the PAV-3D's status registers report, as its display reads it.
struct CPav3dStatus
{
    bool ok = false; // the HDMI output is up
    int routing = 0; // 1 SDI 1, 2 SDI 2, 3 3D from SDI 1+2; the picture draws 0 as 3D
    CPav3d::Hdmi3dMode mode = CPav3d::kHdmi3dAuto;
    std::array<CPav3d::InputFlip, 2> flip{}; // left, right
    bool dvi = false;
    int colourSpace = 0; // 0-1 RGB 8 bit, 2 RGB 10 bit, 3 YCbCr 10 bit
    bool fullRange = false;
    bool eightChannels = false;
    int led = 0; // 0 off, 1 green, 2 red, 3 amber
    // The inputs' formats (from their own registers), whether each has
    // video, and the routed input's format as the outputs show it.
    std::array<QString, 2> in;
    std::array<bool, 2> video{};
    QString outFormat;
};

// The status registers (register n at index n) but the inputs' formats.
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
    CCmdEngine::ResultCode LoadRegisters() override;
    void UpdateStatusUi() override;

    // Format text of SDI input 1 or 2; forOutput words progressive-segmented
    // inputs as the outputs show them.
    QString GetSdiInFormatPav3d(int input, bool forOutput) const;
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
    // The form has no DIP-switch-8 control; kept for a later one.
    void Pav3dVideoToggleDipsw8CheckboxChanged(bool bChecked);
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
