#pragma once

#include "models/zebfamily/zebfamilyblock.h"

// The FS-WISP (module type 37): the ZEB's device interface under a model of
// its own.
class CFsWisp : public CZebFamilyBlock, public ZebEnumerations<CFsWisp>
{
public:
    CFsWisp(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
    ~CFsWisp() override;
};
