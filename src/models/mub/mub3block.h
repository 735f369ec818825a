#pragma once

#include "models/mub/mubblock.h"

// MUB3 (module type 22): the MUB settings in a 5-byte block whose last byte
// carries nothing.
class CMub3 : public CMubBlock
{
public:
    static constexpr uint16 kBlockLength = 5;

    CMub3(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
        : CMubBlock(engine, fpgaId, blockId, kBlockLength, kMub3Fields)
    {
    }
};
