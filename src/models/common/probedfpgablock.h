#pragma once

// A settings block that lives in an FPGA which must be seen to answer before
// it is written (the 12G models): the field-table block with the FPGA's
// reachability probe, a second road into the FPGA (the whole block as one
// register write from device address 4, for settings dragged or typed
// live), and the FPGA's widget mailbox.
//
// A write while the FPGA has not yet answered sends nothing. Whether the
// change waits for the FPGA or is dropped is the panel's to decide (see
// ProbedFpgaPanel); one that waits lives in the members, and a block read
// keeps them for as long as the panel's pending write for it waits.

#include <QString>

#include <functional>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/common/fpgaprobe.h"

class CProbedFpgaBlock : public CFieldBlock
{
public:
    static constexpr uint32 kBlockAddress = 4;

    // Reads the block; once read, probes the FPGA while probing. A change
    // waiting for the FPGA keeps its members; else the converter's settings
    // are taken. The block length, or 0 (nothing changed) when the read
    // failed.
    int StreamIn(const CCommProtocol& protocol) override;
    int StreamOut(CCommProtocol& protocol) const override;
    void StreamOutFPGA(CCommProtocol& protocol) const override;
    // The whole block by the configuration command, or (direct) as one
    // register write into the FPGA. While probing the FPGA is probed first;
    // if it still does not answer nothing is sent and the result is
    // CCommProtocol::kNotDoneYet. A block that overrides this calls
    // WriteAllowed first.
    virtual int StreamOut(CCommProtocol& protocol, bool direct) const;

    // Probes the FPGA while probing. Every use of the probe outside a write
    // goes through here.
    void ProbeFpga(const CCommProtocol& protocol);
    // For the status loader: ProbeFpga, then whether the FPGA's status
    // registers may be read (only a reachable FPGA is read).
    bool IsStatusReadable(const CCommProtocol& protocol);
    // Whether the FPGA has not answered its probe yet: a write now probes
    // first, and sends nothing while it stays silent.
    bool FpgaSilent() const { return mProbe.GetState() == CFpgaProbe::State::kProbing; }
    // A change the FPGA was not there for waits in the members: changeWaits
    // says for how long (the panel's pending write for it).
    void SetWaitingChange(std::function<bool()> changeWaits)
    {
        mChangeWaits = std::move(changeWaits);
    }
    bool HasWaitingChange() const { return mChangeWaits && mChangeWaits(); }

    // Written by the block's const writes, hence mutable.
    mutable CFpgaProbe mProbe;

protected:
    using CFieldBlock::CFieldBlock;

    // Probes first while probing: true when the block may go out now.
    bool WriteAllowed(CCommProtocol& protocol) const;

private:
    std::function<bool()> mChangeWaits;
};
