// The module-information record and the module-type header, as bytes: the
// module model of the catalogue decodes the one and builds the other.
#include "protocol/commprotocol.h"

#include <string>

#include "base/log/logcategories.h"
#include "protocol/serialif.h"
#include "protocol/wirebytes.h"

int CCommProtocol::ReadModuleInfo(CModuleInfoRecord& record)
{
    const char* const name = "ReadModuleInfo";
    const uint8 frame[3] = {kReadModuleInfoCmd, 0x00, 0x03};
    uint8 header[4] = {};
    const int result = Exchange(frame, sizeof(frame), kReadModuleInfoResponse, header, name);
    if (result != kOK)
        return result;
    const uint16 length = wire::Get16(header + 1);
    if (length != 9)
    {
        qCDebug(lcProtocol, "%s: too few bytes (%d), flushing", name, int(length));
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    qCDebug(lcProtocol, "\t%s:Streaming in", name);
    CModuleInfoRecord arrived = {};
    if (ReadIn(arrived.data(), uint32(arrived.size())) < arrived.size())
    {
        // Never hand on a record with bytes that did not arrive.
        mSerial.FlushInput();
        return kTimedOut;
    }
    record = arrived;
    return kOK;
}

int CCommProtocol::WriteModuleInfo(const std::string& moduleTypeHeader)
{
    std::string frame(3, '\0');
    frame[0] = char(kWriteModuleInfoCmd);
    frame += moduleTypeHeader;
    // The length field carries the low 16 bits of the frame's length.
    wire::Put16(reinterpret_cast<uint8*>(&frame[1]), uint32(frame.size()));

    uint8 header[4] = {};
    return Exchange(reinterpret_cast<const uint8*>(frame.data()), uint32(frame.size()),
                    kWriteModuleInfoResponse, header);
}
