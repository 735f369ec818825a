/*
 * Expands the model list first into function declarations, then into a table from module type to
 * function, which attaching searches for the behaviour to hand the converter.
 */
#include "simmodels.h"

#include <algorithm>
#include <iterator>

#include "protocol/moduletypeid.h"
#include "simconverter.h"

#define SIM_MODEL(type, follow) void follow(CSimConverter&, const CSimSwitches&);
#include "simmodellist.h"
#undef SIM_MODEL

namespace
{
struct CSimModelRow
{
    int mType;
    void (*mFollow)(CSimConverter&, const CSimSwitches&);
};

const CSimModelRow kSimModels[] = {
#define SIM_MODEL(type, follow) {type, follow},
#include "simmodellist.h"
#undef SIM_MODEL
};

// Linear search; if a type were listed twice, the first row would win.
const CSimModelRow* Find(int moduleTypeId)
{
    auto row =
        std::find_if(std::begin(kSimModels), std::end(kSimModels),
                     [moduleTypeId](const CSimModelRow& r) { return r.mType == moduleTypeId; });
    return row == std::end(kSimModels) ? nullptr : row;
}
} // namespace

bool AttachSimModel(CSimConverter& converter, int moduleTypeId, const CSimSwitches& switches)
{
    const CSimModelRow* row = Find(moduleTypeId);
    if (row == nullptr)
        return false;
    // Both are captured by value: the closure outlives this call, and switches may be the default
    // argument's temporary.
    converter.SetModelBehaviour([follow = row->mFollow, switches](CSimConverter& sim)
                                { follow(sim, switches); });
    return true;
}
