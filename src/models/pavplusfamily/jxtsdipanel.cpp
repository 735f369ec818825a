/*
 * Builds the JX-T-SDI form and describes it to the shared family code, which does the actual
 * wiring. The constructor registers the image resources and creates the widgets. InitUi then
 * gathers widget pointers and slot pointers into two tables and passes them to InitFamilyUi, so it
 * can run only on a constructed panel. ModelBlock tells the family code which settings block
 * belongs to this panel.
 */
#include "models/pavplusfamily/jxtsdipanel.h"

#include "models/common/modelimages.h"
#include "ui_jxtsdiui.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitJxTSdiImages()
{
    // The argument is the bare base name of the .qrc file, not a string or a path.
    Q_INIT_RESOURCE(pavplus);
}

namespace
{
const PavPlusFamilyTraits kJxTSdiTraits{PavPlusOutputKind::kHdBaseT, true, "HDBaseT"};
}

JxTSdiPanel::JxTSdiPanel(MainWindow& window, QWidget* container)
    : PavPlusFamilyPanel(window, container, kJxTSdiTraits), mUi(std::make_unique<Ui_JxTSdiUi>())
{
    // Resources are registered before setupUi, so that images the form refers to can be found
    // while its widgets are built.
    InitModelImages();
    InitJxTSdiImages();
    mUi->setupUi(container);
}

// Defined here because destroying the unique_ptr needs the complete Ui_JxTSdiUi, which the header
// only declares.
JxTSdiPanel::~JxTSdiPanel() = default;

void JxTSdiPanel::InitUi()
{
    Ui_JxTSdiUi& ui = *mUi;
    // The HDBaseT picture labels stand where the PAV-PLUS has its HDMI ones.
    PavPlusFamilyWidgets widgets = PavPlusFamilyWidgetsOf(ui);
    // These assignments have to follow PavPlusFamilyWidgetsOf, whose result they adjust, and
    // precede InitFamilyUi, which receives the table.
    widgets.mImageProtocolLabel = ui.mImageHdBaseTProtocolLabel;
    widgets.mImageOutFormatLabel = ui.mImageHdBaseTOutFormatLabel;
    widgets.mImageBitDepthLabel = ui.mImageHdBaseTBitDepthLabel;
    widgets.mImageOutColorSpaceLabel = ui.mImageHdBaseTOutColorSpaceLabel;
    widgets.mImageOutColorRangeLabel = ui.mImageHdBaseTOutColorRangeLabel;
    widgets.mImage2kCropLabel = ui.mImageHdBaseT2kCropLabel;
    widgets.mImageOutAudioChLabel = ui.mImageHdBaseTOutAudioChLabel;
    widgets.mDebugTab = ui.mJxTSdiDebugTab;
    widgets.mDebugTextEdit = ui.mJxTSdiDebugTextEdit;
    widgets.mDebugUpdatePushButton = ui.mJxTSdiDebugUpdatePushButton;
    // Entries are matched by position, and many share one signature, so a swapped pair would
    // compile and connect the wrong control. The two null entries hold the places of the HDMI/DVI
    // and analog-audio slots, which this panel does not have.
    const PavPlusFamilySlots<JxTSdiPanel> modelSlots{
        &JxTSdiPanel::JxTSdiSelectVideoInFormat,
        &JxTSdiPanel::JxTSdiSelectVideoInBitDepth,
        &JxTSdiPanel::JxTSdiSelectVideoInRGBRange,
        &JxTSdiPanel::JxTSdiSelectVideoInColor,
        &JxTSdiPanel::JxTSdiSelectVideoInColor3GMode,
        &JxTSdiPanel::JxTSdiSelectOutputFormat,
        &JxTSdiPanel::JxTSdiSelectOutputBitDepth,
        &JxTSdiPanel::JxTSdiSelectOutputColorRange,
        nullptr,
        &JxTSdiPanel::JxTSdiSelectOutputCenterCut,
        &JxTSdiPanel::JxTSdiSelectOutputDitherMode,
        &JxTSdiPanel::JxTSdiSelectInputAudioSource,
        &JxTSdiPanel::JxTSdiSelectOutputAudioChannels,
        nullptr,
        &JxTSdiPanel::JxTSdiDebugUpdatePushButtonChanged,
        &JxTSdiPanel::UpdateDebugTabJxTSdi,
    };
    InitFamilyUi(this, widgets, modelSlots, CommonWidgetsOf(ui));
}

CSdiExtenderBlock* JxTSdiPanel::ModelBlock() const
{
    return Block<CJxTSdi>();
}
