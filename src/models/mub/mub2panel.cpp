#include "models/mub/mub2panel.h"

#include "models/common/modelimages.h"
#include "models/mub/mub2block.h"
#include "models/mub/mubstatus.h"
#include "ui_mub2ui.h"

// The pictures live in the models' static library: name them so they are linked.
static void InitMubImages()
{
    Q_INIT_RESOURCE(mub);
}

const MubTraits Mub2Panel::kModel = {false, &CMubStatus::ParseMub2};

Mub2Panel::Mub2Panel(MainWindow& window, QWidget* container)
    : MubPanel(window, container, kModel), mUi(std::make_unique<Ui_Mub2Ui>())
{
    InitModelImages();
    InitMubImages();
    mUi->setupUi(container);
    SetForm(WidgetsOf(*mUi), CommonWidgetsOf(*mUi));
}

Mub2Panel::~Mub2Panel() = default;

CMubBlock* Mub2Panel::CurrentBlock() const
{
    return Block<CMub2>();
}
