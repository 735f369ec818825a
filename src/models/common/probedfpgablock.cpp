#include "models/common/probedfpgablock.h"

#include <vector>

#include "engine/cmdengine.h"
#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

int CProbedFpgaBlock::StreamIn(const CCommProtocol& protocol)
{
    if (!ReadKeptSettings(protocol))
        return 0;
    ProbeFpga(protocol);
    return BlockLength();
}

bool CProbedFpgaBlock::ReadKeptSettings(const CCommProtocol& protocol)
{
    std::vector<uint8> bytes(BlockLength(), 0);
    if (protocol.ReadConfigData(mFPGAID, mBlockID, bytes.data(), BlockLength()) != 0)
        return false;
    // The members hold a change the bytes just read do not have yet: it
    // waits for the FPGA, and the panel writes it once the probe finds it.
    if (!HasWaitingChange())
        Unpack(bytes.data());
    return true;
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
    const std::vector<uint8> bytes = Packed();
    if (direct)
        return protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress, bytes.data(),
                                                 uint8(bytes.size()));
    return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), BlockLength());
}
