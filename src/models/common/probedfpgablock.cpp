#include "models/common/probedfpgablock.h"

#include <vector>

#include "models/common/widgetmailbox.h"
#include "protocol/cmdengine.h"
#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

int CProbedFpgaBlock::StreamIn(CCommProtocol& protocol)
{
    std::vector<uint8> bytes(BlockLength(), 0);
    if (protocol.ReadConfigData(mFPGAID, mBlockID, bytes.data(), BlockLength()) != 0)
        return 0;
    mProbe.Probe(protocol, mFPGAID);
    Unpack(bytes.data());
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

int CProbedFpgaBlock::StreamOut(CCommProtocol& protocol, bool direct) const
{
    if (!mProbe.IsWritable(protocol, mFPGAID))
        return CCommProtocol::kNotDoneYet;
    const std::vector<uint8> bytes = Packed();
    if (direct)
        return protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockAddress, bytes.data(),
                                                 uint8(bytes.size()));
    return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), BlockLength());
}

int CProbedFpgaBlock::WriteWidgetData(CCmdEngine* engine, QString widgetNumber,
                                      QString widgetRegister, QString data)
{
    return engine ? CWidgetMailbox(*engine, mFPGAID)
                        .WriteWidgetData(widgetNumber, widgetRegister, data)
                  : CCmdEngine::kNotConnected;
}

int CProbedFpgaBlock::GetWidgetDataReady(CCmdEngine* engine, QString widgetNumber,
                                         QString widgetRegister)
{
    return engine
               ? CWidgetMailbox(*engine, mFPGAID).GetWidgetDataReady(widgetNumber, widgetRegister)
               : CCmdEngine::kNotConnected;
}

QString CProbedFpgaBlock::GetWidgetDataAct(CCmdEngine* engine)
{
    return engine ? CWidgetMailbox(*engine, mFPGAID).GetWidgetDataAct()
                  : CWidgetMailbox::DataText(0);
}
