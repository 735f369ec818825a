#pragma once

#include <QString>

#include <array>

#include "app/modelpanel.h"
#include "base/vyrtypes.h"
#include "models/common/statusleds.h"

class CMubBlock;
struct CMubStatus;
class QLabel;
class VyrComboBox;

// What sets the MUB3 apart from its twin, the MUB2.
struct MubTraits
{
    bool mMub3;
    // The status decoder: the output colour space, frame rate and standard
    // sit in other registers, and only the MUB2 reports a geometry code.
    CMubStatus (*mParseStatus)(const uint8* registers);
};

// The panel of the MUB2 and MUB3 monitor converters (SDI in and loop out,
// scaled HDMI/DVI out, analog audio out). The twins share everything but
// their forms and the few register and text differences of MubTraits; each
// subclass builds its own form and names its own block class.
class MubPanel : public ModelPanel
{
    Q_OBJECT

public:
    // The form's widgets this panel drives; both forms use the same names.
    struct Widgets
    {
        // Setting controls, in the enable order.
        VyrComboBox* mVideoColorSpaceComboBox = nullptr;
        VyrComboBox* mVideoDeepColorComboBox = nullptr;
        VyrComboBox* mVideoColorRangeComboBox = nullptr;
        VyrComboBox* mVideoScalingComboBox = nullptr;
        VyrComboBox* mVideoSDFormatComboBox = nullptr;
        VyrComboBox* mVideoStandardComboBox = nullptr;
        VyrComboBox* mVideoFrameRateComboBox = nullptr;
        VyrComboBox* mVideoProtocolComboBox = nullptr;
        VyrComboBox* mAudioHdmiChannelComboBox = nullptr;
        VyrComboBox* mAudioAnalogChannelComboBox = nullptr;
        // Status beside the controls.
        QLabel* mVideoColorSpaceStatusLabel = nullptr;
        QLabel* mVideoDeepColorStatusLabel = nullptr;
        QLabel* mVideoColorRangeStatusLabel = nullptr;
        QLabel* mVideoScalingStatusLabel = nullptr;
        QLabel* mVideoSDFormatStatusLabel = nullptr;
        QLabel* mVideoStandardStatusLabel = nullptr;
        QLabel* mVideoFrameRateStatusLabel = nullptr;
        QLabel* mVideoProtocolStatusLabel = nullptr;
        QLabel* mVideoHdmiChannelStatusLabel = nullptr;
        QLabel* mVideoAnalogChannelStatusLabel = nullptr;
        // Status on the picture.
        QLabel* mImageSdiInFormatLabel = nullptr;
        QLabel* mImageSdiOutFormatLabel = nullptr;
        QLabel* mImageAudioRightStatusLabel = nullptr;
        QLabel* mImageAudioLeftStatusLabel = nullptr;
        QLabel* mImageDviOutStandardLabel = nullptr;
        QLabel* mImageDviOutRateLabel = nullptr;
        QLabel* mImageDviOutColorSpaceLabel = nullptr;
        QLabel* mImageDviOutColorRangeLabel = nullptr;
        QLabel* mImageDviOutProtocolLabel = nullptr;
        QLabel* mImageDviOutDeepColorLabel = nullptr;
        QLabel* mImageHdmiScaleLabel = nullptr;
        QLabel* mImageHdmiSdFormatLabel = nullptr;
        QLabel* mImageHdmiOutAudioChLabel = nullptr;
        QLabel* mImageHdmiGeometryLabel = nullptr;
        QLabel* mImageLedIconLabel = nullptr;
    };

    template <class UiForm> static Widgets WidgetsOf(UiForm& ui);

    // The SDI input format text ("1080i59.94", "2K1080psf24");
    // standardDefinition is always set, threeG only ever set (format code 4
    // at 60, 59.94 or 50).
    static QString GetVideoFormatMub(const CMubStatus& status, bool& standardDefinition,
                                     bool& threeG);
    // Output standard (high nibble of the output register) and frame-rate texts.
    static QString OutputStandardText(int code, bool mub3);
    static QString OutputFrameRateText(int code);
    // Output geometry: the MUB2 has a 6-bit code of its own, the MUB3 derives
    // it from the output standard code.
    static QString GeometryTextMub2(int code);
    static QString GeometryTextMub3(int standardCode);

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    const Widgets& FormWidgets() const { return mWidgets; }

protected:
    MubPanel(MainWindow& window, QWidget* container, const MubTraits& model);

