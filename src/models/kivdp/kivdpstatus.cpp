/*
 * Decodes the KIV-DP's own status through rows of absolute register addresses, so the caller
 * passes an image that starts at register 0 and reaches at least 87.
 */
#include "models/kivdp/kivdpstatus.h"

KivDpStatus KivDpStatus::Parse(const uint8* registers)
{
    return DecodedStatus<KivDpStatus>(registers, kKivDpStatusRows);
}
