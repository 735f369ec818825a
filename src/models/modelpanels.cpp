/*
 * Builds the table that ties a converter's module type to the panel and the settings block that
 * serve it. Each row comes from one MakeModelPanelRow call, which names the two classes as
 * template arguments and takes the module type ids and a widget name. The rows are added from top
 * to bottom to a local table that is returned by value, so a call leaves no state behind. The
 * header brings in just the table type, so a caller need not include the model headers listed
 * here.
 */
#include "models/modelpanels.h"

#include "app/modelpanel.h"
#include "protocol/configblockif.h"

#include "models/dyebin/dyebinblock.h"
#include "models/dyebin/dyebinpanel.h"
#include "models/fenwix4/fenwix4block.h"
#include "models/fenwix4/fenwix4panel.h"
#include "models/kiv/kivblock.h"
#include "models/kiv/kivpanel.h"
#include "models/kivdp/kivdpblock.h"
#include "models/kivdp/kivdppanel.h"
#include "models/kivdvi/kivdviblock.h"
#include "models/kivdvi/kivdvipanel.h"
#include "models/kivdvi/kivsdiblock.h"
#include "models/kivdvi/kivsdipanel.h"
#include "models/mub/mub2block.h"
#include "models/mub/mub2panel.h"
#include "models/mub/mub3block.h"
#include "models/mub/mub3panel.h"
#include "models/ox12g/ox12gblock.h"
#include "models/ox12g/ox12goxpanel.h"
#include "models/ox12g/oxa12gpanel.h"
#include "models/ox3g/ox3gaespanel.h"
#include "models/ox3g/ox3gblock.h"
#include "models/ox3g/oxa3gpanel.h"
#include "models/pav12g/pav12gblock.h"
#include "models/pav12g/pav12gpanel.h"
#include "models/pav3d/pav3dblock.h"
#include "models/pav3d/pav3dpanel.h"
#include "models/pav3g/pav3gblock.h"
#include "models/pav3g/pav3gpanel.h"
#include "models/pav4k/pav4kblock.h"
#include "models/pav4k/pav4kpanel.h"
#include "models/pav4kplus/pav4kplusblock.h"
#include "models/pav4kplus/pav4kpluspanel.h"
#include "models/pavplusfamily/jxtsdipanel.h"
#include "models/pavplusfamily/pavfiberpanel.h"
#include "models/pavplusfamily/pavplusblock.h"
#include "models/pavplusfamily/pavpluspanel.h"
#include "models/q9/q9analogblock.h"
#include "models/q9/q9analogpanel.h"
#include "models/q9/q9digitalblock.h"
#include "models/q9/q9digitalpanel.h"
#include "models/quadlink/pelkblock.h"
#include "models/quadlink/pelkpanel.h"
#include "models/quadlink/zuntblock.h"
#include "models/quadlink/zuntfullblock.h"
#include "models/quadlink/zuntfullpanel.h"
#include "models/quadlink/zuntpanel.h"
#include "models/ruk12g/ruk12gblock.h"
#include "models/ruk12g/ruk12gpanel.h"
#include "models/ruk4k/ruk4kblock.h"
#include "models/ruk4k/ruk4kpanel.h"
#include "models/rukplusfamily/jxrsdipanel.h"
#include "models/rukplusfamily/rukfiberpanel.h"
#include "models/rukplusfamily/rukplusblock.h"
#include "models/rukplusfamily/rukpluspanel.h"
#include "models/teskrxsdi/teskrxsdiblock.h"
#include "models/teskrxsdi/teskrxsdipanel.h"
#include "models/tulva/tulvablock.h"
#include "models/tulva/tulvapanel.h"
#include "models/zeb4k/zeb4kblock.h"
#include "models/zeb4k/zeb4kpanel.h"
#include "models/zebfamily/fswispblock.h"
#include "models/zebfamily/fswisppanel.h"
#include "models/zebfamily/zebblock.h"
#include "models/zebfamily/zebpanel.h"

