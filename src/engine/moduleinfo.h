#pragma once

class CCommProtocol;
class CModuleType;

// The module-information exchange: the protocol carries the record and the
// module-type header, the module model decodes the one and builds the other.

// Reads the record into module (the connected converter's, or one a probe
// asks); a protocol result. module is left alone unless the whole record came.
int ReadModuleInfo(CCommProtocol& protocol, CModuleType& module);
// Writes module's module-type header; a protocol result.
int WriteModuleInfo(CCommProtocol& protocol, const CModuleType& module);
