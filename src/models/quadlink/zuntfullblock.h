#pragma once

#include "models/quadlink/quadlinkblock.h"

// The ZUNTF: the quad-link 12G multiplexer without HDR and audio settings;
// its 10-byte settings block. Its status is what every quad-link model
// reports.
class CZuntFull : public CQuadLinkBlock
{
public:
    static constexpr uint16 kBlockSize = 10;

    CZuntFull(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);
};
