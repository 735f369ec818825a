/*
 * Derives one of three states from two flags and moves between them. StartProbing leaves the
 * trusting state, a probe that gets an answer makes the FPGA reachable, and Rearm goes back to
 * trusting. Both queries probe first and then judge the resulting state.
 */
#include "fpgaprobe.h"

#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

CFpgaProbe::State CFpgaProbe::GetState() const
{
    if (mFPGAReachable)
        return State::kReachable;
    return mWriteBeforeProbe ? State::kTrusting : State::kProbing;
}

void CFpgaProbe::StartProbing()
{
    // Without this check a reachable FPGA would fall back to probing at each refresh.
    if (GetState() != State::kTrusting)
        return;
    mFPGAReachable = false;
    mWriteBeforeProbe = false;
}

void CFpgaProbe::Rearm()
{
    mFPGAReachable = false;
    mWriteBeforeProbe = true;
}

void CFpgaProbe::Probe(const CCommProtocol& protocol, uint8 fpgaId)
{
    if (GetState() != State::kProbing)
        return;
    uint8 probe = kNoAnswer;
    // The converter refusing the probe answers it: the FPGA is not there yet
    // (an error status), or the firmware knows no probe (unknown command).
    const CRefusalIsAnswer refusalAnswers(protocol);
    const int result =
        protocol.ReadDeviceDataImmediate(kSPIControl, fpgaId, kProbeAddress, &probe, 1);
    // Any other result leaves the flag false, so the next use probes again.
    if (result == CCommProtocol::kUnknownCommand)
        mFPGAReachable = true;
    else if (result == CCommProtocol::kOK)
        mFPGAReachable = probe != kNoAnswer;
}

bool CFpgaProbe::IsWritable(const CCommProtocol& protocol, uint8 fpgaId)
{
    Probe(protocol, fpgaId);
    return GetState() != State::kProbing;
}

bool CFpgaProbe::IsReadable(const CCommProtocol& protocol, uint8 fpgaId)
{
    Probe(protocol, fpgaId);
    return GetState() == State::kReachable;
}
