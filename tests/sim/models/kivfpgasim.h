#pragma once

// The FPGA every KIV converter has, in the simulator: the block mirrored from
// register 3 and applied by the commit bit (register 23 bit 4), the stored
// timing at 26-38, and register 20 bit 6, set while the input is connected
// and the stored timing equals the measured one. What the models differ in
// is a map; each model's file scripts its own input registers.

#include <utility>
#include <vector>

#include "base/vyrtypes.h"
#include "simimages.h"

class CSimConverter;

struct KivFpgaMap
{
    uint32 mBlockSize;
    uint32 mMeasured;      // the measured timing's first register
    uint32 mInputRegister; // bit 7: the input is connected
    // Registers the block's reserved bytes cover: the converter drives them
    // from a shadow the panel never reads (0: none).
    uint32 mOverlaid[2];
    uint32 mShadows[2];
    // Where the last applied image, the commit count and the marker of a
    // scripted input live, past anything the panel reads.
    uint32 mAppliedImage;
    uint32 mCommitCount;
    uint32 mMarker;
    // Marks a converter whose stored block has had its factory image.
    uint32 mFactoryMarker;
    // Bytes in which the model's factory image differs from the family's
    // (0 at index 0: none).
    std::pair<uint8, uint8> mFactoryBytes[2] = {};
};

// A converter leaves the factory with its factory block stored: a blank one
// takes it the first time the behaviour is attached.
std::vector<uint8> KivFpgaSimFactoryBlock(const KivFpgaMap& map);

// The measured timing's raster, totals and frame period (a count of 27 MHz
// periods) into its first 13 bytes; byte 9, the model's flags, stays as it is.
// The horizontal total is 2200.
void KivFpgaSimTiming(uint8* timing, int width, int height, int verticalTotal, uint32 frameCount);

// Hooks the FPGA's behaviour on; the model's default input unless one was
// scripted (setInput must set the marker, KivFpgaSimMarkScripted).
void AttachKivFpgaSim(CSimConverter& converter, const KivFpgaMap& map,
                      void (*setDefaultInput)(CSimConverter&));
// The stored block goes into the mirror: after attach and every stored
// configuration write. A converter starting (the first attach) applies it
// too; later only a commit does.
void FollowKivFpgaSettings(CSimConverter& converter, const KivFpgaMap& map,
                           void (*setDefaultInput)(CSimConverter&));
// The converter starts again: the stored block into the mirror, applied.
void KivFpgaSimStart(CSimConverter& converter, const KivFpgaMap& map,
                     void (*setDefaultInput)(CSimConverter&));
// Where the FPGA runs the block: the image the last commit applied, but the
// bits of register 20 the FPGA drives itself (all but the genlock code of
// block byte 17), the commit bit and the registers it drives from shadows.
// start restarts the model (KivFpgaSimStart with its map).
CSimRunningPlace KivFpgaSimRunningPlace(const KivFpgaMap& map, void (*start)(CSimConverter&));
void KivFpgaSimMarkScripted(CSimConverter& converter, const KivFpgaMap& map);
// Register 20 (and the overlaid registers) again after the input changed.
void KivFpgaSimDrive(CSimConverter& converter, const KivFpgaMap& map);
// The block image the last commit applied, and how many commits came (mod 256).
std::vector<uint8> KivFpgaSimApplied(const CSimConverter& converter, const KivFpgaMap& map);
int KivFpgaSimCommits(const CSimConverter& converter, const KivFpgaMap& map);
