#pragma once

#include <string>
#include <vector>

#include "models/common/fieldblock.h"

// The preset keys of a field-table block in the order its table saves them;
// fields without a key are not saved and not listed.
inline std::vector<std::string> PresetKeyOrder(const CFieldBlock& block)
{
    std::vector<std::string> order;
    for (const CBlockField& field : block.Fields())
        if (field.mKey)
            order.push_back(field.mKey);
    return order;
}
