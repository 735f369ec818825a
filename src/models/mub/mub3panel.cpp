#include "models/mub/mub3panel.h"

#include "models/common/modelimages.h"
#include "models/mub/mub3block.h"
#include "models/mub/mubstatus.h"
#include "ui_mub3ui.h"

// The pictures live in the models' static library: name them so they are linked.
static void InitMub3Images()
{
    Q_INIT_RESOURCE(mub);
}

const MubTraits Mub3Panel::kModel = {true, &CMubStatus::ParseMub3};

Mub3Panel::Mub3Panel(MainWindow& window, QWidget* container)
    : MubPanel(window, container, kModel), mUi(std::make_unique<Ui_Mub3Ui>())
{
    InitModelImages();
    InitMub3Images();
    mUi->setupUi(container);
    SetForm(WidgetsOf(*mUi), CommonWidgetsOf(*mUi));
}

Mub3Panel::~Mub3Panel() = default;

CMubBlock* Mub3Panel::CurrentBlock() const
{
    return Block<CMub3>();
}
