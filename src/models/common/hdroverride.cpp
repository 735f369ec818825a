/*
 * Maps HDR mode, EOTF and colorimetry codes to indexes; colorimetry codes 3 and 4 pair with
 * indexes 1 and 2 both ways.
 */
#include "models/common/hdroverride.h"

int EotfIndexOf(int hdrMode, int eotf)
{
    if (hdrMode == 0)
        return 0;
    if (eotf == 0)
        return 1;
    return eotf == 2 || eotf == 3 ? eotf : eotf + 1;
}

int ColorimetryIndexOf(int colorimetry)
{
    return colorimetry == 4 ? 2 : colorimetry == 3 ? 1 : colorimetry;
}

int ColorimetryCodeOf(int index)
{
    return index == 1 ? 3 : index == 2 ? 4 : 0;
}
