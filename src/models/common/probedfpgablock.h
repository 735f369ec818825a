#pragma once

// A settings block that lives in an FPGA which must be seen to answer before
// it is written (the 12G models): the field-table block with the FPGA's
// reachability probe, a second road into the FPGA (the whole block as one
// register write from device address 4, for settings dragged or typed
// live), and the FPGA's widget mailbox.
//
// A change written while the FPGA has not yet answered is not lost: the
// block keeps it in its members (the panel shows it) and writes it, through
// the configuration command, on the first probe that finds the FPGA.

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/common/fpgaprobe.h"

class CProbedFpgaBlock : public CFieldBlock
{
public:
    static constexpr uint32 kBlockAddress = 4;

    // Reads the block; once read, probes the FPGA while probing. A change
    // still waiting for the FPGA keeps its members; else the converter's
    // settings are taken. The block length, or 0 (nothing changed) when the
    // read failed.
    int StreamIn(CCommProtocol& protocol) override;
    int StreamOut(CCommProtocol& protocol) const override;
    void StreamOutFPGA(CCommProtocol& protocol) const override;
    // The whole block by the configuration command, or (direct) as one
    // register write into the FPGA. While probing the FPGA is probed first;
    // if it still does not answer nothing is sent, the change waits for the
    // FPGA (see HasWaitingChange) and the result is CCommProtocol::kNotDoneYet.
    // A block that overrides this calls WriteAllowed first.
    virtual int StreamOut(CCommProtocol& protocol, bool direct) const;

    // Probes the FPGA while probing. Every use of the probe outside a write
    // goes through here.
    void ProbeFpga(const CCommProtocol& protocol);
    // For the status loader: ProbeFpga, then whether the FPGA's status
    // registers may be read (only a reachable FPGA is read).
    bool IsStatusReadable(const CCommProtocol& protocol);
    // A change was held back because the FPGA did not answer; the panel
    // writes it once a probe finds the FPGA (WritesWaitingChange).
    bool HasWaitingChange() const { return mChangeWaiting; }
    // Whether a change waits and the FPGA now takes it.
    bool WaitingChangeMayGo() const
    {
        return mChangeWaiting && mProbe.GetState() != CFpgaProbe::State::kProbing;
    }

    // Written by the block's const writes, hence mutable.
    mutable CFpgaProbe mProbe;

protected:
    using CFieldBlock::CFieldBlock;

    // Probes first while probing: true when the block may go out now; false
    // keeps the change waiting for the FPGA (when the block holds changes
    // back) or drops it.
    bool WriteAllowed(CCommProtocol& protocol) const;

    // Whether a change made while the FPGA does not answer is kept for it
    // (true) or dropped, the next block read showing the converter's
    // settings again (false).
    bool mHoldsChangesForTheFpga = true;

private:
    mutable bool mChangeWaiting = false;
};
