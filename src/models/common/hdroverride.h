#pragma once

// The HDR override lists of the HDMI-output panels and the block codes
// behind them. The EOTF list is Auto, SDR, PQ, HLG over the block's
// mHdrMode (0 follow the input, 1 force SDR, 2 force HDR) and mEotf (0 SDR,
// 2 PQ, 3 HLG); the colorimetry list is Auto, BT.709, BT.2020 over the
// codes 0, 3 and 4.

// The EOTF item a block shows: Auto while the converter follows the input,
// else its transfer function; a code between SDR and PQ (1) reads as PQ, a
// code past HLG as the item one past its number.
int EotfIndexOf(int hdrMode, int eotf);

// The colorimetry item a block shows: BT.709 (3) and BT.2020 (4) are items 1
// and 2; any other code reads as the item of its number.
int ColorimetryIndexOf(int colorimetry);

// The colorimetry code of an item: Auto (0) for any item but BT.709 and BT.2020.
int ColorimetryCodeOf(int index);

// Stores the EOTF item into the block: Auto drops the override and keeps the
// transfer function the block holds, the others force SDR or HDR with theirs.
// False, the block untouched, for an index outside the four items: what such
// an index means is the panel's own rule.
template <class Block> bool StoreEotfChoice(Block& block, int index)
{
    if (index < 0 || index > 3)
        return false;
    block.mHdrMode = index == 0 ? 0 : index == 1 ? 1 : 2;
    if (index != 0)
        block.mEotf = index == 1 ? 0 : index;
    return true;
}