// One row per model panel; a model adds its own. Ids without a row are served
// by the unrecognised-converter panel.
ModelPanelTable ModelPanels()
{
    // Each module type constant stands in a single row below, and each widget name is used once.
    // Keep it so when adding a row, or one id would lead to two panels.
    ModelPanelTable table;
    // The widget name is not always formed from the panel's class, as here, so search for it as it
    // is written.
    table.push_back(MakeModelPanelRow<Pav3gPanel, CPav>({kPav3GModuleType}, "mPavWidget"));
    table.push_back(MakeModelPanelRow<Pav3dPanel, CPav3d>({kPav3DModuleType}, "mPav3dWidget"));
    // The two classes of a row must belong together. Mub2Panel asks for its block as CMub2, which
    // is 4 bytes long, while the MUB3's is 5, so swapping the block classes of this row and the
    // next would pair a panel with a block it does not ask for.
    table.push_back(MakeModelPanelRow<Mub2Panel, CMub2>({kMub2ModuleType}, "mMub2Widget"));
    table.push_back(MakeModelPanelRow<Mub3Panel, CMub3>({kMub3ModuleType}, "mMub3Widget"));
    table.push_back(
        MakeModelPanelRow<Q9DigitalPanel, CQ9Digital>({kQ9DigitalModuleType}, "mQ9DigitalWidget"));
    table.push_back(
        MakeModelPanelRow<Q9AnalogPanel, CQ9Analog>({kQ9AnalogModuleType}, "mQ9AnalogWidget"));
    // The class names and the id constant are spelled differently in this row; they belong
    // together all the same.
    table.push_back(MakeModelPanelRow<VikPanel, CVik>({kKivModuleType}, "mVikWidget"));
    table.push_back(MakeModelPanelRow<KivDpPanel, CKivDp>({kKivDpModuleType}, "mKivDpWidget"));
    table.push_back(MakeModelPanelRow<KivDviPanel, CKivDvi>({kKivDviModuleType}, "mKivDviWidget"));
    // No header included above is named after KivHdmiPanel or CKivHdmi: both arrive through
    // another model's header, so removing an include that looks unrelated can break this row.
    table.push_back(
        MakeModelPanelRow<KivHdmiPanel, CKivHdmi>({kKivHdmiModuleType}, "mKivHdmiWidget"));
    table.push_back(MakeModelPanelRow<KivSdiPanel, CKivSdi>({kKivSdiModuleType}, "mKivSdiWidget"));
    table.push_back(MakeModelPanelRow<ZebPanel, CZeb>({kZebModuleType}, "mZebWidget"));
    table.push_back(MakeModelPanelRow<FsWispPanel, CFsWisp>({kFsWispModuleType}, "mFsWispWidget"));
    table.push_back(MakeModelPanelRow<Pav4kPanel, CPav4k>({kPav4KModuleType}, "mPav4kWidget"));
    table.push_back(
        MakeModelPanelRow<Pav4kPlusPanel, CPav4kPlus>({kPav4KPlusModuleType}, "mPav4kPlusWidget"));
    table.push_back(MakeModelPanelRow<Pav12GPanel, CPav12G>({kPav12GModuleType}, "mPav12GWidget"));
    // This row and the two after it have similar names but separate ids, panels and blocks. Check
    // all three parts when copying one of them.
    table.push_back(MakeModelPanelRow<Oxa3gPanel, C3gOXA>({k3GOxaModuleType}, "m3gOXAWidget"));
    table.push_back(MakeModelPanelRow<Ox3gOxPanel, C3gOX>({k3GOxModuleType}, "m3gOXWidget"));
    table.push_back(MakeModelPanelRow<Og3gOxPanel, COG3gOX>({kOg3GOxModuleType}, "mOG3gOXWidget"));
    // One row may serve several module types: both ids in the braces lead to the same panel class,
    // block class and widget name. The row after this one does the same.
    table.push_back(MakeModelPanelRow<PavPlusPanel, CPavPlus>(
        {kPavPlusModuleType, kPavPl1ModuleType}, "mPavPlusWidget"));
    table.push_back(MakeModelPanelRow<PavFiberPanel, CPavFiber>(
        {kPavFiberModuleType, kPavFb1ModuleType}, "mPavFiberWidget"));
    // Its header sits in the same folder as the two panels above, yet it has an id, a block class
    // and a widget name of its own, so it needs its own row.
    table.push_back(MakeModelPanelRow<JxTSdiPanel, CJxTSdi>({kJxTSdiModuleType}, "mJxTSdiWidget"));
    table.push_back(
        MakeModelPanelRow<Fenwix4Panel, CFenwix4>({kFenwix4ModuleType}, "mFenwix4Widget"));
    table.push_back(MakeModelPanelRow<TulvaPanel, CTulva>({kTulvaModuleType}, "mTulvaWidget"));
    table.push_back(MakeModelPanelRow<Oxa12gPanel, C12gOXA>({k12GOxaModuleType}, "m12gOXAWidget"));
    table.push_back(MakeModelPanelRow<Ox12gOxPanel, C12gOX>({k12GOxModuleType}, "m12gOXWidget"));
    table.push_back(MakeModelPanelRow<DyeBinPanel, CDyeBin>({kDyeBinModuleType}, "mDyeBinWidget"));
    table.push_back(MakeModelPanelRow<Ruk4kPanel, CRuk4k>({kRuk4KModuleType}, "mRuk4kWidget"));
    table.push_back(
        MakeModelPanelRow<RukPlusPanel, CRukPlus>({kRukPlusModuleType}, "mRukPlusWidget"));
    table.push_back(
        MakeModelPanelRow<RukFiberPanel, CRukFiber>({kRukFiberModuleType}, "mRukFiberWidget"));
    table.push_back(MakeModelPanelRow<JxRSdiPanel, CJxRSdi>({kJxRSdiModuleType}, "mJxRSdiWidget"));
    table.push_back(MakeModelPanelRow<Ruk12GPanel, CRuk12G>({kRuk12GModuleType}, "mRuk12GWidget"));
    // The id constant bears no likeness to the class names, so this row is the place to look up
    // which panel serves it.
    table.push_back(
        MakeModelPanelRow<TeskRxSdiPanel, CTeskRxSdi>({kVuzadeZModuleType}, "mTeskRxSdiWidget"));
    table.push_back(MakeModelPanelRow<ZuntPanel, CZunt>({kZuntModuleType}, "mZuntWidget"));
    // A separate model from the row above, with its own block class; the two differ by one word in
    // each part.
    table.push_back(
        MakeModelPanelRow<ZuntFullPanel, CZuntFull>({kZuntFullModuleType}, "mZuntFullWidget"));
    table.push_back(MakeModelPanelRow<PelkPanel, CPelk>({kPelkModuleType}, "mPelkWidget"));
    table.push_back(MakeModelPanelRow<Zeb4KPanel, CZeb4K>({kZeb4KModuleType}, "mZeb4KWidget"));
    return table;
}
