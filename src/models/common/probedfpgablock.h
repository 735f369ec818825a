#pragma once

// A settings block that lives in an FPGA which must be seen to answer before
// it is written (the 12G models): the field-table block with the FPGA's
// reachability probe, a second road into the FPGA (the whole block as one
// register write from device address 4, for settings dragged or typed
// live), and the FPGA's widget mailbox.

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"
#include "models/common/fpgaprobe.h"

class CProbedFpgaBlock : public CFieldBlock
{
public:
    static constexpr uint32 kBlockAddress = 4;

    // Reads the block; once read, probes the FPGA while probing. The block
    // length, or 0 (nothing changed) when the read failed.
    int StreamIn(CCommProtocol& protocol) override;
    int StreamOut(CCommProtocol& protocol) const override;
    void StreamOutFPGA(CCommProtocol& protocol) const override;
    // The whole block by the configuration command, or (direct) as one
    // register write into the FPGA. While probing the FPGA is probed first;
    // if it still does not answer nothing is sent and the result is
    // CCommProtocol::kNotDoneYet.
    virtual int StreamOut(CCommProtocol& protocol, bool direct) const;

    // The widget mailbox of the block's FPGA (see CWidgetMailbox); the
    // texts as typed. 0, or the engine's negative code.
    virtual int WriteWidgetData(CCmdEngine* engine, QString widgetNumber, QString widgetRegister,
                                QString data);
    virtual int GetWidgetDataReady(CCmdEngine* engine, QString widgetNumber,
                                   QString widgetRegister);
    virtual QString GetWidgetDataAct(CCmdEngine* engine);

    // Written by the block's const writes, hence mutable.
    mutable CFpgaProbe mProbe;

protected:
    using CFieldBlock::CFieldBlock;
};
