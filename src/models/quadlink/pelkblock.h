#pragma once

#include "models/quadlink/quadlinkblock.h"

// The PELK: the quad-link 12G cross-converter; its 10-byte settings block
// (no scan or frame-rate settings). Its status is what every quad-link
// model reports; the range bits and the output frame rate mean nothing on
// it and its panel does not read them.
class CPelk : public CQuadLinkBlock
{
public:
    static constexpr uint16 kBlockSize = 10;

    CPelk(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);
};
