/*
 * Builds the PAV-FIBR form and hands its widgets and slots to the shared family code as an HDMI
 * model. The constructor has to finish first, since InitUi reads widget pointers that setupUi
 * creates. The debug widgets are added by hand because their names are particular to this form.
 */
#include "models/pavplusfamily/pavfiberpanel.h"

#include "models/common/modelimages.h"
#include "ui_pavfiberui.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitPavPlusFamilyImages()
{
    Q_INIT_RESOURCE(pavplus);
}

namespace
{
const PavPlusFamilyTraits kPavFiberTraits{PavPlusOutputKind::kHdmi, false, "HDMI"};
}

PavFiberPanel::PavFiberPanel(MainWindow& window, QWidget* container)
    : PavPlusFamilyPanel(window, container, kPavFiberTraits), mUi(std::make_unique<Ui_PavFiberUi>())
{
    InitModelImages();
    // Must come before setupUi, which may load images from this resource while it creates the
    // widgets.
    InitPavPlusFamilyImages();
    mUi->setupUi(container);
}

// The unique_ptr member can be destroyed only where Ui_PavFiberUi is complete, hence the
// definition here.
PavFiberPanel::~PavFiberPanel() = default;

void PavFiberPanel::InitUi()
{
    Ui_PavFiberUi& ui = *mUi;
    PavPlusFamilyWidgets widgets = PavPlusHdmiWidgetsOf(ui);
    widgets.mDebugTab = ui.mPavFiberDebugTab;
    widgets.mDebugTextEdit = ui.mPavFiberDebugTextEdit;
    widgets.mDebugUpdatePushButton = ui.mPavFiberDebugUpdatePushButton;
    // The order of the entries is the contract with InitFamilyUi, and the compiler cannot tell two
    // slots of the same signature apart. All sixteen places are filled here, including the ninth
    // for HDMI/DVI and the fourteenth for analog audio.
    const PavPlusFamilySlots<PavFiberPanel> modelSlots{
        &PavFiberPanel::PavFiberSelectVideoInFormat,
        &PavFiberPanel::PavFiberSelectVideoInBitDepth,
        &PavFiberPanel::PavFiberSelectVideoInRGBRange,
        &PavFiberPanel::PavFiberSelectVideoInColor,
        &PavFiberPanel::PavFiberSelectVideoInColor3GMode,
        &PavFiberPanel::PavFiberSelectOutputFormat,
        &PavFiberPanel::PavFiberSelectOutputBitDepth,
        &PavFiberPanel::PavFiberSelectOutputColorRange,
        &PavFiberPanel::PavFiberSelectOutputHDMIDVI,
        &PavFiberPanel::PavFiberSelectOutputCenterCut,
        &PavFiberPanel::PavFiberSelectOutputDitherMode,
        &PavFiberPanel::PavFiberSelectInputAudioSource,
        &PavFiberPanel::PavFiberSelectOutputAudioChannels,
        &PavFiberPanel::PavFiberSelectAnalogAudioSelect,
        &PavFiberPanel::PavFiberDebugUpdatePushButtonChanged,
        &PavFiberPanel::UpdateDebugTabPavFiber,
    };
    InitFamilyUi(this, widgets, modelSlots, CommonWidgetsOf(ui));
}

// The block comes back as its base type, which is enough for the slots that store through
// CSdiExtenderBlock members.
CSdiExtenderBlock* PavFiberPanel::ModelBlock() const
{
    return Block<CPavFiber>();
}
