/*
 * Builds the fibre converter's panel from its form and the shared family code. The constructor
 * registers the pictures and sets up the form; InitUi gathers the widgets and hands them over with
 * the panel's slots. The base class then shows settings and status, using ModelBlock to reach the
 * block and DecodeRukFiber to decode it.
 */
#include "models/rukplusfamily/rukfiberpanel.h"

#include "models/common/modelimages.h"
#include "ui_rukfiberui.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitRukFiberImages()
{
    Q_INIT_RESOURCE(rukplus);
}

namespace
{
SdiOutStatusView DecodeRukFiber(const CSdiOutExtenderBlock& block)
{
    // The panel decodes only a block of its own model.
    return DecodeRukFiberStatus(static_cast<const CHdmiSdiExtenderBlock&>(block));
}

const RukPlusFamilyTraits kRukFiberTraits{&DecodeRukFiber, false};
} // namespace

RukFiberPanel::RukFiberPanel(MainWindow& window, QWidget* container)
    : RukPlusFamilyPanel(window, container, kRukFiberTraits), mUi(std::make_unique<Ui_RukFiberUi>())
{
    InitModelImages();
    InitRukFiberImages();
    // The pictures must be registered by now, as a form may load them here.
    mUi->setupUi(container);
}

RukFiberPanel::~RukFiberPanel() = default;

void RukFiberPanel::InitUi()
{
    Ui_RukFiberUi& ui = *mUi;
    RukPlusFamilyWidgets widgets = RukPlusHdmiWidgetsOf(ui);
    // The debug tab carries the model's name in the form, so it is set apart from the widgets
    // gathered above.
    widgets.mDebugTab = ui.mRukFiberDebugTab;
    // Filled by position: a slot in the wrong place would store its control's value in another
    // setting.
    const RukPlusFamilySlots<RukFiberPanel> modelSlots{
        &RukFiberPanel::RukFiberSelectmPtoPsF,
        &RukFiberPanel::RukFiberSelectSmpteRange,
        &RukFiberPanel::RukFiberSelect3GMode,
        &RukFiberPanel::RukFiberSelectFRC,
        &RukFiberPanel::RukFiberSelectAudio,
        &RukFiberPanel::RukFiberSelectAnalogMap,
        &RukFiberPanel::RukFiberHdmiAudioConversion,
        &RukFiberPanel::RukFiberSelectAudioChannelSelection,
        &RukFiberPanel::RukFiberEDIDColorSpace,
        &RukFiberPanel::RukFiberEDIDAudCh,
        &RukFiberPanel::RukFiberEDIDFormat,
        &RukFiberPanel::UpdateDebugTabRukFiber,
    };
    InitFamilyUi(this, widgets, modelSlots, CommonWidgetsOf(ui));
}

CSdiOutExtenderBlock* RukFiberPanel::ModelBlock() const
{
    return Block<CRukFiber>();
}
