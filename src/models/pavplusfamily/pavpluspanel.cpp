/*
 * Ties the PAV-PLUS form to the family's shared panel code. The constructor registers the images
 * and builds the form, InitUi hands the form's widgets and this model's slots to the family, and
 * ModelBlock tells the shared code which block to work on.
 */
#include "models/pavplusfamily/pavpluspanel.h"

#include "models/common/modelimages.h"
#include "ui_pavplusui.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitPavPlusImages()
{
    Q_INIT_RESOURCE(pavplus);
}

namespace
{
const PavPlusFamilyTraits kPavPlusTraits{PavPlusOutputKind::kHdmi, false, "HDMI"};
}

PavPlusPanel::PavPlusPanel(MainWindow& window, QWidget* container)
    : PavPlusFamilyPanel(window, container, kPavPlusTraits), mUi(std::make_unique<Ui_PavPlusUi>())
{
    // Both sets of images are registered before setupUi, so that resource paths used by the form
    // can be resolved while it is built.
    InitModelImages();
    InitPavPlusImages();
    mUi->setupUi(container);
}

// Defined here because unique_ptr needs the complete Ui_PavPlusUi to delete it, and the header
// only declares that class.
PavPlusPanel::~PavPlusPanel() = default;

void PavPlusPanel::InitUi()
{
    Ui_PavPlusUi& ui = *mUi;
    PavPlusFamilyWidgets widgets = PavPlusHdmiWidgetsOf(ui);
    // These three widgets carry the model's name in the form, so the shared copying functions
    // leave them null.
    widgets.mDebugTab = ui.mPavPlusDebugTab;
    widgets.mDebugTextEdit = ui.mPavPlusDebugTextEdit;
    widgets.mDebugUpdatePushButton = ui.mPavPlusDebugUpdatePushButton;
    // Filled by position. The selection slots share one signature, so two swapped lines would
    // still compile and wire a list to the wrong setting.
    const PavPlusFamilySlots<PavPlusPanel> modelSlots{
        &PavPlusPanel::PavPlusSelectVideoInFormat,
        &PavPlusPanel::PavPlusSelectVideoInBitDepth,
        &PavPlusPanel::PavPlusSelectVideoInRGBRange,
        &PavPlusPanel::PavPlusSelectVideoInColor,
        &PavPlusPanel::PavPlusSelectVideoInColor3GMode,
        &PavPlusPanel::PavPlusSelectOutputFormat,
        &PavPlusPanel::PavPlusSelectOutputBitDepth,
        &PavPlusPanel::PavPlusSelectOutputColorRange,
        &PavPlusPanel::PavPlusSelectOutputHDMIDVI,
        &PavPlusPanel::PavPlusSelectOutputCenterCut,
        &PavPlusPanel::PavPlusSelectOutputDitherMode,
        &PavPlusPanel::PavPlusSelectInputAudioSource,
        &PavPlusPanel::PavPlusSelectOutputAudioChannels,
        &PavPlusPanel::PavPlusSelectAnalogAudioSelect,
        &PavPlusPanel::PavPlusDebugUpdatePushButtonChanged,
        &PavPlusPanel::UpdateDebugTabPavPlus,
    };
    InitFamilyUi(this, widgets, modelSlots, CommonWidgetsOf(ui));
}

CSdiExtenderBlock* PavPlusPanel::ModelBlock() const
{
    return Block<CPavPlus>();
}
