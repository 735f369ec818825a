/*
 * Builds the RUK-PLUS form and connects it to the shared family panel. The constructor registers
 * the images and creates the widgets; InitUi, which must run after it, passes those widgets and
 * this model's slots to InitFamilyUi. Decode and ModelBlock supply the model's own status display
 * and block.
 */
#include "models/rukplusfamily/rukpluspanel.h"

#include "models/common/modelimages.h"
#include "ui_rukplusui.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitRukPlusImages()
{
    Q_INIT_RESOURCE(rukplus);
}

namespace
{
SdiOutStatusView Decode(const CSdiOutExtenderBlock& block)
{
    // The panel decodes only a block of its own model.
    return DecodeRukPlusStatus(static_cast<const CHdmiSdiExtenderBlock&>(block));
}

const RukPlusFamilyTraits kRukPlusTraits{&Decode, false};
} // namespace

RukPlusPanel::RukPlusPanel(MainWindow& window, QWidget* container)
    : RukPlusFamilyPanel(window, container, kRukPlusTraits), mUi(std::make_unique<Ui_RukPlusUi>())
{
    // Both image sets are registered before setupUi, so that resource paths in the form can
    // resolve while it is built.
    InitModelImages();
    InitRukPlusImages();
    mUi->setupUi(container);
}

RukPlusPanel::~RukPlusPanel() = default;

void RukPlusPanel::InitUi()
{
    Ui_RukPlusUi& ui = *mUi;
    RukPlusFamilyWidgets widgets = RukPlusHdmiWidgetsOf(ui);
    widgets.mDebugTab = ui.mRukPlusDebugTab;
    // Filled by position: the int slots share one type, so two swapped entries would still compile
    // and leave each combo box driving the other's setting.
    const RukPlusFamilySlots<RukPlusPanel> modelSlots{
        &RukPlusPanel::RukPlusSelectmPtoPsF,
        &RukPlusPanel::RukPlusSelectSmpteRange,
        &RukPlusPanel::RukPlusSelect3GMode,
        &RukPlusPanel::RukPlusSelectFRC,
        &RukPlusPanel::RukPlusSelectAudio,
        &RukPlusPanel::RukPlusSelectAnalogMap,
        &RukPlusPanel::RukPlusHdmiAudioConversion,
        &RukPlusPanel::RukPlusSelectAudioChannelSelection,
        &RukPlusPanel::RukPlusEDIDColorSpace,
        &RukPlusPanel::RukPlusEDIDAudCh,
        &RukPlusPanel::RukPlusEDIDFormat,
        &RukPlusPanel::UpdateDebugTabRukPlus,
    };
    InitFamilyUi(this, widgets, modelSlots, CommonWidgetsOf(ui));
}

CSdiOutExtenderBlock* RukPlusPanel::ModelBlock() const
{
    return Block<CRukPlus>();
}