    // The form's widgets, once the subclass built its form.
    void SetForm(const Widgets& widgets, const CommonWidgets& common);
    // The connected converter's block when it is of this panel's class.
    virtual CMubBlock* CurrentBlock() const = 0;

private slots:
    void MubSelectVideoOutFormat(int index);
    void MubSelectVideoOutDeepColor(int index);
    void MubSelectVideoOutColorRange(int index);
    void MubSelectVideoOutScaling(int index);
    void MubSelectVideoOutSDFormat(int index);
    void MubSelectVideoOutStandard(int index);
    void MubSelectVideoOutFrameRate(int index);
    void MubSelectVideoOutHDMIDVI(int index);
    void MubSelectAudioOutHDMI(int index);
    void MubSelectAudioOutAnalog(int index);

private:
    // Stores one setting in this twin's block and writes it; the refresh
    // shows what the converter kept.
    void StoreAndWrite(int32 CMubBlock::*member, int value);
    std::array<VyrComboBox*, 10> Controls() const;
    std::array<QLabel*, 24> StatusLabels() const;

    const MubTraits mModel;
    Widgets mWidgets;
    CommonWidgets mCommonForm;
    StatusLeds mLeds;
};

template <class UiForm> MubPanel::Widgets MubPanel::WidgetsOf(UiForm& ui)
{
    Widgets w;
    w.mVideoColorSpaceComboBox = ui.mVideoColorSpaceComboBox;
    w.mVideoDeepColorComboBox = ui.mVideoDeepColorComboBox;
    w.mVideoColorRangeComboBox = ui.mVideoColorRangeComboBox;
    w.mVideoScalingComboBox = ui.mVideoScalingComboBox;
    w.mVideoSDFormatComboBox = ui.mVideoSDFormatComboBox;
    w.mVideoStandardComboBox = ui.mVideoStandardComboBox;
    w.mVideoFrameRateComboBox = ui.mVideoFrameRateComboBox;
    w.mVideoProtocolComboBox = ui.mVideoProtocolComboBox;
    w.mAudioHdmiChannelComboBox = ui.mAudioHdmiChannelComboBox;
    w.mAudioAnalogChannelComboBox = ui.mAudioAnalogChannelComboBox;
    w.mVideoColorSpaceStatusLabel = ui.mVideoColorSpaceStatusLabel;
    w.mVideoDeepColorStatusLabel = ui.mVideoDeepColorStatusLabel;
    w.mVideoColorRangeStatusLabel = ui.mVideoColorRangeStatusLabel;
    w.mVideoScalingStatusLabel = ui.mVideoScalingStatusLabel;
    w.mVideoSDFormatStatusLabel = ui.mVideoSDFormatStatusLabel;
    w.mVideoStandardStatusLabel = ui.mVideoStandardStatusLabel;
    w.mVideoFrameRateStatusLabel = ui.mVideoFrameRateStatusLabel;
    w.mVideoProtocolStatusLabel = ui.mVideoProtocolStatusLabel;
    w.mVideoHdmiChannelStatusLabel = ui.mVideoHdmiChannelStatusLabel;
    w.mVideoAnalogChannelStatusLabel = ui.mVideoAnalogChannelStatusLabel;
    w.mImageSdiInFormatLabel = ui.mImageSdiInFormatLabel;
    w.mImageSdiOutFormatLabel = ui.mImageSdiOutFormatLabel;
    w.mImageAudioRightStatusLabel = ui.mImageAudioRightStatusLabel;
    w.mImageAudioLeftStatusLabel = ui.mImageAudioLeftStatusLabel;
    w.mImageDviOutStandardLabel = ui.mImageDviOutStandardLabel;
    w.mImageDviOutRateLabel = ui.mImageDviOutRateLabel;
    w.mImageDviOutColorSpaceLabel = ui.mImageDviOutColorSpaceLabel;
    w.mImageDviOutColorRangeLabel = ui.mImageDviOutColorRangeLabel;
    w.mImageDviOutProtocolLabel = ui.mImageDviOutProtocolLabel;
    w.mImageDviOutDeepColorLabel = ui.mImageDviOutDeepColorLabel;
    w.mImageHdmiScaleLabel = ui.mImageHdmiScaleLabel;
    w.mImageHdmiSdFormatLabel = ui.mImageHdmiSdFormatLabel;
    w.mImageHdmiOutAudioChLabel = ui.mImageHdmiOutAudioChLabel;
    w.mImageHdmiGeometryLabel = ui.mImageHdmiGeometryLabel;
    w.mImageLedIconLabel = ui.mImageLedIconLabel;
    return w;
}
