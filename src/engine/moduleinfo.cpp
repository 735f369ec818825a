/*
 * Moves module information between the protocol and the module model: a record is decoded only
 * after a successful read, and a write sends the header the model streams out.
 */
#include "engine/moduleinfo.h"

#include <string>

#include "catalogue/moduletype.h"
#include "protocol/commprotocol.h"

int ReadModuleInfo(CCommProtocol& protocol, CModuleType& module)
{
    CModuleInfoRecord record = {};
    const int result = protocol.ReadModuleInfo(record);
    if (result == CCommProtocol::kOK)
        module.StreamIn(record.data(), uint32(record.size()));
    return result;
}

int WriteModuleInfo(CCommProtocol& protocol, const CModuleType& module)
{
    std::string header;
    module.StreamOut(header);
    return protocol.WriteModuleInfo(header);
}
