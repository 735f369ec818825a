#pragma once

#include "models/zebfamily/zebfamilyblock.h"

// The ZEB (module type 4): a frame synchroniser with SDI and reference in,
// up-, down- and cross-conversion, and SDI, HDMI and analog audio out.
class CZeb : public CZebFamilyBlock, public ZebEnumerations<CZeb>
{
public:
    CZeb(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
    ~CZeb() override;
};
