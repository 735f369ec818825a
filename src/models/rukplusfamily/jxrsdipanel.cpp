/*
 * Builds the HDBaseT extender's panel and ties its form to the shared family code. The constructor
 * registers the pictures and creates the form's widgets; InitUi then maps those widgets to the
 * family's names and passes them on with this panel's slots. From there the base class does the
 * refreshing and painting, and calls back through ModelBlock for the block and through the traits
 * for decoding its status.
 */
#include "models/rukplusfamily/jxrsdipanel.h"

#include "models/common/modelimages.h"
#include "ui_jxrsdiui.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitRukPlusFamilyImages()
{
    Q_INIT_RESOURCE(rukplus);
}

namespace
{
SdiOutStatusView DecodeJxRSdi(const CSdiOutExtenderBlock& block)
{
    // The panel decodes only a block of its own model.
    return DecodeJxRSdiStatus(static_cast<const CJxRSdi&>(block));
}

// The flag selects the right-facing LED pictures when the base class paints the status.
const RukPlusFamilyTraits kJxRSdiTraits{&DecodeJxRSdi, true};
} // namespace

JxRSdiPanel::JxRSdiPanel(MainWindow& window, QWidget* container)
    : RukPlusFamilyPanel(window, container, kJxRSdiTraits), mUi(std::make_unique<Ui_JxRSdiUi>())
{
    InitModelImages();
    InitRukPlusFamilyImages();
    // Comes after the resources are registered, because a form may load its pictures during
    // setupUi.
    mUi->setupUi(container);
}

JxRSdiPanel::~JxRSdiPanel() = default;

void JxRSdiPanel::InitUi()
{
    Ui_JxRSdiUi& ui = *mUi;
    RukPlusFamilyWidgets w;
    w.mSmpteRangeComboBox = ui.mSmpteRangeComboBox;
    w.m3GModeComboBox = ui.m3GModeComboBox;
    w.mPtoPsFComboBox = ui.mPtoPsFComboBox;
    w.mAudioInputSelectComboBox = ui.mAudioInputSelectComboBox;
    w.mAudioChannelSelectionComboBox = ui.mAudioChannelSelectionComboBox;
    w.mConvertRateRadio = ui.mAudioHDBaseTConvRadio1;
    w.mPassThroughRadio = ui.mAudioHDBaseTConvRadio2;
    w.m3GModeStatusLabel = ui.m3GModeStatusLabel;
    w.mInProtocolLabel = ui.mImageHdBaseTInProtocolLabel;
    w.mInFormatLabel = ui.mImageHdBaseTInFormatLabel;
    w.mInColorSpaceLabel = ui.mImageHdBaseTInColorSpaceLabel;
    w.mSdiOutFormatLabel = ui.mImageSdiOutFormatLabel;
    w.mSdiOutColorSpaceLabel = ui.mImageSdiOutColorSpaceLabel;
    w.mImageLed1IconLabel = ui.mImageLed1IconLabel;
    w.mDebugTab = ui.mJxRSdiDebugTab;
    w.mFpgaVersionData = ui.mFpgaVersionData;
    w.mVicData = ui.mHdBaseTVicData;
    // Filled by position, so the order must match the struct. The null entries are the frame-rate,
    // analog-map and three EDID selects, which this form does not have.
    const RukPlusFamilySlots<JxRSdiPanel> modelSlots{
        &JxRSdiPanel::JxRSdiSelectmPtoPsF,
        &JxRSdiPanel::JxRSdiSelectSmpteRange,
        &JxRSdiPanel::JxRSdiSelect3GMode,
        nullptr,
        &JxRSdiPanel::JxRSdiSelectAudio,
        nullptr,
        &JxRSdiPanel::JxRSdiHdBaseTAudioConversion,
        &JxRSdiPanel::JxRSdiSelectAudioChannelSelection,
        nullptr,
        nullptr,
        nullptr,
        &JxRSdiPanel::UpdateDebugTabJxRSdi,
    };
    InitFamilyUi(this, w, modelSlots, CommonWidgetsOf(ui));
}

CSdiOutExtenderBlock* JxRSdiPanel::ModelBlock() const
{
    // Asks for this model's own class, which the static_cast in DecodeJxRSdi relies on.
    return Block<CJxRSdi>();
}
