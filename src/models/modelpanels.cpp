#include "models/modelpanels.h"

#include "app/modelpanel.h"
#include "protocol/configblockif.h"

#include "models/pav3d/pav3d.h"
#include "models/pav3d/pav3dpanel.h"
#include "models/pav3g/pav.h"
#include "models/pav3g/pav3gpanel.h"

// One row per model panel; a model adds its own. Ids without a row are served
// by the unrecognised-converter panel.
ModelPanelTable ModelPanels()
{
    ModelPanelTable table;
    table.push_back(MakeModelPanelRow<Pav3gPanel, CPav>({kPav3GModuleType}, "mPavWidget"));
    table.push_back(MakeModelPanelRow<Pav3dPanel, CPav3d>({kPav3DModuleType}, "mPav3dWidget"));
    return table;
}
