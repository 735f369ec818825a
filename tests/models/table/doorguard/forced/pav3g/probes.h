#pragma once

#include "protocol/commprotocol.h"

// The tests' probes into the protocol and the window, defined by a model to be
// let in as their friends.
class CProtocolProbe
{
public:
    static CSerialIF& Link(CCommProtocol& protocol) { return protocol.mSerial; }
};
struct CWindowProbe;
