/*
 * Moves a settings block between the members and an FPGA, with a reachability probe deciding
 * whether a write goes out. Both one-argument writes meet in the two-argument StreamOut, which
 * asks WriteAllowed before it packs anything. A read fetches its bytes first, then probes, and
 * touches the members last.
 */
#include "models/common/probedfpgablock.h"

#include <vector>

#include "engine/cmdengine.h"
#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

int CProbedFpgaBlock::StreamIn(const CCommProtocol& protocol)
{
    std::vector<uint8> bytes(BlockLength(), 0);
    if (protocol.ReadConfigData(mFPGAID, mBlockID, bytes.data(), BlockLength()) != 0)
        return 0;
    // The members hold a change the bytes just read do not have yet: it
    // waits for the FPGA, and the panel writes it once the probe finds it.
    ProbeFpga(protocol);
    if (!HasWaitingChange())
        Unpack(bytes.data());
    // The full length comes back even when a waiting change kept the members, so it tells of a
    // good read only.
    return BlockLength();
}

int CProbedFpgaBlock::StreamOut(CCommProtocol& protocol) const
{
    return StreamOut(protocol, false);
}

void CProbedFpgaBlock::StreamOutFPGA(CCommProtocol& protocol) const
{
    StreamOut(protocol, true);
}

void CProbedFpgaBlock::ProbeFpga(const CCommProtocol& protocol)
{
    mProbe.Probe(protocol, mFPGAID);
}

bool CProbedFpgaBlock::IsStatusReadable(const CCommProtocol& protocol)
{
    ProbeFpga(protocol);
    return mProbe.GetState() == CFpgaProbe::State::kReachable;
}

bool CProbedFpgaBlock::WriteAllowed(CCommProtocol& protocol) const
{
    return mProbe.IsWritable(protocol, mFPGAID);
}

int CProbedFpgaBlock::StreamOut(CCommProtocol& protocol, bool direct) const
{
    if (!WriteAllowed(protocol))
        return CCommProtocol::kNotDoneYet;
    // The immediate write passes the size as a uint8, so the block must stay below 256 bytes: 260
    // would become 4.
    const std::vector<uint8> bytes = Packed();
    if (direct)
        return protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress, bytes.data(),
                                                 uint8(bytes.size()));
    return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), BlockLength());
}
