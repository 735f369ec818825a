#pragma once

#include "models/mub/mubblock.h"

// MUB2 (module type 2): the MUB settings in a 4-byte block.
class CMub2 : public CMubBlock
{
public:
    static constexpr uint16 kBlockLength = 4;

    CMub2(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
        : CMubBlock(engine, fpgaId, blockId, kBlockLength, kMub2Fields)
    {
    }
};
