#pragma once

// The ZEB-4K's mailbox latch, which shares address 208 with a status byte:
// writes reach the latch, reads the status byte.

#include "base/vyrtypes.h"
#include "simconverter.h"

namespace SimZeb4K
{
uint8 Latch(const CSimConverter& converter);
void SetLatch(CSimConverter& converter, uint8 value);
} // namespace SimZeb4K
