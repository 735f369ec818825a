#pragma once

#include <array>

#include "base/vyrtypes.h"
#include "models/scan/scanblock.h"

// The KIV scan converter's settings: the input region it cuts out of the
// computer picture, where the scaled picture sits on the SDI raster, the
// output format, matte colour, genlock, delays and audio, and the input
// timing the region refers to. 41 bytes, mirrored in the FPGA's register
// space from address 3; a commit bit at address 23 makes the FPGA apply them.
// The field table holds the plain fields; the vertical delay (four places)
// and the stored timing (byte 9 shared with the delays) are packed here.
class CVik : public CScanBlock
{
public:
    static constexpr uint16 kBlockSize = 41;
    // Where the converter's measured input timing is read (SPI control).
    static constexpr uint8 kLiveTimingAddress = 44;

    using Image = std::array<uint8, kBlockSize>;

    CVik(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    bool Save(QSettings& settings) const override;
    int StreamIn(const CCommProtocol& protocol) override;
    int StreamOut(CCommProtocol& protocol) const override;
    // Straight into the FPGA's registers: the panel's live writes.
    void StreamOutFPGA(CCommProtocol& protocol) const override;
    int StreamOut(CCommProtocol& protocol, bool live) const override;

    // The block image as it goes on the wire (commit bit clear).
    Image Pack() const;

    // The region list's entries are the codes 0 to 14; 2 and 8 are none.
    bool IsRegionCode(int32 code) const override;

protected:
    // The stored-timing keys; a missing timing key keeps the timing the
    // block held (the factory reset leaves it).
    void LoadOwnKeys(QSettings& settings) override;
    void Pack(uint8* bytes) const override;
    void Unpack(const uint8* bytes) override;
};
